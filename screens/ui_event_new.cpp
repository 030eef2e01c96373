/*
 * Builds the list of event cards and routes their callbacks. UpdateInfo collects the controller's
 * page events, sorts them by one reading of the clock, has the wrap controller make the cards and
 * gives each card its callbacks; OnWrapMapItem then fills a card whenever the list assigns it a
 * position. The end of an event runs the whole rebuild again. A tapped box is remembered as event
 * ID plus box index, which decides whether the next tap is a repeat.
 */
#include "screens/ui_event_new.h"

#include "engine/ui/rect_transform.h"
#include "features/event_controller.h"
#include "foundation/game_define.h"
#include "foundation/time_util.h"
#include "interface/ui_manager.h"

namespace game {

void UIEventNew::Awake() {
  UIBase::Awake();
  relayoutListener_ = UIManager::OnRelayout().AddListener([this](engine::Vec2) {
    if (isShow) UpdateButtom();
  });
  EventCard::AnswerDirector([this] { UpdateInfo(); });
}

void UIEventNew::OnDestroy() {
  UIManager::OnRelayout().RemoveListener(relayoutListener_);
  EventCard::LeaveDirector();
}

void UIEventNew::ShowUI() {
  UIBase::ShowUI();
  isShow = true;
  UpdateInfo();
}

// Clearing isShow keeps a relayout from resizing the list while the page is closed.
void UIEventNew::CloseUI() {
  HideTips();
  isShow = false;
  UIBase::CloseUI();
}

UIEventNew::OrderKey UIEventNew::KeyOf(const EventData& e, engine::DateTime now) {
  OrderKey key;
  key.id = EventController::NumericId(e.ID);
  if (!e.curTime) {
    key.untilNext = engine::TimeSpan::MaxValue();  // never starts: last among the waiting
    return key;
  }
  key.running = e.curTime->IsInTime(now);
  key.untilNext = e.curTime->DeltaStartTime(now);
  return key;
}

// Two waiting events are compared in whole seconds, so starts 90.2 and 90.9 seconds away tie. A
// cycle, for example: running A (ID 5, next start in 10 s) precedes running B (ID 3, 30 s) by ID,
// B precedes waiting C (20 s) by time, and C precedes A by time. For that reason this must not be
// passed to std::sort, which needs a strict weak ordering.
bool UIEventNew::ComesBefore(const OrderKey& a, const OrderKey& b) {
  if (a.running && b.running) return a.id > b.id;
  if (!a.running && !b.running) {
    const int64_t perSecond = engine::TimeSpan::TicksPerSecond;
    return a.untilNext.Ticks() / perSecond < b.untilNext.Ticks() / perSecond;
  }
  return a.untilNext > b.untilNext;
}

void UIEventNew::SortEvents(std::vector<std::shared_ptr<EventData>>& events, engine::DateTime now) {
  std::vector<std::pair<OrderKey, std::shared_ptr<EventData>>> keyed;
  keyed.reserve(events.size());
  // Keys are computed once, so every comparison uses the same moment. Reading *e beside
  // std::move(e) works because the pointer is moved inside emplace_back, after KeyOf has returned.
  // Null entries are dropped.
  for (auto& e : events)
    if (e) keyed.emplace_back(KeyOf(*e, now), std::move(e));
  // Each card goes before the cards already placed that it comes before, scanning back.
  for (size_t i = 1; i < keyed.size(); ++i) {
    // The scan stops at the first earlier card that this one does not precede, even if it would
    // precede one further back. With A, B, C placed so far as A, B and C preceding only B, C moves
    // from 2 to 1.
    size_t j = i;
    while (j > 0 && ComesBefore(keyed[i].first, keyed[j - 1].first)) --j;
    if (j == i) continue;
    auto moved = std::move(keyed[i]);
    for (size_t k = i; k > j; --k) keyed[k] = std::move(keyed[k - 1]);
    keyed[j] = std::move(moved);
  }
  events.clear();
  for (auto& [key, e] : keyed) events.push_back(std::move(e));
}

void UIEventNew::UpdateInfo() {
  EventList.clear();
  if (EventController* events = EventController::Instance()) {
    events->CheckStartEvent();
    for (const auto& [page, e] : events->PageEventsDic)
      if (e) EventList.push_back(e);
  }
  SortEvents(EventList, TimeUtil::Now());
  // With no remembered box, the next tap counts as new even on the same event and index.
  curTipShowIndex = -1;
  HideTips();
  // OnWrapMapItem checks positions against MaxCount, so the count and the sorted list must be
  // ready before InitWarp receives the callback.
  MaxCount = static_cast<int32_t>(EventList.size());
  if (!curEventsWrapCon) return;
  ItemList = curEventsWrapCon->InitWarp<EventUIItemNew>(
      MaxCount, [this](int32_t w, int32_t r) { OnWrapMapItem(w, r); }, true);
  engine::Ref<UIEventNew> self(this);
  for (EventUIItemNew* card : ItemList) {
    if (!card) continue;
    card->onEventEnd = [self](std::shared_ptr<EventData> e) {
      if (self) self->OnEventEnd(std::move(e));
    };
    card->onClickPlay = [self](std::shared_ptr<EventData> e) {
      if (self) self->OnClickPlayEvent(std::move(e));
    };
    card->onClickBoxTips = [self](std::shared_ptr<EventData> e, engine::Transform* box, int32_t i) {
      if (self) self->OnClickBox(std::move(e), box, i);
    };
  }
  curEventsWrapCon->ResetPos(true);
  UpdateButtom();
}

void UIEventNew::UpdateButtom() {
  if (curEventsWrapCon)
    curEventsWrapCon->SetMaxAreaSize(curEventsWrapCon->MaxAreaSize + 200 +
                                     GameDefine::BannerHeight);
}

// The first index picks the recycled card in ItemList, the second the event in EventList;
// positions outside either list are ignored.
void UIEventNew::OnWrapMapItem(int32_t index, int32_t realIndex) {
  if (realIndex < 0 || realIndex >= MaxCount) return;
  if (index < 0 || index >= static_cast<int32_t>(ItemList.size())) return;
  if (EventUIItemNew* card = ItemList[static_cast<size_t>(index)])
    card->UpdateInfo(EventList[static_cast<size_t>(realIndex)]);
}

void UIEventNew::OnEventEnd(std::shared_ptr<EventData>) { UpdateInfo(); }

void UIEventNew::HideTips() {
  if (uiRewardTipsPop && uiRewardTipsPop->tipsInfoPopUp) uiRewardTipsPop->tipsInfoPopUp->InitHide();
}

void UIEventNew::OnClickBox(std::shared_ptr<EventData> curData, engine::Transform* boxtra,
                            int32_t boxindex) {
  if (!curData || !boxtra) return;
  // The index alone is not enough, since cards of different events can each have a box with that
  // index.
  const bool same = boxindex == curTipShowIndex && curData->ID == curTipID;
  TipsInfoPopup* bubble = UIRewardTipsPop::ToggleForBox(
      uiRewardTipsPop, TipsPoint ? TipsPoint.Get() : transform(), same);
  if (!bubble) return;
  curTipShowIndex = boxindex;
  curTipID = curData->ID;
  const int32_t count = EventCard::FillBoxTips(*uiRewardTipsPop, *curData, boxindex);
  if (count < 0) return;
  // The bubble lives in the page's tips layer, above the scrolling cards.
  if (auto* area = dynamic_cast<engine::RectTransform*>(TipsPoint.Get()))
    bubble->ShowLocalTips(boxtra, area, {-30, 0}, DirType::Left, count, true, 3, nullptr, nullptr);
  else
    bubble->ShowTips(boxtra, {-30, 0}, DirType::Left, count, true, 3, nullptr, nullptr);
}

void UIEventNew::OnClickPlayEvent(std::shared_ptr<EventData> eventdata) {
  EventCard::PlayEvent(std::move(eventdata));
}

void UIEventNew::RefreshSubLevel(std::shared_ptr<EventData> curData) {
  EventCard::RefreshSubLevelOf(curData);
}

}  // namespace game
