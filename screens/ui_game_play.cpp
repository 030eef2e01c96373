/*
 * Drives the level screen. ShowUI resets the run's state, sets up the widgets of the current mode
 * and last fills the hook slots through which the director, the map and the camera call in.
 * StartPlay then starts the used-time clock and the strip's entrance, and Update hands the frame
 * time to Tick, which moves the clocks, the ad pacing and the coin counter. UpdateAllCount
 * compares the map's find count with AllCount and ends the level when they meet. IsCalUsedTime is
 * the shared gate: pausing or finishing clears it, which stops used time and ad pacing and blocks
 * the guarded buttons.
 */
#include "screens/ui_game_play.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/content/object_template.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/data/format.h"
#include "engine/input/input.h"
#include "engine/world/particle_system.h"
#include "features/event_controller.h"
#include "features/limit_mission_controller.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/game_setting_data.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"
#include "gameplay/select_circle_item.h"
#include "interface/game_hooks.h"
#include "interface/ui_banner.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "interface/ui_tips.h"
#include "menu/ui_setting.h"
#include "screens/find_ui_item.h"
#include "screens/level_panels.h"
#include "screens/level_popups.h"
#include "screens/level_screen_part.h"

namespace game {

namespace {

// This helper and the ones below skip a null widget, so a layout that leaves one out still runs.
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
void SetFill(engine::Image* img, float v) {
  if (img) img->SetFillAmount(v);
}
void SetColor(engine::Image* img, engine::Color c) {
  if (img) img->SetColor(c);
}
void Group(engine::CanvasGroup* g, bool show) {
  if (g) Tools::SetGroupState(g, show);
}
void GroupOf(engine::Component* c, bool show) {
  if (c) Group(c->gameObject()->GetComponent<engine::CanvasGroup>(), show);
}
// A share that stays 0 when there is nothing to divide by, so no NaN reaches a fill.
float Share(float part, float whole) { return whole > 0 ? part / whole : 0.0f; }

// The key doubles as the fallback text, so a missing translation shows up on screen as its key.
std::string Localized(const std::string& key) {
  return StrDictionary::GetDictionaryString(key, key);
}

// The localized title of a record, or an empty name (logged) when the record is missing.
template <class R>
std::string TitleOf(const R* record, const char* what) {
  if (record) return Localized(record->mTitle);
  PVLog::LogWarning(std::string("Level screen title: no ") + what + " record");
  return {};
}

// These modes count down from a limit. The event mode counts used time up instead, and
// StartLimitTime leaves the countdown off for it.
bool IsCountdownMode(GameType m) {
  return m == GameType::Coin || m == GameType::Challenge || m == GameType::Daily ||
         m == GameType::LimitMission;
}

// The screen whose answers fill the slots of the director, the map and the camera.
engine::Resettable<UIGamePlay*> hookOwner = nullptr;

using level_screen::Part;

// The running event as the event model has it; a test may stand in through EventInfoHook.
UIGamePlay::EventInfo CurrentEvent() {
  // The hook replaces the event model completely; without it and without a controller the result
  // keeps its defaults.
  if (UIGamePlay::EventInfoHook) return (*UIGamePlay::EventInfoHook)();
  UIGamePlay::EventInfo info;
  if (auto* events = EventController::Instance()) {
    info.event = events->curEventData.get();
    info.subLevel = events->curEventSubLevel;
    info.usedTime = events->curUsedTime;
    info.testLevelCount = static_cast<int32_t>(events->curLevelDataList.size());
  }
  return info;
}

void SetLocalX(engine::Transform* t, float x) {
  engine::Vec3 p = t->localPosition();
  p.x = x;
  t->SetLocalPosition(p);
}
void SetLocalY(engine::Transform* t, float y) {
  engine::Vec3 p = t->localPosition();
  p.y = y;
  t->SetLocalPosition(p);
}

}  // namespace

// ---- set-up ----

void UIGamePlay::Start() {
  UIBase::Start();
  if (HomeBtn) HomeBtn->onClick.AddListener([this] { OnClickHome(); });
  if (BackBtn) BackBtn->onClick.AddListener([this] { OnClickBack(); });
  if (SettingBtn) SettingBtn->onClick.AddListener([this] { OnClickSetting(); });
  if (FolderBtn) FolderBtn->onClick.AddListener([this] { OnClickFolder(); });
  if (MagnifierBtn) MagnifierBtn->onClick.AddListener([this] { OnClickMagnifier(); });
  if (CompassBtn) CompassBtn->onClick.AddListener([this] { OnClickCompass(); });
  // The rest positions are taken once, before a shake can move the clocks. SetTimeShake puts the
  // clocks back here when a shake ends.
  if (TimeTra) TimelocalPos = TimeTra->localPosition();
  if (RightLimitTimeTra) RightLimitTimelocalPos = RightLimitTimeTra->localPosition();
  CoinTimer.OnTimeChange = [this](float t) { CoinChange(t); };
  CoinTimer.OnTimeUp = [this] { CoinTimerFinish(); };
  started_ = true;
}

void UIGamePlay::OnDestroy() {
  // Covers a panel destroyed without being closed. After a normal close this does nothing, because
  // the screen no longer owns the hooks.
  InstallHooks(false);
  UIBase::OnDestroy();
}

void UIGamePlay::ShowUI() {
  UIBase::ShowUI();
  GameManager* gm = GameManager::Instance();
  MapController* map = MapController::Instance();
  // Without a manager the mode is None, and the mode switches below then fall to their default
  // branch.
  mode = gm ? gm->curGameType : GameType::None;

  // 2. Flags and the interstitial state.
  isInFolder = isMagnifierNoLimit = false;
  SetTimeShake(false);
  const bool findOrMatch = mode == GameType::Find || mode == GameType::Match;
  isCalAdTime = false;
  AdTime = AdBufferTime = LastAdTime = 0;
  AdDelayShow = false;
  isNewAdRule = findOrMatch;
  isNewAdRule2 = findOrMatch && *GameSettingData::IsNewAdRule;

  // 3. The item lists; the completed list is the map's own.
  curItemNameList = map ? map->SortItemNameList : std::vector<std::string>{};
  // A pointer into the map's list, not a copy, so finds the map adds later are seen by EntryName.
  // It is null without a map and must not outlive the map.
  finishedItemNameList = map ? &map->FinishedItemNames : nullptr;
  // Counted before InitStrip takes the finished names out, so it stays the size of the whole
  // strip, remaining and finished together.
  AllItemNameCount = static_cast<int32_t>(curItemNameList.size());
  TempTypeFindDic = map ? map->AllTypeFindDic : std::map<std::string, int32_t>{};
  AllCount = map ? map->AllCount : 0;
  curSelectnames.clear();

  // 4-6.
  NeedShowLifeTuto = PlayerprefsManager::Instance()->GetValueBool("TutorialLife", true);
  if (ComboTra)
    ComboTra->SetAnchoredPosition({0, *UIBanner::state == 1 ? *GameDefine::BannerHeight : 0.0f});
  IsShowLimitTime = IsCalUsedTime = isInTutorial = IsShowUsedTime = isShowBoxReward = false;
  isShowToolTips = false;
  boxRewardItemName.clear();
  IsShowSelectInfo = isShowName = false;
  curSelectName.clear();
  ShowNameItemTra = nullptr;
  lastMissTime = -100;
  // A tool video asked for in an earlier run now carries an old serial, so its answer no longer
  // fits this run.
  ++toolVideoSerial_;
  Group(itemNameGroup.Get(), false);
  mTotalUsedTime = 0;
  TotalLimitTime = mTotalLimitTime = 0;
  TotalSliderTime = tempLimitTime = 0;
  CalShowToolTime = CalShowToolVideoTime = 0;
  // No elapsed second equals -1, so the first updateUsedTime refreshes the stars even when the run
  // starts at 0 seconds.
  StarUpdateTime = -1;
  isFirstMiss = isFirstToolTips = true;
  ComboCounter = 0;
  ComboTime = 0;
  CoinTimer.stopTimer();

  // 7.
  if (auto* f = Part(Parts->HideToturial, "tutorial overlay")) (*f)();
  if (compassTool) compassTool->SetPause(false);
  UpdateBottomHeight();

  // 8.
  for (auto* g :
       {CoinGroup.Get(), FolderGroup.Get(), MagnifierCountGroup.Get(), BottomInfoGroup.Get()})
    Group(g, true);
  for (auto* g : {levelsGroup.Get(), StarGroup.Get(), RightTimeGroup.Get(),
                  RightLimitTimeGroup.Get(), OtherCoinGroup.Get(), MatchGroup.Get(),
                  LifeGroup.Get(), smallInfoGroup.Get(), TopCountGroup.Get()})
    Group(g, false);
  // The bars and the bottom panel at rest, unfolded.
  if (ButtomAnimaRoot) {
    // A fold tween still running would carry the panel away again after it is placed, so it is
    // killed first. The same holds for the arrow below.
    engine::Tweens::Kill(ButtomAnimaRoot.Get());
    SetLocalY(ButtomAnimaRoot.Get(), BottomPosY);
  }
  if (FolderBtn) {
    engine::Tweens::Kill(FolderBtn->transform());
    FolderBtn->transform()->SetLocalEulerAngles({0, 0, 0});
  }
  SetTopState(true, true);

  // 9. Side widgets.
  if (auto* f = Part(Parts->BoxCheckShow, "find box"))
    (*f)(mode);
  else
    GroupOf(curBoxItem.Get(), false);
  if (curPeoItem) {
    engine::Ref<UIGamePlay> self(this);
    // The button asks at tap time rather than storing an answer, so pausing or finishing the level
    // blocks it at once.
    curPeoItem->CanClick = [self] { return self && self->CanClickBtn(); };
    curPeoItem->OnClickPeoBtn = [] {
      if (auto* f = Part(Parts->MissingOnClickMissBtn, "missing-item quest")) (*f)();
    };
    curPeoItem->CurSp = []() -> engine::SpritePtr {
      if (auto* f = Part(Parts->MissingCurSp, "missing-item quest")) return (*f)();
      return nullptr;
    };
    curPeoItem->HidePeoItem();
  }
  if (auto* f = Part(Parts->LimitMissionHideItem, "limit-mission button"))
    (*f)(false);
  else
    GroupOf(curLimitMissionItem.Get(), false);
  StopCompass(true);
  UpdateMissionItem(true);

  // 10.
  MissionController::OnMissionComplete().RemoveListener(missionListener_);
  missionListener_ =
      MissionController::OnMissionComplete().AddListener([this] { OnMissionTips(); });

  // 11-12.
  Group(HomeGroup.Get(), mode != GameType::LimitMission);
  Group(BackGroup.Get(), mode == GameType::LimitMission);
  // The default for this run; the FindCat branch below lowers it to 15. It is a shared value, so
  // it has to be set again for each run.
  GameDefine::DeltaShowToolTipsTime = 30;

  // 13. The mode's own set-up.
  SetModeTitle();
  curEventData = nullptr;
  switch (mode) {
    case GameType::Find: {
      Group(ItemsGroup.Get(), true);
      Group(TimeGroup.Get(), false);
      if (!(gm && gm->IsInPremium))
        if (auto* f = Part(Parts->MissingStartLevel, "missing-item quest")) (*f)();
      const int32_t id = gm && gm->curLevelData ? gm->curLevelData->ID : 0;
      LimitMissionController* limit = LimitMissionController::Instance();
      if (limit && limit->CheckStartLimitMission(id))
        if (auto* f = Part(Parts->LimitMissionShowItem, "limit-mission button")) (*f)(id, true);
      break;
    }
    case GameType::Match:
      Group(ItemsGroup.Get(), true);
      Group(MatchGroup.Get(), true);
      UpdateMatchInfo(0);
      Group(TimeGroup.Get(), false);
      break;
    case GameType::Coin:
      Group(ItemsGroup.Get(), false);
      // Coins replace the item count set above. FoundCount switches to the coin tally in this mode
      // too, so both sides of the comparison count the same things.
      AllCount = map ? map->AllCoinCount : 0;
      StartCountdown(map && map->curMapLevelData ? map->curMapLevelData->limitTime : 0);
      break;
    case GameType::Event: {
      Group(ItemsGroup.Get(), true);
      Group(levelsGroup.Get(), true);
      Group(StarGroup.Get(), true);
      Group(RightTimeGroup.Get(), true);
      Group(TimeGroup.Get(), false);
      const EventInfo info = CurrentEvent();
      // The event record, the sub-level and the time already used must be in place before the star
      // and pip updates below, which read them.
      curEventData = info.event;
      curSubLevel = info.subLevel;
      mTotalUsedTime = info.usedTime;
      // The flag forces the text out although IsShowUsedTime is still false. The clock then stands
      // at the carried-over time until the strip has entered.
      updateUsedTime(true);
      UpdateStarInfo();
      int32_t levels = curEventData ? curEventData->mAllLevel : 0;
      // A test level takes its pip count from the loaded level list, not from the event record.
      if (map && map->isTestLevel()) levels = info.testLevelCount;
      InitLevelInfo(levels, curSubLevel);
      break;
    }
    case GameType::Challenge:
    case GameType::LimitMission:
      Group(ItemsGroup.Get(), false);
      StartCountdown(map ? map->limitTime : 0);
      break;
    case GameType::Daily: {
      const bool gray = gm && gm->IsGrayMap;
      Group(ItemsGroup.Get(), gray);
      Group(RightLimitTimeGroup.Get(), gray);
      StartCountdown(map ? map->limitTime : 0);
      // Has to come after StartCountdown, which always shows this group. On a gray map the clock
      // at the right is used and this one is hidden again.
      Group(TimeGroup.Get(), !gray);
      break;
    }
    case GameType::FindCat:
      for (auto* g : {CoinGroup.Get(), ItemsGroup.Get(), TimeGroup.Get(), CompassBtnGroup.Get()})
        Group(g, false);
      Group(LifeGroup.Get(), true);
      GameDefine::DeltaShowToolTipsTime = 15;
      // The magnifier takes the compass's place.
      if (MagnifierBtn) {
        engine::Transform* t = MagnifierBtn->transform();
        SetLocalY(t, t->localPosition().y - 164);
      }
      SetCatUIState();
      SetCatLives();
      if (UserInfor::CatLevel() == 1 &&
          PlayerprefsManager::Instance()->GetValueBool(PrefsConstantVar::Tutorial, true)) {
        isMagnifierNoLimit = true;
        Group(MagnifierCountGroup.Get(), false);
      }
      break;
    default:
      break;
  }

  // 14-16.
  if (FindUIItem* spare =
          FinishedItem ? FinishedItem->gameObject()->GetComponent<FindUIItem>() : nullptr)
    spare->InitHide();
  // Runs after the mode set-up because it needs the final AllCount and, for an event, the pips and
  // sub-level.
  UpdateAllCount();
  InitStrip();
  UpdateCoin();
  UpdateToolsInfo();
  // Last on purpose: once the slots are filled, the map and the director can call in, and they
  // should find the lists and counts ready.
  InstallHooks(true);
}

void UIGamePlay::OnCloseUI() {
  InstallHooks(false);
  ++toolVideoSerial_;  // a late video answer pays nothing
  SetTimeShake(false);
  MissionController::OnMissionComplete().RemoveListener(missionListener_);
  missionListener_ = 0;
  UIBase::OnCloseUI();
}

// Prepares the scrolling item strip for the modes that list their items. The finished names are
// dropped from this screen's own copy, not from the map's list, and EntryName appends them again
// behind the remaining ones.
void UIGamePlay::InitStrip() {
  itemUIList.clear();
  GameManager* gm = GameManager::Instance();
  if (!(mode == GameType::Find || mode == GameType::Match || mode == GameType::Event ||
        (gm && gm->IsGrayMap)))
    return;
  if (finishedItemNameList) {
    const auto& done = *finishedItemNameList;
    std::erase_if(curItemNameList, [&](const std::string& n) {
      return std::find(done.begin(), done.end(), n) != done.end();
    });
  }
  if (!curItemWrap) return;
  // Match gets a row for every name, so none is recycled while scrolling. The other modes cycle 12
  // rows through the whole list.
  curItemWrap->LoopNum = mode == GameType::Match ? AllItemNameCount : 12;
  engine::Ref<UIGamePlay> self(this);
  for (engine::Transform* row : curItemWrap->InitWarp<engine::Transform>(
           AllItemNameCount,
           [self](int32_t index, int32_t realIndex) {
             if (self) self->OnWrapItem(index, realIndex);
           },
           false))
    itemUIList.push_back(row->gameObject());
  curItemWrap->ResetPos(true);
  // Tap handlers go on after the rows exist; a row without a cell component is passed over.
  for (const auto& row : itemUIList)
    if (FindUIItem* cell = row ? row->GetComponent<FindUIItem>() : nullptr)
      cell->InitClickCallBack([self](FindUIItem* c) {
        if (self) self->OnClickItem(c);
      });
}

// Maps a strip position to a name: remaining names first, then finished ones. With 10 names of
// which 3 are finished, positions 0 to 6 read the remaining list, 7 to 9 read finished entries 0
// to 2, and 10 gives an empty name.
std::string UIGamePlay::EntryName(int32_t realIndex) const {
  const auto remaining = static_cast<int32_t>(curItemNameList.size());
  if (realIndex < remaining) return curItemNameList[static_cast<size_t>(realIndex)];
  const int32_t done = realIndex - remaining;
  if (finishedItemNameList && done < static_cast<int32_t>(finishedItemNameList->size()))
    return (*finishedItemNameList)[static_cast<size_t>(done)];
  return {};
}

// Restores the lives of a saved cat level. The defaults are set first and stay when there is no
// manager, no level record or no save.
void UIGamePlay::SetCatLives() {
  GameManager* gm = GameManager::Instance();
  LevelController* progress = LevelController::Instance();
  curLife = GameDefine::MaxLife;
  isFirstMiss = true;
  if (gm && progress && gm->curCatLevelData) {
    if (auto save = progress->GetSaveLevelData(gm->curCatLevelData.get())) {
      curLife = save->life;
      // Kept from the save even when the lives are refilled below, so a fresh set of lives does
      // not reset the first-miss state.
      isFirstMiss = save->isFirstMiss == 1;
      // Used-up lives or a record that holds no finds start afresh.
      if (curLife < 1 || !save->FindItemIndexList || save->FindItemIndexList->empty())
        curLife = GameDefine::MaxLife;
    }
  }
  SetText(LifeText.Get(), std::to_string(curLife));
}

// Puts the screen in the folded state without animation and hides the folder button, so the player
// cannot unfold it. The count moves to the top bar, which is why the top bars stay in view here,
// unlike in OnClickFolder.
void UIGamePlay::SetCatUIState() {
  isInFolder = true;
  if (FolderBtn) FolderBtn->transform()->SetLocalEulerAngles({0, 0, 180});
  if (ButtomAnimaRoot) SetLocalY(ButtomAnimaRoot.Get(), BottomPosY - BottomUIHeigh);
  Group(smallInfoGroup.Get(), false);
  Group(smallTimeGroup.Get(), false);
  Group(TopCountGroup.Get(), true);
  SetTopState(true, true);
  Group(FolderGroup.Get(), false);
  Group(BottomInfoGroup.Get(), false);
}

// Hides the mission button in the limit-mission and cat modes, and also when there is no mission
// or it is finished. If the mission part is missing, the widget's group is switched directly, so
// it still ends up in the right state.
void UIGamePlay::UpdateMissionItem(bool isanimation) {
  MissionController* missions = MissionController::Instance();
  const bool hide = mode == GameType::LimitMission || mode == GameType::FindCat || !missions ||
                    !missions->isHaveMission() || missions->IsMissionFinished();
  if (hide) {
    if (auto* f = Part(Parts->MissionHideItem, "mission button"))
      (*f)();
    else
      GroupOf(curMissionItem.Get(), false);
    return;
  }
  if (auto* f = Part(Parts->MissionShowItem, "mission button"))
    (*f)(isanimation);
  else
    GroupOf(curMissionItem.Get(), true);
}

// Makes the row of pips match the level count. The row grows when needed but never shrinks: with 3
// pips and 5 levels two copies are made, and a later event with 4 levels only switches the fifth
// off.
void UIGamePlay::InitLevelInfo(int32_t levelcount, int32_t curlevelindex) {
  if (levelItems.empty() || !levelItems.front()) return;
  engine::GameObject* first = levelItems.front().Get();
  engine::GameObject* parent =
      levelsGroup ? levelsGroup->gameObject() : first->transform()->parent()->gameObject();
  while (static_cast<int32_t>(levelItems.size()) < levelcount) {
    // Rebuilt from the template, so the copy keeps its layout and drawing parts.
    engine::GameObject* pip = engine::ObjectTemplate::Copy(first, parent);
    // A failed copy leaves the size unchanged, so without this break the loop would never end.
    if (!pip) break;
    pip->SetAsLastSibling();
    levelItems.emplace_back(pip);
  }
  for (size_t i = 0; i < levelItems.size(); ++i) {
    engine::GameObject* pip = levelItems[i].Get();
    if (!pip) continue;
    const bool used = static_cast<int32_t>(i) < levelcount;
    pip->SetActive(used);
    if (!used) continue;
    if (auto* f = Part(Parts->PipInit, "event pips")) {
      (*f)(pip, static_cast<int32_t>(i), curlevelindex);
    } else if (auto* img = pip->GetComponent<engine::Image>()) {
      // Plain pips: played, current and still to come.
      const int32_t k = static_cast<int32_t>(i);
      // Compared by index: with current index 2, pips 0 and 1 are drawn as played, 2 as current,
      // and from 3 on as still to come.
      img->SetColor(k < curlevelindex    ? engine::Color{0.58f, 0.38f, 0.89f, 1}
                    : k == curlevelindex ? engine::Color{1, 0.8f, 0.2f, 1}
                                         : engine::Color{1, 1, 1, 0.45f});
    }
  }
}

void UIGamePlay::UpdateLevelInfo(float progress) {
  for (const auto& pip : levelItems)
    if (pip && pip->activeSelf())
      if (auto* f = Part(Parts->PipUpdate, "event pips")) (*f)(pip.Get(), curSubLevel, progress);
}

// Fills or clears the shared slots by which other classes reach this screen. A slot added to the
// filling half needs its line in the clearing half too, or it keeps pointing at a closed screen.
void UIGamePlay::InstallHooks(bool on) {
  // Only the live screen clears the slots: a new level's screen may already have set them.
  if (!on) {
    // If screen B filled the slots while A was still closing, A finds B as the owner here and
    // leaves B's hooks alone.
    if (hookOwner.get() != this) return;
    hookOwner = nullptr;
    DirectorHooks::GamePlayStartPlay = nullptr;
    DirectorHooks::GamePlayTotalUsedTime = nullptr;
    LevelController::LevelScreenUsedTime = nullptr;
    DirectorHooks::GamePlayUpdateCoinWithTime = nullptr;
    DirectorHooks::GamePlayResetInterAdTime = nullptr;
    DirectorHooks::GamePlayResetInterAdNew = nullptr;
    DirectorHooks::GamePlayCanShowPopRate = nullptr;
    DirectorHooks::GamePlayCoinIconPos = nullptr;
    GameHooks::SetPauseState = nullptr;
    GameHooks::GamePlayShowGetCoinEffect = nullptr;
    GameHooks::GamePlayShowFindCoinEffect = nullptr;
    CameraController::BottomUIHeighHook = nullptr;
    MapLinks::LevelScreen->ShowFindInfo = nullptr;
    MapLinks::LevelScreen->ShowFindCoinInfo = nullptr;
    MapLinks::LevelScreen->ShowFindCatInfo = nullptr;
    MapLinks::LevelScreen->SetPauseState = nullptr;
    MapLinks::LevelScreen->UpdateMatchInfo = nullptr;
    MapLinks::LevelScreen->CanShowPopMissingFinish = nullptr;
    MapLinks::LevelScreen->ShowFindMissingItem = nullptr;
    MapLinks::LevelScreen->ShowFindCoinItem = nullptr;
    MapLinks::LevelScreen->ShowLimitMissionInfo = nullptr;
    MapLinks::LevelScreen->ShowMatchSelectItem = nullptr;
    MapLinks::LevelScreen->ShowCompassTarget = nullptr;
    MapLinks::LevelScreen->UpdateCompassTarget = nullptr;
    MapLinks::LevelScreen->StopCompass = nullptr;
    CameraController::ShowMissHook = nullptr;
    SelectCircleItem::StopMatchItemAnima = nullptr;
    DirectorHooks::GamePlayCollectTools = nullptr;
    LevelPopups::CheckBoxReward = nullptr;
    GamePlayCalls::UseAddTimeTool = nullptr;
    GamePlayCalls::AddLife = nullptr;
    GamePlayCalls::SetLifeOutState = nullptr;
    GamePlayCalls::OnClickToolVideoBtn = nullptr;
    UIManager::OnRelayout().RemoveListener(relayoutListener_);
    relayoutListener_ = 0;
    return;
  }
  // Taking ownership before filling makes a late close of the previous screen return early and not
  // wipe what is set below.
  hookOwner = this;
  // Weak reference: a late call after the panel is gone does nothing.
  engine::Ref<UIGamePlay> self(this);
  DirectorHooks::GamePlayStartPlay = [self] {
    if (self) self->StartPlay();
  };
  DirectorHooks::GamePlayTotalUsedTime = [self] { return self ? self->TotalUsedTime() : 0.0f; };
  // An empty result tells the caller that there is no screen, which 0 seconds could not: that is
  // also the time of a run that has just begun.
  LevelController::LevelScreenUsedTime = [self]() -> std::optional<float> {
    if (!self) return std::nullopt;
    return self->TotalUsedTime();
  };
  DirectorHooks::GamePlayUpdateCoinWithTime = [self](int64_t a, int64_t b, float t, float d) {
    if (self) self->UpdateCoinWithTime(a, b, t, d);
  };
  DirectorHooks::GamePlayResetInterAdTime = [self] {
    if (self) self->ResetInterAdTime();
  };
  DirectorHooks::GamePlayResetInterAdNew = [self](bool timed) {
    if (self) self->ResetInterAdNew(timed);
  };
  DirectorHooks::GamePlayCanShowPopRate = [self] { return self && self->CanShowPopRate(); };
  DirectorHooks::GamePlayCoinIconPos = [self] {
    return self && self->coinIconTrans ? self->coinIconTrans->position() : engine::Vec3{};
  };
  GameHooks::SetPauseState = [self](bool p) {
    if (self) self->SetPauseState(p);
  };
  GameHooks::GamePlayShowGetCoinEffect = [self](engine::ParticleSystem* ps) {
    if (self) self->ShowGetCoinEffect(ps);
  };
  GameHooks::GamePlayShowFindCoinEffect = [self](engine::ParticleSystem* ps) {
    if (self) self->ShowFindCoinEffect(ps);
  };
  // The camera gets a usable panel height even when the screen is gone.
  CameraController::BottomUIHeighHook = [self] { return self ? self->BottomUIHeigh : 340.0f; };
  MapLinks::LevelScreen->ShowFindInfo = [self](Item* item, SpecialItem* special,
                                               const std::string& name, GameType type, bool mag,
                                               Item* partner) {
    if (self) self->ShowFindInfo(item, special, name, type, mag, partner);
  };
  MapLinks::LevelScreen->ShowFindCoinInfo = [self](Item* item, const std::string& name,
                                                   GameType type, bool mag) {
    if (self) self->ShowFindCoinInfo(item, name, type, mag);
  };
  MapLinks::LevelScreen->ShowFindCatInfo = [self](Item* item, const std::string& name,
                                                  GameType type, bool mag) {
    return self && self->ShowFindCatInfo(item, name, type, mag);
  };
  MapLinks::LevelScreen->SetPauseState = [self](bool p) {
    if (self) self->SetPauseState(p);
  };
  MapLinks::LevelScreen->UpdateMatchInfo = [self](int32_t n) {
    if (self) self->UpdateMatchInfo(n);
  };
  MapLinks::LevelScreen->CanShowPopMissingFinish = [self] {
    return self && self->CanShowPopMissingFinish();
  };
  auto& links = *MapLinks::LevelScreen;
  links.ShowFindMissingItem = [self](Item* item, const std::string& name) {
    if (self) self->ShowFindMissingItem(item, name);
  };
  links.ShowFindCoinItem = [self](Item* item, const std::string& name) {
    if (self) self->ShowFindCoinItem(item, name);
  };
  links.ShowLimitMissionInfo = [self](Item* item, const std::string& name) {
    if (self) self->ShowLimitMissionInfo(item, name);
  };
  links.ShowMatchSelectItem = [self](const MapItemInfo& info,
                                     const std::vector<std::string>& names) {
    if (self) self->ShowMatchSelectItem(info, names);
  };
  links.ShowCompassTarget = [self](engine::Transform* t) {
    if (self) self->ShowCompassTarget(t);
  };
  links.UpdateCompassTarget = [self](engine::Transform* t) {
    if (self) self->UpdateCompassTarget(t);
  };
  links.StopCompass = [self](bool dir) {
    if (self) self->StopCompass(dir);
  };
  CameraController::ShowMissHook = [self](engine::Vec3 at) {
    if (self) self->ShowMiss(at);
  };
  SelectCircleItem::StopMatchItemAnima = [self](const std::string& name) {
    if (self) self->StopMatchItemAnima(name);
  };
  DirectorHooks::GamePlayCollectTools = [self](ToolType tool) {
    if (self) self->CollectTools(tool);
  };
  LevelPopups::CheckBoxReward = [self] {
    if (self) self->CheckBoxReward();
  };
  GamePlayCalls::UseAddTimeTool = [self](engine::Vec3 at) {
    if (self) self->UseAddTimeTool(at);
  };
  GamePlayCalls::AddLife = [self](int32_t lives) {
    if (self) self->AddLife(lives);
  };
  GamePlayCalls::SetLifeOutState = [self](bool top) {
    if (self) self->SetLifeOutState(top);
  };
  GamePlayCalls::OnClickToolVideoBtn = [self] {
    if (self) self->OnClickToolVideoBtn();
  };
  // Same pattern as the mission listener: remove, then add, so reopening leaves one registration.
  UIManager::OnRelayout().RemoveListener(relayoutListener_);
  relayoutListener_ = UIManager::OnRelayout().AddListener([self](engine::Vec2) {
    if (self) self->UpdateBottomHeight();
  });
}

// Builds the title from the mode's own record. A missing record is logged and leaves its part of
// the title empty, so the screen still opens.
void UIGamePlay::SetModeTitle() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !NameLabel) return;
  auto displayName = [&](const std::shared_ptr<LevelData>& level) {
    if (!level) {
      PVLog::LogWarning("Level screen title: no level record");
      return std::string();
    }
    return Localized(level->mDisplayName);
  };
  std::string title;
  switch (mode) {
    case GameType::Find:
      title = displayName(gm->curLevelData);
      break;
    case GameType::Match:
      title = engine::Format("<color=#5c9fd7>{0}</color>-{1}", Localized("200002"),
                             displayName(gm->curLevelData));
      break;
    case GameType::Coin:
      title = engine::Format("<color=#5fc86a>{0}</color>-{1}", Localized("200003"),
                             displayName(gm->curLevelData));
      break;
    case GameType::Event: {
      const EventInfo info = CurrentEvent();
      const EventData* event = info.event;
      const int32_t sub = info.subLevel;
      const std::string name = TitleOf(event, "event");
      // The sub-level counts from 0, so the third one, stored as 2, is shown as 3. The challenge
      // level below is shifted in the same way.
      title = engine::Format("<color=#9562e4>{0}</color>-{1}", name,
                             StrDictionary::GetDictionaryString("700007", "700007", sub + 1));
      break;
    }
    case GameType::Challenge: {
      title = engine::Format("<color=#6868B5>{0} - {1}</color>",
                             TitleOf(gm->curChallengeTypeData.get(), "challenge"),
                             gm->curChallengeLevel + 1);
      break;
    }
    case GameType::Daily: {
      title =
          engine::Format("<color=#6868B5>{0}</color>", TitleOf(gm->curDailyData.get(), "daily"));
      break;
    }
    case GameType::LimitMission: {
      std::string level, find;
      if (const auto& m = gm->curLimitMissionData) {
        // The mission's Group is the ID of the level it is played in, so that level's name comes
        // first and the thing to find second.
        level = displayName(DataManager::GetLevelDataByID(m->Group));
        find = Localized(m->mFindName);
      } else {
        PVLog::LogWarning("Level screen title: no limit mission record");
      }
      title = engine::Format("<color=#6868B5>{0} - {1}</color>", level, find);
      break;
    }
    default:
      // Leaves before the label is written, so the text that was there stays.
      return;  // the cat mode has no title
  }
  NameLabel->SetText(title);
}

// ---- play ----

void UIGamePlay::StartCountdown(int32_t seconds) {
  // This also shows the clock group, so a caller that wants it hidden has to hide it afterwards.
  Group(TimeGroup.Get(), true);
  TotalLimitTime = mTotalLimitTime = seconds;
  TotalSliderTime = static_cast<float>(seconds);
  const std::string t = TimeUtil::GetTimerString(seconds, true);
  SetText(TimeText.Get(), t);
  SetText(smallTimeText.Get(), t);
  SetText(RightLimitTimeText.Get(), t);
  if (TimeSlider) TimeSlider->SetValueWithoutNotify(1);
  if (RightLimitTimeSlider) RightLimitTimeSlider->SetValueWithoutNotify(1);
}

void UIGamePlay::StartLimitTime() {
  // Once every item is found (or the level has ended) the clocks stay stopped, so a popup that
  // closes after the last find cannot restart them under the result window.
  GameManager* gm = GameManager::Instance();
  if (!ItemsRemain() || (gm && gm->CurrentGameState() == GameState::FinishGame)) return;
  if (IsCountdownMode(mode)) IsShowLimitTime = true;
  // The part of a second collected before a pause is dropped, so the first tick after resuming
  // comes a full second later.
  tempLimitTime = 0;
  IsCalUsedTime = true;
}

// Called when the player may begin. The used-time clock starts here, but not the countdown, and a
// level that is already finished or has nothing to find does not start.
void UIGamePlay::StartPlay() {
  GameManager* gm = GameManager::Instance();
  if (!ItemsRemain() || (gm && gm->CurrentGameState() == GameState::FinishGame)) return;
  IsCalUsedTime = true;
  if (gm) gm->LastInGameAdTime = -100;
  if (curToolVideoItem) curToolVideoItem->NeedShow = true;
  LevelController* progress = LevelController::Instance();
  if ((mode == GameType::Find || mode == GameType::Match) && progress) progress->StartLevel();
  if (mode == GameType::Find || mode == GameType::Match || mode == GameType::Event ||
      (gm && gm->IsGrayMap))
    StartRoutine(ItemsEnterPlayIE());
  if (mode == GameType::FindCat) {
    if (progress) progress->StartLevel();
    engine::Ref<UIGamePlay> self(this);
    // The tutorial and mission checks wait for the camera's opening move in the cat mode. Without
    // a camera they run at once, so the tutorial is not lost.
    auto after = [self] {
      if (!self) return;
      self->checkShowTutorial();
      self->checkAutoShowMission();
    };
    if (CameraController* camera = CameraController::Instance())
      camera->ShowCatCameraStart(after);
    else
      after();
    return;
  }
  // The order matters: the mission check reads isInTutorial, which the tutorial check has just
  // set.
  checkShowTutorial();
  checkAutoShowMission();
}

// Brings the strip in cell by cell and then reports that it has entered. Waiting 1/30 second after
// each of the first 12 cells takes about 0.4 seconds; the cells beyond them start together, so a
// long list does not delay the level.
engine::Routine UIGamePlay::ItemsEnterPlayIE() {
  // One cell after another; only the first 12 wait between them.
  // The cells wait inactive since they got their tap handler.
  const std::vector<engine::Ref<engine::GameObject>> cells = itemUIList;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (FindUIItem* cell = cells[i] ? cells[i]->GetComponent<FindUIItem>() : nullptr)
      cell->PlayEnter();
    if (i < 12) co_await engine::WaitForSeconds(1.0f / 30.0f);
  }
  // An empty strip still waits one frame, so OnStripEntered does not run in the frame that started
  // the routine.
  if (cells.empty()) co_await engine::WaitForNextFrame{};
  OnStripEntered();
}

// Picks at most one tutorial by mode, player level and saved flag. If none fits, or its overlay
// part is missing, the overlay is hidden and normal play is set, so the level is never held by a
// tutorial that cannot show.
void UIGamePlay::checkShowTutorial() {
  PlayerprefsManager& prefs = *PlayerprefsManager::Instance();
  GameManager* gm = GameManager::Instance();
  MapController* map = MapController::Instance();
  const std::function<void()>* show = nullptr;
  if (UserInfor::Level() == 1 && mode == GameType::Find &&
      prefs.GetValueBool(PrefsConstantVar::Tutorial, true)) {
    show = Part(Parts->ShowToturial, "tutorial overlay");
  } else if (UserInfor::Level() > 1 && mode == GameType::Match &&
             prefs.GetValueBool(PrefsConstantVar::TutorialMatch, true)) {
    const std::string name =
        gm && gm->curLevelData ? gm->curLevelData->TutorialMatchName.str() : std::string();
    // The match tutorial needs its named item on the map. If the level has none, the flag is saved
    // as done, so later levels do not look for it again.
    if (!name.empty() && map && map->GetTutorialItemByMatch(name))
      show = Part(Parts->ShowToturialMatch, "tutorial overlay");
    else
      prefs.SetValueBool(PrefsConstantVar::TutorialMatch, false, true);
  } else if (UserInfor::CatLevel() == 1 && mode == GameType::FindCat &&
             prefs.GetValueBool(PrefsConstantVar::TutorialCat, true)) {
    show = Part(Parts->ShowCatToturial, "tutorial overlay");
  }
  CameraController* camera = CameraController::Instance();
  if (show) {
    // Set before the overlay opens, so the guards that read it already hold back buttons, ads and
    // popups when the overlay's code runs.
    isInTutorial = true;
    (*show)();
    if (camera) camera->SetTutorialState(true);
    return;
  }
  isInTutorial = false;
  if (auto* f = Part(Parts->HideToturial, "tutorial overlay")) (*f)();
  if (camera) camera->SetTutorialState(false);
}

void UIGamePlay::checkAutoShowMission() {
  // A tutorial that has just started keeps the screen; FinishTutorial offers the missions.
  if (mode != GameType::Find || isInTutorial) return;
  MissionController* missions = MissionController::Instance();
  if (missions && missions->isHaveMission() && missions->curSaveData &&
      missions->curSaveData->AutoShowPop == 1)
    DirectorHooks::Run(DirectorHooks::ShowMissionUI, "MissionController.ShowMissionUI",
                       std::function<void()>{});
}

// Returns the screen to normal play and makes the offer that checkAutoShowMission held back during
// the tutorial.
void UIGamePlay::FinishTutorial() {
  isInTutorial = false;
  // Time spent in the tutorial does not count, neither for the run's used time nor for the ad
  // pacing.
  mTotalUsedTime = 0;
  AdTime = AdBufferTime = 0;
  AdDelayShow = false;
  if (CameraController* camera = CameraController::Instance()) camera->SetTutorialState(false);
  MissionController* missions = MissionController::Instance();
  if (missions && missions->isHaveMission() && missions->curSaveData &&
      missions->curSaveData->AutoShowPop == 1)
    DirectorHooks::Run(DirectorHooks::ShowMissionUI, "MissionController.ShowMissionUI",
                       std::function<void()>{});
}

// With AllCount at 0 this is false, so an empty level neither starts its clocks nor lets the
// guarded buttons through.
bool UIGamePlay::ItemsRemain() const { return FoundCount() < AllCount; }

// The map owns the tally; the screen keeps no count of its own that could drift from it.
int32_t UIGamePlay::FoundCount() const {
  MapController* map = MapController::Instance();
  if (!map) return 0;
  return mode == GameType::Coin ? map->AllCoinFindCount : map->AllFindCount;
}

// Writes the large and the small counter together, so folding the panel shows the same numbers.
// raised is set by the modes that also fill NextLabel and lifts the count by 22 to leave room for
// it.
void UIGamePlay::WriteCount(const std::string& text, float fill, bool raised,
                            const std::string& next) {
  SetText(CountLabel.Get(), text);
  SetText(smallCountLabel.Get(), text);
  if (CountLabel) {
    auto* rt = CountLabel->rectTransform();
    if (rt) rt->SetAnchoredPosition({0, raised ? 22.0f : 0.0f});
  }
  SetText(NextLabel.Get(), next);
  SetFill(CountFillImage.Get(), fill);
  SetFill(smallCountFillImage.Get(), fill);
}

// Redraws the progress for the mode and then checks for the end of the level. The end test uses
// AllCount, whatever target the text shows.
void UIGamePlay::UpdateAllCount() {
  GameManager* gm = GameManager::Instance();
  const int32_t found = FoundCount();
  const float share = Share(static_cast<float>(found), static_cast<float>(AllCount));
  switch (mode) {
    case GameType::Find:
      if (gm && gm->FirstPlayLevel() && !gm->IsInPremium) {
        // On a first play the bar runs towards an intermediate target and not the whole level, so
        // text and fill both use target. With 5 found and a target of 20 the bar stands at 0.25,
        // however many items the level holds.
        const int32_t target = GameDefine::GetTargetCount(found, AllCount);
        WriteCount(engine::Format("<color=#933b69>{0}</color>/{1}", found, target),
                   Share(static_cast<float>(found), static_cast<float>(target)), true,
                   GameDefine::GetNextAreaStr(found));
      } else {
        WriteCount(engine::Format("<color=#933b69>{0}</color>/{1}", found, AllCount), share, false,
                   "");
      }
      break;
    case GameType::Match:
      // Items are counted singly but shown as pairs: 6 found of 20 reads 3/10. The fill uses the
      // single items, and 6/20 gives the same 0.3.
      WriteCount(engine::Format("<color=#5c9fd7>{0}</color>/{1}", found / 2, AllCount / 2), share,
                 true, StrDictionary::GetDictionaryString("400005", "Pairs"));
      break;
    case GameType::Coin:
      WriteCount(engine::Format("<color=#5fc86a>{0}</color>/{1}", found, AllCount), share, true,
                 StrDictionary::GetDictionaryString("500004", "500004"));
      break;
    case GameType::Event:
      WriteCount(engine::Format("<color=#9562e4>{0}</color>/{1}", found, AllCount), share, false,
                 "");
      // The current pip fills with the same share as the bar.
      UpdateLevelInfo(share);
      break;
    case GameType::Challenge:
    case GameType::LimitMission:
    case GameType::Daily:
      WriteCount(engine::Format("<color=#6868B5>{0}</color>/{1}", found, AllCount), share, false,
                 "");
      break;
    case GameType::FindCat:
      SetText(TopCountLabel.Get(),
              engine::Format("<color=#933b69>{0}</color>/{1}", found, AllCount));
      SetFill(TopCountFillImage.Get(), share);
      break;
    default:
      return;
  }
  // A level with no items is not a won level: it only ends when something was there to find.
  if (AllCount <= 0 || found < AllCount || !gm) return;
  switch (mode) {
    case GameType::Find:
    case GameType::Match: {
      IsCalUsedTime = false;
      // A box being claimed holds back the end, so the result does not open over it.
      // CheckDelayFinishGame can finish the level afterwards.
      const bool claiming = Parts->BoxIsClaiming && Parts->BoxIsClaiming();
      if (!claiming) gm->GameFinished(0);
      break;
    }
    case GameType::Event:
      IsCalUsedTime = false;
      // Unlike the other modes, an event hands on its ad time, so the wait already served is not
      // lost between sub-levels.
      gm->GameFinished(AdTime);
      break;
    case GameType::Coin:
    case GameType::Challenge:
    case GameType::LimitMission:
      EndLevel(true, 0);
      break;
    case GameType::Daily:
      // Both clocks stop at once, before the half-second wait of the gray map, so the countdown
      // cannot run out after the last find.
      IsShowLimitTime = IsCalUsedTime = false;
      if (gm->IsGrayMap) {
        engine::Ref<UIGamePlay> self(this);
        // The gray map is turned to colour first, and this branch does not finish the game itself.
        Tools::StartDelayShow(this, 0.5f, [self] {
          if (!self) return;
          if (self->ItemInfoAnimator) self->ItemInfoAnimator->Play("Idle");
          if (MapController* m = MapController::Instance()) m->ShowGrayToLightAllMap();
        });
      } else {
        gm->GameFinished(0);
      }
      break;
    case GameType::FindCat:
      IsCalUsedTime = false;
      // Captures nothing from the screen and looks the manager up again when the half second is
      // over.
      Tools::StartDelayShow(this, 0.5f, [] {
        if (GameManager* g = GameManager::Instance()) g->GameFinished(0);
      });
      break;
    default:
      break;
  }
}

// The clocks stop before GameFinished, so the game-over code already sees a stopped level.
// stopCountdown is false for the modes that have no countdown to stop.
void UIGamePlay::EndLevel(bool stopCountdown, float adtime) {
  if (stopCountdown) IsShowLimitTime = false;
  IsCalUsedTime = false;
  if (GameManager* gm = GameManager::Instance()) gm->GameFinished(adtime);
}

// The end test of UpdateAllCount once more, without the box check, for a level whose last find
// came while a box was being claimed. If items remain it does nothing, so it can be called after
// any claim.
void UIGamePlay::CheckDelayFinishGame() {
  MapController* map = MapController::Instance();
  if ((mode == GameType::Find || mode == GameType::Match) && map && AllCount > 0 &&
      map->AllFindCount >= AllCount)
    EndLevel(false, 0);
}

// IsCalUsedTime serves as a latch: the first call clears it, so a second one does not finish the
// level twice.
void UIGamePlay::TestPassLevel() {
  if (!IsCalUsedTime) return;
  IsShowLimitTime = IsCalUsedTime = false;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->IsGrayMap) {
    if (MapController* m = MapController::Instance()) m->ShowGrayToLightAllMap();
  } else if (gm) {
    gm->GameFinished(0);
  }
}

void UIGamePlay::UpdateMatchInfo(int32_t matchcount) {
  for (size_t i = 0; i < MatchFillGroups.size(); ++i)
    Group(MatchFillGroups[i].Get(), static_cast<int32_t>(i) < matchcount);
}

void UIGamePlay::ShowMissingItem() {
  if (curPeoItem) curPeoItem->ShowPeoItem(true);
}

// ---- clocks and pause ----

void UIGamePlay::SetPauseState(bool ispause) {
  // Pausing is a flag, not a counter: two pauses are undone by a single resume, so nested popups
  // must not rely on matching calls.
  if (ispause) {
    if (compassTool) compassTool->SetPause(true);
    IsShowLimitTime = false;
    IsCalUsedTime = false;
  } else {
    if (compassTool) compassTool->SetPause(false);
    // Resuming goes through StartLimitTime, which refuses to restart the clocks of a finished
    // level.
    StartLimitTime();
  }
}

// Gives time back and starts the clocks again directly, without the checks of StartLimitTime. The
// result is capped at the original limit: with 50 of 60 seconds left, adding 30 gives 60, not 80.
void UIGamePlay::AddTime(int32_t addseconds) {
  IsShowLimitTime = IsCalUsedTime = true;
  tempLimitTime = 0;
  TotalLimitTime = std::min(TotalLimitTime + addseconds, mTotalLimitTime);
  // The bar is brought back to whole seconds here, so it agrees with the text again.
  TotalSliderTime = static_cast<float>(TotalLimitTime);
  updateLimitTime();
  SetBars();
}

// Written without notification, so moving the bar does not set off the slider's own change
// listeners. A limit of 0 gives an empty bar.
void UIGamePlay::SetBars() {
  const float v = Share(TotalSliderTime, static_cast<float>(mTotalLimitTime));
  if (TimeSlider) TimeSlider->SetValueWithoutNotify(v);
  if (RightLimitTimeSlider) RightLimitTimeSlider->SetValueWithoutNotify(v);
}

// Redraws the clocks for the whole seconds left and handles the last stretch. Below RedTime the
// text and bars turn red, the clocks shake and each redraw above 0 plays the countdown sound; at 0
// the time-out follows.
void UIGamePlay::updateLimitTime() {
  const std::string t = TimeUtil::GetTimerString(TotalLimitTime, true);
  const bool red = TotalLimitTime < GameDefine::RedTime;
  const std::string shown =
      engine::Format(red ? "<color=#ff0000>{0}</color>" : "<color=#474a4f>{0}</color>", t);
  SetText(TimeText.Get(), shown);
  SetText(smallTimeText.Get(), shown);
  SetText(RightLimitTimeText.Get(), shown);
  const engine::Color bar =
      red ? engine::Color{1, 0, 0, 1} : engine::Color{95 / 255.0f, 200 / 255.0f, 106 / 255.0f, 1};
  SetColor(TimeSliderFillImage.Get(), bar);
  SetColor(RightLimitTimeSliderFillImage.Get(), bar);
  if (!red) {
    // Also ends a running shake when AddTime has lifted the clock out of the red.
    SetTimeShake(false);
    return;
  }
  SetTimeShake(true);
  if (TotalLimitTime > 0) {
    if (SoundManager* s = SoundManager::Instance()) s->PlayCountDownSound();
    return;
  }
  // Cleared before the time-out is offered, so the countdown is off even when the popup may not
  // show.
  IsShowLimitTime = false;
  SetTimeShake(false);
  if (CanShowPopTimeout()) {
    // Pauses first, so used time and ad pacing stand still under the time-out popup.
    SetPauseState(true);
    if (GameManager* gm = GameManager::Instance()) gm->GameTimeOut();
  }
}

// Starts or stops the endless shake of both clocks. updateLimitTime calls this every second, and
// the early return keeps a running shake from being restarted each time.
void UIGamePlay::SetTimeShake(bool shake) {
  if (IsTimeShake == shake) return;
  IsTimeShake = shake;
  timeShake.Kill();
  rightTimeShake.Kill();
  if (shake) {
    if (TimeTra)
      timeShake = engine::Tweens::ShakePosition(TimeTra.Get(), 10, 3, 10, 90, false, false)
                      .SetLoops(-1, engine::LoopType::Yoyo);
    if (RightLimitTimeTra)
      rightTimeShake =
          engine::Tweens::ShakePosition(RightLimitTimeTra.Get(), 10, 3, 10, 90, false, false)
              .SetLoops(-1, engine::LoopType::Yoyo);
  } else if (started_) {
    // A killed shake leaves the clock wherever it was, so it is put back. Before Start the rest
    // positions are not recorded yet, and writing them would move the clocks to a wrong place.
    if (TimeTra) TimeTra->SetLocalPosition(TimelocalPos);
    if (RightLimitTimeTra) RightLimitTimeTra->SetLocalPosition(RightLimitTimelocalPos);
  }
}

// Runs every frame, but the stars are worked out only when the whole second changes.
void UIGamePlay::updateUsedTime(bool isinit) {
  if (!IsShowUsedTime && !isinit) return;
  const int32_t s = static_cast<int32_t>(mTotalUsedTime);
  const std::string t = TimeUtil::GetTimerString(s, true);
  SetText(RightTimeText.Get(), t);
  SetText(smallTimeText.Get(), t);
  if (s != StarUpdateTime) {
    StarUpdateTime = s;
    UpdateStarInfo();
  }
}

void UIGamePlay::UpdateStarInfo() {
  StarCount = 1;
  if (mode == GameType::Event && curEventData) {
    const int32_t s = static_cast<int32_t>(mTotalUsedTime);
    // The limits are minutes and the seconds are cut, not rounded, with the limit itself included.
    // With Param1 at 3 and Param2 at 5, 180.9 seconds still gives 3 stars, 181 gives 2 and 301
    // gives 1.
    StarCount = s <= curEventData->Param1 * 60 ? 3 : s <= curEventData->Param2 * 60 ? 2 : 1;
  }
  for (size_t i = 0; i < StarFillGroups.size(); ++i)
    Group(StarFillGroups[i].Get(), static_cast<int32_t>(i) < StarCount);
}

// ---- coin counter ----

void UIGamePlay::UpdateCoin() {
  const std::string c = std::to_string(UserInfor::Coin());
  SetText(CoinText.Get(), c);
  SetText(OtherCoinText.Get(), c);
}

// Lets the coin number run from one value to another over the given time. It changes only what is
// shown; the balance itself is kept elsewhere.
void UIGamePlay::UpdateCoinWithTime(int64_t currentCoin, int64_t targetCoin, float time,
                                    float delaytime) {
  StartCoinNum = currentCoin;
  TargetCoinNum = targetCoin;
  CoinSlipMaxTime = time;
  // A count still running would go on writing its values against the new start and target.
  CoinTimer.stopTimer();
  // A count over no time writes its target at once.
  if (time <= 0) {
    CoinTimerFinish();
    return;
  }
  if (delaytime > 0) {
    engine::Ref<UIGamePlay> self(this);
    Tools::StartDelayShow(this, delaytime, [self, time] {
      if (self) self->CoinTimer.SetTimerStart(time, true);
    });
  } else {
    CoinTimer.SetTimerStart(time, true);
  }
}

// Interpolates by elapsed time: from 100 to 200 over 0.5 seconds, 0.25 seconds in shows 150. The
// sum is done in double, because a float cannot hold large coin numbers exactly.
void UIGamePlay::CoinChange(float elapsed) {
  const double k = std::clamp(Share(elapsed, CoinSlipMaxTime), 0.0f, 1.0f);
  const auto shown = static_cast<int64_t>(static_cast<double>(StartCoinNum) +
                                          (static_cast<double>(TargetCoinNum - StartCoinNum)) * k);
  SetText(CoinText.Get(), std::to_string(shown));
  // The second counter does not run; it shows the real balance straight away.
  SetText(OtherCoinText.Get(), std::to_string(UserInfor::Coin()));
}

// Writes the exact target, so the number does not stop on the last interpolated value.
void UIGamePlay::CoinTimerFinish() {
  SetText(CoinText.Get(), std::to_string(TargetCoinNum));
  SetText(OtherCoinText.Get(), std::to_string(TargetCoinNum));
}

// Lifts the coin counter above popups or puts it back. Unfolded, the normal counter is raised;
// folded, the top bars are away, so the second counter is shown in its place. Lowering resets
// both, because the panel may have been folded or unfolded since the lift.
void UIGamePlay::SetTopCoinState(bool isTop, bool animashow, float animatime) {
  auto lift = [](engine::Canvas* c, bool on) {
    if (!c) return;
    c->overrideSorting = on;
    if (on) {
      c->sortingLayerName = "UI";
      c->sortingOrder = 490;
    }
  };
  // A fade still running would write its alpha over the new state, and its end would switch the
  // group again.
  TopCoinTweener.Kill();
  engine::Ref<UIGamePlay> self(this);
  auto fade = [self](float from, float to, float time, bool showAtEnd) {
    if (!self || !self->OtherCoinGroup) return;
    engine::CanvasGroup* g = self->OtherCoinGroup.Get();
    Group(g, true);
    g->alpha = from;
    self->TopCoinTweener = Tools::TimeValueLinerChange(
                               [self](float a) {
                                 if (self && self->OtherCoinGroup) self->OtherCoinGroup->alpha = a;
                               },
                               from, to, time,
                               [self, showAtEnd] {
                                 if (self) Group(self->OtherCoinGroup.Get(), showAtEnd);
                               })
                               .SetTarget(self.Get());
  };
  if (isTop && !isInFolder) {
    lift(CoinCanvas.Get(), true);
    Group(OtherCoinGroup.Get(), false);
  } else if (isTop) {
    lift(OtherCoinCanvas.Get(), true);
    if (animashow)
      fade(0, 1, animatime, true);
    else
      Group(OtherCoinGroup.Get(), true);
  } else {
    lift(CoinCanvas.Get(), false);
    lift(OtherCoinCanvas.Get(), false);
    // Fades out only when the second counter can be seen. Otherwise the fade would begin at alpha
    // 1 and make it flash up.
    if (animashow && OtherCoinGroup && OtherCoinGroup->alpha > 0)
      fade(1, 0, animatime, false);
    else
      Group(OtherCoinGroup.Get(), false);
  }
}

void UIGamePlay::ShowGetCoinEffect(engine::ParticleSystem* ps) {
  if (ps) PlayCoinEffect(ps, coinScaleCanvas, 0.8f, ps->startDelay());
}

void UIGamePlay::ShowFindCoinEffect(engine::ParticleSystem* ps) {
  PlayCoinEffect(ps, FindcoinScaleCanvas, 4.0f / 15.0f, 0);
}

void UIGamePlay::PlayCoinEffect(engine::ParticleSystem* ps, const engine::AnimationCurve& pulse,
                                float time, float delay) {
  // The burst at the coin icon, and both icons pulse to 0.8.
  if (!ps || !coinIconTrans) return;
  // The icon's position is converted to the effect layer's coordinates, so the burst sits on the
  // icon.
  if (UIEffectManager* fx = UIEffectManager::Instance())
    ps->transform()->SetLocalPosition(fx->GetUIPosByUICamera(coinIconTrans->position()));
  ps->main.duration = 0.8f;
  ps->Play();
  for (engine::Transform* icon : {coinIconTrans.Get(), coinIconTrans2.Get()}) {
    if (!icon) continue;
    // Killing the old pulse and resetting the scale keeps quick repeated coins from starting at a
    // half-shrunk size.
    engine::Tweens::Kill(icon);
    icon->SetLocalScale({1, 1, 1});
    engine::Tweens::Scale(icon, 0.8f, time).SetEase(pulse).SetDelay(delay);
  }
}

// ---- guards ----

bool UIGamePlay::CanClickBtn() const {
  // IsCalUsedTime is false before StartPlay and during a pause, so the guarded buttons are dead
  // then. This is also why a handler must ask here before it pauses.
  if (isInTutorial || !ItemsRemain() || !IsCalUsedTime) return false;
  return mode != GameType::FindCat || curLife > 0;
}

bool UIGamePlay::CanShowPopMissingStart() const {
  UIManager* ui = UIManager::Instance();
  // Without a UIManager nothing can be covering the level, so that test passes.
  return !isInTutorial && ItemsRemain() && (!ui || ui->CanClickBtnInGamePlay()) && !isShowBoxReward;
}

bool UIGamePlay::CanShowPopAds() const {
  MapController* map = MapController::Instance();
  UIManager* ui = UIManager::Instance();
  return !isInTutorial && ItemsRemain() && !isShowBoxReward && !(map && map->isShowCompass) &&
         (!ui || ui->CanClickBtnInGamePlay());
}

// ---- interstitial pacing ----

void UIGamePlay::ResetInterAdTime() {
  // Before the strip has entered AdTime is not running, so there is nothing to take back.
  if (isCalAdTime) AdTime = 0;
  AdBufferTime = 0;
  AdDelayShow = false;
}

// Withdraws a waiting ad request but keeps AdTime, so the time already played still counts towards
// the next ad.
void UIGamePlay::ResetInterAdNew(bool) {
  AdBufferTime = 0;
  AdDelayShow = false;
}

// Ad pacing begins only now, so the entrance is not counted. In an event the running clock is also
// shown from here on.
void UIGamePlay::OnStripEntered() {
  if (mode == GameType::Find || mode == GameType::Match) {
    AdTime = 0;
    isCalAdTime = true;
    ResetInterAdNew(true);
  } else if (mode == GameType::Event) {
    AdTime = 0;
    isCalAdTime = true;
    IsShowUsedTime = true;
  }
}

// Asks for an ad at a good moment once the minimum time has passed. It does not show one itself:
// each call sets the wait back to 0.6 seconds, so a quick series of calls pushes the ad behind the
// last of them.
void UIGamePlay::CheckUpdateAdInfo(int32_t, bool) {
  const float min = isNewAdRule2 ? GameDefine::AdsMinDeltaTime2 : GameDefine::AdsMinDeltaTime;
  if (AdTime >= min) {
    AdDelayShow = true;
    AdBufferTime = 0.6f;
  }
}

// Decides each frame whether an interstitial is due. From max on it tries without being asked;
// between min and max it needs a request from CheckUpdateAdInfo whose 0.6 seconds have run out.
void UIGamePlay::CheckShowInterAd(float max, float min, float dt) {
  AdBufferTime = std::max(0.0f, AdBufferTime - dt);
  GameManager* gm = GameManager::Instance();
  // Called only when an ad is due, since calling it may really show one.
  auto show = [&] { return CanShowPopAds() && gm && gm->ShowInterstitialAds(nullptr, true); };
  if (AdTime >= max) {
    if (show()) {
      LastAdTime = AdTime;
      // Starting below zero makes the next interval 1.2 seconds longer: a minimum of 30 would need
      // 31.2 seconds of play.
      AdTime = -1.2f;
      AdBufferTime = 0;
      AdDelayShow = false;
      if (RecordInterShowHook) (*RecordInterShowHook)(true, static_cast<int32_t>(max));
    } else {
      // After a refusal the next forced try comes about one second later, not on every frame.
      AdTime = max - 1;
    }
  } else if (AdTime >= min && AdBufferTime <= 0 && AdDelayShow) {
    if (show()) {
      if (RecordInterShowHook) (*RecordInterShowHook)(false, static_cast<int32_t>(AdTime));
      LastAdTime = AdTime;
      AdTime = -1.2f;
      AdBufferTime = 0;
    }
    // The request is used up whether or not the ad was shown. After a refusal AdTime is kept, so
    // the next CheckUpdateAdInfo can ask again.
    AdDelayShow = false;
  }
}

std::string UIGamePlay::GetAdInfo() const {
  if (!isNewAdRule) return engine::Format("AdTime:{0:F2}", AdTime);
  return engine::Format("AdTime:{0:F2}\nLastAdTime:{1:F2}", AdTime, LastAdTime);
}

// Moves everything that depends on time. The coin counter runs even during a pause, so coins can
// be counted up under a popup, while ads, countdown and used time obey their flags.
void UIGamePlay::Tick(float dt) {
  CoinTimer.TimerUpdate(dt);
  if (isCalAdTime && IsCalUsedTime && !isInTutorial) {
    AdTime += dt;
    if (isNewAdRule) {
      if (isNewAdRule2)
        CheckShowInterAd(GameDefine::AdsMaxDeltaTime2, GameDefine::AdsMinDeltaTime2, dt);
      else
        CheckShowInterAd(GameDefine::AdsMaxDeltaTime, GameDefine::AdsMinDeltaTime, dt);
    }
  }
  if (IsShowLimitTime && TotalLimitTime > 0) {
    tempLimitTime += dt;
    if (tempLimitTime >= 1) {
      tempLimitTime -= 1;  // at most one second a frame; a long frame catches up later
      --TotalLimitTime;
      updateLimitTime();
    }
    // The bar moves by the frame time and the text by whole seconds, so the bar glides. It stops
    // at 0 and does not go negative.
    TotalSliderTime = std::max(0.0f, TotalSliderTime - dt);
    SetBars();
  }
  // Tested after the countdown, which may just have paused the level, so no used time is added
  // once the time is up.
  if (IsCalUsedTime) {
    ComboTime += dt;
    mTotalUsedTime += dt;
    updateUsedTime(false);
    CheckShowToolTips(dt);
    CheckShowToolVideo(dt);
  }
}

void UIGamePlay::Update() {
  // A new press or a turn of the wheel closes both bubbles.
  if (engine::Input::GetMouseButtonDown(0) || engine::Input::mouseScrollDelta().y != 0) {
    HideSelectNameInfo();
    HideSelectInfo();
  }
  // The clocks come first and the name bubble follows last, so it is placed for the state this
  // frame ends in.
  Tick(engine::Time::DeltaTime());
  UpdateNamePos();
}

// ---- buttons and the folding bottom panel ----

void UIGamePlay::ConfirmLeave(const std::string& text, std::function<void()> onYes) {
  UIManager* ui = UIManager::Instance();
  UITips* tips = ui ? ui->ui_tips() : nullptr;
  engine::Ref<UIGamePlay> self(this);
  auto resume = [self] {
    if (self) self->SetPauseState(false);
  };
  // Callers have paused the level before coming here. With no dialog to answer, play is resumed
  // and not left paused for good.
  if (!tips) {
    PVLog::LogError("Level screen: no dialog to confirm leaving; play goes on");
    resume();
    return;
  }
  // "Yes" is the left button (its close runs onClose), "No" the right one.
  tips->ShowUIDoubleButton(StrDictionary::GetDictionaryString("1700001", "Are you Sure?"), text,
                           false, StrDictionary::GetDictionaryString("1700003", "Yes"),
                           StrDictionary::GetDictionaryString("1700004", "No"), resume,
                           [self, onYes] {
                             if (self && onYes) onYes();
                           });
}

void UIGamePlay::LeaveAfterInterstitial(std::function<void()> leave) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Not the in-level notice: its path never calls back, and the player would stay paused.
  gm->ShowInterstitialAds(std::move(leave), false);
}

// The guard is asked before the pause, because the pause clears the flag it reads. After that a
// second tap is refused until play resumes.
void UIGamePlay::OnClickHome() {
  if (!CanClickBtn()) return;
  SetPauseState(true);
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
  // Copied because the callbacks below may run much later and should leave the mode in which the
  // button was tapped.
  const GameType m = mode;
  switch (m) {
    case GameType::Find:
    case GameType::Match:
    case GameType::FindCat:
      // These modes leave without a question. ExitLevel comes before BackToHome, while the level
      // is still there.
      if (LevelController* progress = LevelController::Instance()) progress->ExitLevel();
      if (GameManager* gm = GameManager::Instance()) gm->BackToHome(m);
      return;
    case GameType::Coin:
      ConfirmLeave(StrDictionary::GetDictionaryString(
                       "1700002", "If you exit now, you will not receive any bonus coins!"),
                   [] {
                     // Leaving a coin level goes through the normal finish, not straight home.
                     if (GameManager* gm = GameManager::Instance()) gm->GameFinished(0);
                   });
      return;
    case GameType::LimitMission:
      ConfirmLeave(Localized("1700005"), [this] {
        LeaveAfterInterstitial([] {
          if (GameManager* gm = GameManager::Instance()) gm->BackToLevelFromLimitMission();
        });
      });
      return;
    default:
      // The callback uses this directly; ConfirmLeave calls it only while the screen still exists.
      // The inner one captures just the mode, so it does not need the screen after the ad.
      ConfirmLeave(Localized("1700005"), [this, m] {
        LeaveAfterInterstitial([m] {
          if (GameManager* gm = GameManager::Instance()) gm->BackToHome(m);
        });
      });
      return;
  }
}

void UIGamePlay::OnClickBack() {
  if (!CanClickBtn()) return;
  SetPauseState(true);
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
  const GameType m = mode;
  ConfirmLeave(Localized("1700005"), [this, m] {
    LeaveAfterInterstitial([m] {
      if (GameManager* gm = GameManager::Instance()) gm->BackToHome(m);
    });
  });
}

void UIGamePlay::OnClickSetting() {
  if (!CanClickBtn()) return;
  SetPauseState(true);
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
  engine::Ref<UIGamePlay> self(this);
  // Handed to the settings panel to end the pause; if there is no such panel it is called right
  // here.
  auto resume = [self] {
    if (self) self->SetPauseState(false);
  };
  UIManager* ui = UIManager::Instance();
  if (UISetting* settings = ui ? ui->GetPanel<UISetting>("SettingPanel") : nullptr) {
    settings->ShowUI(resume);
  } else {
    PVLog::LogError("Level screen: no settings panel; play goes on");
    resume();
  }
}

// Folds or unfolds the bottom panel. The flag flips first, and the targets follow from the flag
// and BottomPosY, not from where the panel is, so tapping again in mid-move still ends at the
// right place.
void UIGamePlay::OnClickFolder() {
  isInFolder = !isInFolder;
  engine::Transform* arrow = FolderBtn ? FolderBtn->transform() : nullptr;
  if (arrow) engine::Tweens::Kill(arrow);
  if (ButtomAnimaRoot) engine::Tweens::Kill(ButtomAnimaRoot.Get());
  if (arrow) engine::Tweens::LocalRotate(arrow, {0, 0, isInFolder ? 180.0f : 0.0f}, 0.3f);
  if (ButtomAnimaRoot)
    engine::Tweens::LocalMoveY(ButtomAnimaRoot.Get(),
                               isInFolder ? BottomPosY - BottomUIHeigh : BottomPosY, 0.5f)
        .SetEase(engine::Ease::OutBack);
  Group(smallInfoGroup.Get(), isInFolder);
  // The small clock is needed only when the level shows a time at all.
  if (isInFolder) Group(smallTimeGroup.Get(), IsShowLimitTime || IsShowUsedTime);
  SetTopState(!isInFolder, false);
}

// Slides the two top bars in or out, at once or with a tween. Old tweens are killed first, or they
// would pull against the new position.
void UIGamePlay::SetTopState(bool isshow, bool isimmediate) {
  for (engine::Transform* t : {TopLeftAnimaTra.Get(), TopRightAnimaTra.Get()})
    if (t) engine::Tweens::Kill(t);
  // Which counter is lifted depends on the fold state, so a lift made for the old state is taken
  // back here.
  SetTopCoinState(false, false, 0);
  auto place = [&](engine::Transform* t, float hidden) {
    if (!t) return;
    const float x = isshow ? 0.0f : hidden;
    if (isimmediate)
      SetLocalX(t, x);
    else
      engine::Tweens::LocalMoveX(t, x, 0.5f).SetEase(engine::Ease::OutBack);
  };
  // The bars leave to opposite sides, left to -370 and right to 370, and both rest at x 0.
  place(TopLeftAnimaTra.Get(), -370);
  place(TopRightAnimaTra.Get(), 370);
}

// Adapts to a new layout or banner height and learns the panel's resting height, from which
// folding works out its targets.
void UIGamePlay::UpdateBottomHeight() {
  if (BottomRect) BottomRect->SetSizeDelta({0, *GameDefine::BannerHeight + 340});
  if (ButtomAnimaRoot && !engine::Tweens::IsTweening(ButtomAnimaRoot.Get())) {
    // The resting height is that of the unfolded panel.
    const float y = ButtomAnimaRoot->localPosition().y;
    // During a fold tween the height is an in-between value, hence the test above. A folded panel
    // sits BottomUIHeigh lower: found at -340 with a height of 340, its resting place is 0.
    BottomPosY = isInFolder ? y + BottomUIHeigh : y;
  }
}

}  // namespace game
