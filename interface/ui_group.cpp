/*
 * A layer keeps its panel records sorted by their order, and a record's slot in that list becomes
 * the panel's sibling position. RemoveIndex has to take a record out again, or later positions
 * still count it.
 */
#include "interface/ui_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "foundation/tools.h"

namespace game {

UIGroup::UIGroup(engine::Transform* parent) : ParentTra(parent) {
  if (parent) BaseGroup = parent->gameObject()->GetComponent<engine::CanvasGroup>();
}

void UIGroup::SetGroupState(bool isShow) {
  if (BaseGroup) Tools::SetGroupState(BaseGroup.Get(), isShow);
}

int32_t UIGroup::GetSilbingIndex(const std::shared_ptr<UIData>& data) {
  // The first panel of a layer gets its own order as position, which places it last.
  if (loadedUI.empty()) {
    loadedUI.push_back(data);
    return data->sibling_index;
  }
  // Starts at the end for when no higher order is filed. With orders 1, 3, 5 present, a new 3 goes
  // in at index 2, after its equal.
  size_t index = loadedUI.size();
  for (size_t i = 0; i < loadedUI.size(); ++i) {
    if (loadedUI[i]->sibling_index > data->sibling_index) {
      index = i;
      break;
    }
  }
  loadedUI.insert(loadedUI.begin() + static_cast<std::ptrdiff_t>(index), data);
  return static_cast<int32_t>(index);
}

void UIGroup::RemoveIndex(const std::shared_ptr<UIData>& data) {
  auto it = std::find(loadedUI.begin(), loadedUI.end(), data);
  if (it != loadedUI.end()) loadedUI.erase(it);
}

}  // namespace game
