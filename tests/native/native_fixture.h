#pragma once
// A fresh run with a scripted host, a temporary data folder and a set clock; Restart() ends
// the run and starts the next on the same stored data.

#include <memory>
#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "tests/support/host_events.h"
#include "tests/support/store_fixture.h"

namespace testing_support {

class NativeTest : public StoreTest {
 protected:
  void SetUp() override {
    WithStore::SetUp();
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 3, 14, 12, 0, 0));
    engine::Clock::SetFollowsFrames(false);
    InstallHost();
  }
  void TearDown() override {
    WithStore::TearDown();
    engine::Clock::Unset();
  }
  void InstallHost() {
    host = std::make_shared<engine::ScriptedHost>();
    engine::Host::Install(host);
  }
  void Restart() {
    rt().Reset();
    engine::KeyValueStore::CloseShared();
    InstallHost();
  }
  // Analytics events sent to the host, as "event|param|value[|param2|value2]".
  std::vector<std::string> Events() const { return AnalyticsEvents(*host); }

  std::shared_ptr<engine::ScriptedHost> host;
};

}  // namespace testing_support
