#pragma once
// The level screen's button of the current missing-item quest: the quest's picture and name,
// slid in from the right when it appears. It takes part in its layout group only while shown.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "engine/world/sprite.h"

namespace game {

class FindPeoItem : public engine::Component {
 public:
  void ShowPeoItem(bool isAnimaShow);
  void HidePeoItem();

  // What a tap asks when the level screen takes it (set by the level screen).
  std::function<bool()> CanClick;
  std::function<void()> OnClickPeoBtn;
  // The quest's picture (none: the flag keeps what it shows).
  std::function<engine::SpritePtr()> CurSp;

  engine::Ref<engine::Button> curBtn;
  engine::Ref<engine::Transform> AnimaRoot;
  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::Image> PeoFlag;
  engine::Ref<engine::Text> NameText;
  bool IsShow = false;
  engine::Ref<engine::LayoutElement> curLayoutEle;

  template <class V>
  void Fields(V& v) {
    v("curBtn", curBtn);
    v("AnimaRoot", AnimaRoot);
    v("curGroup", curGroup);
    v("PeoFlag", PeoFlag);
    v("NameText", NameText);
    v("curLayoutEle", curLayoutEle);
  }

 protected:
  void Start() override;  // binds the button
};

}  // namespace game
