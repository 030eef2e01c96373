#pragma once
// Saved state on a clean slate: a fresh engine over an empty temporary data folder, whose store
// the shared store opens. WithStore adds that to another fixture (an interface one, say);
// DemoTablesTest also reads the demo design tables (dropped afterwards).

#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

template <class Base>
class WithStore : public Base {
 protected:
  void SetUp() override {
    engine::Files::SetDataFolder(data.path());
    engine::KeyValueStore::CloseShared();
    Base::SetUp();
  }
  void TearDown() override {
    Base::TearDown();
    engine::KeyValueStore::CloseShared();
  }
  game::PlayerprefsManager& prefs() { return *game::PlayerprefsManager::Instance(); }

  TempFolder data;
};

using StoreTest = WithStore<RuntimeTest>;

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
