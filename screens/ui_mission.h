#pragma once
// The mission panel: today's missions of MissionController as rows, in the controller's display
// order, with the countdown to the next draw. It animates the progress gained since it was
// last shown, pays a claimed mission's box through the upper reward box, then sinks the
// claimed row to the bottom slot. Over a level it pauses play and locks the map camera.
//
// The claim is recorded where the box pays, in the same store commit: an app killed while the
// box is open leaves the mission claimable, and a paid box is never paid again. The panel
// shows as many rows as there are missions; rows of the template beyond those stay hidden.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"
#include "screens/mission_item.h"

namespace game {

class UIRewardTipsPop;

class UIMission : public UIBase {
 public:
  // Opens the panel; `onCallback` runs once it has closed. MissionController::ShowMissionUI
  // is the way in.
  void ShowUI(std::function<void()> onCallback);
  void CloseUI() override;
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;

  engine::TimeSpan GetRemainingTime() const;
  engine::Routine updateTimer();
  void OnClickBox(engine::Transform* boxtra, MissionData& bonusData);
  // Pays the row's box; `onmidcall` runs when the box starts to fly.
  void OnCliamMission(MissionItem* curitem, std::function<void()> onmidcall);
  void SortMissionItems(const MissionData& curdata);
  void UpdateMission(int32_t claimtype);
  void OnClickClose();
  // No claim is under way: a row may start one, the panel may close.
  bool CanClaim() const { return isShow && isCanClick; }

  // Fills MissionController's panel slot and the director's mission slots.
  static void InstallHooks();

  engine::Ref<engine::GameObject> PopObj;
  engine::Ref<engine::Button> Closebtn;
  engine::Ref<engine::CanvasGroup> TimeGroup;
  engine::Ref<engine::Text> TimeText;
  std::vector<engine::Ref<MissionItem>> Itemslist;
  std::function<void()> onCloseCallback;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("PopObj", PopObj);
    v("Closebtn", Closebtn);
    v("TimeGroup", TimeGroup);
    v("TimeText", TimeText);
    v("Itemslist", Itemslist);
  }

 protected:
  void Start() override;  // binds the close button

 private:
  // The rows filled this showing, in slot order of the template.
  int32_t ShownRows() const;
  void LiftCoins(bool lift);

  engine::DateTime NextTime;
  engine::TimeSpan remainingtime;
  bool IsShowTime = false;
  std::vector<std::shared_ptr<MissionData>> curMissionDataList;
  engine::Ref<UIRewardTipsPop> uiRewardTipsPop;
  std::string curTipsShowID;
  bool isCanClick = false;
  std::vector<engine::Vec3> ItemsPos;
  std::vector<int32_t> SortIndex;
  engine::RoutineHandle timer_;
  bool bound_ = false;
  bool overLevel_ = false;  // opened over the level screen
};

}  // namespace game
