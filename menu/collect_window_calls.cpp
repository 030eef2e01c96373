/*
 * Warns about an unfilled slot the first time its name is reported; repeats stay silent.
 */
#include "menu/collect_window_calls.h"

#include <set>

#include "foundation/pv_log.h"

namespace game {

void CollectWindowLinks::Missing(const std::string& slot) {
  static engine::Resettable<std::set<std::string>> told;
  if (told.get().insert(slot).second) PVLog::LogWarning(slot + " not linked to the album yet");
}

}  // namespace game
