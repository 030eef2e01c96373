#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/action_controller.h"
#include "interface/game_load_manager.h"
#include "interface/interface_registration.h"
#include "tests/support/runtime_fixture.h"

namespace {

using RuleEngineRestartTest = testing_support::RuntimeTest;

// The registered interface points the rule engine at the game's own restart: a restart in the
// middle of a chain drops the rest of the chain and the counters, keeps the step tables, and the
// next InitAction listens again.
TEST_F(RuleEngineRestartTest, TheGamesRestartEmptiesTheRuleEngine) {
  game::RegisterInterfaceComponents();
  game::ActionController* actions = game::ActionController::Instance();
  std::vector<std::string> log;
  std::function<void()> held;
  auto step = [&](std::string name, bool hold) {
    return game::GameAction{nullptr, name, [&log, &held, name, hold](std::function<void()> next) {
                              log.push_back(name);
                              if (hold) {
                                held = next;
                              } else {
                                next();
                              }
                            }};
  };
  actions->InitAction();
  actions->AddGameAction("Restarted", step("first", true), true);
  actions->AddGameAction("Restarted", step("second", false), true);
  actions->SetCounter("Rule:Counter", 4);
  bool completed = false;
  actions->Broadcast(
      "Restarted", [&] { completed = true; }, nullptr);
  ASSERT_TRUE(actions->isProcessing);
  // The stand-alone notice is not what the engine listens to once the interface is registered.
  game::ActionController::RestartNotice().Invoke();
  EXPECT_TRUE(actions->isInit);

  game::GameLoadManager::OnGameRestart().Invoke();
  EXPECT_FALSE(actions->isInit);
  EXPECT_FALSE(actions->isProcessing);
  EXPECT_TRUE(actions->activeActionList.empty());
  EXPECT_EQ(actions->GetCounter("Rule:Counter"), 0);
  EXPECT_EQ(actions->firstActionList["Restarted"].size(), 2u);
  // The held step finishing late runs nothing of the dropped chain, but its broadcaster is not
  // left waiting.
  held();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  EXPECT_TRUE(completed);
  EXPECT_FALSE(actions->ProcessingAction());

  actions->InitAction();
  actions->SetCounter("Rule:Counter", 2);
  game::GameLoadManager::OnGameRestart().Invoke();
  EXPECT_FALSE(actions->isInit);
  EXPECT_EQ(actions->GetCounter("Rule:Counter"), 0);
}

}  // namespace
