#pragma once
// One phone of a table of device cases: a fresh engine on a device with these facts, whose
// host answers the API level.

#include <cstdint>
#include <memory>

#include "engine/core/device.h"
#include "engine/core/runtime.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"

namespace testing_support {

struct DeviceCase {
  int32_t api, screenHeight, memoryMB, graphicsMB;
};

inline std::shared_ptr<engine::ScriptedHost> StartOnDevice(const DeviceCase& d) {
  engine::Runtime::Get().Reset();
  engine::Device::Reset();
  auto host = std::make_shared<engine::ScriptedHost>();
  host->SetAnswer("getAPILevel", d.api);
  engine::Host::Install(host);
  engine::Device::Facts().screenHeight = d.screenHeight;
  engine::Device::Facts().systemMemoryMB = d.memoryMB;
  engine::Device::Facts().graphicsMemoryMB = d.graphicsMB;
  return host;
}

}  // namespace testing_support
