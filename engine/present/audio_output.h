#pragma once
// Sound for the desktop: mixes every playing audio source of the loaded scenes (clip, volume,
// mute, pitch and loop as the sources hold them, so fades and music changes are heard as
// they happen) into an SDL audio queue once a frame. The sources' play positions lead: a
// voice that drifts from its source's time by more than a few frames (a restart, a seek)
// jumps to it. Without an audio device everything stays silent and nothing ever waits.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;

// The mixing itself, without a device (tests mix into a buffer).
class AudioMixer {
 public:
  explicit AudioMixer(int32_t rate = 44100) : rate_(rate) {}
  // Adds `frames` stereo frames (interleaved floats, -1..1) of every playing source.
  void Mix(float* out, int32_t frames);
  int32_t rate() const { return rate_; }

  // A clip's samples as floats, interleaved by its channels; none when the file is no
  // 8- or 16-bit PCM WAV (one error line per file).
  struct Samples {
    int32_t channels = 1;
    int32_t frequency = 44100;
    std::vector<float> data;
  };
  static std::shared_ptr<const Samples> Load(const std::string& path);

 private:
  struct Voice {
    double position = 0;  // in clip frames
    bool seen = false;
  };
  int32_t rate_;
  std::map<const AudioSource*, Voice> voices_;
};

class AudioOutput {
 public:
  ~AudioOutput();
  // Opens the default device; false (with one console line) when there is none.
  bool Open();
  bool IsOpen() const { return device_ != 0; }
  // Tops the queue up to a few frames ahead; call once a frame.
  void Update();

 private:
  uint32_t device_ = 0;
  bool started_ = false;
  AudioMixer mixer_;
  std::vector<float> buffer_;
};

}  // namespace engine
