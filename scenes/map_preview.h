#pragma once
// A look at one classic map in Find mode once the game has started (`spyglass --map ID`), until
// level starts come with the game director: it waits in the kept scene for the game scene's
// home to start, then loads the map as the director would, the home menu steps aside and the
// map camera opens where the level's layout says.

#include <cstdint>

#include "engine/core/component.h"

namespace game {

class MapPreview : public engine::Component {
 public:
  // Places the preview, kept across the switch from the start-up scene to the game scene.
  static void Open(int32_t levelId);
  // True once the preview found no classic level with its ID (it then asks the game to quit).
  static bool Failed();

  int32_t levelId = 0;

 protected:
  void Update() override;

 private:
  void ShowMap();
  bool started_ = false;
};

}  // namespace game
