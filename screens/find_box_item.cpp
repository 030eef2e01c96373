/*
 * Runs a timed chain of reward boxes on the level screen: found items raise one count, and a box
 * can be claimed when the count reaches its target. The state is kept in stored keys, from which
 * CheckShow resumes the chain or starts it again when they are unusable or the time is over. One
 * routine at a time either counts down to NextTime or waits for it while the widget is hidden.
 * OnFindItem reports a reached box, CheckShowCollect opens its claim, and the claim's callback
 * shows the widget again.
 */
#include "screens/find_box_item.h"

#include <algorithm>

#include "engine/anim/tweens.h"
#include "engine/data/format.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "gameplay/camera_controller.h"
#include "interface/ui_manager.h"
#include "screens/level_popups.h"
#include "screens/side_widget.h"
#include "screens/ui_game_play.h"
#include "screens/ui_progress_box.h"

namespace game {

namespace {

// These names are the keys of saved data: renaming one makes the chain lose that part of its
// state.
constexpr const char* kTime = "FindBoxTime";
constexpr const char* kGroup = "FindBoxGroup";
constexpr const char* kID = "FindBoxID";
constexpr const char* kProgress = "FindBoxProgress";
constexpr const char* kLastProgress = "FindBoxLastProgress";
// The id of the last box of the chain once it has been paid.
constexpr const char* kClaimed = "FindBoxClaimed";

PlayerprefsManager* Prefs() { return PlayerprefsManager::Instance(); }

}  // namespace

// Maps the count to a bar fill that starts at low once anything is found. For a box from 10 to 30
// with low 0.1 and span 0.8, a count of 10 gives 0, 15 gives 0.1 + 0.8 * 0.25 = 0.3, and 30 gives
// 1. Past the target the plain ratio is returned, so 40 gives 1.5.
float FindBoxItem::BarValue(const FindBoxData& box, int32_t progress, float low, float span) {
  const int32_t width = box.mTarget - box.mStart;
  if (width <= 0) return 1;  // a box of no span is full
  const float f = static_cast<float>(progress - box.mStart) / static_cast<float>(width);
  if (f <= 0) return 0;
  if (f < 1) return low + span * f;
  return f;
}

// Copies the rows before sorting, so the table keeps its order. The first entry is the start of
// the chain, and rows with equal starts stay in table order.
std::vector<std::shared_ptr<FindBoxData>> FindBoxItem::GroupRows(int32_t group) {
  std::vector<std::shared_ptr<FindBoxData>> rows;
  if (const auto* list = DataManager::GetFindBoxDataByGroup(group))
    for (const auto& r : *list)
      if (r) rows.push_back(r);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a->mStart < b->mStart; });
  return rows;
}

void FindBoxItem::Start() {
  // A second Start would add a second listener, and one tap would then call back twice.
  if (bound_ || !curBtn) return;
  bound_ = true;
  engine::Ref<FindBoxItem> self(this);
  curBtn->onClick.AddListener([self] {
    if (self) self->OnClickBoxBtn();
  });
}

// Resets the chain in memory and in the stored keys but draws nothing; callers follow it with
// ShowBoxItem.
void FindBoxItem::RefreshInfo() {
  PlayerprefsManager* prefs = Prefs();
  NextTime = TimeUtil::GetNextRefreshTime(TimeUtil::Now());
  // Every refresh starts group 1: nothing moves the stored group on.
  const int32_t stored = prefs ? prefs->GetValueInt(kGroup, 0) : 0;
  curBoxGroup = stored + 1;
  allBoxData = GroupRows(curBoxGroup);
  if (allBoxData.empty()) {
    curBoxGroup = 1;
    allBoxData = GroupRows(1);
    if (prefs) prefs->SetValueInt(kGroup, 1, false);
  }
  curBoxData = allBoxData.empty() ? nullptr : allBoxData.front();
  curFindProgress = 0;
  // Without stored preferences the fields above are already set, so the chain still works in
  // memory.
  if (!prefs) return;
  prefs->SetValueString(kTime, NextTime.ToStoredString(), false);
  prefs->SetValueString(kID, curBoxData ? curBoxData->ID : "", false);
  prefs->SetValueInt(kProgress, 0, false);
  prefs->SetValueInt(kLastProgress, 0, false);
  // The old mark must go, or the last box would count as already paid when the new chain reaches
  // it.
  prefs->RemoveKey(kClaimed);
  if (!curBoxData) PVLog::LogError("FindBoxData has no rows for group 1");
}

bool FindBoxItem::LastBoxClaimed() const {
  PlayerprefsManager* prefs = Prefs();
  // Compares ids, so a mark left by another box does not count for this one.
  return curBoxData && prefs && prefs->GetValueString(kClaimed, "") == curBoxData->ID;
}

// Restores the chain for a level and picks one outcome: hide it, wait for the next refresh, start
// again, or go on with the stored box. A reached box whose time has run out is kept until it is
// paid.
void FindBoxItem::CheckShow(GameType gametype,
                            std::function<void(std::shared_ptr<FindBoxData>)> BoxCallBack) {
  IsWaiting = false;
  refreshAfterClaim_ = false;
  // Other modes hide the widget and leave the stored chain as it is.
  if (gametype != GameType::Find && gametype != GameType::Match) {
    OnClickBoxCallBack = nullptr;
    HideBoxItem(true);
    return;
  }
  OnClickBoxCallBack = std::move(BoxCallBack);
  PlayerprefsManager* prefs = Prefs();
  const std::string stored = prefs ? prefs->GetValueString(kTime, "") : "";
  // Without preferences the text is empty too, so refresh is set and the later reads through prefs
  // are skipped.
  bool refresh = stored.empty();
  if (!refresh) {
    const auto parsed = engine::DateTime::ParseStored(stored);
    if (!parsed) {
      PVLog::LogWarning("FindBoxTime \"" + stored + "\" does not parse; the chain starts again");
      refresh = true;
    } else {
      NextTime = *parsed;
    }
  }
  std::shared_ptr<FindBoxData> box;
  if (!refresh) {
    const std::string id = prefs->GetValueString(kID, "");
    box = DataManager::GetFindBoxDataById(id);
    if (!box) {
      PVLog::LogWarning("FindBoxID \"" + id + "\" is not in FindBoxData; the chain starts again");
      refresh = true;
    }
  }
  if (!refresh) {
    curBoxData = box;
    // The count runs along the whole chain: a box is not reached below its start.
    const int32_t storedProgress = prefs->GetValueInt(kProgress, 0);
    // Example: a box that starts at 20 with a stored count of 5 goes on from 20, and that value is
    // written back.
    curFindProgress = std::max({0, box->mStart, storedProgress});
    if (storedProgress < curFindProgress) {
      PVLog::LogWarning("FindBoxProgress " + std::to_string(storedProgress) + " is below box " +
                        box->ID + "'s start " + std::to_string(box->mStart) +
                        "; it counts from there");
      prefs->SetValueInt(kProgress, curFindProgress, false);
    }
    curBoxGroup = box->Group;
    allBoxData = GroupRows(curBoxGroup);
    const bool reached = curFindProgress >= box->mTarget;
    const bool due = NextTime <= TimeUtil::Now();
    // The last box is reached and paid, so there is nothing to claim: either the time has come and
    // the chain restarts, or the widget hides until it does.
    if (reached && box->NextID.empty() && LastBoxClaimed()) {
      if (due) {
        RefreshInfo();
      } else {
        // Hiding comes first because it stops the current routine; in the other order it would
        // stop the wait just started.
        HideBoxItem(true);
        IsWaiting = true;
        routine_ = StartRoutine(WaitForNextTimeRefresh());
        return;
      }
    } else if (due) {
      if (reached) {
        // Owed: paid first, then the chain starts again.
        refreshAfterClaim_ = true;
      } else {
        // Time ran out before the target was reached, so this progress is dropped.
        RefreshInfo();
      }
    }
  } else {
    RefreshInfo();
  }
  ShowBoxItem(true);
  // A reached box that has a successor and is not due is not opened here; the next found item
  // reports it through OnFindItem.
  if (curBoxData && curFindProgress >= curBoxData->mTarget &&
      (curBoxData->NextID.empty() || refreshAfterClaim_)) {
    // A box reached in an earlier level and never paid: its claim opens now.
    if (UIGamePlay* screen = LevelPopups::LevelScreen()) {
      engine::Ref<UIGamePlay> s(screen);
      // The screen may close within the half second, so the delayed step tests its Ref.
      Tools::StartDelayShow(this, 0.5f, [s] {
        if (s) s->CheckBoxReward();
      });
    }
  }
}

void FindBoxItem::ShowBoxItem(bool isAnimaShow) {
  IsShowBox = true;
  Tools::SetGroupState(curGroup.Get(), true);
  if (curLayoutEle) curLayoutEle->SetIgnoreLayout(false);
  for (size_t i = 0; i < boxsGroup.size(); ++i)
    Tools::SetGroupState(boxsGroup[i].Get(),
                         curBoxData && static_cast<int32_t>(i) + 1 == curBoxData->mBox);
  UpdateSlider();
  SlideInSideWidget(AnimaRoot.Get(), isAnimaShow);
  // The previous routine ends before a new one is stored in routine_, so two timers do not run
  // side by side.
  StopRoutines();
  remainingtime = GetRemainingTime();
  if (remainingtime > engine::TimeSpan::Zero()) {
    IsShowTime = true;
    if (timeText) timeText->SetText(TimeUtil::GetTimerString(remainingtime, true));
    routine_ = StartRoutine(updateTimer());
  } else if (!refreshAfterClaim_) {
    // The time is already over and nothing is owed, so the chain restarts and is shown again. The
    // nested call takes the timer branch once RefreshInfo has set a NextTime that lies ahead. With
    // a claim owed neither branch runs: the box stays visible without a countdown.
    if (timeText) timeText->SetText("");
    RefreshInfo();
    ShowBoxItem(true);
  }
}

void FindBoxItem::HideBoxItem(bool isClose) {
  IsShowBox = false;
  // After hiding there is no current box; OnFindItem, CheckShowCollect and the tap handler all
  // stop on this state.
  curBoxData = nullptr;
  if (isClose && curLayoutEle) curLayoutEle->SetIgnoreLayout(true);
  StopRoutines();
  Tools::SetGroupState(curGroup.Get(), false);
}

void FindBoxItem::StopRoutines() {
  IsShowTime = false;
  if (routine_) StopRoutine(routine_);
  routine_ = {};
}

engine::TimeSpan FindBoxItem::GetRemainingTime() const {
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

engine::Routine FindBoxItem::updateTimer() {
  while (IsShowTime) {
    remainingtime = GetRemainingTime();
    if (remainingtime <= engine::TimeSpan::Zero()) {
      IsShowTime = false;
      if (timeText) timeText->SetText("");
      if (IsClaimingBox || refreshAfterClaim_) {
        // The open claim finishes first; its end starts the chain again.
        refreshAfterClaim_ = true;
        co_return;
      }
      RefreshInfo();
      // Cleared before ShowBoxItem, whose StopRoutines would otherwise stop this very routine
      // while it is still running.
      routine_ = {};
      ShowBoxItem(false);
      co_return;
    }
    if (timeText) timeText->SetText(TimeUtil::GetTimerString(remainingtime, true));
    co_await engine::WaitForSeconds(1.0f);
  }
}

// Looks at the clock once a second while the widget is hidden and brings the chain back when the
// refresh time comes.
engine::Routine FindBoxItem::WaitForNextTimeRefresh() {
  while (IsWaiting) {
    remainingtime = GetRemainingTime();
    if (remainingtime <= engine::TimeSpan::Zero()) {
      IsWaiting = false;
      RefreshInfo();
      // As in updateTimer, the handle is dropped so that ShowBoxItem does not stop the routine
      // calling it.
      routine_ = {};
      ShowBoxItem(true);
      co_return;
    }
    co_await engine::WaitForSeconds(1.0f);
  }
}

void FindBoxItem::UpdateSlider() {
  if (!curBoxData) return;
  if (progressSlider)
    progressSlider->SetFillAmount(BarValue(*curBoxData, curFindProgress, 0.1f, 0.8f));
  // The text counts within the box, not along the chain: start 20, target 50 and count 35 read
  // 15/30.
  if (countText)
    countText->SetText(engine::Format("{0}/{1}", curFindProgress - curBoxData->mStart,
                                      curBoxData->mTarget - curBoxData->mStart));
}

// Adds found items and returns true when the caller should open a claim. The count is saved even
// when a claim is pending or open, so items found meanwhile are kept; a hidden widget counts
// nothing.
bool FindBoxItem::OnFindItem(int32_t count, bool isshowbox) {
  if (!IsShowBox) return false;
  curFindProgress += count;
  if (PlayerprefsManager* prefs = Prefs()) prefs->SetValueInt(kProgress, curFindProgress, false);
  if (!curBoxData) return false;
  // A claim already open (one owed from an earlier level) must not start a second.
  if (curFindProgress < curBoxData->mTarget || isshowbox || IsClaimingBox) {
    UpdateSlider();
    return false;
  }
  return true;
}

void FindBoxItem::CheckShowCollect(std::function<void()> onfinished) {
  if (IsClaimingBox) return;  // the open claim's own callback clears the pending state
  // With nothing to claim, onfinished still runs at once, so the caller can go on.
  if (!IsShowBox || !curBoxData) {
    if (onfinished) onfinished();
    return;
  }
  UpdateSlider();
  if (curFindProgress < curBoxData->mTarget) {
    if (onfinished) onfinished();
    return;
  }
  // Set before the panel is asked for, because ShowProgressUI runs the callback immediately when
  // it cannot make the panel, and that callback clears the flag and frees the camera.
  IsClaimingBox = true;
  if (CameraController* camera = CameraController::Instance()) camera->SetStopState(true);
  engine::Ref<FindBoxItem> self(this);
  ShowProgressUI([self, onfinished = std::move(onfinished)] {
    if (self) {
      // Cleared before CheckDelayFinishGame, so that BoxIsClaiming already answers false when the
      // screen checks whether the level can finish.
      self->IsClaimingBox = false;
      if (CameraController* camera = CameraController::Instance()) camera->SetStopState(false);
      if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->CheckDelayFinishGame();
      // The time ran out while the claim was owed or open, so the restart that was put off happens
      // now.
      if (self->refreshAfterClaim_ && self->GetRemainingTime() <= engine::TimeSpan::Zero()) {
        self->refreshAfterClaim_ = false;
        self->IsWaiting = false;
        self->RefreshInfo();
        self->ShowBoxItem(true);
      } else if (self->curBoxData) {
        self->ShowBoxItem(true);
      }
    }
    // Outside the test on self, so the caller is answered even when the widget is gone.
    if (onfinished) onfinished();
  });
}

void FindBoxItem::ShowProgressUI(std::function<void()> onCallback) {
  UIManager* ui = UIManager::Instance();
  UIProgressBox* panel =
      curBoxData && ui ? ui->GetPanel<UIProgressBox>("ProgressBoxPanel") : nullptr;
  // The callback runs without a panel too; otherwise a claim would stay open and the camera
  // stopped.
  if (!panel) {
    if (curBoxData) PVLog::LogError("ProgressBoxPanel could not be made");
    if (onCallback) onCallback();
    return;
  }
  panel->ShowUI(allBoxData, curBoxData, curFindProgress, NextTime, std::move(onCallback));
}

// Moves to the following box without touching the count, so a surplus carries over: a count of 23
// on a box from 0 to 20 becomes 3/30 on one from 20 to 50.
void FindBoxItem::NextBox() {
  if (!curBoxData) return;
  PlayerprefsManager* prefs = Prefs();
  if (curBoxData->NextID.empty()) {
    // The stored id stays on this box, and the mark beside it tells a later CheckShow to wait for
    // the refresh instead of paying again.
    if (prefs) prefs->SetValueString(kClaimed, curBoxData->ID, false);
    HideBoxItem(true);
    return;
  }
  auto next = DataManager::GetFindBoxDataById(curBoxData->NextID);
  if (!next) {
    PVLog::LogError("FindBoxData " + curBoxData->ID + ": NextID \"" + curBoxData->NextID +
                    "\" is not in the table; the chain ends here");
    if (prefs) prefs->SetValueString(kClaimed, curBoxData->ID, false);
    HideBoxItem(true);
    return;
  }
  curBoxData = next;
  // Stored at once, so a later CheckShow goes on with this box.
  if (prefs) prefs->SetValueString(kID, next->ID, false);
  // The widget's picture follows at once; a panel opened by tap only redraws the bar.
  for (size_t i = 0; i < boxsGroup.size(); ++i)
    Tools::SetGroupState(boxsGroup[i].Get(), static_cast<int32_t>(i) + 1 == next->mBox);
}

void FindBoxItem::OnClickBoxBtn() {
  if (!IsShowBox || !curBoxData) return;
  if (OnClickBoxCallBack) OnClickBoxCallBack(curBoxData);
}

// Looked up on each call and null without a level screen or its box item, so callers test the
// result.
FindBoxItem* FindBoxItem::OfLevelScreen() {
  UIGamePlay* screen = LevelPopups::LevelScreen();
  if (!screen || !screen->curBoxItem) return nullptr;
  return screen->curBoxItem->gameObject()->GetComponent<FindBoxItem>();
}

// The handlers capture no widget and find the current one when called, so they keep working when
// the level screen is replaced.
void FindBoxItem::InstallLevelScreenParts() {
  auto& parts = *UIGamePlay::Parts;
  parts.BoxCheckShow = [](GameType mode) {
    FindBoxItem* box = OfLevelScreen();
    if (!box) return;
    box->CheckShow(mode, [](std::shared_ptr<FindBoxData>) {
      if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->OnClickRewardBox();
    });
  };
  parts.BoxIsClaiming = [] {
    FindBoxItem* box = OfLevelScreen();
    return box && box->IsClaimingBox;
  };
  parts.BoxOnFindItem = [](int32_t count, bool pending) {
    FindBoxItem* box = OfLevelScreen();
    return box && box->OnFindItem(count, pending);
  };
  // Without a widget, done is called directly, so the level flow that waits for it is not held up.
  parts.BoxCheckShowCollect = [](std::function<void()> done) {
    if (FindBoxItem* box = OfLevelScreen())
      box->CheckShowCollect(std::move(done));
    else if (done)
      done();
  };
  parts.BoxShowProgressUI = [](std::function<void()> done) {
    if (FindBoxItem* box = OfLevelScreen())
      box->ShowProgressUI(std::move(done));
    else if (done)
      done();
  };
  parts.BoxUpdateSlider = [] {
    if (FindBoxItem* box = OfLevelScreen()) box->UpdateSlider();
  };
}

}  // namespace game
