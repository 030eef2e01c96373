/*
 * Opens font files or bytes through FreeType, reads glyph and line metrics, rasterizes glyphs and
 * keeps fonts in a registry by name. A request picks a face for its style, sets that face to the
 * wanted size and then loads the glyph. The face holds one size and one loaded glyph at a time, so
 * the size must be set before each load and results copied out before the next. Metrics are cached
 * per font; bitmaps are rendered anew on each call.
 */
#include "engine/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/console.h"

namespace engine {
namespace {

// Started once, on first use; a failure is kept too, so it is logged once and later loads get
// null. Nothing here shuts the library down, so fonts released at exit can still close their
// faces.
FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Console::Error("FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

int32_t ClampSize(int32_t s) { return std::clamp(s, 1, Font::kMaxPixelSize); }

// Packs style into bits 0-1, size from bit 2 and the character from bit 16. The size must be
// clamped first: 1024 shifted by 2 still stays below bit 16. Character 65 at size 16 in bold gives
// 4259840 + 64 + 1 = 4259905.
uint64_t GlyphKey(char32_t c, int32_t size, FontStyle style) {
  return (static_cast<uint64_t>(c) << 16) | (static_cast<uint64_t>(size) << 2) |
         static_cast<uint64_t>(style);
}

// FreeType gives these lengths in 1/64 pixel, so 96 becomes 1.5.
float F26(FT_Pos v) { return static_cast<float>(v) / 64.0f; }

}  // namespace

// Owns one FreeType face. The destructor body runs before the members are destroyed, so the face
// is closed while its bytes still exist.
struct Font::Face {
  FT_Face face = nullptr;
  int32_t currentSize = 0;
  std::vector<uint8_t> bytes;  // a face opened from memory reads them while it lives
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

FontPtr Font::Load(std::string name, std::string regularPath, std::string boldPath,
                   std::string italicPath, std::string boldItalicPath) {
  std::shared_ptr<Font> f(new Font());
  f->name_ = std::move(name);
  f->paths_[0] = std::move(regularPath);
  f->paths_[1] = std::move(boldPath);
  f->paths_[2] = std::move(italicPath);
  f->paths_[3] = std::move(boldItalicPath);
  FT_Library lib = Library();
  if (!lib) return nullptr;
  for (int i = 0; i < 4; ++i) {
    if (f->paths_[i].empty()) continue;
    // A style file the machine lacks is not a fault: the regular face draws that style.
    if (i > 0 && !std::filesystem::exists(f->paths_[i])) continue;
    FT_Face face = nullptr;
    // A file with only fixed bitmaps can open but is refused, since metrics are scaled from
    // outlines. A bad regular file ends the load; a bad style file is logged and its slot stays
    // empty for FaceFor to fill in.
    if (FT_New_Face(lib, f->paths_[i].c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
      if (face) FT_Done_Face(face);
      Console::Error("Font file could not be opened: " + f->paths_[i]);
      if (i == 0) return nullptr;
      continue;
    }
    f->faces_[i] = std::make_unique<Face>();
    f->faces_[i]->face = face;
  }
  return f;
}

FontPtr Font::LoadFromMemory(std::string name, std::vector<uint8_t> bytes) {
  FT_Library lib = Library();
  if (!lib || bytes.empty()) {
    Console::Error("Font could not be read: " + name);
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  // The bytes move to their final owner before FreeType gets a pointer to them; moving the
  // unique_ptr later leaves that buffer where it is.
  face->bytes = std::move(bytes);
  FT_Face f = nullptr;
  if (FT_New_Memory_Face(lib, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0,
                         &f) != 0 ||
      !FT_IS_SCALABLE(f)) {
    if (f) FT_Done_Face(f);
    Console::Error("Font could not be read: " + name);
    return nullptr;
  }
  face->face = f;
  std::shared_ptr<Font> font(new Font());
  font->name_ = std::move(name);
  font->faces_[0] = std::move(face);
  return font;
}

Font::~Font() = default;

// An unknown style counts as regular. The result is null when neither the style nor its
// substitutes have a face, so callers check it.
Font::Face* Font::FaceFor(FontStyle style) {
  int i = static_cast<int>(style);
  if (i < 0 || i > 3) i = 0;
  if (faces_[i]) return faces_[i].get();
  // Bold italic without its file prefers bold, then italic.
  if (i == 3) {
    if (faces_[1]) return faces_[1].get();
    if (faces_[2]) return faces_[2].get();
  }
  return faces_[0].get();
}

// The size starts at 0, which no clamped request equals, so the first call always reaches
// FreeType. A failed call leaves the remembered size unchanged.
bool Font::SetSize(Face* face, int32_t pixelSize) {
  if (face->currentSize == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  face->currentSize = pixelSize;
  return true;
}

// Asks the regular face only; index 0 means the font lacks the character.
bool Font::HasCharacter(char32_t c) const {
  return faces_[0] && FT_Get_Char_Index(faces_[0]->face, c) != 0;
}

// The reference stays valid for the font's lifetime: entries are never erased, and an
// unordered_map does not move its elements when it grows.
const GlyphMetrics& Font::Glyph(char32_t c, int32_t pixelSize, FontStyle style) {
  pixelSize = ClampSize(pixelSize);
  uint64_t key = GlyphKey(c, pixelSize, style);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  GlyphMetrics g;
  Face* face = FaceFor(style);
  if (face && SetSize(face, pixelSize)) {
    // An unknown character gets index 0, and the metrics are then those of the font's
    // missing-glyph shape.
    g.glyphIndex = FT_Get_Char_Index(face->face, c);
    // Unhinted outlines keep the metrics proportional across sizes.
    if (FT_Load_Glyph(face->face, g.glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      const FT_Glyph_Metrics& m = face->face->glyph->metrics;
      g.advance = F26(face->face->glyph->advance.x);
      g.bearingX = F26(m.horiBearingX);
      g.bearingY = F26(m.horiBearingY);
      g.width = F26(m.width);
      g.height = F26(m.height);
    }
  }
  // Failures are cached as well, as zero metrics, so they are not tried again.
  return glyphs_.emplace(key, g).first->second;
}

FaceMetrics Font::Metrics(int32_t pixelSize, FontStyle style) {
  pixelSize = ClampSize(pixelSize);
  uint64_t key = GlyphKey(0, pixelSize, style);
  auto it = metrics_.find(key);
  if (it != metrics_.end()) return it->second;
  FaceMetrics fm;
  Face* face = FaceFor(style);
  if (face && SetSize(face, pixelSize)) {
    // Scaled design units rather than the rounded size metrics, for the same reason as above.
    FT_Face f = face->face;
    // With 2000 units per em, an ascender of 1500 at 16 pixels gives 1500 * 16 / 2000 = 12.
    float scale = static_cast<float>(pixelSize) / static_cast<float>(f->units_per_EM);
    fm.ascender = static_cast<float>(f->ascender) * scale;
    fm.descender = static_cast<float>(f->descender) * scale;
    fm.lineHeight = static_cast<float>(f->height) * scale;
  }
  metrics_.emplace(key, fm);
  return fm;
}

GlyphBitmap Font::RenderGlyph(char32_t c, int32_t pixelSize, FontStyle style) {
  GlyphBitmap out;
  Face* face = FaceFor(style);
  if (!face || !SetSize(face, ClampSize(pixelSize))) return out;
  FT_UInt index = FT_Get_Char_Index(face->face, c);
  // Unlike Glyph, an unknown character stops here and yields an empty bitmap instead of the
  // missing-glyph shape.
  if (index == 0 || FT_Load_Glyph(face->face, index,
                                  FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
    return out;
  const FT_Bitmap& bm = face->face->glyph->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
  out.width = static_cast<int32_t>(bm.width);
  out.height = static_cast<int32_t>(bm.rows);
  out.left = face->face->glyph->bitmap_left;
  out.top = face->face->glyph->bitmap_top;
  out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  // Rows in FreeType's buffer lie pitch bytes apart, which can exceed the width; the copy packs
  // them tightly. With width 5 and pitch 8, pixel x=2, y=1 moves from index 10 to index 7.
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x)
      out.coverage[static_cast<size_t>(y) * static_cast<size_t>(out.width) + x] =
          bm.buffer[y * bm.pitch + x];
  return out;
}

namespace {

// Built on first call, so it is ready even for code that runs during static initialization.
std::map<std::string, FontPtr>& Registry() {
  static std::map<std::string, FontPtr> fonts;
  return fonts;
}

}  // namespace

std::string Fonts::FontDir() { return SPYGLASS_FONT_DIR; }

// Loaded on first request. A failed load is not stored, so the next call tries again.
FontPtr Fonts::Default() {
  static const std::string kName = "DejaVuSans";
  auto it = Registry().find(kName);
  if (it != Registry().end()) return it->second;
  std::string dir = FontDir() + "/";
  return RegisterFiles(kName, dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf",
                       dir + "DejaVuSans-Oblique.ttf", dir + "DejaVuSans-BoldOblique.ttf");
}

FontPtr Fonts::Find(const std::string& name) {
  auto& r = Registry();
  auto it = r.find(name);
  if (it != r.end()) return it->second;
  if (name == "DejaVuSans") return Default();
  return nullptr;
}

// Replaces a font already held under the name, unlike RegisterFiles, which keeps the old one and
// ignores the paths. A null font changes nothing.
void Fonts::Register(const std::string& name, FontPtr font) {
  if (font) Registry()[name] = std::move(font);
}

FontPtr Fonts::RegisterFiles(const std::string& name, const std::string& regularPath,
                             const std::string& boldPath, const std::string& italicPath,
                             const std::string& boldItalicPath) {
  auto& r = Registry();
  auto it = r.find(name);
  if (it != r.end()) return it->second;
  auto f = Font::Load(name, regularPath, boldPath, italicPath, boldItalicPath);
  if (f) r[name] = f;
  return f;
}

// Drops only the registry's reference; texts holding the pointer keep their font. The default font
// is loaded again, as a new object, when next asked for.
bool Fonts::Remove(const std::string& name) { return Registry().erase(name) > 0; }

}  // namespace engine
