#pragma once
// The home menu: five full-screen pages side by side in one strip that slides to the page
// chosen by the bottom buttons (no drag moves it), the bottom band over the banner, click
// locks, the back key with no panel open, the top buttons, the red dots and the coin counter
// with its count-up.
//
// A slide eases along MoveCurve over the seconds since it began; a curve that never reaches 1
// (none given, or flat) is replaced by a linear one over 0.3 s, so every slide ends.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/particle_system.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"
#include "foundation/timer.h"
#include "gameplay/director_hooks.h"

namespace game {

class MenuBtnItem;

class MenuController : public SingletonScene<MenuController> {
 public:
  // The scene's menu chrome: the bottom buttons, the top buttons and the coin counter found
  // by name under the two bars.
  void BindBars(engine::GameObject* top, engine::GameObject* bottom);
  // Layout.
  void StartShowInit(engine::Vec2 screensize);
  void ChangeSize(engine::Vec2 screensize, bool NeedReset);
  void UpdateBottomHeight();
  // Pages.
  void OnClickMenuBtmBtn(MENUBTN type, std::function<void()> callback);
  void SwitchToMenu(MENUBTN type, std::function<void()> callback, bool immediately);
  // Fills the page about to slide in (opens it on its first visit).
  void BeforeUpdateInfo(MENUBTN type);
  void ForceSwitchToMenu(MENUBTN curtype, const std::string& reason,
                         std::function<void()> OnComplete, bool immediately);
  // Brings the player to the Main page's normal map list (a locked bottom button's answer).
  void SwitchToMainPlay();
  void SetMenuGroup(bool state, bool setLaststate);
  // The mission button from player level 2 on, with its red dot while a mission waits to be
  // claimed.
  void CheckShowMissionBtn();
  // Hides the lock hints of every bottom button but the one of `type`.
  void UpdateUnlockMenu(MENUBTN type);
  void UpdateMissionTips();
  void UpdateCollectRedPoint(bool state);
  // Coins: both labels show UserInfor::Coin at once, ending any count-up running or waiting.
  void UpdateCoin();
  // The counter counts from currentCoin to targetCoin over `time` seconds once `delaytime`
  // has passed (a time of 0 or less shows the target when the delay ends).
  void UpdateCoinWithTime(int64_t currentCoin, int64_t targetCoin, float time, float delaytime);
  // Lifts the counter above panels (menu: the counter's own canvas sorts at "UI" 490; else
  // its twin shows) or puts it back; the coin button does nothing while lifted.
  void SetTopCoinState(bool isShowTop, bool isMenu);
  void ShowGetCoinEffect(engine::ParticleSystem* getCoinEffect);
  void ClickSystemBackBtn();
  // Clicks: allowed when no lock is held and the panel stack lets the menu switch.
  bool CanClick() const;
  void DisableSwipe(const std::string& key);
  void EnableSwipe(const std::string& key);
  static void SetSwipeDisable(const std::string& key);
  static void SetSwipeEnable(const std::string& key);
  // Counted locks: each disable needs its enable.
  void DisableSwipeMultiple(const std::string& key);
  void EnableSwipeMultiple(const std::string& key);
  static void SetSwipeDisableFtue();
  static void SetSwipeEnableFtue();

  bool IsMoveing() const { return mNeedMove; }
  MENUBTN CurSelectMenuBtn() const { return curSelectMenuBtn; }
  void SetCurSelectMenuBtn(MENUBTN value) { curSelectMenuBtn = value; }
  MENUBTN LastSelectMenuBtn() const { return lastSelectMenuBtn; }
  static float SliderValueOf(MENUBTN type);
  static GameState GameStateOf(MENUBTN type);

  // Told of every arrival at a page.
  static inline engine::Resettable<std::function<void(MENUBTN)>> OnMenuChange;
  // Screens other folders build, opened from here; each says once that it is missing.
  static inline DirectorSlot<void()> OpenStore;    // the coin shop (UIStore.ShowUI)
  static inline DirectorSlot<void()> OpenCollect;  // the album (UICollect.ShowUI)
  // The calendar and premium pages' refreshes once they have been opened.
  static inline DirectorSlot<void()> DailyCheckRefreshInfo, DailyFirstCheckBoxReward,
      PremiumUpdateMapInfo;

  engine::Ref<engine::CanvasGroup> CurGroup;
  bool Active = true;
  std::map<std::string, int32_t> lockdic;
  engine::Ref<engine::CanvasGroup> MissionGroup;
  engine::Ref<engine::CanvasGroup> MissionTipsGroup;
  engine::Ref<engine::RectTransform> m_ScrollContent;
  // Daily, Premium, Main, Event, Challenge, left to right.
  std::vector<engine::Ref<engine::CanvasGroup>> BaseRectGroups;
  MENUBTN curSelectMenuBtn = MENUBTN::None;
  MENUBTN lastSelectMenuBtn = MENUBTN::None;
  engine::Ref<engine::RectTransform> BottomRect;
  // Main, Event, Challenge, Daily, Premium.
  std::vector<engine::Ref<MenuBtnItem>> BtmBtnList;
  engine::Ref<engine::Button> SettingBtn, CollectBtn, MissionBtn, CoinBtn;
  engine::Ref<engine::Canvas> CoinCanvas;
  engine::Ref<engine::Text> CoinLabel, TopCoinLabel;
  engine::Ref<engine::CanvasGroup> CoinGroup, TopCoinGroup;
  engine::Ref<engine::CanvasGroup> RedPointGroup;  // the album button's red dot
  Timer CoinTimer;
  float CoinSlipMaxTime = 0;
  int64_t StartCoinNum = 0;
  int64_t TargetCoinNum = 0;
  bool IsShowTopCoin = false;
  // The coin counter's icon, where coins paid outside a level land.
  engine::Ref<engine::Transform> coinIconTrans;
  // Scale of the coin icon over a payment's pulse (0: at rest, 1: the full 0.8).
  engine::AnimationCurve coinScaleCanvas =
      engine::AnimationCurve(std::vector<engine::Keyframe>{{0, 0}, {0.5f, 1}, {1, 0}});
  float minContentPosX = 0;
  float maxContentPosX = 0;
  float curSliderValue = 0.5f;
  float mTargetSliderValue = 0.5f;
  bool mNeedMove = false;
  engine::AnimationCurve MoveCurve;  // set by the scene; none: linear over 0.3 s
  float mMoveSpeed = 0;
  engine::Vec2 CurScreenSize;
  float ScrollContentWidth = 0;
  std::function<void()> OnMoveFinish;
  bool isSwipeEnable = true;  // the nested lists turn it off while they scroll

 protected:
  // Listens for the day's missions, the unclaimed back key, the manager's relayout and the
  // nested lists' swipe switch.
  void Awake() override;
  void OnDestroy() override;
  void Start() override;  // binds the top buttons, makes the coin timer, shows the coins
  void Update() override;

 private:
  void MoveToMenu(float target, std::function<void()> callback, bool immediately);
  void UpdateSliderBarAndScroll(float value);
  // Sets the game state of the page reached, then the callback, then OnMenuChange.
  void UpdateUIInfo(std::function<void()> callback);
  // MoveCurve, or the linear fallback when it never reaches 1.
  float SlideEase(float elapsed) const;
  void ShowCoins(int64_t coins);
  void StartCoinTimer();
  void CoinChange(float time);
  void CoinTimerFinish();
  void InstallDirectorHooks();

  int missionsListener_ = 0;
  int backListener_ = 0;
  int relayoutListener_ = 0;
  int swipeListener_ = 0;
  uint64_t coinSerial_ = 0;  // a count-up waiting for its delay runs only while current
};

}  // namespace game
