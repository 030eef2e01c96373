/*
 * Asks the host's activity for the API level, with 29 as the fallback.
 */
#include "foundation/api_level.h"

#include "engine/host/host.h"

namespace game {

int32_t GetAPILevel() {
  auto activity = engine::Host::Activity();
  return activity ? activity->CallInt("getAPILevel") : 29;
}

}  // namespace game
