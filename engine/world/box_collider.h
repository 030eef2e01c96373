#pragma once
// A box the tap test can hit: centre and size in the object's local units, placed by its
// transform (turned about the view axis with it). Only enabled colliders on active objects
// count; the object's layer says which tests see it.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/world/bounds.h"

namespace engine {

class BoxCollider : public Component {
 public:
  BoxCollider();

  // The world-space box around the collider (axis-aligned; a turned box gets the box round it).
  Bounds bounds() const;
  // Whether the world point lies in the turned box, seen along the view axis (z ignored).
  bool ContainsXY(Vec3 world) const;
  // The world depth (z) of the box's centre.
  float WorldDepth() const;
  // Enabled on an active object.
  bool IsLive() const { return isActiveAndEnabled(); }

  // The colliders enabled on active objects, in the order they came live (ray tests walk it).
  static const std::vector<BoxCollider*>& Live();
  // Made-earlier colliders have lower numbers; ray tests break ties with it.
  uint64_t serial() const { return serial_; }

  Vec3 center{};
  Vec3 size{1, 1, 1};

  template <class V>
  void Fields(V& v) {
    v("center", center);
    v("size", size);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t serial_;
};

}  // namespace engine
