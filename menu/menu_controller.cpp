/*
 * Drives the strip of home menu pages as a single number from 0 to 1, from which both the scroll
 * position and the visible pages follow. A bottom button's click passes through the lock check,
 * fills the page, marks the selection and sets a target value; Update then eases towards it and
 * runs the arrival callback, which sets the game state and tells OnMenuChange. The coin counter
 * runs beside this on its own timer, with a serial number that cancels outdated count-ups. Other
 * code reaches the live menu through static hooks, installed in Awake. BindBars has to run before
 * Start, because Start attaches its click handlers only to buttons already found.
 */
#include "menu/menu_controller.h"

#include <algorithm>
#include <cmath>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/time.h"
#include "features/mission_controller.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_links.h"
#include "interface/game_hooks.h"
#include "interface/nested_scroll_rect.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "menu/collect_controller.h"
#include "menu/menu_btn_item.h"
#include "menu/ui_challenge.h"
#include "menu/ui_choice_game.h"
#include "menu/ui_collect.h"
#include "menu/ui_collect_tips.h"
#include "menu/ui_home.h"
#include "menu/ui_setting.h"

namespace game {

// Neighbouring pages lie 0.25 apart and the leftmost has the highest value, since 1 puts the strip
// at x = 0. UpdateSliderBarAndScroll computes the same spacing from the page index, so the two
// must change together.
float MenuController::SliderValueOf(MENUBTN type) {
  switch (type) {
    case MENUBTN::Daily:
      return 1;
    case MENUBTN::Premium:
      return 0.75f;
    case MENUBTN::Main:
      return 0.5f;
    case MENUBTN::Event:
      return 0.25f;
    case MENUBTN::Challenge:
      return 0;
    default:
      return 0.5f;
  }
}

// Main and None both fall to the default and give Home.
GameState MenuController::GameStateOf(MENUBTN type) {
  switch (type) {
    case MENUBTN::Daily:
      return GameState::Daily;
    case MENUBTN::Premium:
      return GameState::Premium;
    case MENUBTN::Event:
      return GameState::Event;
    case MENUBTN::Challenge:
      return GameState::Challenge;
    default:
      return GameState::Home;
  }
}

// The layout comes first because the jump to Main needs the scroll range that ChangeSize computes.
// The jump passes no callback, so UpdateUIInfo does not run here: neither the game state nor
// OnMenuChange is touched.
void MenuController::StartShowInit(engine::Vec2 screensize) {
  ChangeSize(screensize, false);
  curSelectMenuBtn = MENUBTN::Main;
  MoveToMenu(SliderValueOf(MENUBTN::Main), nullptr, true);
  UpdateBottomHeight();
  Tools::SetGroupState(CurGroup.Get(), true);
}

// BaseRectGroups must be filled before this runs, since the strip's width comes from its size. An
// unchanged screen size returns at once, so pages added later are not laid out until the size
// changes.
void MenuController::ChangeSize(engine::Vec2 screensize, bool NeedReset) {
  if (screensize == CurScreenSize) return;
  CurScreenSize = screensize;
  float pageWidth = screensize.x;
  ScrollContentWidth = pageWidth * static_cast<float>(BaseRectGroups.size());
  if (m_ScrollContent) {
    engine::Vec2 size = m_ScrollContent->sizeDelta();
    m_ScrollContent->SetSizeDelta({ScrollContentWidth, size.y});
  }
  // One row of pages, each exactly the canvas size.
  for (size_t i = 0; i < BaseRectGroups.size(); ++i) {
    engine::CanvasGroup* cell = BaseRectGroups[i].Get();
    auto* rect = cell ? dynamic_cast<engine::RectTransform*>(cell->transform()) : nullptr;
    if (!rect) continue;
    // With anchor and pivot at the left edge, a page's x is simply its index times the page width.
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta(screensize);
    rect->SetAnchoredPosition({pageWidth * static_cast<float>(i), 0});
  }
  // With five pages 1080 wide the strip is 5400 wide and x runs from -4320 to 0. The value 0.5
  // gives -2160, which brings the third page, Main, at x = 2160, exactly into view.
  maxContentPosX = 0;
  minContentPosX = -(ScrollContentWidth - pageWidth);
  // At rest, a reset snaps to the selected page. During a slide the current value is kept and only
  // mapped to the new width, so the slide goes on undisturbed: its values do not depend on pixels.
  if (NeedReset && curSelectMenuBtn != MENUBTN::None && !mNeedMove) {
    for (auto& button : BtmBtnList)
      if (button) button->UpdateSelect(curSelectMenuBtn);
    float v = SliderValueOf(curSelectMenuBtn);
    mTargetSliderValue = v;
    UpdateSliderBarAndScroll(v);
  } else {
    UpdateSliderBarAndScroll(curSliderValue);
  }
}

void MenuController::UpdateBottomHeight() {
  if (BottomRect) BottomRect->SetSizeDelta({0, GameDefine::BannerHeight + 160});
}

// The one place that turns the value into a position and page visibility; slides, jumps and
// relayouts all go through it.
void MenuController::UpdateSliderBarAndScroll(float value) {
  curSliderValue = value;
  if (m_ScrollContent)
    m_ScrollContent->SetAnchoredPosition(
        {minContentPosX + (maxContentPosX - minContentPosX) * value, 0});
  for (size_t i = 0; i < BaseRectGroups.size(); ++i) {
    float pageValue = 1.0f - 0.25f * static_cast<float>(i);
    // The strict comparison leaves one page on at rest: at 0.5 Main differs by 0, while Premium
    // and Event differ by exactly 0.25 and are off. Midway, at 0.6, Premium (0.15 away) and Main
    // (0.1 away) are both on.
    Tools::SetGroupState(BaseRectGroups[i].Get(), std::fabs(pageValue - value) < 0.25f);
  }
}

// Replaces any callback still waiting from an earlier slide, so only the newest one can run. An
// immediate move finishes, callback included, before this returns; otherwise Update carries it on
// from the current value.
void MenuController::MoveToMenu(float target, std::function<void()> callback, bool immediately) {
  OnMoveFinish = std::move(callback);
  mTargetSliderValue = target;
  if (immediately) {
    mNeedMove = false;
    UpdateSliderBarAndScroll(target);
    // The callback is taken out and the field cleared before the call, so a callback that starts
    // another move does not have its new OnMoveFinish wiped afterwards.
    auto done = std::move(OnMoveFinish);
    OnMoveFinish = nullptr;
    if (done) done();
    return;
  }
  mNeedMove = true;
  // Despite its name, this holds the seconds since the slide began, and each new slide restarts
  // it.
  mMoveSpeed = 0;
}

void MenuController::Awake() {
  SingletonScene<MenuController>::Awake();
  // Only the live menu answers; a replaced one leaves at its destruction.
  missionsListener_ = MissionController::OnMissionsLoaded().AddListener([this] {
    if (Instance() == this) CheckShowMissionBtn();
  });
  backListener_ = UIManager::OnBackKeyUnclaimed().AddListener([this] {
    if (Instance() == this) ClickSystemBackBtn();
  });
  swipeListener_ = NestedScrollRect::OnMenuSwipe().AddListener([this](bool on) {
    if (Instance() == this) isSwipeEnable = on;
  });
  relayoutListener_ = UIManager::OnRelayout().AddListener([this](engine::Vec2 size) {
    if (Instance() != this) return;
    ChangeSize(size, true);
    // Runs even when ChangeSize returns early for an unchanged size, so each relayout sets the
    // band's height again.
    UpdateBottomHeight();
  });
  InstallDirectorHooks();
}

// The listeners capture this object, so they are removed whether or not it is still the live menu.
void MenuController::OnDestroy() {
  MissionController::OnMissionsLoaded().RemoveListener(missionsListener_);
  UIManager::OnBackKeyUnclaimed().RemoveListener(backListener_);
  UIManager::OnRelayout().RemoveListener(relayoutListener_);
  NestedScrollRect::OnMenuSwipe().RemoveListener(swipeListener_);
  // The hooks are shared statics. A menu that has been replaced must leave them alone, or it would
  // clear those its successor installed.
  if (Instance() == this) {
    DirectorHooks::SetMenuGroup = nullptr;
    DirectorHooks::ForceSwitchToMenu = nullptr;
    DirectorHooks::UpdateMissionTips = nullptr;
    DirectorHooks::MenuUpdateCoinWithTime = nullptr;
    DirectorHooks::MenuCoinIconPos = nullptr;
    GameHooks::MenuShowGetCoinEffect = nullptr;
    OpenCollect = nullptr;
    CollectController::UpdateCollectRedPoint = nullptr;
    DirectorHooks::ChoiceGameShowUI = nullptr;
    DirectorHooks::ChoiceGameSetCanClick = nullptr;
  }
  SingletonScene<MenuController>::OnDestroy();
}

// The coin timer is advanced before the early return, so a count-up runs whether or not a slide
// does.
void MenuController::Update() {
  CoinTimer.TimerUpdate(engine::Time::DeltaTime());
  if (!mNeedMove) return;
  // Within 0.01 of the target the value is set to it exactly, so that the neighbouring pages meet
  // the 0.25 limit and switch off. The callback runs only now, at the earliest one frame after the
  // last eased step.
  if (std::fabs(curSliderValue - mTargetSliderValue) < 0.01f) {
    mNeedMove = false;
    UpdateSliderBarAndScroll(mTargetSliderValue);
    auto done = std::move(OnMoveFinish);
    OnMoveFinish = nullptr;
    if (done) done();
    return;
  }
  mMoveSpeed += engine::Time::DeltaTime();
  // The eased value is a share of the distance still left, not of the whole way. From 0.5 to 1
  // with the linear ease and frames of 0.03 s, the first step takes 0.1 of 0.5 and gives 0.55, the
  // second takes 0.2 of 0.45 and gives 0.64. The clamp keeps a share above 1 from overshooting the
  // target.
  float t = std::clamp(SlideEase(mMoveSpeed), 0.0f, 1.0f);
  UpdateSliderBarAndScroll(curSliderValue + (mTargetSliderValue - curSliderValue) * t);
}

// Only the curve's last value is tested, so a curve that touches 1 midway but ends lower also gets
// the linear ease. A share that stayed at 0 would leave the slide, and its callback, waiting
// forever.
float MenuController::SlideEase(float elapsed) const {
  if (MoveCurve.length() > 0 && MoveCurve.Evaluate(MoveCurve.EndTime()) >= 0.999f)
    return MoveCurve.Evaluate(elapsed);
  return elapsed / 0.3f;
}

// The selection changes at once, before the strip moves, so curSelectMenuBtn names the destination
// during a slide. Neither CanClick nor BeforeUpdateInfo is called here; that is left to the
// caller.
void MenuController::SwitchToMenu(MENUBTN type, std::function<void()> callback, bool immediately) {
  curSelectMenuBtn = type;
  for (auto& button : BtmBtnList)
    if (button) button->UpdateSelect(type);
  for (auto& button : BtmBtnList)
    if (button) button->UpdateUnlockInfo(type);
  MoveToMenu(
      SliderValueOf(type),
      [this, callback = std::move(callback)]() mutable { UpdateUIInfo(std::move(callback)); },
      immediately);
}

// Runs on arrival. With no page selected the game state and the callback are skipped, but
// OnMenuChange is still told.
void MenuController::UpdateUIInfo(std::function<void()> callback) {
  // Copied first because the callback may switch pages again; OnMenuChange must still hear of the
  // page just reached.
  const MENUBTN page = curSelectMenuBtn;
  if (page != MENUBTN::None) {
    if (GameManager* director = GameManager::Instance())
      director->SetCurrentGameState(GameStateOf(page));
    if (page == MENUBTN::Daily)
      DirectorHooks::Run(DailyFirstCheckBoxReward, "UIDaily.FirstCheckBoxReward");
    if (callback) callback();
  }
  if (OnMenuChange) (*OnMenuChange)(page);
}

// A click on the selected page is ignored at rest but accepted during a slide, where it starts the
// ease afresh. The page is filled before the switch so that its content is there when it slides
// into view.
void MenuController::OnClickMenuBtmBtn(MENUBTN type, std::function<void()> callback) {
  if (!CanClick() || (type == curSelectMenuBtn && !mNeedMove)) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  BeforeUpdateInfo(type);
  SwitchToMenu(type, std::move(callback), false);
}

// Without a UIManager nothing is prepared. Main refreshes its map list on each call, while
// Challenge, Daily and Premium are shown on the first visit and only refreshed after that.
void MenuController::BeforeUpdateInfo(MENUBTN type) {
  UIManager* m = UIManager::Instance();
  if (!m) return;
  // A page is built on its first visit; the slide over Premium to Daily builds both.
  auto opened = [](UIBase* page) { return page && page->gameObject()->activeSelf(); };
  auto firstVisit = [&](UIBase* page) {
    if (page && !opened(page)) page->ShowUI();
  };
  switch (type) {
    case MENUBTN::Main:
      if (auto* home = dynamic_cast<UIHome*>(m->ui_home.Get())) home->UpdateMapInfo();
      break;
    case MENUBTN::Event:
      if (GameManager* director = GameManager::Instance()) director->CheckEventPop(true);
      break;
    case MENUBTN::Challenge:
      if (auto* challenge = dynamic_cast<UIChallenge*>(m->ui_challenge.Get());
          challenge && challenge->isShow)
        challenge->BeforeUpdateInfo();
      else
        firstVisit(m->ui_challenge.Get());
      break;
    case MENUBTN::Daily:
      if (opened(m->ui_daily.Get()))
        DirectorHooks::Run(DailyCheckRefreshInfo, "UIDaily.CheckRefreshInfo");
      else
        firstVisit(m->ui_daily.Get());
      // Daily lies beyond Premium when coming from Main, so Premium passes through view and needs
      // its content too.
      firstVisit(m->ui_premium.Get());
      break;
    case MENUBTN::Premium:
      if (opened(m->ui_premium.Get()))
        DirectorHooks::Run(PremiumUpdateMapInfo, "UIPremium.UpdateMapInfo");
      else
        firstVisit(m->ui_premium.Get());
      break;
    default:
      break;
  }
}

// Holds a click lock named by `reason` until arrival. The lock is released before OnComplete runs,
// so OnComplete may take the same lock again without losing it. An immediate switch takes and
// releases the lock within this call.
void MenuController::ForceSwitchToMenu(MENUBTN curtype, const std::string& reason,
                                       std::function<void()> OnComplete, bool immediately) {
  SetSwipeDisable(reason);
  SwitchToMenu(
      curtype,
      [reason, OnComplete = std::move(OnComplete)] {
        SetSwipeEnable(reason);
        if (OnComplete) OnComplete();
      },
      immediately);
}

// Does nothing unless the home page has IsShowCat set. If Main is already selected, it either
// leaves the cat page or shakes the title to show that the player is in the right place.
void MenuController::SwitchToMainPlay() {
  UIManager* m = UIManager::Instance();
  auto* home = m ? dynamic_cast<UIHome*>(m->ui_home.Get()) : nullptr;
  if (!home || !home->IsShowCat) return;
  if (curSelectMenuBtn == MENUBTN::Main) {
    if (home->curHomePage == HomePage::Cat)
      home->ShowPage(HomePage::Normal, false);
    else
      home->PlayHomeNormalTitleShake();
    return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  home->ShowPage(HomePage::Normal, false);
  BeforeUpdateInfo(MENUBTN::Main);
  curSelectMenuBtn = MENUBTN::Main;
  // Only the selected look is updated; unlike SwitchToMenu, this leaves the lock hints as they
  // are.
  for (auto& button : BtmBtnList)
    if (button) button->UpdateSelect(MENUBTN::Main);
  MoveToMenu(
      SliderValueOf(MENUBTN::Main), [this] { UpdateUIInfo(nullptr); }, false);
}

void MenuController::SetMenuGroup(bool state, bool setLaststate) {
  Tools::SetGroupState(CurGroup.Get(), state);
  if (setLaststate) curSelectMenuBtn = lastSelectMenuBtn;
}

// Slots are found by curType minus one, so type 1 lands in slot 0, and types outside 1 to 5 are
// skipped. A slot without a button stays null, which is why the loops over BtmBtnList test each
// entry. Without a top bar the references to its parts keep their earlier values.
void MenuController::BindBars(engine::GameObject* top, engine::GameObject* bottom) {
  BtmBtnList.assign(5, nullptr);
  if (bottom) {
    for (MenuBtnItem* item : bottom->GetComponentsInChildren<MenuBtnItem>(true)) {
      const int32_t slot = static_cast<int32_t>(item->curType) - 1;
      if (slot >= 0 && slot < 5) BtmBtnList[static_cast<size_t>(slot)] = item;
    }
  }
  if (!top) return;
  auto find = [top](const char* name) { return top->FindDeep(name); };
  auto button = [&](const char* name) {
    engine::GameObject* go = find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
  };
  auto group = [&](const char* name) {
    engine::GameObject* go = find(name);
    return go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
  };
  auto text = [&](const char* name) {
    engine::GameObject* go = find(name);
    return go ? go->GetComponent<engine::Text>() : nullptr;
  };
  SettingBtn = button("SettingBtn");
  CollectBtn = button("CollectBtn");
  MissionBtn = button("MissionBtn");
  CoinBtn = button("CoinBtn");
  CoinLabel = text("CoinText");
  TopCoinLabel = text("TopCoinText");
  CoinGroup = group("CoinBtn");
  TopCoinGroup = group("TopCoin");
  MissionGroup = group("MissionBtn");
  MissionTipsGroup = group("MissionTips");
  RedPointGroup = group("CollectTips");
  if (engine::GameObject* go = find("CoinBtn")) CoinCanvas = go->GetComponent<engine::Canvas>();
  if (engine::GameObject* go = find("CoinIcon")) coinIconTrans = go->transform();
}

void MenuController::Start() {
  auto bind = [](engine::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.AddListener([action = std::move(action)] {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
      action();
    });
  };
  bind(SettingBtn.Get(), [] {
    if (UIManager* manager = UIManager::Instance())
      if (auto* settings = manager->GetPanel<UISetting>("SettingPanel")) settings->ShowUI(nullptr);
  });
  bind(CollectBtn.Get(), [] { DirectorHooks::Run(OpenCollect, "UICollect.ShowUI"); });
  bind(MissionBtn.Get(), [] {
    DirectorHooks::Run(DirectorHooks::ShowMissionUI, "MissionController.ShowMissionUI",
                       std::function<void()>{});
  });
  // Bound apart from the others because a click while the counter is lifted must do nothing, not
  // even play the sound.
  if (CoinBtn)
    CoinBtn->onClick.AddListener([this] {
      if (IsShowTopCoin) return;
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
      DirectorHooks::Run(OpenStore, "UIStore.ShowUI");
    });
  CoinTimer.OnTimeChange = [this](float time) { CoinChange(time); };
  CoinTimer.OnTimeUp = [this] { CoinTimerFinish(); };
  StartCoinNum = UserInfor::Coin();
  ShowCoins(StartCoinNum);
  Tools::SetGroupState(CoinGroup.Get(), true);
  Tools::SetGroupState(TopCoinGroup.Get(), false);
}

// ---- coins ----

void MenuController::ShowCoins(int64_t coins) {
  const std::string text = std::to_string(coins);
  if (CoinLabel) CoinLabel->SetText(text);
  if (TopCoinLabel) TopCoinLabel->SetText(text);
}

// Setting start and target to the same amount means that a late timer callback would still show
// the current coins.
void MenuController::UpdateCoin() {
  // A count-up running or waiting would later write its own, older target over this.
  ++coinSerial_;
  CoinTimer.stopTimer();
  StartCoinNum = UserInfor::Coin();
  TargetCoinNum = StartCoinNum;
  ShowCoins(StartCoinNum);
}

// The labels show currentCoin throughout the delay. Each call takes a new serial, so if a second
// one arrives while the first waits, the first finds its number outdated and never starts.
void MenuController::UpdateCoinWithTime(int64_t currentCoin, int64_t targetCoin, float time,
                                        float delaytime) {
  const uint64_t serial = ++coinSerial_;
  CoinTimer.stopTimer();
  StartCoinNum = currentCoin;
  TargetCoinNum = targetCoin;
  CoinSlipMaxTime = time;
  ShowCoins(currentCoin);
  if (delaytime > 0)
    Tools::StartDelayShow(this, delaytime, [this, serial] {
      if (serial == coinSerial_) StartCoinTimer();
    });
  else
    StartCoinTimer();
}

void MenuController::StartCoinTimer() {
  // No time to count over: the target at once.
  if (!(CoinSlipMaxTime > 0)) {
    CoinTimerFinish();
    return;
  }
  CoinTimer.SetTimerStart(CoinSlipMaxTime, true);
}

// Takes `time` as seconds elapsed: from 100 to 250 over 0.5 s, 0.25 s gives 175. A falling count
// works the same way with a negative difference. The sum is done in double because a float holds
// whole numbers exactly only up to 16,777,216. The fraction is cut off, and CoinTimerFinish writes
// the exact target.
void MenuController::CoinChange(float time) {
  const float t = CoinSlipMaxTime > 0 ? std::clamp(time / CoinSlipMaxTime, 0.0f, 1.0f) : 1.0f;
  const double value = static_cast<double>(StartCoinNum) +
                       static_cast<double>(TargetCoinNum - StartCoinNum) * static_cast<double>(t);
  ShowCoins(static_cast<int64_t>(value));
}

void MenuController::CoinTimerFinish() {
  StartCoinNum = TargetCoinNum;
  ShowCoins(TargetCoinNum);
}

// Pass the same isMenu when lowering as when lifting: overrideSorting is switched off only for
// isMenu, so a mismatch would leave the counter above the panels.
void MenuController::SetTopCoinState(bool isShowTop, bool isMenu) {
  if (isShowTop) {
    if (isMenu) {
      Tools::SetGroupState(CoinGroup.Get(), true);
      Tools::SetGroupState(TopCoinGroup.Get(), false);
      if (CoinCanvas) {
        CoinCanvas->overrideSorting = true;
        CoinCanvas->sortingLayerName = "UI";
        CoinCanvas->sortingOrder = 490;
      }
    } else {
      Tools::SetGroupState(CoinGroup.Get(), false);
      Tools::SetGroupState(TopCoinGroup.Get(), true);
    }
  } else {
    if (isMenu && CoinCanvas) CoinCanvas->overrideSorting = false;
    Tools::SetGroupState(CoinGroup.Get(), true);
    Tools::SetGroupState(TopCoinGroup.Get(), false);
  }
  IsShowTopCoin = isShowTop;
}

void MenuController::UpdateCollectRedPoint(bool state) {
  Tools::SetGroupState(RedPointGroup.Get(), state);
}

void MenuController::ShowGetCoinEffect(engine::ParticleSystem* getCoinEffect) {
  engine::Transform* icon = coinIconTrans.Get();
  if (!getCoinEffect || !icon) return;
  if (UIEffectManager* fx = UIEffectManager::Instance())
    getCoinEffect->transform()->SetLocalPosition(fx->GetUIPosByUICamera(icon->position()));
  getCoinEffect->main.duration = 0.8f;
  getCoinEffect->Play();
  // A payment during an earlier pulse would start from a half-shrunk icon, so the old tween is
  // ended and the scale reset first.
  engine::Tweens::Kill(icon);
  icon->SetLocalScale({1, 1, 1});
  // The ease curve goes 0, 1, 0, so the icon shrinks from 1 to 0.8 at 0.4 s and is back at 1 after
  // 0.8 s. The delay keeps the pulse in step with the particles' own start delay.
  engine::Tweens::Scale(icon, 0.8f, 0.8f)
      .SetEase(coinScaleCanvas)
      .SetDelay(getCoinEffect->startDelay());
}

// The hooks capture nothing and look up Instance() on each call, so they follow whichever menu is
// live and do nothing without one. MenuCoinIconPos has to return something and gives a default
// Vec3 then. A hook added here also needs clearing in OnDestroy.
void MenuController::InstallDirectorHooks() {
  DirectorHooks::SetMenuGroup = [](bool state, bool setLaststate) {
    if (MenuController* menu = Instance()) menu->SetMenuGroup(state, setLaststate);
  };
  DirectorHooks::ForceSwitchToMenu = [](MENUBTN type, const std::string& reason,
                                        std::function<void()> done, bool immediately) {
    if (MenuController* menu = Instance())
      menu->ForceSwitchToMenu(type, reason, std::move(done), immediately);
  };
  DirectorHooks::UpdateMissionTips = [] {
    if (MenuController* menu = Instance()) menu->UpdateMissionTips();
  };
  DirectorHooks::MenuUpdateCoinWithTime = [](int64_t from, int64_t to, float time, float delay) {
    if (MenuController* menu = Instance()) menu->UpdateCoinWithTime(from, to, time, delay);
  };
  DirectorHooks::MenuCoinIconPos = [] {
    MenuController* menu = Instance();
    return menu && menu->coinIconTrans ? menu->coinIconTrans->position() : engine::Vec3{};
  };
  GameHooks::MenuShowGetCoinEffect = [](engine::ParticleSystem* ps) {
    if (MenuController* menu = Instance()) menu->ShowGetCoinEffect(ps);
  };
  // The album: its button, its red dot, and the finds of levels it counts.
  OpenCollect = [] {
    if (UIManager* m = UIManager::Instance())
      if (auto* album = m->GetPanel<UICollect>("CollectPanel")) album->ShowUI(nullptr);
  };
  CollectController::UpdateCollectRedPoint = [](bool on) {
    if (MenuController* menu = Instance()) menu->UpdateCollectRedPoint(on);
  };
  // The chooser is made for each opening, so the menu answers for it.
  DirectorHooks::ChoiceGameShowUI = [](const LevelData& level, const SingleMapInfo& info,
                                       float findslider, float matchslider) {
    if (UIManager* m = UIManager::Instance())
      if (auto* chooser = m->GetPanel<UIChoiceGame>("ChoiceGamePanel"))
        chooser->ShowUI(level, info, findslider, matchslider);
  };
  DirectorHooks::ChoiceGameSetCanClick = [](bool can) {
    if (UIManager* m = UIManager::Instance())
      if (auto* chooser = m->CachedPanel<UIChoiceGame>("ChoiceGamePanel")) chooser->CanClick = can;
  };
}

void MenuController::UpdateUnlockMenu(MENUBTN type) {
  for (auto& button : BtmBtnList)
    if (button) button->UpdateUnlockInfo(type);
}

void MenuController::CheckShowMissionBtn() {
  if (UserInfor::Level() < 2) {
    Tools::SetGroupState(MissionGroup.Get(), false);
    return;
  }
  Tools::SetGroupState(MissionGroup.Get(), true);
  UpdateMissionTips();
}

void MenuController::UpdateMissionTips() {
  MissionController* missions = MissionController::Instance();
  // Without a MissionController the red dot is switched off.
  Tools::SetGroupState(MissionTipsGroup.Get(), missions && missions->IsShowMissionTips());
}

// From a page other than Main, back acts as a click on the Main button, so held locks block it
// too. With no page selected it does nothing.
void MenuController::ClickSystemBackBtn() {
  switch (curSelectMenuBtn) {
    case MENUBTN::Main:
      if (UIManager* m = UIManager::Instance())
        if (UIBase* exit = m->GetPanel<UIBase>("ExitPanel")) exit->ShowUI();
      break;
    case MENUBTN::None:
      break;
    default:
      OnClickMenuBtmBtn(MENUBTN::Main, nullptr);
      break;
  }
}

// A missing UIManager does not block clicks; the menu's own locks then decide alone.
bool MenuController::CanClick() const {
  if (!isActiveAndEnabled()) return false;
  UIManager* m = UIManager::Instance();
  return Active && (!m || m->CanSwipe());
}

// Plain locks are not counted: taking a key that is already held changes nothing, and one
// EnableSwipe frees it. They share lockdic with the counted locks, so a key should stay with one
// kind; EnableSwipe would drop a counted key whatever its count.
void MenuController::DisableSwipe(const std::string& key) {
  if (lockdic.count(key)) return;
  lockdic[key] = 1;
  Active = false;
}

void MenuController::EnableSwipe(const std::string& key) {
  if (!lockdic.erase(key)) return;
  // Clicks return only when the last key is gone: with two keys held, freeing one leaves Active
  // false.
  if (lockdic.empty()) Active = true;
}

void MenuController::DisableSwipeMultiple(const std::string& key) {
  ++lockdic[key];
  Active = false;
}

// Two disables of a key need two enables: the first lowers the count from 2 to 1, the second
// removes the entry. An enable for a key not held is ignored, so the count never goes below zero.
void MenuController::EnableSwipeMultiple(const std::string& key) {
  auto it = lockdic.find(key);
  if (it == lockdic.end()) return;
  if (--it->second <= 0) lockdic.erase(it);
  if (lockdic.empty()) Active = true;
}

// Counted, so that overlapping tutorial steps can each hold the lock under the one shared key.
void MenuController::SetSwipeDisableFtue() {
  if (MenuController* menu = Instance()) menu->DisableSwipeMultiple("ftue");
}

void MenuController::SetSwipeEnableFtue() {
  if (MenuController* menu = Instance()) menu->EnableSwipeMultiple("ftue");
}

void MenuController::SetSwipeDisable(const std::string& key) {
  if (MenuController* menu = Instance()) menu->DisableSwipe(key);
}

void MenuController::SetSwipeEnable(const std::string& key) {
  if (MenuController* menu = Instance()) menu->EnableSwipe(key);
}

}  // namespace game
