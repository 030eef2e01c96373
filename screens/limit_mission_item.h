#pragma once
// The limit-mission button of the level screen: it counts down the open window of the level's
// bonus map and opens its offer when tapped. It slides in from the left when shown, and out
// when the window ends on screen, which closes the window and brings the map's items back.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"

namespace game {

class LimitMissionItem : public engine::Component {
 public:
  static constexpr float HiddenX = -250;

  void OnClickMissionBtn();
  // Ignored while shown. With no time left the button hides at once and the window closes.
  void ShowItem(int32_t curlevelid, bool isAnimaShow);
  void HideItem(bool showAnima);
  engine::TimeSpan GetRemainingTime() const;
  bool IsShown() const { return IsShow; }

  // The button on the level screen now, or none.
  static LimitMissionItem* OfLevelScreen();
  // Fills the level screen's limit-mission slots (button and popup).
  static void InstallLevelScreenParts();

  engine::Ref<engine::Button> curBtn;
  engine::Ref<engine::Transform> AnimaRoot;
  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::LayoutElement> curLayoutEle;
  engine::Ref<engine::LayoutElement> curLayoutEle2;
  engine::Ref<engine::Text> timeText;
  engine::DateTime NextTime;
  int32_t levelid = 0;

  template <class V>
  void Fields(V& v) {
    v("curBtn", curBtn);
    v("AnimaRoot", AnimaRoot);
    v("curGroup", curGroup);
    v("curLayoutEle", curLayoutEle);
    v("curLayoutEle2", curLayoutEle2);
    v("timeText", timeText);
  }

 protected:
  void Start() override;  // binds the button

 private:
  engine::Routine UpdateTime();
  void SetInLayout(bool in);

  bool IsShow = false;
  bool IsShowTime = false;
  engine::TimeSpan remainingtime;
  uint64_t countdown_ = 0;  // the running countdown's serial; a new showing ends the old
};

}  // namespace game
