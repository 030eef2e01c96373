#pragma once
// The level screen: lies over the map while a level of any mode is played. It shows the title,
// the found/total counter, the countdown or the used time, the coin counter and the item strip;
// it owns the level's clocks (the countdown, the used time, the interstitial pacing), decides
// when the level is over and hands the end to GameManager::GameFinished.
//
// Sections: set-up and play; clocks and pause; coin counter; guards; interstitial pacing;
// template fields; state.
//
// Every template reference may be missing: the logic runs the same and only the display is
// skipped, so the clocks and counters can be driven without the screen's template.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/game_define.h"
#include "interface/ui_base.h"

namespace game {

struct EventData;

class UIGamePlay : public UIBase {
 public:
  // Set-up and play
  void ShowUI() override;  // set-up for the current level of GameManager
  void OnCloseUI() override;
  void ClickSystemBackBtn() override {}  // the back key does nothing on this screen
  void StartLimitTime();
  void StartPlay();
  // Counters after set-up and after every landed find; ends the level when all are found.
  void UpdateAllCount();
  void CheckDelayFinishGame();
  void TestPassLevel();
  void UpdateMatchInfo(int32_t matchcount);

  // Clocks and pause
  void SetPauseState(bool ispause);
  void AddTime(int32_t addseconds);
  float TotalUsedTime() const { return mTotalUsedTime; }

  // Coin counter
  void UpdateCoin();
  void UpdateCoinWithTime(int64_t currentCoin, int64_t targetCoin, float time, float delaytime);

  // Guards
  bool CanClickBtn() const;
  bool CanShowPopMissingStart() const;
  bool CanShowPopRate() const { return CanShowPopMissingStart(); }
  bool CanShowPopMissingFinish() const { return !isInTutorial && ItemsRemain(); }
  bool CanShowPopTimeout() const { return !isInTutorial && ItemsRemain(); }
  bool CanShowPopAds() const;

  // Interstitial pacing
  void ResetInterAdTime();
  void ResetInterAdNew(bool isTimed);
  void CheckUpdateAdInfo(int32_t addcount, bool ismagnifierFind);
  // The strip has entered: the interstitial clock starts in Find, Match and Event.
  void OnStripEntered();
  std::string GetAdInfo() const;

  // The pieces of a frame, in the order Update runs them; public so a test can step them.
  void Tick(float dt);

  // Answers of pieces that the level screen does not own (each has a fallback when unset).
  struct EventInfo {
    const EventData* event = nullptr;  // the running event; none logs and shows an empty name
    int32_t subLevel = 0;              // 0-based sub-level being played
    float usedTime = 0;                // the event run's play time before this sub-level
  };
  static inline engine::Resettable<std::function<EventInfo()>> EventInfoHook;
  // The find box is claiming: the level end waits for CheckDelayFinishGame (fallback: no).
  static inline engine::Resettable<std::function<bool()>> BoxClaimingHook;
  // Analytics of a shown interstitial: time-triggered, and the seconds it records.
  static inline engine::Resettable<std::function<void(bool, int32_t)>> RecordInterShowHook;
  // Opens the settings and calls back when they close (fallback: play resumes at once).
  static inline engine::Resettable<std::function<void(std::function<void()>)>> SettingHook;

  // Template fields
  engine::Ref<engine::Button> HomeBtn, SettingBtn, MagnifierBtn, CompassBtn, FolderBtn;
  engine::Ref<engine::CanvasGroup> HomeGroup, BackGroup, FolderGroup, LifeGroup, CompassBtnGroup,
      BottomInfoGroup, ItemsGroup, TimeGroup, CoinGroup, OtherCoinGroup, MagnifierCountGroup,
      smallInfoGroup, smallTimeGroup, TopCountGroup, levelsGroup, StarGroup, RightTimeGroup,
      MatchGroup, RightLimitTimeGroup;
  std::vector<engine::Ref<engine::CanvasGroup>> StarFillGroups, MatchFillGroups;
  engine::Ref<engine::Text> LifeText, TimeText, CoinText, OtherCoinText, NameLabel, CountLabel,
      NextLabel, smallCountLabel, smallTimeText, TopCountLabel, RightTimeText, RightLimitTimeText;
  engine::Ref<engine::Image> TimeSliderFillImage, CountFillImage, smallCountFillImage,
      TopCountFillImage, RightLimitTimeSliderFillImage;
  engine::Ref<engine::Slider> TimeSlider, RightLimitTimeSlider;
  engine::Ref<engine::Transform> TimeTra, RightLimitTimeTra, coinIconTrans, coinIconTrans2;

  // State
  float BottomUIHeigh = 340;
  int32_t curLife = 0;
  bool isInFolder = false, IsTimeShake = false, isMagnifierNoLimit = false;
  bool IsShowLimitTime = false, IsCalUsedTime = false, isInTutorial = false;
  bool IsShowUsedTime = false, isShowBoxReward = false, isFirstMiss = true;
  int32_t TotalLimitTime = 0, mTotalLimitTime = 0;
  float tempLimitTime = 0, TotalSliderTime = 0, mTotalUsedTime = 0, ComboTime = 0;
  int32_t StarUpdateTime = -1;
  int32_t curSubLevel = 0;
  std::vector<std::string> curItemNameList;
  int32_t AllItemNameCount = 0;
  std::map<std::string, int32_t> TempTypeFindDic;
  int32_t AllCount = 0;
  // Interstitial pacing
  bool isCalAdTime = false, isNewAdRule = false, isNewAdRule2 = false, AdDelayShow = false;
  float AdTime = 0, AdBufferTime = 0, LastAdTime = 0;
  // Coin count-up
  float CoinSlipMaxTime = 0, CoinElapsed = 0;
  bool CoinCounting = false;
  int64_t StartCoinNum = 0, TargetCoinNum = 0;
  // Stars shown in an Event level (1 elsewhere).
  int32_t StarCount = 1;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("HomeBtn", HomeBtn);
    v("SettingBtn", SettingBtn);
    v("MagnifierBtn", MagnifierBtn);
    v("CompassBtn", CompassBtn);
    v("FolderBtn", FolderBtn);
    v("HomeGroup", HomeGroup);
    v("BackGroup", BackGroup);
    v("FolderGroup", FolderGroup);
    v("LifeGroup", LifeGroup);
    v("CompassBtnGroup", CompassBtnGroup);
    v("BottomInfoGroup", BottomInfoGroup);
    v("ItemsGroup", ItemsGroup);
    v("TimeGroup", TimeGroup);
    v("CoinGroup", CoinGroup);
    v("OtherCoinGroup", OtherCoinGroup);
    v("MagnifierCountGroup", MagnifierCountGroup);
    v("smallInfoGroup", smallInfoGroup);
    v("smallTimeGroup", smallTimeGroup);
    v("TopCountGroup", TopCountGroup);
    v("levelsGroup", levelsGroup);
    v("StarGroup", StarGroup);
    v("RightTimeGroup", RightTimeGroup);
    v("MatchGroup", MatchGroup);
    v("RightLimitTimeGroup", RightLimitTimeGroup);
    v("StarFillGroups", StarFillGroups);
    v("MatchFillGroups", MatchFillGroups);
    v("LifeText", LifeText);
    v("TimeText", TimeText);
    v("CoinText", CoinText);
    v("OtherCoinText", OtherCoinText);
    v("NameLabel", NameLabel);
    v("CountLabel", CountLabel);
    v("NextLabel", NextLabel);
    v("smallCountLabel", smallCountLabel);
    v("smallTimeText", smallTimeText);
    v("TopCountLabel", TopCountLabel);
    v("RightTimeText", RightTimeText);
    v("RightLimitTimeText", RightLimitTimeText);
    v("TimeSliderFillImage", TimeSliderFillImage);
    v("CountFillImage", CountFillImage);
    v("smallCountFillImage", smallCountFillImage);
    v("TopCountFillImage", TopCountFillImage);
    v("RightLimitTimeSliderFillImage", RightLimitTimeSliderFillImage);
    v("TimeSlider", TimeSlider);
    v("RightLimitTimeSlider", RightLimitTimeSlider);
    v("TimeTra", TimeTra);
    v("RightLimitTimeTra", RightLimitTimeTra);
    v("coinIconTrans", coinIconTrans);
    v("coinIconTrans2", coinIconTrans2);
    v("BottomUIHeigh", BottomUIHeigh);
  }

 protected:
  void Start() override;  // binds the buttons, records the countdown's rest positions
  void Update() override;

 private:
  bool ItemsRemain() const;
  int32_t FoundCount() const;
  void SetModeTitle();
  void StartCountdown(int32_t seconds);
  void updateLimitTime();
  void updateUsedTime(bool isinit);
  void UpdateStarInfo();
  void SetTimeShake(bool shake);
  void SetBars();
  void WriteCount(const std::string& text, float fill, bool raised, const std::string& next);
  void EndLevel(bool stopCountdown, float adtime);
  void CheckShowInterAd(float max, float min, float dt);
  void CoinTick(float dt);
  void ClickHome();
  void ClickSetting();
  void ClickFolder();
  void InstallHooks(bool on);

  GameType mode = GameType::None;
  engine::Vec3 TimelocalPos, RightLimitTimelocalPos;
  engine::Tween timeShake, rightTimeShake;
};

}  // namespace game
