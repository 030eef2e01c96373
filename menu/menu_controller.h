#pragma once
// The home menu: five full-screen pages side by side in one strip that slides to the page
// chosen. Here so far: the layout for a canvas size, the slide, the bottom band over the
// banner, click locks and the back key with no panel open.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/particle_system.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"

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
  void SetMenuGroup(bool state, bool setLaststate);
  // The mission button from player level 2 on, with its red dot while a mission waits to be
  // claimed.
  void CheckShowMissionBtn();
  // Hides the lock hints of every bottom button but the one of `type`.
  void UpdateUnlockMenu(MENUBTN type);
  void UpdateMissionTips();
  // Coins: the counter rolls from currentCoin to targetCoin over `time` seconds after
  // `delaytime` (at once when it is 0 or less); the particles of a payment at the counter.
  void UpdateCoinWithTime(int64_t currentCoin, int64_t targetCoin, float time, float delaytime);
  void ShowGetCoinEffect(engine::ParticleSystem* getCoinEffect);
  void ClickSystemBackBtn();
  // Clicks: allowed when no lock is held and the panel stack lets the menu switch.
  bool CanClick() const;
  void DisableSwipe(const std::string& key);
  void EnableSwipe(const std::string& key);
  static void SetSwipeDisable(const std::string& key);
  static void SetSwipeEnable(const std::string& key);

  bool IsMoveing() const { return mNeedMove; }
  MENUBTN CurSelectMenuBtn() const { return curSelectMenuBtn; }
  void SetCurSelectMenuBtn(MENUBTN value) { curSelectMenuBtn = value; }
  MENUBTN LastSelectMenuBtn() const { return lastSelectMenuBtn; }
  static float SliderValueOf(MENUBTN type);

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
  engine::Ref<engine::Button> SettingBtn;
  engine::Ref<engine::Text> CoinText;
  // The coin counter's icon, where coins paid outside a level land.
  engine::Ref<engine::Transform> coinIconTrans;
  // Scale of the coin icon over a payment's pulse (0: at rest, 1: the full 0.8).
  engine::AnimationCurve CoinCurve =
      engine::AnimationCurve(std::vector<engine::Keyframe>{{0, 0}, {0.5f, 1}, {1, 0}});
  float minContentPosX = 0;
  float maxContentPosX = 0;
  float curSliderValue = 0.5f;
  float mTargetSliderValue = 0.5f;
  bool mNeedMove = false;
  engine::AnimationCurve MoveCurve = engine::AnimationCurve::EaseInOut(0, 0, 0.5f, 1);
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
  void Start() override;  // binds the settings button and shows the coins
  void Update() override;

 private:
  void MoveToMenu(float target, std::function<void()> callback, bool immediately);
  void UpdateSliderBarAndScroll(float value);
  void ShowCoins(int64_t coins);
  void InstallDirectorHooks();

  int missionsListener_ = 0;
  int backListener_ = 0;
  int relayoutListener_ = 0;
  int swipeListener_ = 0;
  engine::Tween coinRoll_;
};

}  // namespace game
