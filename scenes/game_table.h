#pragma once
// The game scene's table: every panel record and every controller the scene places, each
// declared once. The scene builder places the controllers and hands the panel manager its
// records, its start steps (in the controllers' order) and the banner rule; nothing else
// names a controller or panel class to wire it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "interface/panel_def.h"

namespace game {

struct ControllerDef {
  std::string name;                                // its scene object
  std::function<void(engine::GameObject&)> place;  // none: the interface builder places it
  std::function<void()> start;                     // at the panel manager's start, or none
  int32_t order = 0;                               // start steps run from the lowest order
};

class GameTable {
 public:
  static const std::vector<PanelDef>& Panels();
  // In placement order.
  static const std::vector<ControllerDef>& Controllers();
  // The controllers' start steps, by order (equal orders keep table order).
  static std::vector<std::function<void()>> StartSteps();
  static bool CanShowBanner();
  // The director's start of the home: the new player's first level or the pop-up chain.
  static void GameStart();
};

}  // namespace game
