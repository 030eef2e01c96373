#pragma once
// The box bar of the cat result: the progress box whose range of cat levels holds the level
// shown, "Complete level {0}", a bar with "{0}/{1}" and a button that previews the box's
// rewards. The box is chosen only by InitShowSlider; ShowSlider redraws against the box
// already chosen, so the win that fills a box is drawn against that box.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"

namespace game {

struct CatProgressBoxData;

class CatBoxSliderUI : public engine::Component {
 public:
  // Picks the first row with mStart <= slidrnum < mTarget (keeping the box it had when none
  // matches), draws the bar at once and calls oncallback (may be none). Returns the box.
  std::shared_ptr<CatProgressBoxData> InitShowSlider(int32_t slidrnum,
                                                     std::function<void()> oncallback);
  // Redraws for slidrnum with the chosen box; onComplete(full) once drawn (after the 0.6 s
  // move and the 0.5 s fill when animated).
  void ShowSlider(int32_t slidrnum, bool ShowProgress, std::function<void(bool)> onComplete);
  void HideSlider();
  void HideBox();
  void OnClickBox();
  bool isComplete() const { return !curBoxData; }

  engine::Ref<engine::CanvasGroup> CurGroup;
  engine::Ref<engine::CanvasGroup> boxGroup;
  engine::Ref<engine::UIParticle> FillEffect;
  engine::Ref<engine::Slider> curSlider;
  engine::Ref<engine::Text> CurSliderText;
  engine::Ref<engine::Text> InfoText;
  std::shared_ptr<CatProgressBoxData> curBoxData;
  engine::Ref<engine::Image> BoxImage;
  int32_t curSliderNum = 0;
  int32_t TempSliderNum = 0;
  int32_t TargetSliderNum = 0;
  bool isShow = false;
  engine::Ref<engine::Button> BoxBtn;

  template <class V>
  void Fields(V& v) {
    v("CurGroup", CurGroup);
    v("boxGroup", boxGroup);
    v("FillEffect", FillEffect);
    v("curSlider", curSlider);
    v("CurSliderText", CurSliderText);
    v("InfoText", InfoText);
    v("BoxImage", BoxImage);
    v("BoxBtn", BoxBtn);
  }

 protected:
  void Start() override;  // binds BoxBtn

 private:
  void UpdateSliderInfo(bool ShowProgress, std::function<void(bool)> onComplete);
  // The bar at value / width (full when the box's range is empty) and "{0}/{1}".
  void Draw(float value, int32_t shown, int32_t width);

  uint64_t draw_ = 0;  // a newer drawing makes an older move's end stale
};

}  // namespace game
