// The level screen's answer to finds and misses: the found-item bubble, the flights from the
// map to the strip (or the find box, the quest button, the coin counter), the landings that
// recount from the map, and the strip's own behaviour (name bubble, scrolling, completed names
// moving behind the rest, the Match pair routine).

#include <algorithm>
#include <cmath>

#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/content/object_template.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/data/format.h"
#include "engine/input/input.h"
#include "features/limit_mission_controller.h"
#include "features/mission_controller.h"
#include "foundation/config_info.h"
#include "foundation/data_manager.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/special_item.h"
#include "interface/fly_item.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "menu/collect_controller.h"
#include "menu/menu_controller.h"
#include "screens/find_ui_item.h"
#include "screens/level_panels.h"
#include "screens/level_screen_part.h"
#include "screens/ui_find_coin.h"
#include "screens/ui_game_play.h"
#include "screens/ui_new_area.h"

namespace game {

namespace {

constexpr float kPopTime = 0.26f;    // the pop-up before a flight, and the strip's scroll
constexpr float kFlyRaise = 30;      // flights land this far above the cell's picture
constexpr float kBubbleRaise = 100;  // the name bubble sits this far above its cell

// A missing group is skipped, so find logic runs the same when the template lacks that part.
void Group(engine::CanvasGroup* g, bool show) {
  if (g) Tools::SetGroupState(g, show);
}
// An animator without a controller has no states to play, so it is passed over like a missing one.
void Play(engine::Animator* a, const char* state) {
  if (a && a->runtimeAnimatorController()) a->Play(state, 0, 0);
}
SoundManager* Sound() { return SoundManager::Instance(); }

using level_screen::Part;

// Answers false while the manager or the popup does not exist, which lets LandFind open a box
// claim itself.
bool NewAreaShowing() {
  UIManager* ui = UIManager::Instance();
  auto* popup = ui ? ui->CachedPanel<UINewArea>("NewAreaPanel") : nullptr;
  return popup && popup->isShow;
}

}  // namespace

// ---- helpers ----

std::string UIGamePlay::ItemDisplayName(const std::string& itemName) const {
  // When the map uses one shared name, the item's own name is not looked up. The ID is also passed
  // as the fallback text.
  MapController* map = MapController::Instance();
  if (map && map->IsSameName)
    return StrDictionary::GetDictionaryString(map->SameNameID, map->SameNameID);
  if (auto data = DataManager::GetItemDataById(itemName)) return data->getItemName();
  // An item without data still gets a caption: the raw id is shown and the gap is logged.
  PVLog::LogError("No ItemID:" + itemName);
  return itemName;
}

// Goes from map world to screen pixels through the map camera, then from pixels to the effect
// layer. Without a camera or an effect manager the result is the origin, so callers need no test
// of their own.
engine::Vec3 UIGamePlay::InterfacePosOfWorld(engine::Vec3 mapWorld) const {
  CameraController* camera = CameraController::Instance();
  UIEffectManager* fx = UIEffectManager::Instance();
  if (!camera || !fx) return {};
  return fx->GetUIPosByScreen(camera->GetMapWorldToScreenPoint(mapWorld));
}

// The position is read at the moment of the call, so call this after any scroll of the strip;
// otherwise the flight ends where the cell used to be. A box flight without curBoxItem falls back
// to the strip.
engine::Vec3 UIGamePlay::FlyTarget(const std::string& itemName, bool toBox) const {
  UIEffectManager* fx = UIEffectManager::Instance();
  if (!fx) return {};
  const engine::Vec3 world =
      toBox && curBoxItem ? curBoxItem->transform()->position() : GetItemUIPos(itemName);
  engine::Vec3 p = fx->GetUIPosByUICamera(world);
  p.y += kFlyRaise;
  return p;
}

// Effect-layer points placed on this screen through the world space both canvases share.
static void PlaceAtEffectPoint(engine::Transform* t, engine::Vec3 p) {
  UIEffectManager* fx = UIEffectManager::Instance();
  if (!t || !fx || !fx->ParentRect) return;
  engine::Vec3 world = fx->ParentRect->TransformPoint(p);
  // The effect layer's depth is replaced by the object's own, so that it moves across the screen
  // without changing its depth.
  world.z = t->position().z;
  t->SetPosition(world);
}

// Shared by the finds that go through ShowFindInfo. It sets IsShowSelectInfo, without which
// HideSelectInfo would return early and leave the bubble up.
void UIGamePlay::ShowFoundBubble(const std::string& itemName, engine::Vec3 p) {
  MapController* map = MapController::Instance();
  IsShowSelectInfo = true;
  if (ItemInfoNameText) ItemInfoNameText->SetText(ItemDisplayName(itemName));
  engine::SpritePtr sp = map ? map->GetItemSprite(itemName) : nullptr;
  if (ItemInfoImage) {
    ItemInfoImage->SetSprite(sp);
    ItemInfoImage->SetEnabled(sp != nullptr);  // no picture draws nothing, not a white square
    ItemInfoImage->SetPreserveAspect(true);
    if (auto* rt = ItemInfoImage->rectTransform())
      rt->SetSizeDelta(FindUIItem::PictureBox(sp.get()));
  }
  // The figures come from the map, not from TempTypeFindDic, which is raised later. For 3 found of
  // 5 the bubble reads "3/5"; at 5 of 5 the count gives way to the complete mark. Without a map
  // both are 0, which also counts as complete.
  int32_t target = map ? map->GetItemTargetCount(itemName) : 0;
  int32_t found = map ? map->GetItemFindCount(itemName) : 0;
  // When the map counts all items together, the per-item figures are replaced by the level totals.
  if (map && map->IsCalAllCount) {
    target = AllCount;
    found = map->AllFindCount;
  }
  const bool remaining = found < target;
  if (remaining && ItemInfoCountText)
    ItemInfoCountText->SetText(engine::Format("{0}/{1}", found, target));
  Group(ItemInfoCountGroup.Get(), remaining);
  Group(ItemInfoCompleteGroup.Get(), !remaining);
  if (ItemInfoAnimator) PlaceAtEffectPoint(ItemInfoAnimator->transform(), p);
  if (SoundManager* s = Sound()) s->PlayFindSound();
  Play(ItemInfoAnimator.Get(), "Show");
}

// Waits out the pop-up, then adds to the per-name count and starts the flight; the level counters
// follow at the landing. The references are checked at each step because the screen or the icon
// may be destroyed during the waits.
void UIGamePlay::FlyAndCount(FlyItem* icon, const std::string& itemName) {
  engine::Ref<FlyItem> fly(icon);
  engine::Ref<UIGamePlay> self(this);
  Tools::StartDelayShow(this, kPopTime, [self, itemName, fly] {
    if (!self) return;
    self->UpdateTypeFindInfo(itemName, 1);
    auto land = [self] {
      if (self) self->UpdateAllCount();
    };
    // Without an icon the landing runs at once. Skipping it would leave the find out of
    // UpdateAllCount, which is also what ends the level.
    if (fly)
      fly->PlayFly(self->FlyTarget(itemName, false), land);
    else
      land();
  });
}

// Shared tail of the find methods: a find shows that the player is getting on, so the tool hint
// stops and the wait for the tool video starts again from 0.
void UIGamePlay::AfterFind() {
  StopShowToolTips();
  CalShowToolVideoTime = 0;
  if (curToolVideoItem) curToolVideoItem->NeedShow = true;
}

// ---- finds ----

void UIGamePlay::ShowFindInfo(Item* curitem, SpecialItem* curspecialitem,
                              const std::string& itemName, GameType gameType, bool,
                              Item* matchitem) {
  MapController* map = MapController::Instance();
  GameManager* gm = GameManager::Instance();
  UIEffectManager* fx = UIEffectManager::Instance();
  engine::Vec3 at = curitem ? curitem->GetPos() : engine::Vec3{};
  // A limit-mission find is placed by its special item, shifted by that item's InfoOffsetVec,
  // instead of by the plain item.
  if (gameType == GameType::LimitMission && curspecialitem)
    at = curspecialitem->GetSpecialPos() + curspecialitem->InfoOffsetVec;
  const engine::Vec3 p = InterfacePosOfWorld(at);
  ShowFoundBubble(itemName, p);
  engine::SpritePtr sp = map ? map->GetItemSprite(itemName) : nullptr;
  engine::Ref<UIGamePlay> self(this);
  // Captures by reference, so it may be called only while ShowFindInfo is running; the delayed
  // steps below hold self instead. The box is told whether a reward is already pending, and a
  // missing box answers false, which sends the flight to the strip.
  auto boxReached = [&](int32_t count) {
    const auto* box = Part(Parts->BoxOnFindItem, "find box");
    return box && (*box)(count, isShowBoxReward);
  };

  switch (gameType) {
    case GameType::Match: {
      bool toBox = false;
      // A pair is two objects, so the box, the rating check, the ad pacing and the per-name count
      // all advance by 2.
      if (boxReached(2)) {
        isShowBoxReward = toBox = true;
        boxRewardItemName = itemName;
      }
      if (gm) gm->CheckRate(2);
      CheckUpdateAdInfo(2, false);
      // The jump to the front must come before FlyTarget below: the end point is fixed here, not
      // when the flight starts, and would otherwise belong to the old scroll position.
      MoveToZeroItem(true);
      UpdateTypeFindInfo(itemName, 2);
      const engine::Vec3 end = FlyTarget(itemName, toBox);
      // The partner's icon gets no landing callback. The other icon carries it, so LandFind runs
      // once for the pair and not twice.
      if (fx && matchitem)
        if (FlyItem* partner =
                fx->ShowItemScale(sp, InterfacePosOfWorld(matchitem->GetPos()), false))
          partner->PlayFly(end, nullptr);
      engine::Ref<FlyItem> fly(fx ? fx->ShowItemScale(sp, p, false) : nullptr);
      auto land = [self, itemName] {
        if (self) self->LandFind(itemName, itemName, true);
      };
      Tools::StartDelayShow(this, kPopTime, [fly, end, land] {
        if (fly)
          fly->PlayFly(end, land);
        else
          land();
      });
      break;
    }
    case GameType::Find:
    case GameType::Event: {
      const bool find = gameType == GameType::Find;
      bool toBox = false;
      // The box remembers the found object itself (its placement), not the item name.
      const std::string objectName = curitem ? curitem->gameObject()->name() : itemName;
      // Event levels share the scroll and the flight but do not feed the box, the rating check,
      // the quest or the ad pacing.
      if (find) {
        if (boxReached(1)) {
          isShowBoxReward = toBox = true;
          boxRewardItemName = objectName;
        }
        if (gm) gm->CheckRate(1);
        // Finds made while IsInPremium is set do not count toward losing the quest's item. Without
        // a GameManager they do count.
        if (!(gm && gm->IsInPremium))
          if (auto* f = Part(Parts->MissingOnAddDeltaNum, "missing-item quest")) (*f)(1);
        CheckUpdateAdInfo(1, false);
      }
      engine::Ref<FlyItem> fly(fx ? fx->ShowItemScale(sp, p, false) : nullptr);
      // The callback comes after the 0.26 s scroll, which is also the length of the pop-up. By
      // then the name's cell is in place, so FlyTarget can read its final position.
      MoveToSelectItem(
          itemName,
          [self, itemName, objectName, fly, toBox, find] {
            if (!self) return;
            self->UpdateTypeFindInfo(itemName, 1);
            auto land = [self, itemName, objectName, find] {
              // The key must equal what was stored in boxRewardItemName at the tap, or the landing
              // would not open the claim. In Find that is the object's name, since several objects
              // can share one item name.
              if (self) self->LandFind(itemName, find ? objectName : itemName, false);
            };
            if (fly)
              fly->PlayFly(self->FlyTarget(itemName, toBox), land);
            else
              land();
          },
          false);
      break;
    }
    case GameType::Challenge:
    case GameType::Daily:
    case GameType::LimitMission: {
      // On a gray map no icon flies. The counts and the cell are updated together once the strip
      // has scrolled, and a name whose target is reached leaves the strip in the same step.
      // UpdateItemsInfo may return null here; ShowFinishedItem accepts that.
      if (gm && gm->IsGrayMap) {
        MoveToSelectItem(
            itemName,
            [self, itemName] {
              if (!self) return;
              self->UpdateTypeFindInfo(itemName, 1);
              self->UpdateAllCount();
              FindUIItem* cell = self->UpdateItemsInfo(itemName);
              MapController* m = MapController::Instance();
              if (m && m->GetItemFindCount(itemName) >= m->GetItemTargetCount(itemName))
                self->ShowFinishedItem(cell, itemName);
            },
            false);
      } else if (gameType == GameType::LimitMission && curspecialitem &&
                 !curspecialitem->isFlyItem) {
        // The map plays the item's own find animation.
        Tools::StartDelayShow(this, kPopTime, [self, itemName] {
          if (!self) return;
          self->UpdateTypeFindInfo(itemName, 1);
          self->UpdateAllCount();
        });
      } else {
        FlyAndCount(fx ? fx->ShowCoinItemScale(sp, p, false) : nullptr, itemName);
      }
      break;
    }
    default:
      break;
  }

  // The collection counts the find at the tap, before any flight lands. OnCollect returns a box
  // only for some finds; for the rest no tip appears.
  if (gameType == GameType::Find || gameType == GameType::Match) {
    CollectController* collect = CollectController::Instance();
    auto data = DataManager::GetItemDataById(itemName);
    if (collect && data)
      if (auto box = collect->OnCollect(data.get()))
        if (auto* f = Part(Parts->CollectTipsShowUI, "collection tips")) (*f)(box);
  }
  if (gm) gm->CheckDownloadNextLevelRes();
  AfterFind();
}

// Runs when a Find, Event or Match flight lands. The claim is opened before UpdateAllCount because
// that call can end the level, and the level end has to see an open claim in order to wait for it.
void UIGamePlay::LandFind(const std::string& itemName, const std::string& boxKey, bool matchMode) {
  if (SoundManager* s = Sound()) s->PlayFlyCollectSound();
  // In Find the new-area popup opens the claim itself when it closes.
  const bool claimWaits = mode == GameType::Find && NewAreaShowing();
  // Several flights can be in the air at once; the claim waits for the one whose key was
  // remembered when the target was reached.
  if (!boxRewardItemName.empty() && boxRewardItemName == boxKey && !claimWaits) CheckBoxReward();
  UpdateAllCount();
  MapController* map = MapController::Instance();
  // Read from the map at the landing, so finds made during the flight are included. Without a map
  // nothing counts as complete.
  const bool complete = map && map->GetItemFindCount(itemName) >= map->GetItemTargetCount(itemName);
  if (matchMode) {
    // The pair is found: its half-selected mark goes.
    if (map) curSelectnames = map->SelectItemNames;
    FindUIItem* cell = GetUIitemByName(itemName);
    // The mark stays if the name is selected again: during the flight the player may already have
    // tapped the first half of another pair with the same name.
    if (cell &&
        std::find(curSelectnames.begin(), curSelectnames.end(), itemName) == curSelectnames.end())
      cell->HideMatchInfo(itemName);
    if (complete)
      ShowFinishedItem(cell, itemName);
    else
      UpdateItemsInfo(itemName);
    return;
  }
  FindUIItem* cell = UpdateItemsInfo(itemName);
  if (complete) ShowFinishedItem(cell, itemName);
}

// The bubble shows one common name and the totals of the whole map, not the figures of this item.
// The rest follows ShowFoundBubble, with the flight and the counting left to FlyAndCount.
void UIGamePlay::ShowFindCoinInfo(Item* curitem, const std::string& itemName, GameType, bool) {
  MapController* map = MapController::Instance();
  UIEffectManager* fx = UIEffectManager::Instance();
  IsShowSelectInfo = true;
  if (ItemInfoNameText)
    ItemInfoNameText->SetText(StrDictionary::GetDictionaryString("500004", "Coin"));
  engine::SpritePtr sp = map ? map->GetItemSprite(itemName) : nullptr;
  if (ItemInfoImage) {
    ItemInfoImage->SetSprite(sp);
    ItemInfoImage->SetEnabled(sp != nullptr);
    ItemInfoImage->SetPreserveAspect(true);
    if (auto* rt = ItemInfoImage->rectTransform())
      rt->SetSizeDelta(FindUIItem::PictureBox(sp.get()));
  }
  const int32_t found = map ? map->AllFindCount : 0, all = map ? map->AllCount : 0;
  const bool remaining = found < all;
  if (remaining && ItemInfoCountText)
    ItemInfoCountText->SetText(engine::Format("{0}/{1}", found, all));
  Group(ItemInfoCountGroup.Get(), remaining);
  Group(ItemInfoCompleteGroup.Get(), !remaining);
  // Both flags are cleared at the tap and not at the landing, so they are already off during the
  // pop-up and the flight that still come before UpdateAllCount.
  if (!remaining) IsShowLimitTime = IsCalUsedTime = false;  // every coin item found
  if (SoundManager* s = Sound()) s->PlayFindSound();
  const engine::Vec3 p =
      InterfacePosOfWorld(curitem ? curitem->transform()->position() : engine::Vec3{});
  if (ItemInfoAnimator) PlaceAtEffectPoint(ItemInfoAnimator->transform(), p);
  Play(ItemInfoAnimator.Get(), "Show");
  FlyAndCount(fx ? fx->ShowCoinItemScale(sp, p, true) : nullptr, itemName);
  AfterFind();
}

bool UIGamePlay::ShowFindCatInfo(Item*, const std::string& itemName, GameType, bool) {
  // The combo is judged before the counters move, since UpdateAllCount can end the level. There is
  // no flight in this mode, so the count is raised at once, and the caller gets the combo result.
  const bool iscombo = CheckCombo();
  UpdateTypeFindInfo(itemName, 1);
  UpdateAllCount();
  if (GameManager* gm = GameManager::Instance()) gm->CheckDownloadNextLevelRes();
  AfterFind();
  return iscombo;
}

// The quest item flies to curPeoItem instead of the strip and leaves the level counters alone. The
// camera is held from the tap until the quest reports that it is done.
void UIGamePlay::ShowFindMissingItem(Item* curitem, const std::string& itemName) {
  UIEffectManager* fx = UIEffectManager::Instance();
  CameraController* camera = CameraController::Instance();
  const auto* picture = Part(Parts->MissingGetItemSprite, "missing-item quest");
  engine::SpritePtr sp = picture ? (*picture)(itemName) : nullptr;
  const engine::Vec3 p = InterfacePosOfWorld(curitem ? curitem->GetPos() : engine::Vec3{});
  engine::Vec3 end{};
  if (fx && curPeoItem) end = fx->GetUIPosByUICamera(curPeoItem->transform()->position());
  end.y += kFlyRaise;
  if (camera) camera->SetStopState(true);
  engine::Ref<FlyItem> fly(fx ? fx->ShowItemScale(sp, p, false) : nullptr);
  engine::Ref<UIGamePlay> self(this);
  Tools::StartDelayShow(this, kPopTime, [self, itemName, fly, end] {
    auto land = [self, itemName] {
      if (!self) return;
      // Captures nothing, so the quest may call it at any later time, even after this screen is
      // gone.
      auto release = [] {
        if (CameraController* c = CameraController::Instance()) c->SetStopState(false);
      };
      if (auto* f = Part(Parts->MissingOnFindItem, "missing-item quest"))
        (*f)(itemName, release);
      else
        release();
    };
    if (fly)
      fly->PlayFly(end, land);
    else
      land();
  });
  AfterFind();
}

void UIGamePlay::ShowFindCoinItem(Item* curitem, const std::string& itemName) {
  AfterFind();
  // A name ending in "_Video" opens the coin bag and pays nothing here. The length is tested first
  // because size() - 6 would wrap round for a shorter name and compare would throw.
  if (itemName.size() >= 6 && itemName.compare(itemName.size() - 6, 6, "_Video") == 0) {
    if (UIFindCoin* bag = ui_findcoin()) bag->ShowUI(nullptr);
    return;
  }
  MapController* map = MapController::Instance();
  UIEffectManager* fx = UIEffectManager::Instance();
  engine::SpritePtr sp = map ? map->GetCoinItemSprite(itemName) : nullptr;
  const engine::Vec3 p = InterfacePosOfWorld(curitem ? curitem->GetPos() : engine::Vec3{});
  engine::Ref<FlyItem> fly(fx ? fx->ShowFindCoinScale(sp, p) : nullptr);
  const bool folded = isInFolder;
  // With the panel folded, the coin counter is brought up for the flight. The landing takes it
  // down again.
  if (folded) SetTopCoinState(true, true, 0.3f);
  // Paid at the tap; the flight only shows it.
  const int32_t reward = std::max(0, ConfigInfo::GetInt("FindSingleCoinReward", 5));
  UserInfor::SetCoin(UserInfor::Coin() + reward);
  if (MenuController* menu = MenuController::Instance()) menu->UpdateCoin();
  // Folded, the top bar is away: the coin goes to the counter that shows.
  engine::Transform* icon = folded && coinIconTrans2 ? coinIconTrans2.Get() : coinIconTrans.Get();
  const engine::Vec3 end = fx && icon ? fx->GetUIPosByUICamera(icon->position()) : engine::Vec3{};
  engine::Ref<UIGamePlay> self(this);
  Tools::StartDelayShow(this, kPopTime, [self, fly, end, reward, folded] {
    // The stored amount has already changed; the landing brings the counter up to it and reports
    // the same reward to the missions.
    auto land = [self, reward, folded] {
      if (!self) return;
      if (UIEffectManager* f = UIEffectManager::Instance()) f->ShowGetFindCoinEffect();
      self->UpdateCoin();
      if (MissionController* missions = MissionController::Instance())
        missions->OnMissionUpdate(MissionType::GetCoin, reward);
      if (!folded) return;
      // The counter stays up for 0.3 s after the landing. The fold state is tested again because
      // the player may have unfolded the panel meanwhile, and then the counter must stay.
      Tools::StartDelayShow(self.Get(), 0.3f, [self] {
        if (self && self->isInFolder) self->SetTopCoinState(false, true, 0.3f);
      });
    };
    if (fly)
      fly->PlayFly(end, land);
    else
      land();
  });
}

void UIGamePlay::ShowLimitMissionInfo(Item*, const std::string&) {
  if (SoundManager* s = Sound()) s->PlayFindSound();
  GameManager* gm = GameManager::Instance();
  LimitMissionController* limit = LimitMissionController::Instance();
  // Without a running level the id is 0. If no mission is found for the id, a warning is logged
  // and neither the button nor the popup is shown.
  const int32_t id = gm && gm->curLevelData ? gm->curLevelData->ID : 0;
  if (auto mission = limit ? limit->GetMissionData(id) : nullptr) {
    if (auto* f = Part(Parts->LimitMissionShowItem, "limit-mission button"))
      (*f)(mission->Group, true);
    if (auto* f = Part(Parts->LimitMissionShowUI, "limit-mission popup")) (*f)(mission);
  } else {
    PVLog::LogWarning("Limit-mission trigger found on level " + std::to_string(id) +
                      " without its mission");
  }
  AfterFind();
}

void UIGamePlay::UpdateTypeFindInfo(const std::string& findname, int32_t addnum) {
  // A name not yet in the map starts at 0. OnWrapItem reads this sum when a cell is filled, so
  // each find must be added once: 1 for a single item, 2 for a pair.
  TempTypeFindDic[findname] += addnum;
}

// ---- misses ----

void UIGamePlay::ShowMiss(engine::Vec3 mousepos) {
  if (!CanClickBtn()) return;
  if (mode == GameType::FindCat) {
    // On cat level 1 the first miss already costs a life. From level 2 on it is absorbed, and the
    // early return also keeps the combo.
    if (isFirstMiss && UserInfor::CatLevel() > 1) {
      // The first miss of a cat level is forgiven, and shows nothing.
      isFirstMiss = false;
      if (LevelController* progress = LevelController::Instance()) progress->ShowMiss();
      return;
    }
    // A miss that comes sooner than MissDeltaTime after the last counted one is dropped whole: no
    // life, no sound, no combo reset. Dropped misses do not move lastMissTime, so steady fast
    // tapping still costs a life once the interval is over. Unscaled time keeps this independent
    // of the game's time scale.
    const float now = static_cast<float>(engine::Time::UnscaledTime());
    if (now - lastMissTime < GameDefine::MissDeltaTime) return;
    lastMissTime = now;
    ReduceLife();
    if (SoundManager* s = Sound()) s->PlayMissCatSound();
  } else if (SoundManager* s = Sound()) {
    s->PlayMissSound();
  }
  // In the other modes a miss costs no life, but it reaches this point as well and gives the same
  // shake and mark.
  ComboCounter = 0;
  Platform::VibrateMid();
  if (UIEffectManager* fx = UIEffectManager::Instance(); fx && MissAnimator)
    PlaceAtEffectPoint(MissAnimator->transform(), fx->GetUIPosByScreen({mousepos.x, mousepos.y}));
  Play(MissAnimator.Get(), "Show");
}

// ---- find box and missions ----

void UIGamePlay::CheckBoxReward() {
  engine::Ref<UIGamePlay> self(this);
  // The pending state is cleared when the claim closes, not when it opens. Without a find box it
  // is cleared at once, or it would stay pending for the rest of the level.
  auto cleared = [self] {
    if (!self) return;
    self->isShowBoxReward = false;
    self->boxRewardItemName.clear();
  };
  if (auto* f = Part(Parts->BoxCheckShowCollect, "find box"))
    (*f)(cleared);
  else
    cleared();
}

void UIGamePlay::OnClickRewardBox() {
  if (!CanClickBtn()) return;
  if (SoundManager* s = Sound()) s->PlayButtonSound();
  if (auto* f = Part(Parts->BoxShowProgressUI, "find box"))
    (*f)([] {
      if (auto* bar = Part(Parts->BoxUpdateSlider, "find box")) (*bar)();
    });
}

void UIGamePlay::OnMissionTips() {
  MissionController* missions = MissionController::Instance();
  if (!missions || !missions->isHaveMission()) return;
  if (auto* f = Part(Parts->MissionUpdateTips, "mission button")) (*f)(true, isInFolder);
}

void UIGamePlay::OnMissionClaim() {
  MissionController* missions = MissionController::Instance();
  if (!missions) return;
  if (missions->IsMissionFinished()) {
    // Without the mission button's own hide step, the object's canvas group is switched off
    // directly.
    if (auto* f = Part(Parts->MissionHideItem, "mission button"))
      (*f)();
    else if (curMissionItem)
      Group(curMissionItem->gameObject()->GetComponent<engine::CanvasGroup>(), false);
  }
  if (missions->isHaveMission())
    if (auto* f = Part(Parts->MissionUpdateTips, "mission button")) (*f)(false, false);
}

// ---- the strip ----

FindUIItem* UIGamePlay::CellAt(size_t slot) const {
  // Null stands for a slot past the end, an empty slot or an object without the cell component, so
  // callers have one thing to test.
  if (slot >= itemUIList.size() || !itemUIList[slot]) return nullptr;
  return itemUIList[slot]->GetComponent<FindUIItem>();
}

// index is the slot of the row object and realIndex the entry it shows; cells are reused, so the
// two differ after scrolling. Entries outside 0 to AllItemNameCount - 1 are ignored. The count is
// looked up with find, which adds no empty entry for a name not yet found.
void UIGamePlay::OnWrapItem(int32_t index, int32_t realIndex) {
  if (realIndex < 0 || realIndex >= AllItemNameCount) return;
  FindUIItem* cell = index >= 0 ? CellAt(static_cast<size_t>(index)) : nullptr;
  if (!cell) return;
  const std::string name = EntryName(realIndex);
  auto it = TempTypeFindDic.find(name);
  cell->UpdateInfo(realIndex, name, it == TempTypeFindDic.end() ? 0 : it->second, &curSelectnames);
}

// Each cell keeps its entry number and is filled again from the lists. If C leaves A, B, C, D, the
// cell at entry 2 now shows D. Call this after any change to the lists.
void UIGamePlay::refreshItems() {
  for (size_t i = 0; i < itemUIList.size(); ++i)
    if (FindUIItem* cell = CellAt(i)) OnWrapItem(static_cast<int32_t>(i), cell->RealIndex);
}

// Stops at the first cell that accepts the name and returns it. Null means that no cell shows the
// name, for example because it is scrolled out of reach.
FindUIItem* UIGamePlay::UpdateItemsInfo(const std::string& itemname) {
  for (size_t i = 0; i < itemUIList.size(); ++i)
    if (FindUIItem* cell = CellAt(i); cell && cell->RealIndex < AllItemNameCount)
      if (FindUIItem* shown = cell->UpdateFindInfo(itemname, true, -1)) return shown;
  return nullptr;
}

FindUIItem* UIGamePlay::GetUIitemByName(const std::string& itemname) const {
  for (size_t i = 0; i < itemUIList.size(); ++i)
    if (FindUIItem* cell = CellAt(i);
        cell && cell->RealIndex < AllItemNameCount && cell->curItemName == itemname)
      return cell;
  return nullptr;
}

engine::Vec3 UIGamePlay::GetItemUIPos(const std::string& itemname) const {
  if (FindUIItem* cell = GetUIitemByName(itemname))
    return cell->curImage ? cell->curImage->transform()->position() : cell->transform()->position();
  return curItemWrap ? curItemWrap->transform()->position() : engine::Vec3{};
}

// Cell positions are local to the strip's content, while the flying cells may hang under another
// parent; the way round through world space makes the two comparable. Without a parent or content
// the point is returned unchanged.
engine::Vec3 UIGamePlay::StripToParentOf(engine::Transform* t, engine::Vec3 stripLocal) const {
  engine::Transform* content =
      curItemWrap && curItemWrap->AreaRect ? curItemWrap->AreaRect->transform() : nullptr;
  if (!t || !content || !t->parent()) return stripLocal;
  return t->parent()->InverseTransformPoint(content->TransformPoint(stripLocal));
}

void UIGamePlay::ShowFinishedItem(FindUIItem* uiitem, const std::string& itemname) {
  // A name leaves once: a later landing of the same name finds it already gone.
  auto it = std::find(curItemNameList.begin(), curItemNameList.end(), itemname);
  if (it == curItemNameList.end()) return;
  engine::Ref<UIGamePlay> self(this);
  // Moves the name from the open list to the completed one, which the map shares. The duplicate
  // test keeps a name from appearing twice behind the rest.
  auto moveName = [self, itemname] {
    if (!self) return;
    std::erase(self->curItemNameList, itemname);
    if (auto* done = self->finishedItemNameList;
        done && std::find(done->begin(), done->end(), itemname) == done->end())
      done->push_back(itemname);
  };
  auto refresh = [self] {
    if (self) self->refreshItems();
  };
  // With no cell on show there is nothing to animate, but the lists must still change.
  if (!uiitem || !curItemWrap) {
    moveName();
    refreshItems();
    return;
  }
  const engine::Vec3 start = uiitem->transform()->localPosition();
  float viewWidth = 0;
  if (curItemWrap->viewRect) viewWidth = curItemWrap->viewRect->rect().width;
  // The flight goes one view width to the right, which takes it out of sight, but not past the
  // centre of the last slot. With a width of 600, MaxAreaSize 2000 and ItemSize 100, a cell at 150
  // flies to 750, and one at 1500 stops at 1950.
  const float lastSlot = curItemWrap->MaxAreaSize - curItemWrap->ItemSize / 2;
  const engine::Vec3 end{std::min(start.x + viewWidth, lastSlot), 0, 0};
  if (mode == GameType::Match) {
    FindUIItem* fly = GetMatchFlyItem();
    // The start point was read above; now the real cell is hidden so that it does not show beside
    // its flying copy. In Match the lists change when the flight ends, in the other modes before
    // it starts.
    uiitem->InitHide();
    if (!fly) {
      moveName();
      refreshItems();
      return;
    }
    fly->completeMatchInfo(StripToParentOf(fly->transform(), start),
                           StripToParentOf(fly->transform(), end), itemname, [moveName, refresh] {
                             moveName();
                             refresh();
                           });
    return;
  }
  moveName();
  uiitem->InitHide();
  FindUIItem* spare =
      FinishedItem ? FinishedItem->gameObject()->GetComponent<FindUIItem>() : nullptr;
  if (!spare) {
    refreshItems();
    return;
  }
  spare->ShowFlyItem(StripToParentOf(spare->transform(), start),
                     StripToParentOf(spare->transform(), end), itemname, refresh);
}

// Takes the first flying cell that is idle. When all are busy the first one is copied, and the
// copy stays in MatchItems for later flights, so the pool grows to the largest number in the air
// at once.
FindUIItem* UIGamePlay::GetMatchFlyItem() {
  for (const auto& go : MatchItems)
    if (FindUIItem* cell = go ? go->GetComponent<FindUIItem>() : nullptr; cell && !cell->IsFly())
      return cell;
  if (MatchItems.empty() || !MatchItems.front()) return nullptr;
  engine::GameObject* first = MatchItems.front().Get();
  engine::Transform* parent = first->transform()->parent();
  engine::GameObject* copy =
      engine::ObjectTemplate::Copy(first, parent ? parent->gameObject() : nullptr);
  if (!copy) return nullptr;
  copy->transform()->SetAsFirstSibling();
  MatchItems.emplace_back(copy);
  return copy->GetComponent<FindUIItem>();
}

void UIGamePlay::updateMatchItemAdd(const std::string& itemname) {
  // The cell is looked up when the flight arrives, because the strip may have been rearranged
  // since it started.
  if (FindUIItem* cell = GetUIitemByName(itemname)) cell->addMatchInfo(itemname, &curSelectnames);
}

void UIGamePlay::ShowMatchSelectItem(const MapItemInfo& curinfo,
                                     const std::vector<std::string>& selectnames) {
  // The routine takes its name and list by value: it can be suspended by a wait, and the caller's
  // references may be gone by then.
  StartRoutine(ShowMatchSelectItemIE(curinfo.itemName, selectnames));
}

// Brings the chosen name to the front: its picture flies there, the strip scrolls back to the
// start, the list is reordered and the visible cells are shifted to match.
engine::Routine UIGamePlay::ShowMatchSelectItemIE(std::string name,
                                                  std::vector<std::string> selectnames) {
  curSelectnames = std::move(selectnames);
  // Searches anew at each call, since a landing may change the list during the wait below.
  const auto index = [&]() -> int32_t {
    auto it = std::find(curItemNameList.begin(), curItemNameList.end(), name);
    return it == curItemNameList.end() ? -1 : static_cast<int32_t>(it - curItemNameList.begin());
  };
  // Centre of the first slot in the strip's content: with StartValue 20 and ItemSize 100 this is
  // 70.
  const float first = curItemWrap ? curItemWrap->StartValue + curItemWrap->ItemSize / 2 : 0;
  const float slot = curItemWrap ? curItemWrap->ItemSize : 0;
  engine::Ref<UIGamePlay> self(this);
  auto flyToFront = [self, name, first](engine::Vec3 from) {
    FindUIItem* fly = self->GetMatchFlyItem();
    auto arrived = [self, name] {
      if (self) self->updateMatchItemAdd(name);
    };
    if (!fly) return arrived();
    fly->ShowMatchFlyItem(self->StripToParentOf(fly->transform(), from),
                          self->StripToParentOf(fly->transform(), {first, 0, 0}), name, 0.6f,
                          arrived);
  };

  // 2. The chosen name's cell flies to the front.
  const int32_t a = index();
  // Remembers that the flight has started, so the last step does not send a second one. A single
  // name is already at the front and gets only its mark.
  bool flew = false;
  for (size_t i = 0; i < itemUIList.size(); ++i)
    if (FindUIItem* cell = CellAt(i); cell && a >= 0 && cell->RealIndex == a) {
      cell->InitHide();
      if (curItemNameList.size() > 1) {
        flyToFront(cell->transform()->localPosition());
        flew = true;
      }
      break;
    }
  // 3.
  const float wait = MoveToZeroItem(false);
  if (wait > 0) co_await engine::WaitForSeconds(wait);
  // 4.
  const int32_t r = index();
  // The name may have been completed and taken off the list during the scroll. Leaving here keeps
  // the erase below inside the list.
  if (r < 0) co_return;
  curItemNameList.erase(curItemNameList.begin() + r);
  curItemNameList.insert(curItemNameList.begin(), name);
  // 5. The cells before it shift one slot right; its own cell (or the last one) becomes entry 0.
  int32_t front = -1, highest = -1;
  for (size_t i = 0; i < itemUIList.size(); ++i) {
    FindUIItem* cell = CellAt(i);
    if (!cell || cell->RealIndex >= AllItemNameCount) continue;
    if (cell->RealIndex == r) front = static_cast<int32_t>(i);
    if (highest < 0 || cell->RealIndex > CellAt(static_cast<size_t>(highest))->RealIndex)
      highest = static_cast<int32_t>(i);
  }
  if (front < 0) front = highest;
  engine::Vec3 formerPos{};
  for (size_t i = 0; i < itemUIList.size(); ++i) {
    FindUIItem* cell = CellAt(i);
    // Entries behind the old place keep their numbers when a name moves to the front, so their
    // cells are left alone.
    if (!cell || static_cast<int32_t>(i) == front || cell->RealIndex >= r) continue;
    OnWrapItem(static_cast<int32_t>(i), cell->RealIndex + 1);
    cell->NextMoveAnima(slot, 0.6f);
  }
  if (front >= 0) {
    FindUIItem* cell = CellAt(static_cast<size_t>(front));
    // Read before UpdateItem gives the cell entry 0; the flight below starts from the old place if
    // none has started yet.
    formerPos = cell->transform()->localPosition();
    if (curItemWrap) curItemWrap->UpdateItem(front, 0);
    cell->InitHide();
  }
  // 6.
  if (!flew) {
    if (curItemNameList.size() > 1)
      flyToFront(formerPos);
    else
      updateMatchItemAdd(name);
  }
}

void UIGamePlay::StopMatchItemAnima(const std::string& curMatchname) {
  if (curMatchname.empty()) return;
  for (size_t i = 0; i < itemUIList.size(); ++i)
    if (FindUIItem* cell = CellAt(i)) cell->HideMatchInfo(curMatchname);
}

void UIGamePlay::MoveToSelectItem(const std::string& itemname, std::function<void()> OnMoveFinsh,
                                  bool isdir) {
  // Looks in the open names first, then in the completed ones, which lie behind them: with 6 open
  // names, the second completed one is entry 7. An unknown name stays at -1 and scrolls to the
  // start.
  int32_t a = -1;
  if (auto it = std::find(curItemNameList.begin(), curItemNameList.end(), itemname);
      it != curItemNameList.end()) {
    a = static_cast<int32_t>(it - curItemNameList.begin());
  } else if (finishedItemNameList) {
    const auto& done = *finishedItemNameList;
    if (auto d = std::find(done.begin(), done.end(), itemname); d != done.end())
      a = static_cast<int32_t>(curItemNameList.size() + (d - done.begin()));
  }
  if (curItemWrap && curItemWrap->ItemSize > 0) {
    const float view = curItemWrap->viewRect ? curItemWrap->viewRect->rect().width : 0;
    const auto v = static_cast<int32_t>(view / curItemWrap->ItemSize);
    // h is the number of entries kept to the left, so the name lands near the middle. With a view
    // of 1000 and ItemSize 100, v is 10 and h is 4; of 20 entries, 10 gives target 6, 18 gives 16
    // and 3 gives 0. If all entries fit, the target is 0.
    const int32_t h = std::max(2, v / 2 - 1);
    int32_t target = 0;
    if (AllItemNameCount > v && a >= h)
      target = (a < AllItemNameCount - h ? a : AllItemNameCount) - h;
    curItemWrap->MoveToPos(target, isdir ? 0 : kPopTime, true, nullptr);
  }
  // The callback is timed here and not handed to MoveToPos, so it also runs when there is no
  // strip; finds depend on it for their counting.
  if (!OnMoveFinsh) return;
  if (isdir)
    OnMoveFinsh();
  else
    Tools::StartDelayShow(this, kPopTime, std::move(OnMoveFinsh));
}

float UIGamePlay::MoveToZeroItem(bool isdir) {
  if (!curItemWrap || !curItemWrap->AreaRect) return 0;
  // Must be read before MoveToPos, which can move the strip at once. With ItemSize 100, a way of
  // 80 returns 0 and one of 250 returns 0.2, so the Match routine does not wait for a barely
  // visible scroll.
  const float before = curItemWrap->AreaRect->transform()->localPosition().x;
  const float time = isdir ? 0 : 0.2f;
  const float target = curItemWrap->MoveToPos(0, time, true, nullptr);
  return std::abs(before - target) <= curItemWrap->ItemSize ? 0 : time;
}

// ---- the name bubble ----

void UIGamePlay::OnClickItem(FindUIItem* item) {
  if (!item) return;
  ShowSelectName(item);
  engine::Ref<UIGamePlay> self(this);
  // During the scroll isShowName lets UpdateNamePos carry the bubble along with the cell. Clearing
  // it afterwards stops the following; the bubble itself stays until HideSelectNameInfo.
  MoveToSelectItem(
      item->curItemName,
      [self] {
        if (self) self->isShowName = false;
      },
      false);
}

void UIGamePlay::ShowSelectName(FindUIItem* uiitem) {
  // A second tap on the same name leaves the bubble as it is instead of playing its entrance
  // again.
  if (!uiitem || curSelectName == uiitem->curItemName || !itemNameGroup) return;
  isShowName = true;
  ShowNameItemTra = uiitem->transform();
  engine::Transform* bubble = itemNameGroup->transform();
  NameItempos = bubble->parent()
                    ? bubble->parent()->InverseTransformPoint(uiitem->transform()->position())
                    : uiitem->transform()->position();
  if (itemNameText) itemNameText->SetText(ItemDisplayName(uiitem->curItemName));
  if (itemNameBgTra) {
    // The background follows the text; on the first entry a wide one is kept on screen.
    const engine::Vec2 size = itemNameBgTra->sizeDelta();
    // The text gets 60 of margin and at least 120 in all: a text of 40 gives 120, one of 200 gives
    // 260. On entry 0 the latter is moved right by (260 - 180) / 2 = 40.
    const float width =
        itemNameText ? std::max(120.0f, itemNameText->preferredWidth() + 60) : size.x;
    itemNameBgTra->SetSizeDelta({width, size.y});
    const float shift = uiitem->RealIndex == 0 && width > 180 ? (width - 180) / 2 : 0;
    const engine::Vec2 at = itemNameBgTra->anchoredPosition();
    itemNameBgTra->SetAnchoredPosition({shift, at.y});
  }
  // A scale tween still running from the previous name would work against the new one.
  engine::Tweens::Kill(bubble);
  bubble->SetLocalPosition(NameItempos + engine::Vec3{0, kBubbleRaise, 0});
  bubble->SetLocalScale({0.01f, 0.01f, 1});
  Group(itemNameGroup.Get(), true);
  engine::Tweens::Scale(bubble, 1, 0.3f).SetEase(engine::Ease::OutBack);
  curSelectName = uiitem->curItemName;
}

void UIGamePlay::UpdateNamePos() {
  if (!isShowName || !ShowNameItemTra || !itemNameGroup) return;
  engine::Transform* bubble = itemNameGroup->transform();
  NameItempos = bubble->parent()
                    ? bubble->parent()->InverseTransformPoint(ShowNameItemTra->position())
                    : ShowNameItemTra->position();
  bubble->SetLocalPosition(NameItempos + engine::Vec3{0, kBubbleRaise, 0});
}

void UIGamePlay::HideSelectNameInfo() {
  // Both are tested because isShowName is already false once the scroll has ended, while the
  // bubble is still up and curSelectName is still set.
  if (curSelectName.empty() && !isShowName) return;
  isShowName = false;
  curSelectName.clear();
  Group(itemNameGroup.Get(), false);
}

void UIGamePlay::HideSelectInfo() {
  // The flag limits the return to Idle to one time per bubble, however often this is called.
  if (!IsShowSelectInfo) return;
  IsShowSelectInfo = false;
  Play(ItemInfoAnimator.Get(), "Idle");
}

}  // namespace game
