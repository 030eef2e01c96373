/*
 * Chooses the event each page shows, draws its sub-levels, steps a run through them and keeps a
 * stored progress record per event. CheckStartEvent attaches the chosen window as curTime, which
 * the running checks and the records depend on. InitPlayEvent sets up a run, FinisedEventLevel
 * advances it, and after the last sub-level OnFinishEvent records the result. Entry and finish
 * both go through TakeRecord, which makes or renews the record in SaveEventDic; SaveEventData
 * writes that map out.
 */
#include "features/event_controller.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "content/native/firebase_manager.h"
#include "content/resources_manager.h"
#include "engine/data/date_time.h"
#include "engine/data/parse.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/quality_manager.h"
#include "foundation/saved_record.h"
#include "foundation/time_util.h"

namespace game {

namespace {

using EventSaveMap = engine::OrderedMap<std::string, SaveProgressEventData>;

constexpr int32_t kNoTime = INT32_MAX;  // a record's best time while no run is finished

// Whether both texts of a window read; one that does not is logged once by the row itself.
bool Readable(EventTimeTriggerData& window) {
  window.StartDateTime();
  window.EndDateTime();
  return engine::DateTime::ParseStored(window.StartTime) &&
         engine::DateTime::ParseStored(window.EndTime);
}

bool Runs(EventTimeTriggerData& window, engine::DateTime now) {
  return Readable(window) && window.IsInTime(now);
}

// Whether the record's own window, repeated every year, runs at `now`.
bool WindowRuns(const SaveProgressEventData& record, engine::DateTime now) {
  // The stored texts go into a temporary row so that IsInTime judges a record as it judges the
  // table's rows.
  EventTimeTriggerData window;
  window.TimeID = record.eventid;
  window.StartTime = record.startTime;
  window.EndTime = record.endTime;
  return window.IsInTime(now);
}

bool RecordReadable(const SaveProgressEventData& record) {
  return engine::DateTime::ParseStored(record.startTime) &&
         engine::DateTime::ParseStored(record.endTime);
}

// A run's time in whole seconds, the fraction cut off; never outside 0 and the largest time.
int32_t WholeSeconds(float seconds) {
  // Written as a negation so that NaN also gives 0.
  if (!(seconds > 0)) return 0;
  // As a float the largest time rounds up to 2147483648, so anything below it fits the cast that
  // follows; 59.9 gives 59.
  if (seconds >= static_cast<float>(kNoTime)) return kNoTime;
  return static_cast<int32_t>(seconds);
}

// Needs curdata.curTime to be set; TakeRecord checks that first. The playstate of 1 stays until
// OnFinishEvent sets 2.
SaveProgressEventData FreshRecord(const EventData& curdata) {
  SaveProgressEventData record;
  record.eventid = curdata.ID;
  record.totalTime = kNoTime;
  record.startTime = curdata.curTime->StartTime;
  record.endTime = curdata.curTime->EndTime;
  record.curclaimBox = 0;
  record.playstate = 1;
  return record;
}

}  // namespace

// ---- stored progress ----

void EventController::PreLoadSaveProgressData() {
  SaveEventDic.clear();
  if (auto read = SavedRecord::Load<EventSaveMap>(PrefsConstantVar::EventSaveData, "Event"))
    SaveEventDic = std::move(*read);

  // A record lives only while its window runs; the next window starts without one.
  const engine::DateTime now = TimeUtil::Now();
  // IDs are collected first so that the map is not changed while the loop walks it.
  std::vector<std::string> dropped;
  for (const auto& [id, record] : SaveEventDic) {
    if (!RecordReadable(record)) {
      PVLog::LogError("Event record " + id + " has a window that cannot be read (\"" +
                      record.startTime + "\" to \"" + record.endTime + "\"); dropped");
      dropped.push_back(id);
    } else if (!WindowRuns(record, now)) {
      dropped.push_back(id);
    }
  }
  if (dropped.empty()) return;
  for (const auto& id : dropped) {
    auto it = SaveEventDic.find(id);
    // Reported before the erase, since the values come from the record itself.
    FirebaseManager::Instance()->RecordEventBox(it->second.eventid, it->second.curclaimBox);
    SaveEventDic.erase(id);
  }
  SaveEventData();
}

void EventController::SaveEventData() {
  auto* prefs = PlayerprefsManager::Instance();
  // With no records left the key is removed, so the next load does not find the old ones.
  if (SaveEventDic.empty()) {
    prefs->RemoveKey(PrefsConstantVar::EventSaveData);
    return;
  }
  prefs->SetValueString(PrefsConstantVar::EventSaveData, MessageParser::ParseToString(SaveEventDic),
                        true);
}

// The pointer leads into SaveEventDic, so a change made through it is kept once SaveEventData
// runs. It is null when the event has no record.
SaveProgressEventData* EventController::GetSaveData(const EventData& curdata) {
  return SaveEventDic.get(curdata.ID);
}

const SaveProgressEventData* EventController::GetSaveData(const std::string& eventid) const {
  return SaveEventDic.get(eventid);
}

// ---- page events ----

void EventController::CheckStartEvent() {
  PageEventsDic.clear();
  const engine::DateTime now = TimeUtil::Now();
  engine::OrderedMap<int32_t, RowList<EventTimeTriggerData>> pages;  // in order of appearance
  for (const auto& row : DataManager::GetEventTimeTriggerDataList())
    if (row) pages[row->mPage].push_back(row);

  for (auto& [page, rows] : pages) {
    // The page's first row decides for all its rows. A page is entered only together with a row,
    // so front() exists.
    const bool looping = rows.front()->IsLoop == 1;
    std::shared_ptr<EventTimeTriggerData> chosen;
    engine::TimeSpan chosenDelta;
    for (const auto& row : rows) {
      // A window whose texts do not read never runs and never starts.
      if (!Readable(*row)) continue;
      // A running window wins at once, even over a candidate chosen from an earlier row.
      if (row->IsInTime(now)) {
        chosen = row;
        break;
      }
      // On a page that does not loop, only a running window counts; without one the page gets no
      // event.
      if (!looping) continue;
      const engine::TimeSpan delta = row->DeltaStartTime(now);
      if (!chosen || delta < chosenDelta) {  // on equal times the earlier row stays
        chosen = row;
        chosenDelta = delta;
      }
    }
    if (!chosen) continue;
    auto event = DataManager::GetEventDataById(chosen->eventid);
    if (!event) {
      PVLog::LogError("EventTimeTriggerData ID:" + chosen->TimeID + " names no event \"" +
                      chosen->eventid + "\"");
      continue;
    }
    // Without this window IsRunning answers false and TakeRecord refuses to record.
    event->curTime = chosen;
    PageEventsDic.insert_or_assign(page, event);
  }
}

bool EventController::IsRunning(const EventData& curdata) {
  return curdata.curTime && Runs(*curdata.curTime, TimeUtil::Now());
}

// IDs are numeric texts; one that is not counts as 0.
int64_t EventController::NumericId(const std::string& id, const char* what) {
  if (auto n = engine::TryParseInt64(id)) return *n;
  PVLog::LogError(std::string(what) + " ID \"" + id + "\" is not a number; counted as 0");
  return 0;
}

std::shared_ptr<EventData> EventController::GetFirstOpenEvent() {
  for (const auto& [page, event] : PageEventsDic)
    if (event && IsRunning(*event)) return event;
  // With nothing running, the first page's event is returned all the same, so a caller must not
  // take the result as running. It is null when no page has an event.
  return PageEventsDic.empty() ? nullptr : PageEventsDic.begin()->second;
}

std::shared_ptr<EventData> EventController::GetFirstNewOpenEvent() {
  std::shared_ptr<EventData> best;
  int64_t bestId = 0;
  for (const auto& [page, event] : PageEventsDic) {
    if (!event || !IsRunning(*event)) continue;
    // Compared as numbers, so 10 beats 9, which a text comparison would reverse. On equal IDs the
    // earlier page stays.
    const int64_t id = NumericId(event->ID, "Event");
    if (!best || id > bestId) {
      best = event;
      bestId = id;
    }
  }
  if (best) return best;
  return PageEventsDic.empty() ? nullptr : PageEventsDic.begin()->second;
}

// ---- sub-levels ----

void EventController::RefreshSubLevel(const EventData& curdata) {
  RowList<EventLevelData> drawn;
  if (const auto* theme = DataManager::GetEventLevelDataByTheme(curdata.mThemeType))
    for (const auto& level : *theme)
      if (level) drawn.push_back(level);
  // The table's own list stays in table order; each draw works on a copy.
  const bool testLevel = IsTestLevelHook && (*IsTestLevelHook)();
  if (testLevel) {
    // A test run gets every level of the theme in ID order, and mAllLevel is not applied. Equal
    // IDs keep their table order.
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) {
      return NumericId(a->ID, "EventLevelData") < NumericId(b->ID, "EventLevelData");
    });
  } else {
    Tools::Shuffle(drawn);
    // A negative count becomes 0 here; cast directly it would turn into a huge size and keep
    // everything. With 12 levels and a count of 5, five stay; with 3 levels, all three stay.
    const size_t wanted = static_cast<size_t>(std::max(curdata.mAllLevel, 0));
    if (drawn.size() > wanted) drawn.resize(wanted);
  }
  if (drawn.empty())
    PVLog::LogError("Event " + curdata.ID + " has no sub-level: theme " +
                    std::to_string(curdata.mThemeType) + " has no levels");
  // Stored even when empty, because InitPlayEvent dereferences this entry right after a refresh.
  SubLevelDic.insert_or_assign(curdata.ID, std::move(drawn));
}

void EventController::RefreshSubLevelAndPredownload(const EventData& curdata) {
  // The draw comes first, since the sub-level whose assets are requested is taken from it.
  RefreshSubLevel(curdata);
  if (!QualityManager::IsAntiAliasing()) return;
  if (auto first = GetFirstSubLevel(curdata))
    if (ResourcesManager* resources = ResourcesManager::Instance())
      resources->CheckDownloadBundles(first->GetAssetNames(), true, nullptr);
}

std::shared_ptr<EventLevelData> EventController::GetFirstSubLevel(const EventData& curdata) const {
  const auto* drawn = SubLevelDic.get(curdata.ID);
  return drawn && !drawn->empty() ? drawn->front() : nullptr;
}

// ---- a run ----

void EventController::InitPlayEvent(std::shared_ptr<EventData> curdata) {
  if (!curdata) {
    PVLog::LogError("An event run was asked for without an event");
    return;
  }
  curEventData = std::move(curdata);
  curEventSubLevel = 0;
  curUsedTime = 0;
  const auto* drawn = SubLevelDic.get(curEventData->ID);
  // An existing draw is kept, so the run starts with the sub-level GetFirstSubLevel already gave.
  if (!drawn || drawn->empty()) RefreshSubLevel(*curEventData);
  // The run holds its own list, so a later refresh does not change the levels under it.
  curLevelDataList = *SubLevelDic.get(curEventData->ID);
}

std::shared_ptr<EventLevelData> EventController::GetCurEventLevelData() const {
  // After the last sub-level the index equals the list's size, and null then tells that the run is
  // over.
  if (curEventSubLevel < 0 || static_cast<size_t>(curEventSubLevel) >= curLevelDataList.size())
    return nullptr;
  return curLevelDataList[static_cast<size_t>(curEventSubLevel)];
}

std::shared_ptr<EventLevelData> EventController::GetNextEventLevelData() const {
  // Widened before adding, so the largest index cannot overflow.
  const int64_t next = static_cast<int64_t>(curEventSubLevel) + 1;
  if (next < 0 || static_cast<size_t>(next) >= curLevelDataList.size()) return nullptr;
  return curLevelDataList[static_cast<size_t>(next)];
}

bool EventController::CanStartCurEvent() const {
  return curEventData && GetCurEventLevelData() != nullptr;
}

// Ensures a record for the event's current window and tells through entry whether it was made,
// renewed or already there. On true, callers may dereference the SaveEventDic lookup unchecked; on
// false, entry is not set. Windows are told apart by the start text alone, so a changed end text
// keeps the old record. Saving is left to the callers.
bool EventController::TakeRecord(const EventData& curdata, Entry& entry) {
  if (!curdata.curTime) {
    PVLog::LogError("Event " + curdata.ID + " has no window; its progress is not recorded");
    return false;
  }
  SaveProgressEventData* record = SaveEventDic.get(curdata.ID);
  if (!record) {
    SaveEventDic.insert_or_assign(curdata.ID, FreshRecord(curdata));
    entry = Entry::Made;
  } else if (record->startTime != curdata.curTime->StartTime) {
    // The next window of the event starts afresh, boxes included; the old window's boxes are
    // reported as a closed window's are.
    FirebaseManager::Instance()->RecordEventBox(record->eventid, record->curclaimBox);
    *record = FreshRecord(curdata);
    entry = Entry::Renewed;
  } else {
    entry = Entry::Same;
  }
  return true;
}

void EventController::OnEnterEvent() {
  if (!curEventData) {
    PVLog::LogError("Event entry without a running event");
    return;
  }
  Entry entry;
  if (!TakeRecord(*curEventData, entry)) return;
  FirebaseManager* analytics = FirebaseManager::Instance();
  // A made or renewed record counts as the event's beginning and is saved at once, so entering
  // again in the same window does not report a second one.
  if (entry != Entry::Same) {
    SaveEventData();
    analytics->RecordEventBegin(curEventData.get());
    return;
  }
  const SaveProgressEventData& record = *SaveEventDic.get(curEventData->ID);
  // Re-entry is reported as a retry only after a finished run; coming back to an unfinished one
  // reports nothing.
  if (record.playstate == 2) analytics->RecordEventRetry(curEventData.get(), record.curclaimBox);
}

bool EventController::FinisedEventLevel(float totalTime) {
  // Replaced, not added up, so the caller passes the time of the whole run so far.
  curUsedTime = totalTime;
  ++curEventSubLevel;
  // With three sub-levels the index goes to 1, 2 and 3: the first two calls return false, the
  // third finishes the run. An empty list finishes on the first call.
  if (static_cast<size_t>(std::max(curEventSubLevel, 0)) < curLevelDataList.size()) return false;
  if (curEventData)
    OnFinishEvent(*curEventData, totalTime);
  else
    PVLog::LogError("An event sub-level ended without a running event");
  return true;
}

void EventController::OnFinishEvent(const EventData& curdata, float totaltime) {
  const int32_t seconds = WholeSeconds(totaltime);
  Entry entry;
  if (!TakeRecord(curdata, entry)) return;
  SaveProgressEventData& record = *SaveEventDic.get(curdata.ID);
  // Must come before playstate is set to 2, as the last argument is true only for the first finish
  // in this window.
  FirebaseManager::Instance()->RecordEventComplete(&curdata, seconds, record.playstate != 2);
  record.playstate = 2;
  // A fresh record holds the largest time, so the first finish always replaces it. Runs of 95.7,
  // 80.2 and 120 seconds leave 95, 80 and 80.
  record.totalTime = std::min(record.totalTime, seconds);
  SaveEventData();
}

void EventController::OnClaimEventBox(const EventData& curdata, int32_t box) {
  SaveProgressEventData* record = GetSaveData(curdata);
  if (!record) {
    PVLog::LogError("Box " + std::to_string(box) + " of event " + curdata.ID +
                    " claimed without a record; nothing stored");
    return;
  }
  // The record keeps just the highest box claimed: at 2, claims of 1 or 2 change nothing and write
  // nothing, while 3 raises it.
  if (record->curclaimBox >= box) return;
  record->curclaimBox = box;
  SaveEventData();
}

}  // namespace game
