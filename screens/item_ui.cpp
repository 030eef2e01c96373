/*
 * Writes a reward count as text such as "x5" and switches the whole cell object on or off.
 */
#include "screens/item_ui.h"

#include "engine/core/game_object.h"
#include "engine/data/format.h"
#include "foundation/expand_method.h"

namespace game {

void ItemUI::Show(int32_t count) {
  if (countText) ExpandMethod::SetText(countText.Get(), engine::Format("x{0}", count));
  gameObject()->SetActive(true);
}

void ItemUI::Hide() { gameObject()->SetActive(false); }

}  // namespace game
