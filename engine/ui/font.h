#pragma once
// Fonts on FreeType: a font asset is a name over up to four font files (regular, bold, italic,
// bold italic). Glyph metrics are read at a pixel size and cached per size and style. Two
// texts use the same font when they hold the same pointer.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Pixel metrics of one glyph; y grows upward from the baseline.
struct GlyphMetrics {
  uint32_t glyphIndex = 0;  // 0: the font has no glyph for the character
  float advance = 0;
  float bearingX = 0;  // pen to the left edge of the glyph box
  float bearingY = 0;  // baseline to the top edge
  float width = 0;
  float height = 0;
};

struct FaceMetrics {
  float ascender = 0;
  float descender = 0;  // negative below the baseline
  float lineHeight = 0;
};

// 8-bit coverage, top row first. The bitmap's own box: `left` from the pen to its left
// column, `top` from the baseline up to its top row (pixels), which may differ from the
// metrics' box by the rasterizer's rounding.
struct GlyphBitmap {
  int32_t width = 0;
  int32_t height = 0;
  int32_t left = 0;
  int32_t top = 0;
  std::vector<uint8_t> coverage;
};

class Font {
 public:
  // Opens the files; none (with a console error) when the regular file does not open. A style
  // whose file is missing uses the regular face.
  static std::shared_ptr<Font> Load(std::string name, std::string regularPath,
                                    std::string boldPath = "", std::string italicPath = "",
                                    std::string boldItalicPath = "");
  // The same from font file bytes (a font inside a content bundle); none when they do not
  // read as a scalable font.
  static std::shared_ptr<Font> LoadFromMemory(std::string name, std::vector<uint8_t> bytes);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return paths_[0]; }
  bool HasCharacter(char32_t c) const;

  // Sizes are clamped to 1..kMaxPixelSize, so outside text cannot ask for a huge raster.
  static constexpr int32_t kMaxPixelSize = 1024;
  const GlyphMetrics& Glyph(char32_t c, int32_t pixelSize, FontStyle style = FontStyle::Normal);
  FaceMetrics Metrics(int32_t pixelSize, FontStyle style = FontStyle::Normal);
  // For the window: the glyph's coverage rasterized at exactly that size (empty for blanks
  // and unknown glyphs); only vertical hinting, so widths stay those of the metrics.
  GlyphBitmap RenderGlyph(char32_t c, int32_t pixelSize, FontStyle style = FontStyle::Normal);

 private:
  struct Face;
  Font() = default;
  Face* FaceFor(FontStyle style);
  bool SetSize(Face* face, int32_t pixelSize);

  std::string name_;
  std::string paths_[4];
  std::unique_ptr<Face> faces_[4];
  std::unordered_map<uint64_t, GlyphMetrics> glyphs_;
  std::unordered_map<uint64_t, FaceMetrics> metrics_;
};

using FontPtr = std::shared_ptr<Font>;

// Font assets by name. "DejaVuSans" (the engine's default) is always there, from the
// SPYGLASS_FONT_DIR folder.
class Fonts {
 public:
  static FontPtr Find(const std::string& name);
  static FontPtr Default();
  static void Register(const std::string& name, FontPtr font);
  // Loads the files under `name`; the existing font when the name is already registered.
  static FontPtr RegisterFiles(const std::string& name, const std::string& regularPath,
                               const std::string& boldPath = "", const std::string& italicPath = "",
                               const std::string& boldItalicPath = "");
  static bool Remove(const std::string& name);
  static std::string FontDir();
};

}  // namespace engine
