/*
 * Keeps the list of live colliders and answers where a box lies in the world. Enabling appends to
 * the list and disabling removes, so it holds bare pointers only between those two calls. The
 * shape queries read the transform afresh on each call and cache nothing.
 */
#include "engine/world/box_collider.h"

#include <algorithm>

#include "engine/core/resettable.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
Resettable<std::vector<BoxCollider*>> live;
uint64_t nextSerial = 1;
}  // namespace

BoxCollider::BoxCollider() : serial_(nextSerial++) {}

const std::vector<BoxCollider*>& BoxCollider::Live() { return live.get(); }

void BoxCollider::OnEnable() { live->push_back(this); }

void BoxCollider::OnDisable() {
  auto& list = live.get();
  // Closes the gap without reordering the others, which keeps the came-live order.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Bounds BoxCollider::bounds() const {
  const Transform* t = transform();
  if (!t) return {};
  const Mat4 m = t->LocalToWorldMatrix();
  const Vec3 half = size * 0.5f;
  // Starts as a point at the box's own centre; starting from an empty default would pull the world
  // origin in.
  Bounds out(m.MultiplyPoint(center), {});
  // The three bits of i pick the signs: 5 (binary 101) is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner(center.x + ((i & 1) ? half.x : -half.x),
                      center.y + ((i & 2) ? half.y : -half.y),
                      center.z + ((i & 4) ? half.z : -half.z));
    out.Encapsulate(m.MultiplyPoint(corner));
  }
  return out;
}

bool BoxCollider::ContainsXY(Vec3 world) const {
  const Transform* t = transform();
  if (!t) return false;
  // Into local units, where the box is upright; depth does not count along the view axis.
  Vec3 local = t->InverseTransformPoint({world.x, world.y, t->position().z});
  const Vec3 half = size * 0.5f;
  // Edges count: centre x 1 with size x 2 accepts local x from 0 to 2.
  return local.x >= center.x - half.x && local.x <= center.x + half.x &&
         local.y >= center.y - half.y && local.y <= center.y + half.y;
}

float BoxCollider::WorldDepth() const {
  const Transform* t = transform();
  return t ? t->TransformPoint(center).z : 0;
}

}  // namespace engine
