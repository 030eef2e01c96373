#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/console.h"

namespace engine {
namespace {

bool Finite(const nlohmann::json& j, const char* key, float* out) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || std::fabs(it->get<double>()) > 1e9)
    return false;
  *out = static_cast<float>(it->get<double>());
  return true;
}

std::string Str(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void SkeletonData::AddAnimation(const std::string& animName, float duration,
                                std::vector<std::pair<float, SkeletonEventData>> events) {
  SkeletonAnimationData a;
  a.clip.name = animName;
  a.clip.length = std::isfinite(duration) ? std::max(0.0f, duration) : 0;
  a.clip.loop = false;
  std::stable_sort(events.begin(), events.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  for (auto& [time, ev] : events) {
    a.clip.events.push_back({std::clamp(time, 0.0f, a.clip.length), ev.name, ev.stringValue});
    a.payloads.push_back(ev);
  }
  animations.push_back(std::move(a));
}

const SkeletonAnimationData* SkeletonData::FindAnimation(const std::string& n) const {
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
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON record";
    return fail();
  }
  auto data = std::make_shared<SkeletonData>();
  data->name = Str(j, "name").empty() ? sourceName : Str(j, "name");
  if (!Finite(j, "defaultMix", &data->defaultMix) || data->defaultMix < 0) {
    error = "\"defaultMix\" is not a usable number";
    return fail();
  }
  auto anims = j.find("animations");
  if (anims == j.end() || !anims->is_array()) {
    error = "no \"animations\" list";
    return fail();
  }
  for (auto& a : *anims) {
    if (!a.is_object()) continue;
    std::string n = Str(a, "name");
    float duration = 0;
    if (n.empty() || !Finite(a, "duration", &duration) || duration < 0) {
      error = "animation \"" + n + "\" has no name or no usable duration";
      return fail();
    }
    std::vector<std::pair<float, SkeletonEventData>> events;
    if (auto es = a.find("events"); es != a.end() && es->is_array()) {
      for (auto& e : *es) {
        if (!e.is_object()) continue;
        SkeletonEventData ev;
        float time = 0, iv = 0;
        ev.name = Str(e, "name");
        ev.stringValue = Str(e, "string");
        if (ev.name.empty() || !Finite(e, "time", &time) || !Finite(e, "int", &iv) ||
            !Finite(e, "float", &ev.floatValue)) {
          error = "an event of \"" + n + "\" has no name or a bad number";
          return fail();
        }
        ev.intValue = static_cast<int32_t>(std::clamp(iv, -2.0e9f, 2.0e9f));
        events.emplace_back(time, std::move(ev));
      }
    }
    data->AddAnimation(n, duration, std::move(events));
  }
  return data;
}

AnimationStateData::AnimationStateData(std::shared_ptr<const SkeletonData> data)
    : defaultMix(data ? data->defaultMix : 0), data_(std::move(data)) {}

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
  return defaultMix;
}

}  // namespace engine
