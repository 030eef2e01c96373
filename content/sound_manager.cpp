/*
 * Plays sound effects on a pool of reusable audio sources and music on one looping source. The
 * named effects pass the SoundState switch and end in PlaySoundEffect, which picks a channel from
 * the pool. A music request records its id in PreBgID and sets the fade fields, and FixedUpdate
 * then carries out the fades and the clip change over later ticks. Stopping uses the FadeDown
 * routine instead; both paths share CurVolume and MinVolume, so starting one cancels the other.
 */
#include "content/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "foundation/user_infor.h"

namespace game {

void SoundManager::Awake() {
  SingletonDontDestoryScene<SoundManager>::Awake();
  if (!IsInit()) return;  // a later copy, already on its way out
  for (int32_t i = 0; i < std::max(0, m_SFXChannelsCount); ++i) {
    auto* channel = gameObject()->AddComponent<engine::AudioSource>();
    channel->playOnAwake = false;
    channel->spatialBlend = 0;
    channel->loop = false;
    m_SFXChannel.emplace_back(channel);
  }
  auto* music = gameObject()->AddComponent<engine::AudioSource>();
  music->playOnAwake = false;
  music->spatialBlend = 0;
  music->loop = true;
  BgSource = music;
}

// Both switches default to off, so music asked for before this runs is dropped; PreBgID is left
// alone then, and the same track can be asked for again.
void SoundManager::Start() {
  SoundState = UserInfor::Sound();
  MusicState = UserInfor::Music();
}

// ---- effects ----

void SoundManager::Effect(const engine::AudioClipRef& clip, float vol) {
  if (!SoundState) return;
  // A negative vol means the shared volume; a given one, such as the 0.5 of the box slider, is
  // used as it is and not scaled.
  PlaySoundEffect(clip, vol < 0 ? volume : vol, false, 0, 10, 1);
}

void SoundManager::PlayButtonSound() { Effect(ButtonClip); }
void SoundManager::PlayPopUpSound() { Effect(PopUpClip); }
void SoundManager::PlayMissSound() { Effect(MissClip); }
void SoundManager::PlayMissCatSound() { Effect(MissCatClip); }
void SoundManager::PlaySliderCatSound() { Effect(SliderCatClip); }
void SoundManager::PlayBoxSliderSound() { Effect(BoxSliderClip, 0.5f); }
void SoundManager::PlayFindSound() { Effect(FindClip); }
void SoundManager::PlayFlyCollectSound() { Effect(FlyCollectClip); }
void SoundManager::PlayNewAreaSound() { Effect(NewAreaClip); }
void SoundManager::PlayMagnifierSound() { Effect(MagnifierClip); }
void SoundManager::PlayResultSound() { Effect(ResultClip); }
void SoundManager::PlayOpenEventBoxSound() { Effect(OpenEventBoxClip); }
void SoundManager::PlayGetBoxSound() { Effect(GetBoxClip); }
void SoundManager::PlayBoxFlySound() { Effect(BoxFlyClip); }
void SoundManager::PlayBoxOpenSound() { Effect(OpenBoxClip); }
void SoundManager::PlayEventResultSound() { Effect(EventResultClip); }
void SoundManager::PlayTimeOutSound() { Effect(TimeOutClip); }
void SoundManager::PlayCountDownSound() { Effect(CountDownClip); }
void SoundManager::PlayCoinFlySound() { Effect(CoinFlyClip); }
void SoundManager::PlayToolGetSound() { Effect(ToolsGetClip); }

// Plays the next entry of the order at 70% of volume and wraps at the end: three entries give 0,
// 1, 2, 0. An empty order stays silent until ShuffleCatSound fills it.
void SoundManager::PlayFindCatSound() {
  if (!SoundState || findCatindex.empty()) return;
  if (curCatIndex < 0 || curCatIndex >= static_cast<int32_t>(findCatindex.size())) curCatIndex = 0;
  int32_t clipIndex = findCatindex[curCatIndex];
  if (clipIndex >= 0 && clipIndex < static_cast<int32_t>(FindCatClips.size()))
    PlaySoundEffect(FindCatClips[clipIndex], volume * 0.7f, false, 0, 10, 1);
  curCatIndex = (curCatIndex + 1) % static_cast<int32_t>(findCatindex.size());
}

void SoundManager::ShuffleCatSound() {
  if (findCatindex.empty())
    for (int32_t i = 0; i < static_cast<int32_t>(FindCatClips.size()); ++i)
      findCatindex.push_back(i);
  curCatIndex = 0;
}

// Prefers an idle channel that already holds the clip, then the first idle one, and otherwise cuts
// off channel 0, the one used longest ago. SoundState is not checked here; that is left to the
// callers.
void SoundManager::PlaySoundEffect(const engine::AudioClipRef& soundClip, float volumeFactor,
                                   bool m_loop, float m_delay, int32_t MaxPlayingCount,
                                   float m_pitch) {
  if (!soundClip) return;
  int32_t freeIndex = -1, reuseIndex = -1, playingCount = 0;
  for (size_t i = 0; i < m_SFXChannel.size(); ++i) {
    engine::AudioSource* c = m_SFXChannel[i].Get();
    if (!c) continue;
    if (!c->isPlaying()) {
      if (freeIndex < 0) freeIndex = static_cast<int32_t>(i);
      if (reuseIndex < 0 && c->clip == soundClip) reuseIndex = static_cast<int32_t>(i);
    } else if (c->clip == soundClip) {
      // Counts the channels busy with this same clip: with MaxPlayingCount 1 a second request is
      // dropped while the first still plays.
      if (++playingCount >= MaxPlayingCount) return;
    }
  }
  int32_t index = reuseIndex >= 0 ? reuseIndex : freeIndex >= 0 ? freeIndex : 0;
  if (index >= static_cast<int32_t>(m_SFXChannel.size())) return;
  // A copy, because the erase below shifts the entries and would leave a reference on another
  // channel.
  engine::Ref<engine::AudioSource> channel = m_SFXChannel[index];
  if (!channel) return;  // only missing channels left
  channel->Stop();
  channel->clip = soundClip;
  channel->SetVolume(volumeFactor);
  channel->loop = m_loop;
  channel->pitch = m_pitch;
  if (m_delay > 0)
    StartRoutine(DelayedPlay(channel, m_delay));
  else
    channel->Play();
  // Moving the channel to the back keeps the pool ordered by last use, which the fallback to index
  // 0 relies on.
  m_SFXChannel.erase(m_SFXChannel.begin() + index);
  m_SFXChannel.push_back(channel);
}

engine::Routine SoundManager::DelayedPlay(engine::Ref<engine::AudioSource> channel, float delay) {
  co_await engine::WaitForSeconds(delay);
  if (channel) channel->Play();
}

void SoundManager::PlaySound(const engine::AudioClipRef& clip, bool loop, float delay,
                             int32_t maxPlayingCount, float pitch) {
  if (!SoundState) return;
  PlaySoundEffect(clip, volume, loop, delay, maxPlayingCount, pitch);
}

void SoundManager::StopAllSound() {
  if (!SoundState) return;
  for (auto& c : m_SFXChannel)
    if (c && c->clip) c->Stop();
}

// ---- music ----

void SoundManager::PlayMainMusic() { PlayBGMusic(0, volume, 0.5f, 0.5f); }
void SoundManager::PlayPlayMusic() { PlayBGMusic(1, volume, 0.5f, 0.5f); }

// The id alone decides whether this is a new track: another clip under the current id is ignored,
// and so is id -1 while nothing is recorded. Ids 0 and 1 are used by PlayMainMusic and
// PlayPlayMusic.
void SoundManager::PlayCustomMusic(const engine::AudioClipRef& clip, int32_t id) {
  if (!clip || !MusicState || id == PreBgID || !BgSource) return;
  StopRoutine(fadeDownRoutine);
  fadeDownRoutine = {};
  MaxBgVolume = volume;
  PreBgID = id;
  if (BgSource->isPlaying()) {
    m_fadeOutTime = m_fadeInTime = 0.5f;
    m_fadeOutTimer = m_fadeInTimer = 0;
    m_NextSoundClip = clip;
    CurVolume = BgSource->volume();
    MinVolume = 0;
    m_fadeMode = FadeMode::FadeOut;
  } else {
    m_fadeInTime = 0.5f;
    m_fadeInTimer = 0;
    BgSource->clip = clip;
    BgSource->SetVolume(0);
    BgSource->Play();
    m_fadeMode = FadeMode::FadeIn;
  }
}

void SoundManager::PlayBGMusic(int32_t BGid, float maxvo, float fadeouttime, float fadeintime) {
  if (!MusicState || BGid == PreBgID) return;
  // A new request wins over a fade-down still running from an earlier stop.
  StopRoutine(fadeDownRoutine);
  fadeDownRoutine = {};
  MaxBgVolume = maxvo;
  PreBgID = BGid;
  // Id 1 starts no clip: only the id is recorded, so the current music goes on and a later request
  // for 0 counts as a change.
  if (BGid == 1) return;
  engine::AudioClipRef next = BGid == 0 ? bgm_main : nullptr;
  if (!BgSource) return;
  if (BgSource->isPlaying()) {
    m_fadeOutTime = fadeouttime;
    m_fadeInTime = fadeintime;
    m_fadeOutTimer = m_fadeInTimer = 0;
    m_NextSoundClip = next;
    CurVolume = BgSource->volume();
    MinVolume = 0;
    m_fadeMode = FadeMode::FadeOut;
  } else {
    m_fadeInTime = fadeintime;
    m_fadeInTimer = 0;
    BgSource->clip = next;
    BgSource->SetVolume(0);
    BgSource->Play();
    m_fadeMode = FadeMode::FadeIn;
  }
}

void SoundManager::FixedUpdate() {
  if (!BgSource) return;
  float dt = engine::Time::DeltaTime();
  if (m_fadeMode == FadeMode::FadeIn) {
    if (std::fabs(m_fadeInTime) <= 0.001f) return;
    m_fadeInTimer += dt;
    BgSource->SetVolume(m_fadeInTimer / m_fadeInTime * MaxBgVolume);
    if (m_fadeInTimer >= m_fadeInTime) {
      BgSource->SetVolume(MaxBgVolume);
      m_fadeInTimer = 0;
      m_fadeMode = FadeMode::None;
    }
  } else if (m_fadeMode == FadeMode::FadeOut) {
    if (std::fabs(m_fadeOutTime) <= 0.001f) return;
    m_fadeOutTimer += dt;
    // From CurVolume 0.8 to MinVolume 0 over 0.5 seconds, the volume is 0.4 after 0.25 seconds.
    BgSource->SetVolume(CurVolume - m_fadeOutTimer / m_fadeOutTime * (CurVolume - MinVolume));
    if (m_fadeOutTimer >= m_fadeOutTime) {
      BgSource->clip = m_NextSoundClip;
      if (m_fadeInTime > 0) {
        m_fadeMode = FadeMode::FadeIn;
        m_fadeOutTimer = 0;
        BgSource->SetVolume(0);
      } else {
        m_fadeMode = FadeMode::None;
      }
      BgSource->Play();
    }
  }
}

void SoundManager::StopBGM(float fadeTime, float targetvolume) {
  // FixedUpdate must let go of the volume first, or its fade and the routine would both write it.
  m_fadeMode = FadeMode::None;
  MinVolume = targetvolume;
  CurVolume = BgSource ? BgSource->volume() : 0;
  StopRoutine(fadeDownRoutine);
  fadeDownRoutine = StartRoutine(FadeDown(fadeTime));
  // Forgetting the id lets the same track be requested again after the stop.
  PreBgID = -1;
}

// With CurVolume 1, MinVolume 0 and fadeTime 0.5, t at 0.25 gives volume 0.5. A fadeTime of 0
// skips the loop, so the division is not reached.
engine::Routine SoundManager::FadeDown(float fadeTime) {
  if (!BgSource || !BgSource->isPlaying()) co_return;
  float t = fadeTime;
  while (t > 0) {
    if (!BgSource) co_return;
    BgSource->SetVolume(CurVolume - (1 - t / fadeTime) * (CurVolume - MinVolume));
    t -= engine::Time::DeltaTime();
    co_await engine::WaitForNextFrame{};
  }
  // A target above 0.1 only lowers the music and leaves it playing.
  if (BgSource && MinVolume <= 0.1f) BgSource->Stop();
}

void SoundManager::SetMusicState(bool isOn) {
  // Set before PlayBGMusic, which refuses requests while the switch is off. Switching on asks for
  // the main music, whatever played before.
  MusicState = isOn;
  if (isOn)
    PlayBGMusic(0, volume, 0.5f, 0.5f);
  else
    StopBGM(0.5f, 0);
}

void SoundManager::SetSoundState(bool isOn) { SoundState = isOn; }

void SoundManager::ReStart() {
  PreBgID = -1;
  StopRoutine(fadeDownRoutine);
  m_fadeMode = FadeMode::None;
  if (BgSource) {
    BgSource->SetVolume(0);
    BgSource->Stop();
  }
  for (auto& c : m_SFXChannel)
    if (c) c->Stop();
}

}  // namespace game
