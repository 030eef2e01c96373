#pragma once
// One record of the panel table: where a panel lives and when closing may destroy it.

#include <cstdint>
#include <string>

#include "foundation/game_define.h"

namespace game {

class UIData {
 public:
  UIData(std::string panel_name, UIGroupType root_type, int32_t sibling_index,
         std::string panel_path, int32_t destroyQuality);

  UIGroupType GetGroupType() const { return root_type; }
  // True when the threshold is at least the device class: the panel may be destroyed.
  bool IsDestroy() const;

  std::string panel_name;
  UIGroupType root_type;
  int32_t sibling_index;  // order in the layer; for menu pages also the 1-based page cell
  std::string panel_path;
  int32_t destroyQuality;
};

}  // namespace game
