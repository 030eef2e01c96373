#pragma once
// A game scene's start on a temporary data folder with the demo design tables and a set clock.

#include <string>

#include "engine/core/game_object.h"
#include "engine/data/clock.h"
#include "engine/data/files.h"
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
    DemoTablesTest::TearDown();
    engine::Clock::Unset();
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
