/*
 * Draws the pictures a JSON manifest asks for into an output folder, and skips the run when a hash
 * of the inputs equals the one kept from the last run. BuildArt checks that hash, empties the
 * folder, then draws atlases, backgrounds, maps and the world in turn. They share one emoji font,
 * opened when first needed. The drawing helpers return false with a message in error, and that
 * ends the run.
 */
#include "tools/art.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include "engine/data/hash.h"

namespace tools::art {

namespace fs = std::filesystem;

// Raise when the drawing code changes, so that every cached output is drawn again (a changed
// tool draws again anyway: its own bytes are part of the hash).
constexpr int32_t kDrawingVersion = 4;

struct EmojiFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes before the library, because FT_Done_FreeType also frees the faces opened from
  // it. The null checks cover a font whose opening stopped half way.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// Returns null with a message in error when FreeType or the file fails; whatever was acquired by
// then is released by the destructor of Impl.
std::unique_ptr<EmojiFont> EmojiFont::Open(const std::string& path, std::string* error) {
  std::unique_ptr<EmojiFont> font(new EmojiFont());
  font->impl_ = std::make_unique<Impl>();
  Impl& impl = *font->impl_;
  if (FT_Init_FreeType(&impl.library) != 0) {
    *error = "FreeType could not start";
    return nullptr;
  }
  if (FT_New_Face(impl.library, path.c_str(), 0, &impl.face) != 0) {
    *error = "cannot open the emoji font " + path + " (scripts/deps.sh installs it)";
    return nullptr;
  }
  // Colour bitmap fonts have fixed strikes only: take the largest.
  if (impl.face->num_fixed_sizes > 0) {
    int best = 0;
    for (int i = 1; i < impl.face->num_fixed_sizes; ++i)
      if (impl.face->available_sizes[i].height > impl.face->available_sizes[best].height) best = i;
    FT_Select_Size(impl.face, best);
  }
  return font;
}

// Defined here because deleting impl_ needs the complete type Impl.
EmojiFont::~EmojiFont() = default;

// Draws one character, scaled to fit and centred, on a square canvas of the given size. Returns
// false and leaves out untouched when the font has no colour bitmap for it.
bool EmojiFont::Render(char32_t codePoint, int32_t size, Canvas* out) {
  FT_Face face = impl_->face;
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  // Index 0 is FreeType's answer for a character the font lacks; drawing it would give a
  // placeholder shape.
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) return false;
  const FT_Bitmap& bm = face->glyph->bitmap;
  // The loop below reads four bytes a pixel, so any other pixel format has to stop here.
  if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return false;
  Canvas glyph(static_cast<int32_t>(bm.width), static_cast<int32_t>(bm.rows));
  for (uint32_t y = 0; y < bm.rows; ++y)
    for (uint32_t x = 0; x < bm.width; ++x) {
      const uint8_t* p = bm.buffer + y * bm.pitch + x * 4;  // premultiplied BGRA
      const float a = static_cast<float>(p[3]) / 255;
      Rgba c{0, 0, 0, a};
      // Undoes the premultiplication: a colour byte of 64 under alpha 128 becomes 0.5. Clear
      // pixels stay black, which avoids a division by zero, and the minimum caps a colour byte
      // larger than its alpha.
      if (a > 0) {
        c.r = std::min(1.0f, static_cast<float>(p[2]) / 255 / a);
        c.g = std::min(1.0f, static_cast<float>(p[1]) / 255 / a);
        c.b = std::min(1.0f, static_cast<float>(p[0]) / 255 / a);
      }
      glyph.Set(static_cast<int32_t>(x), static_cast<int32_t>(y), c);
    }
  // The longer side fills the square: a glyph of 136 by 128 at size 68 is scaled by 0.5 to 68 by
  // 64, with 2 pixels free above and below.
  const float scale =
      static_cast<float>(size) / static_cast<float>(std::max(glyph.width(), glyph.height()));
  const float w = static_cast<float>(glyph.width()) * scale;
  const float h = static_cast<float>(glyph.height()) * scale;
  *out = Canvas(size, size);
  out->Draw(glyph, (static_cast<float>(size) - w) / 2, (static_cast<float>(size) - h) / 2, w, h);
  return true;
}

// Packs the sprites into one sheet and writes it as a PNG, with a JSON list of names and
// rectangles beside it. The picture is written first, so a failure on the list can leave it there
// alone.
bool WriteAtlas(const std::string& folder, const std::string& name,
                const std::vector<Sprite>& sprites, std::string* error) {
  constexpr int32_t kPad = 2;
  std::vector<stbrp_rect> rects(sprites.size());
  for (size_t i = 0; i < sprites.size(); ++i) {
    // The id ties a rectangle to its sprite when the pictures are copied below.
    rects[i].id = static_cast<int>(i);
    // Room on both sides: a picture 128 wide asks for 132, so neighbours lie at least 4 pixels
    // apart.
    rects[i].w = sprites[i].picture.width() + 2 * kPad;
    rects[i].h = sprites[i].picture.height() + 2 * kPad;
  }
  // The smallest power-of-two square that holds every sprite.
  int32_t side = 256;
  for (;; side *= 2) {
    if (side > 4096) {
      *error = "atlas " + name + " does not fit in 4096 by 4096";
      return false;
    }
    // One node for each column lets the packer place widths exactly, without rounding them up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(side));
    stbrp_context context;
    stbrp_init_target(&context, side, side, nodes.data(), side);
    for (stbrp_rect& r : rects) r.was_packed = 0;
    // The result is 1 only when every rectangle found a place; otherwise the side doubles, up to
    // 4096.
    if (stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1) break;
  }
  Canvas sheet(side, side);
  nlohmann::json list = nlohmann::json::array();
  for (const stbrp_rect& r : rects) {
    const Sprite& s = sprites[static_cast<size_t>(r.id)];
    // The picture starts inside its padding, and y counts from the top here. In the list it is
    // turned over: 32 rows at y 2 of a 256 sheet are written as 256 - 2 - 32 = 222.
    const int32_t x = r.x + kPad, y = r.y + kPad, w = s.picture.width(), h = s.picture.height();
    for (int32_t j = 0; j < h; ++j)
      for (int32_t i = 0; i < w; ++i) sheet.Set(x + i, y + j, s.picture.At(i, j));
    // Atlas rectangles count from the picture's bottom row.
    nlohmann::json entry = {{"name", s.name}, {"x", x}, {"y", side - y - h}, {"w", w}, {"h", h}};
    if (s.border[0] || s.border[1] || s.border[2] || s.border[3])
      entry["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
    list.push_back(entry);
  }
  std::error_code ec;
  // An error here is not reported by itself; it shows when the PNG cannot be written.
  fs::create_directories(folder, ec);
  if (!sheet.WritePng((fs::path(folder) / (name + ".png")).string())) {
    *error = "cannot write " + name + ".png in " + folder;
    return false;
  }
  std::ofstream atlas(fs::path(folder) / (name + ".spriteatlas"));
  atlas << nlohmann::json{{"texture", name + ".png"}, {"sprites", list}}.dump(1) << "\n";
  if (!atlas) {
    *error = "cannot write " + name + ".spriteatlas in " + folder;
    return false;
  }
  return true;
}

namespace {

// Refuses an empty path, a leading slash, any backslash and ".." anywhere, even inside a name such
// as "a..b".
bool PlainRelative(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos ||
      path.find('\\') != std::string::npos)
    return false;
  return true;
}

// Checks the entry's folder and name, creates the folder under outDir and returns its path in out.
// Callers read entry["name"] without a check of their own, so they must call this first.
bool Folder(const nlohmann::json& entry, const std::string& outDir, fs::path* out,
            std::string* error) {
  const std::string folder = entry.value("folder", std::string());
  const std::string name = entry.value("name", std::string());
  if (!PlainRelative(folder) || name.empty() || name.find('/') != std::string::npos) {
    *error = "art entry needs a plain \"folder\" and \"name\": " + entry.dump();
    return false;
  }
  *out = fs::path(outDir) / folder;
  std::error_code ec;
  fs::create_directories(*out, ec);
  return true;
}

// Collects panel art, map effects and emoji, in that order, into one atlas. It counts as one
// picture in the result, however many sprites it holds.
bool DrawAtlas(const nlohmann::json& entry, const ArtOptions& options, EmojiFont** emoji,
               std::unique_ptr<EmojiFont>& emojiOwner, ArtResult* result, std::string* error) {
  fs::path folder;
  if (!Folder(entry, options.outDir, &folder, error)) return false;
  std::vector<Sprite> sprites;
  if (entry.value("panel", false)) sprites = DrawPanelArt();
  if (entry.value("mapEffects", false))
    for (Sprite& s : DrawMapEffectArt()) sprites.push_back(std::move(s));
  const int32_t size = entry.value("emojiSize", 128);
  const nlohmann::json emojiList = entry.value("emoji", nlohmann::json::object());
  for (const auto& [name, code] : emojiList.items()) {
    // Opened at the first emoji, so a manifest without any does not need the font file; later
    // entries find the pointer set.
    if (!*emoji) {
      emojiOwner = EmojiFont::Open(options.emojiFontPath, error);
      if (!emojiOwner) return false;
      *emoji = emojiOwner.get();
    }
    const std::string hex = code.is_string() ? code.get<std::string>() : std::string();
    char* end = nullptr;
    // The code is bare hex text: "1F600" gives 128512. Anything left after the digits is refused
    // below, as is a value that is not a string, which arrives here empty.
    const unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
    Sprite s;
    s.name = name;
    if (hex.empty() || *end != '\0' ||
        !(*emoji)->Render(static_cast<char32_t>(cp), size, &s.picture)) {
      *error = "no colour emoji U+" + hex + " for " + name;
      return false;
    }
    sprites.push_back(std::move(s));
  }
  if (!WriteAtlas(folder.string(), entry["name"].get<std::string>(), sprites, error)) return false;
  result->pictures += 1;
  return true;
}

// Draws one map or page background, with an emoji over its middle if the entry names one. The map
// flag picks both the drawing function and the file format.
bool DrawPicture(const nlohmann::json& entry, bool map, const ArtOptions& options,
                 EmojiFont** emoji, std::unique_ptr<EmojiFont>& emojiOwner, ArtResult* result,
                 std::string* error) {
  fs::path folder;
  if (!Folder(entry, options.outDir, &folder, error)) return false;
  const int32_t w = entry.value("width", 432), h = entry.value("height", 672);
  // Checked before a canvas of that size is made; 8 and 8192 themselves are allowed.
  if (w < 8 || h < 8 || w > 8192 || h > 8192) {
    *error = "art picture size out of range: " + entry.dump();
    return false;
  }
  const uint64_t seed = entry.value("seed", 1ull);
  const std::string name = entry["name"].get<std::string>();
  Canvas picture = map ? DrawMapPicture(seed, w, h)
                       : DrawPageBackground(entry.value("style", std::string()), seed, w, h);
  // A picture of a thing (a cat, a challenge's mascot): its emoji over the background.
  if (const std::string hex = entry.value("emoji", std::string()); !hex.empty()) {
    if (!*emoji) {
      emojiOwner = EmojiFont::Open(options.emojiFontPath, error);
      if (!emojiOwner) return false;
      *emoji = emojiOwner.get();
    }
    char* end = nullptr;
    const unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
    // 72% of the shorter side: the default 432 by 672 gives 311, placed 60.5 from the left and
    // 180.5 from the top.
    const int32_t size = static_cast<int32_t>(static_cast<float>(std::min(w, h)) * 0.72f);
    Canvas glyph;
    if (*end != '\0' || !(*emoji)->Render(static_cast<char32_t>(cp), size, &glyph)) {
      *error = "no colour emoji U+" + hex + " for " + name;
      return false;
    }
    picture.Draw(glyph, (static_cast<float>(w) - size) / 2, (static_cast<float>(h) - size) / 2,
                 static_cast<float>(size), static_cast<float>(size));
  }
  // Maps are photographs of a scene in the tables' naming (".jpg"); backgrounds keep alpha.
  const bool ok = map ? picture.WriteJpg((folder / (name + ".jpg")).string(), 88)
                      : picture.WritePng((folder / (name + ".png")).string());
  if (!ok) {
    *error = "cannot write " + name + " in " + folder.string();
    return false;
  }
  result->pictures += 1;
  return true;
}

}  // namespace

// Returns true with upToDate set when nothing has changed. Otherwise all of outDir is deleted
// before drawing, so it must hold nothing but this tool's output.
bool BuildArt(const ArtOptions& options, ArtResult* result, std::string* error) {
  std::ifstream in(options.manifestPath);
  if (!in) {
    *error = "cannot read " + options.manifestPath;
    return false;
  }
  // Exceptions are switched off for the parse; a syntax error gives a discarded value, tested
  // next.
  const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) {
    *error = "bad manifest " + options.manifestPath;
    return false;
  }
  const nlohmann::json art = manifest.value("art", nlohmann::json::object());
  // The world is drawn from the design tables: their text is part of what is drawn.
  const nlohmann::ordered_json world =
      nlohmann::ordered_json::parse(art.value("world", nlohmann::json::object()).dump());
  // Relative to the manifest's own folder, not to the working directory.
  const fs::path tablesDir =
      fs::path(options.manifestPath).parent_path() / world.value("tables", std::string("Data"));
  std::string tablesText;
  if (!world.empty()) {
    for (const std::string& table : WorldTableNames()) {
      std::ifstream t(tablesDir / (table + ".csv"), std::ios::binary);
      // The table's name goes in with its text, so the same text under another table changes the
      // key. A table that cannot be opened counts as empty.
      tablesText += table + "=" + std::string(std::istreambuf_iterator<char>(t), {}) + "|";
    }
  }
  const std::string key = engine::Hash::Md5(
      art.dump() + "|" + std::to_string(kDrawingVersion) + "|" + options.emojiFontPath + "|" +
      engine::Hash::Md5(tablesText) + "|" + engine::Hash::Md5File("/proc/self/exe"));
  const fs::path hashFile = fs::path(options.outDir) / ".art-hash";
  {
    // The inner block closes this file before the folder it lies in is deleted.
    std::ifstream old(hashFile);
    std::string previous;
    if (old && std::getline(old, previous) && previous == key) {
      result->upToDate = true;
      return true;
    }
  }
  std::error_code ec;
  // The old hash goes with the rest, so a run that fails later leaves none to match.
  fs::remove_all(options.outDir, ec);
  fs::create_directories(options.outDir, ec);
  // The pointer is passed by address so that whichever step opens the font sets it for the others;
  // emojiOwner keeps the font alive until the end.
  EmojiFont* emoji = nullptr;
  std::unique_ptr<EmojiFont> emojiOwner;
  for (const auto& entry : art.value("atlases", nlohmann::json::array()))
    if (!DrawAtlas(entry, options, &emoji, emojiOwner, result, error)) return false;
  for (const auto& entry : art.value("backgrounds", nlohmann::json::array()))
    if (!DrawPicture(entry, false, options, &emoji, emojiOwner, result, error)) return false;
  for (const auto& entry : art.value("maps", nlohmann::json::array()))
    if (!DrawPicture(entry, true, options, &emoji, emojiOwner, result, error)) return false;
  nlohmann::ordered_json generated = nlohmann::ordered_json::array();
  if (!world.empty()) {
    // BuildWorld takes the font by reference, and the steps before may have had no emoji to open
    // it for.
    if (!emoji) {
      emojiOwner = EmojiFont::Open(options.emojiFontPath, error);
      if (!emojiOwner) return false;
      emoji = emojiOwner.get();
    }
    // Item pictures by icon name, from every atlas's emoji list.
    std::map<std::string, std::string> codes;
    // When two atlases use the same name, the later one's code wins.
    for (const auto& entry : art.value("atlases", nlohmann::json::array())) {
      const nlohmann::json list = entry.value("emoji", nlohmann::json::object());
      for (const auto& [name, code] : list.items())
        if (code.is_string()) codes[name] = code.get<std::string>();
    }
    if (!BuildWorld(world, tablesDir.string(), codes, *emoji, options.outDir, &generated, result,
                    error))
      return false;
  }
  // The packer adds these bundles to the manifest's.
  std::ofstream(fs::path(options.outDir) / "generated.json")
      << nlohmann::ordered_json{{"bundles", generated}}.dump(1) << "\n";
  // Written last, so that an interrupted run draws again next time.
  std::ofstream(hashFile) << key << "\n";
  return true;
}

}  // namespace tools::art
