#pragma once
// One row of the mission panel: the mission's text, its progress bar with "current/target",
// its reward box (closed while the mission runs, open once claimed) and the claim button of a
// completed mission. The panel fills it, animates the gain since the last opening and moves
// it between the slots of the template.

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/world/sprite.h"
#include "engine/world/ui_particle.h"
#include "features/save_mission_data.h"
#include "foundation/table_rows_modes.h"

namespace game {

class UIMission;

class MissionItem : public engine::Component {
 public:
  // Fills the row; with `showaddvalue` a gain since the last showing is animated.
  void InitInfo(std::shared_ptr<MissionData> curdata, const MissionInfo* curinfo,
                bool showaddvalue);
  // The row shows that type: it takes `curinfo` without animation.
  void OnUpdateInfo(int32_t updatetype, const MissionInfo* curinfo);
  // 0 running, 1 completed (claim button, jumping box), 2 claimed (finished, box open).
  void UpdateState(int32_t state, bool showClaimAnima);
  void updateBox(bool isopen);
  void OnClickBox();
  void OnClickClaim();
  void StartClaim();
  // Plays the finished flag's stamp; its length in seconds (0 without the clip).
  float ShowMaskFinish();
  void MoveTo(engine::Vec3 pos, bool setlast, float movetime);

  // The bar's value for a count: 0 at 0, else 0.1 + 0.9 of the share of the target.
  static float SliderValue(int32_t count, int32_t target);
  int32_t MissionType() const { return curData ? curData->mMissionType : 0; }

  // Set by the panel that holds the row.
  engine::Ref<UIMission> owner;

  engine::Ref<engine::Animator> MaskAnima, boxAnima;
  engine::Ref<engine::UIParticle> claimEffect;
  engine::Ref<engine::CanvasGroup> claimGroup, finishGroup;
  engine::Ref<engine::Button> ClaimBtn, BoxBtn;
  engine::Ref<engine::CanvasGroup> boxGroup, openBoxGroup;
  std::vector<engine::Ref<engine::CanvasGroup>> boxList, openboxList;  // by box class - 1
  std::vector<engine::SpritePtr> boxImages;                            // by box class - 1
  engine::Ref<engine::Image> curImage;
  engine::Ref<engine::Text> DecText;
  engine::Ref<engine::Slider> curSlider;
  engine::Ref<engine::Text> SliderText;
  std::shared_ptr<MissionData> curData;
  engine::Ref<engine::Transform> ClaimAnimaTra;

  template <class V>
  void Fields(V& v) {
    v("MaskAnima", MaskAnima);
    v("boxAnima", boxAnima);
    v("claimEffect", claimEffect);
    v("claimGroup", claimGroup);
    v("finishGroup", finishGroup);
    v("ClaimBtn", ClaimBtn);
    v("BoxBtn", BoxBtn);
    v("boxGroup", boxGroup);
    v("openBoxGroup", openBoxGroup);
    v("boxList", boxList);
    v("openboxList", openboxList);
    v("boxImages", boxImages);
    v("curImage", curImage);
    v("DecText", DecText);
    v("curSlider", curSlider);
    v("SliderText", SliderText);
    v("ClaimAnimaTra", ClaimAnimaTra);
  }

 protected:
  void Start() override;  // binds the box and claim buttons

 private:
  void checkShowAddSlider();
  int32_t Target() const;
  void SetCount(int32_t count);
  void SetBar(float value);
  void Play(engine::Animator* animator, const char* state);
  void SetClaimArea(bool show);

  MissionInfo curInfo;  // a copy: the controller's record may be replaced by a new day
  bool bound_ = false;
};

}  // namespace game
