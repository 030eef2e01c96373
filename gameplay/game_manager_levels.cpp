// The director's level finish, the reloads behind the cloud (replays, next levels, mode
// switches, event sub-levels, limit missions), the return home and the next-level prefetch.

#include <algorithm>
#include <string>

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/picture_manager.h"
#include "content/resources_manager.h"
#include "features/event_controller.h"
#include "foundation/data_manager.h"
#include "foundation/pv_log.h"
#include "foundation/quality_manager.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "interface/ui_tips.h"

namespace game {

namespace {

// Closes a panel at once when it is there.
void DirClose(const char* record) {
  if (UIManager* ui = UIManager::Instance())
    if (UIBase* panel = ui->CachedPanel<UIBase>(record)) panel->DirCloseUI();
}

// Names already in the list are skipped, so a bundle the level shares with the tutorial is not
// requested twice.
void AddTutorialAssets(const LevelData& level, std::vector<std::string>& names) {
  for (const std::string& extra : {level.FindItemsTutoAsset(), level.FindDataTutoAsset()})
    if (std::find(names.begin(), names.end(), extra) == names.end()) names.push_back(extra);
}

// Passes no callback and drops the returned job, so nothing waits for these bundles.
void Prefetch(const std::vector<std::string>& names) {
  if (!names.empty()) ResourcesManager::Instance()->CheckDownloadBundles(names, true, nullptr);
}

}  // namespace

// ---- finish ----

void GameManager::GameFinished(float adtime) {
  // The first call wins. Later ones return here until EnterInGame or BackToHome moves the state
  // on, so a level cannot be finished or rewarded twice by repeated calls.
  if (currentGameState == GameState::FinishGame) return;
  currentGameState = GameState::FinishGame;
  const float totalTime = TotalUsedTime();
  switch (curGameType) {
    case GameType::LimitMission:
      if (curLimitMissionData) {
        // The mission is reported as finished before its screen opens; without that screen the
        // player goes back to the Find level.
        DirectorHooks::Run(DirectorHooks::FinisLimitMission,
                           "LimitMissionController.FinisLimitMission", curLimitMissionData->Group);
        if (!DirectorHooks::Run(DirectorHooks::ShowLimitMission, "UILimitMission.ShowUI",
                                curLimitMissionData.get(), true, nullptr))
          BackToLevelFromLimitMission();
      }
      break;
    case GameType::Event:
      // True from FinisedEventLevel ends the run and opens the result; false means another
      // sub-level follows. The null test comes first, so a missing controller also takes the
      // result way.
      if (EventController* events = EventController::Instance();
          !events || events->FinisedEventLevel(totalTime)) {
        if (!DirectorHooks::Run(DirectorHooks::ShowEventResult, "UIEventResult.ShowUI", totalTime))
          BackToHome(GameType::Event);
      } else if (adtime >= 60) {
        ShowInterstitialAds([this] { NextEventLevel(false, false); }, false);
      } else {
        NextEventLevel(false, false);
      }
      break;
    case GameType::FindCat:
      if (!DirectorHooks::Run(DirectorHooks::ShowCatResult, "UICatResult.ShowUI", curGameType))
        BackToHome(curGameType);
      break;
    default:
      // Modes such as Challenge and Daily land here too. For them curLevelData is the classic
      // level kept from before, or null, so the mode argument has to tell the result screen what
      // was played.
      if (!DirectorHooks::Run(DirectorHooks::ShowResult, "UIResult.ShowUI", curLevelData.get(),
                              curGameType))
        BackToHome(curGameType);
      break;
  }
}

void GameManager::GameTimeOut() {
  if (DirectorHooks::Run(DirectorHooks::ShowTimeOut, "UITimeOut.ShowUI")) return;
  // The refusal the time-out popup offers.
  if (curGameType == GameType::Coin)
    GameFinished(0);
  else if (curGameType == GameType::LimitMission)
    BackToLevelFromLimitMission();
  else
    BackToHome(curGameType);
}

// ---- reloads ----

void GameManager::RunReload(Reload reload) {
  IsGrayMap = false;
  IsCheckNextRes = reload.checkNextRes;
  // The fetch starts before the cloud is shown, and the cloud gets both the names and the job. The
  // names are read here because the reload is moved into the plan just below.
  auto job = ResourcesManager::Instance()->CheckDownloadBundles(reload.names, true, nullptr);
  // Each reload takes a new number and BackToHome raises it too. If this one gets 7 and the player
  // goes home, the number is 8 and the cloud's middle returns without touching the state.
  const uint64_t serial = ++startSerial_;
  // Shared, because the cloud's middle and the load callback run after this method has returned
  // and both need the plan.
  auto plan = std::make_shared<Reload>(std::move(reload));
  UIManager::ShowCloud(
      plan->names, job,
      [this, plan, serial] {
        if (serial != startSerial_) return;
        // The old map is torn down here, before isMapLoaded is cleared and the new load begins.
        // LoadFinished then stays false until the load callback runs, since isCloudHide is already
        // set at this point.
        if (plan->atMid) plan->atMid();
        isMapLoaded = false;
        isCloudHide = true;
        LoadMap(plan->load, serial, [this, plan] {
          isMapLoaded = true;
          OpenMapCamera();
          // The level screen is put up while the cloud still covers the map; afterCloud, which
          // starts play, waits until the cloud has lifted. A failed load never gets here, so
          // neither happens.
          ShowGamePlay();
          UIManager::CloseCloud(plan->afterCloud);
        });
      },
      plan->cloudDirHide);
}

void GameManager::ReStartGameCurLevel(GameType gametype, bool isGoToMissing, bool cloudDirHide) {
  Reload r;
  if (gametype == GameType::FindCat) {
    // The caller must have set the level to play in curCatLevelData or curLevelData; without it
    // the call ends before any state changes.
    if (!curCatLevelData) return;
    r.names = curCatLevelData->GetAssetNames();
  } else {
    if (!curLevelData) return;
    // The record is read afresh, because the cloud's middle tests its isUnlocked and may save it
    // back.
    if (LevelController* progress = LevelController::Instance())
      curMapInfo = progress->GetMapInfo(*curLevelData);
    r.names = curLevelData->GetAssetNames(gametype);
    if (gametype == GameType::Find && UserInfor::Level() <= 1 && !IsInPremium)
      AddTutorialAssets(*curLevelData, r.names);
  }
  curGameType = gametype;  // the cloud is chosen by it
  r.cloudDirHide = cloudDirHide;
  r.atMid = [this, gametype, isGoToMissing] {
    ShowBannerUnlessEarlyCat(gametype);
    // Screen, effects and map of the old level go first, while the cloud hides them, and the new
    // level's records are set up after that.
    CloseGamePlay();
    ClearEffects();
    UnLoadMap();
    if (isGoToMissing) {
      DirClose("MissingPanel");
      DirClose("MatchPopPanel");
    }
    DirClose("TipsPanel");
    EnterInGame();
    LevelController* progress = LevelController::Instance();
    if (progress && (gametype == GameType::Find || gametype == GameType::Match)) {
      progress->InitLevelInfo(curLevelData.get(), gametype, true);
    } else if (progress && gametype == GameType::FindCat && curCatLevelData) {
      // A cat level below or above the progress number is a replay. At progress 12, level 12 is
      // passed as current, while level 5 is not and is recorded as a restart.
      const bool current = UserInfor::CatLevel() == curCatLevelData->ID;
      progress->InitLevelInfo(nullptr, GameType::FindCat, current);
      if (!current)
        if (FirebaseManager* fb = FirebaseManager::Instance())
          fb->RecordCatLevelRestart(curCatLevelData->ID);
    }
    if (gametype == GameType::Find && !curMapInfo.isUnlocked && curLevelData) {
      // Opening the Find map is what unlocks it. The record is saved at once, so the unlock holds
      // even if the player leaves without finding anything.
      curMapInfo.isUnlocked = true;
      if (progress) progress->SaveMapInfo(*curLevelData, curMapInfo);
    }
    HideMenu();
  };
  // Reads the level fields when the load begins, not when the reload was asked for.
  r.load = [this](std::function<void()> done) {
    if (MapController* map = MapController::Instance())
      map->LoadMapLevel(curLevelData.get(), curCatLevelData.get(), std::move(done));
  };
  r.afterCloud = [this, gametype] { BeginClassPlay(gametype); };
  RunReload(std::move(r));
}

void GameManager::StartGameNextLevel() {
  switch (curGameType) {
    case GameType::FindCat:
      if (!curCatLevelData) return;
      // The permission question put off by GameStart is asked here, once the first level is behind
      // the player.
      if (needShowPermission) {
        needShowPermission = false;
        Platform::RequestPermission();
      }
      // Cat levels follow one another by ID, so level 7 leads to 8 with no order list in between.
      if (auto next = DataManager::GetCatLevelDataByID(curCatLevelData->ID + 1)) {
        curCatLevelData = next;
        ReStartGameCurLevel(GameType::FindCat, false, false);
      } else {
        PVLog::LogWarning("Director: no cat level after " + std::to_string(curCatLevelData->ID));
      }
      break;
    case GameType::Challenge:
      NextChallengeLevel();
      break;
    case GameType::Find:
      if (needShowPermission) {
        needShowPermission = false;
        Platform::RequestPermission();
      }
      // The Find level comes from the progress number through the level order. Progress must
      // therefore have been raised before this call, or the same level loads again.
      if (auto next = DataManager::GetLevelDataByID(GetLevelID(UserInfor::Level()))) {
        curLevelData = next;
        ReStartGameCurLevel(GameType::Find, false, false);
      } else {
        PVLog::LogWarning("Director: no level at progress " + std::to_string(UserInfor::Level()));
      }
      break;
    // Match, Event, Daily and the other modes have no next level here, and the call does nothing.
    default:
      break;
  }
}

void GameManager::NextChallengeLevel() {
  if (!curChallengeTypeData) return;
  const auto* list = DataManager::GetChallengeDataByGroupId(curChallengeTypeData->mChallengeType);
  // The level index counts from 0. In a group of 10, index 8 leads to 9, but 9 gives 10 and the
  // call returns quietly, leaving the current level as it is.
  const int32_t index = curChallengeLevel + 1;
  if (!list || index < 0 || index >= static_cast<int32_t>(list->size())) return;
  std::shared_ptr<ChallengeData> next = (*list)[static_cast<size_t>(index)];
  if (!next) return;
  Reload r;
  r.names = next->GetAssetNames();
  // The challenge fields change only in the cloud's middle, so a reload overtaken by a newer start
  // leaves them untouched. Capturing the shared pointer keeps the row alive until then.
  r.atMid = [this, next, index] {
    CloseGamePlay();
    ClearEffects();
    UnLoadMap();
    EnterInGame();
    curGameType = GameType::Challenge;
    curChallengeData = next;
    curChallengeLevel = index;
    HideMenu();
  };
  r.load = [next](std::function<void()> done) {
    if (MapController* map = MapController::Instance())
      map->LoadChallengeLevel(*next, std::move(done));
  };
  r.afterCloud = [this] {
    // Without the start popup nothing else would begin play, so it is started directly.
    if (!DirectorHooks::Run(DirectorHooks::ShowStartInfo, "UIStartInfo.ShowUI")) StartPlay();
    if (FirebaseManager* fb = FirebaseManager::Instance())
      fb->RecordOtherLevelBegin(GameType::Challenge);
  };
  RunReload(std::move(r));
}

void GameManager::NextEventLevel(bool first, bool isPop) {
  IsGrayMap = false;
  IsCheckNextRes = true;
  if (first) {
    // The first sub-level goes through the first-start routine instead of a reload; isPop has no
    // effect on this path.
    StartRoutine(StartEventRoutine());
    return;
  }
  EventController* events = EventController::Instance();
  auto level = events ? events->GetCurEventLevelData() : nullptr;
  // With no sub-level to load, going home to the event page keeps the player from being left on a
  // finished map.
  if (!level) {
    PVLog::LogError("Director: the event run has no next sub-level; back to the event page");
    BackToHome(GameType::Event);
    return;
  }
  PVLog::LogInfo("EventID:" + level->ID);
  Reload r;
  r.names = level->GetAssetNames();
  // Unlike the other reloads this one does not set curGameType, so the mode must already be Event
  // when first is false.
  r.atMid = [this] {
    EnterInGame();
    if (UIManager* ui = UIManager::Instance()) ui->ShowBanner();
    CloseGamePlay();
    ClearEffects();
    UnLoadMap();
    HideMenu();
  };
  r.load = [level](std::function<void()> done) {
    if (MapController* map = MapController::Instance())
      map->LoadEventLevel(*level, std::move(done));
  };
  r.afterCloud = [this, isPop] {
    StartPlay();
    // The entry is recorded only after the map has loaded and the cloud has lifted, so a start
    // that fails does not count as one.
    if (isPop)
      if (EventController* events = EventController::Instance()) events->OnEnterEvent();
  };
  RunReload(std::move(r));
}

void GameManager::GoLimitMissionLevel(int32_t, std::shared_ptr<LimitMissionData> curdata) {
  if (!curdata) return;
  // The level is left while curGameType and curLevelData still describe it; the cloud's middle
  // switches the mode later.
  if (LevelController* progress = LevelController::Instance()) progress->ExitLevel();
  Reload r;
  r.names = curdata->GetAssetNames();
  // Makes CheckDownloadNextLevelRes return at once during the mission. The reload back to the Find
  // level turns the prefetch on again.
  r.checkNextRes = false;
  r.atMid = [this, curdata] {
    CloseGamePlay();
    ClearEffects();
    UnLoadMap();
    DirClose("LimitMissionPanel");
    EnterInGame();
    curGameType = GameType::LimitMission;
    // curLevelData is left alone on purpose of the way back: BackToLevelFromLimitMission reloads
    // the Find level it names.
    curLimitMissionData = curdata;
    HideMenu();
  };
  r.load = [curdata](std::function<void()> done) {
    if (MapController* map = MapController::Instance())
      map->LoadLimitMissionLevel(*curdata, std::move(done));
  };
  r.afterCloud = [this] {
    if (!DirectorHooks::Run(DirectorHooks::ShowLimitMissionStartInfo,
                            "UILimitMissionStartInfo.ShowUI"))
      StartPlay();
    if (FirebaseManager* fb = FirebaseManager::Instance())
      fb->RecordOtherLevelBegin(GameType::LimitMission);
  };
  RunReload(std::move(r));
}

void GameManager::BackToLevelFromLimitMission() {
  if (!curLevelData) return;
  // Read again so that the begin record sent after the cloud uses the stored FindLevel.
  if (LevelController* progress = LevelController::Instance())
    curMapInfo = progress->GetMapInfo(*curLevelData);
  Reload r;
  r.names = curLevelData->GetAssetNames(GameType::Find);
  r.atMid = [this] {
    CloseGamePlay();
    ClearEffects();
    UnLoadMap();
    DirClose("LimitMissionPanel");
    EnterInGame();
    // Returns to Find whichever mode the mission was opened from.
    curGameType = GameType::Find;
    if (LevelController* progress = LevelController::Instance())
      progress->InitLevelInfo(curLevelData.get(), GameType::Find, true);
    HideMenu();
  };
  r.load = [this](std::function<void()> done) {
    if (MapController* map = MapController::Instance())
      map->LoadMapLevel(curLevelData.get(), curCatLevelData.get(), std::move(done));
  };
  r.afterCloud = [this] {
    StartPlay();
    if (FirebaseManager* fb = FirebaseManager::Instance())
      fb->RecordLevelBegin(GameType::Find, curLevelData->ID, curMapInfo.FindLevel + 1);
  };
  RunReload(std::move(r));
}

void GameManager::GoMissingItemLevel(int32_t level) {
  if (!IsClassGame()) return;
  // The number is a level ID, not a progress number, so it does not pass through GetLevelID.
  auto next = DataManager::GetLevelDataByID(level);
  if (!next) return;
  // Must come before curLevelData is replaced, so that the old level is the one being left.
  if (LevelController* progress = LevelController::Instance()) progress->ExitLevel();
  curLevelData = next;
  ReStartGameCurLevel(GameType::Find, true, false);
}

void GameManager::GoMatchLevel(int32_t level) {
  if (!IsClassGame()) return;
  auto next = DataManager::GetLevelDataByID(level);
  if (!next) return;
  if (LevelController* progress = LevelController::Instance()) progress->ExitLevel();
  curLevelData = next;
  // The true argument makes the cloud's middle close the missing-item and match panels this jump
  // can come from.
  ReStartGameCurLevel(GameType::Match, true, false);
}

void GameManager::StartBeforeCatLevel(std::shared_ptr<CatLevelData> mleveldata) {
  if (currentGameState == GameState::InGame || !mleveldata) return;
  IsGrayMap = false;
  // Clears what an earlier premium or gray map left behind, since this start does not come from
  // those pages.
  IsInPremium = false;
  curCatLevelData = std::move(mleveldata);
  ReStartGameCurLevel(GameType::FindCat, false, false);
}

// ---- return home ----

void GameManager::BackToHome(GameType playgametype) {
  ++startSerial_;  // nothing of a start still under way opens a level now
  ClearEffects();
  UnLoadMap();
  DirectorHooks::Run(DirectorHooks::SetMenuGroup, "MenuController.SetMenuGroup", true, false);
  CloseGamePlay();
  CloseMapCamera();
  DirectorHooks::Run(DirectorHooks::UpdateMissionTips, "MenuController.UpdateMissionTips");
  // EnterInGame keeps the menu page here, so by default the player returns to where the level was
  // opened.
  GameState next = lastGameState;
  // An event entered from elsewhere, such as an invitation on the home page, still ends on the
  // event page: lastGameState is Home, next becomes Event, and the menu is told to switch too.
  const bool toEventPage = playgametype == GameType::Event && lastGameState != GameState::Event;
  if (toEventPage) next = GameState::Event;
  // Set before the switch, because CheckEventPop reads it and so shows no invitation on top of the
  // event page.
  currentGameState = next;
  if (toEventPage)
    DirectorHooks::Run(DirectorHooks::ForceSwitchToMenu, "MenuController.ForceSwitchToMenu",
                       MENUBTN::Event, std::string("force"), std::function<void()>{}, true);
  switch (next) {
    case GameState::Home:
      DirectorHooks::Run(DirectorHooks::HomeUpdateMapInfo, "UIHome.UpdateMapInfo");
      if (needShowPermission) {
        needShowPermission = false;
        // The login bonus follows inside the same delayed callback, so it is not offered before
        // the permission request has been made.
        Tools::StartDelayShow(this, 0.2f, [this] {
          Platform::RequestPermission();
          CheckDailyBonus();
        });
      } else {
        // Takes up the pop-up chain at the login bonus; the upgrade step is left to GameStart.
        CheckDailyBonus();
      }
      break;
    case GameState::Event:
      // The event just played gets a fresh draw for its next run.
      if (EventController* events = EventController::Instance(); events && events->curEventData)
        if (!DirectorHooks::Run(DirectorHooks::EventRefreshSubLevel, "UIEvent.RefreshSubLevel",
                                events->curEventData))
          events->RefreshSubLevelAndPredownload(*events->curEventData);
      CheckEventPop(false);
      break;
    case GameState::Challenge:
      DirectorHooks::Run(DirectorHooks::ChallengeUpdateMapInfo, "UIChallenge.UpdateMapInfo");
      // Opens the challenge type again, so the player lands in its level list and not on the page
      // above it.
      if (ChallengeBackToLevel) EnterChallange(curChallengeTypeData, false);
      break;
    case GameState::Daily:
      DirectorHooks::Run(DirectorHooks::DailyRefreshInfo, "UIDaily.RefreshInfo", curDay);
      break;
    case GameState::Premium:
      DirectorHooks::Run(DirectorHooks::PremiumForceUpdateInfo, "UIPremium.ForceUpdateInfo");
      CheckDailyBonus();
      break;
    default:
      break;
  }
}

// ---- prefetch and small state operations ----

void GameManager::CheckDownloadNextLevelRes() {
  if (!IsCheckNextRes) return;
  // Tested before the flag is cleared: a call during the tutorial leaves the flag on, and a later
  // call can still prefetch.
  if (DirectorHooks::Ask(DirectorHooks::IsInToturial, "UITutorial.IsInToturial", false)) return;
  IsCheckNextRes = false;
  if (curGameType == GameType::FindCat) {
    if (!curCatLevelData) return;
    const int32_t id = curCatLevelData->ID;
    // At the progress level 12 this fetches 13 to 17; on a replay of 12 only 13 and 14.
    const int32_t ahead = id == UserInfor::CatLevel() ? 5 : 2;
    for (int32_t i = 0; i < ahead; ++i) {
      const int32_t L = id + i;
      // If the last level were 100 and play stood at 98, the loop would fetch 99 and 100, then the
      // picture for 101, and skip the two steps beyond.
      if (L > GameDefine::MaxCatLevel) continue;
      if (L == GameDefine::MaxCatLevel) {
        // No next level: the picture of the collection range the next one would be in.
        if (const auto* collects = DataManager::GetCatCollectDataList()) {
          for (const auto& row : *collects) {
            // A range includes its start and excludes its target: 90 to 110 holds 101 but not 110.
            // The first matching row ends the search.
            if (!row || row->mStartLevel > L + 1 || L + 1 >= row->mTargetLevel) continue;
            PictureManager* pictures = PictureManager::Instance();
            if (!pictures || !pictures->IsHaveTexture(row->CatPic())) Prefetch({row->CatPic()});
            break;
          }
        }
      } else if (auto next = DataManager::GetCatLevelDataByID(L + 1)) {
        Prefetch(next->GetAssetNames());
      }
    }
    return;
  }
  // Applies to the modes below; cat levels have already returned and prefetch at any quality.
  if (!QualityManager::IsAntiAliasing()) return;
  switch (curGameType) {
    case GameType::Find:
    case GameType::Match: {
      // Replays of older maps prefetch nothing, and neither does the last level, which has no
      // successor.
      if (!curLevelData || curLevelData->ID != GetLevelID(UserInfor::Level()) ||
          UserInfor::Level() >= GameDefine::MaxLevel)
        return;
      // The next ID comes from progress plus one through the level order, not from the current ID
      // plus one.
      auto next = DataManager::GetLevelDataByID(GetLevelID(UserInfor::Level() + 1));
      if (!next) return;
      std::vector<std::string> names = next->GetAllAssetNames();
      // The popup pictures of the next level's limit missions are fetched with it, leaving out
      // empty names and ones already listed.
      if (const auto* missions = DataManager::GetLimitMissionDataByGroup(next->ID))
        for (const auto& mission : *missions) {
          if (!mission) continue;
          const std::string pic = mission->GetPopPicAsset();
          if (!pic.empty() && std::find(names.begin(), names.end(), pic) == names.end())
            names.push_back(pic);
        }
      Prefetch(names);
      break;
    }
    case GameType::Event:
      if (EventController* events = EventController::Instance())
        if (auto next = events->GetNextEventLevelData()) Prefetch(next->GetAssetNames());
      break;
    case GameType::Challenge:
      if (curChallengeTypeData) {
        const auto* list =
            DataManager::GetChallengeDataByGroupId(curChallengeTypeData->mChallengeType);
        const size_t index = static_cast<size_t>(curChallengeLevel + 1);
        // Same limits as NextChallengeLevel, so the bundles fetched are those of the level it
        // would open.
        if (list && curChallengeLevel + 1 >= 0 && index < list->size() && (*list)[index])
          Prefetch((*list)[index]->GetAssetNames());
      }
      break;
    default:
      break;
  }
}

void GameManager::ClearLevelSave() {
  if (LevelController* progress = LevelController::Instance()) progress->DelLevel();
}

void GameManager::ChangeDarkMode() {
  // Outside a level there is no map on show to recolour.
  if (currentGameState != GameState::InGame) return;
  if (MapController* map = MapController::Instance()) map->SetMapDarkState();
}

}  // namespace game
