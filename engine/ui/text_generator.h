#pragma once
// Lays a string out into glyph quads: one quad per visible character, none for spaces, line
// breaks, control characters and markup tags. Positions are in pixels (the settings' sizes
// times scaleFactor) relative to the rectangle's pivot, y up. Characters are code points of
// the UTF-8 string; every index below counts code points.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/font.h"
#include "engine/ui/vertex_helper.h"

namespace engine {

// Nine anchors; the column gives the horizontal factor 0, 0.5, 1 and the row the vertical one.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
// 0 for left, 0.5 for centre, 1 for right.
float HorizontalFactor(TextAnchor a);
// 0 for upper, 0.5 for middle, 1 for lower.
float VerticalFactor(TextAnchor a);

enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
  FontPtr font;
  Color color = Color::White();
  int32_t fontSize = 14;
  float lineSpacing = 1;
  bool richText = true;
  float scaleFactor = 1;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  bool resizeTextForBestFit = false;
  int32_t resizeTextMinSize = 10;
  int32_t resizeTextMaxSize = 40;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  Vec2 generationExtents{};  // the rectangle's size in units (times scaleFactor for pixels)
  Vec2 pivot{0.5f, 0.5f};
};

// A glyph's box: corners top-left, top-right, bottom-right, bottom-left.
struct GlyphQuad {
  Vec2 corners[4];
  Color32 color;
  int32_t charIndex = 0;  // the code point it draws
  char32_t character = 0;
  uint32_t glyphIndex = 0;
  int32_t pixelSize = 0;
  FontStyle style = FontStyle::Normal;
};

struct TextLineInfo {
  int32_t startCharIdx = 0;
  float height = 0;  // pixels, line spacing included
  float topY = 0;
  float width = 0;  // advance of its characters up to the last visible one
};

struct TextCharInfo {
  int32_t quad = -1;  // index into quads, or -1: no quad (space, break, tag, cut off)
  int32_t line = -1;  // -1 for characters of lines cut off by truncation
  Vec2 cursorPos{};   // pen position on the baseline
  float charWidth = 0;
  bool isTag = false;
};

class TextGenerator {
 public:
  // Lays out; false (with an empty result) without a font.
  bool Populate(const std::string& text, const TextGenerationSettings& settings);

  // Sizes in pixels: the widest line with no width limit, and the height at the settings' width.
  float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings);
  float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings);

  const std::vector<GlyphQuad>& quads() const { return quads_; }
  // Four vertices per quad (TL, TR, BR, BL) in pixels, each position times `scale`, with the
  // quad's colour, uv0 the corner in the glyph box and uv1 (code point, pixel size, style).
  void GetVertices(std::vector<UIVertex>& out, float scale = 1.0f) const;
  const std::vector<TextLineInfo>& lines() const { return lines_; }
  const std::vector<TextCharInfo>& characters() const { return chars_; }
  int32_t characterCount() const { return static_cast<int32_t>(chars_.size()); }
  int32_t lineCount() const { return static_cast<int32_t>(lines_.size()); }
  // The base size the layout used, in pixels (the best-fit choice when best fit is on).
  int32_t fontSizeUsedForBestFit() const { return fontSizeUsed_; }
  // Box of all quads (zero at the pivot when there are none).
  Rect rectExtents() const { return extents_; }

 private:
  struct Laid;
  void Layout(const std::u32string& cps, const TextGenerationSettings& s, int32_t basePixels,
              bool allLines, Laid& out);

  std::vector<GlyphQuad> quads_;
  std::vector<TextLineInfo> lines_;
  std::vector<TextCharInfo> chars_;
  int32_t fontSizeUsed_ = 0;
  Rect extents_;
};

}  // namespace engine
