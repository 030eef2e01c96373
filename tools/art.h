#pragma once
// The demo art tool: draws the game's panel art (buttons, frames, bars, ribbons, badges),
// icons and item pictures (colour emoji through FreeType), page backgrounds and map
// pictures (procedural, from a seed), and writes them as atlases and pictures into folders
// that the packer turns into bundles. What to draw is the "art" section of
// assets/bundles.json:
//
//   "art": {
//     "atlases": [{"name": "UIAtlas", "folder": "Art/UI", "panel": true,
//                  "emojiSize": 128, "emoji": {"icon_coin": "1FA99"}}],
//     "backgrounds": [{"name": "bg_home", "folder": "Art/Backgrounds", "style": "home",
//                      "seed": 7, "width": 540, "height": 960}],
//     "maps": [{"name": "Map01_Pic", "folder": "Art/Maps", "seed": 1,
//               "width": 432, "height": 672}],
//     "world": {"tables": "Data", "folder": "World", "seed": 2024, ...}
//   }
//
// The world is every map the design tables name, in every mode, drawn from the tables
// themselves (art_world.cpp), so tables and content cannot disagree.

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/art_canvas.h"

namespace tools::art {

// A named picture with its nine-slice border in pixels (left, bottom, right, top).
struct Sprite {
  std::string name;
  Canvas picture;
  int32_t border[4] = {0, 0, 0, 0};
};

// Colour emoji from a font with colour bitmap strikes (fonts-noto-color-emoji): each glyph
// is read at the strike's fixed size, then scaled.
class EmojiFont {
 public:
  static std::unique_ptr<EmojiFont> Open(const std::string& path, std::string* error);
  ~EmojiFont();
  // The emoji scaled into a size by size picture, centred, aspect kept; false when the font
  // has no colour glyph for it.
  bool Render(char32_t codePoint, int32_t size, Canvas* out);

 private:
  EmojiFont() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The panel art set, in fixed colours and sizes (names as the screen templates use them).
std::vector<Sprite> DrawPanelArt();
// A menu page's backdrop; styles "home", "event", "challenge", "daily", "premium".
Canvas DrawPageBackground(const std::string& style, uint64_t seed, int32_t width, int32_t height);
// A busy landscape for a map: sky, hills, a river, trees and houses placed from the seed.
Canvas DrawMapPicture(uint64_t seed, int32_t width, int32_t height);
// A map's background seen from above: fields, ponds, paths, houses, trees and flowers all
// over, in one of a few palettes chosen by the seed.
Canvas DrawWorldPicture(uint64_t seed, int32_t width, int32_t height);
// The map's own effect pictures: area and edge clouds (and the dark cat clouds), the match
// circle, the magnifier sign, the praise tip.
std::vector<Sprite> DrawMapEffectArt();

// Packs sprites into one picture (name.png) and its atlas (name.spriteatlas) in the folder.
bool WriteAtlas(const std::string& folder, const std::string& name,
                const std::vector<Sprite>& sprites, std::string* error);

struct ArtOptions {
  std::string manifestPath;  // assets/bundles.json
  std::string outDir;        // the generated folder the packer reads beside assets/
  std::string emojiFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

struct ArtResult {
  int32_t pictures = 0;   // files written
  int32_t bundles = 0;    // world bundles written (listed in OUT/generated.json)
  bool upToDate = false;  // nothing changed since the last run: nothing was drawn
};

// The demo world for the "world" section of the art manifest: for every map of the design
// tables (read from `tablesDir`) in every mode, its bundles (map background, scene layers,
// item templates with their icon atlas and normal and "_Gray" materials, layout files, cat
// maps, missing-item sets), written under outDir/<folder>, and their packing entries appended
// to `bundles`. `emojiCodes` names the item pictures by icon name; `emoji` draws them.
bool BuildWorld(const nlohmann::ordered_json& world, const std::string& tablesDir,
                const std::map<std::string, std::string>& emojiCodes, EmojiFont& emoji,
                const std::string& outDir, nlohmann::ordered_json* bundles, ArtResult* result,
                std::string* error);
// The design tables the world is drawn from (their text goes into the art hash).
std::vector<std::string> WorldTableNames();

// Draws everything the manifest's "art" section names. The output folder keeps a hash of
// that section and of the tool's drawing version; when both match, nothing is redrawn.
bool BuildArt(const ArtOptions& options, ArtResult* result, std::string* error);

}  // namespace tools::art
