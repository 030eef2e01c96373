// libFuzzer target for the picture decoder: any bytes must decode or be refused without a
// crash, a hang or an allocation beyond what the picture's size can need.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/content/picture.h"
#include "engine/core/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Console::SetStderrEnabled(false);  // refusals are answers here, not news
  const std::vector<uint8_t> bytes(data, data + size);
  auto texture = engine::DecodePicture("fuzz.png", bytes);
  if (texture && !texture->HasPixels()) __builtin_trap();
  return 0;
}
