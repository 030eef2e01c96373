// The map camera over the generated demo world: a new player's first map opens where its
// layout says, a tap on an item that stands in view reaches the map, a tap beside the items is
// a miss, and after a magnifier-like glide the same item is still found where it now stands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/transform.h"
#include "engine/input/input_driver.h"
#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "gameplay/camera_controller.h"
#include "gameplay/item.h"
#include "tests/support/world_fixture.h"

namespace {

using engine::InputDriver;
using engine::Vec2;
using engine::Vec3;
using game::CameraController;

class MapCameraWorldTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    if (IsSkipped()) return;
    engine::Device::Facts().screenWidth = 1080;
    engine::Device::Facts().screenHeight = 1920;
    game::MapScene::PlaceCameras(*engine::GameObject::Create("CameraController"));
    camera = CameraController::Instance();
    CameraController::FindItemHook = [this](game::Item* item) {
      taps.push_back(item->gameObject()->name());
    };
    CameraController::ShowMissHook = [this](Vec3) { taps.push_back("miss"); };
  }
  void Tap(Vec2 at) {
    InputDriver::Press(at);
    Frames(2);
    InputDriver::Release(at);
    Frames(2);
  }
  // An item the ray at its own point hits first, well inside the screen and clear of the
  // interface bands.
  engine::GameObject* ItemInView() {
    for (const auto& ref : map->AllItems) {
      engine::GameObject* item = ref.Get();
      const Vec2 p = camera->GetMapWorldToScreenPoint(item->transform()->position());
      if (p.x < 100 || p.x > 980 || p.y < 500 || p.y > 1600) continue;
      engine::Transform* hit = camera->CameraRaycast(Vec3(p));
      if (hit &&
          hit->gameObject()->GetComponentInParent<game::Item>() == item->GetComponent<game::Item>())
        return item;
    }
    return nullptr;
  }

  CameraController* camera = nullptr;
  std::vector<std::string> taps;
};

TEST_F(MapCameraWorldTest, TapsOnTheFirstMapFindItemsAndMissBesideThem) {
  game::LevelData& first = *game::DataManager::GetLevelDataList().front();
  ASSERT_TRUE(LoadLevel(first, game::GameType::Find));
  camera->OpenMapCamera();
  Frames(1);
  const auto& info = *map->curMapAndCamInfo;
  EXPECT_FLOAT_EQ(camera->MapCamera->orthographicSize, info.CamSize);
  EXPECT_NEAR(camera->MapCamera->transform()->position().x, info.CamPos.x, 1e-4);
  EXPECT_EQ(camera->UICamera->clearFlags, engine::CameraClearFlags::Depth);

  engine::GameObject* item = ItemInView();
  ASSERT_NE(item, nullptr);
  Tap(camera->GetMapWorldToScreenPoint(item->transform()->position()));
  EXPECT_EQ(taps, std::vector<std::string>{item->name()});

  // A point of bare background in view.
  taps.clear();
  bool tapped = false;
  for (float y = 600; y < 1500 && !tapped; y += 37)
    for (float x = 100; x < 980 && !tapped; x += 37) {
      engine::Transform* hit = camera->CameraRaycast({x, y, 0});
      if (!hit || hit->gameObject()->name() != "BGCollider") continue;
      Tap({x, y});
      tapped = true;
    }
  ASSERT_TRUE(tapped);
  EXPECT_EQ(taps, std::vector<std::string>{"miss"});

  // A glide to the item at the magnifier's size; there it is found again.
  taps.clear();
  camera->CameraMoveToPos(item->transform()->position(), true, 1, 9);
  Frames(62);
  EXPECT_FLOAT_EQ(camera->MapCamera->orthographicSize, 9);
  Tap(camera->GetMapWorldToScreenPoint(item->transform()->position()));
  EXPECT_EQ(taps, std::vector<std::string>{item->name()});
  EXPECT_TRUE(console->Lines(engine::LogChannel::Error).empty());
}

TEST_F(MapCameraWorldTest, WithoutAStandInATapIsTheMapsOwnFind) {
  game::LevelData& first = *game::DataManager::GetLevelDataList().front();
  ASSERT_TRUE(LoadLevel(first, game::GameType::Find));
  CameraController::FindItemHook = nullptr;
  camera->OpenMapCamera();
  Frames(1);
  // The camera keeps to the map's open rectangle, not to the whole map.
  const Vec3 open = map->MaxAreaPos - map->MinAreaPos;
  EXPECT_LT(open.x * open.y, 43.2f * 67.2f);
  engine::GameObject* item = ItemInView();
  ASSERT_NE(item, nullptr);
  const int32_t before = map->AllFindCount;
  Tap(camera->GetMapWorldToScreenPoint(item->transform()->position()));
  EXPECT_EQ(map->AllFindCount, before + 1);
  EXPECT_TRUE(taps.empty());
}

}  // namespace
