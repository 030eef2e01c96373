#include "engine/host/null_host.h"

namespace engine {

int64_t NullHost::DefaultAnswer(const std::string& method) {
  if (method == "internalGetTimeLeft") return -1;
  if (method == "getAPILevel") return 29;
  // No ad is ready, the network is unreachable, banner and notch are 0, permission state 0.
  return 0;
}

}  // namespace engine
