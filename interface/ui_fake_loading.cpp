/*
 * Each frame the overlay raises a shared percent value, draws it on the slider and the label, and
 * at 100 asks itself to close. Closing hands over to UIManager::StartShow, at most once per
 * overlay object, and then destroys the panel.
 */
#include "interface/ui_fake_loading.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/format.h"
#include "foundation/expand_method.h"
#include "interface/ui_manager.h"

namespace game {

void UIFakeLoading::ShowValue(engine::Slider* slider, engine::Text* label, float value) {
  if (slider) slider->SetValue(std::clamp(value / 100.0f, 0.0f, 1.0f));
  if (label) {
    // A NaN or infinite value shows as 0%.
    const double whole = std::isfinite(value) ? std::floor(std::clamp(value, 0.0f, 100.0f)) : 0;
    ExpandMethod::SetText(label, engine::Format("{0}%", static_cast<int32_t>(whole)));
  }
}

void UIFakeLoading::SetLoadSlider(float value) {
  ShowValue(slider.Get(), LoadSliderLabel.Get(), value);
}

void UIFakeLoading::ShowUI() {
  UITop::ShowUI();
  SetLoadSlider(loadingProgress);
}

void UIFakeLoading::Update() {
  if (waitForCaller || isPlayCloseAnima || CloseFinished()) return;
  loadingProgress =
      std::min(loadingProgress + kPercentPerSecond * engine::Time::DeltaTime(), 100.0f);
  SetLoadSlider(loadingProgress);
  if (loadingProgress >= 100) CloseUI();
}

void UIFakeLoading::OnCloseUI() {
  UITop::OnCloseUI();
  // The game starts once, however often the overlay is shown and closed afterwards.
  if (!handedOver_) {
    // Set before StartShow runs, so a close that comes in during that call cannot start the game
    // again.
    handedOver_ = true;
    if (UIManager* manager = UIManager::Instance()) manager->StartShow();
  }
  DestroyUI();
}

}  // namespace game
