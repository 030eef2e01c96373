#pragma once
// An interface text: a string laid out in its rectangle with a font, size, style, alignment,
// line spacing, rich-text tags, best fit and wrap or overflow, drawn as one glyph quad per
// visible character (four vertices TL, TR, BR, BL; triangles TL-TR-BR and BR-BL-TL).
//
// The mesh is rebuilt once a frame (layout phase) after a change. Mesh modifiers on the same
// object then edit it in component order; they find which quad belongs to which character,
// and where each line starts, in cachedTextGenerator().
//
// Vertex data: uv0 is the corner within the glyph box (0..1); uv1 holds the code point, the
// pixel size and the style, so that the window can find the glyph of any copied vertex.

#include <cstdint>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/text_generator.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  Text();

  // The string; setting a different one marks the mesh and the layout for rebuilding.
  const std::string& text() const { return text_; }
  virtual void SetText(const std::string& value);

  // Settings; each setter marks what it changes for rebuilding.
  const FontPtr& font() const { return font_; }
  void SetFont(FontPtr f);
  int32_t fontSize() const { return fontSize_; }
  void SetFontSize(int32_t v);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle v);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor v);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float v);
  bool supportRichText() const { return richText_; }
  void SetSupportRichText(bool v);
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool v);
  int32_t resizeTextMinSize() const { return minSize_; }
  void SetResizeTextMinSize(int32_t v);
  int32_t resizeTextMaxSize() const { return maxSize_; }
  void SetResizeTextMaxSize(int32_t v);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode v);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode v);

  // Font pixels per interface unit: the canvas's scale factor (1 without a canvas).
  float pixelsPerUnit() const;
  // The settings for a rectangle of this size (in interface units).
  TextGenerationSettings GetGenerationSettings(Vec2 extents) const;
  // The layout of the last mesh build: quads, lines with their first character, and the
  // character-to-quad map. Positions are in pixels; divide by pixelsPerUnit() for units.
  const TextGenerator& cachedTextGenerator() const { return generator_; }
  // A separate generator for measuring, so that measuring keeps the drawn layout intact.
  TextGenerator& cachedTextGeneratorForLayout() const { return layoutGenerator_; }

  // Layout element: the unwrapped width and the height at the current width, in units.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int32_t layoutPriority() const override { return 0; }

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text_);
    v("font", font_);
    v("fontSize", fontSize_);
    v("fontStyle", fontStyle_);
    v("alignment", alignment_);
    v("lineSpacing", lineSpacing_);
    v("richText", richText_);
    v("bestFit", bestFit_);
    v("minSize", minSize_);
    v("maxSize", maxSize_);
    v("horizontalOverflow", horizontalOverflow_);
    v("verticalOverflow", verticalOverflow_);
  }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  // Marks the mesh and the layout dirty.
  void SetTextDirty();

  TextGenerator generator_;
  mutable TextGenerator layoutGenerator_;

 private:
  std::string text_;
  FontPtr font_;
  int32_t fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool richText_ = true;
  bool bestFit_ = false;
  int32_t minSize_ = 10;
  int32_t maxSize_ = 40;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
};

}  // namespace engine
