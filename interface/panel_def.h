#pragma once
// One panel's declaration: its record name, its layer, its order in the layer and the device
// class up to which closing it destroys it. The game's panels are declared once, in the scene
// table (scenes/game_table.cpp); the panel manager builds its records from them.

#include <cstdint>
#include <string>

#include "foundation/game_define.h"

namespace game {

struct PanelDef {
  std::string name;
  UIGroupType layer = UIGroupType::UIRoot;
  int32_t order = 0;  // for menu pages also the 1-based page cell
  int32_t destroyThreshold = 1000;
  std::string path;  // the screen template; empty: "UI/" + name
};

}  // namespace game
