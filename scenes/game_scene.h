#pragma once
// The game scene's interface: the root canvas with the panel manager, its six layer roots
// (each with a canvas group) and the five page cells of the sliding menu.

#include "engine/core/game_object.h"

namespace game {

class GameScene {
 public:
  // Registers "GameScene" with the runtime, and the panel templates it needs.
  static void Register();
  // Builds the interface root now (the scene builder calls it); returns the manager's object.
  // With finishStartUp the loading overlay fills its bar, closes and runs StartShow; without,
  // its bar holds still until the caller closes it (tests of the manager's start).
  static engine::GameObject* BuildInterface(bool finishStartUp = true);
  // The whole scene: the interface and the scene singletons its start calls.
  static void BuildScene(bool finishStartUp = true);
};

}  // namespace game
