#include "foundation/api_level.h"

#include "engine/core/device.h"

namespace game {

int32_t GetAPILevel() { return engine::Device::ApiLevel(); }

}  // namespace game
