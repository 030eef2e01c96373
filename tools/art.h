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
//               "width": 432, "height": 672}]
//   }
//
// Map pictures are drawn by the same generator that whole map worlds will use, so a map's
// size and item count are only more fields of its entry.

#include <cstdint>
#include <memory>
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
  bool upToDate = false;  // nothing changed since the last run: nothing was drawn
};

// Draws everything the manifest's "art" section names. The output folder keeps a hash of
// that section and of the tool's drawing version; when both match, nothing is redrawn.
bool BuildArt(const ArtOptions& options, ArtResult* result, std::string* error);

}  // namespace tools::art
