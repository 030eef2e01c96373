/*
 * Warns once per slot name that a director hook is empty, remembering reported names in a
 * resettable set.
 */
#include "gameplay/director_hooks.h"

#include <set>

#include "foundation/pv_log.h"

namespace game {

void DirectorHooks::Missing(const std::string& slot) {
  static engine::Resettable<std::set<std::string>> reported;
  if (reported->insert(slot).second)
    PVLog::LogWarning("Director: no answer for " + slot + " yet; using its fallback");
}

}  // namespace game
