/*
 * Turns a request to play a level into a running level. A start checks that its bundles are on the
 * device or can be fetched, sets the state to InGame, loads the map while a cloud covers the
 * screen, and opens the camera and the level screen once both are done. The steps share
 * startSerial_, isMapLoaded, isCloudHide and mapLoadFailed_; callbacks carrying an older serial
 * are ignored, so a newer start can take over. BeginFirstStart has to run before
 * OpenLevelWhenReady, which waits on the flags it resets. Optional screens are reached through
 * DirectorHooks with fallbacks, and the answers that other folders read are installed on waking
 * and removed on destruction.
 */
#include "gameplay/game_manager.h"

#include <algorithm>
#include <string>

#include "content/native/firebase_manager.h"
#include "content/picture_manager.h"
#include "content/resources_manager.h"
#include "engine/core/time.h"
#include "engine/world/camera.h"
#include "features/event_controller.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/game_hooks.h"
#include "interface/ui_download.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "interface/ui_tips.h"

namespace game {

namespace {

// Relies on the numeric order of GameState: values 0 to 4 count as menu pages, so inserting a
// state among them changes what lastGameState remembers.
bool IsMenuPage(GameState state) {
  return static_cast<int32_t>(state) >= 0 && static_cast<int32_t>(state) <= 4;
}

}  // namespace

GameManager::GameManager() { LastInGameAdTime = -100; }

void GameManager::Awake() {
  SingletonScene<GameManager>::Awake();
  currentGameState = GameState::Home;
  InstallHooks();
}

// RemoveHooks compares this object with Instance(), so it runs ahead of the base class's own
// teardown.
void GameManager::OnDestroy() {
  RemoveHooks();
  SingletonScene<GameManager>::OnDestroy();
}

// ---- level order ----

void GameManager::PreLoadData() {
  // With no list held, GetLevelID hands each ID back unchanged, which is the state the last
  // fallback below relies on.
  curLevelSortList.reset();
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const std::string& key = PrefsConstantVar::LevelSortData;
  std::string stored = prefs->GetValueString(key, "");
  if (!stored.empty() && stored != "null") {
    auto list = MessageParser::ParseMessage<std::vector<int32_t>>(stored, false, key);
    if (list) {
      curLevelSortList = std::move(*list);
      return;
    }
    // Not a list (the identity text of an earlier start, or damage): rebuild it.
    prefs->RemoveKey(key);
  }
  // Row 1 of the sort table is the source when nothing usable is stored. Its list is saved at
  // once, so the next start reads the stored copy and no longer asks the table.
  if (auto row = DataManager::GetLevelSortDataByID(1)) {
    if (const std::vector<int32_t>* sort = row->GetLevelSort()) {
      curLevelSortList = *sort;
      prefs->SetValueString(key, MessageParser::ParseToString(*sort), true);
      return;
    }
  }
  // curLevelSortList stays empty on this path. Because this text does not parse as a list, the
  // next PreLoadData removes it and asks the table again.
  prefs->SetValueString(key, "1#2#3#4#5#6#7#8#9#10#11#12#13#14#15#16#17#18#19#20", true);
}

// Maps a 1-based position in the play order to a level ID. With the list {5, 3, 9}, position 2
// gives 3, while 4 lies past the end and comes back as 4.
int32_t GameManager::GetLevelID(int32_t levelid) const {
  // The test for at least 1 comes before the cast to size_t, so zero and negative positions never
  // reach the index.
  if (curLevelSortList && levelid >= 1 && curLevelSortList->size() >= static_cast<size_t>(levelid))
    return (*curLevelSortList)[static_cast<size_t>(levelid - 1)];
  return levelid;
}

// ---- states ----

void GameManager::SetGameState(GameState newstate) {
  if (newstate == currentGameState) return;
  // Only menu pages are remembered. Leaving InGame therefore keeps the page the player was on
  // before the level.
  if (IsMenuPage(currentGameState)) lastGameState = currentGameState;
  currentGameState = newstate;
}

void GameManager::EnterInGame() {
  if (IsMenuPage(currentGameState)) lastGameState = currentGameState;
  currentGameState = GameState::InGame;
}

// A level counts as a first play while its Find count is zero or less, and also while it is the
// one the player has reached. At player level 3 with the order {1, 4, 2}, GetLevelID gives 2, so
// level 2 is a first play whatever its Find count.
bool GameManager::FirstPlayLevel() const {
  if (curMapInfo.FindLevel <= 0) return true;
  return curLevelData && curLevelData->ID == GetLevelID(UserInfor::Level());
}

bool GameManager::FirstPlayFindLevel() const {
  // The map record and level row stay while other modes run: the mode decides first.
  return curGameType == GameType::Find && !IsInPremium && FirstPlayLevel();
}

// ---- level starts ----

void GameManager::StartLevel(std::shared_ptr<LevelData> mleveldata, bool isPremium) {
  // The state is tested before the argument is moved, so a refused request leaves the current
  // level row and flags untouched.
  if (currentGameState == GameState::InGame || !mleveldata) return;
  // A gray daily level may have left this flag set.
  IsGrayMap = false;
  curLevelData = std::move(mleveldata);
  IsInPremium = isPremium;
  LevelController* progress = LevelController::Instance();
  // Must follow the assignment of curLevelData, and FirstPlayLevel below reads both. Without a
  // progress store the record is a default one.
  curMapInfo = progress ? progress->GetMapInfo(*curLevelData) : SingleMapInfo{};
  // A first play skips the mode chooser and goes straight to Find.
  if (FirstPlayLevel()) {
    if (UserInfor::Level() == 1 &&
        PlayerprefsManager::Instance()->GetValueBool(PrefsConstantVar::Tutorial, true) &&
        progress) {
      // The tutorial level starts fresh.
      progress->DelLevel(curLevelData->mFindDataAsset);
      progress->DelLevel(curLevelData->mMatchDataAsset);
    }
    BeforeGameStart(GameType::Find, false);
    return;
  }
  // Share of the items already found in a mode's save, for the chooser: 30 found of 120 gives
  // 0.25. A missing save or a total of zero gives 0, which also avoids the division by zero.
  auto share = [&](GameType type) {
    auto save = progress ? progress->GetSaveLevelData(*curLevelData, type) : nullptr;
    if (!save || save->AllCount <= 0) return 0.0f;
    const size_t found = save->FindItemIndexList ? save->FindItemIndexList->size() : 0;
    return static_cast<float>(found) / static_cast<float>(save->AllCount);
  };
  const float findslider = share(GameType::Find), matchslider = share(GameType::Match);
  // When the chooser's slot is filled, the start ends here and the mode is left to the chooser.
  if (!DirectorHooks::Run(DirectorHooks::ChoiceGameShowUI, "UIChoiceGame.ShowUI", *curLevelData,
                          curMapInfo, findslider, matchslider))
    BeforeGameStart(GameType::Find, false);
}

// Returns false, after running `dropped`, when the bundles cannot be had. True means only that the
// request was accepted: `start` may have run already or may still wait on the download panel.
// `withCloseCallback` decides whether `dropped` also runs when that panel is closed.
bool GameManager::CheckBundles(const std::vector<std::string>& names, std::function<void()> start,
                               std::function<void()> dropped, bool withCloseCallback) {
  if (!ResourcesManager::Instance()->CheckAssetCanDownload(names)) {
    if (dropped) dropped();
    return false;
  }
  DownloadOrStart(names, std::move(start), withCloseCallback ? std::move(dropped) : nullptr);
  return true;
}

// Runs `start` before returning when there is no download job, so callers must have their state
// set before calling. With a job, both callbacks pass to the download panel.
void GameManager::DownloadOrStart(const std::vector<std::string>& names,
                                  std::function<void()> start, std::function<void()> onClose) {
  auto job = ResourcesManager::Instance()->CheckDownloadBundles(names, true, nullptr);
  if (!job) {
    start();
    return;
  }
  UIManager* ui = UIManager::Instance();
  UIDownload* panel = ui ? ui->ui_download() : nullptr;
  if (!panel) {
    PVLog::LogWarning("Director: no download panel; the start is dropped");
    // Reports the drop the same way as a closed panel, so a caller that disabled its button can
    // enable it again.
    if (onClose) onClose();
    return;
  }
  panel->ShowUI(names, job, std::move(start), std::move(onClose));
}

// Collects the bundles the chosen mode needs and starts the level routine once they are present.
// The row is read from the current level fields, so StartLevel or StartCatLevel has to set it
// first; a missing row ends the request without a message.
void GameManager::BeforeGameStart(GameType startType, bool isFormChoice) {
  std::vector<std::string> names;
  if (startType == GameType::FindCat) {
    if (!curCatLevelData) return;
    names = curCatLevelData->GetAssetNames();
  } else {
    if (!curLevelData) return;
    // The names depend on the mode, since Find and Match may need different assets of the same
    // level.
    names = curLevelData->GetAssetNames(startType);
    // A level-1 Find loads the tutorial layout and items: they must be on the device too.
    if (startType == GameType::Find && UserInfor::Level() <= 1 && !IsInPremium)
      for (const std::string& extra :
           {curLevelData->FindItemsTutoAsset(), curLevelData->FindDataTutoAsset()})
        if (std::find(names.begin(), names.end(), extra) == names.end()) names.push_back(extra);
  }
  // Lets the chooser take clicks again when the start falls through. It serves both a refused
  // download and a closed panel, and does nothing for starts that did not come from the chooser.
  auto reopenChooser = [isFormChoice] {
    if (isFormChoice)
      DirectorHooks::Run(DirectorHooks::ChoiceGameSetCanClick, "UIChoiceGame.CanClick", true);
  };
  // The routine is created inside the callback, so nothing of the level start runs while a
  // download is pending.
  CheckBundles(
      names,
      [this, startType, isFormChoice] { StartRoutine(StartGameRoutine(startType, isFormChoice)); },
      reopenChooser, true);
}

void GameManager::StartCatLevel(std::shared_ptr<CatLevelData> mleveldata, bool isPremium) {
  if (currentGameState == GameState::InGame || !mleveldata) return;
  IsGrayMap = false;
  IsInPremium = isPremium;
  // curLevelData keeps its earlier row, so code running during a cat level has to go by
  // curGameType and not by which row is set.
  curCatLevelData = std::move(mleveldata);
  BeforeGameStart(GameType::FindCat, false);
}

// Runs a Find, Match, Coin or cat start from the state change to the opened level. The progress
// store is prepared first, then the map load and the cloud begin together, and the final wait
// opens the level when both have finished.
engine::Routine GameManager::StartGameRoutine(GameType type, bool isFormChoice) {
  // Tested again because a download may lie between the request and this point, and another level
  // may have started meanwhile.
  if (currentGameState == GameState::InGame) co_return;
  EnterInGame();
  curGameType = type;
  LevelController* progress = LevelController::Instance();
  if (progress) {
    // The last argument is fixed to true for Find and Match; for a cat level it is true only when
    // that level is the one the player has reached. Coin prepares no progress here.
    if (type == GameType::Find || type == GameType::Match)
      progress->InitLevelInfo(curLevelData.get(), type, true);
    else if (type == GameType::FindCat && curCatLevelData)
      progress->InitLevelInfo(nullptr, GameType::FindCat,
                              UserInfor::CatLevel() == curCatLevelData->ID);
  }
  IsGrayMap = false;
  IsCheckNextRes = true;
  const uint64_t serial = BeginFirstStart(
      [this](std::function<void()> done) {
        if (MapController* map = MapController::Instance())
          map->LoadMapLevel(curLevelData.get(), curCatLevelData.get(), std::move(done));
      },
      [this, type, isFormChoice] {
        // Runs under the cloud. The map is marked unlocked on its first Find start, and the record
        // is written only when the flag changes, so replays do not save it again.
        if (type == GameType::Find && !curMapInfo.isUnlocked && curLevelData) {
          curMapInfo.isUnlocked = true;
          if (LevelController* p = LevelController::Instance())
            p->SaveMapInfo(*curLevelData, curMapInfo);
        }
        HideMenu();
        if (UIManager* ui = UIManager::Instance()) {
          // Both panels are looked up in the cache, because one that was never opened has nothing
          // to close. They go while the cloud hides the change.
          if (isFormChoice)
            if (UIBase* chooser = ui->CachedPanel<UIBase>("ChoiceGamePanel")) chooser->DirCloseUI();
          if (UIBase* buy = ui->CachedPanel<UIBase>("PremiumBuyPanel"))
            if (buy->gameObject()->activeInHierarchy()) buy->DirCloseUI();
        }
        ShowBannerUnlessEarlyCat(type);
      });
  auto afterCloud = [this, type] { BeginClassPlay(type); };
  co_await OpenLevelWhenReady(serial, std::move(afterCloud));
}

// Begins the map load and the cloud side by side and returns the serial that identifies this
// start. `load` gets a callback to call when the map is in; `atMid` runs once the cloud covers the
// screen and is the place to swap menus unseen.
uint64_t GameManager::BeginFirstStart(std::function<void(std::function<void()>)> load,
                                      std::function<void()> atMid) {
  // Both flags go down before LoadMap, because a load that finishes within the call sets
  // isMapLoaded straight away and a later reset would lose it.
  isMapLoaded = false;
  isCloudHide = false;
  // Taking a new number makes the callbacks and the wait of an earlier start stale.
  const uint64_t serial = ++startSerial_;
  LoadMap(load, serial, [this] { isMapLoaded = true; });
  UIManager::ShowCloud([this, serial, atMid = std::move(atMid)] {
    // A stale cloud must not hide the menu or raise the flag of the start that replaced it.
    if (serial != startSerial_) return;
    atMid();
    // True here means that the cloud hides the screen, not that the cloud is hidden. It is raised
    // after `atMid`, so the waiting routine cannot open the level before the menu changes are
    // done.
    isCloudHide = true;
  });
  return serial;
}

engine::Routine GameManager::OpenLevelWhenReady(uint64_t serial, std::function<void()> afterCloud) {
  // A changed serial also ends the wait; otherwise a replaced start would hang on flags that now
  // belong to another one. A failed load counts as finished, but still waits for the cloud.
  auto ready = [this, serial] {
    return serial != startSerial_ || ((isMapLoaded || mapLoadFailed_) && isCloudHide);
  };
  co_await engine::WaitUntil(ready);
  if (serial != startSerial_) co_return;  // a newer start, or the way home, took over
  if (mapLoadFailed_) {
    GiveUpStart();
    co_return;
  }
  // The camera and the level screen are set up while the cloud still covers them. `afterCloud`,
  // which starts the clock or shows a start popup, is handed to CloseCloud.
  OpenMapCamera();
  ShowGamePlay();
  UIManager::CloseCloud(std::move(afterCloud));
}

// Wraps a load so that success and failure both carry the serial. `onLoaded` is skipped when a
// newer start has taken over by the time the map arrives.
void GameManager::LoadMap(const std::function<void(std::function<void()>)>& load, uint64_t serial,
                          std::function<void()> onLoaded) {
  MapController* map = MapController::Instance();
  if (!map) {
    PVLog::LogError("Director: no map to load the level into");
    // Goes through the normal failure path, so the start ends in GiveUpStart instead of waiting
    // for a map that will not come.
    OnMapLoadFailed(serial);
    return;
  }
  mapLoadFailed_ = false;
  // Set before `load` runs, so that a failure raised inside the call already reaches this start.
  map->OnMapLoadFailed = [this, serial] { OnMapLoadFailed(serial); };
  load([this, serial, onLoaded = std::move(onLoaded)] {
    if (serial == startSerial_ && onLoaded) onLoaded();
  });
}

// Ends a start whose map failed, in one of two ways. With the screen covered it gives up at once;
// before that it only raises the flag, and OpenLevelWhenReady gives up when the cloud has closed.
void GameManager::OnMapLoadFailed(uint64_t serial) {
  if (serial != startSerial_) return;
  PVLog::LogError("Director: the level's map did not load; back to the menu");
  mapLoadFailed_ = true;
  // A first start gives up once the cloud covers the screen (its wait sees the flag).
  if (isCloudHide) GiveUpStart();
}

void GameManager::GiveUpStart() {
  // Raised first, so the routine still waiting wakes, sees a foreign serial and ends without
  // giving up a second time. Late load or cloud callbacks are dropped by the same test.
  ++startSerial_;
  mapLoadFailed_ = false;
  UIManager::CloseCloud(nullptr);
  BackToHome(curGameType);
  if (UIManager* ui = UIManager::Instance())
    if (UITips* tips = ui->ui_tips())
      tips->ShowUISingleButton("Oops", "This map could not be opened. Please try again later.",
                               "OK", nullptr);
}

namespace {

// The sub-level the current event run plays now; none (logged) without one.
std::shared_ptr<EventLevelData> CurEventLevel() {
  EventController* events = EventController::Instance();
  if (!events) {
    PVLog::LogError("Director: no event controller; no event level starts");
    return nullptr;
  }
  auto level = events->GetCurEventLevelData();
  if (!level)
    PVLog::LogError("Director: event " + (events->curEventData ? events->curEventData->ID : "?") +
                    " has no sub-level to play; not started");
  return level;
}

}  // namespace

void GameManager::BeforeEventStart(std::shared_ptr<EventData> curEvent) {
  EventController* events = EventController::Instance();
  if (!events || !curEvent) {
    PVLog::LogError("Director: an event start without an event or its controller");
    return;
  }
  // Has to come before CurEventLevel, which reads the sub-level from the run that this call sets
  // up.
  events->InitPlayEvent(std::move(curEvent));
  auto level = CurEventLevel();
  if (!level) return;
  // No drop callback is passed: the state changes only inside `start`, so a refused or closed
  // download has nothing to undo.
  CheckBundles(
      level->GetAssetNames(),
      [this] {
        // The download may have taken a while, and another level may be running by now.
        if (currentGameState == GameState::InGame) return;
        EnterInGame();
        curGameType = GameType::Event;
        NextEventLevel(true, false);
      },
      nullptr, false);
}

// The event argument is not read. The sub-level comes from the controller's current run, so
// InitPlayEvent must have been called before. Unlike BeforeEventStart, this path does no bundle
// check.
void GameManager::StartEventPlay(std::shared_ptr<EventData>, bool isfirst, bool isPop) {
  if (currentGameState == GameState::InGame) return;
  if (!CurEventLevel()) return;
  EnterInGame();
  curGameType = GameType::Event;
  NextEventLevel(isfirst, isPop);
}

engine::Routine GameManager::StartEventRoutine() {
  auto level = CurEventLevel();
  if (!level) co_return;
  PVLog::LogInfo("EventID:" + level->ID);
  // The load callback holds its own share of the sub-level, which keeps the row alive until the
  // load has begun, even if the run moves on.
  const uint64_t serial = BeginFirstStart(
      [level](std::function<void()> done) {
        if (MapController* map = MapController::Instance())
          map->LoadEventLevel(*level, std::move(done));
      },
      [this] {
        EnterInGame();
        if (UIManager* ui = UIManager::Instance()) ui->ShowBanner();
        ClearEffects();
        HideMenu();
      });
  auto afterCloud = [this] {
    StartPlay();
    // Told only after StartPlay, so the clock is already set when the controller reacts.
    if (EventController* events = EventController::Instance()) events->OnEnterEvent();
  };
  co_await OpenLevelWhenReady(serial, std::move(afterCloud));
}

void GameManager::EnterChallange(std::shared_ptr<ChallengeTypeData> curData, bool isClick) {
  if (!curData) return;
  curChallengeTypeData = curData;
  // Reads curChallengeTypeData when it runs and not the argument. If another type is entered
  // during a download, the panel shows the latest one.
  auto open = [this] {
    if (curChallengeTypeData)
      DirectorHooks::Run(DirectorHooks::ChallengeLevelShowUI, "UIChallengeLevel.ShowUI",
                         *curChallengeTypeData);
  };
  // Only a click checks the bundles and may download; other callers open the list directly.
  if (isClick) {
    const std::vector<std::string> names = curData->GetAssetNames();
    if (!ResourcesManager::Instance()->CheckAssetCanDownload(names)) return;
    DownloadOrStart(names, open, nullptr);
    return;
  }
  open();
}

void GameManager::BeforeChallengeStart(std::shared_ptr<ChallengeData> curdata, int32_t level,
                                       bool backToLevel) {
  if (!curdata) return;
  const std::vector<std::string> names = curdata->GetAssetNames();
  if (!ResourcesManager::Instance()->CheckAssetCanDownload(names)) return;
  // Written only once the download check has passed, so a refused start keeps the earlier return
  // target.
  ChallengeBackToLevel = backToLevel;
  DownloadOrStart(
      names, [this, curdata, level] { StartRoutine(StartChallengeRoutine(curdata, level)); },
      nullptr);
}

// Follows the same course as StartGameRoutine but with its own row and popup, and without
// preparing the progress store. The row is shared with the load callback.
engine::Routine GameManager::StartChallengeRoutine(std::shared_ptr<ChallengeData> data,
                                                   int32_t level) {
  if (currentGameState == GameState::InGame) co_return;
  EnterInGame();
  curGameType = GameType::Challenge;
  curChallengeData = data;
  curChallengeLevel = level;
  IsGrayMap = false;
  IsCheckNextRes = true;
  const uint64_t serial = BeginFirstStart(
      [data](std::function<void()> done) {
        if (MapController* map = MapController::Instance())
          map->LoadChallengeLevel(*data, std::move(done));
      },
      [this] {
        if (UIManager* ui = UIManager::Instance()) {
          ui->ShowBanner();
          if (UIBase* list = ui->CachedPanel<UIBase>("ChallengeLevelPanel")) list->CloseUI();
        }
        HideMenu();
      });
  // Captures nothing and looks the director up when it runs. Play starts here only if no start
  // popup answers; otherwise the popup is left to start it. The analytics record is made in both
  // cases.
  auto afterCloud = [] {
    if (!DirectorHooks::Run(DirectorHooks::ShowStartInfo, "UIStartInfo.ShowUI")) {
      if (GameManager* gm = GameManager::Instance()) gm->StartPlay();
    }
    if (FirebaseManager* fb = FirebaseManager::Instance())
      fb->RecordOtherLevelBegin(GameType::Challenge);
  };
  co_await OpenLevelWhenReady(serial, std::move(afterCloud));
}

void GameManager::BeforeDailyStart(std::shared_ptr<DailyLevelData> curdata,
                                   engine::DateTime mcurDay, bool istoday) {
  if (!curdata) return;
  const std::vector<std::string> names = curdata->GetAssetNames();
  ResourcesManager* res = ResourcesManager::Instance();
  // The job is asked first, so a download may begin before the network check.
  auto job = res->CheckDownloadBundles(names, true, nullptr);
  if (!res->CheckAssetCanDownload(names)) return;
  auto start = [this, curdata, mcurDay, istoday] {
    StartRoutine(StartDailyRoutine(curdata, mcurDay, istoday));
  };
  // No job means there is nothing to wait for, so the routine starts within this call.
  if (!job) {
    start();
    return;
  }
  UIManager* ui = UIManager::Instance();
  if (UIDownload* panel = ui ? ui->ui_download() : nullptr)
    panel->ShowUI(names, job, start, nullptr);
}

engine::Routine GameManager::StartDailyRoutine(std::shared_ptr<DailyLevelData> data,
                                               engine::DateTime day, bool istoday) {
  if (currentGameState == GameState::InGame) co_return;
  EnterInGame();
  curGameType = GameType::Daily;
  IsCheckNextRes = true;
  // Taken from the row before the load begins; the popup choice after the cloud reads the same
  // flag.
  IsGrayMap = data->NeedGray();
  curDailyData = data;
  curDay = day;
  IsToday = istoday;
  const uint64_t serial = BeginFirstStart(
      [data](std::function<void()> done) {
        if (MapController* map = MapController::Instance())
          map->LoadDailyLevel(*data, std::move(done));
      },
      [this] {
        if (UIManager* ui = UIManager::Instance()) ui->ShowBanner();
        HideMenu();
      });
  auto afterCloud = [this] {
    // The slot and the name given in its warning are chosen by the same flag and must stay paired,
    // or the console would name the wrong missing popup.
    auto& popup = IsGrayMap ? DirectorHooks::ShowStartGrayInfo : DirectorHooks::ShowStartInfo;
    if (!DirectorHooks::Run(popup, IsGrayMap ? "UIStartGrayInfo.ShowUI" : "UIStartInfo.ShowUI"))
      StartPlay();
    if (FirebaseManager* fb = FirebaseManager::Instance())
      fb->RecordOtherLevelBegin(GameType::Daily);
  };
  co_await OpenLevelWhenReady(serial, std::move(afterCloud));
}

// Picks random items by shuffling the caller's own list and copying its front, so the caller's
// order changes. Asking for 5 of 8 gives 5, asking for 5 of 3 gives all 3.
std::vector<MapItemInfo> GameManager::GetTargetCountItems(std::vector<MapItemInfo>& items,
                                                          int32_t findcount) {
  Tools::Shuffle(items);
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // number and return the whole list.
  const size_t n = std::min(items.size(), static_cast<size_t>(std::max(0, findcount)));
  return std::vector<MapItemInfo>(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(n));
}

// Picks random items with at most LimitTypes different names, also shuffling the caller's list. If
// the shuffle gives A, B, C, A, B, with findcount 4 and LimitTypes 2, C is skipped and the result
// is A, B, A, B. With LimitTypes 1 only the two A items fit, so the result can be shorter than
// findcount.
std::vector<MapItemInfo> GameManager::GetTargetCountItemsByLimitTypes(
    std::vector<MapItemInfo>& items, int32_t findcount, int32_t LimitTypes) {
  Tools::Shuffle(items);
  std::vector<MapItemInfo> taken;
  std::vector<std::string> names;
  for (const MapItemInfo& item : items) {
    if (static_cast<int32_t>(taken.size()) >= findcount) break;
    const bool known = std::find(names.begin(), names.end(), item.itemName) != names.end();
    // Skips and does not stop, because later items may still carry a name that was already
    // admitted.
    if (!known && static_cast<int32_t>(names.size()) >= LimitTypes) continue;
    if (!known) names.push_back(item.itemName);
    taken.push_back(item);
  }
  return taken;
}

// ---- the level screen and shared steps ----

bool GameManager::GamePlayExists() const {
  UIManager* ui = UIManager::Instance();
  return ui && ui->CachedPanel<UIBase>("GamePlayPanel");
}

void GameManager::ShowGamePlay() {
  if (UIManager* ui = UIManager::Instance())
    if (UIBase* panel = ui->GetPanel<UIBase>("GamePlayPanel")) panel->ShowUI();
}

void GameManager::CloseGamePlay() {
  if (UIManager* ui = UIManager::Instance())
    if (UIBase* panel = ui->CachedPanel<UIBase>("GamePlayPanel")) panel->CloseUI();
}

void GameManager::OpenMapCamera() {
  if (CameraController* camera = CameraController::Instance()) {
    camera->OpenMapCamera();
    return;
  }
  // A scene without the camera controller (a bare test scene): the scene's map camera on the
  // level's opening view, shown beneath the interface.
  MapController* map = MapController::Instance();
  engine::GameObject* mapCamera = engine::GameObject::FindInScenes("CameraController/MapCamera");
  if (map && mapCamera && map->curMapAndCamInfo) {
    const MapAndCameraInfo& info = *map->curMapAndCamInfo;
    // Only x and y come from the level; the depth is fixed at -10.
    mapCamera->transform()->SetPosition({info.CamPos.x, info.CamPos.y, -10});
    if (auto* camera = mapCamera->GetComponent<engine::Camera>())
      camera->orthographicSize = info.CamSize;
  }
  SetMapCameraShown(true);
}

void GameManager::CloseMapCamera() {
  if (CameraController* camera = CameraController::Instance())
    camera->SetMapCameraState(false);
  else
    SetMapCameraShown(false);
}

// Switches the map camera and adapts the interface camera to it. With the map shown, the interface
// camera clears depth only, so the map's picture stays beneath; with it off, that camera has to
// paint the background itself.
void GameManager::SetMapCameraShown(bool shown) {
  if (engine::GameObject* mapCamera =
          engine::GameObject::FindInScenes("CameraController/MapCamera"))
    if (auto* camera = mapCamera->GetComponent<engine::Camera>()) camera->SetEnabled(shown);
  if (engine::GameObject* ui = engine::GameObject::FindInScenes("CameraController/UICamera"))
    if (auto* camera = ui->GetComponent<engine::Camera>())
      camera->clearFlags =
          shown ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::SolidColor;
}

void GameManager::StartPlay() {
  // Set before the hook is asked, so TotalUsedTime has a start time even if the level screen's
  // slot is emptied later.
  playStartTime_ = engine::Time::GameTime();
  if (DirectorHooks::Run(DirectorHooks::GamePlayStartPlay, "UIGamePlay.StartPlay")) return;
  // What the level screen's start does for the director and the progress store.
  LastInGameAdTime = -100;
  // The same three modes whose progress StartGameRoutine prepares with InitLevelInfo; the others
  // have no level record to start.
  if (curGameType == GameType::Find || curGameType == GameType::Match ||
      curGameType == GameType::FindCat)
    if (LevelController* progress = LevelController::Instance()) progress->StartLevel();
}

// The level screen's clock wins when its slot is filled. Otherwise the time is counted from
// StartPlay, so an event with 40 seconds used before and a sub-level started 12 seconds ago gives
// 52.
float GameManager::TotalUsedTime() const {
  if (DirectorHooks::GamePlayTotalUsedTime) return (*DirectorHooks::GamePlayTotalUsedTime)();
  DirectorHooks::Missing("UIGamePlay.TotalUsedTime");
  // An event run's clock goes on over its sub-levels.
  float before = 0;
  if (curGameType == GameType::Event)
    if (EventController* events = EventController::Instance()) before = events->curUsedTime;
  // A negative start time stands for play that has not begun, so only the earlier event time
  // counts.
  if (playStartTime_ < 0) return before;
  return before + static_cast<float>(engine::Time::GameTime() - playStartTime_);
}

// Only Coin asks for the start popup. The short-circuit means other modes start at once, and Coin
// starts at once only when no popup answers. The begin is recorded either way.
void GameManager::BeginClassPlay(GameType type) {
  if (type != GameType::Coin ||
      !DirectorHooks::Run(DirectorHooks::ShowStartInfo, "UIStartInfo.ShowUI"))
    StartPlay();
  RecordClassLevelBegin(type);
}

void GameManager::RecordClassLevelBegin(GameType type) {
  FirebaseManager* fb = FirebaseManager::Instance();
  if (!fb) return;
  // Find reports which run this is, so a stored count of 0 is sent as 1; the other modes send a
  // fixed 1. A mode without its row, or one not listed here, records nothing.
  if (type == GameType::Find && curLevelData)
    fb->RecordLevelBegin(type, curLevelData->ID, curMapInfo.FindLevel + 1);
  else if (type == GameType::FindCat && curCatLevelData)
    fb->RecordLevelBegin(type, curCatLevelData->ID, 1);
  else if ((type == GameType::Match || type == GameType::Coin) && curLevelData)
    fb->RecordLevelBegin(type, curLevelData->ID, 1);
}

void GameManager::ShowBannerUnlessEarlyCat(GameType type) {
  // Goes by the level the player has reached, not the one being played: at cat level 9 there is no
  // banner, at 10 there is.
  if (type == GameType::FindCat && UserInfor::CatLevel() <= 9) return;
  if (UIManager* ui = UIManager::Instance()) ui->ShowBanner();
}

void GameManager::HideMenu() {
  DirectorHooks::Run(DirectorHooks::SetMenuGroup, "MenuController.SetMenuGroup", false, false);
}

void GameManager::ClearEffects() {
  if (UIEffectManager* fx = UIEffectManager::Instance()) fx->ClearEffects();
}

void GameManager::UnLoadMap() {
  if (MapController* map = MapController::Instance()) map->UnLoadMap();
}

// ---- what other folders read of the director ----

void GameManager::InstallHooks() {
  // These callbacks look the director up on each call instead of capturing it, so they still give
  // a neutral answer when there is none.
  GameHooks::curGameType = [] {
    GameManager* gm = Instance();
    return gm ? gm->curGameType : GameType::None;
  };
  GameHooks::CurrentGameState = [] {
    GameManager* gm = Instance();
    return gm ? gm->currentGameState : GameState::Home;
  };
  GameHooks::FirstPlayLevel = [] {
    GameManager* gm = Instance();
    return gm && gm->FirstPlayLevel();
  };
  GameHooks::IsInPremium = [] {
    GameManager* gm = Instance();
    return gm && gm->IsInPremium;
  };
  GameHooks::FinishRate = [] {
    if (GameManager* gm = Instance()) gm->FinishRate();
  };
  GameHooks::DirShowInterAd = [] {
    GameManager* gm = Instance();
    return gm && gm->DirShowInterAd();
  };
  GameHooks::ShowRewardVideo = [] {
    GameManager* gm = Instance();
    return gm && gm->ShowRewardVideo();
  };
  GameHooks::UnLoadMap = [] {
    if (MapController* map = MapController::Instance()) map->UnLoadMap();
  };
  GameHooks::MapCounts = [] {
    MapController* map = MapController::Instance();
    return map ? MapFindCounts{map->AllFindCount, map->AllCount} : MapFindCounts{};
  };
  // Unlike the hook above, this one can say that there is no director, where the other reports
  // Home.
  PictureManager::CurrentGameState = []() -> std::optional<GameState> {
    GameManager* gm = Instance();
    if (!gm) return std::nullopt;
    return gm->currentGameState;
  };
  // Gathers what the analytics need about the current play. Rows stay set after their mode ends,
  // so the result can hold IDs from several modes at once and has to be read together with the
  // game type.
  FirebaseManager::CurrentPlay = [] {
    FirebaseManager::PlayContext play;
    GameManager* gm = Instance();
    if (!gm) return play;
    if (gm->curLevelData) {
      play.levelID = gm->curLevelData->ID;
      play.mapFindLevel = gm->curMapInfo.FindLevel;
      play.mapMatchLevel = gm->curMapInfo.MatchLevel;
      play.mapCoinLevel = gm->curMapInfo.CoinLevel;
    }
    if (gm->curCatLevelData) play.catLevelID = gm->curCatLevelData->ID;
    if (MapController* map = MapController::Instance()) play.allFindCount = map->AllFindCount;
    // The event ID is given only while an event is played, since the controller can hold an event
    // in other modes too.
    if (gm->curGameType == GameType::Event)
      if (EventController* events = EventController::Instance(); events && events->curEventData)
        play.eventID = events->curEventData->ID;
    // Group and ID are joined to form the key: group 2 with ID "7" gives "2_7".
    if (gm->curChallengeData)
      play.challengeKey =
          std::to_string(gm->curChallengeData->Group) + "_" + gm->curChallengeData->ID;
    if (gm->curDailyData) play.dailyID = gm->curDailyData->ID;
    // Tested directly and not through Ask, so an empty slot leaves the field unset without a
    // console warning.
    if (DirectorHooks::TodayDailyID) play.todayDailyID = (*DirectorHooks::TodayDailyID)();
    if (gm->curLimitMissionData) {
      play.limitMissionKey =
          std::to_string(gm->curLimitMissionData->Group) + "_" + gm->curLimitMissionData->ID;
      play.limitMissionGroup = gm->curLimitMissionData->Group;
    }
    return play;
  };
}

void GameManager::RemoveHooks() {
  // A second director that is not the registered one must not clear the answers of the one in use.
  if (Instance() != this) return;
  GameHooks::curGameType = nullptr;
  GameHooks::CurrentGameState = nullptr;
  GameHooks::FirstPlayLevel = nullptr;
  GameHooks::IsInPremium = nullptr;
  GameHooks::FinishRate = nullptr;
  GameHooks::DirShowInterAd = nullptr;
  GameHooks::ShowRewardVideo = nullptr;
  GameHooks::UnLoadMap = nullptr;
  GameHooks::MapCounts = nullptr;
  PictureManager::CurrentGameState = nullptr;
  FirebaseManager::CurrentPlay = nullptr;
}

}  // namespace game
