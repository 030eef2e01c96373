#pragma once
// The mission button of the level screen: it opens the mission panel, slides in when shown
// and carries a hint badge while a completed mission waits to be claimed. With the level
// screen's item panel folded, a fresh completion slides the button out for a second so the
// badge is seen.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/world/ui_particle.h"

namespace game {

class UIGamePlay;

class MissionMenuItem : public engine::Component {
 public:
  void OnClickMissionBtn();
  void ShowItem(bool isAnimaShow);
  void UpdateTips(bool showeffect, bool isinfolder);
  void HideItem();
  // After a claim during a level: hidden once every mission is claimed, the badge refreshed.
  void OnMissionClaim();
  bool IsShown() const { return IsShow; }

  // The button on the level screen now, or none.
  static MissionMenuItem* OfLevelScreen();
  // Fills the level screen's mission button slots.
  static void InstallLevelScreenParts();

  engine::Ref<engine::Transform> PosAnimaRoot;
  engine::Ref<engine::Button> curBtn;
  engine::Ref<engine::Transform> AnimaRoot;
  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::LayoutElement> curLayoutEle;
  engine::Ref<engine::CanvasGroup> TipsGroup;
  engine::Ref<engine::UIParticle> CompleteEffect;
  // How far the hint slides the button out; the template sets it for the side it sits on.
  float hintOffsetX = -370;

  template <class V>
  void Fields(V& v) {
    v("PosAnimaRoot", PosAnimaRoot);
    v("curBtn", curBtn);
    v("AnimaRoot", AnimaRoot);
    v("curGroup", curGroup);
    v("curLayoutEle", curLayoutEle);
    v("TipsGroup", TipsGroup);
    v("CompleteEffect", CompleteEffect);
    v("hintOffsetX", hintOffsetX);
  }

 protected:
  void Start() override;  // binds the button

 private:
  void PlayEffect();

  bool IsShow = false;
};

}  // namespace game
