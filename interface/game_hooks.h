#pragma once
// What the screens of this folder ask of the game director, the current map, the map camera,
// the level screen and the menu, which are built in the folders above. Each slot is filled by
// the folder that builds the answer; while a slot is empty the screens take the fallback
// written beside it, and the console says once which answer was missing.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/resettable.h"
#include "foundation/game_define.h"

namespace engine {
class ParticleSystem;
}

namespace game {

struct MapFindCounts {
  int32_t AllFindCount = 0;  // items found so far
  int32_t AllCount = 0;      // items of the map in all
};

class GameHooks {
 public:
  // The game director.
  static inline engine::Resettable<std::function<GameType()>> curGameType;        // None
  static inline engine::Resettable<std::function<GameState()>> CurrentGameState;  // Home
  static inline engine::Resettable<std::function<bool()>> FirstPlayLevel;         // false
  static inline engine::Resettable<std::function<bool()>> IsInPremium;            // false
  // Each asks the host now and tells whether it showed something; the fallbacks go to the
  // host directly when it has an ad ready.
  static inline engine::Resettable<std::function<bool()>> DirShowInterAd;
  static inline engine::Resettable<std::function<bool()>> ShowRewardVideo;
  static inline engine::Resettable<std::function<void()>> FinishRate;  // nothing
  // The current map and its camera.
  static inline engine::Resettable<std::function<void()>> UnLoadMap;           // nothing to unload
  static inline engine::Resettable<std::function<MapFindCounts()>> MapCounts;  // 0 of 0
  // Half the map camera's view height in map units; fallback 0 (no map camera).
  static inline engine::Resettable<std::function<float()>> MapOrthographicSize;
  // The level screen (while it exists) and the menu.
  static inline engine::Resettable<std::function<void(bool)>> SetPauseState;  // nothing
  static inline engine::Resettable<std::function<void(engine::ParticleSystem*)>>
      GamePlayShowGetCoinEffect, GamePlayShowFindCoinEffect, MenuShowGetCoinEffect;  // nothing

  // The answers, each falling back as above.
  static GameType CurGameType();
  static GameState GetCurrentGameState();
  // The level is a `Find` or `Match` one.
  static bool IsClassGame();
  static bool GetFirstPlayLevel();
  static bool GetIsInPremium();
  static bool RunDirShowInterAd();
  static bool RunShowRewardVideo();
  static void RunFinishRate();
  static void RunUnLoadMap();
  static MapFindCounts GetMapCounts();
  static float GetMapOrthographicSize();
  // Pauses or resumes the level screen when there is one.
  static void SetGamePlayPause(bool ispause);
  static void RunEffect(engine::Resettable<std::function<void(engine::ParticleSystem*)>>& slot,
                        const char* name, engine::ParticleSystem* ps);

  // Says once per slot that its answer is missing.
  static void Missing(const std::string& slot);
};

}  // namespace game
