#pragma once
// Facts about the device the game runs on. The desktop sets them from the window; tests set them.

#include <cstdint>

namespace engine {

struct DeviceFacts {
  int32_t systemMemoryMB = 4096;
  int32_t graphicsMemoryMB = 2048;
  int32_t screenWidth = 1080;
  int32_t screenHeight = 1920;
  float dpi = 440;
  // Operating-system API level; 29 when there is no native host to ask.
  int32_t apiLevel = 29;
  // Safe area (notch) insets in pixels.
  int32_t safeTop = 0;
  int32_t safeBottom = 0;
};

class Device {
 public:
  static DeviceFacts& Facts();
  static void Reset() { Facts() = DeviceFacts{}; }
  static int32_t SystemMemoryMB() { return Facts().systemMemoryMB; }
  static int32_t GraphicsMemoryMB() { return Facts().graphicsMemoryMB; }
  static int32_t ScreenWidth() { return Facts().screenWidth; }
  static int32_t ScreenHeight() { return Facts().screenHeight; }
  static float Dpi() { return Facts().dpi; }
  static int32_t ApiLevel() { return Facts().apiLevel; }
};

}  // namespace engine
