#pragma once
// The generated demo world as the game loads it: the build's packaged folder (with the world's
// bundles and the design tables), an empty data folder, the bundle index read, and the map's
// part of the game scene with the director's and the progress store's objects beside it.

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "content/content_registration.h"
#include "content/resources_manager.h"
#include "engine/content/anim_registration.h"
#include "engine/content/world_registration.h"
#include "engine/core/game_object.h"
#include "engine/data/files.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_registration.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_art.h"
#include "scenes/map_scene.h"
#include "tests/support/packaged_content.h"
#include "tests/support/store_fixture.h"

namespace testing_support {

class WorldTest : public DemoTablesTest {
 protected:
  void SetUp() override {
    if (!UsePackagedContent()) GTEST_SKIP() << "no packaged content";
    DemoTablesTest::SetUp();
    engine::RegisterWorldComponents();
    engine::RegisterAnimComponents();
    game::RegisterGameplayComponents();
    game::RegisterContentComponents();
    game::RegisterContentComponents();
    game::UIArt::Load();
    bool ready = false;
    game::ResourcesManager::Instance()->InitInfo([&](bool) { ready = true; });
    for (int i = 0; i < 600 && !ready; ++i) Frames(1);
    ASSERT_TRUE(ready);
    rt().BeginBatch();
    director = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    progress = engine::GameObject::Create("LevelController")->AddComponent<game::LevelController>();
    engine::GameObject* mapGo = engine::GameObject::Create("MapController");
    game::MapScene::PlaceMap(*mapGo);
    map = mapGo->GetComponent<game::MapController>();
    rt().EndBatch();
    Frames(1);
    console->Clear();
  }

  // Starts a load and steps frames until it has ended; true when the map loaded.
  bool Load(const std::function<void(game::MapController&)>& start, int maxFrames = 600) {
    bool called = false;
    start(*map);
    for (int i = 0; i < maxFrames && map->LoadState() == game::MapLoadState::Loading; ++i)
      Frames(1);
    called = map->LoadState() == game::MapLoadState::Loaded;
    return called;
  }
  // A classic level of a mode, as the director starts it.
  bool LoadLevel(game::LevelData& level, game::GameType mode) {
    director->curGameType = mode;
    director->curLevelData = std::make_shared<game::LevelData>(level);
    director->curMapInfo = progress->GetMapInfo(level);
    if (mode == game::GameType::Find || mode == game::GameType::Match)
      progress->InitLevelInfo(&level, mode, true);
    return Load([&](game::MapController& m) { m.LoadMapLevel(&level, nullptr, nullptr); });
  }

  game::GameManager* director = nullptr;
  game::LevelController* progress = nullptr;
  game::MapController* map = nullptr;
};

}  // namespace testing_support
