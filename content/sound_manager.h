#pragma once
// Music with cross-fades and the named sound effects on a set of reusable effect channels,
// gated by the player's sound and music switches. The clips are set in the start-up scene.

#include <cstdint>
#include <vector>

#include "engine/anim/audio_source.h"
#include "engine/core/object.h"
#include "foundation/singleton.h"

namespace game {

enum class FadeMode : int32_t { None = 0, FadeIn = 1, FadeOut = 2 };

class SoundManager : public SingletonDontDestoryScene<SoundManager> {
 public:
  // Named effects; each plays only while SoundState is on.
  void PlayButtonSound();
  void PlayPopUpSound();
  void PlayMissSound();
  void PlayMissCatSound();
  void PlaySliderCatSound();
  void PlayBoxSliderSound();
  void PlayFindSound();
  void PlayFindCatSound();
  void PlayFlyCollectSound();
  void PlayNewAreaSound();
  void PlayMagnifierSound();
  void PlayResultSound();
  void PlayOpenEventBoxSound();
  void PlayGetBoxSound();
  void PlayBoxFlySound();
  void PlayBoxOpenSound();
  void PlayEventResultSound();
  void PlayTimeOutSound();
  void PlayCountDownSound();
  void PlayCoinFlySound();
  void PlayToolGetSound();

  // Music and switches.
  void PlayMainMusic();
  void PlayPlayMusic();
  void PlayCustomMusic(const engine::AudioClipRef& clip, int32_t id);
  void PlayBGMusic(int32_t BGid, float maxvo, float fadeouttime, float fadeintime);
  void StopBGM(float fadeTime, float targetvolume);
  void SetMusicState(bool isOn);
  void SetSoundState(bool isOn);
  // Restarts the found-cat order at its first clip (built on the first call).
  void ShuffleCatSound();

  // The channel choice behind every effect.
  void PlaySoundEffect(const engine::AudioClipRef& soundClip, float volumeFactor, bool m_loop,
                       float m_delay, int32_t MaxPlayingCount, float m_pitch);
  void PlaySound(const engine::AudioClipRef& clip, bool loop, float delay, int32_t maxPlayingCount,
                 float pitch);
  void StopAllSound();
  void ReStart();

  float MaxBgVolume = 1;
  bool SoundState = false;
  bool MusicState = false;
  engine::AudioClipRef bgm_main;
  engine::Ref<engine::AudioSource> BgSource;
  int32_t PreBgID = -1;
  int32_t m_SFXChannelsCount = 10;
  std::vector<engine::Ref<engine::AudioSource>> m_SFXChannel;  // least recently used first
  float volume = 1;
  engine::AudioClipRef ButtonClip, PopUpClip, MissClip, FindClip, FlyCollectClip, NewAreaClip,
      MagnifierClip, ResultClip, OpenEventBoxClip, EventResultClip, CountDownClip, TimeOutClip,
      CoinFlyClip, ToolsGetClip, GetBoxClip, BoxFlyClip, OpenBoxClip;
  int32_t curCatIndex = 0;
  std::vector<int32_t> findCatindex;
  std::vector<engine::AudioClipRef> FindCatClips;
  engine::AudioClipRef MissCatClip, SliderCatClip, BoxSliderClip;
  FadeMode m_fadeMode = FadeMode::None;
  float m_fadeOutTime = 0, m_fadeOutTimer = 0;
  float m_fadeInTime = 0, m_fadeInTimer = 0;
  engine::AudioClipRef m_NextSoundClip;
  float MinVolume = 0;
  float CurVolume = 0;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  void Effect(const engine::AudioClipRef& clip, float vol = -1);
  engine::Routine FadeDown(float fadeTime);
  engine::Routine DelayedPlay(engine::Ref<engine::AudioSource> channel, float delay);

  engine::RoutineHandle fadeDownRoutine;
};

}  // namespace game
