#pragma once
// Saved state on a clean slate: a fresh engine over an empty temporary data folder, whose store
// the shared store opens; DemoTablesTest also reads the demo design tables (dropped afterwards).

#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

class StoreTest : public RuntimeTest {
 protected:
  void SetUp() override {
    engine::Files::SetDataFolder(data.path());
    engine::KeyValueStore::CloseShared();
    RuntimeTest::SetUp();
  }
  void TearDown() override {
    RuntimeTest::TearDown();
    engine::KeyValueStore::CloseShared();
  }
  game::PlayerprefsManager& prefs() { return *game::PlayerprefsManager::Instance(); }

  TempFolder data;
};

class DemoTablesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
  }
  void TearDown() override {
    game::DataManager::ClearAllData();
    StoreTest::TearDown();
  }
};

}  // namespace testing_support
