/*
 * Passes a string and its settings to a text generator and turns the resulting quads into mesh
 * vertices. Setters mark the vertices and the layout dirty when a value really changes, and
 * OnPopulateMesh later does the layout. The generator works in pixels, so measurements and
 * vertices are divided by pixelsPerUnit on the way out.
 */
#include "engine/ui/text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Text::Text() : font_(Fonts::Default()) {}

void Text::SetTextDirty() {
  SetVerticesDirty();
  SetLayoutDirty();
}

void Text::SetText(const std::string& value) {
  if (value == text_) return;
  text_ = value;
  SetTextDirty();
}

void Text::SetFont(FontPtr f) {
  if (f == font_) return;
  font_ = std::move(f);
  SetTextDirty();
}

// The parameter type is taken from the field, so each setter follows its field's type; assigning
// an equal value triggers no rebuild.
#define TEXT_SETTER(Name, field)            \
  void Text::Set##Name(decltype(field) v) { \
    if (field == v) return;                 \
    field = v;                              \
    SetTextDirty();                         \
  }
TEXT_SETTER(FontSize, fontSize_)
TEXT_SETTER(FontStyle, fontStyle_)
TEXT_SETTER(Alignment, alignment_)
TEXT_SETTER(LineSpacing, lineSpacing_)
TEXT_SETTER(SupportRichText, richText_)
TEXT_SETTER(ResizeTextForBestFit, bestFit_)
TEXT_SETTER(ResizeTextMinSize, minSize_)
TEXT_SETTER(ResizeTextMaxSize, maxSize_)
TEXT_SETTER(HorizontalOverflow, horizontalOverflow_)
TEXT_SETTER(VerticalOverflow, verticalOverflow_)
#undef TEXT_SETTER

float Text::pixelsPerUnit() const {
  Canvas* c = canvas();
  if (!c) return 1;
  float s = c->scaleFactor();
  // Callers divide by this result, so a zero or negative scale must not get through.
  return s > 0 ? s : 1;
}

TextGenerationSettings Text::GetGenerationSettings(Vec2 extents) const {
  TextGenerationSettings s;
  s.font = font_;
  s.color = color_;
  s.fontSize = fontSize_;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  s.scaleFactor = pixelsPerUnit();
  s.fontStyle = fontStyle_;
  s.textAnchor = alignment_;
  s.resizeTextForBestFit = bestFit_;
  s.resizeTextMinSize = minSize_;
  s.resizeTextMaxSize = maxSize_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.generationExtents = extents;
  if (RectTransform* rt = rectTransform()) s.pivot = rt->pivot();
  return s;
}

float Text::preferredWidth() const {
  // The extents can be zero because the width is measured with wrapping turned off.
  return layoutGenerator_.GetPreferredWidth(text_, GetGenerationSettings({0, 0})) / pixelsPerUnit();
}

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  // A width of 0 also turns wrapping off, leaving the height of the lines split by line feeds.
  float width = rt ? rt->rect().width : 0;
  return layoutGenerator_.GetPreferredHeight(text_, GetGenerationSettings({width, 0})) /
         pixelsPerUnit();
}

void Text::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (!font_) {
    // Without a font this empties the cached layout, so readers don't find quads of the previous
    // text.
    generator_.Populate("", GetGenerationSettings({0, 0}));
    return;
  }
  RectTransform* rt = rectTransform();
  Vec2 size = rt ? rt->rect().size() : Vec2{0, 0};
  generator_.Populate(text_, GetGenerationSettings(size));
  const float unitsPerPixel = 1.0f / pixelsPerUnit();
  thread_local std::vector<UIVertex> verts;  // kept: a rebuild every second allocates nothing
  generator_.GetVertices(verts, unitsPerPixel);
  if (verts.empty()) return;
  // Snap the layout as a whole when the canvas is pixel perfect.
  Vec2 first{verts[0].position.x, verts[0].position.y};
  // One offset, taken from the first corner, moves every vertex; snapping each glyph by itself
  // would make the spacing uneven.
  Vec2 offset = PixelAdjustPoint(first) - first;
  for (size_t i = 0; i + 3 < verts.size(); i += 4) {
    for (size_t k = i; k < i + 4; ++k) {
      verts[k].position.x += offset.x;
      verts[k].position.y += offset.y;
    }
    vh.AddUIVertexQuad(&verts[i]);
  }
}

}  // namespace engine
