/*
 * Holds one shared, writable set of facts, default-filled on first use.
 */
#include "engine/core/device.h"

namespace engine {

DeviceFacts& Device::Facts() {
  static DeviceFacts facts;
  return facts;
}

}  // namespace engine
