/*
 * Draws a cat level's progress inside the range of one reward box. Both public entry points store
 * the level and go through UpdateSliderInfo, which draws the result at once or moves the bar up by
 * one step and reports when it is done. Each drawing takes a new number from `draw_`, and the
 * delayed ends of a move compare it before they act, so an older drawing can't report over a newer
 * one.
 */
#include "screens/cat_box_slider_ui.h"

#include <algorithm>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/data/format.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "interface/ui_manager.h"
#include "screens/ui_cat_result.h"

namespace game {

namespace {

constexpr float kMoveTime = 0.6f;
constexpr float kFillWait = 0.5f;

}  // namespace

void CatBoxSliderUI::Start() {
  engine::Ref<CatBoxSliderUI> self(this);
  if (BoxBtn)
    BoxBtn->onClick.AddListener([self] {
      if (self) self->OnClickBox();
    });
}

std::shared_ptr<CatProgressBoxData> CatBoxSliderUI::InitShowSlider(
    int32_t slidrnum, std::function<void()> oncallback) {
  // The range includes its start and excludes its target: with rows 1 to 6 and 6 to 11, level 6
  // belongs to the second box.
  for (const auto& row : DataManager::GetCatProgressBoxDataList())
    if (row && row->mStart <= slidrnum && slidrnum < row->mTarget) {
      curBoxData = row;
      break;
    }
  isShow = true;
  Tools::SetGroupState(CurGroup.Get(), true);
  curSliderNum = slidrnum;
  // This drawing isn't animated, so `oncallback` has already run when the box is returned.
  UpdateSliderInfo(false, [oncallback = std::move(oncallback)](bool) {
    if (oncallback) oncallback();
  });
  return curBoxData;
}

void CatBoxSliderUI::ShowSlider(int32_t slidrnum, bool ShowProgress,
                                std::function<void(bool)> onComplete) {
  isShow = true;
  Tools::SetGroupState(CurGroup.Get(), true);
  curSliderNum = slidrnum;
  UpdateSliderInfo(ShowProgress, std::move(onComplete));
}

void CatBoxSliderUI::Draw(float value, int32_t shown, int32_t width) {
  // A box whose range is empty is drawn full; nothing divides by its width.
  const float fill = width > 0 ? std::clamp(value / static_cast<float>(width), 0.0f, 1.0f) : 1.0f;
  // Set without notifying, so drawing doesn't fire the slider's own change listeners.
  if (curSlider) curSlider->SetValueWithoutNotify(fill);
  if (CurSliderText)
    ExpandMethod::SetText(CurSliderText.Get(), engine::Format("{0}/{1}", shown, width));
}

void CatBoxSliderUI::UpdateSliderInfo(bool ShowProgress, std::function<void(bool)> onComplete) {
  // A new number and the killed tween retire any drawing still under way; its `onComplete` is then
  // never called.
  const uint64_t draw = ++draw_;
  engine::Tweens::Kill(this);
  auto done = [onComplete = std::move(onComplete)](bool full) {
    if (onComplete) onComplete(full);
  };
  // The target is the first level past the box, so a target of 6 reads "Complete level 5".
  if (InfoText)
    ExpandMethod::SetText(InfoText.Get(),
                          curBoxData ? StrDictionary::GetDictionaryString(
                                           "4000014", "Complete level {0}", curBoxData->mTarget - 1)
                                     : std::string());
  Tools::SetGroupState(boxGroup.Get(), true);
  // No box has ever been chosen: the bar and its label are emptied and the caller is told at once
  // that nothing was filled.
  if (!curBoxData) {
    if (curSlider) curSlider->SetValueWithoutNotify(0);
    if (CurSliderText) ExpandMethod::SetText(CurSliderText.Get(), "");
    done(false);
    return;
  }
  const int32_t target = curBoxData->mTarget;
  // Counted from the box's start and capped at its target. For a box from 1 to 6, level 4 gives 3
  // of 5, and level 6 gives 5 of 5, which is full.
  const int32_t n = std::min(curSliderNum, target) - curBoxData->mStart;
  const int32_t w = target - curBoxData->mStart;
  const bool full = curSliderNum == target;
  if (!ShowProgress) {
    TempSliderNum = n;
    Draw(static_cast<float>(std::max(n, 0)), n, w);
    done(full);
    return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBoxSliderSound();
  // The move starts one level back. For 3 of 5 the bar runs from 0.4 to 0.6, and the label, cut to
  // whole numbers, reads "2/5" until the value reaches 3.
  TempSliderNum = n - 1;
  TargetSliderNum = n;
  Draw(static_cast<float>(n - 1), n - 1, w);
  engine::Ref<CatBoxSliderUI> self(this);
  engine::Tweens::Value(static_cast<float>(n - 1), static_cast<float>(n), kMoveTime,
                        [self, w](float v) {
                          if (!self) return;
                          self->TempSliderNum = static_cast<int32_t>(v);
                          self->Draw(v, self->TempSliderNum, w);
                        })
      .SetEase(engine::Ease::Linear)
      .SetTarget(this)
      .OnComplete([self, draw, n, w, full, done] {
        // The final state is drawn from the whole numbers, so it doesn't depend on the last value
        // the tween gave.
        if (!self || self->draw_ != draw) return;
        self->TempSliderNum = n;
        self->Draw(static_cast<float>(n), n, w);
        if (!full) {
          done(false);
          return;
        }
        Tools::SetUIParticle(self->FillEffect.Get(), true);
        // The number is checked again after the wait, because another drawing may have started
        // while the fill effect played.
        Tools::StartDelayShow(self.Get(), kFillWait, [self, draw, done] {
          if (self && self->draw_ == draw) done(true);
        });
      });
}

// Only hides the group: a move under way goes on and still calls its `onComplete`.
void CatBoxSliderUI::HideSlider() {
  isShow = false;
  Tools::SetGroupState(CurGroup.Get(), false);
}

// Lasts until the next drawing, since UpdateSliderInfo shows the box group again each time.
void CatBoxSliderUI::HideBox() { Tools::SetGroupState(boxGroup.Get(), false); }

void CatBoxSliderUI::OnClickBox() {
  UIManager* ui = UIManager::Instance();
  // Hands over the button's transform, or this component's own when there is no button. The box
  // may be null here.
  if (auto* result = ui ? ui->CachedPanel<UICatResult>("CatResultPanel") : nullptr)
    result->OnClickBox(BoxBtn ? BoxBtn->transform() : transform(), curBoxData);
}

}  // namespace game
