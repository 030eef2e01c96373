// Turning a tap on a map object into what it means: the missing-quest item, a pickup, or a
// find by the mode's rules (pairs in Match, coin values, cats with their praise tips, gray
// daily maps lighting up), with the reports to the level screen and the daily missions.

#include <algorithm>
#include <string>
#include <vector>

#include "content/effect_info.h"
#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/world/particle_system.h"
#include "foundation/pv_log.h"
#include "foundation/table_rows_levels.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/items_res_info.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"
#include "gameplay/select_circle_item.h"
#include "gameplay/special_item.h"

namespace game {

namespace {

// A tap enters at FindItem, which runs ordered tests until one settles it; a new find goes on to
// FindNewItem, which branches on the director's current mode. FindedItems is the shared guard:
// finds and pickups enter it on their first accepted tap so that later taps cannot count them
// twice, and a Match half displaced from its circle is taken out again. Match holds its selection
// both in the circles and in SelectItemNames, oldest first, and the two must change together. The
// level screen, missions and camera are reached through links that may be unset, so the counts
// here do not depend on them.
constexpr size_t kMaxSelected = 3;

using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

// Compares object identity, not names. Pass a real object, since a null one would match an empty
// Ref in the list.
bool Holds(const ObjectList& list, const engine::GameObject* go) {
  return std::any_of(list.begin(), list.end(), [go](const auto& r) { return r.Get() == go; });
}

// Drops each entry that points to the object; a list without it stays as it was.
void Remove(ObjectList& list, const engine::GameObject* go) {
  std::erase_if(list, [go](const auto& r) { return r.Get() == go; });
}

void Report(MissionType type) {
  if (const auto* report = MapLinks::Get(MapLinks::Reports->OnMissionUpdate, "Daily missions"))
    (*report)(type, 1);
}

void Vibrate() { Platform::VibrateMid(); }

}  // namespace

// Gives 0 when no time source is registered or the source has no value, so progress can still be
// stored.
float MapController::UsedTime() const {
  if (const auto& used = LevelController::LevelScreenUsedTime.get())
    if (auto t = used()) return *t;
  return 0;
}

// The order of the tests matters: the missing-quest item and pickups must be caught before the
// new-find test, because they are not in FindedItems yet and would otherwise be counted as finds
// of the level.
void MapController::FindItem(Item* curfinditem) {
  if (!curfinditem) return;
  engine::GameObject* go = curfinditem->gameObject();
  GameManager* director = GameManager::Instance();
  const GameType mode = director ? director->curGameType : GameType::None;
  const LevelScreenCalls& screen = *MapLinks::LevelScreen;
  LevelController* progress = LevelController::Instance();

  // 1. Locked areas swallow the tap, even the vibration.
  if (!IsInUnlockMap(go->transform()->position())) return;

  // 2. The missing-quest item: handed to the level screen when its popup may show; it is no
  // find of the level, so otherwise the tap does nothing.
  if (curMissingItem && curMissingItem.Get() == go) {
    // Without a rule from the level screen, the popup may show while finds are still open, for
    // example at 9 of 10 but not at 10 of 10.
    const bool may =
        screen.CanShowPopMissingFinish ? screen.CanShowPopMissingFinish() : AllFindCount < AllCount;
    if (!may) return;
    go->SetActive(false);
    Vibrate();
    if (const auto* show = MapLinks::Get(screen.ShowFindMissingItem, "Missing-item find"))
      (*show)(curfinditem, go->name());
    return;
  }

  // 3. and 4. Pickups go straight to the found objects.
  const bool coin = Holds(AllFindCoinItems, go);
  if (coin || Holds(AllLimitMissionItems, go)) {
    // Moving the pickup from its list to FindedItems means a further tap matches neither the
    // pickup test nor the new-find test. AllFindCount is left alone, as pickups do not count
    // toward the level's finds.
    Remove(coin ? AllFindCoinItems : AllLimitMissionItems, go);
    FindedItems.emplace_back(go);
    const MapItemInfo* record = GetItemByID(go->name());
    // A pickup without a record is still collected and shown under its object name, but its
    // progress is not stored because there is no FindIndex to store.
    const std::string name = record ? record->itemName : go->name();
    if (record && progress) {
      if (coin)
        progress->FindCoinItem(record->FindIndex, UsedTime());
      else
        progress->FindMissionItem(record->FindIndex, UsedTime());
    }
    go->SetActive(false);
    Vibrate();
    if (coin) {
      if (const auto* show = MapLinks::Get(screen.ShowFindCoinItem, "Find-coin pickup"))
        (*show)(curfinditem, name);
      return;
    }
    if (director && director->curLevelData)
      if (const auto* open = MapLinks::Get(MapLinks::Reports->FindMissionItem, "Limit missions"))
        (*open)(director->curLevelData->ID);
    if (const auto* show = MapLinks::Get(screen.ShowLimitMissionInfo, "Limit-mission pickup"))
      (*show)(curfinditem, name);
    return;
  }

  // 5. A new find.
  if (!Holds(FindedItems, go)) {
    // Checked before the object enters FindedItems, so an item without a record is neither marked
    // nor counted. FindNewItem relies on this check when it dereferences the record.
    if (!GetItemByID(go->name())) {
      PVLog::LogWarning("No record of the tapped item:" + go->name());
      return;
    }
    Vibrate();
    FindedItems.emplace_back(go);
    bool magnifierFind = false;
    // The find is credited to the magnifier when the tapped object is its current target; finding
    // another item leaves the tool open.
    if (isShowMagnifier && magnifierTargetItem.Get() == go) {
      HideMagnifierTool();
      magnifierFind = true;
    }
    FindNewItem(curfinditem, go, magnifierFind);
    return;
  }

  // 6. A cat found before shakes; anything else found before does nothing.
  if (mode == GameType::FindCat) {
    engine::Transform* t = go->transform();
    // Ends a tween still running on the cat first, so quick repeated taps do not stack shakes.
    engine::Tweens::Kill(t, true);
    engine::Tweens::ShakePosition(t, 0.3f, 0.12f, 12, 90, false, true)
        .SetEase(engine::Ease::OutQuad);
  }
}

// Expects an object that has a record and is already in FindedItems; FindItem ensures both. Each
// mode decides whether the item is hidden, what is stored as progress and whom to tell.
void MapController::FindNewItem(Item* item, engine::GameObject* go, bool magnifierFind) {
  GameManager* director = GameManager::Instance();
  const GameType mode = director ? director->curGameType : GameType::None;
  const LevelScreenCalls& screen = *MapLinks::LevelScreen;
  LevelController* progress = LevelController::Instance();
  // Taken as a copy, so the name and index used below do not depend on the item table while
  // outside callbacks run.
  const MapItemInfo record = *GetItemByID(go->name());
  const std::string& name = record.itemName;
  auto showFind = [&](SpecialItem* special, Item* partner) {
    if (const auto* show = MapLinks::Get(screen.ShowFindInfo, "Level screen finds"))
      (*show)(item, special, name, mode, magnifierFind, partner);
  };
  // Books n finds under the item's name but takes just the tapped object out of AllItems, so a
  // pair must remove its partner separately. The modes call it before telling the level screen,
  // which can then read the new totals.
  auto counted = [&](int32_t n) {
    Remove(AllItems, go);
    UpdateTypeFindInfo(name, n);
    AllFindCount += n;
  };

  switch (mode) {
    case GameType::Find:
      if (progress) progress->FindItem(record.FindIndex, UsedTime());
      go->SetActive(false);
      counted(1);
      // Has to follow the count, because an area opens when the found count reaches its threshold.
      CheckNewAreaUnlock();
      showFind(nullptr, nullptr);
      Report(MissionType::ItemsInFind);
      break;
    case GameType::Match: {
      SelectCircleItem* circle = FindMatchCircleItem(name);
      Item* partner = circle ? circle->MatchItem.curItem.Get() : nullptr;
      // A first half is selected but not counted: it stays in AllItems and AllFindCount does not
      // move until its partner is tapped.
      if (!circle || !partner) {
        SetSelectCircle(item, record);
        if (const auto* show = MapLinks::Get(screen.ShowMatchSelectItem, "Match selection"))
          (*show)(record, SelectItemNames);
        break;
      }
      // The pair is complete: both halves share its number.
      if (progress) {
        progress->FindItem(record.FindIndex, 0);
        progress->FindItem(record.FindIndex, 0);
      }
      engine::GameObject* partnerGo = partner->gameObject();
      go->SetActive(false);
      partnerGo->SetActive(false);
      Remove(AllItems, partnerGo);
      // The partner normally entered FindedItems at its own tap; the test prevents a second entry.
      if (!Holds(FindedItems, partnerGo)) FindedItems.emplace_back(partnerGo);
      // One pair adds 2, so AllFindCount goes from 6 to 8, while the mission report below adds 1
      // for the whole pair.
      counted(2);
      showFind(nullptr, partner);
      Report(MissionType::ItemsInMatch);
      // The hidden partner goes back to its place.
      circle->FindMatchItem();
      // Runs after the circle has let go of its item, keeping the name list in step with the
      // circles.
      UpdateSelectItem(name, false);
      break;
    }
    case GameType::Coin: {
      go->SetActive(false);
      counted(1);
      // The coin total grows by the item's own value, apart from the find count: an item worth 5
      // adds 1 find and 5 coins.
      AllCoinFindCount += item->CoinCount;
      if (const auto* show = MapLinks::Get(screen.ShowFindCoinInfo, "Level screen coin finds"))
        (*show)(item, name, mode, magnifierFind);
      break;
    }
    case GameType::Event:
    case GameType::Challenge:
      go->SetActive(false);
      counted(1);
      showFind(nullptr, nullptr);
      break;
    case GameType::Daily:
      if (director && director->IsGrayMap) {
        // A gray map keeps the item, in colour, no longer tappable.
        item->SetCollider(false);
        if (ItemsResInfo* info = AllItemsInfo.Get()) item->SetGrayState(info->NormalMatDic, false);
        ShowLightEffect(item->GetPos());
      } else {
        go->SetActive(false);
      }
      counted(1);
      showFind(nullptr, nullptr);
      break;
    case GameType::LimitMission: {
      counted(1);
      // The cast decides how the item leaves the map: without a SpecialItem it is hidden at once,
      // a fly item is hidden here too, and the rest stay visible until their effect finishes.
      auto* special = dynamic_cast<SpecialItem*>(item);
      if (!special) {
        PVLog::LogError("Limit-mission item without its find animation:" + go->name());
        go->SetActive(false);
      } else if (special->isFlyItem) {
        go->SetActive(false);
      } else {
        // The effect ends later, when the object may be gone, so the callback holds a Ref and
        // tests it before hiding.
        engine::Ref<engine::GameObject> keep(go);
        ShowItemEffect(special, [keep] {
          if (engine::GameObject* g = keep.Get()) g->SetActive(false);
        });
      }
      showFind(special, nullptr);
      break;
    }
    case GameType::FindCat: {
      // The cat is coloured rather than hidden, so it can be tapped again and reach the shake in
      // FindItem.
      if (progress) progress->FindItem(record.FindIndex, UsedTime());
      counted(1);
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayFindCatSound();
      ShowCatItemEffect(item, nullptr);
      item->SetColorState(true);
      // Stays false when the level screen gives no answer, which selects the plain praise tip.
      bool combo = false;
      if (const auto* show = MapLinks::Get(screen.ShowFindCatInfo, "Level screen cat finds"))
        combo = (*show)(item, name, mode, magnifierFind);
      CheckShowNice(item, name, combo);
      Report(MissionType::FindCat);
      break;
    }
    // Other modes hide and count the item without storing progress or telling the level screen.
    default:
      go->SetActive(false);
      counted(1);
      break;
  }
}

// ---- match selection ----

SelectCircleItem* MapController::FindMatchCircleItem(const std::string& itemname) const {
  for (const auto& ref : CircleItems) {
    SelectCircleItem* circle = ref.Get();
    if (circle && circle->IsHolding() && circle->MatchItem.itemName == itemname) return circle;
  }
  return nullptr;
}

SelectCircleItem* MapController::GetFirstMatchCircleItem() const {
  if (SelectItemNames.empty()) return nullptr;
  return FindMatchCircleItem(SelectItemNames.front());
}

// Prefers a free circle, then the one holding the oldest selected name, then the first in the
// list. The result can be null, which the caller must handle.
SelectCircleItem* MapController::GetNextCircleItem() const {
  for (const auto& ref : CircleItems)
    if (SelectCircleItem* circle = ref.Get(); circle && !circle->IsHolding()) return circle;
  SelectCircleItem* oldest = nullptr;
  if (!SelectItemNames.empty())
    for (const auto& ref : CircleItems)
      if (SelectCircleItem* circle = ref.Get();
          circle && circle->MatchItem.itemName == SelectItemNames.front())
        oldest = circle;
  if (oldest) return oldest;
  return CircleItems.empty() ? nullptr : CircleItems.front().Get();
}

// Puts a first half into a circle, displacing the oldest selection when none is free.
void MapController::SetSelectCircle(Item* curfinditem, const MapItemInfo& iteminfo) {
  SelectCircleItem* circle = GetNextCircleItem();
  if (!circle) {
    PVLog::LogWarning("No selection circle for " + iteminfo.itemName);
    return;
  }
  if (Item* held = circle->MatchItem.curItem.Get()) {
    // The item put back can be tapped again.
    Remove(FindedItems, held->gameObject());
  }
  // The circle must be chosen before this call. With three full circles and names A, B, C, tapping
  // D picks A's circle and the list becomes B, C, D; updating first would make B the oldest and
  // displace the wrong item.
  UpdateSelectItem(iteminfo.itemName, true);
  circle->SetSelectCircle(curfinditem, iteminfo, GetItemSprite(iteminfo.itemName));
}

void MapController::UpdateSelectItem(const std::string& itemname, bool isadd) {
  if (isadd) {
    SelectItemNames.push_back(itemname);
    // Drops the oldest name once a fourth is added, matching the circle that is reused.
    if (SelectItemNames.size() > kMaxSelected) SelectItemNames.erase(SelectItemNames.begin());
  } else if (auto it = std::find(SelectItemNames.begin(), SelectItemNames.end(), itemname);
             it != SelectItemNames.end()) {
    SelectItemNames.erase(it);
  }
  // Sent after removals too, and even if the name was not in the list, so the display gets the
  // current count, 0 to 3.
  if (const auto& lights = MapLinks::LevelScreen->UpdateMatchInfo)
    lights(static_cast<int32_t>(SelectItemNames.size()));
}

// ---- praise tips ----

void MapController::InitNiceTips() {
  NiceCounter = 0;
  Tools::Shuffle(NiceTipsAnimaList);
}

void MapController::CheckShowNice(Item* curitem, const std::string& itemName, bool isincombo) {
  // Counts each call, so the praise comes on the 5th, 10th, 15th cat and so on, whether or not the
  // earlier ones were combos.
  ++NiceCounter;
  if (NiceCounter % 5 != 0 || !curitem) return;
  const engine::SpritePtr icon = GetItemSprite(itemName);
  // Half the icon height at 100 pixels per unit, plus a margin of 0.5: a 200 pixel icon lifts the
  // tip by 1.5, no icon by 0.5.
  const float h = (icon ? icon->rect.height : 0) / 100 * 0.5f + 0.5f;
  engine::Animator* tip = GoodTipAnima.Get();
  // Combos step through the shuffled tips. With three tips, counts 5, 10 and 15 give indexes 1, 2
  // and 0. An empty list falls back to the plain tip.
  if (isincombo && !NiceTipsAnimaList.empty())
    tip = NiceTipsAnimaList[static_cast<size_t>(NiceCounter / 5) % NiceTipsAnimaList.size()].Get();
  if (!tip) return;
  tip->gameObject()->SetActive(true);
  tip->transform()->SetPosition(curitem->GetPos() + engine::Vec3{0, h, 0});
  tip->Play("Show", 0, 0);
}

// ---- gray daily maps ----

void MapController::ShowGrayToLightAllMap() {
  auto finish = [] {
    if (const auto* end = MapLinks::Get(MapLinks::Reports->GameFinished, "Level end")) (*end)(0);
  };
  GameManager* director = GameManager::Instance();
  // A map that is not gray has nothing to animate, so the level ends at once.
  if (!director || !director->IsGrayMap) {
    finish();
    return;
  }
  // The zoom may call back after the map is gone; the Ref lets the callback notice that and stop.
  engine::Ref<MapController> self(this);
  auto toColour = [self, finish] {
    MapController* map = self.Get();
    if (!map) return;
    for (engine::GameObject* part :
         {map->MapBgRoot.Get(), map->SceneRoot.Get(), map->SceneOther.Get()})
      if (EffectInfo* effects = part ? part->GetComponent<EffectInfo>() : nullptr)
        effects->SetMapGray(false, true, 0.5f);
    Tools::SetParticleState(map->LightMapEffect.Get(), true);
    // The level end waits for a delay of 1, leaving time for the colour change to be seen.
    Tools::StartDelayShow(map, 1, finish);
  };
  if (const auto& zoom = MapLinks::Camera->GrayMapScale) {
    zoom(0.8f, toColour);
  } else {
    MapLinks::Missing("Map camera gray zoom");
    // Without the camera zoom the colouring starts directly, so the level still reaches its end.
    toColour();
  }
}

}  // namespace game
