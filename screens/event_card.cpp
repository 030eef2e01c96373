/*
 * Runs an event card from fill to end. UpdateInfo chooses running or waiting, sets the groups and
 * boxes, and calls the subclass through ShowState, FillTexts and, last, AfterFill. When time is
 * left it starts a routine that rewrites the remaining time until zero; then a waiting card fills
 * itself again and a running one reports through onEventEnd. The static helpers serve the pages
 * that hold the cards, including the director's slots, which AnswerDirector sets and LeaveDirector
 * empties.
 */
#include "screens/event_card.h"

#include "content/sound_manager.h"
#include "features/event_controller.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "screens/ui_event_pop.h"

namespace game {

namespace {

// A list may hold fewer groups than the three boxes the fill loops over; a missing one comes back
// as null instead of being read past the end.
engine::CanvasGroup* At(const std::vector<engine::Ref<engine::CanvasGroup>>& list, size_t i) {
  return i < list.size() ? list[i].Get() : nullptr;
}

}  // namespace

void EventCard::ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void EventCard::PlayEvent(std::shared_ptr<EventData> eventdata) {
  ButtonSound();
  if (GameManager* director = GameManager::Instance())
    director->BeforeEventStart(std::move(eventdata));
}

void EventCard::RefreshSubLevelOf(const std::shared_ptr<EventData>& eventdata) {
  if (!eventdata) return;
  if (EventController* events = EventController::Instance())
    events->RefreshSubLevelAndPredownload(*eventdata);
}

void EventCard::AnswerDirector(std::function<void()> updateInfo) {
  DirectorHooks::EventUpdateInfo = std::move(updateInfo);
  DirectorHooks::EventRefreshSubLevel = [](std::shared_ptr<EventData> e) { RefreshSubLevelOf(e); };
  DirectorHooks::EventPopShowUI = UIEventPop::Open;
}

// Empties the three slots together, so the leaving page's updateInfo is neither kept nor called
// afterwards.
void EventCard::LeaveDirector() {
  DirectorHooks::EventUpdateInfo = nullptr;
  DirectorHooks::EventRefreshSubLevel = nullptr;
  DirectorHooks::EventPopShowUI = nullptr;
}

int32_t EventCard::FillBoxTips(UIRewardTipsPop& pop, EventData& e, int32_t boxindex) {
  auto box = DataManager::GetEventBoxDataById(e.GetRewardID(boxindex));
  if (!box) {
    PVLog::LogError("Event " + e.ID + " has no box " + e.GetRewardID(boxindex));
    return -1;
  }
  const auto& rewards = box->GetRewards();
  // No catch-all background: a tap on another box moves the bubble, the same box closes it.
  pop.ShowTips(rewards, false, "");
  return static_cast<int32_t>(rewards.size());
}

void EventCard::Start() {
  // The listeners hold a Ref and test it on each click, so a click that arrives after the card is
  // gone does nothing.
  engine::Ref<EventCard> self(this);
  if (PlayBtn)
    PlayBtn->onClick.AddListener([self] {
      if (self) self->OnClickPlay();
    });
  // Each listener copies its own i, which becomes the box index from 0 that OnClickBox expects.
  for (size_t i = 0; i < BoxBtns.size() && i < 3; ++i)
    if (BoxBtns[i])
      BoxBtns[i]->onClick.AddListener([self, i] {
        if (self) self->OnClickBox(static_cast<int32_t>(i));
      });
}

bool EventCard::IsBoxClaimed(int32_t boxindex) const {
  if (!curData) return false;
  EventController* events = EventController::Instance();
  const SaveProgressEventData* record = events ? events->GetSaveData(curData->ID) : nullptr;
  // The stored record counts boxes from 1: box 0 of the card is asked for as 1.
  return record && record->IsClaimedBox(boxindex + 1);
}

void EventCard::UpdateInfo(std::shared_ptr<EventData> curdata) {
  boxStateList.clear();
  curData = std::move(curdata);
  // The old countdown has to stop before a new one starts, or two routines would write the same
  // texts.
  StopAllRoutines();
  if (!curData) {
    IsShowTime = false;
    curState = EventState::None;
    Tools::SetGroupState(curGroup.Get(), false);
    return;
  }
  const engine::DateTime now = TimeUtil::Now();
  const bool running = EventController::IsRunning(*curData);
  if (running) {
    curState = EventState::Start;
    endTime = curData->curTime->GetEndTime(now);
  } else {
    curState = EventState::WaitStart;
    // An event without a window never starts: nothing to count to.
    endTime = curData->curTime ? curData->curTime->GetNextStartTime(now) : now;
  }
  Tools::SetGroupState(StartGroup.Get(), running);
  Tools::SetGroupState(WaitGroup.Get(), !running);
  // The subclass steps run with curData set, since a fill without an event has already returned
  // above.
  ShowState(running);
  for (size_t i = 0; i < 3; ++i) {
    const bool claimed = IsBoxClaimed(static_cast<int32_t>(i));
    Tools::SetGroupState(At(BoxNormalGroups, i), !claimed);
    Tools::SetGroupState(At(BoxCompleteGroups, i), claimed);
    boxStateList.push_back(claimed);
  }
  if (eventNameText)
    ExpandMethod::SetText(eventNameText.Get(),
                          StrDictionary::GetDictionaryString(curData->mTitle, curData->mTitle));
  FillTexts();
  remainingtime = GetRemainingTime();
  // With no time left the routine is not started, so OnTimeFinished is not called from here. This
  // is the path of an event without a window, whose endTime is about now.
  if (remainingtime > engine::TimeSpan::Zero()) {
    IsShowTime = true;
    StartRoutine(updateTimer());
  } else {
    IsShowTime = false;
    SetTimeTexts("");
  }
  Tools::SetGroupState(curGroup.Get(), true);
  AfterFill();
}

engine::TimeSpan EventCard::GetRemainingTime() const {
  if (curState == EventState::End) return engine::TimeSpan::Zero();
  const engine::TimeSpan left = endTime - TimeUtil::Now();
  return left < engine::TimeSpan::Zero() ? engine::TimeSpan::Zero() : left;
}

engine::Routine EventCard::updateTimer() {
  // Each pass asks the clock again, so late wake-ups do not add up. With 2.4 s left the passes
  // show about 2.4, 1.4, 0.4 and 0; the loop ends one wait after the zero was shown.
  while (IsShowTime && remainingtime > engine::TimeSpan::Zero()) {
    remainingtime = GetRemainingTime();
    TimeUtil::GetTimerString1(remainingtime, timerText_);
    SetTimeTexts(timerText_);
    co_await engine::WaitForSeconds(1);
  }
  // A flag cleared from outside means the countdown was called off, so no end is reported.
  if (!IsShowTime) co_return;
  IsShowTime = false;
  SetTimeTexts("");
  // Must stay the last step: on a waiting card it leads to UpdateInfo, which stops all routines of
  // the card, this one included.
  OnTimeFinished();
}

void EventCard::SetTimeTexts(const std::string& text) {
  if (timeText) ExpandMethod::SetText(timeText.Get(), text);
  if (WaitTimeText) ExpandMethod::SetText(WaitTimeText.Get(), text);
}

void EventCard::OnTimeFinished() {
  if (curState == EventState::WaitStart)
    UpdateInfo(curData);  // its window has begun
  else
    OnEndInfo();
}

void EventCard::OnEndInfo() {
  // Set before the callback, so that GetRemainingTime already answers zero while the page handles
  // the end.
  curState = EventState::End;
  if (onEventEnd) onEventEnd(curData);
}

void EventCard::OnClickPlay() {
  if (curData && onClickPlay) onClickPlay(curData);
}

}  // namespace game
