#pragma once
// The daily login bonus ("DailyBonusPanel"), opened by the director's home chain when
// "BonusTime" is absent or past: six day tiles and a seventh-day box. The days move on only
// when the player claims, so a skipped day is never lost; the box of day 7 ends the cycle and
// the next group of seven begins (group 1 after the last). The panel closes itself once the
// claim has paid; the back key does nothing.
//
// The claim and its stored keys land in one store commit: days 1 to 6 pay at once, in the call
// that writes the keys; day 7 writes them where the box popup pays. Killed with the box open,
// neither is stored and the box is offered again.
//
// Bad data answers safely with a log line: a stored day outside 0-6, or past the group's rows,
// counts as day 0; a group with no rows falls back to group 1; with no rows at all the panel
// does not open and the chain goes on; a box picture index outside the template shows none.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/particle_system.h"
#include "foundation/data_reader.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"
#include "menu/day_bonus_item.h"
#include "menu/menu_box_calls.h"

namespace game {

class UIDailyBonus : public UIBase {
 public:
  // Fills the director's slot, unless a stand-in is already there.
  static void InstallHooks();
  // Due now: "BonusTime" absent, unreadable or not later than now.
  static bool IsDue();
  // When the next bonus is due: the stored time when later than now, else the next 04:00.
  static engine::DateTime NextDueTime();

  // Opens the panel; `onClosed` runs once when it has closed (at once when it cannot open).
  void ShowUI(std::function<void()> onClosed);
  void ShowUI() override { ShowUI(nullptr); }
  void CloseUI() override;
  void OnCloseUI() override;
  void ClickSystemBackBtn() override {}
  void OnClickClaimBtn();
  void OnClickBoxBtn();
  // Remaining time to NextTime, never below zero.
  engine::TimeSpan RemainingTime() const;

  engine::Ref<engine::Button> ClaimBtn;
  engine::Ref<engine::CanvasGroup> ClaimBtnGroup;
  engine::Ref<engine::Text> TimeText;
  std::vector<engine::Ref<engine::CanvasGroup>> BoxGroups, OpenBoxGroups;
  engine::Ref<engine::Text> Day7Text;
  std::vector<engine::Ref<engine::Image>> BoxsImage;
  std::vector<engine::Ref<DayBonusItem>> DayItems;
  int32_t curDay = 0;
  engine::DateTime NextTime;
  int32_t BonusGroup = 1;
  bool IsShowTime = false;
  engine::TimeSpan remainingtime;
  bool IsClaimed = false;
  engine::Ref<engine::Button> BoxBtn;
  RowList<DailyBonusData> allBonusData;
  RewardTipsBubble uiRewardTipsPop;
  engine::Ref<engine::ParticleSystem> DayClaimEffect, Day7Effect;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("ClaimBtn", ClaimBtn);
    v("ClaimBtnGroup", ClaimBtnGroup);
    v("TimeText", TimeText);
    v("BoxGroups", BoxGroups);
    v("OpenBoxGroups", OpenBoxGroups);
    v("Day7Text", Day7Text);
    v("BoxsImage", BoxsImage);
    v("DayItems", DayItems);
    v("BoxBtn", BoxBtn);
    v("DayClaimEffect", DayClaimEffect);
    v("Day7Effect", Day7Effect);
  }

 protected:
  void Start() override;  // binds the claim and box buttons

 private:
  // Reads the day and the group's rows; false when no group has rows.
  bool ReadCycle();
  std::shared_ptr<DailyBonusData> BoxRow() const;  // the seventh row, none in a short group
  engine::Routine Countdown();
  void ShowRemaining();
  void Highlight();
  void StopHighlights();
  void CloseAfterClaim();

  std::function<void()> onClosed_;
  engine::RoutineHandle countdown_;
  bool buttonsBound_ = false;
};

}  // namespace game
