/*
 * Runs the result screen after a cat level. ShowUI does the saving at once: a first win raises the
 * stored level and pays a box it fills, while a replay changes neither. What follows is
 * presentation, passed from step to step by callbacks and delays: the cat bar, a newly collected
 * cat, the rating, the box bar and the box popup. CanClick stays false until that chain ends, and
 * opening_ makes steps of a closed or older result do nothing. NextState decides whether the next
 * button starts a level or goes home.
 */
#include "screens/ui_cat_result.h"

#include <string>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "engine/core/game_object.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "interface/tips_info_popup.h"
#include "interface/ui_manager.h"
#include "interface/ui_rate.h"
#include "menu/collect_controller.h"
#include "menu/ui_cat_new.h"
#include "screens/level_panels.h"
#include "screens/ui_cat_box.h"
#include "screens/ui_life_out.h"
#include "screens/ui_reward_tips_pop.h"

namespace game {

namespace {

// Seconds: the wait before a win's chain starts, the pause after an interstitial, the wait before
// a replay's buttons, and the time from the button clip's start until clicks count.
constexpr float kChainDelay = 1.0f;
constexpr float kInterExtra = 0.2f;
constexpr float kReplayDelay = 0.8f;
constexpr float kClickDelay = 0.5f;

void Sound(void (SoundManager::*play)()) {
  if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

// A group that is still fading, with alpha below 1, does not count as shown.
bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha >= 1.0f; }

// The last cat level: the home list sets it when it shows the cat levels; a player who has not
// seen that list yet (a new player starts in a cat level) gets the table's count.
int32_t LastCatLevel() {
  if (GameDefine::MaxCatLevel > 0) return GameDefine::MaxCatLevel;
  const RowList<CatLevelData>* cats = DataManager::GetCatLevelDataList();
  // Without a table the result is 0, which makes SetNextButton offer the way home.
  return cats ? static_cast<int32_t>(cats->size()) : 0;
}

}  // namespace

// The panel is looked up at each call and not at installation, so UIManager need not exist yet
// when this runs. If the panel can't be had, the player is sent home instead of being left in a
// finished level.
void UICatResult::InstallHooks() {
  DirectorHooks::ShowCatResult = [](GameType gametype) {
    UIManager* ui = UIManager::Instance();
    if (auto* panel = ui ? ui->GetPanel<UICatResult>("CatResultPanel") : nullptr) {
      panel->ShowUI(gametype);
      return;
    }
    PVLog::LogError("No panel CatResultPanel: the cat level ends at home");
    if (GameManager* gm = GameManager::Instance()) gm->BackToHome(gametype);
  };
}

void UICatResult::Start() {
  engine::Ref<UICatResult> self(this);
  if (NextBtn)
    NextBtn->onClick.AddListener([self] {
      if (self) self->onClickNextBtn();
    });
  if (CloseBtn)
    CloseBtn->onClick.AddListener([self] {
      if (self) self->onClickCloseBtn();
    });
}

// Restarts the state from its beginning. A missing or inactive animator, or one without the state,
// is skipped, so callers must not wait for the clip to end.
void UICatResult::PlayBtn(const engine::Ref<engine::Animator>& animator, const char* state) {
  if (animator && animator->isActiveAndEnabled() &&
      animator->HasState(0, engine::Animator::StringToHash(state)))
    animator->Play(state, 0, 0);
}

// Runs a step after a delay, unless the panel has closed or been opened again by then.
void UICatResult::Later(float seconds, void (UICatResult::*step)()) {
  engine::Ref<UICatResult> self(this);
  const uint64_t opening = opening_;
  Tools::StartDelayShow(this, seconds, [self, opening, step] {
    if (self && self->opening_ == opening) (self.Get()->*step)();
  });
}

// Tells a first win from a replay by comparing the stored cat level with the level just played.
// With 7 stored, finishing level 7 is a win and stores 8; finishing level 5 is a replay.
void UICatResult::ShowUI(GameType gametype) {
  UIBase::ShowUI();
  ++opening_;
  curGameType = gametype;
  // SetNextButton only ever raises this to 1, so it has to start at 0, which means home.
  NextState = 0;
  CanClick = false;
  collectedCat_ = false;
  catAtWin_ = nullptr;
  // An open life-out popup is closed, and its state reset, before the result is presented.
  if (UILifeOut* lifeout = m_lifeout(); lifeout && lifeout->gameObject()->activeSelf()) {
    GamePlayCalls::RunSetLifeOutState(false);
    lifeout->DirCloseUI();
  }
  Sound(&SoundManager::PlayResultSound);
  Tools::SetUIParticle(ColoredRibbonEffect.Get(), true);
  Tools::SetUIParticle(GetToolsEffect.Get(), false);
  Tools::SetGroupState(CloseGroup.Get(), false);
  GameManager* gm = GameManager::Instance();
  curCatLevelData = gm ? gm->curCatLevelData : nullptr;
  CollectController* collect = CollectController::Instance();
  LevelController* progress = LevelController::Instance();
  // With no level nothing is saved or paid. NextState stays 0, so the next button leads home.
  if (!curCatLevelData) {
    PVLog::LogError("Cat result: no cat level; the way home is offered");
    SetNextButton();
    ContinueShowNextBtn();
    return;
  }

  if (UserInfor::CatLevel() == curCatLevelData->ID) {
    // The play time before the record is cleared (the clear keeps it, but does not promise to).
    int32_t playTime = 0;
    if (progress && progress->curProgressData && progress->curProgressData->AllTime > 0)
      playTime = progress->curProgressData->AllTime;
    if (gm) gm->ClearLevelSave();
    if (InfoText) ExpandMethod::SetText(InfoText.Get(), "");
    if (FirebaseManager* fb = FirebaseManager::Instance())
      fb->RecordLevelComplete(GameType::FindCat, curCatLevelData->ID, UserInfor::CatLevel(),
                              playTime);
    // Kept now because MoveCatBar needs the cat this win counted towards, while it later reads
    // curCatCollectData again for the cat to show next.
    catAtWin_ = collect ? collect->curCatCollectData : nullptr;
    // Both bars start at the old level here; the chain later moves them to newCatLevel_.
    if (curCatSlider) curCatSlider->InitShowSlider(catAtWin_, UserInfor::CatLevel());
    // The returned box serves twice: its target decides the payment below, and OnCollectBox
    // presents it later.
    curBoxData =
        curCatBoxSlider ? curCatBoxSlider->InitShowSlider(UserInfor::CatLevel(), nullptr) : nullptr;
    PlayBtn(BtnAnimator, "Hide");
    newCatLevel_ = UserInfor::CatLevel() + 1;
    // From here on UserInfor::CatLevel() gives the new level, so the record, the completion event
    // and the bars' starting points above must come first.
    UserInfor::SetCatLevel(newCatLevel_);
    if (progress) progress->DeletCatCache(curCatLevelData.get());
    // CheckCollectCat stands before catAtWin_ in the condition, so it runs even when there is no
    // cat to present.
    collectedCat_ = collect && collect->CheckCollectCat() && catAtWin_;
    // The box this win fills is paid now, in the frame that stores the new cat level.
    if (curBoxData && newCatLevel_ == curBoxData->mTarget) {
      // A box with target 8 is paid by the win of level 7. UICatBox later shows the same rewards
      // and pays only its video extra.
      if (gm)
        gm->GetReward(curBoxData->GetRewards(), engine::Vec3{}, nullptr, nullptr, "CatBox", false,
                      false);
      else
        PVLog::LogError("Cat result: no game director to pay the cat box");
    }
    // Judged by the new level and settled before the chain starts, because ShowCatSlider already
    // reads it to hold back the interstitial.
    NeedShowRate = !UserInfor::HaveRateCat() && GameDefine::NeedShowRateCat(newCatLevel_);
    SetNextButton();
    Later(kChainDelay, &UICatResult::ShowCatSlider);
    return;
  }

  // A replayed cat level.
  newCatLevel_ = UserInfor::CatLevel();
  // A replay shows the cat that belongs to the played level and hides the box bar, as neither bar
  // advances.
  if (curCatSlider)
    curCatSlider->InitShowOnlyCat(collect ? collect->GetLevelCatData(*curCatLevelData) : nullptr,
                                  curCatLevelData->ID);
  if (curCatBoxSlider) curCatBoxSlider->HideSlider();
  PlayBtn(BtnAnimator, "Hide");
  if (progress) progress->DeletCatCache(curCatLevelData.get());
  NeedShowRate = false;
  if (InfoText)
    ExpandMethod::SetText(InfoText.Get(), StrDictionary::GetDictionaryString("4000018", "4000018"));
  SetNextButton();
  engine::Ref<UICatResult> self(this);
  const uint64_t opening = opening_;
  // A replay skips the bars, the rating and the box, and goes straight to the buttons, after an
  // interstitial if one is shown.
  Tools::StartDelayShow(this, kReplayDelay, [self, opening] {
    if (!self || self->opening_ != opening) return;
    GameManager* gm = GameManager::Instance();
    if (GameManager::CanShowInter() && gm && gm->DirShowInterAd())
      self->Later(kInterExtra, &UICatResult::ContinueShowNextBtn);
    else
      self->ContinueShowNextBtn();
  });
}

// Offers the next level only if its ID is within the last one and has a row. With a last level of
// 12, finishing 11 offers level 12, while finishing 12 gives 13 and the way home.
void UICatResult::SetNextButton() {
  const int32_t next = curCatLevelData ? curCatLevelData->ID + 1 : 0;
  // A gap in the cat level IDs ends the chain like the last level does.
  auto nextRow = curCatLevelData ? DataManager::GetCatLevelDataByID(next) : nullptr;
  const int32_t last = LastCatLevel();
  if (!curCatLevelData || next > last || !nextRow) {
    // Only a gap in the table is logged; running past the last level is the normal end.
    if (curCatLevelData && next <= last)
      PVLog::LogError("Cat result: no cat level " + std::to_string(next) + "; the way on is home");
    if (NextText)
      ExpandMethod::SetText(NextText.Get(), StrDictionary::GetDictionaryString("400003", "Home"));
    Tools::SetGroupState(HardGroup.Get(), false);
    return;
  }
  if (NextText)
    ExpandMethod::SetText(NextText.Get(),
                          StrDictionary::GetDictionaryString("4000004", "Level {0}", next));
  NextState = 1;
  Tools::SetGroupState(HardGroup.Get(), nextRow->mDiff == 1);
}

void UICatResult::ShowCatSlider() {
  // DirShowInterAd comes last in the condition, so no ad is requested unless the other checks have
  // passed.
  GameManager* gm = GameManager::Instance();
  // No interstitial on a result that asks for a rating.
  if (GameManager::CanShowInter() && !NeedShowRate && gm && gm->DirShowInterAd())
    Later(kInterExtra, &UICatResult::MoveCatBar);
  else
    MoveCatBar();
}

// Moves the cat bar to the new level. If a cat was collected, its card follows, and after the card
// the bar changes to the current cat. Each route ends in CheckShowRate, and a missing bar or card
// is passed over so that the chain can't stall.
void UICatResult::MoveCatBar() {
  engine::Ref<UICatResult> self(this);
  const uint64_t opening = opening_;
  // Called by the bar when it has finished moving, or directly when there is no bar.
  auto moved = [self, opening] {
    if (!self || self->opening_ != opening) return;
    if (!self->collectedCat_) {
      self->CheckShowRate();
      return;
    }
    UIManager* ui = UIManager::Instance();
    auto* card = ui ? ui->GetPanel<UICatNew>("CatNewShowPanel") : nullptr;
    // Given to the card as its close callback, or called directly when there is no card. The cat
    // is read at that moment, so the bar shows the one that is current then.
    auto closed = [self, opening] {
      if (!self || self->opening_ != opening) return;
      CollectController* collect = CollectController::Instance();
      if (!self->curCatSlider) {
        self->CheckShowRate();
        return;
      }
      self->curCatSlider->ShowChange(collect ? collect->curCatCollectData : nullptr,
                                     self->newCatLevel_, [self, opening] {
                                       if (self && self->opening_ == opening) self->CheckShowRate();
                                     });
    };
    if (card) {
      card->ShowUI(self->catAtWin_, closed, true);
    } else {
      PVLog::LogError("No panel CatNewShowPanel: the new cat is not presented");
      closed();
    }
  };
  if (curCatSlider)
    curCatSlider->ShowSlider(catAtWin_, newCatLevel_, true, moved);
  else
    moved();
}

// The rating comes between the cat bar and the box. The chain goes on once the rating panel calls
// back, or at once if there is none.
void UICatResult::CheckShowRate() {
  if (!NeedShowRate) {
    ShowProgressBox();
    return;
  }
  engine::Ref<UICatResult> self(this);
  const uint64_t opening = opening_;
  UIManager* ui = UIManager::Instance();
  if (UIRate* rate = ui ? ui->ui_rate() : nullptr) {
    rate->ShowUI([self, opening] {
      if (self && self->opening_ == opening) self->ShowProgressBox();
    });
    return;
  }
  PVLog::LogError("No panel RatePanel: the rating is not asked");
  ShowProgressBox();
}

// Without a box bar the box counts as not full and the buttons follow. A box filled by this win
// has been paid all the same.
void UICatResult::ShowProgressBox() {
  if (!curCatBoxSlider) {
    OnCollectBox(false, curBoxData);
    return;
  }
  engine::Ref<UICatResult> self(this);
  const uint64_t opening = opening_;
  curCatBoxSlider->ShowSlider(newCatLevel_, true, [self, opening](bool full) {
    if (self && self->opening_ == opening) self->OnCollectBox(full, self->curBoxData);
  });
}

// Both a full bar and box data are needed for the popup. Otherwise the chain ends in
// ContinueShowNextBtn.
void UICatResult::OnCollectBox(bool full, std::shared_ptr<CatProgressBoxData> box) {
  if (!full || !box) {
    ContinueShowNextBtn();
    return;
  }
  HideTips();
  if (curCatBoxSlider) curCatBoxSlider->HideBox();
  // Started before the popup opens, which is why OnBoxClosed does not play it again.
  PlayBtn(BtnAnimator, "ShowSliderCoinToNextCat");
  UIManager* ui = UIManager::Instance();
  auto* popup = ui ? ui->GetPanel<UICatBox>("CatBoxPanel") : nullptr;
  if (!popup) {
    // The box was paid when the result opened; only its presentation is lost.
    PVLog::LogError("No panel CatBoxPanel: the cat box is not shown");
    OnBoxClosed();
    return;
  }
  engine::Ref<UICatResult> self(this);
  const uint64_t opening = opening_;
  // The bar's picture is passed for its scale only. The popup accepts an empty fly callback, and
  // its close callback resumes this chain.
  popup->ShowUI("CatBox", curCatBoxSlider ? curCatBoxSlider->BoxImage.Get() : nullptr,
                box->GetRewards(), nullptr, [self, opening] {
                  if (self && self->opening_ == opening) self->OnBoxClosed();
                });
}

// Sets the bar up again from the new level and opens the buttons. Clicks count at once, since the
// button clip started before the popup.
void UICatResult::OnBoxClosed() {
  if (curCatBoxSlider) curCatBoxSlider->InitShowSlider(newCatLevel_, nullptr);
  if (NextState == 1) Tools::SetGroupState(CloseGroup.Get(), true);
  Sound(&SoundManager::PlayToolGetSound);
  Tools::SetUIParticle(GetToolsEffect.Get(), true);
  PlayBtn(NextBtnAnima, "Scale");
  CanClick = true;
}

// The end of the chain without a box: the button clip starts now, so clicks wait 0.5 s.
void UICatResult::ContinueShowNextBtn() {
  if (NextState == 1) Tools::SetGroupState(CloseGroup.Get(), true);
  PlayBtn(BtnAnimator, "ShowSliderCoinToNextCat");
  Later(kClickDelay, &UICatResult::AllowClick);
}

void UICatResult::AllowClick() { CanClick = true; }

// CanClick is cleared first, so a double tap can't start two levels or mix with the close button.
void UICatResult::onClickNextBtn() {
  if (!CanClick) return;
  CanClick = false;
  Sound(&SoundManager::PlayButtonSound);
  if (GameManager* gm = GameManager::Instance()) {
    if (NextState == 1)
      gm->StartGameNextLevel();
    else
      gm->BackToHome(curGameType);
  }
  CloseUI();
}

// Goes home even when a next level is offered.
void UICatResult::onClickCloseBtn() {
  if (!CanClick) return;
  CanClick = false;
  Sound(&SoundManager::PlayButtonSound);
  if (GameManager* gm = GameManager::Instance()) gm->BackToHome(curGameType);
  CloseUI();
}

// The close group is turned on only when NextState is 1. While it is hidden, the next button's own
// route is the way home, so back leads home either way.
void UICatResult::ClickSystemBackBtn() {
  if (!CanClick) return;
  if (Shown(CloseGroup))
    onClickCloseBtn();
  else
    onClickNextBtn();
}

void UICatResult::HideTips() {
  if (uiRewardTipsPop && uiRewardTipsPop->tipsInfoPopUp) uiRewardTipsPop->tipsInfoPopUp->InitHide();
}

void UICatResult::CloseUI() {
  HideTips();
  UIBase::CloseUI();
}

// Raising opening_ stops delays and callbacks from other panels from continuing the chain.
void UICatResult::OnCloseUI() {
  UIBase::OnCloseUI();
  ++opening_;
  DestroyUI();
}

// Works as a toggle: a tap while the tip is visible closes it, and the next tap shows it again.
void UICatResult::OnClickBox(engine::Transform* boxtra,
                             std::shared_ptr<CatProgressBoxData> bonusData) {
  Sound(&SoundManager::PlayButtonSound);
  if (!uiRewardTipsPop) {
    // The tip is created on the first tap and put into its hidden state at once, before the toggle
    // below checks whether it is showing.
    uiRewardTipsPop = UIRewardTipsPop::GetShowRewardTipTop(transform());
    HideTips();
  }
  if (!uiRewardTipsPop || !uiRewardTipsPop->tipsInfoPopUp) return;
  TipsInfoPopup* tips = uiRewardTipsPop->tipsInfoPopUp.Get();
  if (tips->IsShowTips) {
    tips->CloseTips();
    return;
  }
  // Checked after the toggle, so a visible tip can be closed even without box data.
  if (!bonusData) return;
  const auto& rewards = bonusData->GetRewards();
  uiRewardTipsPop->ShowTips(rewards, false, "");
  tips->ShowTips(boxtra, {20, 10}, DirType::Right, static_cast<int32_t>(rewards.size()), true, 3,
                 nullptr, nullptr);
}

}  // namespace game
