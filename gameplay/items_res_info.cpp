/*
 * Indexes the map's materials by name, then turns the listed items gray on request.
 */
#include "gameplay/items_res_info.h"

#include "gameplay/item.h"

namespace game {

void ItemsResInfo::BeforeInit(bool isgray) {
  // Without normal materials nothing happens, not even the graying.
  if (NormalMats.empty()) return;
  NormalMatDic.clear();
  GrayMatDic.clear();
  for (const auto& m : NormalMats)
    if (m) NormalMatDic.emplace(m->name, m);
  for (const auto& m : GrayMats)
    if (m) GrayMatDic.emplace(m->name, m);
  if (!isgray) return;
  for (const auto& ref : ItemsList) {
    engine::GameObject* itemObject = ref.Get();
    if (Item* item = itemObject ? itemObject->GetComponent<Item>() : nullptr)
      item->SetGrayState(GrayMatDic, true);
  }
}

}  // namespace game
