// The world through its cameras: sprite renderers where their camera sees them, in sorting
// layer and order, tinted, gray with a gray material, behind the interface.

#include <gtest/gtest.h>

#include "engine/core/device.h"
#include "engine/core/transform.h"
#include "engine/present/window.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sorting_layer.h"
#include "engine/world/sprite_renderer.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/screen_picture.h"

namespace {

using namespace engine;

class WorldPainterTest : public testing_support::RuntimeTest {
 protected:
  static constexpr int kW = 100, kH = 200;

  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(window.OpenOffscreen(kW, kH));
    // 10 by 20 world units on screen, 10 pixels a unit, centred on (5, 10).
    camera = GameObject::Create("MapCamera")->AddComponent<Camera>();
    camera->transform()->SetPosition({5, 10, -10});
    camera->orthographicSize = 10;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    SortingLayer::Reset();
    RuntimeTest::TearDown();
  }

  // A picture of one colour: 20 by 20 pixels, 100 a unit, so 0.2 units; scaled to `size`.
  SpriteRenderer* Square(Vec3 at, float size, Color32 colour, int32_t order = 0) {
    auto texture = std::make_shared<Texture2D>();
    texture->name = "sq";
    texture->width = texture->height = 20;
    for (int i = 0; i < 400; ++i)
      texture->pixels.insert(texture->pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    auto* go = GameObject::Create("square");
    go->transform()->SetPosition(at);
    go->transform()->SetLocalScale({size / 0.2f, size / 0.2f, 1});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create("sq", texture);
    r->sortingOrder = order;
    return r;
  }
  // Colour at a screen point (origin bottom-left).
  Color32 At(int x, int y) {
    const testing_support::Picture p = testing_support::Shot(window, "world");
    const uint8_t* px = p.At(x, y);
    return {px[0], px[1], px[2], px[3]};
  }
  int Sprites() const { return window.painter()->LastSpriteCount(); }

  DesktopWindow window;
  Camera* camera = nullptr;
};

TEST_F(WorldPainterTest, SpritesStandWhereTheCameraSeesThemByLayerAndOrder) {
  Square({2, 3, 0}, 2, {255, 0, 0, 255});
  EXPECT_EQ(At(20, 30).r, 255);  // world (2, 3) is pixel (20, 30)
  EXPECT_EQ(At(20, 30).b, 0);
  EXPECT_EQ(At(35, 30).r, 0);  // outside the square: the camera's clear colour
  EXPECT_EQ(Sprites(), 1);

  // Higher order on top, whatever the creation order; a later layer above any order.
  Square({2, 3, 0}, 2, {0, 0, 255, 255}, 5);
  Square({2, 3, 0}, 2, {0, 255, 0, 255}, 1);
  EXPECT_EQ(At(20, 30).b, 255);
  SortingLayer::Add("Front");
  SpriteRenderer* front = Square({2, 3, 0}, 2, {255, 255, 0, 255}, -50);
  front->sortingLayerName = "Front";
  EXPECT_EQ(At(20, 30).g, 255);
  EXPECT_EQ(At(20, 30).r, 255);

  // A group sorts its renderers together at its own order.
  auto* group = GameObject::Create("group");
  group->AddComponent<SortingGroup>()->sortingOrder = 100;
  SpriteRenderer* grouped = Square({2, 3, 0}, 2, {10, 20, 30, 255}, -999);
  grouped->gameObject()->SetParent(group);
  front->sortingLayerName = SortingLayer::kDefault;
  EXPECT_EQ(At(20, 30).r, 10);

  // The camera moves, and the view with it; what leaves the screen is not drawn.
  camera->transform()->SetPosition({50, 10, -10});
  At(0, 0);
  EXPECT_EQ(Sprites(), 0);
}

TEST_F(WorldPainterTest, TintGrayAndTurnedSprites) {
  SpriteRenderer* r = Square({5, 10, 0}, 4, {200, 100, 50, 255});
  r->color = {0.5f, 1, 1, 1};
  EXPECT_NEAR(At(50, 100).r, 100, 2);
  r->color = Color::White();
  // A gray material draws the luminance; half gray is halfway there.
  auto gray = std::make_shared<Material>("Item_Gray", "Sprites/Gray");
  gray->SetFloat(Material::kGrayProperty, 1);
  r->SetSharedMaterial(gray);
  const Color32 g = At(50, 100);
  const int luma = (299 * 200 + 587 * 100 + 114 * 50 + 500) / 1000;
  EXPECT_NEAR(g.r, luma, 1);
  EXPECT_NEAR(g.g, luma, 1);
  EXPECT_NEAR(g.b, luma, 1);
  auto half = std::make_shared<Material>("Map_Mat", "Sprites/Default");
  half->SetFloat(Material::kGrayProperty, 0.5f);
  r->SetSharedMaterial(half);
  EXPECT_NEAR(At(50, 100).r, (200 + luma) / 2, 3);
  // Turned by 45 degrees the square reaches further along the axes than it did.
  r->SetSharedMaterial(nullptr);
  r->transform()->SetEulerAngles({0, 0, 45});
  EXPECT_EQ(At(50 + 26, 100).r, 200);  // 2.6 units right: inside the turned square's corner
}

TEST_F(WorldPainterTest, CamerasClearInDepthOrderAndDrawOnlyTheLayersTheySee) {
  Square({5, 10, 0}, 4, {255, 0, 0, 255});
  // An interface camera drawn after the map one, seeing only its own layer: solid, it hides
  // the map; depth-only, the map shows.
  auto* ui = GameObject::Create("UICamera")->AddComponent<Camera>();
  ui->depth = 1;
  ui->cullingMask = 1 << 5;
  ui->backgroundColor = {0, 0, 1, 1};
  EXPECT_EQ(At(50, 100).b, 255);
  ui->clearFlags = CameraClearFlags::Depth;
  EXPECT_EQ(At(50, 100).r, 255);
  camera->cullingMask = ~1;  // the square's layer 0 is no longer seen
  EXPECT_EQ(At(50, 100).r, 0);
  camera->cullingMask = -1;
  ui->SetEnabled(false);
  camera->gameObject()->SetActive(false);
  At(50, 100);
  EXPECT_EQ(Sprites(), 0);
}

}  // namespace
