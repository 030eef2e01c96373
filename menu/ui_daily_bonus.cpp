/*
 * Runs one showing of the seven-day login reward, from loading the stored position to paying and
 * closing. ShowUI has to come before a claim: it loads the sorted rows through ReadCycle, and the
 * tiles, highlight and click handlers then work from allBonusData and curDay. A day is 0-based in
 * curDay and in the store, but 1-based when handed to a tile. A claim pays either through
 * GameManager or through the box popup, and both paths end in CloseAfterClaim. The caller's
 * callback waits in onClosed_ until OnCloseUI takes it out and runs it.
 */
#include "menu/ui_daily_bonus.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "content/sound_manager.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "interface/ui_manager.h"
#include "menu/menu_controller.h"

namespace game {

namespace {

constexpr int32_t kCycleDays = 7;

PlayerprefsManager* Prefs() { return PlayerprefsManager::Instance(); }

// The stored due time; none when absent or unreadable (logged).
std::optional<engine::DateTime> StoredBonusTime() {
  const std::string text = Prefs()->GetValueString(PrefsConstantVar::BonusTime, "");
  if (text.empty()) return std::nullopt;
  auto time = engine::DateTime::ParseStored(text);
  if (!time)
    PVLog::LogWarning("Login bonus: unreadable BonusTime \"" + text + "\"; the bonus is due");
  return time;
}

// mBox counts from 1 while the lists count from 0, so mBox 3 picks parts[2]. Zero, a negative
// value or one past the list gives null, which callers must expect.
template <class T>
T* ByBox(std::vector<engine::Ref<T>>& parts, int32_t mBox) {
  if (mBox >= 1 && mBox <= static_cast<int32_t>(parts.size()))
    return parts[static_cast<size_t>(mBox - 1)].Get();
  return nullptr;
}

}  // namespace

void UIDailyBonus::InstallHooks() {
  // A hook that is already set is kept, so repeated calls change nothing.
  if (DirectorHooks::DailyBonusShowUI) return;
  DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) {
    UIManager* m = UIManager::Instance();
    auto* panel = m ? m->GetPanel<UIDailyBonus>("DailyBonusPanel") : nullptr;
    if (!panel) {
      PVLog::LogError("No panel DailyBonusPanel; the home chain goes on");
      if (closed) closed();
      return;
    }
    panel->ShowUI(std::move(closed));
  };
}

bool UIDailyBonus::IsDue() {
  auto stored = StoredBonusTime();
  return !stored || *stored <= TimeUtil::Now();
}

engine::DateTime UIDailyBonus::NextDueTime() {
  const engine::DateTime now = TimeUtil::Now();
  // A past or unreadable stored time is not returned, so the countdown always gets a target
  // computed from now or a later stored one.
  if (auto stored = StoredBonusTime(); stored && *stored > now) return *stored;
  return TimeUtil::GetNextRefreshTime(now);
}

void UIDailyBonus::Start() {
  // Binding twice would run each handler twice per tap, and the box button's bubble would open and
  // close again at once.
  if (buttonsBound_) return;
  buttonsBound_ = true;
  if (ClaimBtn) ClaimBtn->onClick.AddListener([this] { OnClickClaimBtn(); });
  if (BoxBtn) BoxBtn->onClick.AddListener([this] { OnClickBoxBtn(); });
}

bool UIDailyBonus::ReadCycle() {
  curDay = Prefs()->GetValueInt(PrefsConstantVar::BonusDay, 0);
  BonusGroup = Prefs()->GetValueInt(PrefsConstantVar::BonusGroup, 0);
  // Zero is the default for an absent key, so a first run lands here and stores group 1.
  if (BonusGroup == 0) {
    BonusGroup = 1;
    Prefs()->SetValueInt(PrefsConstantVar::BonusGroup, BonusGroup, true);
  }
  const RowList<DailyBonusData>* rows = DataManager::GetDailyBonusDataByGroup(BonusGroup);
  // This is also how the cycle wraps: day 7 stores group + 1 without checking that it exists, so
  // after a last group 4 the key holds 5, finds no rows here and goes back to 1.
  if (!rows || rows->empty()) {
    BonusGroup = 1;
    Prefs()->SetValueInt(PrefsConstantVar::BonusGroup, BonusGroup, true);
    rows = DataManager::GetDailyBonusDataByGroup(BonusGroup);
  }
  allBonusData.clear();
  if (rows)
    for (const auto& row : *rows)
      if (row) allBonusData.push_back(row);
  if (allBonusData.empty()) {
    PVLog::LogError("Login bonus: no DailyBonusData rows in group 1; the bonus is not shown");
    return false;
  }
  // Sorting works on the panel's own list, so the order of the shared table stays as it was. Rows
  // with equal mSort keep their table order.
  std::stable_sort(allBonusData.begin(), allBonusData.end(),
                   [](const auto& a, const auto& b) { return a->mSort < b->mSort; });
  if (static_cast<int32_t>(allBonusData.size()) != kCycleDays)
    PVLog::LogError("Login bonus: group " + std::to_string(BonusGroup) + " has " +
                    std::to_string(allBonusData.size()) + " rows, 7 expected");
  // OnClickClaimBtn indexes allBonusData with curDay unchecked and relies on this test. With 5
  // rows, a stored day 5 is refused although it is below 7. Only the member is reset; the stored
  // key changes at the next claim.
  if (curDay < 0 || curDay >= kCycleDays || curDay >= static_cast<int32_t>(allBonusData.size())) {
    PVLog::LogError("Login bonus: BonusDay " + std::to_string(curDay) + " is outside group " +
                    std::to_string(BonusGroup) + "; day 1 is offered");
    curDay = 0;
  }
  return true;
}

std::shared_ptr<DailyBonusData> UIDailyBonus::BoxRow() const {
  return allBonusData.size() >= static_cast<size_t>(kCycleDays)
             ? allBonusData[static_cast<size_t>(kCycleDays - 1)]
             : nullptr;
}

void UIDailyBonus::ShowUI(std::function<void()> onClosed) {
  onClosed_ = std::move(onClosed);
  if (!ReadCycle()) {
    // Nothing to claim: the chain must not wait on a panel that cannot close.
    if (auto done = std::exchange(onClosed_, nullptr)) done();
    return;
  }
  UIBase::ShowUI();
  NextTime = NextDueTime();
  IsClaimed = false;
  for (size_t i = 0; i < DayItems.size(); ++i) {
    if (!DayItems[i]) continue;
    // Tiles beyond the last row get a null row, and both day numbers are passed 1-based: with
    // curDay 2, the tile at index 2 receives 3 and 3.
    DayItems[i]->InitInfo(static_cast<int32_t>(i) + 1,
                          i < allBonusData.size() ? allBonusData[i] : nullptr, curDay + 1);
  }
  const std::shared_ptr<DailyBonusData> box = BoxRow();
  for (size_t k = 0; k < BoxGroups.size(); ++k)
    Tools::SetGroupState(BoxGroups[k].Get(), box && box->mBox == static_cast<int32_t>(k) + 1);
  for (auto& group : OpenBoxGroups) Tools::SetGroupState(group.Get(), false);
  if (box && !ByBox(BoxsImage, box->mBox))
    PVLog::LogError("Login bonus: no box picture for mBox " + std::to_string(box->mBox));
  Highlight();
  if (Day7Text)
    ExpandMethod::SetText(Day7Text.Get(),
                          StrDictionary::GetDictionaryString("1000002", "Day {0}", kCycleDays));
  IsShowTime = true;
  remainingtime = RemainingTime();
  // Stopping the earlier routine keeps a second ShowUI from leaving two countdowns writing the
  // same text.
  if (countdown_) StopRoutine(countdown_);
  countdown_ = StartRoutine(Countdown());
}

void UIDailyBonus::Highlight() {
  // One shared effect is moved onto the current day's tile, last among its siblings so that it
  // draws on top. Day index 6 has no such tile and uses the box's own effect instead.
  if (curDay != kCycleDays - 1) {
    DayBonusItem* tile = static_cast<size_t>(curDay) < DayItems.size()
                             ? DayItems[static_cast<size_t>(curDay)].Get()
                             : nullptr;
    if (DayClaimEffect && tile) {
      engine::Transform* fx = DayClaimEffect->transform();
      fx->SetParent(tile->transform(), false);
      fx->SetAsLastSibling();
      fx->SetLocalPosition({0, 0, 0});
    }
    Tools::SetParticleState(DayClaimEffect.Get(), tile != nullptr);
    Tools::SetParticleState(Day7Effect.Get(), false);
  } else {
    Tools::SetParticleState(Day7Effect.Get(), true);
    Tools::SetParticleState(DayClaimEffect.Get(), false);
  }
}

void UIDailyBonus::StopHighlights() {
  Tools::SetParticleState(DayClaimEffect.Get(), false);
  Tools::SetParticleState(Day7Effect.Get(), false);
}

engine::TimeSpan UIDailyBonus::RemainingTime() const {
  const engine::TimeSpan left = NextTime - TimeUtil::Now();
  return left < engine::TimeSpan() ? engine::TimeSpan() : left;
}

void UIDailyBonus::ShowRemaining() {
  if (TimeText)
    ExpandMethod::SetText(TimeText.Get(), TimeUtil::GetTimerString(remainingtime, true));
}

engine::Routine UIDailyBonus::Countdown() {
  // The time left is taken from the clock on each pass rather than counted down by one second, so
  // a late or skipped tick adds no drift. It also picks up a NextTime changed by a claim.
  while (IsShowTime && remainingtime > engine::TimeSpan()) {
    remainingtime = RemainingTime();
    ShowRemaining();
    co_await engine::WaitForSeconds(1);
  }
  remainingtime = engine::TimeSpan();
  ShowRemaining();
}

void UIDailyBonus::OnClickClaimBtn() {
  // The flag is set before anything is paid, so a second tap while the reward is still running
  // does nothing. ShowUI clears it.
  if (IsClaimed || allBonusData.empty()) return;
  IsClaimed = true;
  const std::shared_ptr<DailyBonusData> row = allBonusData[static_cast<size_t>(curDay)];
  const std::vector<RewardItem> rewards = row->GetRewards();
  const int32_t day = curDay;
  const int32_t group = BonusGroup;
  const bool dayseven = day == kCycleDays - 1;
  const engine::DateTime next = TimeUtil::GetNextRefreshTime(TimeUtil::Now());
  // The cycle's keys; written in the call that pays.
  auto writeKeys = [day, group, dayseven, next] {
    PlayerprefsManager* prefs = Prefs();
    prefs->SetValueInt(PrefsConstantVar::BonusDay, (day + 1) % kCycleDays, true);
    if (dayseven) prefs->SetValueInt(PrefsConstantVar::BonusGroup, group + 1, true);
    prefs->SetValueString(PrefsConstantVar::BonusTime, next.ToStoredString(), true);
  };
  // The callbacks test this reference before use, since they can run after the panel has been
  // destroyed.
  engine::Ref<UIDailyBonus> self(this);
  if (dayseven) {
    if (MenuController* menu = MenuController::Instance()) menu->SetTopCoinState(true, true);
    engine::Ref<engine::CanvasGroup> opened;
    if (engine::CanvasGroup* group7 = ByBox(OpenBoxGroups, row->mBox)) opened = group7;
    Tools::SetGroupState(ByBox(BoxGroups, row->mBox), false);
    auto done = [self] {
      if (MenuController* menu = MenuController::Instance()) menu->SetTopCoinState(false, true);
      if (self) self->CloseAfterClaim();
    };
    const bool shown = MenuBoxCalls::OpenBox(BoxOpening{
        .source = "calendar",
        .boxImage = ByBox(BoxsImage, row->mBox),
        .rewards = rewards,
        .onStartFly = [opened] { Tools::SetGroupState(opened.Get(), true); },
        .oncomplete = done,
        .onPaid = [writeKeys](bool) { writeKeys(); },
    });
    // Without a box nothing is paid or stored: the bonus is offered again.
    if (!shown) done();
  } else {
    // The keys go in before the payment starts, so the closing callback already finds the new day
    // and due time stored.
    writeKeys();
    GameManager* director = GameManager::Instance();
    DayBonusItem* tile = static_cast<size_t>(day) < DayItems.size()
                             ? DayItems[static_cast<size_t>(day)].Get()
                             : nullptr;
    // Rewards fly from the claimed tile, or from the panel itself when the template has no tile
    // for that day.
    const engine::Vec3 from = tile ? tile->transform()->position() : transform()->position();
    if (director)
      director->GetReward(
          rewards, from, nullptr,
          [self] {
            if (self) self->CloseAfterClaim();
          },
          "calendar", false, true);
    else {
      PVLog::LogError("Login bonus claimed without a director to pay it");
      CloseAfterClaim();
    }
  }
  // On day 7 the box may not have paid yet, leaving the old time in the store, so the value
  // computed above is used. On the other days the keys are already written and can be read back.
  NextTime = dayseven ? next : NextDueTime();
  for (auto& tile : DayItems)
    if (tile) tile->OnClaimDay(day + 1);
  StopHighlights();
}

void UIDailyBonus::CloseAfterClaim() { CloseUI(); }

void UIDailyBonus::OnClickBoxBtn() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // The bubble is created on the first tap and reused afterwards; InitHide puts it in its hidden
  // state before the toggle below looks at IsShowTips.
  if (!uiRewardTipsPop.popup) {
    uiRewardTipsPop = MenuBoxCalls::NewRewardTips(transform());
    if (uiRewardTipsPop.popup) uiRewardTipsPop.popup->InitHide();
  }
  TipsInfoPopup* bubble = uiRewardTipsPop.popup.Get();
  if (!bubble) return;
  if (bubble->IsShowTips) {
    bubble->CloseTips();
    return;
  }
  const std::shared_ptr<DailyBonusData> box = BoxRow();
  if (!box || !BoxBtn) return;
  const auto& rewards = box->GetRewards();
  if (uiRewardTipsPop.fill) uiRewardTipsPop.fill(rewards);
  bubble->ShowTips(BoxBtn->transform(), {30, 0}, DirType::Right,
                   static_cast<int32_t>(rewards.size()), true, 3, nullptr, nullptr);
}

void UIDailyBonus::CloseUI() {
  if (uiRewardTipsPop.popup) uiRewardTipsPop.popup->InitHide();
  UIBase::CloseUI();
}

void UIDailyBonus::OnCloseUI() {
  UIBase::OnCloseUI();
  IsShowTime = false;
  if (countdown_) StopRoutine(countdown_);
  // The callback runs last and its slot is emptied first. It may therefore show the panel again
  // without this close stopping the new countdown or dropping the new callback, and a repeated
  // close cannot run it twice.
  if (auto done = std::exchange(onClosed_, nullptr)) done();
}

}  // namespace game
