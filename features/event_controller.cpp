#include "features/event_controller.h"

#include <vector>

#include "content/native/firebase_manager.h"
#include "engine/data/date_time.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/saved_record.h"
#include "foundation/table_rows_modes.h"
#include "foundation/time_util.h"

namespace game {

namespace {

using EventSaveMap = engine::OrderedMap<std::string, SaveProgressEventData>;

// Whether the record's own window, repeated every year, runs at `now`. Texts that cannot be
// read never run.
bool WindowRuns(const SaveProgressEventData& record, engine::DateTime now) {
  if (!engine::DateTime::ParseStored(record.startTime) ||
      !engine::DateTime::ParseStored(record.endTime))
    return false;
  EventTimeTriggerData window;
  window.TimeID = record.eventid;
  window.StartTime = record.startTime;
  window.EndTime = record.endTime;
  return window.IsInTime(now);
}

}  // namespace

void EventController::PreLoadSaveProgressData() {
  SaveEventDic.clear();
  if (auto read = SavedRecord::Load<EventSaveMap>(PrefsConstantVar::EventSaveData, "Event"))
    SaveEventDic = std::move(*read);

  // A record lives only while its window runs; the next window starts without one.
  const engine::DateTime now = TimeUtil::Now();
  std::vector<std::string> dropped;
  for (const auto& [id, record] : SaveEventDic) {
    if (record.startTime.empty() || record.endTime.empty() || !WindowRuns(record, now))
      dropped.push_back(id);
  }
  if (dropped.empty()) return;
  for (const auto& id : dropped) {
    auto it = SaveEventDic.find(id);
    FirebaseManager::Instance()->RecordEventBox(it->second.eventid, it->second.curclaimBox);
    SaveEventDic.erase(id);
  }
  SaveEventData();
}

void EventController::SaveEventData() {
  auto* prefs = PlayerprefsManager::Instance();
  if (SaveEventDic.empty()) {
    prefs->RemoveKey(PrefsConstantVar::EventSaveData);
    return;
  }
  prefs->SetValueString(PrefsConstantVar::EventSaveData, MessageParser::ParseToString(SaveEventDic),
                        true);
}

const SaveProgressEventData* EventController::GetSaveData(const std::string& eventid) const {
  auto it = SaveEventDic.find(eventid);
  return it == SaveEventDic.end() ? nullptr : &it->second;
}

}  // namespace game
