// A player on level 2 opens a generated Find map for the first time and finds every item on it:
// only the bottom-left quarter is open at first, the others clear from under their clouds at
// 20, 50 and 100 finds, and the level's found count reaches its total with every find saved
// and counted towards the day's missions.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/resources_manager.h"
#include "engine/content/world_registration.h"
#include "engine/core/transform.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "engine/world/camera.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/interface_registration.h"
#include "interface/ui_manager.h"
#include "scenes/game_scene.h"
#include "scenes/map_preview.h"
#include "screens/ui_new_area.h"
#include "tests/support/packaged_content.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

constexpr int kW = 540, kH = 960;

class FindLevelScenario : public UiTest {
 protected:
  void SetUp() override {
    if (!UsePackagedContent()) GTEST_SKIP() << "no packaged content";
    engine::Files::SetDataFolder(data.path());
    engine::KeyValueStore::CloseShared();
    UiTest::SetUp();
    ASSERT_TRUE(window.OpenOffscreen(kW, kH));
    game::UserInfor::SetLevel(2);  // past the tutorial level
    // As the game registers them at start.
    engine::RegisterWorldComponents();
    game::RegisterInterfaceComponents();
    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    // The start-up scene has read the bundle index by the time the game scene runs.
    bool ready = false;
    game::ResourcesManager::Instance()->InitInfo([&](bool) { ready = true; });
    for (int i = 0; i < 600 && !ready; ++i) Frames(1);
    ASSERT_TRUE(ready);
    Frames(60);
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    UiTest::TearDown();
    engine::KeyValueStore::CloseShared();
  }

  // A picture of the whole map, the map camera pulled back over it, then put back.
  void WholeMap(const std::string& name) {
    engine::GameObject* go = engine::GameObject::FindInScenes("CameraController/MapCamera");
    ASSERT_NE(go, nullptr);
    auto* camera = go->GetComponent<engine::Camera>();
    const engine::Vec3 at = go->transform()->position();
    const float size = camera->orthographicSize;
    go->transform()->SetPosition({21.6f, 33.6f, -10});
    camera->orthographicSize = 36;
    Shot(window, name);
    go->transform()->SetPosition(at);
    camera->orthographicSize = size;
  }

  TempFolder data;
  engine::DesktopWindow window;
};

TEST_F(FindLevelScenario, EveryItemOfAFirstPlayIsFoundAreaByArea) {
  // The level's record is chosen before its map loads, as the director does.
  game::LevelController* progress = game::LevelController::Instance();
  auto level = game::DataManager::GetLevelDataByID(2);
  ASSERT_TRUE(progress && level);
  progress->InitLevelInfo(level.get(), game::GameType::Find, true);
  game::MapPreview::Open(2);
  game::MapController* map = game::MapController::Instance();
  ASSERT_NE(map, nullptr);
  for (int i = 0; i < 600 && map->LoadState() != game::MapLoadState::Loaded; ++i) Frames(1);
  ASSERT_FALSE(game::MapPreview::Failed());
  ASSERT_EQ(map->LoadState(), game::MapLoadState::Loaded);
  Frames(10);
  WholeMap("find_level_start");

  ASSERT_GE(map->AllCount, 100);
  const int32_t total = map->AllCount;
  auto clouds = [&] {
    int shown = 0;
    for (const auto& c : map->AreaCloudAnima) shown += c->gameObject()->activeSelf() ? 1 : 0;
    return shown;
  };
  EXPECT_EQ(clouds(), 3);

  // The player taps the items quarter by quarter, as far as the open rectangle reaches; a
  // tap into a quarter still under its cloud does nothing.
  std::vector<int> cloudsAt;
  while (map->AllFindCount < total) {
    const int32_t before = map->AllFindCount;
    std::vector<engine::GameObject*> unfound;
    for (const auto& ref : map->AllItems) unfound.push_back(ref.Get());
    std::stable_sort(unfound.begin(), unfound.end(), [&](auto* a, auto* b) {
      return map->GetItemArea(a->transform()->position()) <
             map->GetItemArea(b->transform()->position());
    });
    for (engine::GameObject* g : unfound) {
      map->FindItem(g->GetComponent<game::Item>());
      Frames(1);
      if (map->AllFindCount == 20 || map->AllFindCount == 50 || map->AllFindCount == 100) {
        // The new-area popup: the player stays where they are, and the cloud lifts.
        auto* popup = game::UIManager::Instance()->CachedPanel<game::UINewArea>("NewAreaPanel");
        ASSERT_TRUE(popup && popup->isShow) << map->AllFindCount;
        Frames(30);
        ASSERT_TRUE(ui.TapObject(popup->closeBtn->gameObject()));
        Frames(90);  // the popup closes and the cloud lifts
        cloudsAt.push_back(clouds());
        if (map->AllFindCount == 20) WholeMap("find_level_first_unlock");
      }
    }
    ASSERT_GT(map->AllFindCount, before) << "no open item left to find";
  }
  EXPECT_EQ(map->AllFindCount, total);
  EXPECT_TRUE(map->AllItems.empty());
  EXPECT_EQ(cloudsAt, (std::vector<int>{2, 1, 0}));
  for (const auto& mask : map->MaskColliderList) EXPECT_FALSE(mask->activeSelf());
  for (const std::string& name : map->SortItemNameList)
    EXPECT_EQ(map->GetItemFindCount(name), map->GetItemTargetCount(name)) << name;

  // Every find is in the level's record, which the store keeps.
  progress->SaveLevelData();
  ASSERT_TRUE(progress->curProgressData && progress->curProgressData->FindItemIndexList);
  std::set<int32_t> saved(progress->curProgressData->FindItemIndexList->begin(),
                          progress->curProgressData->FindItemIndexList->end());
  EXPECT_EQ(static_cast<int32_t>(saved.size()), total);
  // A mission of finds among today's is complete.
  game::MissionController* missions = game::MissionController::Instance();
  if (game::MissionInfo* finds =
          missions->getMissionInfoByType(static_cast<int32_t>(game::MissionType::ItemsInFind))) {
    EXPECT_EQ(finds->curstate, 1);
  }
  WholeMap("find_level_done");
}

}  // namespace
}  // namespace testing_support
