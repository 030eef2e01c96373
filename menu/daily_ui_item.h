#pragma once
// One day of the calendar page: its map picture and number with a playable, finished or
// missed look. A missed day offers a rewarded video that unlocks it; the offer remembers the
// date and level it was made for, so an answer that arrives after the cell was refilled for
// another day still opens the day that was offered.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_modes.h"
#include "interface/image_loading_ui.h"

namespace game {

class UIDaily;

class DailyUIItem : public engine::Component {
 public:
  // Fills the cell for `day` (the minimum date hides it); `curday` is today.
  void UpdateInfo(engine::DateTime day, engine::DateTime curday);
  // Redraws the cell when it has a level and shows `day`.
  void RefreshInfo(engine::DateTime day, engine::DateTime curday);
  void Hide();
  // Taps: the background, finished and play buttons start the day; a missed day, or a day
  // without a level, goes to the video offer.
  void OnClickItem();
  void OnClickAdBtn();

  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::Button> BgBtn;
  engine::Ref<engine::CanvasGroup> ADGroup;
  engine::Ref<engine::Button> ADBtn;
  engine::Ref<engine::CanvasGroup> passGroup;
  engine::Ref<engine::Button> passBtn;
  engine::Ref<engine::CanvasGroup> playGroup;
  engine::Ref<engine::Button> PlayBtn;
  engine::Ref<engine::CanvasGroup> GrayDayBg;
  engine::DateTime curDateDay;
  engine::Ref<engine::Text> curDayText;
  std::shared_ptr<DailyLevelData> curLevelData;
  int32_t curState = -1;
  engine::Ref<ImageLoadingUI> mapImageUI;

  template <class V>
  void Fields(V& v) {
    v("curGroup", curGroup);
    v("BgBtn", BgBtn);
    v("ADGroup", ADGroup);
    v("ADBtn", ADBtn);
    v("passGroup", passGroup);
    v("passBtn", passBtn);
    v("playGroup", playGroup);
    v("PlayBtn", PlayBtn);
    v("GrayDayBg", GrayDayBg);
    v("curDayText", curDayText);
    v("mapImageUI", mapImageUI);
  }

 protected:
  void Start() override;  // binds the four buttons

 private:
  void ShowLook();
  UIDaily* Page() const;
};

}  // namespace game
