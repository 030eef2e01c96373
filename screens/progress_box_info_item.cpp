/*
 * Shows one box of a chain in which each row covers the progress from its mStart to its mTarget.
 * UpdateInfo compares the row's start with the start of the current box to choose the finished,
 * current or locked look, and the current row alone gets a progress bar. That bar is set at once
 * or filled from the last shown progress. Counts are kept as overall progress and turned into the
 * row's own share just before they are written. ShowUnlock goes back through UpdateInfo, while
 * StartCliamBoxReward changes the look directly.
 */
#include "screens/progress_box_info_item.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/tweens.h"
#include "engine/data/format.h"
#include "foundation/tools.h"
#include "screens/find_box_item.h"
#include "screens/ui_progress_box.h"

namespace game {

namespace {

void Play(engine::Animator* animator, const char* state) {
  if (animator && animator->HasState(0, engine::Animator::StringToHash(state)))
    animator->Play(state, 0, 0);
}

float RowBar(const FindBoxData& box, int32_t progress) {
  return FindBoxItem::BarValue(box, progress, 0.08f, 0.92f);
}

}  // namespace

void ProgressBoxInfoItem::Start() {
  // The mark is set once a button exists, so a later call can still bind a row that had none.
  if (bound_ || !BoxBtn) return;
  bound_ = true;
  engine::Ref<ProgressBoxInfoItem> self(this);
  BoxBtn->onClick.AddListener([self] {
    if (self) self->OnClickBox();
  });
}

void ProgressBoxInfoItem::InitInfo(std::shared_ptr<FindBoxData> curdata, int32_t curstart,
                                   int32_t curpro, int32_t curlastpro) {
  curData = std::move(curdata);
  curProgress = curpro;
  lastProgress = curlastpro;
  // A row filled again may still carry the unlock effect of its earlier use.
  Tools::SetUIParticle(flagUnlockEffect.Get(), false);
  UpdateInfo(curstart, false, true);
}

void ProgressBoxInfoItem::UpdateInfo(int32_t curstart, bool showFlagAnima, bool showaddvalue) {
  curBoxStart = curstart;
  if (!curData) return;
  // The gain animation is tagged with the slider, so this stops it before the new state writes the
  // bar.
  if (curSlider) engine::Tweens::Kill(curSlider.Get());
  // With rows starting at 0, 10 and 25 and a current start of 10, the first is finished, the
  // second current and the third locked.
  if (curData->mStart < curstart) {
    if (showFlagAnima && NormalFlag) {
      Tools::SetGroupState(NormalFlag.Get(), true);
      engine::Ref<engine::CanvasGroup> flag = NormalFlag;
      engine::Tweens::Value(1, 0, 0.5f, [flag](float a) {
        if (flag) flag->alpha = a;
      }).OnComplete([flag] {
        if (flag) Tools::SetGroupState(flag.Get(), false);
      });
    } else {
      Tools::SetGroupState(NormalFlag.Get(), false);
    }
    Tools::SetGroupState(FinishFlag.Get(), true);
    Tools::SetGroupState(LockFlag.Get(), false);
    Play(MaskAnima.Get(), "Idle");
    Tools::SetGroupState(NormalBg.Get(), false);
    Tools::SetGroupState(FinishedBg.Get(), true);
    Tools::SetGroupState(FinishMask.Get(), true);
    Tools::SetGroupState(SliderGroup.Get(), false);
    UpdateBox(true);
    return;
  }
  const bool current = curData->mStart == curstart;
  Tools::SetGroupState(NormalFlag.Get(), current);
  Tools::SetGroupState(FinishFlag.Get(), false);
  Tools::SetGroupState(LockFlag.Get(), !current);
  Tools::SetGroupState(NormalBg.Get(), true);
  Tools::SetGroupState(FinishedBg.Get(), false);
  Tools::SetGroupState(FinishMask.Get(), false);
  Tools::SetGroupState(SliderGroup.Get(), current);
  UpdateBox(false);
  if (!current) return;
  // Progress beyond the target is no gain for this row: with a target of 25, going from 25 to 30
  // compares 25 with 25 and animates nothing.
  if (showaddvalue && lastProgress < std::min(curProgress, curData->mTarget))
    checkShowAddSlider();
  else
    UpdateSlider();
}

void ProgressBoxInfoItem::UpdateBox(bool isopen) {
  Tools::SetGroupState(BoxGroup.Get(), !isopen);
  Tools::SetGroupState(OpenBoxGroup.Get(), isopen);
  // Box classes count from 1; without data the pick is -1, which matches no entry and hides them
  // all.
  const int32_t pick = curData ? curData->mBox - 1 : -1;
  const auto& shown = isopen ? OpenBoxList : BoxList;
  for (size_t i = 0; i < shown.size(); ++i)
    Tools::SetGroupState(shown[i].Get(), static_cast<int32_t>(i) == pick);
  if (!isopen && pick >= 0 && pick < static_cast<int32_t>(BoxImages.size()))
    curImage = BoxImages[pick];
}

void ProgressBoxInfoItem::SetCount(int32_t shown) {
  // The text counts within the row: for a row from 10 to 25, an overall progress of 18 reads 8/15.
  if (sliderText && curData)
    sliderText->SetText(engine::Format("{0}/{1}", shown, curData->mTarget - curData->mStart));
}

void ProgressBoxInfoItem::UpdateSlider() {
  if (!curData) return;
  // Progress may already reach into later rows; 30 on a row from 10 to 25 is held at 25 and reads
  // 15/15.
  const int32_t goal = std::min(curProgress, curData->mTarget);
  if (curSlider) curSlider->SetValue(RowBar(*curData, goal));
  SetCount(goal - curData->mStart);
}

void ProgressBoxInfoItem::checkShowAddSlider() {
  const int32_t goal = std::min(curProgress, curData->mTarget);
  // If the last showing was before this row began, the fill starts at the row's own start: 6 on a
  // row starting at 10 becomes 10, and the count begins at 0.
  const int32_t last = std::max(lastProgress, curData->mStart);
  const float from = RowBar(*curData, last);
  const float to = RowBar(*curData, goal);
  if (curSlider) curSlider->SetValue(from);
  SetCount(last - curData->mStart);
  engine::Ref<ProgressBoxInfoItem> self(this);
  const int32_t start = curData->mStart;
  engine::Tweens::Value(
      from, to, 0.3f,
      [self, from, to, last, goal, start](float bar) {
        if (!self) return;
        if (self->curSlider) self->curSlider->SetValue(bar);
        // On a row starting at 10, going from 12 to 17, a share of 0.5 adds 2.5 rounded down to 2,
        // so the count shows 4 on its way from 2 to 7. Equal bar ends give a share of 1 instead of
        // a division by zero.
        const float share = to > from ? (bar - from) / (to - from) : 1.0f;
        self->SetCount(last - start + static_cast<int32_t>(std::floor(share * (goal - last))));
      })
      .SetDelay(0.5f)
      .SetTarget(curSlider ? static_cast<engine::Object*>(curSlider.Get()) : this)
      .OnComplete([self, to, goal, start] {
        if (!self) return;
        if (self->curSlider) self->curSlider->SetValue(to);
        self->SetCount(goal - start);
      });
}

void ProgressBoxInfoItem::StartCliamBoxReward() {
  // The box opens and the bar goes, but the flags keep their look until UpdateInfo runs with a
  // later start.
  Play(MaskAnima.Get(), "HideFlag");
  Tools::SetGroupState(NormalBg.Get(), false);
  Tools::SetGroupState(FinishedBg.Get(), true);
  Tools::SetGroupState(FinishMask.Get(), true);
  Tools::SetGroupState(SliderGroup.Get(), false);
  UpdateBox(true);
}

void ProgressBoxInfoItem::ShowUnlock(int32_t curDataStart) {
  Tools::SetUIParticle(flagUnlockEffect.Get(), true);
  engine::Ref<ProgressBoxInfoItem> self(this);
  // The effect gets a short lead over the change of look. The state is set before the Unlock
  // animation plays, and the bar is written without a gain.
  Tools::StartDelayShow(this, 0.12f, [self, curDataStart] {
    if (!self) return;
    self->UpdateInfo(curDataStart, false, false);
    Play(self->curAnima.Get(), "Unlock");
  });
}

float ProgressBoxInfoItem::ShowMaskFinish() {
  Play(MaskAnima.Get(), "ShowFlag");
  // The length is returned so that the caller can wait for the stamp to end; this method does not
  // wait itself.
  return Tools::getAnimationLength(MaskAnima.Get(), "ShowFlag");
}

void ProgressBoxInfoItem::OnClickBox() {
  if (owner && curData && BoxBtn) owner->OnClickBox(BoxBtn->transform(), *curData);
}

}  // namespace game
