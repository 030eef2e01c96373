#pragma once
// What the device tells about itself beyond its screen and memory: the facts the tester's
// overlay lists. The desktop keeps these defaults; tests set them. The unique id is shown on
// the overlay and never logged.

#include <cstdint>
#include <string>

namespace engine {

struct DeviceInfo {
  std::string deviceUniqueId = "n/a";
  std::string deviceName = "desktop";
  std::string deviceType = "Desktop";
  std::string deviceModel = "PC";
  std::string processorType = "x86-64";
  int32_t processorCount = 1;
  std::string operatingSystemFamily = "Linux";
  std::string operatingSystem = "Linux";
  std::string batteryStatus = "Unknown";
  float batteryLevel = -1;  // 0 to 1; below 0 when unknown
  bool supportsAudio = true;
  bool supportsLocationService = false;
  bool supportsAccelerometer = false;
  bool supportsGyroscope = false;
  bool supportsVibration = false;

  static DeviceInfo& Current() {
    static DeviceInfo info;
    return info;
  }
};

}  // namespace engine
