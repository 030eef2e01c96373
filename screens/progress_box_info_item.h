/*
 * Declares one box cell of a find-box panel: the references its template fills, the data row and
 * progress numbers it works from, and the calls that set it up and refresh it. Fields passes the
 * template references to a visitor under fixed text keys. The owner, data row, progress numbers
 * and bound flag stay outside that list, so code has to supply them.
 */
#pragma once
// One box of the find-box chain panel: finished, current (with its own bar and the gain since
// the panel was last opened) or locked.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/table_rows_modes.h"

namespace game {

// The owner is held only through a Ref, so this forward declaration spares the header an include
// of the panel's own header.
class UIProgressBox;

class ProgressBoxInfoItem : public engine::Component {
 public:
  void InitInfo(std::shared_ptr<FindBoxData> curdata, int32_t curstart, int32_t curpro,
                int32_t curlastpro);
  void UpdateInfo(int32_t curstart, bool showFlagAnima, bool showaddvalue);
  void UpdateBox(bool isopen);
  void UpdateSlider();
  void StartCliamBoxReward();
  void ShowUnlock(int32_t curDataStart);
  float ShowMaskFinish();  // seconds of the flag clip
  void OnClickBox();

  engine::Ref<UIProgressBox> owner;
  engine::Ref<engine::Animator> curAnima, MaskAnima;
  engine::Ref<engine::UIParticle> flagUnlockEffect;
  engine::Ref<engine::CanvasGroup> NormalFlag, FinishFlag, LockFlag;
  engine::Ref<engine::CanvasGroup> NormalBg, FinishedBg, FinishMask;
  engine::Ref<engine::Button> BoxBtn;
  std::vector<engine::Ref<engine::Image>> BoxImages;
  engine::Ref<engine::Image> curImage;
  engine::Ref<engine::CanvasGroup> BoxGroup, OpenBoxGroup;
  std::vector<engine::Ref<engine::CanvasGroup>> BoxList, OpenBoxList;
  engine::Ref<engine::CanvasGroup> SliderGroup;
  engine::Ref<engine::Slider> curSlider;
  engine::Ref<engine::Text> sliderText;

  // Ownership of the row is shared, so it stays alive as long as this cell holds it.
  std::shared_ptr<FindBoxData> curData;
  int32_t curBoxStart = 0, curProgress = 0, lastProgress = 0;

  // The visitor sees the quoted keys, not the C++ names: a member can be renamed freely, but
  // changing its key cuts it off from template data stored under the old one.
  template <class V>
  void Fields(V& v) {
    v("curAnima", curAnima);
    v("MaskAnima", MaskAnima);
    v("flagUnlockEffect", flagUnlockEffect);
    v("NormalFlag", NormalFlag);
    v("FinishFlag", FinishFlag);
    v("LockFlag", LockFlag);
    v("NormalBg", NormalBg);
    v("FinishedBg", FinishedBg);
    v("FinishMask", FinishMask);
    v("BoxBtn", BoxBtn);
    v("BoxImages", BoxImages);
    v("curImage", curImage);
    v("BoxGroup", BoxGroup);
    v("OpenBoxGroup", OpenBoxGroup);
    v("BoxList", BoxList);
    v("OpenBoxList", OpenBoxList);
    v("SliderGroup", SliderGroup);
    v("curSlider", curSlider);
    v("sliderText", sliderText);
  }

 protected:
  void Start() override;  // binds the box button

 private:
  void checkShowAddSlider();
  void SetCount(int32_t shown);

  bool bound_ = false;
};

}  // namespace game
