// The two hint tools: the magnifier marks one unfound item and flies the camera to it until it
// is found; the compass keeps a needle on the nearest unfound item the player may be shown.
// Both keep to the areas opened so far on a first play and, in Match, go to the partner of the
// oldest selection.

#include <limits>
#include <string>

#include "content/sound_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/world/camera.h"
#include "foundation/table_rows_levels.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"
#include "gameplay/select_circle_item.h"

namespace game {

namespace {

constexpr float kCatCircleScale = 1.8f;
constexpr float kCircleScale = 0.445f;

// With no camera linked the view stays where it is and the tools carry on; the slot's name is
// logged once.
void MoveCamera(engine::Vec3 pos, bool viewmin, float movetime, float minviewsize) {
  if (const auto* move = MapLinks::Get(MapLinks::Camera->CameraMoveToPos, "Map camera glide"))
    (*move)(pos, viewmin, movetime, minviewsize);
}

}  // namespace

// At most one of these two does any work, since each tool refuses to start while the other is
// shown.
void MapController::Update() {
  UpdateMagnifierTool();
  UpdateCompassTool();
}

// Gives null only for a null item. An item without a live posPoint is aimed at by its own
// transform.
engine::Transform* MapController::HintPoint(engine::GameObject* item) {
  if (!item) return nullptr;
  if (Item* it = item->GetComponent<Item>())
    if (engine::Transform* anchor = it->posPoint.Get()) return anchor;
  return item->transform();
}

// ---- search helpers ----

engine::GameObject* MapController::GetNextItemByRandom() const {
  // The pick is the first live entry in list order, so repeated calls give the same item until its
  // reference empties or the list changes.
  for (const auto& ref : AllItems)
    if (engine::GameObject* g = ref.Get()) return g;
  return nullptr;
}

// Partners share itemName, not object name: the object's name is the ID that leads to its record,
// and the record holds itemName. The item passed as matchitem is skipped, or a held item could be
// given as its own partner.
engine::GameObject* MapController::GetNextItemByMatch(const std::string& itemname,
                                                      const engine::GameObject* matchitem) const {
  for (const auto& ref : AllItems) {
    engine::GameObject* g = ref.Get();
    if (!g || g == matchitem) continue;
    const MapItemInfo* info = GetItemByID(g->name());
    if (info && info->itemName == itemname) return g;
  }
  return nullptr;
}

// Searches the asked area first, then falls back. With area 2 the order is 2, 0, 1, and the result
// is null when none of them holds a live item with a record.
engine::GameObject* MapController::GetNextItemByArea(int32_t area) const {
  auto firstIn = [this](int32_t quadrant) -> engine::GameObject* {
    for (const auto& ref : AllItems) {
      engine::GameObject* g = ref.Get();
      if (!g) continue;
      const MapItemInfo* info = GetItemByID(g->name());
      // The area comes from the layout position, so an item carried about by a moving scene part
      // still counts where it was placed.
      if (info && GetItemArea(info->posAndrota.ToVector3()) == quadrant) return g;
    }
    return nullptr;
  };
  if (engine::GameObject* g = firstIn(area)) return g;
  // Then the lower quadrants, from 0 up; those above `area` are never searched.
  for (int32_t q = 0; q < area; ++q)
    if (engine::GameObject* g = firstIn(q)) return g;
  return nullptr;
}

int32_t MapController::MagnifierSearchArea() const { return GameDefine::GetInArea(AllFindCount); }

// The index counts live entries only. With a dead entry followed by A and B, index 1 gives B;
// index 5 or a negative one falls back to A. Null comes back only when nothing is live.
engine::GameObject* MapController::GetTutorialItem(int32_t index) const {
  engine::GameObject* first = nullptr;
  int32_t at = 0;
  for (const auto& ref : AllItems) {
    engine::GameObject* g = ref.Get();
    if (!g) continue;
    if (!first) first = g;
    if (at++ == index) return g;
  }
  return first;
}

// Compares the object's name, which is the item's ID, so it finds one exact item where
// GetNextItemByMatch finds any with the same template.
engine::GameObject* MapController::GetTutorialItemByMatch(const std::string& idname) const {
  for (const auto& ref : AllItems)
    if (engine::GameObject* g = ref.Get(); g && g->name() == idname) return g;
  return nullptr;
}

// Null when no selection circle holds an item, or when the held item has no live partner.
engine::GameObject* MapController::GetTutorialNextItemByMatch() const {
  SelectCircleItem* circle = GetFirstMatchCircleItem();
  Item* held = circle ? circle->MatchItem.curItem.Get() : nullptr;
  if (!held) return nullptr;
  return GetNextItemByMatch(circle->MatchItem.itemName, held->gameObject());
}

// ---- targets ----

engine::GameObject* MapController::GetMagnifierTargetItem() const {
  if (AllFindCount >= AllCount) return nullptr;
  const GameType mode = CurrentMode();
  // Modes other than Find and Match skip the area search and take the first live item.
  if (mode != GameType::Find && mode != GameType::Match) return GetNextItemByRandom();
  // Once something is selected only its partner will do: with no held item or no partner the
  // result is null, and no other item is offered. The compass differs here and goes on to its
  // nearest search.
  if (mode == GameType::Match && !SelectItemNames.empty()) {
    SelectCircleItem* circle = GetFirstMatchCircleItem();
    Item* held = circle ? circle->MatchItem.curItem.Get() : nullptr;
    if (!held) return nullptr;
    return GetNextItemByMatch(circle->MatchItem.itemName, held->gameObject());
  }
  return GetNextItemByArea(MagnifierSearchArea());
}

engine::GameObject* MapController::GetCompassTargetItem() const {
  if (AllFindCount >= AllCount) return nullptr;
  GameManager* director = GameManager::Instance();
  // The limit is the highest area index the search accepts. It follows the found count on a
  // first-play Find level and is 4 otherwise, also when there is no GameManager.
  const int32_t allowed =
      director && director->FirstPlayFindLevel() ? GameDefine::GetInArea(AllFindCount) : 4;
  if (CurrentMode() == GameType::Match && !SelectItemNames.empty()) {
    SelectCircleItem* circle = GetFirstMatchCircleItem();
    Item* held = circle ? circle->MatchItem.curItem.Get() : nullptr;
    if (held)
      if (engine::GameObject* partner =
              GetNextItemByMatch(circle->MatchItem.itemName, held->gameObject()))
        return partner;
  }
  // ShowCompassTool stores this transform. If it is gone the camera is looked up again, and with
  // no camera at all distances are measured from the origin.
  engine::Transform* camera = cameraTra.Get();
  if (!camera) {
    engine::Camera* c = MapCamera();
    camera = c ? c->transform() : nullptr;
  }
  const engine::Vec3 from = camera ? camera->position() : engine::Vec3{};
  engine::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& ref : AllItems) {
    engine::GameObject* g = ref.Get();
    if (!g) continue;
    const MapItemInfo* info = GetItemByID(g->name());
    // The area test uses the layout position while the distance below uses the live one, so a
    // moving item keeps its area but is ranked by where it is now.
    if (!info || GetItemArea(info->posAndrota.ToVector3()) > allowed) continue;
    const engine::Vec3 at = g->transform()->position();
    const float dx = at.x - from.x, dy = at.y - from.y;
    // Squared distance in the map plane is enough for comparing: an offset of 3 and 4 gives 25,
    // with no root taken and depth ignored.
    const float d = dx * dx + dy * dy;
    if (d < bestDistance) {  // the earlier one wins a tie
      bestDistance = d;
      best = g;
    }
  }
  return best;
}

// ---- magnifier ----

bool MapController::ShowMagnifierTool(bool istuto) {
  const GameType mode = CurrentMode();
  const bool cat = mode == GameType::FindCat;
  // Asking again while the sign is up only flies the camera back to the same target. The answer is
  // false because no new hint was started.
  if (isShowMagnifier) {
    if (engine::Transform* point = magnifierTargetTra.Get())
      MoveCamera(point->position(), !cat, 1, cat ? 0 : 9);
    return false;
  }
  if (isShowCompass) return false;
  engine::GameObject* target = nullptr;
  GameManager* director = GameManager::Instance();
  // Tutorial targets exist only for Find and FindCat with their level data loaded; in other modes
  // the target stays null and the call fails.
  if (istuto) {
    if (mode == GameType::Find && director && director->curLevelData)
      target = GetTutorialItem(director->curLevelData->GetTutorialMagnifierIndex());
    else if (cat && director && director->curCatLevelData)
      target = GetTutorialItem(director->curCatLevelData->GetTutorialMagnifierIndex());
  } else {
    target = GetMagnifierTargetItem();
  }
  // No state has changed up to here, so a failed call leaves the tool ready for another try.
  if (!target) return false;

  isShowMagnifier = true;
  magnifierTargetItem = target;
  magnifierTargetTra = HintPoint(target);
  const engine::Vec3 at = magnifierTargetTra->position();
  engine::GameObject* sign = magnifierToolObj.Get();
  // The sign is moved before it is activated, so it does not appear first at the previous target.
  if (sign) sign->transform()->SetPosition(at);
  // Outside FindCat the view zooms in, to 9 for a normal hint and 5 for a tutorial. FindCat passes
  // false for viewmin, so the camera glides without that zoom, in half the time during a tutorial.
  if (!istuto)
    MoveCamera(at, !cat, 1, cat ? 0 : 9);
  else if (cat)
    MoveCamera(at, false, 0.5f, 5);
  else
    MoveCamera(at, true, 1, 5);
  if (sign) sign->SetActive(true);
  const float scale = cat ? kCatCircleScale : kCircleScale;
  if (engine::Transform* circle = magnifierCircleTra.Get())
    circle->SetLocalScale({scale, scale, scale});
  if (engine::Animator* anima = magnifierAnima.Get()) anima->Play(cat ? "CatIdle" : "Idle", 0, 0);
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMagnifierSound();
  return true;
}

// Leaves the camera where the hint took it. Calling it with no sign shown does nothing.
void MapController::HideMagnifierTool() {
  if (!isShowMagnifier) return;
  isShowMagnifier = false;
  if (engine::GameObject* sign = magnifierToolObj.Get()) sign->SetActive(false);
  magnifierTargetItem.Reset();
  magnifierTargetTra.Reset();
}

void MapController::UpdateMagnifierTool() {
  if (!isShowMagnifier) return;
  engine::Transform* point = magnifierTargetTra.Get();
  engine::GameObject* sign = magnifierToolObj.Get();
  // Items riding on moving scene parts carry the sign along.
  if (point && sign) sign->transform()->SetPosition(point->position());
}

// ---- compass ----

bool MapController::ShowCompassTool() {
  // Either tool being up blocks the compass, including the compass itself.
  if (isShowMagnifier || isShowCompass) return false;
  engine::Camera* camera = MapCamera();
  // Must be set before the target search, which measures distance from this transform.
  cameraTra = camera ? camera->transform() : nullptr;
  engine::GameObject* target = GetCompassTargetItem();
  if (!target) return false;
  // Holds the item's object, not its hint point, because UpdateCompassTool compares it with the
  // object found by the next search.
  compassTargetTra = target;
  if (const auto* show =
          MapLinks::Get(MapLinks::LevelScreen->ShowCompassTarget, "Level screen compass"))
    (*show)(HintPoint(target));
  isShowCompass = true;
  return true;
}

void MapController::HideCompassTool() {
  if (!isShowCompass) return;
  isShowCompass = false;
  compassTargetTra.Reset();
  if (const auto& stop = MapLinks::LevelScreen->StopCompass) stop(false);
}

// Searches afresh on every update, since camera movement, finds and selections can all change the
// answer. The needle is re-aimed only when the target differs, and the tool closes itself when no
// target is left.
void MapController::UpdateCompassTool() {
  if (!isShowCompass) return;
  engine::GameObject* target = GetCompassTargetItem();
  if (!target) {
    HideCompassTool();
    return;
  }
  if (target == compassTargetTra.Get()) return;
  compassTargetTra = target;
  if (const auto& aim = MapLinks::LevelScreen->UpdateCompassTarget) aim(HintPoint(target));
}

// Can be called at any time, as each hide returns at once when its tool is not shown.
void MapController::ClearTools() {
  HideMagnifierTool();
  HideCompassTool();
}

}  // namespace game
