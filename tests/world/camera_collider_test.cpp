/*
 * Checks orthographic camera arithmetic and box colliders against positions worked out by hand.
 * The camera tests convert points between world, viewport and screen, then cover draw order and
 * layer masks; the collider test scales and turns a box and asks which points it contains.
 * Conversions read the screen size from the shared Device::Facts, so it is set before they are
 * asked for.
 */
#include <gtest/gtest.h>

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/world/box_collider.h"
#include "engine/world/camera.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

class CameraColliderTest : public testing_support::RuntimeTest {};

// Allows 1e-3 a component for float rounding. The argument v is evaluated three times, so it must
// have no side effects.
#define EXPECT_VEC3(v, X, Y, Z)    \
  do {                             \
    EXPECT_NEAR((v).x, (X), 1e-3); \
    EXPECT_NEAR((v).y, (Y), 1e-3); \
    EXPECT_NEAR((v).z, (Z), 1e-3); \
  } while (0)

TEST_F(CameraColliderTest, OrthographicConversionsOfAMapCamera) {
  Device::Facts().screenWidth = 540;
  Device::Facts().screenHeight = 960;
  auto* cam = GameObject::Create("MapCamera")->AddComponent<Camera>();
  cam->transform()->SetPosition({10.8f, 16.8f, -10});
  cam->orthographicSize = 9;  // 18 units high: 960 / 18 pixels a unit
  EXPECT_NEAR(cam->ViewHeight(), 18, 1e-5);
  EXPECT_NEAR(cam->ViewWidth(), 18 * 0.5625f, 1e-4);
  EXPECT_VEC3(cam->WorldToScreenPoint({10.8f, 16.8f, 0}), 270, 480, 10);
  // 9 units are 9 * 960 / 18 = 480 pixels. The x of 750 lies past the 540-pixel screen and is not
  // clamped; y 0 is the bottom edge.
  EXPECT_VEC3(cam->WorldToScreenPoint({10.8f + 9, 16.8f - 9, 0}), 270 + 480, 0, 10);
  // 9 units up is the top edge, y 1, and z is the distance from the camera: 2 - (-10) = 12.
  EXPECT_VEC3(cam->WorldToViewportPoint({10.8f, 16.8f + 9, 2}), 0.5f, 1, 12);
  // Back and forth, the z of a screen point being the distance in front.
  const Vec3 world{3.3f, 20.1f, 0};
  EXPECT_VEC3(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(world)), world.x, world.y, 0);
  EXPECT_VEC3(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world.x, world.y, 0);
  EXPECT_VEC3(cam->ViewportToScreenPoint({0.5f, 0.25f, 1}), 270, 240, 1);
  EXPECT_VEC3(cam->ScreenToViewportPoint({540, 960, 3}), 1, 1, 3);
  // A minimised window (no size) and a broken size never divide by zero.
  Device::Facts().screenWidth = 0;
  Device::Facts().screenHeight = 0;
  cam->orthographicSize = 0;
  const Vec3 p = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(CameraColliderTest, CamerasDrawInDepthOrderAndSeeTheirLayers) {
  auto* late = GameObject::Create("a")->AddComponent<Camera>();
  late->depth = 2;
  auto* early = GameObject::Create("b")->AddComponent<Camera>();
  early->depth = -1;
  auto* off = GameObject::Create("c")->AddComponent<Camera>();
  off->SetEnabled(false);
  // Lower depth draws first, and the disabled camera is left out.
  EXPECT_EQ(Camera::DrawOrder(), (std::vector<Camera*>{early, late}));
  early->cullingMask = 1 << 5;
  EXPECT_TRUE(early->Sees(5));
  EXPECT_FALSE(early->Sees(0));
  // Layers end at 31; shifting a 32-bit value by 32 is undefined in C++, so this needs a plain no.
  EXPECT_FALSE(early->Sees(32));
  EXPECT_TRUE(late->Sees(31));
}

TEST_F(CameraColliderTest, BoxCollidersFollowTheirTransformTurnedAboutTheViewAxis) {
  auto* go = GameObject::Create("item");
  go->transform()->SetPosition({10, 20, 0});
  go->transform()->SetLocalScale({2, 2, 1});
  auto* box = go->AddComponent<BoxCollider>();
  box->size = {1, 0.5f, 0.2f};
  Bounds b = box->bounds();
  // Scaled by 2, the box spans x 9 to 11 and y 19.5 to 20.5, so y 20.4 is inside and 20.6 outside.
  EXPECT_VEC3(b.size(), 2, 1, 0.2f);
  EXPECT_TRUE(box->ContainsXY({10.9f, 20.4f, -7}));  // depth does not count
  EXPECT_FALSE(box->ContainsXY({10, 20.6f, 0}));
  // Turned a quarter, the long side runs up.
  go->transform()->SetEulerAngles({0, 0, 90});
  // The spans are now x 9.5 to 10.5 and y 19 to 21.
  EXPECT_TRUE(box->ContainsXY({10, 20.9f, 0}));
  EXPECT_FALSE(box->ContainsXY({10.9f, 20, 0}));
  EXPECT_VEC3(box->bounds().size(), 1, 2, 0.2f);
  box->center = {0, 0, 0.5f};
  EXPECT_NEAR(box->WorldDepth(), 0.5f, 1e-5);
  EXPECT_TRUE(box->IsLive());
  box->SetEnabled(false);
  EXPECT_FALSE(box->IsLive());
}

}  // namespace
