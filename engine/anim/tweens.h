#pragma once
// Making tweens. Every tween made here is running from the next animate phase, with the
// defaults of tween.h (ease OutQuad, one loop, game time, auto-kill). Transform tweens target
// their transform: Kill(transform) stops them, and destroying the object kills them.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/math.h"

namespace engine {

class CanvasGroup;
class Transform;

class Tweens {
 public:
  // Moves in world space, all axes or one.
  static Tween Move(Transform* t, Vec3 to, float duration);
  static Tween MoveX(Transform* t, float to, float duration);
  static Tween MoveY(Transform* t, float to, float duration);
  static Tween MoveZ(Transform* t, float to, float duration);
  // Moves in the parent's space.
  static Tween LocalMove(Transform* t, Vec3 to, float duration);
  static Tween LocalMoveX(Transform* t, float to, float duration);
  static Tween LocalMoveY(Transform* t, float to, float duration);
  static Tween LocalMoveZ(Transform* t, float to, float duration);

  // Local scale; the float form scales every axis alike.
  static Tween Scale(Transform* t, Vec3 to, float duration);
  static Tween Scale(Transform* t, float to, float duration);

  // Euler angles in degrees, interpolated per axis (so 0 to 360 is a full turn).
  static Tween Rotate(Transform* t, Vec3 toEuler, float duration);
  static Tween LocalRotate(Transform* t, Vec3 toEuler, float duration);

  // Shakes the local position around where it was when the tween started and returns there.
  // `vibrato` is shakes per second; `randomness` (0..180 degrees) how far each shake turns
  // from the opposite of the previous one; `fadeOut` shrinks the shakes toward the end.
  // Directions come from engine::Random, so a seeded run repeats. The float strength shakes
  // in the x-y plane.
  static Tween ShakePosition(Transform* t, float duration, Vec3 strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);
  static Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true);

  // Follows a Catmull-Rom spline from the position at the start through every point, at a
  // steady speed along the curve (`resolution` samples per segment measure it). World space,
  // or the parent's space for LocalPath.
  static Tween Path(Transform* t, std::vector<Vec3> points, float duration, int resolution = 10);
  static Tween LocalPath(Transform* t, std::vector<Vec3> points, float duration,
                         int resolution = 10);

  // A canvas group's alpha; targets the group.
  static Tween Fade(CanvasGroup* group, float to, float duration);

  // Values through a getter and a setter (the getter gives the start value).
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration);
  static Tween ToVector(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                        float duration);
  static Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                       float duration);
  // A number from `from` to `to`; every step hands the current value over, the last one
  // exactly `to`.
  static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);

  static Sequence MakeSequence();

  // Shortcuts to the manager.
  static int Kill(const void* target, bool complete = false);
  static int KillById(const std::string& id, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const void* target);
};

}  // namespace engine
