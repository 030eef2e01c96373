#pragma once
// The game scene on its home page as a returning player sees it (past the tutorial, the
// start-up pop-ups behind them): the panels are the real templates, the director pays and the
// menu counts coins. Steps time in seconds and taps objects where they are drawn.

#include <functional>
#include <string>

#include "gameplay/director_hooks.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {

class GameSceneTest : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Returning(3);
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    Boot();
  }

  // Frames covering this many seconds.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // A player's tap on the component's object where it is drawn; the click has landed on return.
  bool Tap(engine::Component* c) { return c && ui.TapObject(c->gameObject()); }
  Picture Shot(const std::string& name) { return GameSceneScenario::Shot(name.c_str()); }
};

}  // namespace testing_support
