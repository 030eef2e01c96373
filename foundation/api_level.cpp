#include "foundation/api_level.h"

#include "content/native/platform.h"

namespace game {

int32_t GetAPILevel() { return Platform::GetAPILevel(); }

}  // namespace game
