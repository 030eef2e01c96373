/*
 * Works out the format and duration of WAV data and keeps the playback clock of a source; the
 * samples themselves are not stored. LoadWav and FromWav each hand ReadWav a callback for their
 * kind of input, and ClipOf turns the facts it finds into a clip. Play and PlayDelayed arm the
 * clock, then Update uses up the delay, advances the time and wraps or stops at the clip's length.
 */
#include "engine/anim/audio_source.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/console.h"
#include "engine/core/time.h"

namespace engine {

namespace {

// Assembles little-endian bytes whatever the host's order: 44 AC 00 00 in hex gives 44100. The top
// byte is made unsigned before the shift so that it cannot overflow an int.
uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// "sfx/door.open.wav" gives "door.open": only the last extension is cut, and only '/' separates
// folders.
std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

struct WavFacts {
  uint16_t channels = 0;
  uint16_t bits = 0;
  uint32_t rate = 0;
  uint64_t dataBytes = 0;  // the sample bytes present, never more than the source holds
};

enum class WavResult { Ok, NotWav, NoPcm };

// Walks the chunks of a WAV of `total` bytes; `read(offset, out, n)` copies n bytes or fails.
// Sizes come from the source, so each step is bounded by what is there, and the declared
// data size counts only as far as the source goes (a cut-short file plays what it holds).
template <class Read>
WavResult ReadWav(uint64_t total, Read read, WavFacts* facts) {
  unsigned char riff[12];
  if (total < 12 || !read(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0) {
    return WavResult::NotWav;
  }
  uint16_t format = 0;
  bool haveFormat = false;
  uint64_t at = 12;
  // The chunk count is capped, and a chunk is looked at only if its 8 byte header fits in the
  // source.
  for (int guard = 0; guard < 64 && at + 8 <= total; ++guard) {
    unsigned char head[8];
    if (!read(at, head, 8)) break;
    const uint32_t size = U32(head + 4);
    const uint64_t body = at + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !read(body, fmt, 16)) break;
      format = U16(fmt);
      facts->channels = U16(fmt + 2);
      facts->rate = U32(fmt + 4);
      facts->bits = U16(fmt + 14);
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      // The format chunk must come before the data, and only format 1, plain PCM, in whole bytes
      // is accepted. Refusing zeros here keeps the divisions in ClipOf valid.
      if (!haveFormat || format != 1 || facts->channels == 0 || facts->rate == 0 ||
          facts->bits == 0 || facts->bits % 8 != 0) {
        break;
      }
      // The loop condition ensures body <= total, so the subtraction cannot wrap.
      facts->dataBytes = std::min<uint64_t>(size, total - body);
      return WavResult::Ok;
    }
    // Chunks are padded to an even size: one of 5 bytes moves on by 8 + 5 + 1 = 14. The 64-bit
    // offset keeps a huge declared size from wrapping back.
    at = body + size + (size & 1);
  }
  return WavResult::NoPcm;
}

std::shared_ptr<AudioClip> ClipOf(const WavFacts& facts, std::string name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  // The cap affects only the reported frequency; the length below uses the full rate.
  clip->frequency = static_cast<int32_t>(std::min<uint32_t>(facts.rate, 1000000));
  clip->channels = facts.channels;
  // A frame is one sample for every channel. For 16-bit stereo at 44100 Hz, 176400 bytes / 4 =
  // 44100 frames, or 1 second.
  const double frames =
      static_cast<double>(facts.dataBytes) / (uint32_t{facts.channels} * (facts.bits / 8u));
  clip->length = static_cast<float>(frames / facts.rate);
  return clip;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    Console::Error("Audio clip not found: " + path);
    return nullptr;
  }
  // The file was opened at its end, so the position is its size. A failed query gives a negative
  // value, which is passed on as an empty source.
  const std::streamoff total = in.tellg();
  auto read = [&in](uint64_t offset, unsigned char* out, size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
  };
  WavFacts facts;
  switch (ReadWav(total > 0 ? static_cast<uint64_t>(total) : 0, read, &facts)) {
    case WavResult::NotWav:
      Console::Error("Audio clip is not a WAV file: " + path);
      return nullptr;
    case WavResult::NoPcm:
      Console::Error("Audio clip has no PCM data: " + path);
      return nullptr;
    case WavResult::Ok:
      break;
  }
  auto clip = ClipOf(facts, BaseName(path));
  clip->path = path;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const std::vector<uint8_t>& bytes) {
  auto read = [&bytes](uint64_t offset, unsigned char* out, size_t n) {
    // Compared in two steps because offset + n could overflow.
    if (offset > bytes.size() || n > bytes.size() - offset) return false;
    std::memcpy(out, bytes.data() + offset, n);
    return true;
  };
  WavFacts facts;
  // Unlike LoadWav this logs nothing; the caller sees only null.
  if (ReadWav(bytes.size(), read, &facts) != WavResult::Ok) return nullptr;
  return ClipOf(facts, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->length = std::max(0.0f, lengthSeconds);
  return clip;
}

// NaN is tested first because clamp would let it through.
void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void AudioSource::Awake() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Play() { PlayDelayed(0); }

// Restarts from the beginning even if already playing or paused. Without a clip the source simply
// ends up stopped.
void AudioSource::PlayDelayed(float delaySeconds) {
  time = 0;
  paused_ = false;
  if (!clip) {
    playing_ = false;
    return;
  }
  playing_ = true;
  delay_ = std::max(0.0f, delaySeconds);
  // Remembered so that Update skips this frame, whose delta time had passed before playback was
  // asked for.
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
    // Only the part of the step beyond the delay is played: with 0.01 left and a step of 0.016,
    // the clip advances by 0.006.
    float used = std::min(delay_, step);
    delay_ -= used;
    step -= used;
  }
  if (!clip) {
    playing_ = false;
    return;
  }
  // A negative pitch counts as 0, so the position holds still and never runs backwards.
  time += step * std::max(0.0f, pitch);
  if (time >= clip->length) {
    // A clip of length 0 ends here even when looping, which also keeps fmod from dividing by zero.
    if (loop && clip->length > 0) {
      // Keeps the overshoot so that loops stay in time: 2.3 in a 2 second clip becomes 0.3.
      time = std::fmod(time, clip->length);
    } else {
      playing_ = false;
      time = 0;
    }
  }
}

// Stop also rewinds, so enabling the source again does not resume the old position.
void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
