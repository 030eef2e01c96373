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
  static engine::GameObject* BuildInterface();
  // The whole scene: the interface and the scene singletons its start calls.
  static void BuildScene();
};

}  // namespace game
