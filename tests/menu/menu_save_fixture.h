#pragma once
// A game scene's start on a temporary data folder with the demo design tables and a set clock.

#include <string>

#include "engine/core/game_object.h"
#include "engine/data/clock.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_folder.h"

namespace game {

class MenuSaveTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    engine::Files::SetDataFolder(data.path());
    engine::KeyValueStore::CloseShared();
    RuntimeTest::SetUp();
    DataManager::ClearAllData();
    DataManager::InitData([](bool) {});
    engine::Clock::Set(*engine::DateTime::FromParts(2025, 3, 10, 9, 30, 0));
    engine::Clock::SetFollowsFrames(false);
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    DataManager::ClearAllData();
    engine::Clock::Unset();
    engine::KeyValueStore::CloseShared();
  }

  template <class T>
  T* Place() {
    return engine::GameObject::Create(engine::TypeName<T>())->template AddComponent<T>();
  }
  PlayerprefsManager& prefs() { return *PlayerprefsManager::Instance(); }
  void WriteFile(const std::string& relative, const std::string& text) {
    auto path = data.path() / relative;
    engine::Files::MakeFolders(path.parent_path());
    ASSERT_TRUE(engine::Files::WriteAtomic(path, text));
  }
  std::string ReadFile(const std::string& relative) {
    return engine::Files::ReadText(data.path() / relative).value_or("<missing>");
  }

  testing_support::TempFolder data;
};

}  // namespace game
