/*
 * Drives one reusable popup through its offer and reward views. Open resets the state of the
 * opening, ShowOffer or ShowReward fills the view, and OnCloseUI resumes the level where that
 * applies and runs the stored callback. CanClick is the latch the buttons share, so one choice
 * settles an opening. The popup outlives its openings, so countdown_ and video_ are renewed or
 * disarmed to cut off a timer or video answer left from an earlier one. InstallHooks is the way in
 * for the controller, the director and the level screen.
 */
#include "screens/ui_limit_mission.h"

#include <utility>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "features/limit_mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "interface/ui_manager.h"
#include "screens/level_popups.h"
#include "screens/limit_mission_item.h"
#include "screens/ui_game_play.h"
#include "screens/ui_limit_mission_start_info.h"

namespace game {

namespace {

void ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void Write(const engine::Ref<engine::Text>& text, const std::string& message) {
  if (text) ExpandMethod::SetText(text.Get(), message);
}

std::string Key(const std::string& key) { return StrDictionary::GetDictionaryString(key, key); }

// Opens the popup, or (no panel) runs what closing it would have run.
void ShowPopup(std::shared_ptr<LimitMissionData> row, bool isFinish,
               std::function<void()> onComplete) {
  if (auto* popup = LevelPopups::Panel<UILimitMission>("LimitMissionPanel")) {
    popup->ShowUI(std::move(row), isFinish, std::move(onComplete));
    return;
  }
  // The reward view's buttons would have led back to the level; with no panel that step is made
  // here, ahead of the callback.
  if (isFinish)
    if (GameManager* gm = GameManager::Instance()) gm->BackToLevelFromLimitMission();
  if (onComplete) onComplete();
}

}  // namespace

void UILimitMission::InstallHooks() {
  LimitMissionController::ShowPanel = ShowPopup;
  UIGamePlay::Parts->LimitMissionShowUI = [](std::shared_ptr<LimitMissionData> row) {
    ShowPopup(std::move(row), false, nullptr);
  };
  DirectorHooks::ShowLimitMission = [](const LimitMissionData* row, bool isFinish,
                                       std::function<void()> onComplete) {
    GameManager* gm = GameManager::Instance();
    // The hook receives a bare pointer but the popup keeps a shared one. If it is the current
    // mission, the existing owner is shared; another row is copied, so the popup does not depend
    // on the caller keeping it alive. A null row stays null.
    std::shared_ptr<LimitMissionData> shared =
        gm && gm->curLimitMissionData.get() == row ? gm->curLimitMissionData
        : row                                      ? std::make_shared<LimitMissionData>(*row)
                                                   : nullptr;
    ShowPopup(std::move(shared), isFinish, std::move(onComplete));
  };
  DirectorHooks::ShowLimitMissionStartInfo = [] {
    if (auto* popup = LevelPopups::Panel<UILimitMissionStartInfo>("LimitMissionStartInfoPanel"))
      popup->ShowUI();
    else
      LevelPopups::StartPlay();
  };
  DirectorHooks::FinisLimitMission = [](int32_t levelid) {
    if (LimitMissionController* limits = LimitMissionController::Instance())
      limits->FinisLimitMission(levelid);
  };
  LimitMissionItem::InstallLevelScreenParts();
}

void UILimitMission::Start() {
  // A second Start would add a second listener to each button and run its handler twice per press.
  if (bound_) return;
  bound_ = true;
  engine::Ref<UILimitMission> self(this);
  auto bind = [self](const engine::Ref<engine::Button>& button, void (UILimitMission::*press)()) {
    if (button)
      button->onClick.AddListener([self, press] {
        // The listener holds a reference, not a bare this, and does nothing once the popup is
        // gone.
        if (self) (self.Get()->*press)();
      });
  };
  bind(StartBtn, &UILimitMission::OnClickStartBtn);
  bind(NotNowBtn, &UILimitMission::OnClickNotNowBtn);
  bind(VideoBtn, &UILimitMission::OnClickVideoBtn);
  bind(GiveUpBtn, &UILimitMission::OnClickGiveUpBtn);
}

void UILimitMission::ShowUI(std::shared_ptr<LimitMissionData> curdata, bool isFinish,
                            std::function<void()> mOnComplete) {
  Open(std::move(curdata), isFinish, std::move(mOnComplete));
  if (IsFinish)
    ShowReward();
  else
    ShowOffer();
}

void UILimitMission::Open(std::shared_ptr<LimitMissionData> curdata, bool isFinish,
                          std::function<void()> mOnComplete) {
  curData = std::move(curdata);
  OnComplete = std::move(mOnComplete);
  // Reset because the popup is reused: a true value left from an earlier return would make
  // OnCloseUI leave the level paused.
  isBackToLevel = false;
  IsFinish = isFinish;
  isShow = true;
  CanClick = true;
  video_.Disarm();  // an answer still on its way from an earlier opening pays nothing
  UIBase::ShowUI();
  if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->SetPauseState(true);
  if (curRewardUI) curRewardUI->SetState(false);
  if (!curData) PVLog::LogError("LimitMissionPanel opened without a mission");
  // Both views name the mission; a popup made for the reward view has shown no offer yet.
  Write(TitleText, curData ? Key(curData->mTitle) : std::string());
}

void UILimitMission::ShowOffer() {
  LimitMissionController* limits = LimitMissionController::Instance();
  // Without the controller the window ends now, so the remaining time is zero and the countdown
  // group stays hidden.
  NextTime = limits ? limits->NextTime : TimeUtil::Now();
  if (mapImageUI && curData) mapImageUI->UpdateMapImage(curData->PopPic(), {0, 0, 1, 1}, true);
  Write(InfoText, curData ? Key(curData->mDec) : std::string());
  // 0 means there is no level to go to; the Go button then just closes the popup.
  GotoLevel = curData ? curData->Group : 0;

  // Taking a new serial before the routine starts makes an older UpdateTime, still in its
  // one-second wait, stop when it wakes.
  ++countdown_;
  remainingtime = GetRemainingTime();
  IsShowTime = remainingtime > engine::TimeSpan::Zero();
  Tools::SetGroupState(TimeGroup.Get(), IsShowTime);
  if (IsShowTime)
    StartRoutine(UpdateTime());
  else
    Write(timeText, "");
  Tools::SetGroupState(NormalGroup.Get(), true);
  Tools::SetGroupState(FinishGroup.Get(), false);
}

void UILimitMission::ShowReward() {
  if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->SetTopCoinState(true, false, 0);
  // Cleared first, so a missing mission or reward row leaves an empty list instead of the previous
  // opening's rewards.
  Rewards.clear();
  if (curData) {
    if (auto row = DataManager::GetMissingRewardDataById(curData->mRewardId))
      Rewards = row->GetRewards();
    else
      PVLog::LogError("Limit mission " + curData->ID + ": no reward row " + curData->mRewardId);
  }
  if (curRewardUI) curRewardUI->ShowRewards(Rewards);
  // This view has no countdown, so the new serial retires one that an earlier offer may have left
  // waiting.
  ++countdown_;
  IsShowTime = false;
  Tools::SetGroupState(TimeGroup.Get(), false);
  Tools::SetGroupState(NormalGroup.Get(), false);
  Tools::SetGroupState(FinishGroup.Get(), true);
  Tools::SetGroupState(GiveUpGroup.Get(), false);
  engine::Ref<engine::CanvasGroup> group = GiveUpGroup;
  engine::Ref<UILimitMission> self(this);
  Tools::StartDelayShow(this, GiveUpDelay, [self, group] {
    // The popup may have closed or reopened as an offer during the delay. If it closes after 0.5
    // s, for example, the call at 1.2 s finds isShow false and leaves the group hidden.
    if (self && self->isShow && self->IsFinish && group) Tools::SetGroupState(group.Get(), true);
  });
  if (FirebaseManager* fb = FirebaseManager::Instance()) {
    fb->RecordOtherLevelComplete(GameType::LimitMission, true);
    fb->RecordVideoAd("LimitMission", 0);
  }
}

// Clamped at zero, so a window that ended 5 s ago gives zero rather than a negative time.
engine::TimeSpan UILimitMission::GetRemainingTime() const {
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

engine::Routine UILimitMission::UpdateTime() {
  const uint64_t mine = countdown_;
  // The test uses the value from the previous pass, so zero is displayed for about a second before
  // the group hides. With 2.5 s left the passes write about 2.5, 1.5, 0.5 and 0, and the next test
  // ends the loop.
  while (IsShowTime && remainingtime > engine::TimeSpan::Zero()) {
    remainingtime = GetRemainingTime();
    Write(timeText, TimeUtil::GetTimerString(remainingtime, true));
    co_await engine::WaitForSeconds(1.0f);
    // Checked straight after the wait, before any field is touched; otherwise an old routine would
    // overwrite the text and group of a newer opening.
    if (countdown_ != mine) co_return;
  }
  IsShowTime = false;
  Write(timeText, "");
  Tools::SetGroupState(TimeGroup.Get(), false);
}

void UILimitMission::OnClickStartBtn() {
  if (!CanClick) return;
  CanClick = false;
  ButtonSound();
  if (GotoLevel <= 0) {
    CloseUI();
    return;
  }
  if (GameManager* gm = GameManager::Instance()) gm->GoLimitMissionLevel(GotoLevel, curData);
}

void UILimitMission::OnClickNotNowBtn() {
  if (!CanClick) return;
  CanClick = false;
  ButtonSound();
  CloseUI();
}

void UILimitMission::OnClickVideoBtn() {
  // CanClick is tested but not cleared here: DoubleVideoFinish clears it when it pays, so Not paid
  // leaves the buttons working.
  if (!CanClick) return;
  ButtonSound();
  VideoAnswer::Show(video_.Arm<UILimitMission>(
                        this, [](UILimitMission& p, bool finished) { p.DoubleVideoFinish(finished); }),
                    "LimitMission");
}

void UILimitMission::DoubleVideoFinish(bool IsFinish) {
  FirebaseManager* fb = FirebaseManager::Instance();
  GameManager* gm = GameManager::Instance();
  // Only an open reward view pays, and only once.
  if (IsFinish && CanClick && isShow && this->IsFinish) {
    CanClick = false;
    if (popUpAnimator && popUpAnimator->runtimeAnimatorController())
      popUpAnimator->Play("HidePop", 0, 0);
    engine::Ref<UILimitMission> self(this);
    if (gm)
      gm->GetReward(
          Rewards, {}, curRewardUI.Get(),
          [self] {
            // The way back waits for GetReward's callback, which holds a reference in case the
            // popup is gone by then.
            if (self) self->BackToNormalLevel();
          },
          "LimitMission", false, true);
    if (fb) fb->RecordVideoAd("LimitMission", 2);
  } else if (!IsFinish && fb) {
    fb->RecordVideoAd("LimitMission", 3);
  }
  // Reported for a finished and an unfinished video alike, even when nothing was paid.
  if (gm) gm->RewardedVideoDisplayed(IsFinish);
}

void UILimitMission::OnClickGiveUpBtn() {
  if (!CanClick) return;
  CanClick = false;
  ButtonSound();
  engine::Ref<UILimitMission> self(this);
  // Passed to the ad call as its callback, or run directly when there is no game manager, so Give
  // up has a way back in both cases.
  auto back = [self] {
    if (self) self->BackToNormalLevel();
  };
  if (GameManager* gm = GameManager::Instance())
    gm->ShowInterstitialAds(back, false);
  else
    back();
}

void UILimitMission::BackToNormalLevel() {
  // Set before the call, so that a close during the level change already finds it and does not
  // resume the level being left.
  isBackToLevel = true;
  CanClick = false;
  if (GameManager* gm = GameManager::Instance()) gm->BackToLevelFromLimitMission();
}

void UILimitMission::OnCloseUI() {
  UIBase::OnCloseUI();
  isShow = false;
  video_.Disarm();
  ++countdown_;
  // Go closes this popup behind the cloud after the level screen went: nothing to resume.
  UIGamePlay* screen = LevelPopups::LevelScreen();
  if (!isBackToLevel && screen && screen->gameObject()->activeInHierarchy()) {
    screen->SetPauseState(false);
    if (IsFinish) screen->SetTopCoinState(false, false, 0);
  }
  // Moved out and cleared before it runs, because the callback may open this popup again and store
  // a new OnComplete that must survive.
  std::function<void()> done = std::move(OnComplete);
  OnComplete = nullptr;
  if (done) done();
}

}  // namespace game
