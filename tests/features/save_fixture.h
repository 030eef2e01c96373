/*
 * Each test starts with a scripted host installed and frame-driven time switched off; its body
 * then sets the clock, seeds or reads stored text and creates the controller under test. Teardown
 * undoes the global clock and host settings.
 */
#pragma once
// A game scene's start on a temporary store with the demo tables and a set clock.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/clock.h"
#include "engine/data/date_time.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "tests/support/host_events.h"
#include "tests/support/store_fixture.h"

namespace game {

inline engine::DateTime D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  // The parts must form a real date, because the result is dereferenced without a check.
  return *engine::DateTime::FromParts(y, mo, d, h, mi, s);
}

class SaveTest : public testing_support::DemoTablesTest {
 protected:
  void SetUp() override {
    DemoTablesTest::SetUp();
    engine::Clock::SetFollowsFrames(false);
    host = std::make_shared<engine::ScriptedHost>();
    engine::Host::Install(host);
    // Drops whatever setup logged, so FailureLogged sees only messages from the test body.
    console->Clear();
  }
  void TearDown() override {
    DemoTablesTest::TearDown();
    engine::Clock::SetFollowsFrames(true);
    engine::Clock::Unset();
    engine::Host::Install(nullptr);
  }

  template <class T>
  T* Make() {
    auto* c = engine::GameObject::Create("Controller")->AddComponent<T>();
    return c;
  }
  std::string Stored(const std::string& key) { return prefs().GetValueString(key, "<none>"); }
  void Store(const std::string& key, const std::string& text) {
    prefs().SetValueString(key, text, true);
  }
  bool FailureLogged() const { return console->ContainsSubstring("Failed to create type"); }

  // Analytics events sent to the host, as "event|param|value|param2|value2".
  std::vector<std::string> Events() const { return testing_support::AnalyticsEvents(*host); }

  std::shared_ptr<engine::ScriptedHost> host;
};

}  // namespace game
