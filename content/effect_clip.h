#pragma once
// Keeps the particles of a scrolling panel inside its view: the materials of the particle
// systems below get the clipping rectangle "_ClipRect" (left, bottom, right, top in world
// units) of ClipRect, written again only when the rectangle has moved.

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/world/material.h"
#include "engine/world/particle_system.h"

namespace engine {
class RectTransform;
}

namespace game {

class EffectClip : public engine::Component {
 public:
  // Writes the rectangle when it moved since the last write (always the first time).
  void Refresh();

  std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
  std::vector<engine::MaterialPtr> m_materialList;
  engine::Ref<engine::RectTransform> ClipRect;
  engine::Vec4 LastClipArea{};
  engine::Vec4 ClipArea{};
  std::array<engine::Vec3, 4> corners{};

  template <class V>
  void Fields(V& v) {
    v("ClipRect", ClipRect);
  }

 protected:
  void Start() override;       // gathers the materials, then the first refresh
  void LateUpdate() override;  // after every frame's updates

 private:
  bool written_ = false;
};

}  // namespace game
