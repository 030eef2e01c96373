/*
 * Logs a warning the first time each slot name is reported missing and ignores repeats.
 */
#include "gameplay/map_links.h"

#include <set>

#include "foundation/pv_log.h"

namespace game {

namespace {
engine::Resettable<std::set<std::string>> told;
}

void MapLinks::Missing(const std::string& slot) {
  if (told.get().insert(slot).second) PVLog::LogWarning(slot + " not linked to the map yet");
}

}  // namespace game
