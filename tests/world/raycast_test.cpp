// Rays from an orthographic camera into box colliders: the nearest live box within the ray's
// length, through turned and nested placements, with a fixed answer for boxes at one depth.

#include <gtest/gtest.h>

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/world/box_collider.h"
#include "engine/world/camera.h"
#include "engine/world/physics.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

class RaycastTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Device::Facts().screenWidth = 1080;
    Device::Facts().screenHeight = 1920;
    camera = GameObject::Create("MapCamera")->AddComponent<Camera>();
    camera->transform()->SetPosition({10, 20, -10});
    camera->orthographicSize = 6;  // 160 pixels a unit
  }
  BoxCollider* Box(const std::string& name, Vec3 at, Vec3 size, GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  // What the ray through a screen point hits, by name ("" for nothing).
  std::string HitAt(Vec2 screen, float length = 50, int32_t mask = Physics::AllLayers) {
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Vec3(screen)), hit, length, mask)) return "";
    EXPECT_EQ(hit.transform(), hit.collider->transform());
    return hit.collider->gameObject()->name();
  }

  Camera* camera = nullptr;
};

TEST_F(RaycastTest, TheNearestLiveBoxUnderThePointWins) {
  // A background, an item in front of it and a mask in front of both, all over the middle.
  Box("BG", {10, 20, 1}, {20, 20, 0.1f});
  BoxCollider* item = Box("Item", {10, 20, 0}, {2, 2, 0.2f});
  BoxCollider* mask = Box("Mask", {10, 20, -1}, {1, 1, 0.1f});
  const Vec2 middle{540, 960};
  EXPECT_EQ(HitAt(middle), "Mask");
  // 0.5 units right of the middle (80 pixels): beside the mask, on the item.
  EXPECT_EQ(HitAt({540 + 81, 960}), "Item");
  EXPECT_EQ(HitAt({540 + 160, 960}), "Item");  // the item's edge counts
  EXPECT_EQ(HitAt({540 + 170, 960}), "BG");
  EXPECT_EQ(HitAt(Vec2(camera->WorldToScreenPoint({25, 20, 0}))), "");  // off the map

  // A disabled box and a box on an inactive object are passed through.
  mask->SetEnabled(false);
  EXPECT_EQ(HitAt(middle), "Item");
  item->gameObject()->SetActive(false);
  EXPECT_EQ(HitAt(middle), "BG");
  mask->SetEnabled(true);
  item->gameObject()->SetActive(true);
  EXPECT_EQ(HitAt(middle), "Mask");
  // A destroyed box is gone at once.
  Destroy(mask->gameObject());
  EXPECT_EQ(HitAt(middle), "Item");

  // The ray is 50 units long from the camera's plane (z -10): a box entered at z 41 is out of
  // reach, one that starts before the end is in.
  Box("Far", {30, 20, 41}, {2, 2, 1});
  Box("Edge", {34, 20, 40.4f}, {2, 2, 1});
  const Vec2 far = Vec2(camera->WorldToScreenPoint({30, 20, 0}));
  const Vec2 edge = Vec2(camera->WorldToScreenPoint({34, 20, 0}));
  EXPECT_EQ(HitAt(far), "");
  EXPECT_EQ(HitAt(edge), "Edge");
  EXPECT_EQ(HitAt(edge, 49), "");
}

TEST_F(RaycastTest, PlacementTiesAndLayers) {
  // Nested and turned: a long thin box under a scaled parent, turned upright.
  auto* root = GameObject::Create("Root");
  root->transform()->SetPosition({10, 20, 0});
  root->transform()->SetLocalScale({2, 2, 1});
  BoxCollider* bar = Box("Bar", {0, 0, 0}, {2, 0.2f, 0.2f}, root);  // 4 by 0.4 in the world
  EXPECT_EQ(HitAt(Vec2(camera->WorldToScreenPoint({11.8f, 20, 0}))), "Bar");
  EXPECT_EQ(HitAt(Vec2(camera->WorldToScreenPoint({10, 21.8f, 0}))), "");
  bar->transform()->SetLocalEulerAngles({0, 0, 90});
  EXPECT_EQ(HitAt(Vec2(camera->WorldToScreenPoint({10, 21.8f, 0}))), "Bar");
  EXPECT_EQ(HitAt(Vec2(camera->WorldToScreenPoint({11.8f, 20, 0}))), "");

  // Two boxes entered at the same depth: the one made later, whichever came live first.
  Box("Under", {20, 20, 0}, {2, 2, 0.2f});
  BoxCollider* over = Box("Over", {20, 20, 0}, {2, 2, 0.2f});
  const Vec2 both = Vec2(camera->WorldToScreenPoint({20, 20, 0}));
  EXPECT_EQ(HitAt(both), "Over");
  over->SetEnabled(false);
  over->SetEnabled(true);
  EXPECT_EQ(HitAt(both), "Over");

  // A box on a layer the mask leaves out is not seen; a ray starting inside a box hits it at 0.
  over->gameObject()->SetLayer(8);
  EXPECT_EQ(HitAt(both, 50, ~(1 << 8)), "Under");
  BoxCollider* around = Box("Around", {0, 0, -10}, {4, 4, 4});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit, 50));
  EXPECT_EQ(hit.collider, around);
  EXPECT_FLOAT_EQ(hit.distance, 0);
  // A flat box (zero scale across the view) is still hit where the world box lies.
  around->transform()->SetLocalScale({1, 1, 0});
  ASSERT_TRUE(Physics::Raycast({{0, 0, -20}, {0, 0, 1}}, hit, 50));
  EXPECT_EQ(hit.collider, around);
  EXPECT_NEAR(hit.distance, 10, 1e-4);
  EXPECT_FALSE(Physics::Raycast({{3, 0, -20}, {0, 0, 1}}, hit, 50));
  EXPECT_EQ(hit.collider, nullptr);
}

}  // namespace
