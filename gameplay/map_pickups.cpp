// The extra pickups of Find levels (find-coins and limit-mission triggers, from the built-in
// "Prefabs/Coin_Items") and the missing-quest item.

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "content/effect_info.h"
#include "content/resources_manager.h"
#include "engine/content/object_template.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/world/camera.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sprite_renderer.h"
#include "foundation/game_setting_data.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "gameplay/items_res_info.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"

namespace game {

namespace {

constexpr int32_t kMissingFallbackLayer = 900;
const char* const kCoinItemsPrefab = "Prefabs/Coin_Items";

// A layout's pickup list when the build shows that kind and the list has entries, numbered
// 1, 2, ... by its order; none otherwise.
std::vector<MapItemInfo>* Numbered(bool shown, std::optional<std::vector<MapItemInfo>>& list) {
  // The caller gets a pointer into the layout, not a copy, so the numbers written below stay in
  // the loaded level data.
  if (!shown || !list || list->empty()) return nullptr;
  // These numbers are what LevelController is asked about, so reordering the layout's list changes
  // which pickup a number stands for.
  for (size_t i = 0; i < list->size(); ++i) (*list)[i].FindIndex = static_cast<int32_t>(i) + 1;
  return &*list;
}

}  // namespace

// A linked answer is final even when it is null; the scene lookup runs only while the slot is
// empty.
engine::Camera* MapController::MapCamera() const {
  if (const auto& camera = MapLinks::Camera->MapCamera) return camera();
  engine::GameObject* go = engine::GameObject::FindInScenes("CameraController/MapCamera");
  return go ? go->GetComponent<engine::Camera>() : nullptr;
}

void MapController::LoadCoinItems() {
  // The templates are loaded once, by the first pickup that needs them. A failed load leaves this
  // reference empty, so the next pickup tries again.
  if (AllCoinItemsObj) return;
  ResourcesManager* resources = ResourcesManager::Instance();
  auto prefab =
      resources ? resources->LoadResPrefab(kCoinItemsPrefab).As<engine::ObjectTemplate>() : nullptr;
  // Hidden: its children are templates.
  engine::GameObject* copy = prefab ? prefab->Instantiate(false, gameObject()) : nullptr;
  if (!copy) {
    engine::Console::Error(std::string("Pickup templates missing: ") + kCoinItemsPrefab);
    return;
  }
  AllCoinItemsObj = copy;
  AllCoinItemsInfo = copy->GetComponent<ItemsResInfo>();
  if (EffectInfo* effects = copy->GetComponent<EffectInfo>()) effects->InitInfo();
  AddTemplates(AllCoinItemsInfo.Get(), FindCoinItemDic, false);
}

void MapController::ShowPickup(const MapItemInfo& info,
                               std::vector<engine::Ref<engine::GameObject>>& list) {
  // Find-coins and limit-mission pickups register in the same ID table. On a duplicate ID the
  // earlier entry stays and the later pickup is not placed, which keeps each ID leading to one
  // record.
  if (IDtoItemDic.contains(info.ID)) {
    PVLog::LogError("Same Item ID:" + info.ID);
    return;
  }
  IDtoItemDic.emplace(info.ID, info);
  LoadCoinItems();
  ShowMapItem(info, FindCoinItemDic, list);
}

void MapController::InitFindCoinItems() {
  std::vector<MapItemInfo>* list = curMapLevelData ? Numbered(GameSettingData::IsShowFindCoin.get(),
                                                              curMapLevelData->CoinItemsList)
                                                   : nullptr;
  LevelController* progress = LevelController::Instance();
  // Coins need the progress controller to choose them, so without it none are placed.
  if (!list || !progress) return;
  // The choice shuffles its own copy: the layout keeps its order.
  std::vector<MapItemInfo> choice = *list;
  // The choice must be made before IsNeedShowCoin is asked. The copy was taken after numbering, so
  // each entry still carries its number whatever order it ends up in.
  progress->CheckFindCoinInfo(choice, isTestLevel());
  for (const MapItemInfo& item : *list)
    if (progress->IsNeedShowCoin(item.FindIndex)) ShowPickup(item, AllFindCoinItems);
}

void MapController::InitLimitMissionItems() {
  std::vector<MapItemInfo>* list =
      curMapLevelData
          ? Numbered(GameSettingData::IsShowLimitMission.get(), curMapLevelData->LimitMissionList)
          : nullptr;
  if (!list) return;
  LevelController* progress = LevelController::Instance();
  // Pickups already found on this level are left out. Without a progress controller nothing counts
  // as found and all of them are placed.
  for (const MapItemInfo& item : *list)
    if (!progress || !progress->IsFindedMissionItem(item.FindIndex))
      ShowPickup(item, AllLimitMissionItems);
}

engine::GameObject* MapController::GetNextFindCoin() const {
  for (const auto& ref : AllFindCoinItems)
    if (engine::GameObject* g = ref.Get()) return g;
  return nullptr;
}

engine::GameObject* MapController::GetNextMissionItem() const {
  for (const auto& ref : AllLimitMissionItems)
    if (engine::GameObject* g = ref.Get()) return g;
  return nullptr;
}

// A posindex of -2 draws any slot, -1 prefers a slot out of the camera's view, and a valid index
// takes that slot. The slot used is returned, so a caller can pass it back to get the same place.
int32_t MapController::InitMissingItem(engine::GameObject* missingitem, int32_t posindex) {
  // The old item goes before the null check, so passing null simply clears it and returns 0.
  if (engine::GameObject* old = curMissingItem.Get()) engine::Destroy(old);
  curMissingItem.Reset();
  if (!missingitem) return 0;
  const std::vector<MapItemInfo>* slots = curMapLevelData && curMapLevelData->MissingItemsList
                                              ? &*curMapLevelData->MissingItemsList
                                              : nullptr;
  if (!slots || slots->empty()) {
    // With no slots the item is still placed, at the default position and on layer 900. The 0
    // returned then names no real slot.
    MapItemInfo fallback;
    fallback.sortOrder = kMissingFallbackLayer;
    curMissingItem = PlaceCopy(*missingitem, fallback);
    engine::Console::Error("No Missing Items Infos, Need Set!!!");
    return 0;
  }
  const auto n = static_cast<int32_t>(slots->size());
  int32_t chosen = 0;
  if (posindex == -2) {
    chosen = engine::Random::Range(0, n);
  } else if (posindex == -1) {
    std::vector<int32_t> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    Tools::Shuffle(order);
    // Stays in force when every slot is in view. With a shuffled order of 2, 0, 1, where slot 2 is
    // visible and slot 0 is not, the loop moves the choice from 2 to 0.
    chosen = order.front();
    const engine::Camera* camera = MapCamera();
    for (int32_t slot : order) {
      const MapItemInfo& info = (*slots)[static_cast<size_t>(slot)];
      const engine::Vec3 at{info.posAndrota.x, info.posAndrota.y, 0};
      if (!Tools::IsPosInCamera(camera, at)) {
        chosen = slot;
        break;
      }
    }
  } else {
    // An index outside the list falls back to a random draw: with three slots, 2 is used as given
    // but 3 is not.
    chosen = posindex >= 0 && posindex < n ? posindex : engine::Random::Range(0, n);
  }
  // It keeps the template's name: it is no item of the level.
  curMissingItem = PlaceCopy(*missingitem, (*slots)[static_cast<size_t>(chosen)]);
  return chosen;
}

// Hiding and plain showing act at once on every live pickup. Showing with CheckInView hands the
// work to a routine that waits for each pickup's place to leave the view.
void MapController::SetAllLimitMissionItems(bool isshow, bool CheckInView) {
  if (!isshow) {
    // The routine tests this flag when it wakes, so while it stays cleared a running watch ends
    // without showing anything more.
    UpdateInViewMissionItem = false;
    for (const auto& ref : AllLimitMissionItems)
      if (engine::GameObject* g = ref.Get()) g->SetActive(false);
    return;
  }
  if (!CheckInView) {
    UpdateInViewMissionItem = false;
    for (const auto& ref : AllLimitMissionItems)
      if (engine::GameObject* g = ref.Get()) g->SetActive(true);
    return;
  }
  // A second request must not start another routine over the same list.
  if (UpdateInViewMissionItem) return;  // already watching
  UpdateInViewMissionItem = true;
  StartRoutine(UpdateInViewMissionItems());
}

// Repeats once a second until no live pickup is still hidden. With three hidden and one of them in
// view, two appear on the first pass and the third on a later pass that finds its place off
// screen.
engine::Routine MapController::UpdateInViewMissionItems() {
  while (UpdateInViewMissionItem) {
    bool hidden = false;
    const engine::Camera* camera = MapCamera();
    for (const auto& ref : AllLimitMissionItems) {
      engine::GameObject* g = ref.Get();
      // Collected pickups have empty references and shown ones need nothing, so neither keeps the
      // watch running.
      if (!g || g->activeSelf()) continue;
      // Never appears in front of the player.
      if (Tools::IsPosInCamera(camera, g->transform()->position()))
        hidden = true;
      else
        g->SetActive(true);
    }
    if (!hidden) {
      UpdateInViewMissionItem = false;
      break;
    }
    co_await engine::WaitForSeconds(1);
  }
}

}  // namespace game
