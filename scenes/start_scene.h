#pragma once
// The start-up scene "StartScene": the start-up driver (GameLoadManager), the loading screen
// (UILoading, drawn like the game scene's loading overlay so that the two bars read as one),
// the sound service with its packaged clips and the native-host bridge. The last two stay for
// the whole run; the rest goes when the loading screen switches to "GameScene".

#include "engine/core/game_object.h"

namespace game {

class StartScene {
 public:
  // Registers "StartScene" and the game scene it switches to.
  static void Register();
  // The whole scene, built now (the scene builder calls it).
  static void BuildScene();
  // The loading screen under parent: the overlay's template with the start-up bar in place of
  // the overlay's own (UILoading instead of UIFakeLoading).
  static engine::GameObject* BuildLoadingScreen(engine::GameObject* parent);
};

}  // namespace game
