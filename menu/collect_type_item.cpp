/*
 * Drives one category tab: a click passes its type to the UICollect above it, and the selected
 * frame and new badge are switched by comparing a given type with its own.
 */
#include "menu/collect_type_item.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "foundation/tools.h"
#include "menu/collect_controller.h"
#include "menu/ui_collect.h"

namespace game {

void CollectTypeItem::Start() {
  if (auto* button = gameObject()->GetComponent<engine::Button>())
    button->onClick.AddListener([this] {
      if (UICollect* album = gameObject()->GetComponentInParent<UICollect>())
        album->OnClickTypeBtn(curCollectType);
    });
}

void CollectTypeItem::InitInfo(int32_t curselect, bool needshow) {
  UpdateSelect(curselect);
  // Passing its own type gets past the check in UpdateNew, so the badge is always refreshed here.
  UpdateNew(curCollectType);
  Tools::SetGroupState(curGroup.Get(), needshow);
  if (curLayEle) curLayEle->SetIgnoreLayout(!needshow);
}

void CollectTypeItem::UpdateSelect(int32_t select) {
  Tools::SetGroupState(SelectGroup.Get(), select == curCollectType);
}

void CollectTypeItem::UpdateNew(int32_t checkindex) {
  if (checkindex != curCollectType) return;
  CollectController* model = CollectController::Instance();
  // Without a model the badge is hidden.
  Tools::SetGroupState(NewGroup.Get(), model && model->IsHaveNewByType(curCollectType));
}

}  // namespace game
