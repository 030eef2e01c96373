#include "content/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "foundation/user_infor.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::AudioClip;
using engine::AudioClipRef;
using game::SoundManager;

class SoundManagerTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::Files::SetDataFolder(dir.path());
    engine::KeyValueStore::CloseShared();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    engine::KeyValueStore::CloseShared();
  }

  // The placed service as the start-up scene holds it, started.
  SoundManager* Place() {
    auto* go = engine::GameObject::Create("SoundManager");
    go->SetActive(false);
    auto* s = go->AddComponent<SoundManager>();
    s->bgm_main = AudioClip::Make("bgm_main", 30);
    s->ButtonClip = AudioClip::Make("ButtonClip", 0.1f);
    s->FindClip = AudioClip::Make("FindClip", 1);
    s->BoxSliderClip = AudioClip::Make("BoxSliderClip", 0.2f);
    for (int i = 0; i < 3; ++i)
      s->FindCatClips.push_back(AudioClip::Make("FindCatClip" + std::to_string(i), 0.3f));
    go->SetActive(true);
    Frames(1);
    return s;
  }
  std::vector<engine::AudioSource*> Playing(SoundManager* s, const AudioClipRef& clip) {
    std::vector<engine::AudioSource*> out;
    for (auto& c : s->m_SFXChannel)
      if (c && c->isPlaying() && c->clip == clip) out.push_back(c.Get());
    return out;
  }

  testing_support::TempFolder dir;
};

TEST_F(SoundManagerTest, MakesTenEffectChannelsAndALoopingMusicChannel) {
  auto* s = Place();
  EXPECT_EQ(s->m_SFXChannel.size(), 10u);
  ASSERT_TRUE(s->BgSource);
  EXPECT_TRUE(s->BgSource->loop);
  EXPECT_EQ(s->gameObject()->GetComponents<engine::AudioSource>().size(), 11u);
  for (auto& c : s->m_SFXChannel) {
    EXPECT_FALSE(c->isPlaying());
    EXPECT_FALSE(c->loop);
    EXPECT_EQ(c->spatialBlend, 0);
  }
  EXPECT_TRUE(s->SoundState);  // the stored switches (on when never set)
  EXPECT_TRUE(s->MusicState);
  // A second placed copy destroys itself; the first keeps its channels.
  auto* again = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  EXPECT_FALSE(again->IsAlive());
  EXPECT_EQ(SoundManager::Instance(), s);
}

TEST_F(SoundManagerTest, ChannelsAreReusedAndCappedPerClip) {
  auto* s = Place();
  // Ten copies of one clip play; the eleventh is dropped.
  for (int i = 0; i < 11; ++i) s->PlayFindSound();
  EXPECT_EQ(Playing(s, s->FindClip).size(), 10u);
  // All ten busy with it: another clip cuts the least recently used channel.
  engine::AudioSource* oldest = s->m_SFXChannel.front().Get();
  s->PlayButtonSound();
  EXPECT_EQ(oldest->clip, s->ButtonClip);
  EXPECT_EQ(s->m_SFXChannel.back().Get(), oldest);
  EXPECT_EQ(Playing(s, s->FindClip).size(), 9u);
}

TEST_F(SoundManagerTest, AnIdleChannelHoldingTheClipIsPreferred) {
  auto* s = Place();
  s->PlayFindSound();    // channel A
  s->PlayButtonSound();  // channel B
  engine::AudioSource* buttonChannel = s->m_SFXChannel.back().Get();
  Frames(12);  // the button clip (0.1 s) has ended, the find clip still plays
  ASSERT_FALSE(buttonChannel->isPlaying());
  // The front idle channels hold nothing; the one that held the button is taken again.
  s->PlayButtonSound();
  EXPECT_EQ(s->m_SFXChannel.back().Get(), buttonChannel);
  EXPECT_TRUE(buttonChannel->isPlaying());
  s->PlayBoxSliderSound();
  EXPECT_FLOAT_EQ(s->m_SFXChannel.back()->volume(), 0.5f);
}

TEST_F(SoundManagerTest, SoundSwitchGatesEveryEffect) {
  auto* s = Place();
  s->SetSoundState(false);
  s->PlayButtonSound();
  s->PlayFindSound();
  s->ShuffleCatSound();
  s->PlayFindCatSound();
  for (auto& c : s->m_SFXChannel) EXPECT_FALSE(c->isPlaying());
  s->SetSoundState(true);
  s->PlayButtonSound();
  EXPECT_EQ(Playing(s, s->ButtonClip).size(), 1u);
  // Switching off leaves what plays.
  s->SetSoundState(false);
  EXPECT_EQ(Playing(s, s->ButtonClip).size(), 1u);
}

TEST_F(SoundManagerTest, StoredSoundOffIsReadAtStart) {
  game::UserInfor::SetSound(false);
  auto* s = Place();
  EXPECT_FALSE(s->SoundState);
  s->PlayButtonSound();
  EXPECT_TRUE(Playing(s, s->ButtonClip).empty());
}

TEST_F(SoundManagerTest, FoundCatSoundsGoInOrderAndRestart) {
  auto* s = Place();
  s->PlayFindCatSound();  // no order built yet: nothing
  EXPECT_TRUE(Playing(s, s->FindCatClips[0]).empty());
  s->ShuffleCatSound();
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    s->PlayFindCatSound();
    order.push_back(s->m_SFXChannel.back()->clip->name);
    EXPECT_NEAR(s->m_SFXChannel.back()->volume(), 0.7f, 1e-6);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"FindCatClip0", "FindCatClip1", "FindCatClip2",
                                             "FindCatClip0"}));
  s->ShuffleCatSound();
  s->PlayFindCatSound();
  EXPECT_EQ(s->m_SFXChannel.back()->clip->name, "FindCatClip0");
}

TEST_F(SoundManagerTest, MusicFadesInAndOutWithTheSwitch) {
  auto* s = Place();
  s->PlayMainMusic();
  EXPECT_TRUE(s->BgSource->isPlaying());
  EXPECT_EQ(s->BgSource->clip, s->bgm_main);
  EXPECT_FLOAT_EQ(s->BgSource->volume(), 0);
  EXPECT_EQ(s->m_fadeMode, game::FadeMode::FadeIn);
  Frames(15);  // 0.25 s of fixed steps
  EXPECT_NEAR(s->BgSource->volume(), 0.5f, 0.05f);
  Frames(16);
  EXPECT_FLOAT_EQ(s->BgSource->volume(), 1);
  EXPECT_EQ(s->m_fadeMode, game::FadeMode::None);
  // The same request again does nothing.
  s->PlayMainMusic();
  EXPECT_EQ(s->m_fadeMode, game::FadeMode::None);

  s->SetMusicState(false);
  EXPECT_EQ(s->PreBgID, -1);
  Frames(15);
  EXPECT_TRUE(s->BgSource->isPlaying());
  EXPECT_NEAR(s->BgSource->volume(), 0.5f, 0.05f);
  Frames(20);
  EXPECT_FALSE(s->BgSource->isPlaying());
  // Off: no request starts the music.
  s->PlayMainMusic();
  EXPECT_FALSE(s->BgSource->isPlaying());
  s->SetMusicState(true);
  EXPECT_TRUE(s->BgSource->isPlaying());
  EXPECT_EQ(s->m_fadeMode, game::FadeMode::FadeIn);
}

TEST_F(SoundManagerTest, ANewMusicRequestCancelsARunningFadeDown) {
  auto* s = Place();
  s->PlayMainMusic();
  Frames(40);
  s->StopBGM(0.5f, 0);
  Frames(10);
  float mid = s->BgSource->volume();
  EXPECT_GT(mid, 0.2f);
  EXPECT_LT(mid, 1.0f);
  // Back on before the fade-down ends: the music cross-fades back and is not stopped.
  s->PlayMainMusic();
  EXPECT_EQ(s->m_fadeMode, game::FadeMode::FadeOut);
  EXPECT_FLOAT_EQ(s->CurVolume, mid);
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    ASSERT_TRUE(s->BgSource->isPlaying()) << "frame " << i;
  }
  EXPECT_EQ(s->BgSource->clip, s->bgm_main);
  EXPECT_FLOAT_EQ(s->BgSource->volume(), 1);
}

TEST_F(SoundManagerTest, StopToAQuietVolumeKeepsPlaying) {
  auto* s = Place();
  s->PlayMainMusic();
  Frames(40);
  s->StopBGM(0.2f, 0.3f);
  Frames(30);
  EXPECT_TRUE(s->BgSource->isPlaying());  // above 0.1 the channel is not stopped
  EXPECT_NEAR(s->BgSource->volume(), 0.3f, 0.06f);
  s->StopBGM(0, 0);  // no fade time: stops at the next frame
  Frames(1);
  EXPECT_FALSE(s->BgSource->isPlaying());
}

}  // namespace
