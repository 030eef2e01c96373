#pragma once
// Inside the level screen's sources only: a part built by another piece, its call when set,
// else the console says once that it is missing and the caller takes its fallback.

#include <set>
#include <string>

#include "engine/core/resettable.h"
#include "foundation/pv_log.h"

namespace game::level_screen {

inline engine::Resettable<std::set<std::string>> toldMissing;

template <class F>
const F* Part(const F& slot, const char* name) {
  if (slot) return &slot;
  if (toldMissing->insert(name).second)
    PVLog::LogWarning("Level screen: no " + std::string(name) + " yet");
  return nullptr;
}

}  // namespace game::level_screen
