/*
 * Decodes WAV files to floats, mixes the playing sources into stereo and keeps an SDL audio queue
 * topped up. Open has to succeed before Update does anything. Update works out how many frames the
 * queue is short, hands Mix a zeroed buffer of that length and queues the result. Mix keeps one
 * voice per playing source between calls, so a clip carries on where the last buffer ended.
 */
#include "engine/present/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

#include "engine/anim/audio_source.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Walks the RIFF chunks and returns at the first "data" chunk that follows a "fmt " chunk; others
// are stepped over. A chunk that claims more bytes than remain fails the whole file.
std::shared_ptr<const AudioMixer::Samples> Decode(const std::vector<uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return nullptr;
  auto out = std::make_shared<AudioMixer::Samples>();
  int32_t bits = 0, format = 0;
  bool haveFormat = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = U32(b.data() + at + 4);
    const size_t body = at + 8;
    if (size > b.size() - body) return nullptr;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      format = U16(b.data() + body);
      out->channels = U16(b.data() + body + 2);
      out->frequency = static_cast<int32_t>(U32(b.data() + body + 4));
      bits = U16(b.data() + body + 14);
      haveFormat = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0 && haveFormat) {
      if (format != 1 || (bits != 8 && bits != 16) || out->channels < 1 || out->channels > 2 ||
          out->frequency < 1000 || out->frequency > 192000)
        return nullptr;
      // Counts single samples, not frames: 400 bytes of 16-bit stereo give 200 samples, or 100
      // frames. 16-bit values are signed, while 8-bit ones are unsigned with silence at 128.
      const size_t count = size / static_cast<size_t>(bits / 8);
      out->data.resize(count);
      for (size_t i = 0; i < count; ++i)
        out->data[i] =
            bits == 16
                ? static_cast<float>(static_cast<int16_t>(U16(b.data() + body + 2 * i))) / 32768.0f
                : (static_cast<float>(b[body + i]) - 128.0f) / 128.0f;
      return out;
    }
    // Chunk bodies are padded to an even length, so a size of 5 moves on by 6.
    at = body + size + (size & 1);
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<const AudioMixer::Samples> AudioMixer::Load(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const Samples>> cache;
  static std::set<std::string> failed;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // A path that failed once is not tried again, which keeps the error to one line.
  if (failed.count(path)) return nullptr;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  auto samples = in ? Decode(bytes) : nullptr;
  if (!samples) {
    failed.insert(path);
    Console::Error("Sound could not be read as PCM WAV: " + path);
    return nullptr;
  }
  return cache[path] = samples;
}

void AudioMixer::Mix(float* out, int32_t frames) {
  for (auto& [source, voice] : voices_) voice.seen = false;
  for (AudioSource* source : Runtime::Get().FindObjectsOfType<AudioSource>()) {
    if (!source->isActiveAndEnabled() || !source->isPlaying() || !source->clip ||
        source->clip->path.empty())
      continue;
    auto samples = Load(source->clip->path);
    if (!samples || samples->data.empty()) continue;
    const int32_t ch = samples->channels;
    const double length = static_cast<double>(samples->data.size() / static_cast<size_t>(ch));
    Voice& voice = voices_[source];
    // Follow the source: a voice more than 0.1 s away from it (new, restarted) jumps there.
    const double expected = static_cast<double>(source->time) * samples->frequency;
    // At 44100 Hz the tolerance is 4410 clip frames: with the source at 2 s (88200), a voice at
    // 86000 plays on undisturbed and one at 80000 jumps.
    if (!voice.seen && std::fabs(voice.position - expected) > 0.1 * samples->frequency)
      voice.position = expected;
    voice.seen = true;
    const float gain = source->mute ? 0.0f : source->volume();
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 and a 44100 Hz output gives 0.5, so
    // each clip frame is heard twice.
    const double step =
        static_cast<double>(samples->frequency) * std::max(0.0f, source->pitch) / rate_;
    if (gain <= 0 || step <= 0) {
      // A silent voice still advances, so it is in the right place when its volume returns.
      voice.position += step * frames;
      continue;
    }
    for (int32_t f = 0; f < frames; ++f) {
      if (voice.position >= length) {
        if (!source->loop) break;
        voice.position = std::fmod(voice.position, length);
      }
      const size_t i = static_cast<size_t>(voice.position);
      const float left = samples->data[i * static_cast<size_t>(ch)];
      const float right = ch > 1 ? samples->data[i * static_cast<size_t>(ch) + 1] : left;
      out[2 * f] += left * gain;
      out[2 * f + 1] += right * gain;
      voice.position += step;
    }
  }
  // The keys are raw pointers that are compared but not followed, so the entry of a source that
  // has stopped or is gone can simply be dropped here.
  std::erase_if(voices_, [](const auto& item) { return !item.second.seen; });
  for (int32_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Console::Warning(std::string("No sound: ") + SDL_GetError());
    return false;
  }
  started_ = true;
  SDL_AudioSpec want{};
  want.freq = mixer_.rate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // Allowing no changes makes SDL convert to the device's own format, so the mixer can rely on the
  // rate, float samples and two channels asked for.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    Console::Warning(std::string("No sound device: ") + SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Update() {
  if (device_ == 0) return;
  // About three frames ahead: enough to ride out a slow frame, short enough to follow fades.
  const uint32_t target = static_cast<uint32_t>(mixer_.rate() / 20) * 2 * sizeof(float);
  const uint32_t queued = SDL_GetQueuedAudioSize(device_);
  if (queued >= target) return;
  // At 44100 Hz the target is 2205 frames, or 17640 bytes; with 10000 queued, 7640 / 8 = 955
  // frames are mixed.
  const int32_t frames = static_cast<int32_t>((target - queued) / (2 * sizeof(float)));
  buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  mixer_.Mix(buffer_.data(), frames);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(buffer_.size() * sizeof(float)));
}

}  // namespace engine
