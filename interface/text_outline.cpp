/*
 * Builds a text outline from eight shifted, recoloured copies of the mesh's triangles. ModifyMesh
 * pulls the vertex stream, runs ApplyShadow once per direction and writes the longer list back.
 * The setters only store a value and flag the graphic, so the mesh changes at its next rebuild.
 */
#include "interface/text_outline.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace game {

namespace {

constexpr float kMaxDistance = 600;

}  // namespace

void TextOutline::MarkDirty() {
  if (auto* graphic = GetComponent<engine::Graphic>()) graphic->SetVerticesDirty();
}

void TextOutline::SetEffectColor(engine::Color value) {
  m_EffectColor = value;
  MarkDirty();
}

void TextOutline::SetEffectDistance(engine::Vec2 value) {
  // Clamped before the comparison, so asking for 900 while 600 is set causes no rebuild.
  value.x = std::clamp(value.x, -kMaxDistance, kMaxDistance);
  value.y = std::clamp(value.y, -kMaxDistance, kMaxDistance);
  if (m_EffectDistance == value) return;
  m_EffectDistance = value;
  MarkDirty();
}

void TextOutline::SetUseGraphicAlpha(bool value) {
  m_UseGraphicAlpha = value;
  MarkDirty();
}

void TextOutline::ApplyShadow(std::vector<engine::UIVertex>& verts, engine::Color32 color,
                              size_t start, size_t end, float x, float y) const {
  if (verts.capacity() < verts.size() * 2) verts.reserve(verts.size() * 2);
  end = std::min(end, verts.size());
  for (size_t i = start; i < end; ++i) {
    // Taken by value because push_back may reallocate the list.
    engine::UIVertex v = verts[i];
    verts.push_back(v);
    v.position.x += x;
    v.position.y += y;
    engine::Color32 c = color;
    // Each pass reads the glyph's original alpha, so the fade does not compound: 128 * 128 / 255
    // gives 64 every time.
    if (m_UseGraphicAlpha) c.a = static_cast<uint8_t>(c.a * v.color.a / 255);
    v.color = c;
    verts[i] = v;
  }
}

void TextOutline::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  vh.GetUIVertexStream(m_Verts);
  float s = 1;
  if (auto* text = GetComponent<engine::Text>(); text && text->resizeTextForBestFit()) {
    // A best-fit maximum of 1 would divide by zero: no scaling then.
    const float divisor = static_cast<float>(text->resizeTextMaxSize()) - 1;
    const float used = static_cast<float>(text->cachedTextGenerator().fontSizeUsedForBestFit()) /
                       text->pixelsPerUnit();
    // Maximum size 41 and used size 20 give 0.5, halving the distance.
    if (divisor > 0) s = used / divisor;
  }
  const float dx = s * m_EffectDistance.x, dy = s * m_EffectDistance.y;
  const engine::Color32 color = engine::Color32::FromColor(m_EffectColor);
  const engine::Vec2 offsets[8] = {{dx, dy}, {dx, -dy}, {-dx, dy}, {-dx, -dy},
                                   {dx, 0},  {-dx, 0},  {0, dy},   {0, -dy}};
  // N vertices grow to 9N: each pass turns its range into outline, and the last N stay the
  // unchanged glyphs, drawn on top as the latest triangles.
  size_t start = 0, end = m_Verts.size();
  for (engine::Vec2 o : offsets) {
    ApplyShadow(m_Verts, color, start, end, o.x, o.y);
    // The next pass works on the copies this one appended.
    const size_t appended = end - start;
    start = end;
    end = start + appended;
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(m_Verts);
}

}  // namespace game
