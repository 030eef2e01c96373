/*
 * Builds the ready-made tweens and hands them to the manager. Most are a ValueCore, which reads a
 * start value through a getter and writes each step through a setter; shakes and paths have cores
 * of their own that precompute points when they start and interpolate between them in Apply. The
 * factories clean up the duration, add the core to the manager and, for transforms and canvas
 * groups, set the target that ends the tween with its object.
 */
#include "engine/anim/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/sequence_core.h"
#include "engine/anim/tween_core.h"
#include "engine/anim/tween_manager.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

// Returns b itself at the end, because a + (b - a) can round away from it: in floats, a = 1e8 and
// b = 0.1 would give 0.
float LerpExact(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }
Vec3 LerpExact(Vec3 a, Vec3 b, float t) { return t == 1 ? b : Vec3::Lerp(a, b, t); }
Color LerpExact(Color a, Color b, float t) { return t == 1 ? b : Color::Lerp(a, b, t); }

// A value read at the start and written every frame; incremental loops go on from the end.
template <class T>
class ValueCore : public TweenCore {
 public:
  ValueCore(std::function<T()> getter, std::function<void(T)> setter, T to)
      : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
  void SetFrom(T from) {
    from_ = from;
    fromSet_ = true;
  }

 protected:
  void Startup() override {
    // A value given through SetFrom wins over the getter.
    if (!fromSet_ && getter_) from_ = getter_();
  }
  void Apply(float eased, int increment) override {
    // Whole loops add to the progress: from 0 to 10, loop index 2 at eased 0.5 gives 2.5, so 25.
    if (setter_) setter_(LerpExact(from_, to_, static_cast<float>(increment) + eased));
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T from_{};
  T to_{};
  bool fromSet_ = false;
};

template <class T>
Tween MakeValue(std::function<T()> getter, std::function<void(T)> setter, T to, float duration,
                Object* target) {
  auto core = std::make_shared<ValueCore<T>>(std::move(getter), std::move(setter), to);
  // Negative, infinite and NaN durations become 0, so the tween completes on its first move.
  core->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0;
  Tween tw = TweenManager::Get().Add(core);
  if (target) tw.SetTarget(target);
  return tw;
}

Tween TransformVector(Transform* t, Vec3 to, float duration, Vec3 (Transform::*get)() const,
                      void (Transform::*set)(Vec3)) {
  Ref<Transform> ref(t);
  return MakeValue<Vec3>([ref, get]() { return ref ? (ref.Get()->*get)() : Vec3{}; },
                         [ref, set](Vec3 v) {
                           if (ref) (ref.Get()->*set)(v);
                         },
                         to, duration, t);
}

// One axis of a transform vector; the other axes keep whatever they hold at each step.
Tween TransformAxis(Transform* t, int axis, float to, float duration,
                    Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3)) {
  Ref<Transform> ref(t);
  // Returns a reference, so the same helper reads the axis in the getter and writes it in the
  // setter.
  auto pick = [axis](Vec3& v) -> float& { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); };
  return MakeValue<float>(
      [ref, get, pick]() {
        if (!ref) return 0.0f;
        Vec3 v = (ref.Get()->*get)();
        return pick(v);
      },
      [ref, get, set, pick](float value) {
        if (!ref) return;
        // Read afresh at each step, so tweens on different axes of one transform can run together
        // without undoing each other.
        Vec3 v = (ref.Get()->*get)();
        pick(v) = value;
        (ref.Get()->*set)(v);
      },
      to, duration, t);
}

// Startup draws a list of random offsets that begins and ends at zero, and Apply walks along it
// around the position held at the start, so a finished shake comes back to its origin.
class ShakeCore : public TweenCore {
 public:
  ShakeCore(Transform* t, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
      : ref_(t),
        strength_(strength),
        vibrato_(vibrato),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)),
        snapping_(snapping),
        fadeOut_(fadeOut) {}

 protected:
  void Startup() override {
    if (ref_) origin_ = ref_->localPosition();
    // vibrato is shakes per second: 10 over 0.5 s gives 5, which makes six offsets, the zero at
    // either end included, and five segments. At least 2 leaves one real offset between the zeros.
    int shakes = std::max(2, static_cast<int>(std::lround(vibrato_ * duration)));
    offsets_.assign(1, Vec3{});
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 1; i < shakes; ++i) {
      // With 5 shakes the factor falls from 1 at i = 1 to 0.4 at i = 4.
      float fade = fadeOut_ ? 1.0f - static_cast<float>(i - 1) / static_cast<float>(shakes) : 1.0f;
      // Swings to the opposite side, give or take the randomness: 0 shakes along one line, 180
      // allows any direction.
      if (i > 1) angle = angle - 180 + Random::Range(-randomness_, randomness_);
      float a = angle * kDeg2Rad;
      float z = strength_.z != 0 ? Random::Range(-1.0f, 1.0f) * strength_.z : 0;
      offsets_.push_back(Vec3{std::cos(a) * strength_.x, std::sin(a) * strength_.y, z} * fade);
    }
    offsets_.push_back(Vec3{});
  }
  void Apply(float eased, int /*increment*/) override {
    if (!ref_ || offsets_.size() < 2) return;
    float span = static_cast<float>(offsets_.size() - 1);
    float x = std::clamp(eased, 0.0f, 1.0f) * span;
    // Six offsets at eased 0.5 give x = 2.5, halfway between offsets 2 and 3. The cap keeps i + 1
    // in range at eased 1, where x = 5 gives i = 4 and a fraction of 1.
    size_t i = std::min(static_cast<size_t>(x), offsets_.size() - 2);
    Vec3 p = origin_ + Vec3::Lerp(offsets_[i], offsets_[i + 1], x - static_cast<float>(i));
    if (snapping_) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
    ref_->SetLocalPosition(p);
  }

 private:
  Ref<Transform> ref_;
  Vec3 strength_;
  int vibrato_;
  float randomness_;
  bool snapping_;
  bool fadeOut_;
  Vec3 origin_{};
  std::vector<Vec3> offsets_;
};

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend, so neighbouring
// segments join smoothly.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
          (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
         0.5f;
}

// Startup samples the curve into points with their running length, and Apply looks positions up by
// length, so speed follows the ease and not the spacing of the waypoints.
class PathCore : public TweenCore {
 public:
  PathCore(Transform* t, std::vector<Vec3> points, bool local, int resolution)
      : ref_(t), points_(std::move(points)), local_(local), resolution_(std::max(1, resolution)) {}

 protected:
  void Startup() override {
    std::vector<Vec3> c;
    c.push_back(Current());
    for (auto& p : points_) c.push_back(p);
    samples_.assign(1, c.front());
    lengths_.assign(1, 0.0f);
    for (size_t i = 0; i + 1 < c.size(); ++i) {
      // The first and last segments lack a neighbour, so their own end point stands in for it.
      Vec3 p0 = i > 0 ? c[i - 1] : c[i];
      Vec3 p3 = i + 2 < c.size() ? c[i + 2] : c[i + 1];
      for (int s = 1; s <= resolution_; ++s) {
        // Takes the waypoint itself at the end of a segment, free of rounding.
        Vec3 p = s == resolution_
                     ? c[i + 1]
                     : CatmullRom(p0, c[i], c[i + 1], p3, static_cast<float>(s) / resolution_);
        lengths_.push_back(lengths_.back() + Vec3::Distance(samples_.back(), p));
        samples_.push_back(p);
      }
    }
  }
  void Apply(float eased, int increment) override {
    if (!ref_ || samples_.empty()) return;
    // Incremental loops start where the last one ended: a path that ends 4 further along x is
    // shifted by 8 at index 2.
    Vec3 shift = (samples_.back() - samples_.front()) * static_cast<float>(increment);
    Set(PointAt(eased) + shift);
  }

 private:
  Vec3 Current() const {
    if (!ref_) return {};
    return local_ ? ref_->localPosition() : ref_->position();
  }
  void Set(Vec3 p) {
    if (local_)
      ref_->SetLocalPosition(p);
    else
      ref_->SetPosition(p);
  }
  Vec3 PointAt(float e) const {
    float total = lengths_.back();
    if (e >= 1 || total <= 0)
      return e >= 1 || samples_.size() == 1 ? samples_.back() : samples_.front();
    if (e <= 0) return samples_.front();  // an overshooting ease may leave 0..1; stay on the path
    // With running lengths 0, 1 and 3, e = 0.5 wants 1.5; the search finds index 2, and f = 0.25
    // of the way from sample 1 to 2. As e is below 1 here, the search does not run off the end.
    float want = e * total;
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), want);
    size_t i = static_cast<size_t>(it - lengths_.begin());
    if (i == 0) return samples_.front();
    float seg = lengths_[i] - lengths_[i - 1];
    float f = seg > 0 ? (want - lengths_[i - 1]) / seg : 1;
    return Vec3::Lerp(samples_[i - 1], samples_[i], f);
  }

  Ref<Transform> ref_;
  std::vector<Vec3> points_;
  bool local_;
  int resolution_;
  std::vector<Vec3> samples_;
  std::vector<float> lengths_;
};

float SafeDuration(float d) { return std::isfinite(d) ? std::max(0.0f, d) : 0; }

Tween MakePath(Transform* t, std::vector<Vec3> points, float duration, bool local, int resolution) {
  auto core = std::make_shared<PathCore>(t, std::move(points), local, resolution);
  core->duration = SafeDuration(duration);
  // The cast names the Object overload of SetTarget, the one that tracks the transform's lifetime.
  return TweenManager::Get().Add(core).SetTarget(static_cast<Object*>(t));
}

}  // namespace

Tween Tweens::Move(Transform* t, Vec3 to, float d) {
  return TransformVector(t, to, d, &Transform::position, &Transform::SetPosition);
}
Tween Tweens::MoveX(Transform* t, float to, float d) {
  return TransformAxis(t, 0, to, d, &Transform::position, &Transform::SetPosition);
}
Tween Tweens::MoveY(Transform* t, float to, float d) {
  return TransformAxis(t, 1, to, d, &Transform::position, &Transform::SetPosition);
}
Tween Tweens::MoveZ(Transform* t, float to, float d) {
  return TransformAxis(t, 2, to, d, &Transform::position, &Transform::SetPosition);
}
Tween Tweens::LocalMove(Transform* t, Vec3 to, float d) {
  return TransformVector(t, to, d, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float d) {
  return TransformAxis(t, 0, to, d, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float d) {
  return TransformAxis(t, 1, to, d, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float d) {
  return TransformAxis(t, 2, to, d, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween Tweens::Scale(Transform* t, Vec3 to, float d) {
  return TransformVector(t, to, d, &Transform::localScale, &Transform::SetLocalScale);
}
Tween Tweens::Scale(Transform* t, float to, float d) { return Scale(t, Vec3{to, to, to}, d); }
// Blends the three angles as plain numbers, not along the shortest turn: from 350 to 10 the
// halfway value is 180.
Tween Tweens::Rotate(Transform* t, Vec3 to, float d) {
  return TransformVector(t, to, d, &Transform::eulerAngles, &Transform::SetEulerAngles);
}
Tween Tweens::LocalRotate(Transform* t, Vec3 to, float d) {
  return TransformVector(t, to, d, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles);
}

Tween Tweens::ShakePosition(Transform* t, float d, Vec3 strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  auto core =
      std::make_shared<ShakeCore>(t, strength, std::max(1, vibrato), randomness, snapping, fadeOut);
  core->duration = SafeDuration(d);
  return TweenManager::Get().Add(core).SetTarget(static_cast<Object*>(t));
}

Tween Tweens::ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
  // No z strength, so the shake stays in the XY plane.
  return ShakePosition(t, d, Vec3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

Tween Tweens::Path(Transform* t, std::vector<Vec3> points, float d, int resolution) {
  return MakePath(t, std::move(points), d, false, resolution);
}

Tween Tweens::LocalPath(Transform* t, std::vector<Vec3> points, float d, int resolution) {
  return MakePath(t, std::move(points), d, true, resolution);
}

Tween Tweens::Fade(CanvasGroup* group, float to, float d) {
  Ref<CanvasGroup> ref(group);
  return MakeValue<float>([ref] { return ref ? ref->alpha : 0.0f; },
                          [ref](float v) {
                            if (ref) ref->alpha = v;
                          },
                          to, d, group);
}

// No target is set, so nothing ends the tween when the things its functions use go away. They must
// stay callable until it is killed, unless the caller adds SetTarget with the object concerned.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                 float d) {
  return MakeValue<float>(std::move(getter), std::move(setter), to, d, nullptr);
}

Tween Tweens::ToVector(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                       float d) {
  return MakeValue<Vec3>(std::move(getter), std::move(setter), to, d, nullptr);
}

Tween Tweens::ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                      float d) {
  return MakeValue<Color>(std::move(getter), std::move(setter), to, d, nullptr);
}

Tween Tweens::Value(float from, float to, float d, std::function<void(float)> onValue) {
  // No getter is needed, as SetFrom fixes the start value.
  auto core = std::make_shared<ValueCore<float>>(nullptr, std::move(onValue), to);
  core->SetFrom(from);
  core->duration = SafeDuration(d);
  return TweenManager::Get().Add(core);
}

// The manager runs it from its next update, so fill it before then: the first move starts it,
// after which tweens and callbacks are refused, and an empty one, having no length, completes at
// once.
Sequence Tweens::MakeSequence() {
  auto core = std::make_shared<SequenceCore>();
  TweenManager::Get().Add(core);
  return Sequence(core);
}

// Matches by address among tweens the manager runs itself; children of sequences are passed over.
int Tweens::Kill(const void* target, bool complete) {
  return TweenManager::Get().Kill(target, complete);
}
int Tweens::KillById(const std::string& id, bool complete) {
  return TweenManager::Get().KillById(id, complete);
}
int Tweens::KillAll(bool complete) { return TweenManager::Get().KillAll(complete); }
bool Tweens::IsTweening(const void* target) { return TweenManager::Get().IsTweening(target); }

}  // namespace engine
