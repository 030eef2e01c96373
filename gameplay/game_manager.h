#pragma once
// The game director: the game state, the mode and records of the level being played, every
// level start (behind the bundle check, the download panel and the cloud), the level finish,
// the reloads, the return home, the start-up pop-up chain, reward payment, ad pacing, the
// rating prompt and the focus changes.
//
// Contents: level order; states; level starts; finish, reloads and return home; the pop-up
// chain; rewards and ads; rating; fields.
//
// A map that fails to load closes the cloud, is logged, and returns home with a message dialog;
// a start never waits for ever on a load that has ended. Screens the director calls that other
// folders build go through DirectorHooks, each with a logged fallback.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/data/date_time.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"
#include "gameplay/level_save_records.h"
#include "gameplay/map_level_data.h"

namespace game {

struct LevelData;
struct CatLevelData;
struct ChallengeTypeData;
struct ChallengeData;
struct DailyLevelData;
struct LimitMissionData;
struct EventData;
struct EventLevelData;
struct RewardItem;

// A reward strip of the result and box screens (ShowRewardUI): where each item type's slot is,
// the start of the coins that fly from it.
class IRewardStrip {
 public:
  virtual ~IRewardStrip() = default;
  virtual engine::Vec3 GetTypePos(ItemType curtype) = 0;
};

class GameManager : public SingletonScene<GameManager> {
 public:
  GameManager();

  // Level order
  // Loads the level order (stored, else from the design table, else identity).
  void PreLoadData();
  // The level ID played at progress number `levelid` (from 1).
  int32_t GetLevelID(int32_t levelid) const;

  // States
  GameState CurrentGameState() const { return currentGameState; }
  void SetCurrentGameState(GameState value) { currentGameState = value; }
  // Remembers a menu page in lastGameState when the state changes.
  void SetGameState(GameState newstate);
  void SetLastGameState() { currentGameState = lastGameState; }
  bool IsClassGame() const {
    return curGameType == GameType::Find || curGameType == GameType::Match;
  }
  bool LoadFinished() const { return isMapLoaded && isCloudHide; }
  bool isFinishStart() const { return misFinishStart; }
  // The map is played at the player's progress for the first time: its record has no Find
  // completion, or it is the level the progress number names.
  bool FirstPlayLevel() const;
  // A first-play Find level of a classic map: the one case whose areas open one by one.
  bool FirstPlayFindLevel() const;

  // Level starts from the menus
  void StartLevel(std::shared_ptr<LevelData> mleveldata, bool isPremium);
  void BeforeGameStart(GameType startType, bool isFormChoice);
  void StartCatLevel(std::shared_ptr<CatLevelData> mleveldata, bool isPremium);
  // An event run from its page: the event becomes current and its first sub-level starts
  // (behind the download panel when needed). Refused, with a log line, when the event has no
  // sub-level to play.
  void BeforeEventStart(std::shared_ptr<EventData> curEvent);
  // The current sub-level of the current event (the invitation has made it current); with
  // `isPop` the entry is recorded once play starts.
  void StartEventPlay(std::shared_ptr<EventData> curEvent, bool isfirst, bool isPop);
  void EnterChallange(std::shared_ptr<ChallengeTypeData> curData, bool isClick);
  void BeforeChallengeStart(std::shared_ptr<ChallengeData> curdata, int32_t level,
                            bool backToLevel);
  void BeforeDailyStart(std::shared_ptr<DailyLevelData> curdata, engine::DateTime mcurDay,
                        bool istoday);
  // The targets of a Challenge or LimitMission level: `items` shuffled in place, then the
  // first `findcount` (fewer when the list is shorter).
  std::vector<MapItemInfo> GetTargetCountItems(std::vector<MapItemInfo>& items, int32_t findcount);
  // The same for Daily levels, with at most `LimitTypes` different item names.
  std::vector<MapItemInfo> GetTargetCountItemsByLimitTypes(std::vector<MapItemInfo>& items,
                                                           int32_t findcount, int32_t LimitTypes);

  // Finish, reloads and return home
  // Ends the level once and opens the result of its mode.
  void GameFinished(float adtime);
  void GameTimeOut();
  void ReStartGameCurLevel(GameType gametype, bool isGoToMissing, bool cloudDirHide);
  void StartGameNextLevel();
  void NextChallengeLevel();
  void NextEventLevel(bool first, bool isPop);
  void GoLimitMissionLevel(int32_t level, std::shared_ptr<LimitMissionData> curdata);
  void BackToLevelFromLimitMission();
  void GoMissingItemLevel(int32_t level);
  void GoMatchLevel(int32_t level);
  void StartBeforeCatLevel(std::shared_ptr<CatLevelData> mleveldata);
  void BackToHome(GameType playgametype);
  // Prefetches the probable next level's bundles, once per level.
  void CheckDownloadNextLevelRes();
  void ClearLevelSave();
  void ChangeDarkMode();

  // The start-up pop-up chain
  void GameStart();
  void CheckUpgradeApk();
  void CheckDailyBonus();
  void CheckMissionPop();
  void CheckEventPop(bool isInEvent);

  // Rewards and ads
  // Pays every item at once; onComplete after the longest coin flight (at once without one).
  void GetReward(const std::vector<RewardItem>& allRewards, engine::Vec3 startPos,
                 IRewardStrip* curRewardUI, std::function<void()> onComplete,
                 const std::string& sorce, bool isdouble, bool showeffect);
  // 5 when every item is coins (an empty list too), else 2.
  static int32_t GetRewardDoubleNum(const std::vector<RewardItem>& allRewards);
  engine::Vec3 GetCoinTargetPos() const;
  // The ad banner may show: forced, or past cat level 9.
  static bool CanShowBanner();
  // Interstitials are allowed: forced (one was shown), or past cat level 10.
  static bool CanShowInter();
  bool ShowInterstitialAds(std::function<void()> OnAdFinished, bool isInGame);
  bool DirShowInterAd();
  void ShowVideoAd(std::function<void()> OnAdCancle);
  bool ShowRewardVideo();
  void RewardedVideoDisplayed(bool completed);
  void InterstitialDisplayed();
  void CheckShowBackInterAd();

  // The rating prompt
  void InitRateState();
  void CheckRate(int32_t addnum);
  void FinishRate() { NeedRate = false; }

  // Fields (in the order other parts read them)
  GameState currentGameState = GameState::Home;
  GameState lastGameState = GameState::Home;
  std::optional<std::vector<int32_t>> curLevelSortList;
  std::shared_ptr<LevelData> curLevelData;  // also kept while other modes run
  std::shared_ptr<CatLevelData> curCatLevelData;
  SingleMapInfo curMapInfo;
  GameType curGameType = GameType::None;
  std::shared_ptr<ChallengeTypeData> curChallengeTypeData;
  std::shared_ptr<ChallengeData> curChallengeData;
  std::shared_ptr<LimitMissionData> curLimitMissionData;
  bool ChallengeBackToLevel = false;
  int32_t curChallengeLevel = 0;
  std::shared_ptr<DailyLevelData> curDailyData;
  engine::DateTime curDay;
  bool IsToday = false;
  bool IsGrayMap = false;  // a daily map shown gray that turns to colour as items are found
  bool IsCheckNextRes = false;
  bool isMapLoaded = false;
  bool isCloudHide = false;
  bool needShowPermission = false;
  bool IsInPremium = false;  // the map was opened from the premium page
  float lastInterstitialTime = 0;
  bool IsShowInterstitial = false;
  bool IsShowVideo = false;
  float LastInGameAdTime = -100;  // -100: no in-level ad since play started
  float TempFocusTime = 0;
  bool NeedRate = false;
  int32_t RateItemNum = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

 private:
  // One reload behind the cloud: what to fetch, what the cloud's middle closes and sets, the
  // load, and what follows the lifted cloud.
  struct Reload {
    std::vector<std::string> names;
    bool checkNextRes = true;
    bool cloudDirHide = false;
    std::function<void()> atMid;
    std::function<void(std::function<void()>)> load;
    std::function<void()> afterCloud;
  };
  void RunReload(Reload reload);
  // Starts `start` now, or behind the download panel when bundles are missing; a closed panel
  // or no network runs `dropped`. False when the start cannot run (no network).
  bool CheckBundles(const std::vector<std::string>& names, std::function<void()> start,
                    std::function<void()> dropped, bool withCloseCallback);
  // The download panel when a bundle is missing (its success starts), else the start now.
  void DownloadOrStart(const std::vector<std::string>& names, std::function<void()> start,
                       std::function<void()> onClose);
  engine::Routine StartGameRoutine(GameType type, bool isFormChoice);
  engine::Routine StartChallengeRoutine(std::shared_ptr<ChallengeData> data, int32_t level);
  engine::Routine StartDailyRoutine(std::shared_ptr<DailyLevelData> data, engine::DateTime day,
                                    bool istoday);
  engine::Routine StartEventRoutine();
  // The shared head of a first start: the map load and, in the same frame, the cloud, whose
  // middle runs `atMid`; gives the start's serial.
  uint64_t BeginFirstStart(std::function<void(std::function<void()>)> load,
                           std::function<void()> atMid);
  // The shared tail of a first start: wait for the map and the cloud, open the level.
  engine::Routine OpenLevelWhenReady(uint64_t serial, std::function<void()> afterCloud);
  // Enters InGame, keeping a menu page in lastGameState.
  void EnterInGame();
  // Loads the map with the failure path armed; `onLoaded` only when it loaded.
  void LoadMap(const std::function<void(std::function<void()>)>& load, uint64_t serial,
               std::function<void()> onLoaded);
  void OnMapLoadFailed(uint64_t serial);
  // Closes the cloud, returns home and tells the player the map could not be opened.
  void GiveUpStart();
  // The map camera: opened on the level's view, closed on the way home.
  void OpenMapCamera();
  void CloseMapCamera();
  void SetMapCameraShown(bool shown);
  // The level screen, the play start and the records of a level's beginning.
  void ShowGamePlay();
  void CloseGamePlay();
  bool GamePlayExists() const;
  void StartPlay();
  float TotalUsedTime() const;
  // After the cloud of a Find, Match, Coin or cat level: play (a Coin level's start popup
  // first) and the record of its beginning.
  void BeginClassPlay(GameType type);
  void RecordClassLevelBegin(GameType type);
  void ShowBannerUnlessEarlyCat(GameType type);
  void HideMenu();
  void ClearEffects();
  void UnLoadMap();
  void InstallHooks();
  void RemoveHooks();

  bool misFinishStart = false;
  uint64_t startSerial_ = 0;  // a newer start makes the callbacks of an older one stale
  bool mapLoadFailed_ = false;
  double focusChangedAt_ = 0;
  double playStartTime_ = -1;
};

}  // namespace game
