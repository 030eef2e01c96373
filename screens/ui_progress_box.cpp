/*
 * Lists a chain of reward boxes and hands out the current one when its target is met. ShowUI
 * matches the current box to the chain, fills the rows and bars, starts the refresh clock and ends
 * in CheckClaimBox. A full box is then claimed in stages: the list is locked, the reward popup
 * opens after a delay, its callbacks report payment and closing, and the NextBox routine moves the
 * display to the following box. isCanClick stays false through all of this, which keeps the panel
 * from being closed by the player halfway. curDataStart and curBoxData are shared by the rows, the
 * bars and the claim.
 */
#include "screens/ui_progress_box.h"

#include <algorithm>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "interface/tips_info_popup.h"
#include "interface/ui_manager.h"
#include "screens/find_box_item.h"
#include "screens/level_popups.h"
#include "screens/ui_box.h"
#include "screens/ui_game_play.h"
#include "screens/ui_reward_tips_pop.h"

namespace game {

namespace {

// Holds the progress shown at the previous opening, so that the rows can be given both the old and
// the new value.
constexpr const char* kLastProgress = "FindBoxLastProgress";

void ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

// With k as the current box's index among n boxes, mid is (k + 1) / (n - 1) and top is k / (n -
// 1). For four boxes with the second current, k is 1 and the result is 2/3 and 1/3. For the last
// one k is 3, where mid would be 4/3 and is cut to 1.
std::pair<float, float> UIProgressBox::LeftSliderValues(
    const std::vector<std::shared_ptr<FindBoxData>>& boxes, int32_t curstart) {
  const int32_t n = static_cast<int32_t>(boxes.size());
  if (n <= 1) return {1.0f, 1.0f};  // the only box is marked
  // A start that matches no box is treated as the last box.
  int32_t k = n - 1;
  for (int32_t i = 0; i < n; ++i)
    if (boxes[i] && boxes[i]->mStart == curstart) {
      k = i;
      break;
    }
  const float span = static_cast<float>(n - 1);
  return {std::min(1.0f, static_cast<float>(k + 1) / span), static_cast<float>(k) / span};
}

void UIProgressBox::Start() {
  // A repeated Start would otherwise add a second listener and run the close handler twice per
  // tap.
  if (bound_) return;
  bound_ = true;
  engine::Ref<UIProgressBox> self(this);
  if (Closebtn)
    Closebtn->onClick.AddListener([self] {
      if (self) self->OnClickClose();
    });
}

void UIProgressBox::ShowUI(const std::vector<std::shared_ptr<FindBoxData>>& allBoxData,
                           std::shared_ptr<FindBoxData> mcurBoxData, int32_t curFindProgress,
                           engine::DateTime nexttime, std::function<void()> oncallback) {
  isShow = true;
  AllData = allBoxData;
  curBoxData = nullptr;
  // Prefers the chain's own entry with the same ID, so that the rows and curBoxData refer to one
  // object; the passed box is used only if the chain lacks it.
  if (mcurBoxData)
    for (const auto& b : AllData)
      if (b && b->ID == mcurBoxData->ID) curBoxData = b;
  if (!curBoxData) curBoxData = mcurBoxData;
  NextTime = nexttime;
  OnCallBackFun = std::move(oncallback);
  curDataStart = curBoxData ? curBoxData->mStart : 0;
  curProgress = curFindProgress;

  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  // Read before the next line overwrites the key; the other way round the old and new progress
  // would be equal at every opening.
  LastProgress = prefs ? prefs->GetValueInt(kLastProgress, curDataStart) : curDataStart;
  if (prefs) prefs->SetValueInt(kLastProgress, curProgress, false);
  // A value stored during an earlier box is raised to this box's start: 3 stored with a start of
  // 10 gives 10.
  LastProgress = std::max(curDataStart, LastProgress);

  // Paired with the release in OnCloseUI.
  if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->SetPauseState(true);
  if (!RectGroup && curScrollRect)
    RectGroup = curScrollRect->gameObject()->GetComponent<engine::CanvasGroup>();
  UIBase::ShowUI();

  UpdateRect();
  UpdateLeftSlider();

  // The template holds the rows; a chain longer than that shows its first boxes.
  if (AllData.size() > Itemslist.size())
    PVLog::LogWarning("ProgressBoxPanel: " + std::to_string(AllData.size()) + " boxes for " +
                      std::to_string(Itemslist.size()) + " rows");
  // Rows stand one under another, singleItemDelta apart, from the first row's place.
  if (!rowBaseSet_ && !Itemslist.empty() && Itemslist.front())
    if (auto* first = dynamic_cast<engine::RectTransform*>(Itemslist.front()->transform())) {
      // Taken once and kept for later openings; row 0 is always put back on this same spot.
      rowBase_ = first->anchoredPosition();
      rowBaseSet_ = true;
    }
  for (size_t i = 0; i < Itemslist.size(); ++i) {
    ProgressBoxInfoItem* row = Itemslist[i].Get();
    if (!row) continue;
    // With a step of 300 and a first row at y -100, row 2 lands at -700.
    if (auto* place = dynamic_cast<engine::RectTransform*>(row->transform()); place && rowBaseSet_)
      place->SetAnchoredPosition(
          {rowBase_.x, rowBase_.y - singleItemDelta * static_cast<float>(i)});
    const bool used = i < AllData.size();
    row->gameObject()->SetActive(used);
    if (!used) continue;
    row->owner = this;
    row->InitInfo(AllData[i], curDataStart, curProgress, LastProgress);
  }

  // Reopening must not leave the former timer running beside the new one.
  if (timer_) StopRoutine(timer_);
  remainingtime = GetRemainingTime();
  IsShowTime = remainingtime > engine::TimeSpan::Zero();
  if (!IsShowTime) {
    if (TimeText) TimeText->SetText("00:00:00");
  } else {
    if (TimeText) TimeText->SetText(TimeUtil::GetTimerString(remainingtime, true));
    timer_ = StartRoutine(updateTimer());
  }
  // Runs last because a claim needs the rows, the bars and curDataStart already set.
  CheckClaimBox();
}

void UIProgressBox::UpdateRect() {
  const float n = static_cast<float>(AllData.size());
  // The bars span the gaps between rows, one fewer than the rows: four rows at 300 give bars of
  // 900 and a content height of 1200 + 590 = 1790. The max keeps an empty chain from giving a
  // negative length.
  const float bars = singleItemDelta * std::max(0.0f, n - 1);
  for (auto* r : {midSliderRect.Get(), topSliderRect.Get()})
    if (r) r->SetSizeDelta({16, bars});
  if (ContentRect)
    ContentRect->SetSizeDelta({ContentRect->sizeDelta().x, singleItemDelta * n + 240 + 350});
}

void UIProgressBox::UpdateLeftSlider() {
  const auto [mid, top] = LeftSliderValues(AllData, curDataStart);
  if (curSliderMid) curSliderMid->SetValue(mid);
  if (curSliderTop) curSliderTop->SetValue(top);
}

void UIProgressBox::AnimaMoveLeftSlider(float time) {
  const auto [mid, top] = LeftSliderValues(AllData, curDataStart);
  for (auto [slider, to] :
       {std::pair{curSliderMid.Get(), mid}, std::pair{curSliderTop.Get(), top}}) {
    if (!slider) continue;
    engine::Ref<engine::Slider> s(slider);
    // Ends a move still running on this slider, so two tweens do not fight over its value.
    // SetTarget below is what lets Kill find the tween by its slider.
    engine::Tweens::Kill(slider);
    engine::Tweens::Value(slider->value(), to, time, [s](float v) {
      if (s) s->SetValue(v);
    }).SetTarget(static_cast<engine::Object*>(slider));
  }
}

// Searches only rows that have a box. If none carries the ID, the last such row is returned
// instead; with no rows at all the index is -1 and the result null.
ProgressBoxInfoItem* UIProgressBox::getcurItem(const std::string& id, int32_t* index) {
  for (size_t i = 0; i < Itemslist.size() && i < AllData.size(); ++i)
    if (Itemslist[i] && Itemslist[i]->curData && Itemslist[i]->curData->ID == id) {
      *index = static_cast<int32_t>(i);
      return Itemslist[i].Get();
    }
  *index = static_cast<int32_t>(std::min(Itemslist.size(), AllData.size())) - 1;
  return *index >= 0 ? Itemslist[*index].Get() : nullptr;
}

// Locking also stops a scroll in motion, so the list cannot drift while a claim is under way.
void UIProgressBox::SetListLocked(bool locked) {
  if (curScrollRect) {
    curScrollRect->movementType = locked ? engine::ScrollRect::MovementType::Clamped
                                         : engine::ScrollRect::MovementType::Elastic;
    curScrollRect->StopMovement();
  }
  if (RectGroup) {
    RectGroup->interactable = !locked;
    RectGroup->blocksRaycasts = !locked;
  }
}

void UIProgressBox::LiftCoins(bool lift) {
  if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->SetTopCoinState(lift, false, 0);
}

void UIProgressBox::CheckClaimBox() {
  if (IsClaimingBox) return;
  isCanClick = false;
  // Progress equal to the target counts as full. With nothing to claim the panel opens for taps at
  // once.
  if (!curBoxData || curProgress < curBoxData->mTarget) {
    isCanClick = true;
    return;
  }
  SetListLocked(true);
  int32_t r = 0;
  ProgressBoxInfoItem* row = getcurItem(curBoxData->ID, &r);
  if (ContentRect) {
    const engine::Vec2 at = ContentRect->anchoredPosition();
    ContentRect->SetAnchoredPosition({at.x, -singleItemDelta * static_cast<float>(r)});
  }
  IsClaimingBox = true;
  engine::Ref<UIProgressBox> self(this);
  engine::Ref<ProgressBoxInfoItem> rowRef(row);
  // Kept apart from curBoxData, which may change before the delayed callbacks run.
  const std::shared_ptr<FindBoxData> box = curBoxData;
  Tools::StartDelayShow(this, 1.0f, [self, rowRef, box] {
    if (!self) return;
    UIManager* ui = UIManager::Instance();
    UIBox* popup = ui ? ui->GetPanel<UIBox>("TopBoxPanel") : nullptr;
    if (!popup) {
      PVLog::LogError("Find box claim: no reward box; the box stays claimable");
      // All three marks are undone here; with isCanClick still false neither the close button nor
      // the back key would work.
      self->IsClaimingBox = false;
      self->SetListLocked(false);
      self->isCanClick = true;
      return;
    }
    self->LiftCoins(true);
    // Shared by the last two callbacks: the payment sets it, and the closing reads it to tell a
    // claim from a popup closed without one.
    auto paid = std::make_shared<bool>(false);
    popup->ShowUI(
        "progressbox", rowRef ? rowRef->curImage.Get() : nullptr, box->GetRewards(), true,
        [rowRef] {
          if (rowRef) rowRef->StartCliamBoxReward();
        },
        [self, rowRef, box, paid] {
          if (!self) return;
          self->LiftCoins(false);
          self->IsClaimingBox = false;
          if (!*paid) {
            // Closed unpaid: the box stays current and claimable.
            if (rowRef) rowRef->UpdateInfo(self->curDataStart, false, false);
            self->SetListLocked(false);
            self->isCanClick = true;
            return;
          }
          // The list stays locked and taps stay off until this routine ends.
          self->StartRoutine(self->NextBox(rowRef));
        },
        [paid](bool) {
          // The chain moves on in the same call as the payment.
          *paid = true;
          if (FindBoxItem* widget = FindBoxItem::OfLevelScreen()) widget->NextBox();
        });
  });
}

// Plays the change from the claimed box to its successor. For a box running from 5 to 10,
// curDataStart first becomes 10 so the claimed row is redrawn as passed, then takes the next box's
// start for the bars and the unlock. Without a successor curBoxData ends up null, the bars stay
// put and the panel simply opens for taps.
engine::Routine UIProgressBox::NextBox(engine::Ref<ProgressBoxInfoItem> curitem) {
  const std::shared_ptr<FindBoxData> claimed = curBoxData;
  if (claimed) curDataStart = claimed->mTarget;
  const float flag = curitem ? curitem->ShowMaskFinish() : 0;
  if (flag > 0) co_await engine::WaitForSeconds(flag);
  if (curitem) curitem->UpdateInfo(curDataStart, true, false);
  std::shared_ptr<FindBoxData> next;
  if (claimed && !claimed->NextID.empty())
    for (const auto& b : AllData)
      if (b && b->ID == claimed->NextID) next = b;
  curBoxData = next;
  if (next) {
    curDataStart = next->mStart;
    AnimaMoveLeftSlider(0.5f);
    co_await engine::WaitForSeconds(0.5f);
    int32_t r = 0;
    if (ProgressBoxInfoItem* row = getcurItem(next->ID, &r)) row->ShowUnlock(curDataStart);
  }
  SetListLocked(false);
  isCanClick = true;
}

void UIProgressBox::OnClickBox(engine::Transform* boxtra, FindBoxData& bonusData) {
  if (!isCanClick) return;
  ButtonSound();
  TipsInfoPopup* bubble =
      UIRewardTipsPop::ToggleForBox(uiRewardTipsPop, ContentRect ? ContentRect.Get() : transform(),
                                    bonusData.ID == curTipsShowID);
  // A bubble still showing after the toggle ends the tap here; only a hidden one is filled and
  // placed anew.
  if (!bubble || bubble->IsShowTips) return;
  curTipsShowID = bonusData.ID;
  const std::vector<RewardItem> rewards = bonusData.GetRewards();
  uiRewardTipsPop->ShowTips(rewards, false, "");
  bubble->ShowLocalTips(boxtra, ContentRect.Get(), {50, 30}, DirType::Right,
                        static_cast<int32_t>(rewards.size()), true, 3, nullptr, nullptr);
}

engine::TimeSpan UIProgressBox::GetRemainingTime() const {
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

engine::Routine UIProgressBox::updateTimer() {
  // Clearing IsShowTime in OnCloseUI ends this loop at its next wake-up.
  while (IsShowTime) {
    remainingtime = GetRemainingTime();
    if (remainingtime <= engine::TimeSpan::Zero()) {
      IsShowTime = false;
      if (TimeText) TimeText->SetText("00:00:00");
      co_return;
    }
    if (TimeText) TimeText->SetText(TimeUtil::GetTimerString(remainingtime, true));
    co_await engine::WaitForSeconds(1.0f);
  }
}

void UIProgressBox::OnClickClose() {
  if (!isShow || !isCanClick) return;
  ButtonSound();
  CloseUI();
}

void UIProgressBox::ClickSystemBackBtn() {
  if (isShow && isCanClick) CloseUI();
}

void UIProgressBox::CloseUI() {
  if (uiRewardTipsPop && uiRewardTipsPop->tipsInfoPopUp) uiRewardTipsPop->tipsInfoPopUp->InitHide();
  UIBase::CloseUI();
}

void UIProgressBox::OnCloseUI() {
  UIBase::OnCloseUI();
  // Lets the release of the pause and the callback run once per opening, even if closing is
  // reported twice.
  if (!isShow) return;
  isShow = false;
  IsShowTime = false;
  if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->SetPauseState(false);
  // Moved out and cleared before the call, so a callback that opens the panel again can set a new
  // one without it being wiped here.
  auto done = std::move(OnCallBackFun);
  OnCallBackFun = nullptr;
  if (done) done();
}

}  // namespace game
