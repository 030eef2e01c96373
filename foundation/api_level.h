#pragma once
// The operating-system API level, as the native host reports it.

#include <cstdint>

namespace game {

// The device's API level (29 when no native host answers).
int32_t GetAPILevel();

}  // namespace game
