#pragma once
// The operating-system API level, in one place so the native host bridge can take it over.

#include <cstdint>

namespace game {

// The device's API level (29 when no native host answers).
int32_t GetAPILevel();

}  // namespace game
