#include "engine/world/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/world/box_collider.h"

namespace engine {

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

namespace {

// The distance at which the ray enters the box (0 when it starts inside), or none.
bool EnterBox(const Mat4& toWorld, const BoxCollider& box, const Ray& ray, float& distance) {
  // A flat box (a zero scale) has no inverse: it is hit only through its world box.
  const auto& m = toWorld.m;
  const float det = m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
                    m[1][0] * (m[0][1] * m[2][2] - m[2][1] * m[0][2]) +
                    m[2][0] * (m[0][1] * m[1][2] - m[1][1] * m[0][2]);
  Vec3 o, d, lo, hi;
  if (std::fabs(det) > 1e-12f) {
    const Mat4 inv = toWorld.Inverse();
    o = inv.MultiplyPoint(ray.origin);
    d = inv.MultiplyVector(ray.direction);
    const Vec3 half = box.size * 0.5f;
    lo = box.center - half;
    hi = box.center + half;
  } else {
    const Bounds b = box.bounds();
    o = ray.origin;
    d = ray.direction;
    lo = b.min();
    hi = b.max();
  }
  float enter = 0, exit = std::numeric_limits<float>::infinity();
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const float los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
  for (int a = 0; a < 3; ++a) {
    if (std::fabs(ds[a]) < 1e-9f) {
      if (os[a] < los[a] || os[a] > his[a]) return false;
      continue;
    }
    float t0 = (los[a] - os[a]) / ds[a], t1 = (his[a] - os[a]) / ds[a];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  distance = enter;
  return true;
}

// A quick look before the exact test: can the ray's line pass the box's world box at all,
// across the view (x and y)?
bool MayCross(const Mat4& toWorld, const BoxCollider& box, const Ray& ray) {
  if (std::fabs(ray.direction.x) > 1e-6f || std::fabs(ray.direction.y) > 1e-6f) return true;
  const auto& m = toWorld.m;
  const Vec3 c = toWorld.MultiplyPoint(box.center);
  const Vec3 h = box.size * 0.5f;
  const float ex = std::fabs(m[0][0] * h.x) + std::fabs(m[1][0] * h.y) + std::fabs(m[2][0] * h.z);
  const float ey = std::fabs(m[0][1] * h.x) + std::fabs(m[1][1] * h.y) + std::fabs(m[2][1] * h.z);
  return std::fabs(ray.origin.x - c.x) <= ex && std::fabs(ray.origin.y - c.y) <= ey;
}

// parent × the transform's own placement; unturned placements (nearly all on a map) skip the
// full product.
Mat4 Compose(const Mat4& parent, const Transform& t) {
  if (!(t.localEulerAngles() == Vec3{})) return parent * t.LocalMatrix();
  const Vec3 s = t.localScale(), p = t.localPosition();
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    r.m[0][row] = parent.m[0][row] * s.x;
    r.m[1][row] = parent.m[1][row] * s.y;
    r.m[2][row] = parent.m[2][row] * s.z;
    r.m[3][row] = parent.m[0][row] * p.x + parent.m[1][row] * p.y + parent.m[2][row] * p.z +
                  parent.m[3][row];
  }
  return r;
}

// World placements along the last collider's chain of parents, root first: colliders that
// share parents (the items of one map) reuse their work. Valid for one ray test only.
class ChainCache {
 public:
  void Clear() {
    chain_.clear();
    world_.clear();
  }
  Mat4 WorldOf(const Transform* t) {
    scratch_.clear();
    for (const Transform* p = t; p; p = p->parent()) scratch_.push_back(p);
    std::reverse(scratch_.begin(), scratch_.end());
    size_t common = 0;
    while (common < scratch_.size() && common < chain_.size() && chain_[common] == scratch_[common])
      ++common;
    chain_.resize(common);
    world_.resize(common);
    for (size_t i = common; i < scratch_.size(); ++i) {
      world_.push_back(Compose(i ? world_[i - 1] : Mat4::Identity(), *scratch_[i]));
      chain_.push_back(scratch_[i]);
    }
    return world_.back();
  }

 private:
  std::vector<const Transform*> chain_, scratch_;
  std::vector<Mat4> world_;
};

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) {
  hit = RaycastHit{};
  if (!(maxDistance >= 0)) return false;
  static ChainCache placements;
  placements.Clear();
  bool found = false;
  for (BoxCollider* box : BoxCollider::Live()) {
    if (!box->IsAlive()) continue;
    const int32_t layer = box->gameObject()->layer();
    if (layer < 0 || layer > 31 || !(static_cast<uint32_t>(layerMask) >> layer & 1u)) continue;
    const Mat4 toWorld = placements.WorldOf(box->transform());
    if (!MayCross(toWorld, *box, ray)) continue;
    float distance = 0;
    if (!EnterBox(toWorld, *box, ray, distance) || distance > maxDistance) continue;
    if (found && (distance > hit.distance ||
                  (distance == hit.distance && box->serial() < hit.collider->serial())))
      continue;
    found = true;
    hit.collider = box;
    hit.distance = distance;
  }
  if (found) hit.point = ray.GetPoint(hit.distance);
  return found;
}

}  // namespace engine
