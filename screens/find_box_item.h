#pragma once
// The find box of the level screen (Find and Match levels): every find counts along a chain of
// boxes from "FindBoxData" that lives across levels and starts again at the next 04:00. When a
// find fills the current box the level screen flies the item in and asks for the claim, which
// opens the chain panel (UIProgressBox); a tap on the widget opens the same panel.
//
// The chain moves on only where the box pays (UIProgressBox's onPaid): an app killed with the
// box popup open finds the box still current and full. The last box of the chain is marked
// claimed in "FindBoxClaimed" in the same step, so a last box reached but never paid is paid
// at the next level start, before a due refresh starts the chain again.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "foundation/game_define.h"
#include "foundation/table_rows_modes.h"

namespace game {

class FindBoxItem : public engine::Component {
 public:
  // Level start: sets the widget up for the level's mode.
  void CheckShow(GameType gametype, std::function<void(std::shared_ptr<FindBoxData>)> BoxCallBack);
  // Adds count to the chain; true when this find filled the current box and no claim is pending.
  bool OnFindItem(int32_t count, bool isshowbox);
  // Opens the claim when the current box is full; onfinished runs when no claim opens (the
  // widget hidden included, so the level screen never waits for a box that will not open) or
  // once the claim has ended. A second call during a claim is ignored.
  void CheckShowCollect(std::function<void()> onfinished);
  // The chain panel for the current box; without one only onCallback runs.
  void ShowProgressUI(std::function<void()> onCallback);
  void UpdateSlider();
  // The claimed box is paid: the next box becomes current (or the chain is finished).
  void NextBox();

  void ShowBoxItem(bool isAnimaShow);
  void HideBoxItem(bool isClose);
  void RefreshInfo();
  engine::TimeSpan GetRemainingTime() const;

  // The widget on the level screen now, or none.
  static FindBoxItem* OfLevelScreen();
  // Fills the level screen's find-box slots.
  static void InstallLevelScreenParts();
  // The widget's bar fill for a progress on a box (no NaN for a box of no span: full).
  static float BarValue(const FindBoxData& box, int32_t progress, float low, float span);

  engine::Ref<engine::Button> curBtn;
  engine::Ref<engine::Transform> AnimaRoot;
  engine::Ref<engine::CanvasGroup> curGroup;
  std::vector<engine::Ref<engine::CanvasGroup>> boxsGroup;
  std::vector<engine::Ref<engine::Image>> boxImages;
  engine::Ref<engine::Image> progressSlider;
  engine::Ref<engine::Text> countText, timeText;
  engine::Ref<engine::LayoutElement> curLayoutEle;

  engine::DateTime NextTime;
  std::shared_ptr<FindBoxData> curBoxData;
  int32_t curFindProgress = 0;
  bool IsShowTime = false;
  engine::TimeSpan remainingtime;
  bool IsShowBox = false;
  int32_t curBoxGroup = 0;
  bool IsClaimingBox = false;
  std::function<void(std::shared_ptr<FindBoxData>)> OnClickBoxCallBack;
  bool IsWaiting = false;
  std::vector<std::shared_ptr<FindBoxData>> allBoxData;

  template <class V>
  void Fields(V& v) {
    v("curBtn", curBtn);
    v("AnimaRoot", AnimaRoot);
    v("curGroup", curGroup);
    v("boxsGroup", boxsGroup);
    v("boxImages", boxImages);
    v("progressSlider", progressSlider);
    v("countText", countText);
    v("timeText", timeText);
    v("curLayoutEle", curLayoutEle);
  }

 protected:
  void Start() override;  // binds the tap area

 private:
  void OnClickBoxBtn();
  engine::Routine updateTimer();
  engine::Routine WaitForNextTimeRefresh();
  void StopRoutines();
  // The group's rows ordered by mStart; empty when the group has none.
  static std::vector<std::shared_ptr<FindBoxData>> GroupRows(int32_t group);
  // The last box is paid and marked so.
  bool LastBoxClaimed() const;

  bool bound_ = false;
  bool refreshAfterClaim_ = false;  // a due refresh waits for an owed box to be paid
  engine::RoutineHandle routine_;
};

}  // namespace game
