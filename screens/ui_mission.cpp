/*
 * Runs the mission panel from opening to close. ShowUI takes over the controller's mission list,
 * fills the rows and starts a coroutine that ticks the countdown. A claim goes through the shared
 * reward box: its payment callback records the claim, and its closing callback reads the state
 * back and either unlocks the panel or sinks the paid row. isCanClick stays false along that whole
 * path, which holds off a second claim, the close button and the back key. ShowUI has to run
 * before a claim, because it fills the ItemsPos and SortIndex that the sort indexes.
 */
#include "screens/ui_mission.h"

#include <algorithm>

#include "content/sound_manager.h"
#include "features/mission_controller.h"
#include "foundation/pv_log.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "interface/ui_manager.h"
#include "menu/menu_controller.h"
#include "screens/level_popups.h"
#include "screens/mission_menu_item.h"
#include "screens/ui_box.h"
#include "screens/ui_game_play.h"
#include "screens/ui_reward_tips_pop.h"

namespace game {

namespace {

// The claimed row sinks to the bottom slot in this time.
constexpr float kSortTime = 1.0f / 3.0f;

void ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

void UIMission::InstallHooks() {
  // When the panel cannot be made, the callback still runs at once, so whatever the caller queued
  // behind the panel goes on.
  MissionController::ShowPanel = [](std::function<void()> onCallback) {
    UIManager* ui = UIManager::Instance();
    UIMission* panel = ui ? ui->GetPanel<UIMission>("MissionPanel") : nullptr;
    if (!panel) {
      PVLog::LogError("MissionPanel could not be made");
      if (onCallback) onCallback();
      return;
    }
    panel->ShowUI(std::move(onCallback));
  };
  DirectorHooks::ShowMissionUI = [](std::function<void()> onCallback) {
    if (MissionController* missions = MissionController::Instance())
      missions->ShowMissionUI(std::move(onCallback));
    else if (onCallback)
      onCallback();
  };
  DirectorHooks::OnMissionUpdate = [](MissionType type, int32_t count) {
    if (MissionController* missions = MissionController::Instance())
      missions->OnMissionUpdate(type, count);
  };
  MissionMenuItem::InstallLevelScreenParts();
}

// bound_ keeps a repeated Start from adding a second close listener. The listener holds an engine
// Ref and tests it, so a late click on a destroyed panel does nothing.
void UIMission::Start() {
  if (bound_) return;
  bound_ = true;
  engine::Ref<UIMission> self(this);
  if (Closebtn)
    Closebtn->onClick.AddListener([self] {
      if (self) self->OnClickClose();
    });
  for (auto& row : Itemslist)
    if (row) row->owner = this;
}

void UIMission::ShowUI(std::function<void()> onCallback) {
  isShow = true;
  UIBase::ShowUI();
  if (PopObj) PopObj->SetActive(true);
  onCloseCallback = std::move(onCallback);
  isCanClick = true;

  // The template's row positions are the slots.
  if (ItemsPos.size() != Itemslist.size()) {
    // Read only while the sizes differ, normally at the first showing, when no row has moved yet.
    // Reading again later would take positions changed by SortMissionItems for the slots.
    ItemsPos.clear();
    for (auto& row : Itemslist)
      ItemsPos.push_back(row ? row->transform()->localPosition() : engine::Vec3{});
  }
  // SortIndex[i] is the slot that row i stands in. It restarts as 0, 1, 2 and so on, matching the
  // loop below that puts each row back in its own slot.
  SortIndex.clear();
  for (size_t i = 0; i < Itemslist.size(); ++i) SortIndex.push_back(static_cast<int32_t>(i));

  // Remembered for the whole showing, so that OnCloseUI releases the pause and the camera only if
  // this opening took them.
  overLevel_ = LevelPopups::LevelScreen() != nullptr;
  if (overLevel_) {
    LevelPopups::LevelScreen()->SetPauseState(true);
    if (CameraController* camera = CameraController::Instance()) camera->SetStopState(true);
  }

  MissionController* missions = MissionController::Instance();
  NextTime = missions ? missions->NextTime : TimeUtil::Now();
  curMissionDataList = missions ? missions->SortMissionData : decltype(curMissionDataList){};

  for (size_t i = 0; i < Itemslist.size(); ++i) {
    MissionItem* row = Itemslist[i].Get();
    if (!row) continue;
    row->owner = this;
    if (i >= curMissionDataList.size() || !curMissionDataList[i]) {
      row->gameObject()->SetActive(false);
      continue;
    }
    row->gameObject()->SetActive(true);
    engine::Transform* t = row->transform();
    // A move still running from an earlier showing would pull the row away from the slot set here.
    engine::Tweens::Kill(t);
    t->SetSiblingIndex(static_cast<int32_t>(i));
    t->SetLocalPosition(ItemsPos[i]);
    const auto& data = curMissionDataList[i];
    // missions cannot be null here: without a controller the list is empty and each row has been
    // hidden above.
    row->InitInfo(data, missions->getMissionInfoByType(data->mMissionType), true);
  }
  if (curMissionDataList.size() > Itemslist.size())
    PVLog::LogWarning("MissionPanel: " + std::to_string(curMissionDataList.size()) +
                      " missions for " + std::to_string(Itemslist.size()) + " rows");

  // A countdown from an earlier showing may still be waiting in its one-second pause; stopping it
  // keeps two from running together.
  if (timer_) StopRoutine(timer_);
  remainingtime = GetRemainingTime();
  IsShowTime = remainingtime > engine::TimeSpan::Zero();
  Tools::SetGroupState(TimeGroup.Get(), IsShowTime);
  if (IsShowTime) {
    if (TimeText) TimeText->SetText(TimeUtil::GetTimerString(remainingtime, true));
    timer_ = StartRoutine(updateTimer());
  }

  // Comes after the rows are filled, since they animate from the last shown values that this call
  // moves on.
  if (missions) missions->UpdateMissionLastValue();
}

// Clamped at zero: with NextTime at 10:00 and the clock at 10:05 the result is zero, not minus
// five minutes.
engine::TimeSpan UIMission::GetRemainingTime() const {
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

// Ends by itself at zero, where it also hides the time group, or at its next wake after OnCloseUI
// has cleared IsShowTime.
engine::Routine UIMission::updateTimer() {
  while (IsShowTime) {
    remainingtime = GetRemainingTime();
    if (remainingtime <= engine::TimeSpan::Zero()) {
      IsShowTime = false;
      Tools::SetGroupState(TimeGroup.Get(), false);
      co_return;
    }
    if (TimeText) TimeText->SetText(TimeUtil::GetTimerString(remainingtime, true));
    co_await engine::WaitForSeconds(1.0f);
  }
}

void UIMission::OnClickBox(engine::Transform* boxtra, MissionData& bonusData) {
  ButtonSound();
  TipsInfoPopup* bubble =
      UIRewardTipsPop::ToggleForBox(uiRewardTipsPop, transform(), bonusData.ID == curTipsShowID);
  // With no bubble to show, curTipsShowID keeps its earlier ID. A returned bubble implies that
  // uiRewardTipsPop is set, which the lines below rely on.
  if (!bubble) return;
  curTipsShowID = bonusData.ID;
  const std::vector<RewardItem> rewards = bonusData.GetRewards();
  uiRewardTipsPop->ShowTips(rewards, true, "");
  bubble->ShowTips(boxtra, {30, 0}, DirType::Right, static_cast<int32_t>(rewards.size()), true, 3,
                   nullptr, nullptr);
}

void UIMission::OnCliamMission(MissionItem* curitem, std::function<void()> onmidcall) {
  MissionController* missions = MissionController::Instance();
  if (!curitem || !curitem->curData || !missions || !isCanClick) return;
  isCanClick = false;
  // Shared ownership keeps the mission alive for the box callbacks, even if the row is given other
  // data meanwhile.
  const std::shared_ptr<MissionData> data = curitem->curData;
  const int32_t type = data->mMissionType;
  LiftCoins(true);

  UIManager* ui = UIManager::Instance();
  UIBox* box = ui ? ui->GetPanel<UIBox>("TopBoxPanel") : nullptr;
  engine::Ref<UIMission> self(this);
  engine::Ref<MissionItem> row(curitem);
  // Without a box nothing is paid or recorded, so the coin lift and the click lock are both undone
  // before leaving.
  if (!box) {
    PVLog::LogError("Mission claim: no reward box; the mission stays claimable");
    LiftCoins(false);
    UpdateMission(type);
    isCanClick = true;
    return;
  }
  box->ShowUI(
      "mission", curitem->curImage.Get(), data->GetRewards(), false, std::move(onmidcall),
      [self, row, data, type] {
        if (!self) return;
        self->LiftCoins(false);
        self->UpdateMission(type);
        // The payment may include coins, which can advance a coin mission shown in another row.
        self->UpdateMission(static_cast<int32_t>(MissionType::GetCoin));
        MissionController* m = MissionController::Instance();
        const MissionInfo* info = m ? m->getMissionInfoByType(type) : nullptr;
        // State 2 is what a recorded claim must have reached by now; the payment callback below
        // sets it through OnClaimMissionReward before the box closes.
        if (!info || info->curstate != 2) {
          // The box closed unpaid: the row offers the claim again.
          self->isCanClick = true;
          return;
        }
        if (self->overLevel_)
          if (MissionMenuItem* button = MissionMenuItem::OfLevelScreen()) button->OnMissionClaim();
        // The sort waits for as long as ShowMaskFinish reports, or starts with no delay if the row
        // is gone. The lock stays on meanwhile.
        const float flag = row ? row->ShowMaskFinish() : 0;
        Tools::StartDelayShow(self.Get(), flag, [self, data] {
          if (self) self->SortMissionItems(*data);
        });
      },
      [type](bool) {
        // Recorded in the same call as the payment.
        if (MissionController* m = MissionController::Instance()) m->OnClaimMissionReward(type);
        if (MenuController* menu = MenuController::Instance()) menu->UpdateMissionTips();
      });
}

// Moves the claimed row to the last shown slot and each row below it up by one. With four rows in
// slots {0,1,2,3}, claiming row 1 gives s = 1 and last = 3, so SortIndex becomes {0,3,1,2}.
// Claiming row 0 next gives {3,2,0,1}.
void UIMission::SortMissionItems(const MissionData& curdata) {
  int32_t claimed = -1;
  for (size_t i = 0; i < Itemslist.size(); ++i)
    if (Itemslist[i] && Itemslist[i]->curData && Itemslist[i]->curData->ID == curdata.ID)
      claimed = static_cast<int32_t>(i);
  const int32_t last = ShownRows() - 1;
  // A row that is not found or already stands last needs no move, so the panel unlocks at once.
  // This test also guards the index, as claimed may be -1.
  if (claimed < 0 || SortIndex[claimed] >= last) {
    isCanClick = true;
    return;
  }
  const int32_t s = SortIndex[claimed];
  for (size_t i = 0; i < Itemslist.size(); ++i)
    if (SortIndex[i] > s && SortIndex[i] <= last) --SortIndex[i];
  SortIndex[claimed] = last;
  for (size_t i = 0; i < Itemslist.size(); ++i) {
    MissionItem* row = Itemslist[i].Get();
    if (!row || !row->gameObject()->activeSelf()) continue;
    row->MoveTo(ItemsPos[SortIndex[i]], static_cast<int32_t>(i) == claimed, kSortTime);
  }
  engine::Ref<UIMission> self(this);
  // Clicks come back only when the rows have had time to arrive, so a new sort cannot start in the
  // middle of this one.
  Tools::StartDelayShow(this, kSortTime, [self] {
    if (self) self->isCanClick = true;
  });
}

void UIMission::UpdateMission(int32_t claimtype) {
  MissionController* missions = MissionController::Instance();
  const MissionInfo* info = missions ? missions->getMissionInfoByType(claimtype) : nullptr;
  if (!info) return;
  for (auto& row : Itemslist)
    if (row && row->gameObject()->activeSelf()) row->OnUpdateInfo(claimtype, info);
}

void UIMission::OnClickClose() {
  if (!isShow || !isCanClick) return;
  ButtonSound();
  CloseUI();
}

void UIMission::CloseUI() {
  if (uiRewardTipsPop && uiRewardTipsPop->tipsInfoPopUp) uiRewardTipsPop->tipsInfoPopUp->InitHide();
  UIBase::CloseUI();
}

void UIMission::OnCloseUI() {
  UIBase::OnCloseUI();
  if (!isShow) return;  // the close of this showing has run already
  isShow = false;
  IsShowTime = false;
  if (overLevel_) {
    if (UIGamePlay* screen = LevelPopups::LevelScreen()) screen->SetPauseState(false);
    if (CameraController* camera = CameraController::Instance()) camera->SetStopState(false);
  }
  if (MissionController* missions = MissionController::Instance()) missions->CheckRefresh();
  // Moved to a local and cleared before the call, because the callback may open the panel again
  // and store a new one, which clearing afterwards would wipe.
  auto done = std::move(onCloseCallback);
  onCloseCallback = nullptr;
  if (done) done();
}

void UIMission::ClickSystemBackBtn() {
  if (isShow && isCanClick) CloseUI();
}

// The smaller of both counts: six missions on five rows give 5, so the last slot is 4.
int32_t UIMission::ShownRows() const {
  return static_cast<int32_t>(std::min(curMissionDataList.size(), Itemslist.size()));
}

// Lifts the coin display of whichever screen lies below. If the level screen has gone since
// opening, the menu's display is used instead.
void UIMission::LiftCoins(bool lift) {
  if (overLevel_) {
    if (UIGamePlay* screen = LevelPopups::LevelScreen()) {
      screen->SetTopCoinState(lift, false, 0);
      return;
    }
  }
  if (MenuController* menu = MenuController::Instance()) {
    if (lift) menu->UpdateMissionTips();
    menu->SetTopCoinState(lift, true);
  }
}

}  // namespace game
