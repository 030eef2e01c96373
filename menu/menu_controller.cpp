#include "menu/menu_controller.h"

#include <algorithm>
#include <cmath>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/time.h"
#include "features/mission_controller.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "interface/nested_scroll_rect.h"
#include "gameplay/director_hooks.h"
#include "interface/game_hooks.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "menu/menu_btn_item.h"
#include "menu/ui_setting.h"

namespace game {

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

void MenuController::StartShowInit(engine::Vec2 screensize) {
  ChangeSize(screensize, false);
  curSelectMenuBtn = MENUBTN::Main;
  MoveToMenu(SliderValueOf(MENUBTN::Main), nullptr, true);
  UpdateBottomHeight();
  Tools::SetGroupState(CurGroup.Get(), true);
}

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
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({0, 0.5f});
    rect->SetPivot({0, 0.5f});
    rect->SetSizeDelta(screensize);
    rect->SetAnchoredPosition({pageWidth * static_cast<float>(i), 0});
  }
  maxContentPosX = 0;
  minContentPosX = -(ScrollContentWidth - pageWidth);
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

void MenuController::UpdateSliderBarAndScroll(float value) {
  curSliderValue = value;
  if (m_ScrollContent)
    m_ScrollContent->SetAnchoredPosition(
        {minContentPosX + (maxContentPosX - minContentPosX) * value, 0});
  for (size_t i = 0; i < BaseRectGroups.size(); ++i) {
    float pageValue = 1.0f - 0.25f * static_cast<float>(i);
    Tools::SetGroupState(BaseRectGroups[i].Get(), std::fabs(pageValue - value) < 0.25f);
  }
}

void MenuController::MoveToMenu(float target, std::function<void()> callback, bool immediately) {
  OnMoveFinish = std::move(callback);
  mTargetSliderValue = target;
  if (immediately) {
    mNeedMove = false;
    UpdateSliderBarAndScroll(target);
    auto done = std::move(OnMoveFinish);
    OnMoveFinish = nullptr;
    if (done) done();
    return;
  }
  mNeedMove = true;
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
    UpdateBottomHeight();
  });
  InstallDirectorHooks();
}

void MenuController::OnDestroy() {
  MissionController::OnMissionsLoaded().RemoveListener(missionsListener_);
  UIManager::OnBackKeyUnclaimed().RemoveListener(backListener_);
  UIManager::OnRelayout().RemoveListener(relayoutListener_);
  NestedScrollRect::OnMenuSwipe().RemoveListener(swipeListener_);
  if (Instance() == this) {
    DirectorHooks::SetMenuGroup = nullptr;
    DirectorHooks::ForceSwitchToMenu = nullptr;
    DirectorHooks::UpdateMissionTips = nullptr;
    DirectorHooks::MenuUpdateCoinWithTime = nullptr;
    DirectorHooks::MenuCoinIconPos = nullptr;
    GameHooks::MenuShowGetCoinEffect = nullptr;
  }
  coinRoll_.Kill();
  SingletonScene<MenuController>::OnDestroy();
}

void MenuController::Update() {
  if (!mNeedMove) return;
  if (std::fabs(curSliderValue - mTargetSliderValue) < 0.01f) {
    mNeedMove = false;
    UpdateSliderBarAndScroll(mTargetSliderValue);
    auto done = std::move(OnMoveFinish);
    OnMoveFinish = nullptr;
    if (done) done();
    return;
  }
  mMoveSpeed += engine::Time::DeltaTime();
  float t = std::clamp(MoveCurve.Evaluate(mMoveSpeed), 0.0f, 1.0f);
  UpdateSliderBarAndScroll(curSliderValue + (mTargetSliderValue - curSliderValue) * t);
}

void MenuController::SwitchToMenu(MENUBTN type, std::function<void()> callback, bool immediately) {
  curSelectMenuBtn = type;
  for (auto& button : BtmBtnList)
    if (button) button->UpdateSelect(type);
  for (auto& button : BtmBtnList)
    if (button) button->UpdateUnlockInfo(type);
  MoveToMenu(SliderValueOf(type), std::move(callback), immediately);
}

void MenuController::OnClickMenuBtmBtn(MENUBTN type, std::function<void()> callback) {
  if (!CanClick() || (type == curSelectMenuBtn && !mNeedMove)) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  BeforeUpdateInfo(type);
  SwitchToMenu(type, std::move(callback), false);
}

void MenuController::BeforeUpdateInfo(MENUBTN type) {
  UIManager* m = UIManager::Instance();
  if (!m) return;
  // A page is built on its first visit; the slide over Premium to Daily builds both. The
  // pages' own refreshes come with their classes.
  auto firstVisit = [](UIBase* page) {
    if (page && !page->gameObject()->activeSelf()) page->ShowUI();
  };
  switch (type) {
    case MENUBTN::Challenge:
      firstVisit(m->ui_challenge.Get());
      break;
    case MENUBTN::Daily:
      firstVisit(m->ui_daily.Get());
      firstVisit(m->ui_premium.Get());
      break;
    case MENUBTN::Premium:
      firstVisit(m->ui_premium.Get());
      break;
    default:
      break;
  }
}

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

void MenuController::SetMenuGroup(bool state, bool setLaststate) {
  Tools::SetGroupState(CurGroup.Get(), state);
  if (setLaststate) curSelectMenuBtn = lastSelectMenuBtn;
}

void MenuController::BindBars(engine::GameObject* top, engine::GameObject* bottom) {
  BtmBtnList.assign(5, nullptr);
  if (bottom) {
    for (MenuBtnItem* item : bottom->GetComponentsInChildren<MenuBtnItem>(true)) {
      const int32_t slot = static_cast<int32_t>(item->curType) - 1;
      if (slot >= 0 && slot < 5) BtmBtnList[static_cast<size_t>(slot)] = item;
    }
  }
  if (top) {
    if (engine::GameObject* go = top->FindDeep("SettingBtn"))
      SettingBtn = go->GetComponent<engine::Button>();
    if (engine::GameObject* go = top->FindDeep("CoinText"))
      CoinText = go->GetComponent<engine::Text>();
    if (engine::GameObject* go = top->FindDeep("CoinIcon")) coinIconTrans = go->transform();
    if (engine::GameObject* go = top->FindDeep("MissionBtn"))
      MissionGroup = go->GetComponent<engine::CanvasGroup>();
    if (engine::GameObject* go = top->FindDeep("MissionTips"))
      MissionTipsGroup = go->GetComponent<engine::CanvasGroup>();
  }
}

void MenuController::Start() {
  if (SettingBtn)
    SettingBtn->onClick.AddListener([] {
      if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
      if (UIManager* manager = UIManager::Instance())
        if (auto* settings = manager->GetPanel<UISetting>("SettingPanel"))
          settings->ShowUI(nullptr);
    });
  ShowCoins(UserInfor::Coin());
}

// ---- coins ----

void MenuController::ShowCoins(int64_t coins) {
  if (CoinText) CoinText->SetText(std::to_string(coins));
}

void MenuController::UpdateCoinWithTime(int64_t currentCoin, int64_t targetCoin, float time,
                                        float delaytime) {
  coinRoll_.Kill();
  if (delaytime <= 0 && time <= 0) {
    ShowCoins(targetCoin);
    return;
  }
  ShowCoins(currentCoin);
  // The last step shows the target exactly; a negative duration rolls at once.
  auto step = [this](float value) { ShowCoins(static_cast<int64_t>(std::llround(value))); };
  coinRoll_ = Tools::TimeValueLinerChange(step, static_cast<float>(currentCoin),
                                          static_cast<float>(targetCoin), std::max(0.0f, time),
                                          [this, targetCoin] { ShowCoins(targetCoin); });
  coinRoll_.SetTarget(this);
  if (delaytime > 0) coinRoll_.SetDelay(delaytime);
}

void MenuController::ShowGetCoinEffect(engine::ParticleSystem* getCoinEffect) {
  engine::Transform* icon = coinIconTrans.Get();
  if (!getCoinEffect || !icon) return;
  if (UIEffectManager* fx = UIEffectManager::Instance())
    getCoinEffect->transform()->SetPosition(fx->GetUIPosByUICamera(icon->position()));
  getCoinEffect->main.duration = 0.8f;
  getCoinEffect->Play();
  engine::Tweens::Kill(icon);
  icon->SetLocalScale({1, 1, 1});
  engine::Tweens::Scale(icon, 0.8f, 0.8f).SetEase(CoinCurve).SetDelay(getCoinEffect->startDelay());
}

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
  Tools::SetGroupState(MissionTipsGroup.Get(), missions && missions->IsShowMissionTips());
}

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

bool MenuController::CanClick() const {
  if (!isActiveAndEnabled()) return false;
  UIManager* m = UIManager::Instance();
  return Active && (!m || m->CanSwipe());
}

void MenuController::DisableSwipe(const std::string& key) {
  if (lockdic.count(key)) return;
  lockdic[key] = 1;
  Active = false;
}

void MenuController::EnableSwipe(const std::string& key) {
  if (!lockdic.erase(key)) return;
  if (lockdic.empty()) Active = true;
}

void MenuController::SetSwipeDisable(const std::string& key) {
  if (MenuController* menu = Instance()) menu->DisableSwipe(key);
}

void MenuController::SetSwipeEnable(const std::string& key) {
  if (MenuController* menu = Instance()) menu->EnableSwipe(key);
}

}  // namespace game
