// The map camera under synthetic fingers, mouse and wheel on a 1080 by 1920 screen at 480 dpi:
// its limits and zoom range, drags, pinches, wheel scrolls and zooms, the tap test on a small
// hand-made map, and the scripted glides and zooms.

#include "gameplay/camera_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/box_collider.h"
#include "foundation/game_define.h"
#include "foundation/quality_manager.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "scenes/map_scene.h"
#include "tests/support/runtime_fixture.h"

namespace {

using engine::InputDriver;
using engine::Vec2;
using engine::Vec3;
using game::CameraController;
using game::GameType;

#define EXPECT_VEC2(v, X, Y)       \
  do {                             \
    EXPECT_NEAR((v).x, (X), 1e-3); \
    EXPECT_NEAR((v).y, (Y), 1e-3); \
  } while (0)

class CameraControllerTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::Device::Facts().screenWidth = 1080;
    engine::Device::Facts().screenHeight = 1920;
    engine::Device::Facts().dpi = 480;
    game::QualityManager::CurrentQuality();
    director = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
    director->curGameType = GameType::Find;
    map = engine::GameObject::Create("MapController")->AddComponent<game::MapController>();
    map->curMapAndCamInfo = game::MapAndCameraInfo{};
    map->curMapAndCamInfo->CamPos = {21.6f, 33.6f};
    map->curMapAndCamInfo->CamSize = 6;
    engine::GameObject* cameras = engine::GameObject::Create("CameraController");
    game::MapScene::PlaceCameras(*cameras);
    camera = cameras->GetComponent<CameraController>();
    CameraController::OpenAreaHook = [this] { return std::pair{openMin, openMax}; };
    CameraController::FindItemHook = [this](game::Item* item) {
      taps.push_back("find " + item->gameObject()->name());
    };
    CameraController::ShowMissHook = [this](Vec3) { taps.push_back("miss"); };
    Frames(1);
  }

  // At 6 the view is 12 units high: 160 pixels a unit, the screen's middle on (21.6, 33.6).
  void Open() {
    camera->OpenMapCamera();
    Frames(1);
  }
  Vec3 Pos() const { return camera->MapCamera->transform()->position(); }
  float Size() const { return camera->MapCamera->orthographicSize; }
  Vec2 Screen(Vec3 world) const { return camera->GetMapWorldToScreenPoint(world); }

  engine::GameObject* Box(const std::string& name, Vec3 at, Vec3 size) {
    auto* go = engine::GameObject::Create(name, map->gameObject());
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::BoxCollider>()->size = size;
    return go;
  }
  // An item as the content makes it: the Item on the object, its collider on a child.
  engine::GameObject* MakeItem(const std::string& name, Vec3 at) {
    auto* go = engine::GameObject::Create(name, map->gameObject());
    go->transform()->SetLocalPosition(at);
    go->AddComponent<game::Item>();
    auto* collider = engine::GameObject::Create("collider", go);
    collider->AddComponent<engine::BoxCollider>()->size = {2, 2, 0.2f};
    return go;
  }
  // The level screen's bottom panel: 340 pixels of interface along the bottom.
  void BottomPanel() {
    auto* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::GraphicRaycaster>();
    auto* panel = engine::GameObject::Create("Bottom", root);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 0});
    rect->SetPivot({0.5f, 0});
    rect->SetSizeDelta({0, 340});
    panel->AddComponent<engine::Image>();
    Frames(1);
  }
  // A finger down at `from`, held `frames` frames of `step`, lifted at `to`.
  void Tap(Vec2 from, Vec2 to, int frames, float step = kStep) {
    InputDriver::Press(from);
    Frames(1, step);
    if (frames > 1) Frames(frames - 1, step);
    InputDriver::Release(to);
    Frames(2, step);
  }

  game::GameManager* director = nullptr;
  game::MapController* map = nullptr;
  CameraController* camera = nullptr;
  Vec3 openMin{0, 0, 0}, openMax{43.2f, 67.2f, 0};
  std::vector<std::string> taps;
};

TEST_F(CameraControllerTest, ZoomRangeAndClampingOnAPhoneScreen) {
  // 43.2 units across give a width fit of 38.4 and 67.2 up a height fit of 46.75 (bands of
  // 340 and 200 on 1920): the device cap decides, 16 or 13 on weaker devices.
  EXPECT_NEAR(camera->CalMaxViewSizeByMapCat(), 38.4f, 1e-3);
  Open();
  EXPECT_FLOAT_EQ(camera->BottomAddHeight, 340);
  EXPECT_FLOAT_EQ(camera->TopAddHeight, 200);
  EXPECT_FLOAT_EQ(camera->CalMaxViewSize, 16);
  game::QualityManager::IsNoantiAliasing = true;
  camera->UpdateUnlockMap();
  EXPECT_FLOAT_EQ(camera->CalMaxViewSize, 13);
  EXPECT_FLOAT_EQ(camera->MinViewSize, 3);
  EXPECT_FLOAT_EQ(Size(), 6);
  EXPECT_VEC2(Pos(), 21.6f, 33.6f);

  struct Case {
    Vec3 openMax;
    float size;
    Vec2 asked, got;
  };
  // At 6: half-width 3.375, bottom band 2.125 and top band 1.25 units.
  const Case cases[] = {
      {{43.2f, 67.2f}, 6, {-5, -5}, {3.375f, 3.875f}},
      {{43.2f, 67.2f}, 6, {100, 100}, {39.825f, 62.45f}},
      {{43.2f, 67.2f}, 6, {20, 30}, {20, 30}},
      // One column open and a view of 16 (18 wide): wider than the map, the lower bound wins
      // from either side.
      {{10.8f, 67.2f}, 16, {0, 30}, {9, 30}},
      {{10.8f, 67.2f}, 16, {100, 30}, {9, 30}},
  };
  for (const Case& c : cases) {
    openMax = c.openMax;
    EXPECT_VEC2(camera->CalCamPosByMap({c.asked.x, c.asked.y, 0}, c.size), c.got.x, c.got.y);
    EXPECT_FLOAT_EQ(camera->CalCamPosByMap({c.asked.x, c.asked.y, 0}, c.size).z, -10);
  }

  // A narrower open rectangle shrinks the range and the size with it; a banner shown while the
  // level is open widens the bottom band.
  openMax = {10.8f, 67.2f, 0};
  camera->MapCamera->orthographicSize = 12;
  camera->UpdateUnlockMap();
  EXPECT_NEAR(camera->CalMaxViewSize, 9.6f, 1e-3);
  EXPECT_NEAR(Size(), 9.6f, 1e-3);
  game::GameDefine::BannerHeight = 100;
  game::UIManager::OnBannerChanged().Invoke();
  EXPECT_FLOAT_EQ(camera->BottomAddHeight, 440);
  // Closed, it no longer listens.
  camera->SetMapCameraState(false);
  game::GameDefine::BannerHeight = 0;
  game::UIManager::OnBannerChanged().Invoke();
  EXPECT_FLOAT_EQ(camera->BottomAddHeight, 440);
  EXPECT_FALSE(camera->MapCamera->gameObject()->activeSelf());
  EXPECT_EQ(camera->UICamera->clearFlags, engine::CameraClearFlags::SolidColor);
}

TEST_F(CameraControllerTest, BandsTallerThanTheScreenAndAScreenWithoutSizeStayFinite) {
  Open();
  // Interface bands that reach the canvas height (a landscape window) keep a positive fit.
  CameraController::BottomUIHeighHook = [] { return 2000.0f; };
  camera->OnUpdateBottomAndTop();
  EXPECT_GT(camera->CalMaxViewSizeByMapCat(), 0);
  EXPECT_TRUE(std::isfinite(camera->CalMaxViewSize));
  EXPECT_GE(Size(), camera->MinViewSize);
  // Minimised: nothing is recomputed until the screen has a size again.
  const float before = camera->CalMaxViewSize;
  engine::Device::Facts().screenWidth = 0;
  engine::Device::Facts().screenHeight = 0;
  CameraController::BottomUIHeighHook = [] { return 340.0f; };
  camera->OnUpdateBottomAndTop();
  EXPECT_FLOAT_EQ(camera->CalMaxViewSize, before);
  EXPECT_TRUE(std::isfinite(camera->CalCamPosByMap({5, 5, 0}).x));
}

TEST_F(CameraControllerTest, OneFingerOrTheMouseDragsTheMapTheOtherWay) {
  Open();
  // 100 pixels up at size 6 on 1920: the target goes 0.625 units down. The first move only
  // sets the reference point.
  InputDriver::Press({540, 800});
  Frames(1);
  InputDriver::Move({540, 850});
  Frames(1);
  EXPECT_VEC2(Pos(), 21.6f, 33.6f);
  InputDriver::Move({540, 950});
  Frames(1);
  EXPECT_VEC2(camera->targetCamPos, 21.6f, 33.6f - 0.625f);
  // The camera eases towards it.
  EXPECT_LT(Pos().y, 33.6f);
  EXPECT_GT(Pos().y, 33.6f - 0.625f);
  InputDriver::Release({540, 950});
  Frames(2);
  EXPECT_TRUE(taps.empty());  // a drag is no tap

  // Without easing the map follows exactly; the mouse drags the same way.
  camera->SetMoveLerpFlag(false);
  const Vec3 start = Pos();
  InputDriver::MouseDown(0, {540, 960});
  Frames(1);
  InputDriver::MouseMove({540, 960});
  Frames(1);
  InputDriver::MouseMove({700, 960});
  Frames(1);
  EXPECT_VEC2(Pos(), start.x - 1, start.y);
  InputDriver::MouseUp(0, {700, 960});
  Frames(2);
  EXPECT_FALSE(camera->isDragging);

  // A drag that starts on the bottom panel, a stopped camera and the tutorial move nothing.
  BottomPanel();
  auto dragUp = [&](Vec2 from) {
    const Vec3 before = Pos();
    InputDriver::Press(from);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      InputDriver::Move({from.x, from.y + 50.0f * static_cast<float>(i)});
      Frames(1);
    }
    InputDriver::Release({from.x, from.y + 200});
    Frames(2);
    return Vec3::Distance(before, Pos());
  };
  EXPECT_FLOAT_EQ(dragUp({540, 100}), 0);
  camera->SetStopState(true);
  EXPECT_FLOAT_EQ(dragUp({540, 900}), 0);
  camera->SetStopState(false);
  camera->SetTutorialState(true);
  EXPECT_FLOAT_EQ(dragUp({540, 900}), 0);
  camera->SetTutorialState(false);
  EXPECT_GT(dragUp({540, 900}), 0.5f);
}

TEST_F(CameraControllerTest, TwoFingersPinchWithinTheRangeAndNeverTap) {
  Box("BGCollider", {21.6f, 33.6f, 1}, {43.2f, 67.2f, 0.1f});
  Open();
  // 225 pixels more spread on a 480 dpi screen: 3 units smaller, about the fingers' midpoint.
  InputDriver::Press({440, 960}, 0);
  InputDriver::Press({640, 960}, 1);
  Frames(1);
  InputDriver::Move({327.5f, 960}, 0);
  InputDriver::Move({752.5f, 960}, 1);
  Frames(1);
  EXPECT_NEAR(camera->targetViewSize, 3, 1e-3);
  EXPECT_LT(Size(), 6);
  EXPECT_VEC2(Pos(), 21.6f, 33.6f);  // the midpoint is the screen's middle
  for (int i = 0; i < 30; ++i) Frames(1);
  InputDriver::Move({0, 960}, 0);  // further apart: never below the minimum
  InputDriver::Move({1080, 960}, 1);
  Frames(1);
  EXPECT_FLOAT_EQ(camera->targetViewSize, 3);
  InputDriver::Move({530, 960}, 0);  // close together: never above the maximum
  InputDriver::Move({550, 960}, 1);
  Frames(20);
  EXPECT_FLOAT_EQ(camera->targetViewSize, camera->CalMaxViewSize);
  EXPECT_LE(Size(), camera->CalMaxViewSize);
  // Lifting one finger, then the other, over the background: no tap, no miss.
  InputDriver::Release({550, 960}, 1);
  Frames(2);
  InputDriver::Release({530, 960}, 0);
  Frames(2);
  EXPECT_TRUE(taps.empty());
  // Every finger lifted: the next tap counts again.
  Tap({540, 960}, {540, 960}, 2);
  EXPECT_EQ(taps, std::vector<std::string>{"miss"});
}

TEST_F(CameraControllerTest, TheWheelScrollsAndWithCtrlZoomsAboutThePointer) {
  Open();
  // One step away: up by two view heights' half (12 units), gliding there, clamped.
  InputDriver::Scroll({0, 1});
  Frames(1);
  EXPECT_VEC2(camera->targetCamPos, 21.6f, 45.6f);
  EXPECT_GT(Pos().y, 33.6f);
  EXPECT_TRUE(camera->isScrollDragging);
  Frames(90);
  EXPECT_LT(Vec3::Distance(Pos(), {21.6f, 45.6f, -10}), 0.01f);
  EXPECT_FALSE(camera->isScrollDragging);

  // Ctrl and a fifth of a step towards the player: 2 units larger, the map point under the
  // pointer staying under it.
  InputDriver::KeyDown(engine::KeyCode::LeftControl);
  InputDriver::MouseMove({540, 1200});
  Frames(1);
  const Vec3 under = camera->MapCamera->ScreenToWorldPoint({540, 1200, 10});
  InputDriver::Scroll({0, -0.2f});
  Frames(1);
  EXPECT_FLOAT_EQ(camera->targetViewSize, 8);
  Frames(120);
  EXPECT_NEAR(Size(), 8, 1e-2);
  const Vec3 after = camera->MapCamera->ScreenToWorldPoint({540, 1200, 10});
  EXPECT_NEAR(after.y, under.y, 1e-2);
  // Past the range the target stops at its ends.
  InputDriver::Scroll({0, -5});
  Frames(1);
  EXPECT_FLOAT_EQ(camera->targetViewSize, camera->CalMaxViewSize);
  InputDriver::Scroll({0, 5});
  Frames(1);
  EXPECT_FLOAT_EQ(camera->targetViewSize, 3);
}

TEST_F(CameraControllerTest, TapRulesForTheBackgroundItemsAndMasks) {
  Box("BGCollider", {21.6f, 33.6f, 1}, {43.2f, 67.2f, 0.1f});
  MakeItem("A", {21.6f, 33.6f, 0});                        // screen x 380 to 700 around the middle
  MakeItem("B", {23.6f, 33.6f, 0});                        // from 700 to 1020
  Box("MaskCollider5", {18.6f, 33.6f, -1}, {2, 2, 0.1f});  // around x 60
  Open();
  const Vec2 bg{540, 1600}, a{540, 960};
  struct Case {
    const char* what;
    Vec2 from, to;
    int frames;
    float step;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"background, 14 px, 0.2 s", bg, {bg.x + 14, bg.y}, 12, kStep, {"miss"}},
      {"background, 15 px", bg, {bg.x + 15, bg.y}, 2, kStep, {}},
      {"background, exactly 0.2 s", bg, bg, 20, 0.01f, {"miss"}},
      {"background, 0.21 s", bg, bg, 21, 0.01f, {}},
      {"item, 50 px", a, {a.x + 50, a.y}, 2, kStep, {"find A"}},
      {"item, 51 px", a, {a.x + 51, a.y}, 2, kStep, {}},
      {"item, 3 s hold", a, a, 180, kStep, {"find A"}},
      {"press on A, release on B", {690, 960}, {710, 960}, 2, kStep, {}},
      {"locked-area mask", {60, 960}, {60, 960}, 2, kStep, {}},
      {"outside the map", Screen({-5, 33.6f, 0}), Screen({-5, 33.6f, 0}), 2, kStep, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    taps.clear();
    camera->MapCamera->transform()->SetPosition({21.6f, 33.6f, -10});
    Tap(c.from, c.to, c.frames, c.step);
    EXPECT_EQ(taps, c.want);
  }
  // A press on the level screen's panel never counts, wherever it is released.
  BottomPanel();
  taps.clear();
  Tap({540, 100}, a, 2);
  EXPECT_TRUE(taps.empty());
  // An object without an Item is ignored.
  camera->OnSelectItem(Box("Loose", {0, 0, 0}, {1, 1, 1})->transform());
  EXPECT_TRUE(taps.empty());
}

TEST_F(CameraControllerTest, ScriptedGlidesLockTheGesturesUntilTheyEnd) {
  Open();
  // To area 3 (top right) in 1 s, clamped at the current size; no drag meanwhile.
  camera->CameraMoveToNewArea(3);
  EXPECT_FALSE(camera->IsMapCanChange);
  InputDriver::Press({540, 900});
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    InputDriver::Move({540, 900.0f + 40.0f * static_cast<float>(i)});
    Frames(1);
  }
  InputDriver::Release({540, 1300});
  Frames(1);
  EXPECT_FALSE(camera->IsMapCanChange);
  Frames(60);
  EXPECT_TRUE(camera->IsMapCanChange);
  EXPECT_VEC2(Pos(), 32.4f, 50.4f);
  // An area without a camera point is refused and leaves the gestures free.
  camera->CameraMoveToNewArea(7);
  EXPECT_TRUE(camera->IsMapCanChange);
  EXPECT_FALSE(console->Lines(engine::LogChannel::Error).empty());

  // The offset a glide to a point would make, and the glide itself: at the requested size
  // (9 over 0.95 s), or only a move when the camera already has it.
  EXPECT_VEC2(camera->GetTargetCamMovePosTo({10, 20, 0}), 10 - 32.4f, 20 - 50.4f);
  camera->CameraMoveToPos({10, 20, 0}, true, 1, 9);
  Frames(30);
  EXPECT_GT(Size(), 6);
  EXPECT_LT(Size(), 9);
  EXPECT_FALSE(camera->IsMapCanChange);
  Frames(31);
  EXPECT_FLOAT_EQ(Size(), 9);
  EXPECT_TRUE(camera->IsMapCanChange);
  EXPECT_VEC2(Pos(), camera->CalCamPosByMap({10, 20, 0}, 9).x,
              camera->CalCamPosByMap({10, 20, 0}, 9).y);
  camera->CameraMoveToPos({30, 40, 0}, true, 1, 9);
  Frames(1);
  EXPECT_FLOAT_EQ(Size(), 9);
  Frames(60);
  EXPECT_VEC2(Pos(), 30, 40);
  // A larger requested size zooms out; size 0 means the level's minimum.
  camera->CameraMoveToPos({30, 40, 0}, true, 0.5f, 12);
  Frames(40);
  EXPECT_FLOAT_EQ(Size(), 12);
  camera->CameraMoveToPos({30, 40, 0}, true, 0.5f, 0);
  Frames(40);
  EXPECT_FLOAT_EQ(Size(), 3);

  // The gray reveal: free while it zooms out to the largest size, frozen at its end.
  bool revealed = false;
  camera->GrayMapScale(0.8f, [&] { revealed = true; });
  EXPECT_TRUE(camera->IsMapCanChange);
  Frames(20);
  EXPECT_GT(Size(), 3);
  EXPECT_FALSE(revealed);
  Frames(40);
  EXPECT_TRUE(revealed);
  EXPECT_FLOAT_EQ(Size(), camera->MaxViewSize);
  EXPECT_FALSE(camera->IsMapCanChange);
  EXPECT_VEC2(Pos(), camera->CalCamPosByMap(Pos()).x, camera->CalCamPosByMap(Pos()).y);
}

TEST_F(CameraControllerTest, ACatLevelOpensZoomedOutAndZoomsIntoItsSize) {
  director->curGameType = GameType::FindCat;
  openMax = {40.96f, 40.96f, 0};
  map->curMapAndCamInfo->CamPos = {20.48f, 20.48f};
  map->curMapAndCamInfo->CamSize = 19;
  Open();
  // Bands of 0 and 150: the height fit 40.96 / 1.84375 is below the width fit 36.4.
  EXPECT_FLOAT_EQ(camera->MinViewSize, 4.5f);
  EXPECT_NEAR(Size(), 22.2156f, 1e-3);
  int done = 0;
  camera->ShowCatCameraStart([&] { ++done; });
  EXPECT_FALSE(camera->IsMapCanChange);
  Frames(15);
  EXPECT_EQ(done, 0);
  EXPECT_LT(Size(), 22.2f);
  Frames(20);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(Size(), 19);
  EXPECT_TRUE(camera->IsMapCanChange);
  // Already at the level's size: at once.
  camera->ShowCatCameraStart([&] { ++done; });
  EXPECT_EQ(done, 2);
}

}  // namespace
