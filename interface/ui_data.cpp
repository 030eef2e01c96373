/*
 * Stores a panel's table entry and compares its destroy threshold with the current device quality.
 */
#include "interface/ui_data.h"

#include <utility>

#include "foundation/quality_manager.h"

namespace game {

UIData::UIData(std::string panel_name_, UIGroupType root_type_, int32_t sibling_index_,
               std::string panel_path_, int32_t destroyQuality_)
    : panel_name(std::move(panel_name_)),
      root_type(root_type_),
      sibling_index(sibling_index_),
      panel_path(std::move(panel_path_)),
      destroyQuality(destroyQuality_) {}

// A threshold of 2 allows destruction at quality 1 or 2 and keeps the panel at 3.
bool UIData::IsDestroy() const {
  return destroyQuality >= static_cast<int32_t>(QualityManager::CurrentQuality());
}

}  // namespace game
