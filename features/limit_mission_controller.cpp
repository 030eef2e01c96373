#include "features/limit_mission_controller.h"

#include <string>
#include <vector>

#include "engine/core/console.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/saved_record.h"
#include "foundation/time_util.h"

namespace game {

using LimitMissionMap = engine::OrderedMap<int32_t, SaveLimitMissionData>;

void LimitMissionController::PreLoadSaveProgressData() {
  IsOpening = false;
  SaveMissionDic.clear();
  if (auto read = SavedRecord::Load<LimitMissionMap>(PrefsConstantVar::LimitMissionSaveData,
                                                     "LimitMission"))
    SaveMissionDic = std::move(*read);

  // A window does not close while the game is away; its end is judged here. An end that cannot
  // be read counts as passed, so a window never stays open for good.
  const engine::DateTime now = TimeUtil::Now();
  std::vector<int32_t> stopped;
  for (const auto& [level, record] : SaveMissionDic) {
    if (!record.isOpen) continue;
    if (!SavedRecord::EndAhead(record.TimeStr, now)) stopped.push_back(level);
  }
  if (!stopped.empty()) {
    engine::Console::Info("Stop Time Out Limit Mission Data Count:" +
                          std::to_string(stopped.size()));
    for (int32_t level : stopped) SaveMissionDic.find(level)->second.isOpen = false;
    SaveMissionData();
  }
}

void LimitMissionController::SaveMissionData() {
  auto* prefs = PlayerprefsManager::Instance();
  if (SaveMissionDic.empty()) {
    prefs->RemoveKey(PrefsConstantVar::LimitMissionSaveData);
    return;
  }
  prefs->SetValueString(PrefsConstantVar::LimitMissionSaveData,
                        MessageParser::ParseToString(SaveMissionDic), true);
}

}  // namespace game
