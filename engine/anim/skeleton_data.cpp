/*
 * Builds skeleton data from JSON or direct calls and answers cross-fade lookups. FromJsonText
 * reads the text into plain records, checks them, then feeds each animation through AddAnimation,
 * which orders the events and splits them into clip events and payloads. The first failed check
 * discards the whole skeleton, so callers never get a partly loaded one. AnimationStateData keeps
 * the per-pair mix times on top of the skeleton's default.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/anim_records.h"
#include "engine/core/console.h"

namespace engine {
namespace {

struct SkeletonEventRecord {
  AnimNumber time;
  std::string name;
  AnimNumber intValue;
  AnimNumber floatValue;
  std::string stringValue;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("name", name);
    v("int", intValue);
    v("float", floatValue);
    v("string", stringValue);
  }
};

struct SkeletonAnimationRecord {
  std::string name;
  AnimNumber duration;
  std::vector<SkeletonEventRecord> events;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("duration", duration);
    v("events", events);
  }
};

struct SkeletonRecord {
  std::string name;
  AnimNumber defaultMix;
  // Optional so that a missing list, which is refused, differs from an empty one, which loads a
  // skeleton without animations.
  std::optional<std::vector<SkeletonAnimationRecord>> animations;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("defaultMix", defaultMix);
    v("animations", animations);
  }
};

}  // namespace

void SkeletonData::AddAnimation(const std::string& animName, float duration,
                                std::vector<std::pair<float, SkeletonEventData>> events) {
  SkeletonAnimationData a;
  a.clip.name = animName;
  a.clip.length = std::isfinite(duration) ? std::max(0.0f, duration) : 0;
  a.clip.loop = false;
  // The stable sort keeps events with equal times in the order given.
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [time, ev] : events) {
    // Clamped into the clip: an event at 1.4 in a 1.0 s animation lands on 1.0. Both lists grow
    // together, because playback finds a payload by its event's index.
    a.clip.events.push_back({std::clamp(time, 0.0f, a.clip.length), ev.name, ev.stringValue});
    a.payloads.push_back(ev);
  }
  animations.push_back(std::move(a));
}

const SkeletonAnimationData* SkeletonData::FindAnimation(const std::string& n) const {
  // The result points into the animations vector, and track entries hold on to it, so adding
  // animations later can leave it dangling.
  for (auto& a : animations)
    if (a.name() == n) return &a;
  return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJsonText(const std::string& text,
                                                         const std::string& sourceName,
                                                         std::string* errorOut) {
  std::string error;
  auto fail = [&]() -> std::shared_ptr<SkeletonData> {
    Console::Error("SkeletonData \"" + sourceName + "\": " + error);
    if (errorOut) *errorOut = error;
    return nullptr;
  };
  std::optional<JsonValue> j = ParseAnimRecord(text, &error);
  SkeletonRecord r;
  if (!j || !ReadAnimFields(*j, r, &error)) return fail();
  auto data = std::make_shared<SkeletonData>();
  data->name = r.name.empty() ? sourceName : r.name;
  data->defaultMix = r.defaultMix.value;
  if (data->defaultMix < 0) {
    error = "\"defaultMix\" is not a usable number";
    return fail();
  }
  if (!r.animations) {
    error = "no \"animations\" list";
    return fail();
  }
  for (const SkeletonAnimationRecord& a : *r.animations) {
    if (a.name.empty() || a.duration.value < 0) {
      error = "animation \"" + a.name + "\" has no name or no usable duration";
      return fail();
    }
    std::vector<std::pair<float, SkeletonEventData>> events;
    for (const SkeletonEventRecord& e : a.events) {
      if (e.name.empty()) {
        error = "an event of \"" + a.name + "\" has no name";
        return fail();
      }
      SkeletonEventData ev;
      ev.name = e.name;
      ev.stringValue = e.stringValue;
      ev.floatValue = e.floatValue.value;
      // Drops any fraction: 2.7 becomes 2.
      ev.intValue = static_cast<int32_t>(e.intValue.value);  // within ±1e9
      events.emplace_back(e.time.value, std::move(ev));
    }
    data->AddAnimation(a.name, a.duration.value, std::move(events));
  }
  return data;
}

AnimationStateData::AnimationStateData(std::shared_ptr<const SkeletonData> data)
    : defaultMix(data ? data->defaultMix : 0), data_(std::move(data)) {}

// Pairs are directional: setting A to B leaves B to A on the default. Setting a pair again
// overwrites it, and a negative or non-finite duration becomes 0.
void AnimationStateData::SetMix(const std::string& from, const std::string& to, float duration) {
  float d = std::isfinite(duration) ? std::max(0.0f, duration) : 0;
  for (auto& m : mixes_)
    if (m.from == from && m.to == to) {
      m.duration = d;
      return;
    }
  mixes_.push_back({from, to, d});
}

float AnimationStateData::GetMix(const std::string& from, const std::string& to) const {
  for (auto& m : mixes_)
    if (m.from == from && m.to == to) return m.duration;
  // Read at lookup, so changing defaultMix later affects every pair not set.
  return defaultMix;
}

}  // namespace engine
