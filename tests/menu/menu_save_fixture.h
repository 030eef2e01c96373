#pragma once
// A game scene's start on a temporary data folder with the demo design tables and a set clock.

#include <map>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/data/clock.h"
#include "engine/data/files.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "tests/support/store_fixture.h"

namespace game {

class MenuSaveTest : public testing_support::DemoTablesTest {
 protected:
  void SetUp() override {
    DemoTablesTest::SetUp();
    engine::Clock::Set(*engine::DateTime::FromParts(2025, 3, 10, 9, 30, 0));
    engine::Clock::SetFollowsFrames(false);
  }
  void TearDown() override {
    game::DataReader::SetBundleTableLoader(nullptr);
    DemoTablesTest::TearDown();
    engine::Clock::Unset();
  }

  // Design tables the demo does not ship, read in place of the demo's own (the rest stay).
  void UseTables(std::map<std::string, std::string> tables) {
    game::DataReader::SetBundleTableLoader(
        [tables](const std::string& name) -> std::optional<std::string> {
          auto it = tables.find(name);
          if (it == tables.end()) return std::nullopt;
          return it->second;
        });
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
  }

  template <class T>
  T* Place() {
    return engine::GameObject::Create(engine::TypeName<T>())->template AddComponent<T>();
  }
  void WriteFile(const std::string& relative, const std::string& text) {
    auto path = data.path() / relative;
    engine::Files::MakeFolders(path.parent_path());
    ASSERT_TRUE(engine::Files::WriteAtomic(path, text));
  }
  std::string ReadFile(const std::string& relative) {
    return engine::Files::ReadText(data.path() / relative).value_or("<missing>");
  }
};

}  // namespace game
