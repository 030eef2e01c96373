#pragma once
// A fresh run with a scripted host, a temporary data folder and a set clock; Restart() ends
// the run and starts the next on the same stored data.

#include <memory>
#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

class NativeTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::Files::SetDataFolder(dir.path());
    engine::KeyValueStore::CloseShared();
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 3, 14, 12, 0, 0));
    engine::Clock::SetFollowsFrames(false);
    InstallHost();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    engine::KeyValueStore::CloseShared();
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
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (auto& c : host->Calls()) {
      if (c.method != "FirebaseTrackEventStr" && c.method != "FirebaseTrackEventStr2") continue;
      std::string line;
      for (auto& a : c.args) line += (line.empty() ? "" : "|") + std::get<std::string>(a);
      out.push_back(line);
    }
    return out;
  }

  TempFolder dir;
  std::shared_ptr<engine::ScriptedHost> host;
};

}  // namespace testing_support
