/*
 * Shows the outcome of an event run and pays its boxes one at a time. The play time gives one to
 * three stars, and each star beyond the boxes already claimed opens one more box. A box passes
 * through CheckShowBox, OnBoxOpened, a plain or video claim, PayBox and AfterBox, which starts the
 * next box or goes home. Delayed steps carry the value of box_ they began with and do nothing once
 * it has moved on, while boxPaid_ keeps a box from being paid twice.
 */
#include "screens/ui_event_result.h"

#include <algorithm>
#include <string>

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/data/format.h"
#include "features/event_controller.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "interface/event_trigger_listener.h"
#include "interface/ui_manager.h"
#include "screens/box_offer_steps.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"

namespace game {

namespace {

constexpr float kFirstBoxWait = 0.5f;
constexpr float kShowTime = 1.0f;
constexpr float kVideoOfferDelay = 0.5f;
// Counted from the same moment as the video offer, so the plain claim appears 1.5 seconds after
// it.
constexpr float kTextClaimDelay = 2.0f;

void Sound(void (SoundManager::*play)()) {
  if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

void Show(const engine::Ref<engine::CanvasGroup>& group, bool show) {
  Tools::SetGroupState(group.Get(), show);
}

// State 1 is recorded when the video is requested, 2 when a finished video is accepted and 3 when
// it was not finished. A finished answer that comes after the claim is not recorded.
void Record(int32_t state) {
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordVideoAd("Hide", state);
}

}  // namespace

void UIEventResult::InstallHooks() {
  DirectorHooks::ShowEventResult = [](float totaltime) {
    UIManager* ui = UIManager::Instance();
    auto* panel = ui ? ui->GetPanel<UIEventResult>("EventResultPanel") : nullptr;
    if (panel) {
      panel->ShowUI(totaltime);
      return;
    }
    // Nothing is paid without the window: the boxes stay claimable for the next run.
    PVLog::LogError("No panel EventResultPanel: the event ends without its boxes");
    if (GameManager* gm = GameManager::Instance()) gm->BackToHome(GameType::Event);
  };
}

// The limits are minutes and belong to the better result. With Param1 = 10 and Param2 = 20, 600
// seconds gives 3 stars, 601 gives 2 and 1201 gives 1. The 60LL keeps the product in 64 bits.
int32_t UIEventResult::StarsFor(int64_t seconds, const EventData& event) {
  if (seconds <= 60LL * event.Param1) return 3;
  if (seconds <= 60LL * event.Param2) return 2;
  return 1;
}

void UIEventResult::Awake() {
  UIBase::Awake();
  engine::Ref<UIEventResult> self(this);
  // Each handler is stored as a member pointer next to a checked reference, so a click on a
  // destroyed window calls nothing.
  auto bind = [&](const engine::Ref<engine::CanvasGroup>& group, void (UIEventResult::*fn)()) {
    if (!group) return;
    EventTriggerListener::Get(group->gameObject())->onClick = [self, fn](engine::GameObject*) {
      if (self) (self.Get()->*fn)();
    };
  };
  bind(VideoBtnGroup, &UIEventResult::OnClickVideoBtn);
  bind(ContinueBtnGroup, &UIEventResult::OnClickContinueBtn);
  bind(ContinueTextBtnGroup, &UIEventResult::OnClickContinueTextBtn);
}

void UIEventResult::ShowUI(float totaltime) {
  UIBase::ShowUI();
  // Raising both counters makes the delayed steps of an earlier showing stale before the flags are
  // reset.
  ++opening_;
  ++box_;
  boxStarted_ = boxOpened_ = boxPaid_ = videoPending_ = finished_ = false;
  NextState = 0;
  CanClickBtn = true;
  if (curRewardUI) curRewardUI->SetState(false);
  if (curVideoSlider) curVideoSlider->SetState(false);
  if (BottomAnima) BottomAnima->Play("Idle", 0, 0);
  ItemUI* coinCell = curRewardUI ? curRewardUI->FirstCell() : nullptr;
  CoinRewardText = coinCell ? coinCell->countText : engine::Ref<engine::Text>();
  Sound(&SoundManager::PlayEventResultSound);

  EventController* events = EventController::Instance();
  curEventData = events ? events->curEventData : nullptr;
  CurClaimBox = 0;
  // The saved count is later used to pick stars, boxes and reward rows, so it is held to 0 through
  // 3.
  if (curEventData)
    if (const SaveProgressEventData* save = events->GetSaveData(*curEventData))
      CurClaimBox = std::clamp(save->curclaimBox, 0, 3);

  // Fractions are cut off, so 600.9 seconds still counts as 600 for the stars; negative times
  // become 0.
  const int64_t t = totaltime > 0 ? static_cast<int64_t>(totaltime) : 0;
  if (TimeText) ExpandMethod::SetText(TimeText.Get(), TimeUtil::GetTimerString(t, true));
  const std::string title =
      curEventData ? StrDictionary::GetDictionaryString(curEventData->mTitle, curEventData->mTitle)
                   : std::string();
  if (InfoText)
    ExpandMethod::SetText(InfoText.Get(),
                          StrDictionary::GetDictionaryString("700008", "{0} Completed!", title));
  if (curEventData) {
    StarCount = StarsFor(t, *curEventData);
  } else {
    // The director always sets the event; without one there is nothing to pay.
    PVLog::LogError("Event result: no current event; no box opens");
    StarCount = 1;
    // Three is above the single star, so the window takes the branch below that offers no box.
    CurClaimBox = 3;
  }

  const auto starShown = [&](int32_t limit) {
    for (size_t i = 0; i < StarsGroup.size(); ++i)
      Show(StarsGroup[i], static_cast<int32_t>(i) < limit);
  };
  Tools::SetUIParticle(ClaimEffect.Get(), false);
  Tools::SetUIParticle(OpenEffect.Get(), false);
  Show(VideoBtnGroup, false);
  Show(ContinueTextBtnGroup, false);
  Show(BoxGroup, false);
  // Just the boxes not yet claimed are opened: with 1 claimed earlier and 3 stars now, boxes 2 and
  // 3 follow. The stars start lit up to the first box about to open, and CheckShowBox lights one
  // more for each later box.
  if (CurClaimBox < StarCount) {
    IsShowOpenBox = true;
    for (auto& g : NormalBoxGroups) Show(g, false);
    for (auto& g : OpenBoxGroups) Show(g, false);
    GamePlayCalls::SetTopCoinState(true);
    starShown(CurClaimBox + 1);
    Show(ContinueBtnGroup, false);
  } else {
    // Nothing is left to pay, so the continue button is available at once and the box icons show
    // which ones were claimed.
    IsShowOpenBox = false;
    finished_ = true;
    starShown(StarCount);
    for (size_t i = 0; i < 3; ++i) {
      const bool opened = static_cast<int32_t>(i) < CurClaimBox;
      if (i < NormalBoxGroups.size()) Show(NormalBoxGroups[i], !opened);
      if (i < OpenBoxGroups.size()) Show(OpenBoxGroups[i], opened);
    }
    Show(ContinueBtnGroup, true);
    if (BottomAnima) BottomAnima->Play("Show", 0, 0);
  }
  // The mission advances on each showing, whether or not a box opens.
  if (MissionController* missions = MissionController::Instance())
    missions->OnMissionUpdate(MissionType::FinishEvent, 1);
  else
    DirectorHooks::Run(DirectorHooks::OnMissionUpdate, "MissionController.OnMissionUpdate",
                       MissionType::FinishEvent, 1);
  // Without a show clip no end event comes: the boxes start in the next frame.
  if (!isPlayShowAnima) {
    engine::Ref<UIEventResult> self(this);
    // The opening is remembered so that a showing which replaced this one within the frame does
    // not get its boxes started early.
    const uint64_t opening = opening_;
    Tools::StartWaitForFrameShow(this, [self, opening] {
      if (self && self->opening_ == opening) self->OnFinishShowUp();
    });
  }
}

void UIEventResult::OnFinishShowUp() {
  UIBase::OnFinishShowUp();
  // A repeated finish signal must not start a second box routine, since each run of it raises
  // CurClaimBox.
  if (!IsShowOpenBox || boxStarted_) return;
  boxStarted_ = true;
  StartRoutine(CheckShowBox(true));
}

void UIEventResult::StopSlider() {
  if (NeedShowVideoSlider && curVideoSlider) curVideoSlider->StopAnima();
}

// Prepares the next box while it is hidden, then plays its show and open clips. Rewards,
// multiplier and image are set before the first wait, so they are complete when the box appears.
engine::Routine UIEventResult::CheckShowBox(bool first) {
  const uint64_t box = ++box_;
  boxOpened_ = boxPaid_ = videoPending_ = false;
  Tools::SetUIParticle(ClaimEffect.Get(), false);
  Tools::SetUIParticle(OpenEffect.Get(), false);
  Show(VideoBtnGroup, false);
  Show(ContinueBtnGroup, false);
  Show(ContinueTextBtnGroup, false);
  Show(BoxGroup, false);
  if (curVideoSlider) curVideoSlider->SetState(false);

  // From here CurClaimBox is the one-based number of the box on offer, not yet a paid one. Box 2
  // therefore lights two stars and reads reward and image index 1.
  ++CurClaimBox;
  for (size_t i = 0; i < StarsGroup.size(); ++i)
    Show(StarsGroup[i], static_cast<int32_t>(i) < CurClaimBox);

  showRewards.clear();
  const std::string rowId = curEventData ? curEventData->GetRewardID(CurClaimBox - 1) : "";
  if (auto row = rowId.empty() ? nullptr : DataManager::GetEventBoxDataById(rowId))
    showRewards = row->GetRewards();  // the window's own copies
  else
    PVLog::LogError("Event result: event " + (curEventData ? curEventData->ID : "?") +
                    " has no \"EventBoxData\" row \"" + rowId + "\" for box " +
                    std::to_string(CurClaimBox) + "; the box is empty");

  NeedShowVideoSlider = false;
  // The first coin reward decides the kind of offer and gives the base amount for the running coin
  // text. Without coins the slider stays off and a fixed multiplier is shown as text.
  for (const RewardItem& r : showRewards)
    if (r.curItem && r.curItem->getItemType() == ItemType::Coin) {
      NeedShowVideoSlider = true;
      BaseCoinNum = r.rewardCount;
      break;
    }
  engine::Ref<UIEventResult> self(this);
  if (NeedShowVideoSlider) {
    if (VideoTra) VideoTra->SetLocalPosition({0, -50, 0});
    DoubleNum = BoxOfferSteps::StartVideoSlider(this, curVideoSlider.Get(), showRewards,
                                                &UIEventResult::UpdateCoinNum);
    Show(DoubleCoinGroup, true);
    Show(DoubleTextGroup, false);
  } else {
    if (VideoTra) VideoTra->SetLocalPosition({0, 0, 0});
    DoubleNum = GameManager::GetRewardDoubleNum(showRewards);
    if (VideoDoubleText)
      ExpandMethod::SetText(VideoDoubleText.Get(),
                            StrDictionary::GetDictionaryString("1500002", "1500002", DoubleNum));
    Show(DoubleTextGroup, true);
    Show(DoubleCoinGroup, false);
  }
  const size_t index = static_cast<size_t>(CurClaimBox - 1);
  // If the scene has no sprite for this box, the image keeps the one it had.
  if (BoxImage && index < normalBoxs.size() && normalBoxs[index] && normalBoxs[index]->sprite()) {
    BoxImage->SetSprite(normalBoxs[index]->sprite());
    BoxImage->SetNativeSize();
  }

  if (first) co_await engine::WaitForSeconds(kFirstBoxWait);
  Sound(&SoundManager::PlayOpenEventBoxSound);
  Show(BoxGroup, true);
  if (BoxAnimatool) BoxAnimatool->PlayAnimator("Show", nullptr, nullptr, 1);
  co_await engine::WaitForSeconds(kShowTime);

  // The claim of the previous box switched clicks off. They come back while the claim buttons are
  // still hidden.
  CanClickBtn = true;
  auto mid = [self, box] {
    if (self && self->box_ == box) Tools::SetUIParticle(self->OpenEffect.Get(), true);
  };
  // The clip's end event and OpenFallback both lead to OnBoxOpened with the same number; the first
  // to arrive opens the box.
  auto end = [self, box] {
    if (self) self->OnBoxOpened(box);
  };
  engine::Animator* animator = BoxAnimatool ? BoxAnimatool->CurAnimator.Get() : nullptr;
  const float length = Tools::getAnimationLength(animator, "Open");
  if (BoxAnimatool) BoxAnimatool->PlayAnimator("Open", mid, end, 1);
  // A box without an "Open" clip, or whose clip lost its end event, still opens.
  if (length <= 0)
    PVLog::LogWarning("UIEventResult: the box has no \"Open\" clip; it opens at once");
  // The fallback starts together with the clip and waits its full length, so a missing end event
  // cannot leave the player without buttons.
  StartRoutine(OpenFallback(box, std::max(length, 0.0f)));
}

engine::Routine UIEventResult::OpenFallback(uint64_t box, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // The extra frame lets the clip's own end event come first.
  co_await engine::WaitForNextFrame{};
  OnBoxOpened(box);
}

// A call for an earlier box, or a second one for this box, is dropped here; otherwise the rewards
// and both delayed offers would be started twice.
void UIEventResult::OnBoxOpened(uint64_t box) {
  if (box != box_ || boxOpened_) return;
  boxOpened_ = true;
  Show(BoxGroup, false);
  if (curRewardUI) curRewardUI->ShowRewards(showRewards);
  engine::Ref<UIEventResult> self(this);
  // An empty box has nothing to multiply: only the plain claim is offered.
  const bool empty = showRewards.empty();
  // Both delayed steps test boxPaid_ again, because a video accepted within the two seconds must
  // keep the plain claim from appearing.
  if (!empty)
    Tools::StartDelayShow(this, kVideoOfferDelay, [self, box] {
      if (!self || self->box_ != box || self->boxPaid_) return;
      Show(self->VideoBtnGroup, true);
      if (self->BottomAnima) self->BottomAnima->Play("Show", 0, 0);
    });
  Tools::StartDelayShow(this, empty ? kVideoOfferDelay : kTextClaimDelay, [self, box] {
    if (!self || self->box_ != box || self->boxPaid_) return;
    Show(self->ContinueTextBtnGroup, true);
  });
}

// Shows the product of multiplier and base: 3 on a base of 50 reads 150. The slider's last value
// stays in DoubleNum, which the video claim later applies.
void UIEventResult::UpdateCoinNum(int32_t num) {
  DoubleNum = num;
  if (DoubleCoinText)
    ExpandMethod::SetText(DoubleCoinText.Get(), engine::Format("{0}", num * BaseCoinNum));
}

// Freezes the multiplier first, then arms the answer before requesting the video, so the answer
// finds its handler ready. The condition ties it to this box and this request; after the next box
// starts or the window closes it no longer holds.
void UIEventResult::OnClickVideoBtn() {
  if (!CanClickBtn || boxPaid_) return;
  StopSlider();
  Sound(&SoundManager::PlayButtonSound);
  const uint64_t box = box_;
  videoPending_ = true;
  BoxOfferSteps::ArmVideo<UIEventResult>(
      this, [box](const UIEventResult& r) { return r.box_ == box && r.videoPending_; },
      [](UIEventResult& r, bool finished) { r.DoubleVideoFinish(finished); }, "UIEventResult");
  Record(1);
  if (GameManager* gm = GameManager::Instance()) gm->ShowVideoAd([] {});
}

// Handles three answers: a finished video reserves the box and pays it after the coin count-up, a
// finished one after the claim pays nothing, and an unfinished one leaves the box claimable. The
// director is told of the result in each case.
void UIEventResult::DoubleVideoFinish(bool finished) {
  videoPending_ = false;
  if (finished && CanClickBtn && !boxPaid_) {
    CanClickBtn = false;
    boxPaid_ = true;  // taken: the plain claim and a second answer find it paid
    // Every reward is multiplied, not just the coins, in the window's own copies. BaseCoinNum
    // stays as it was, because the count-up takes the base and the multiplier separately.
    for (RewardItem& r : showRewards) r.rewardCount *= DoubleNum;
    engine::Ref<UIEventResult> self(this);
    const uint64_t box = box_;
    ShowAddCoin([self, box] {
      if (!self || self->box_ != box) return;
      // PayBox refuses a box marked as paid, so the mark is lifted just before the call. It was
      // needed during the count-up, when a press on the plain claim could otherwise have paid too.
      self->boxPaid_ = false;  // the reservation becomes the payment
      self->PayBox(true);
    });
    Record(2);
  } else if (finished) {
    PVLog::LogWarning("UIEventResult: a video answer after the claim pays nothing");
  } else {
    if (!boxPaid_) CanClickBtn = true;
    Record(3);
  }
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
}

// Runs the completion at once when the box has no coins, otherwise hands it to the count-up. The
// payment depends on the completion, so each path must pass it on.
void UIEventResult::ShowAddCoin(std::function<void()> completion) {
  if (!NeedShowVideoSlider) {
    completion();
    return;
  }
  BoxOfferSteps::CountUpCoins(this, CoinRewardText, BaseCoinNum, DoubleNum, std::move(completion));
}

void UIEventResult::OnClickContinueTextBtn() {
  if (!CanClickBtn || boxPaid_) return;
  StopSlider();
  CanClickBtn = false;
  Sound(&SoundManager::PlayButtonSound);
  PayBox(false);
}

// Both claims end here. It returns false without paying if the box is already paid or if the
// director, controller or event is absent; in the second case it also goes home.
bool UIEventResult::PayBox(bool doubled) {
  if (boxPaid_) return false;
  GameManager* gm = GameManager::Instance();
  EventController* events = EventController::Instance();
  if (!gm || !events || !curEventData) {
    // Nothing can pay or record: the box stays claimable for the next run.
    PVLog::LogError("UIEventResult: no director or event to pay the box");
    GoHome();
    return false;
  }
  boxPaid_ = true;
  // The record and the payment in the same call, so both land in one store commit.
  events->OnClaimEventBox(*curEventData, CurClaimBox);
  engine::Ref<UIEventResult> self(this);
  // The number is captured so that a reward animation ending after the window has closed cannot
  // start another box.
  const uint64_t box = box_;
  gm->GetReward(
      showRewards, engine::Vec3{}, curRewardUI.Get(),
      [self, box] {
        if (self && self->box_ == box) self->AfterBox();
      },
      "hide", doubled, true);
  // The callback could run inside GetReward and close the window, so the reference is tested
  // before a member is read.
  if (self && curRewardUI) curRewardUI->SetState(false);
  return true;
}

// With 3 stars, paying box 2 starts box 3, and paying box 3 goes home because the count has
// reached the stars.
void UIEventResult::AfterBox() {
  if (CurClaimBox < StarCount) {
    StartRoutine(CheckShowBox(false));
    return;
  }
  finished_ = true;
  GoHome();
}

// Leaves without paying; the button is hidden while boxes are being offered and shown when none is
// left to open.
void UIEventResult::OnClickContinueBtn() {
  if (!CanClickBtn) return;
  StopSlider();
  CanClickBtn = false;
  Sound(&SoundManager::PlayButtonSound);
  GoHome();
}

void UIEventResult::GoHome() {
  if (GameManager* gm = GameManager::Instance()) gm->BackToHome(GameType::Event);
  CloseUI();
}

void UIEventResult::OnCloseUI() {
  UIBase::OnCloseUI();
  ++box_;  // every pending step and video answer of this window is stale now
  videoPending_ = false;
  // Tweens tied to this window are ended before it is destroyed, so none of them can still act on
  // it.
  engine::Tweens::Kill(this);
  DestroyUI();
}

}  // namespace game
