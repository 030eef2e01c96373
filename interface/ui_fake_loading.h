#pragma once
// The game scene's loading overlay (panel "LoadingPanel"): it carries on the start-up scene's
// bar from the value that bar reached, at 60 % a second of game time, and at 100 % closes
// itself and hands the game over (UIManager::StartShow). To the player the two bars are one.

#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "interface/ui_top.h"

namespace game {

class UIFakeLoading : public UITop {
 public:
  void ShowUI() override;
  void OnCloseUI() override;
  void SetLoadSlider(float value);
  // A bar value in percent on a slider (0..1) and its label: "{0}%" in whole percents rounded
  // down (79.9 shows "79%"). Either may be none.
  static void ShowValue(engine::Slider* slider, engine::Text* label, float value);

  // The bar value in percent, the one state carried across the scene switch: the start-up bar
  // writes it every frame, this overlay goes on from it.
  static inline engine::Resettable<float> loadingProgress = 0;
  // For scenes built to test the panel manager's start: the bar holds still and the test
  // closes the overlay itself.
  static inline engine::Resettable<bool> waitForCaller = false;
  static constexpr float kPercentPerSecond = 60;

  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> LoadSliderLabel;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("slider", slider);
    v("LoadSliderLabel", LoadSliderLabel);
  }

 protected:
  void Update() override;

 private:
  bool handedOver_ = false;
};

}  // namespace game
