// libFuzzer target for the WAV readers: the bundle's (bytes in memory) and the file's must
// agree on every input, and neither may crash, hang or claim more samples than the bytes hold.
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/audio_source.h"
#include "engine/core/console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = [] {
    engine::Console::SetStderrEnabled(false);
    return memfd_create("fuzz.wav", 0);
  }();
  const std::vector<uint8_t> bytes(data, data + size);
  auto fromBytes = engine::AudioClip::FromWav("fuzz", bytes);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
    return 0;
  auto fromFile = engine::AudioClip::LoadWav("/proc/self/fd/" + std::to_string(fd));
  if (static_cast<bool>(fromBytes) != static_cast<bool>(fromFile)) __builtin_trap();
  if (!fromBytes) return 0;
  if (fromBytes->length != fromFile->length || fromBytes->channels != fromFile->channels ||
      fromBytes->frequency != fromFile->frequency)
    __builtin_trap();
  // No more seconds than the bytes present hold (a frame takes a byte at least, a second one
  // frame at least).
  if (!(fromBytes->length >= 0) || fromBytes->length > static_cast<float>(size)) __builtin_trap();
  return 0;
}
