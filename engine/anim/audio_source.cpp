#include "engine/anim/audio_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/console.h"
#include "engine/core/time.h"

namespace engine {

namespace {

uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Console::Error("Audio clip not found: " + path);
    return nullptr;
  }
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    Console::Error("Audio clip is not a WAV file: " + path);
    return nullptr;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  bool haveFormat = false;
  // Walk the chunks; sizes come from the file, so each step is bounded by what is there.
  for (int guard = 0; guard < 64; ++guard) {
    unsigned char head[8];
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    uint32_t size = U32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
      format = U16(fmt);
      channels = U16(fmt + 2);
      rate = U32(fmt + 4);
      bits = U16(fmt + 14);
      haveFormat = true;
      in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFormat || format != 1 || channels == 0 || rate == 0 || bits == 0 || bits % 8) break;
      auto clip = std::make_shared<AudioClip>();
      clip->name = BaseName(path);
      clip->path = path;
      clip->frequency = static_cast<int32_t>(std::min<uint32_t>(rate, 1000000));
      clip->channels = channels;
      double frames = static_cast<double>(size) / (channels * (bits / 8));
      clip->length = static_cast<float>(frames / rate);
      return clip;
    } else {
      in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
    }
    if (!in) break;
  }
  Console::Error("Audio clip has no PCM data: " + path);
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(0.0f, lengthSeconds);
  return clip;
}

void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delaySeconds) {
  time = 0;
  paused_ = false;
  if (!clip) {
    playing_ = false;
    return;
  }
  playing_ = true;
  delay_ = std::max(0.0f, delaySeconds);
  playFrame_ = Time::FrameCount();
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Update() {
  if (!playing_ || paused_ || Time::FrameCount() == playFrame_) return;
  float step = Time::UnscaledDeltaTime();
  if (delay_ > 0) {
    float used = std::min(delay_, step);
    delay_ -= used;
    step -= used;
  }
  if (!clip) {
    playing_ = false;
    return;
  }
  time += step * std::max(0.0f, pitch);
  if (time >= clip->length) {
    if (loop && clip->length > 0) {
      time = std::fmod(time, clip->length);
    } else {
      playing_ = false;
      time = 0;
    }
  }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
