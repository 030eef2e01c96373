// The desktop mixer: what the audio sources hold (clip, volume, mute, loop, playing) is
// what is heard.

#include "engine/present/audio_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/anim/audio_source.h"
#include "engine/core/game_object.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// A mono 16-bit PCM WAV of `count` samples, all at `level` (-1..1).
std::string WriteWav(const std::filesystem::path& path, int32_t rate, int32_t count, float level) {
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) {
    // Lowest byte first, as WAV files store their numbers.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  // Two bytes a sample, so 80 samples make 160 bytes of data.
  const uint32_t data = static_cast<uint32_t>(count) * 2;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size field leaves out the first 8 bytes of the file. With 160 bytes of data it holds 196,
  // and the whole file is 204.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  // Format 1 is plain PCM, followed by one channel, the sample rate, the bytes per second, 2 bytes
  // per frame and 16 bits per sample.
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (int32_t i = 0; i < count; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(level * 32767)));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return path.string();
}

class AudioMixerTest : public testing_support::RuntimeTest {
 protected:
  // Makes a source that stays silent until Play() is called, since playOnAwake is switched off
  // before the clip is set.
  engine::AudioSource* Source(const std::string& wav, float volume, bool loop) {
    auto* s = engine::GameObject::Create("Audio")->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->clip = engine::AudioClip::LoadWav(wav);
    s->SetVolume(volume);
    s->loop = loop;
    return s;
  }
  // The buffer holds a left and a right value for each frame, so frame n starts at index 2 * n.
  std::vector<float> Mix(int32_t frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    mixer.Mix(out.data(), frames);
    return out;
  }
  testing_support::TempFolder folder;
  // The same rate as the test sounds, so one sample in the file is one frame in the output and
  // positions can be checked exactly.
  engine::AudioMixer mixer{8000};
};

TEST_F(AudioMixerTest, PlayingSourcesAddAtTheirVolumesOnBothSides) {
  auto* music = Source(WriteWav(folder.path() / "half.wav", 8000, 8000, 0.5f), 0.5f, true);
  auto* effect = Source(WriteWav(folder.path() / "tenth.wav", 8000, 8000, 0.1f), 1.0f, false);
  std::vector<float> silent = Mix(100);
  for (float v : silent) EXPECT_EQ(v, 0.0f);  // nothing plays yet
  music->Play();
  effect->Play();
  std::vector<float> both = Mix(100);
  // 0.5 at volume 0.5 gives 0.25, plus 0.1 at full volume makes 0.35. The mono sound is heard
  // alike on both sides.
  EXPECT_NEAR(both[0], 0.35f, 0.01f);
  EXPECT_NEAR(both[1], 0.35f, 0.01f);
  music->mute = true;
  EXPECT_NEAR(Mix(10)[0], 0.1f, 0.01f);
  music->mute = false;
  music->SetVolume(0.2f);  // a fade step is heard at once
  // 0.5 at volume 0.2 gives 0.1, plus the effect's 0.1.
  EXPECT_NEAR(Mix(10)[0], 0.2f, 0.01f);
  effect->Stop();
  EXPECT_NEAR(Mix(10)[0], 0.1f, 0.01f);
}

TEST_F(AudioMixerTest, AClipEndsUnlessItLoops) {
  const std::string wav = WriteWav(folder.path() / "short.wav", 8000, 80, 0.5f);  // 10 ms
  auto* once = Source(wav, 1.0f, false);
  once->Play();
  std::vector<float> out = Mix(200);
  // Frame 79 is the last of the 80 samples; frame 80 must already be silent.
  EXPECT_NEAR(out[2 * 79], 0.5f, 0.01f);
  EXPECT_EQ(out[2 * 80], 0.0f);
  EXPECT_EQ(out[2 * 199], 0.0f);
  once->Stop();
  auto* looped = Source(wav, 1.0f, true);
  looped->Play();
  out = Mix(200);
  EXPECT_NEAR(out[2 * 80], 0.5f, 0.01f);
  // Frame 199 lies in the third pass, at sample 199 - 160 = 39.
  EXPECT_NEAR(out[2 * 199], 0.5f, 0.01f);
}

TEST_F(AudioMixerTest, UnreadableSoundIsSilentAndSaidOnce) {
  std::ofstream(folder.path() / "bad.wav") << "not a sound";
  // A failed load gives null both times, but the second must not add another error line.
  EXPECT_EQ(engine::AudioMixer::Load((folder.path() / "bad.wav").string()), nullptr);
  EXPECT_EQ(engine::AudioMixer::Load((folder.path() / "bad.wav").string()), nullptr);
  EXPECT_EQ(console->Lines(engine::LogChannel::Error).size(), 1u);
}

}  // namespace
