// One tap on a crowded map: the press ray, the release ray and the tap rules, against 300 items
// (each an Item with its collider on a child, as the content makes them), the background and
// the 16 cells' masks. The goal is under 0.05 ms a tap on this machine.
//   TapOnAnItem: a first-play map with one area open (its 4 masks off), the tap finds an item.
//   TapOnALockedArea: every mask live, the tap lands on one and does nothing.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/world/box_collider.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/map_controller.h"
#include "scenes/map_scene.h"

namespace {

using engine::Vec3;

struct CrowdedMap {
  game::CameraController* camera = nullptr;
  engine::Vec2 itemPoint, maskPoint;
};

CrowdedMap Build(bool openFirstArea) {
  engine::Console::SetStderrEnabled(false);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  engine::Device::Facts().screenWidth = 1080;
  engine::Device::Facts().screenHeight = 1920;
  engine::Random::Seed(7);
  rt.BeginBatch();
  engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
  engine::GameObject* mapGo = engine::GameObject::Create("MapController");
  game::MapScene::PlaceMap(*mapGo);
  engine::GameObject* cameras = engine::GameObject::Create("CameraController");
  game::MapScene::PlaceCameras(*cameras);
  engine::GameObject* items = engine::GameObject::Create("AllItems", mapGo);
  for (int i = 0; i < 300; ++i) {
    engine::GameObject* item = engine::GameObject::Create(std::to_string(i), items);
    item->transform()->SetLocalPosition(
        {engine::Random::Range(1.0f, 42.0f), engine::Random::Range(1.0f, 66.0f), 0});
    item->transform()->SetLocalScale({1.6f, 1.6f, 1});
    item->AddComponent<game::Item>();
    engine::GameObject* collider = engine::GameObject::Create("collider", item);
    collider->AddComponent<engine::BoxCollider>()->size = {0.72f, 0.72f, 0.2f};
  }
  // The first area's item to tap: one more, in the bottom-left quadrant.
  engine::GameObject* target = engine::GameObject::Create("target", items);
  target->transform()->SetLocalPosition({10.8f, 16.8f, -0.05f});
  target->AddComponent<game::Item>();
  engine::GameObject::Create("collider", target)->AddComponent<engine::BoxCollider>()->size = {
      1, 1, 0.2f};
  rt.EndBatch();
  auto* map = mapGo->GetComponent<game::MapController>();
  // Masks live over the locked cells: all of them, or all but the bottom-left quadrant's.
  for (size_t i = 0; i < map->MaskColliderList.size(); ++i) {
    const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
    const bool open = openFirstArea && column < 2 && row < 2;
    map->MaskColliderList[i]->SetActive(!open);
  }
  CrowdedMap out;
  out.camera = cameras->GetComponent<game::CameraController>();
  out.camera->MapCamera->transform()->SetPosition({16, 24, -10});
  out.camera->MapCamera->orthographicSize = 9;
  out.camera->FindItemHook = [](game::Item*) {};
  out.itemPoint = out.camera->GetMapWorldToScreenPoint({10.8f, 16.8f, 0});
  out.maskPoint = out.camera->GetMapWorldToScreenPoint({27, 40, 0});
  rt.Step(1.0f / 60.0f);
  return out;
}

void Tap(benchmark::State& state, bool onItem) {
  CrowdedMap map = Build(onItem);
  game::CameraController* camera = map.camera;
  const Vec3 at(onItem ? map.itemPoint : map.maskPoint);
  int64_t found = 0;
  camera->FindItemHook = [&](game::Item*) { ++found; };
  for (auto _ : state) {
    camera->DownRayHitTra = camera->CameraRaycast(at);
    camera->TempClickTime = engine::Time::UnscaledTime();
    camera->TempClickPos = at;
    camera->CanClick = true;
    camera->UpRayHitTra = camera->CameraRaycast(at);
    camera->CheckOnClickMap(at);
  }
  if (onItem && found != static_cast<int64_t>(state.iterations()))
    state.SkipWithError("the tap did not find the item");
  if (!onItem && found != 0) state.SkipWithError("a tap on a mask found something");
  state.counters["colliders"] = static_cast<double>(engine::BoxCollider::Live().size());
  engine::Runtime::Get().Reset();
}

void TapOnAnItem(benchmark::State& state) { Tap(state, true); }
void TapOnALockedArea(benchmark::State& state) { Tap(state, false); }
BENCHMARK(TapOnAnItem)->Unit(benchmark::kMicrosecond);
BENCHMARK(TapOnALockedArea)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
