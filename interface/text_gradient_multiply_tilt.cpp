/*
 * Colours each vertex by its distance from a tilted line, as a fraction of the mesh's diagonal.
 * ModifyMesh first stores the bounds in startPos, endPos and totalDistance; GetRadio reads
 * startPos and totalDistance, so its result depends on the last mesh measured.
 */
#include "interface/text_gradient_multiply_tilt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace game {

float TextGradientMultiplyTilt::GetRadio(engine::Vec2 point) const {
  // A mesh whose vertices all coincide has no diagonal to divide by.
  if (totalDistance <= 0) return 0;
  const engine::Mat4 world = transform()->LocalToWorldMatrix();
  const engine::Vec3 forward = world.MultiplyVector({0, 0, 1});
  const engine::Vec3 right = world.MultiplyVector({1, 0, 0});
  const engine::Vec3 axis =
      engine::Mat4::Rotate(forward * static_cast<float>(tiltAngle)).MultiplyVector(right);
  const engine::Vec2 d{axis.x, axis.y};
  // Two points on the line, one on each side of the corner.
  const engine::Vec2 p1 = startPos + d, p2 = startPos - d;
  const engine::Vec2 v = point - p1, u = p2 - p1;
  const float uu = u.x * u.x + u.y * u.y;
  const float vv = v.x * v.x + v.y * v.y;
  const float along = uu > 0 ? (v.x * u.x + v.y * u.y) : 0;
  // Rounding can make the difference a hair below zero.
  const float squared = uu > 0 ? vv - along * along / uu : vv;
  // For example, corner (0, 0), axis (1, 0), diagonal 5 and point (3, 4) give 20 - 16 / 4 = 16, so
  // 4 / 5 = 0.8.
  return std::sqrt(std::max(0.0f, squared)) / totalDistance;
}

void TextGradientMultiplyTilt::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled() || vh.currentVertCount() == 0) return;
  const auto& verts = vh.vertices();
  startPos = endPos = {verts[0].position.x, verts[0].position.y};
  for (const engine::UIVertex& v : verts) {
    startPos = {std::min(startPos.x, v.position.x), std::min(startPos.y, v.position.y)};
    endPos = {std::max(endPos.x, v.position.x), std::max(endPos.y, v.position.y)};
  }
  totalDistance = engine::Vec2::Distance(startPos, endPos);
  engine::UIVertex v;
  for (int32_t i = 0; i < vh.currentVertCount(); ++i) {
    vh.PopulateUIVertex(v, i);
    v.color =
        engine::Color32::FromColor(gradientColor.Evaluate(GetRadio({v.position.x, v.position.y})));
    vh.SetUIVertex(v, i);
  }
}

}  // namespace game
