#pragma once
// A look at one classic map in Find mode once the game has started (`spyglass --map ID`), until
// level starts come with the game director: it waits in the kept scene for the game scene's
// home to start, then loads the map as the director would, the home menu steps aside and the
// map camera opens where the level's layout says; it may then glide somewhere else, zooming as
// the magnifier does.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class MapPreview : public engine::Component {
 public:
  // Places the preview, kept across the switch from the start-up scene to the game scene.
  static void Open(int32_t levelId);
  // The same, then a one-second glide to the map point (x, y) at view size `size`.
  static void Open(int32_t levelId, float x, float y, float size);
  // True once the preview found no classic level with its ID (it then asks the game to quit).
  static bool Failed();

  int32_t levelId = 0;
  bool glide = false;
  engine::Vec3 glideTo;  // x, y and the view size

 protected:
  void Update() override;

 private:
  void ShowMap();
  static void OpenView(bool glide, engine::Vec3 to);
  bool started_ = false;
};

}  // namespace game
