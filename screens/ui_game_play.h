#pragma once
// The level screen: lies over the map while a level of any mode is played. It shows the title,
// the found/total counter, the countdown or the used time, the coin counter, the lives of the
// cat mode and the item strip; it owns the level's clocks (the countdown, the used time, the
// interstitial pacing), decides when the level is over and hands the end to
// GameManager::GameFinished.
//
// Sections: set-up and play; finds from the map; clocks and pause; coin counter; buttons and
// folding; guards; interstitial pacing; parts built elsewhere (slots); template fields; state.
//
// Every template reference may be missing: the logic runs the same and only the display is
// skipped, so the clocks and counters can be driven without the screen's template.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/sprite.h"
#include "foundation/game_define.h"
#include "foundation/timer.h"
#include "interface/ui_base.h"
#include "interface/ui_wrap_controller.h"
#include "screens/find_peo_item.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct EventData;
class Item;
class SpecialItem;

// What the level screen asks of the widgets and services that other pieces build (the find
// box, the mission and limit-mission buttons, the event pips, the tutorial overlay, the
// compass and tool offer, the strip cells, the missing-item quest). While a slot is empty the
// screen takes the fallback written beside it and the console says once which was missing.
struct LevelScreenParts {
  // The find box (FindBoxItem): shown in Find and Match only (fallback: stays hidden).
  std::function<void(GameType)> BoxCheckShow;
  // A box claim is open: the level end waits for CheckDelayFinishGame (fallback: no).
  std::function<bool()> BoxIsClaiming;
  // The mission button (MissionMenuItem); fallback: it stays as the template has it.
  std::function<void(bool isAnimaShow)> MissionShowItem;
  std::function<void()> MissionHideItem;
  std::function<void(bool isFinished, bool isInFolder)> MissionUpdateTips;
  // The limit-mission button (LimitMissionItem); fallback: nothing shows.
  std::function<void(int32_t levelid, bool isAnimaShow)> LimitMissionShowItem;
  std::function<void(bool showAnima)> LimitMissionHideItem;
  // The event's sub-level pips (SubLevelUIItem) on their objects; fallback: plain pips.
  std::function<void(engine::GameObject* pip, int32_t mlevel, int32_t curlevel)> PipInit;
  std::function<void(engine::GameObject* pip, int32_t mlevel, float progress)> PipUpdate;
  // The tutorial overlay (UITutorial); a missing show starts no tutorial.
  std::function<void()> HideToturial, ShowToturial, ShowToturialMatch, ShowCatToturial;
  // The compass widget (CompassTool) and the tool video offer (ToolsVideoItem).
  std::function<void(bool)> CompassSetPause;
  std::function<void(bool direct)> StopCompass;
  std::function<void()> ToolVideoNeedShow;
  std::function<void()> UpdateToolsInfo;
  // A strip cell (FindUIItem) on a row object: filled for an entry, hidden, and its entry.
  std::function<void(engine::GameObject* cell, int32_t realIndex, const std::string& name,
                     int32_t count, const std::vector<std::string>& selectnames)>
      CellUpdateInfo;
  std::function<void(engine::GameObject* cell)> CellInitHide;
  std::function<void(engine::GameObject* cell)> CellPlayEnter;
  // A find's feedback before its landing (the bubble and the flight to the strip); it calls
  // `land` when the flight arrives. Fallback: the find lands at once.
  std::function<void(const std::string& itemName, GameType mode, std::function<void()> land)>
      FindFlight;
  // The missing-item quest (MissingController): a level starts, the button is tapped, its
  // picture (fallback: nothing happens, and the button shows no picture).
  std::function<void()> MissingStartLevel, MissingOnClickMissBtn;
  std::function<engine::SpritePtr()> MissingCurSp;
};

class UIGamePlay : public UIBase {
 public:
  // Set-up and play
  void ShowUI() override;  // set-up for the current level of GameManager
  void OnCloseUI() override;
  void ClickSystemBackBtn() override {}  // the back key does nothing on this screen
  void StartLimitTime();
  void StartPlay();
  void FinishTutorial();
  // Counters after set-up and after every landed find; ends the level when all are found.
  void UpdateAllCount();
  void CheckDelayFinishGame();
  void TestPassLevel();
  void UpdateMatchInfo(int32_t matchcount);
  void ShowMissingItem();
  // The mission button shown or hidden for the mode and today's missions.
  void UpdateMissionItem(bool isanimation);
  // The event pips, and their progress.
  void InitLevelInfo(int32_t levelcount, int32_t curlevelindex);
  void UpdateLevelInfo(float progress);

  // Finds from the map: the counters follow once each find has landed (the landing steps).
  void ShowFindInfo(Item* curitem, SpecialItem* curspecialitem, const std::string& itemName,
                    GameType gameType, bool ismagnifierFind, Item* matchitem);
  void ShowFindCoinInfo(Item* curitem, const std::string& itemName, GameType gameType,
                        bool ismagnifierFind);
  bool ShowFindCatInfo(Item* curitem, const std::string& itemName, GameType gameType,
                       bool ismagnifierFind);
  void UpdateTypeFindInfo(const std::string& findname, int32_t addnum);

  // Clocks and pause
  void SetPauseState(bool ispause);
  void AddTime(int32_t addseconds);
  float TotalUsedTime() const { return mTotalUsedTime; }

  // Coin counter
  void UpdateCoin();
  void UpdateCoinWithTime(int64_t currentCoin, int64_t targetCoin, float time, float delaytime);
  void SetTopCoinState(bool isTop, bool animashow, float animatime);
  void ShowGetCoinEffect(engine::ParticleSystem* ps);
  void ShowFindCoinEffect(engine::ParticleSystem* ps);

  // Buttons and the folding bottom panel
  void OnClickHome();
  void OnClickBack();
  void OnClickSetting();
  void OnClickFolder();
  void SetTopState(bool isshow, bool isimmediate);
  void UpdateBottomHeight();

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
    int32_t testLevelCount = 0;        // entries of the event's level list (test levels)
  };
  static inline engine::Resettable<std::function<EventInfo()>> EventInfoHook;
  // Analytics of a shown interstitial: time-triggered, and the seconds it records.
  static inline engine::Resettable<std::function<void(bool, int32_t)>> RecordInterShowHook;
  static inline engine::Resettable<LevelScreenParts> Parts;

  // Template fields
  engine::Ref<engine::Button> HomeBtn, SettingBtn, MagnifierBtn, CompassBtn, FolderBtn, BackBtn;
  engine::Ref<engine::Transform> LifeCenter;
  engine::Ref<engine::CanvasGroup> HomeGroup, BackGroup, FolderGroup, LifeGroup, CompassBtnGroup,
      BottomInfoGroup, ItemsGroup, TimeGroup, CoinGroup, OtherCoinGroup, MagnifierCountGroup,
      MagnifierTextGroup, MagnifierAddGroup, CompassTextGroup, CompassAddGroup, compassTimeGroup,
      compassFlagGroup, ItemInfoCountGroup, ItemInfoCompleteGroup, itemNameGroup, smallInfoGroup,
      smallTimeGroup, TopCountGroup, levelsGroup, StarGroup, RightTimeGroup, MatchGroup,
      RightLimitTimeGroup;
  std::vector<engine::Ref<engine::CanvasGroup>> StarFillGroups, MatchFillGroups;
  engine::Ref<engine::Text> LifeText, ComboText, BlackComboText, TimeText, CoinText, OtherCoinText,
      MagnifierText, CompassText, compassTimeText, ItemInfoNameText, ItemInfoCountText,
      itemNameText, NameLabel, CountLabel, NextLabel, smallCountLabel, smallTimeText, TopCountLabel,
      RightTimeText, RightLimitTimeText;
  engine::Ref<engine::Image> TimeSliderFillImage, CountFillImage, smallCountFillImage,
      TopCountFillImage, RightLimitTimeSliderFillImage, ItemInfoImage;
  engine::Ref<engine::Slider> TimeSlider, RightLimitTimeSlider;
  engine::Ref<engine::Canvas> CoinCanvas, OtherCoinCanvas;
  engine::Ref<engine::Animator> LifeAnima, ComboAnima, MissAnimator, ItemInfoAnimator, CompassAnima,
      MagnifierAnima, MagnifierTipAnima, CompassTipAnima;
  engine::Ref<engine::RectTransform> ComboTra, itemNameBgTra, BottomRect;
  engine::Ref<engine::Transform> TimeTra, RightLimitTimeTra, coinIconTrans, coinIconTrans2,
      magniTra, compassTra, LimitTimeFlagTra, RightLimitTimeFlagTra, TopLeftAnimaTra,
      TopRightAnimaTra, ButtomAnimaRoot;
  engine::Ref<UIWrapController> curItemWrap;
  // Side widgets and sub-components whose classes other pieces build: their roots in the
  // template, driven through Parts until then.
  engine::Ref<engine::RectTransform> compassTool, FinishedItem, curBoxItem, curMissionItem,
      curToolVideoItem, curLimitMissionItem, curTutorial;
  std::vector<engine::Ref<engine::GameObject>> MatchItems, levelItems;
  engine::Ref<FindPeoItem> curPeoItem;
  // Pulse curves of the coin icons: 0 at rest, 1 at the full 0.8 scale.
  engine::AnimationCurve coinScaleCanvas{std::vector<engine::Keyframe>{{0, 0}, {0.5f, 1}, {1, 0}}};
  engine::AnimationCurve FindcoinScaleCanvas{
      std::vector<engine::Keyframe>{{0, 0}, {0.5f, 1}, {1, 0}}};

  // State
  float BottomUIHeigh = 340;
  float BottomPosY = 0;
  int32_t curLife = 0;
  int32_t ComboCounter = 0;
  float ComboTime = 0;
  bool isInFolder = false, IsTimeShake = false, isMagnifierNoLimit = false;
  bool IsShowLimitTime = false, IsCalUsedTime = false, isInTutorial = false;
  bool IsShowUsedTime = false, isShowBoxReward = false, isFirstMiss = true;
  bool isShowToolTips = false, isFirstToolTips = true, NeedShowLifeTuto = true;
  float CalShowToolTime = 0, CalShowToolVideoTime = 0;
  std::string boxRewardItemName;
  int32_t TotalLimitTime = 0, mTotalLimitTime = 0;
  float tempLimitTime = 0, TotalSliderTime = 0, mTotalUsedTime = 0;
  int32_t StarUpdateTime = -1;
  const EventData* curEventData = nullptr;
  int32_t curSubLevel = 0;
  std::vector<std::string> curItemNameList;
  // The map's list of completed names (shared with it; empty when there is no map).
  std::vector<std::string>* finishedItemNameList = nullptr;
  int32_t AllItemNameCount = 0;
  std::map<std::string, int32_t> TempTypeFindDic;
  int32_t AllCount = 0;
  std::vector<std::string> curSelectnames;
  // The strip's active row objects, slot order.
  std::vector<engine::Ref<engine::GameObject>> itemUIList;
  // Interstitial pacing
  bool isCalAdTime = false, isNewAdRule = false, isNewAdRule2 = false, AdDelayShow = false;
  float AdTime = 0, AdBufferTime = 0, LastAdTime = 0;
  // Coin count-up
  Timer CoinTimer;
  float CoinSlipMaxTime = 0;
  int64_t StartCoinNum = 0, TargetCoinNum = 0;
  engine::Tween TopCoinTweener;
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
    v("BackBtn", BackBtn);
    v("LifeCenter", LifeCenter);
    v("HomeGroup", HomeGroup);
    v("BackGroup", BackGroup);
    v("FolderGroup", FolderGroup);
    v("LifeGroup", LifeGroup);
    v("CompassBtnGroup", CompassBtnGroup);
    v("BottomInfoGroup", BottomInfoGroup);
    v("LifeText", LifeText);
    v("LifeAnima", LifeAnima);
    v("ComboAnima", ComboAnima);
    v("ComboText", ComboText);
    v("BlackComboText", BlackComboText);
    v("ComboTra", ComboTra);
    v("ItemsGroup", ItemsGroup);
    v("TimeGroup", TimeGroup);
    v("TimeText", TimeText);
    v("TimeSlider", TimeSlider);
    v("TimeSliderFillImage", TimeSliderFillImage);
    v("TimeTra", TimeTra);
    v("CoinCanvas", CoinCanvas);
    v("CoinGroup", CoinGroup);
    v("CoinText", CoinText);
    v("OtherCoinCanvas", OtherCoinCanvas);
    v("OtherCoinGroup", OtherCoinGroup);
    v("OtherCoinText", OtherCoinText);
    v("coinIconTrans", coinIconTrans);
    v("coinIconTrans2", coinIconTrans2);
    v("magniTra", magniTra);
    v("compassTra", compassTra);
    v("MagnifierCountGroup", MagnifierCountGroup);
    v("MagnifierText", MagnifierText);
    v("MagnifierTextGroup", MagnifierTextGroup);
    v("MagnifierAddGroup", MagnifierAddGroup);
    v("CompassText", CompassText);
    v("CompassTextGroup", CompassTextGroup);
    v("CompassAddGroup", CompassAddGroup);
    v("compassTool", compassTool);
    v("compassTimeText", compassTimeText);
    v("compassTimeGroup", compassTimeGroup);
    v("compassFlagGroup", compassFlagGroup);
    v("BottomUIHeigh", BottomUIHeigh);
    v("MissAnimator", MissAnimator);
    v("ItemInfoAnimator", ItemInfoAnimator);
    v("ItemInfoImage", ItemInfoImage);
    v("ItemInfoNameText", ItemInfoNameText);
    v("ItemInfoCountGroup", ItemInfoCountGroup);
    v("ItemInfoCompleteGroup", ItemInfoCompleteGroup);
    v("ItemInfoCountText", ItemInfoCountText);
    v("itemNameGroup", itemNameGroup);
    v("itemNameBgTra", itemNameBgTra);
    v("itemNameText", itemNameText);
    v("curItemWrap", curItemWrap);
    v("FinishedItem", FinishedItem);
    v("MatchItems", MatchItems);
    v("NameLabel", NameLabel);
    v("CountFillImage", CountFillImage);
    v("CountLabel", CountLabel);
    v("NextLabel", NextLabel);
    v("smallInfoGroup", smallInfoGroup);
    v("smallCountFillImage", smallCountFillImage);
    v("smallCountLabel", smallCountLabel);
    v("smallTimeGroup", smallTimeGroup);
    v("smallTimeText", smallTimeText);
    v("TopCountGroup", TopCountGroup);
    v("TopCountFillImage", TopCountFillImage);
    v("TopCountLabel", TopCountLabel);
    v("levelsGroup", levelsGroup);
    v("levelItems", levelItems);
    v("StarGroup", StarGroup);
    v("StarFillGroups", StarFillGroups);
    v("RightTimeGroup", RightTimeGroup);
    v("RightTimeText", RightTimeText);
    v("MatchGroup", MatchGroup);
    v("MatchFillGroups", MatchFillGroups);
    v("LimitTimeFlagTra", LimitTimeFlagTra);
    v("RightLimitTimeFlagTra", RightLimitTimeFlagTra);
    v("RightLimitTimeGroup", RightLimitTimeGroup);
    v("RightLimitTimeText", RightLimitTimeText);
    v("RightLimitTimeSliderFillImage", RightLimitTimeSliderFillImage);
    v("RightLimitTimeSlider", RightLimitTimeSlider);
    v("RightLimitTimeTra", RightLimitTimeTra);
    v("TopLeftAnimaTra", TopLeftAnimaTra);
    v("TopRightAnimaTra", TopRightAnimaTra);
    v("ButtomAnimaRoot", ButtomAnimaRoot);
    v("BottomRect", BottomRect);
    v("curBoxItem", curBoxItem);
    v("curMissionItem", curMissionItem);
    v("curPeoItem", curPeoItem);
    v("curToolVideoItem", curToolVideoItem);
    v("curLimitMissionItem", curLimitMissionItem);
    v("CompassAnima", CompassAnima);
    v("MagnifierAnima", MagnifierAnima);
    v("curTutorial", curTutorial);
    v("MagnifierTipAnima", MagnifierTipAnima);
    v("CompassTipAnima", CompassTipAnima);
  }

 protected:
  void Start() override;  // binds the buttons, records the rest positions, the coin timer
  void Update() override;
  void OnDestroy() override;

 private:
  bool ItemsRemain() const;
  int32_t FoundCount() const;
  void SetModeTitle();
  void SetCatLives();
  void SetCatUIState();
  void InitStrip();
  void OnWrapItem(int32_t index, int32_t realIndex);
  std::string EntryName(int32_t realIndex) const;
  engine::Routine ItemsEnterPlayIE();
  void checkShowTutorial();
  void checkAutoShowMission();
  void StartCountdown(int32_t seconds);
  void updateLimitTime();
  void updateUsedTime(bool isinit);
  void UpdateStarInfo();
  void SetTimeShake(bool shake);
  void SetBars();
  void WriteCount(const std::string& text, float fill, bool raised, const std::string& next);
  void EndLevel(bool stopCountdown, float adtime);
  void CheckShowInterAd(float max, float min, float dt);
  void CoinChange(float elapsed);
  void CoinTimerFinish();
  void PlayCoinEffect(engine::ParticleSystem* ps, const engine::AnimationCurve& pulse, float time,
                      float delay);
  void LandFind(const std::string& itemName);
  void ConfirmLeave(const std::string& text, std::function<void()> onYes);
  void LeaveAfterInterstitial(std::function<void()> leave);
  void InstallHooks(bool on);

  GameType mode = GameType::None;
  bool started_ = false;
  engine::Vec3 TimelocalPos, RightLimitTimelocalPos;
  engine::Tween timeShake, rightTimeShake;
  int missionListener_ = 0;
  int relayoutListener_ = 0;
};

}  // namespace game
