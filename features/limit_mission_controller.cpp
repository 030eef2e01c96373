#include "features/limit_mission_controller.h"

#include <string>
#include <vector>

#include "engine/core/console.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/time_util.h"

namespace game {

using LimitMissionMap = engine::OrderedMap<int32_t, SaveLimitMissionData>;

void LimitMissionController::PreLoadSaveProgressData() {
  IsOpening = false;
  SaveMissionDic.clear();
  auto* prefs = PlayerprefsManager::Instance();
  const std::string text = prefs->GetValueString(PrefsConstantVar::LimitMissionSaveData, "");
  if (!text.empty()) {
    auto read = MessageParser::ParseMessage<LimitMissionMap>(text, false, "LimitMission");
    if (read) {
      SaveMissionDic = std::move(*read);
    } else if (text != "null") {
      prefs->RemoveKey(PrefsConstantVar::LimitMissionSaveData);
    }
  }

  // A window does not close while the game is away; its end is judged here. An end that cannot
  // be read counts as passed, so a window never stays open for good.
  const engine::DateTime now = TimeUtil::Now();
  std::vector<int32_t> stopped;
  for (const auto& [level, record] : SaveMissionDic) {
    if (!record.isOpen) continue;
    auto end = engine::DateTime::ParseStored(record.TimeStr);
    if (!end || *end <= now) stopped.push_back(level);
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
