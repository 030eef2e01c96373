/*
 * Builds clips from JSON records, finds the events a time step crosses, and writes curve values
 * into components. A player calls WalkClipEvents first, then passes the result of ClipSampleTime
 * to its CurveBinder. The walker works on unwrapped time, while curves need a time within the
 * clip. The binder looks up each curve's target once per clip and keeps the answer, including a
 * failed one, until it is cleared.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/anim_records.h"
#include "engine/anim/animated_properties.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// A frame never walks more loops than this, however short the clip.
constexpr int kMaxLoopsPerStep = 100;

}  // namespace

// The walker fires in list order, so events must be sorted again after being changed by hand. The
// sort is stable: events at equal times keep their stored order.
void AnimationClip::SortEvents() {
  std::stable_sort(
      events.begin(), events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const JsonValue& j, std::string* error) {
  std::string scratch;
  // Callers may pass null; the local string then takes the message, so the code below can write
  // without checking.
  if (!error) error = &scratch;
  if (!j.is_object()) {
    *error = "a clip is not a record";
    return nullptr;
  }
  ClipRecord record;
  if (!ReadAnimFields(j, record, error)) return nullptr;
  return FromRecord(record, error);
}

std::shared_ptr<AnimationClip> AnimationClip::FromRecord(const ClipRecord& r, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  auto clip = std::make_shared<AnimationClip>();
  clip->name = r.name;
  if (clip->name.empty()) {
    *error = "a clip has no name";
    return nullptr;
  }
  clip->length = r.length.value;
  // Also guarantees a valid range for the clamp of event times below.
  if (clip->length < 0) {
    *error = "clip \"" + clip->name + "\" has a negative length";
    return nullptr;
  }
  clip->loop = r.loop;
  for (const ClipEventRecord& e : r.events) {
    if (e.function.empty()) continue;
    // With length 0.5, an event at 0.7 moves to 0.5 and becomes an end event.
    clip->events.push_back({std::clamp(e.time.value, 0.0f, clip->length), e.function, e.parameter});
  }
  for (const ClipCurveRecord& c : r.curves) {
    if (c.type.empty() || c.field.empty()) {
      *error = "a curve of clip \"" + clip->name + "\" names no type or field";
      return nullptr;
    }
    FloatCurve fc{c.path, c.type, c.field, {}};
    for (const Keyframe& key : c.keys) fc.curve.AddKey(key);
    clip->curves.push_back(std::move(fc));
  }
  clip->SortEvents();
  return clip;
}

// The span is half open on the side it moves towards. A step ending exactly on an event leaves it
// to the next step, whether that continues or turns back, so it fires once.
bool WalkClipEvents(const AnimationClip& clip, bool loop, double from, double to, bool* edgeFired,
                    const std::function<bool(const AnimationEvent&)>& fire) {
  const double len = clip.length;
  const auto& events = clip.events;
  if (events.empty()) return true;
  if (!loop || len <= 0) {
    if (to >= from) {
      // Capping at the length leaves events at the very end to the pass below. With length 1 and a
      // step from 0.8 to 1, an event at 0.9 fires here and one at 1 fires there.
      double hi = std::min(to, len);
      for (auto& e : events)
        if (e.time >= from && e.time < hi && !(e.time >= len && *edgeFired))
          if (!fire(e)) return false;
      // Later steps may stay at the end, so the flag keeps these events from repeating. It is set
      // before they fire, so a walk stopped midway still counts as having reached the end.
      if (to >= len && !*edgeFired) {
        *edgeFired = true;
        for (auto& e : events)
          if (e.time >= len && e.time >= from)
            if (!fire(e)) return false;
      }
    } else {
      // Mirrors the forward case: events at 0 wait for the start pass, and the list is read from
      // last to first.
      double lo = std::max(to, 0.0);
      for (size_t i = events.size(); i-- > 0;) {
        const auto& e = events[i];
        if (e.time <= from && e.time > lo && !(e.time <= 0 && *edgeFired))
          if (!fire(e)) return false;
      }
      if (to <= 0 && !*edgeFired) {
        *edgeFired = true;
        for (size_t i = events.size(); i-- > 0;)
          if (events[i].time <= 0 && events[i].time <= from)
            if (!fire(events[i])) return false;
      }
    }
    return true;
  }
  // Looping: event i of loop k happens at k * len + time.
  if (to >= from) {
    // Starts one loop early because an event at the full length falls on the next loop's start.
    // With length 1 and from 2, such an event in loop 1 happens at 2 and must fire now.
    double first = std::floor(from / len) - 1;
    // Bounds the work for a tiny clip or a long step; events in loops past the cap are skipped,
    // not delayed.
    double last = std::min(std::floor(to / len), first + kMaxLoopsPerStep);
    for (double k = first; k <= last; ++k)
      for (auto& e : events) {
        double at = k * len + e.time;
        if (at >= from && at < to)
          if (!fire(e)) return false;
      }
  } else {
    double first = std::floor(from / len) + 1;
    double last = std::max(std::floor(to / len), first - kMaxLoopsPerStep);
    for (double k = first; k >= last; --k)
      for (size_t i = events.size(); i-- > 0;) {
        double at = k * len + events[i].time;
        if (at <= from && at > to)
          if (!fire(events[i])) return false;
      }
  }
  return true;
}

float ClipSampleTime(const AnimationClip& clip, bool loop, double time) {
  double len = clip.length;
  if (len <= 0) return 0;
  if (loop) {
    // fmod keeps the sign of the time, so with length 1, -0.25 stays -0.25 and is shifted to 0.75.
    // An exact multiple of the length samples at 0.
    double t = std::fmod(time, len);
    if (t < 0) t += len;
    return static_cast<float>(t);
  }
  return static_cast<float>(std::clamp(time, 0.0, len));
}

// The resolved target of one curve. An invalid one is skipped until the cache is cleared, and the
// reported flag limits it to one error.
struct CurveBinder::Bound {
  Ref<Component> component;
  bool valid = true;
  bool reported = false;
};

void CurveBinder::Apply(GameObject* root, const AnimationClip& clip, float clipTime) {
  if (!root || clip.curves.empty()) return;
  Entry* entry = nullptr;
  // Matched by address, not name, so the owner must clear the cache when it replaces a clip.
  for (auto& e : cache_)
    if (e.clip == &clip) entry = &e;
  if (!entry) {
    cache_.push_back({&clip, {}});
    entry = &cache_.back();
    for (auto& curve : clip.curves) {
      auto b = std::make_shared<Bound>();
      GameObject* obj = curve.path.empty() ? root : root->Find(curve.path);
      if (obj) {
        // A game object is not a component, and a rect transform goes by another type name, so
        // both cases use the object's transform directly.
        if (curve.type == "GameObject" || curve.type == "Transform") {
          b->component = obj->transform();
        } else {
          for (auto& c : obj->components())
            if (c->IsAlive() && c->TypeNameText() == curve.type) {
              b->component = c.get();
              break;
            }
        }
      }
      // A target that is missing now stays missing for this cache entry, even if it is created
      // later.
      b->valid = static_cast<bool>(b->component);
      if (!b->valid) {
        b->reported = true;
        Console::Error("Animation: clip \"" + clip.name + "\" drives " + curve.type + "." +
                       curve.field + " on \"" + curve.path + "\", which is missing");
      }
      // Added even when nothing was found, so that bound targets and curves share the same index.
      entry->bound.push_back(b);
    }
  }
  for (size_t i = 0; i < clip.curves.size() && i < entry->bound.size(); ++i) {
    Bound& b = *entry->bound[i];
    if (!b.valid) continue;
    Component* c = b.component.Get();
    if (!c) continue;  // destroyed since: nothing to drive
    const FloatCurve& curve = clip.curves[i];
    // An unknown field turns the binding off after its first try, so the error is not printed
    // every frame.
    if (!AnimatedProperties::Apply(*c, curve.type, curve.field, curve.curve.Evaluate(clipTime))) {
      b.valid = false;
      if (!b.reported)
        Console::Error("Animation: clip \"" + clip.name + "\" drives unknown field " + curve.type +
                       "." + curve.field);
      b.reported = true;
    }
  }
}

}  // namespace engine
