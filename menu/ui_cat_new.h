#pragma once
// The cat card ("CatNewShowPanel"): a cat's picture, name and description. A newly earned
// cat gets ribbons, a title and "Tap To Claim", and the tap flies its picture along a curve to
// the collection icon of a bar slid in from the top before the card closes; a cat viewed in
// the album reads "Tap to Continue" and closes on the tap. Taps count once the show has ended
// (the next frame when the card has no show clip). The callback runs after the card closed.

#include <functional>
#include <memory>

#include "engine/anim/animator.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/table_rows_levels.h"
#include "interface/image_loading_ui.h"
#include "interface/ui_base.h"

namespace game {

class UICatNew : public UIBase {
 public:
  void ShowUI(std::shared_ptr<CatCollectData> curCollectData,
              std::function<void()> OnCompletacallback, bool isnew);
  void OnFinishShowUp() override;
  void PlayShowUpAnimation() override;
  void OnCloseUI() override;
  void ShowPopUp() override {}
  void OnClickTap();

  engine::Ref<engine::Button> TapBtn, BgBtn;
  engine::Ref<engine::Text> CatNameText, CatInfoText;
  engine::Ref<engine::RectTransform> TapRectTra;
  engine::Ref<engine::Text> TapText;
  engine::Ref<engine::CanvasGroup> titleGroup;
  bool CanClick = false;
  engine::Ref<engine::UIParticle> ColoredRibbonEffect, CollectEffect;
  std::function<void()> OnComplete;
  engine::Ref<ImageLoadingUI> CatIconUI;
  engine::Ref<engine::CanvasGroup> TopGroup, FlyGroup, TapGroup;
  engine::Ref<engine::RectTransform> TopRect;
  engine::Ref<engine::Transform> TopCollectTra;
  engine::Ref<engine::RawImage> FlyImage;
  engine::Vec2 ControlPoint{-200, 300};
  engine::Ref<engine::Animator> FlyCatAnima, CollectBtnAnima;
  bool IsNewCat = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("TapBtn", TapBtn);
    v("BgBtn", BgBtn);
    v("CatNameText", CatNameText);
    v("CatInfoText", CatInfoText);
    v("TapRectTra", TapRectTra);
    v("TapText", TapText);
    v("titleGroup", titleGroup);
    v("ColoredRibbonEffect", ColoredRibbonEffect);
    v("CollectEffect", CollectEffect);
    v("CatIconUI", CatIconUI);
    v("TopGroup", TopGroup);
    v("FlyGroup", FlyGroup);
    v("TapGroup", TapGroup);
    v("TopRect", TopRect);
    v("TopCollectTra", TopCollectTra);
    v("FlyImage", FlyImage);
    v("ControlPoint", ControlPoint);
    v("FlyCatAnima", FlyCatAnima);
    v("CollectBtnAnima", CollectBtnAnima);
  }

 protected:
  void Start() override;  // binds the tap line and the background

 private:
  engine::Routine CollectAnima(bool isTest);
};

}  // namespace game
