#pragma once
// Audio clips and sources, kept as state: what plays, how loud, whether it loops, and where
// it is. Headless runs advance the play position with the frames; the window plays them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

struct AudioClip {
  std::string name;
  float length = 0;  // seconds
  int32_t frequency = 44100;
  int32_t channels = 1;
  std::string path;  // the file it was read from, when any

  // Reads a PCM WAV file's header; none (with an error line) for anything else. The length
  // counts the sample bytes present, whatever the header declares.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
  // The same from bytes in memory (a bundle entry); none, without a line, for anything else.
  static std::shared_ptr<AudioClip> FromWav(std::string name, const std::vector<uint8_t>& bytes);
  // A clip of a given length with no file behind it (tests, generated sounds).
  static std::shared_ptr<AudioClip> Make(std::string name, float lengthSeconds);
};
using AudioClipRef = std::shared_ptr<AudioClip>;

class AudioSource : public Component {
 public:
  // Starts from the beginning (after the delay); nothing plays without a clip.
  void Play();
  void PlayDelayed(float delaySeconds);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_; }

  AudioClipRef clip;
  // 0 to 1; the setter clamps.
  float volume() const { return volume_; }
  void SetVolume(float v);
  bool loop = false;
  float pitch = 1;
  bool mute = false;
  bool playOnAwake = true;
  float spatialBlend = 0;  // 0: flat 2D sound
  // Play position in seconds.
  float time = 0;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  float volume_ = 1;
  bool playing_ = false;
  bool paused_ = false;
  float delay_ = 0;
  int64_t playFrame_ = -1;  // the position moves from the frame after Play
};

}  // namespace engine
