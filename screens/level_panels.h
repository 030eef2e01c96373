#pragma once
// The level's popups by their panel records, and what they ask of the level screen.
//
// Accessors: ui_* makes the panel on first use; m_* gives the live one or none, never making
// it. The level screen's operations that its popups need and that it does not offer yet go
// through GamePlayCalls: the level screen fills them while it shows; while one is empty the
// popup takes the fallback written beside it and the console says so once.

#include <cstdint>
#include <functional>

#include "engine/core/math.h"
#include "engine/core/resettable.h"

namespace game {

class UIBuyTool;
class UIFindCoin;
class UIGamePlay;
class UILifeOut;
class UIMatchPop;
class UITimeOut;

UIBuyTool* ui_buytool();
UITimeOut* ui_timeout();
UILifeOut* ui_lifeout();
UIFindCoin* ui_findcoin();
UIMatchPop* ui_matchpop();
UIGamePlay* m_gameplay();
UITimeOut* m_timeout();
UILifeOut* m_lifeout();

// Gives the director its way to the time-out popup (GameManager::GameTimeOut).
void InstallLevelPopupHooks();

class GamePlayCalls {
 public:
  // Flies the time tool from a world position to the countdown, then adds the tool's seconds
  // and resumes; fallback: the seconds are added and play resumes without the flight.
  static inline engine::Resettable<std::function<void(engine::Vec3)>> UseAddTimeTool;
  // Sets the cat level's lives; fallback: the screen's lives and their label are written.
  static inline engine::Resettable<std::function<void(int32_t)>> AddLife;
  // Lifts the top counter above the out-of-lives popup or drops the lift; fallback: nothing.
  static inline engine::Resettable<std::function<void(bool)>> SetLifeOutState;
  // The video tool offer was tapped; fallback: nothing happens.
  static inline engine::Resettable<std::function<void()>> OnClickToolVideoBtn;

  // The calls, each with its fallback.
  static void RunUseAddTimeTool(engine::Vec3 startpos);
  static void RunAddLife(int32_t lifevalue);
  static void RunSetLifeOutState(bool isTop);
  static void RunOnClickToolVideoBtn();
  // Pauses or resumes the level screen, and lifts or lowers its coin counter, when there is
  // one.
  static void SetPauseState(bool ispause);
  static void SetTopCoinState(bool isTop);
};

}  // namespace game
