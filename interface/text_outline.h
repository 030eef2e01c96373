#pragma once
// An eight-direction outline drawn behind a text's glyphs, scaled with the size best fit chose.
// The vertex list is kept between builds.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/vertex_helper.h"

namespace game {

class TextOutline : public engine::Component, public engine::IMeshModifier {
 public:
  engine::Color effectColor() const { return m_EffectColor; }
  void SetEffectColor(engine::Color value);
  engine::Vec2 effectDistance() const { return m_EffectDistance; }
  // Each component held to -600..600.
  void SetEffectDistance(engine::Vec2 value);
  bool useGraphicAlpha() const { return m_UseGraphicAlpha; }
  void SetUseGraphicAlpha(bool value);

  void ModifyMesh(engine::VertexHelper& vh) override;
  // Appends an unchanged copy of each vertex in [start, end) and turns the vertex itself into
  // its outline copy moved by (x, y).
  void ApplyShadow(std::vector<engine::UIVertex>& verts, engine::Color32 color, size_t start,
                   size_t end, float x, float y) const;

  engine::Color m_EffectColor{0, 0, 0, 0.5f};
  engine::Vec2 m_EffectDistance{1, -1};
  bool m_UseGraphicAlpha = true;

  template <class V>
  void Fields(V& v) {
    v("m_EffectColor", m_EffectColor);
    v("m_EffectDistance", m_EffectDistance);
    v("m_UseGraphicAlpha", m_UseGraphicAlpha);
  }

 private:
  void MarkDirty();
  std::vector<engine::UIVertex> m_Verts;
};

}  // namespace game
