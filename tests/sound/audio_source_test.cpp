/*
 * Steps audio sources through frames of a chosen length to check when playback ends, wraps or
 * never begins, then checks clip lengths read from WAV files. One test builds small files byte by
 * byte in a temporary folder; the last reads the packaged sounds, found through an environment
 * variable, and needs no runtime fixture.
 */
#include "engine/anim/audio_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "tests/support/runtime_fixture.h"

namespace {

class AudioSourceTest : public testing_support::RuntimeTest {
 protected:
  engine::AudioSource* MakeSource() {
    return engine::GameObject::Create("Audio")->AddComponent<engine::AudioSource>();
  }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthThenStops) {
  auto* s = MakeSource();
  s->clip = engine::AudioClip::Make("beep", 0.45f);
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  // Four steps reach 0.4 s, still inside the 0.45 s clip. The fifth would reach 0.5 s, so the
  // source stops and its time goes back to 0. The end falls between two steps, so float rounding
  // cannot decide the result.
  Frames(4, 0.1f);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time, 0.4f, 1e-4);
  Frames(1, 0.1f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time, 0.0f);
}

TEST_F(AudioSourceTest, LoopsWrapPitchScalesAndNoClipNeverPlays) {
  auto* s = MakeSource();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  s->clip = engine::AudioClip::Make("loop", 0.25f);
  s->loop = true;
  s->pitch = 2;
  s->Play();
  Frames(4, 0.1f);  // double speed: 0.8 s into a 0.25 s loop
  EXPECT_TRUE(s->isPlaying());
  // Three whole loops take 0.75 s of the 0.8 s, which leaves 0.05 s.
  EXPECT_NEAR(s->time, 0.05f, 1e-4);
  // Volume is clamped to the range 0 to 1 at both ends.
  s->SetVolume(3);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  s->SetVolume(-1);
  EXPECT_FLOAT_EQ(s->volume(), 0.0f);
  // A looping source has no end of its own, so only the deactivation can have stopped it here.
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ReadsWavLengthAndRefusesOtherFiles) {
  auto dir = std::filesystem::temp_directory_path() / "spyglass_audio_test";
  std::filesystem::create_directories(dir);
  auto write = [](const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  };
  // WAV numbers are little-endian; shifting writes them so on any host: 8000 (0x1f40) becomes 40
  // 1f 00 00.
  auto le32 = [](uint32_t v) {
    return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24)};
  };
  auto le16 = [](uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
  // 8000 Hz, mono, 16 bit, 4000 frames: half a second.
  std::string fmt =
      "fmt " + le32(16) + le16(1) + le16(1) + le32(8000) + le32(16000) + le16(2) + le16(16);
  std::string data = "data" + le32(8000) + std::string(8000, '\0');
  // The RIFF size counts what follows it: 4 for "WAVE", 24 for the format chunk and 8008 for the
  // data chunk.
  write(dir / "half.wav", "RIFF" + le32(4 + fmt.size() + data.size()) + "WAVE" + fmt + data);
  // A header declaring more samples than the file holds: the length counts what is there.
  write(dir / "cut.wav", "RIFF" + le32(0xffffffff) + "WAVE" + fmt + "data" + le32(0xfffffff0) +
                             std::string(8000, '\0'));
  // With no format chunk before the data there is no sample rate to work out a length from.
  write(dir / "bad.wav", "RIFF" + le32(100) + "WAVEdata" + le32(0xffffffff));
  write(dir / "text.wav", "hello");

  auto clip = engine::AudioClip::LoadWav((dir / "half.wav").string());
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "half");
  EXPECT_NEAR(clip->length, 0.5f, 1e-5);
  auto cut = engine::AudioClip::LoadWav((dir / "cut.wav").string());
  ASSERT_TRUE(cut);
  EXPECT_NEAR(cut->length, 0.5f, 1e-5);
  EXPECT_FALSE(engine::AudioClip::LoadWav((dir / "bad.wav").string()));
  EXPECT_FALSE(engine::AudioClip::LoadWav((dir / "text.wav").string()));
  EXPECT_FALSE(engine::AudioClip::LoadWav((dir / "none.wav").string()));
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The clips made at build time are in the built-in resources and read as clips.
TEST(SoundResources, EveryDemoClipIsPackagedAndReads) {
  // The assertion must come before the string is built, since a std::string made from a null
  // pointer is undefined.
  const char* packaged = std::getenv("SPYGLASS_TEST_PACKAGED");
  ASSERT_NE(packaged, nullptr);
  std::string dir = std::string(packaged) + "/Resources/Sounds/";
  for (const char* name :
       {"bgm_main",        "ButtonClip",    "PopUpClip",     "MissClip",     "FindClip",
        "FlyCollectClip",  "NewAreaClip",   "MagnifierClip", "ResultClip",   "OpenEventBoxClip",
        "EventResultClip", "CountDownClip", "TimeOutClip",   "CoinFlyClip",  "ToolsGetClip",
        "GetBoxClip",      "BoxFlyClip",    "OpenBoxClip",   "FindCatClip0", "FindCatClip1",
        "FindCatClip2",    "MissCatClip",   "SliderCatClip", "BoxSliderClip"}) {
    auto clip = engine::AudioClip::LoadWav(dir + name + ".wav");
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->length, 0.05f) << name;
    EXPECT_LT(clip->length, 7.0f) << name;
  }
}

}  // namespace
