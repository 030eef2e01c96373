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
#include <memory>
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
#include "screens/compass_tool.h"
#include "screens/find_peo_item.h"
#include "screens/tools_video_item.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct CollectBoxData;
struct EventData;
struct LimitMissionData;
struct MapItemInfo;
class FindUIItem;
class FlyItem;
class Item;
class SpecialItem;

// What the level screen asks of the widgets and services that other pieces build (the find
// box, the mission and limit-mission buttons and popup, the event pips, the tutorial overlay,
// the collection tips, the missing-item quest). While a slot is empty the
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
  // The tutorial's magnifier steps (UITutorial.CurTutorialType is MagnifierTool or
  // CatMagnifierTool), its next step and the lives tutorial; fallback: no step, nothing starts.
  std::function<bool()> InMagnifierStep, InCatMagnifierStep;
  std::function<void()> TutorialOnClickNextBtn, ShowLifeToturial;
  // The find box (FindBoxItem): a find counts toward it and answers whether it reached the
  // target (fallback: never); the claim opens and calls back when it closes (fallback: at
  // once); the box preview (fallback: nothing) and its bar.
  std::function<bool(int32_t count, bool isShowBoxReward)> BoxOnFindItem;
  std::function<void(std::function<void()> onClosed)> BoxCheckShowCollect;
  std::function<void(std::function<void()> onClosed)> BoxShowProgressUI;
  std::function<void()> BoxUpdateSlider;
  // A collection box reached by a find (UICollectTips); fallback: nothing shows.
  std::function<void(std::shared_ptr<CollectBoxData>)> CollectTipsShowUI;
  // The limit-mission popup for a found trigger (UILimitMission); fallback: nothing opens.
  std::function<void(std::shared_ptr<LimitMissionData>)> LimitMissionShowUI;
  // The missing-item quest (MissingController): a level starts, the button is tapped, its
  // picture (fallback: nothing happens, and the button shows no picture).
  std::function<void()> MissingStartLevel, MissingOnClickMissBtn;
  std::function<engine::SpritePtr()> MissingCurSp;
  // A classic find counts toward losing the quest's item (fallback: nothing); the quest
  // item's picture (fallback: none) and its find, which calls back when the quest is done with
  // it (fallback: at once).
  std::function<void(int32_t)> MissingOnAddDeltaNum;
  std::function<engine::SpritePtr(const std::string&)> MissingGetItemSprite;
  std::function<void(const std::string&, std::function<void()>)> MissingOnFindItem;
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
  void ShowFindMissingItem(Item* curitem, const std::string& itemName);
  void ShowFindCoinItem(Item* curitem, const std::string& itemName);
  void ShowLimitMissionInfo(Item* curitem, const std::string& itemName);
  // Match: the first half of a pair was chosen; its name goes to the front of the strip.
  void ShowMatchSelectItem(const MapItemInfo& curinfo, const std::vector<std::string>& selectnames);
  void StopMatchItemAnima(const std::string& curMatchname);
  // A tap on the map's background (screen pixels).
  void ShowMiss(engine::Vec3 mousepos);
  void UpdateTypeFindInfo(const std::string& findname, int32_t addnum);
  // The find box's pending claim opens (the new-area popup calls it when it closes).
  void CheckBoxReward();
  void OnClickRewardBox();
  void OnMissionClaim();
  void OnMissionTips();

  // The item strip
  void OnClickItem(FindUIItem* item);
  void HideSelectNameInfo();
  void HideSelectInfo();
  // Scrolls so the name's cell shows; OnMoveFinsh runs after the 0.26 s scroll (at once with
  // isdir).
  void MoveToSelectItem(const std::string& itemname, std::function<void()> OnMoveFinsh, bool isdir);
  // Back to the first entry; the wait in seconds (0 when it was already within a cell).
  float MoveToZeroItem(bool isdir);
  // World position of the picture of the cell that shows the name (the strip when none does).
  engine::Vec3 GetItemUIPos(const std::string& itemname) const;
  FindUIItem* UpdateItemsInfo(const std::string& itemname);
  FindUIItem* GetUIitemByName(const std::string& itemname) const;
  void ShowFinishedItem(FindUIItem* uiitem, const std::string& itemname);
  void refreshItems();

  // Tools, lives and combo
  void OnClickMagnifier();
  void OnClickCompass();
  void UpdateToolsInfo();
  // The time-out popup spent a time tool: it flies from startpos (world) to the countdown,
  // then 30 s are added and play resumes.
  void UseAddTimeTool(engine::Vec3 startpos);
  // A tool paid during the level flies to its button (the count is already stored).
  void CollectTools(ToolType tooltype);
  void SetTutorialMagnifier(bool needTop);
  void ShowCompassTarget(engine::Transform* target);
  void UpdateCompassTarget(engine::Transform* target);
  void StopCompass(bool dir);
  void OnClickToolVideoBtn();
  void AddLife(int32_t lifevalue);
  void SetLifeOutState(bool isTop);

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
  engine::Ref<engine::Canvas> LifeCanvas;  // made on the top counter on first lift
  engine::Ref<engine::Transform> TimeTra, RightLimitTimeTra, coinIconTrans, coinIconTrans2,
      magniTra, compassTra, LimitTimeFlagTra, RightLimitTimeFlagTra, TopLeftAnimaTra,
      TopRightAnimaTra, ButtomAnimaRoot;
  engine::Ref<UIWrapController> curItemWrap;
  // Side widgets and sub-components whose classes other pieces build: their roots in the
  // template, driven through Parts until then.
  engine::Ref<engine::RectTransform> FinishedItem, curBoxItem, curMissionItem, curLimitMissionItem,
      curTutorial;
  engine::Ref<CompassTool> compassTool;
  engine::Ref<ToolsVideoItem> curToolVideoItem;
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
  bool IsShowSelectInfo = false, isShowName = false;
  std::string curSelectName;
  engine::Ref<engine::Transform> ShowNameItemTra;
  engine::Vec3 NameItempos;
  float lastMissTime = -100;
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
  // The steps when a find's flight lands; boxKey is what the find box remembered for it.
  void LandFind(const std::string& itemName, const std::string& boxKey, bool matchMode);
  // The bubble over the found item at interface point p.
  void ShowFoundBubble(const std::string& itemName, engine::Vec3 p);
  std::string ItemDisplayName(const std::string& itemName) const;
  engine::Vec3 InterfacePosOfWorld(engine::Vec3 mapWorld) const;
  engine::Vec3 FlyTarget(const std::string& itemName, bool toBox) const;
  // After the pop-up the find counts and its icon flies to the strip; the counters follow
  // its landing.
  void FlyAndCount(FlyItem* icon, const std::string& itemName);
  void AfterFind();
  void ShowSelectName(FindUIItem* uiitem);
  void UpdateNamePos();
  FindUIItem* CellAt(size_t slot) const;
  FindUIItem* GetMatchFlyItem();
  void updateMatchItemAdd(const std::string& itemname);
  engine::Routine ShowMatchSelectItemIE(std::string name, std::vector<std::string> selectnames);
  // Strip content point (local) into the space of `t`'s parent.
  engine::Vec3 StripToParentOf(engine::Transform* t, engine::Vec3 stripLocal) const;
  void StopShowToolTips();
  void CheckShowToolTips(float dt);
  void ShowToolTips();
  void StopToolsVideo();
  void CheckShowToolVideo(float dt);
  void ToolVideoFinish(bool IsFinish);
  void ReduceLife();
  bool CheckCombo();
  // A bought or rewarded tool flies from the interface point (0, 200) to its button.
  void FlyToolToButton(ToolType tool, std::function<void()> landed);
  void BuyTool(ToolType tool);
  bool InTutorialStep(const std::function<bool()>& step) const;
  void ConfirmLeave(const std::string& text, std::function<void()> onYes);
  void LeaveAfterInterstitial(std::function<void()> leave);
  void InstallHooks(bool on);

  GameType mode = GameType::None;
  bool started_ = false;
  engine::Vec3 TimelocalPos, RightLimitTimelocalPos;
  engine::Tween timeShake, rightTimeShake;
  int missionListener_ = 0;
  uint64_t toolVideoSerial_ = 0;
  int relayoutListener_ = 0;
};

}  // namespace game
