#pragma once
// The cat being earned: its picture, its name and a slider "{0}/{1}" of cat levels won towards
// it, with an animated step after a won level and an animated change to the next cat (the
// "CatChange" state, whose events OnChangeCat and OnChangeCatFinish come in that order).
// Used on the home page's cat list and on the cat result window; NameText and CatBtn may be
// absent. A cat whose range is 0 levels shows a full bar reading "0/0".

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_levels.h"
#include "interface/image_loading_ui.h"

namespace game {

class CatSliderUI : public engine::Component {
 public:
  CatSliderUI();

  // The cat and its slider at cat level `slidrnum`, no animation.
  void InitShowSlider(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum);
  // The cat without its slider.
  void InitShowOnlyCat(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum);
  // With ShowProgress the last step grows over 1.5 s; onComplete after it (at once without
  // a cat).
  void ShowSlider(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum, bool ShowProgress,
                  std::function<void()> onComplete);
  // Plays the change to another cat; the callback at the animation's end.
  void ShowChange(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum,
                  std::function<void()> mOnChangeFinish);
  void HideSlider();
  void InitOnclickListener(std::function<void(std::shared_ptr<CatCollectData>)> callback);
  // The change animation's events: the switch point and the end.
  void OnChangeCat();
  void OnChangeCatFinish();

  bool isComplete() const { return !curCatData; }
  // Levels from the cat's first to its last, and the levels won of them at cat level L.
  int32_t Range() const;
  int32_t Progress() const;

  engine::Ref<engine::CanvasGroup> CurGroup;
  engine::Ref<engine::CanvasGroup> CatSliderGroup;
  engine::Ref<engine::Slider> CatSlider;
  engine::Ref<engine::Text> CatSliderText;
  engine::Ref<engine::Text> NameText;
  engine::Ref<engine::Button> CatBtn;
  engine::Ref<ImageLoadingUI> CatIconUI;
  std::shared_ptr<CatCollectData> curCatData;
  std::function<void(std::shared_ptr<CatCollectData>)> OnCliickCatItem;
  engine::Ref<engine::Animator> ChangeAnima;
  std::function<void()> OnChangeFinish;
  int32_t curSliderNum = 0;
  int32_t TempSliderNum = 0;
  int32_t TargetSliderNum = 0;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    v("CurGroup", CurGroup);
    v("CatSliderGroup", CatSliderGroup);
    v("CatSlider", CatSlider);
    v("CatSliderText", CatSliderText);
    v("NameText", NameText);
    v("CatBtn", CatBtn);
    v("CatIconUI", CatIconUI);
    v("ChangeAnima", ChangeAnima);
  }

 protected:
  void Start() override;  // binds CatBtn
  void OnDestroy() override;

 private:
  void Store(std::shared_ptr<CatCollectData> catdata, int32_t slidrnum, bool withSlider);
  void UpdateSliderInfo(bool ShowProgress, std::function<void()> onComplete, bool isNew);
  void SetSliderValue(float value);
  void OnClickCat();

  engine::Tween step_;
};

}  // namespace game
