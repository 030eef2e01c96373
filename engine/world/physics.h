#pragma once
// Ray tests against the box colliders of the scene. A ray enters a box where it crosses the
// box's first face, or at its origin when it starts inside; the hit is the nearest box entered
// within the ray's length. Only enabled colliders on active objects count, and only on the
// object layers of the mask. Two boxes entered at the same distance go to the one made later
// (it was placed over the other), so the same scene always gives the same answer.

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class BoxCollider;
class Transform;

struct Ray {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  float distance = 0;  // along the ray, in world units
  Vec3 point;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int32_t AllLayers = -1;

  // The nearest hit within maxDistance; false (and `hit` cleared) when the ray enters none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance,
                      int32_t layerMask = AllLayers);
};

}  // namespace engine
