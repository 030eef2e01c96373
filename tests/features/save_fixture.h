#pragma once
// A game scene's start on a temporary store with the demo tables and a set clock.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/clock.h"
#include "engine/data/date_time.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_folder.h"

namespace game {

inline engine::DateTime D(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *engine::DateTime::FromParts(y, mo, d, h, mi, s);
}

class SaveTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    engine::Files::SetDataFolder(data.path());
    engine::KeyValueStore::CloseShared();
    RuntimeTest::SetUp();
    DataManager::ClearAllData();
    DataManager::InitData(nullptr);
    engine::Clock::SetFollowsFrames(false);
    host = std::make_shared<engine::ScriptedHost>();
    engine::Host::Install(host);
    console->Clear();
  }
  void TearDown() override {
    DataManager::ClearAllData();
    RuntimeTest::TearDown();
    engine::Clock::SetFollowsFrames(true);
    engine::Clock::Unset();
    engine::Host::Install(nullptr);
    engine::KeyValueStore::CloseShared();
  }

  template <class T>
  T* Make() {
    auto* c = engine::GameObject::Create("Controller")->AddComponent<T>();
    return c;
  }
  PlayerprefsManager& prefs() { return *PlayerprefsManager::Instance(); }
  std::string Stored(const std::string& key) { return prefs().GetValueString(key, "<none>"); }
  void Store(const std::string& key, const std::string& text) {
    prefs().SetValueString(key, text, true);
  }
  bool FailureLogged() const { return console->ContainsSubstring("Failed to create type"); }

  // Analytics events sent to the host, as "event|param|value|param2|value2".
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

  testing_support::TempFolder data;
  std::shared_ptr<engine::ScriptedHost> host;
};

}  // namespace game
