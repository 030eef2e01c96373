// Loading a crowded generated map (300 items) from its packaged bundles: the frames and time
// from the load call to the map being ready, as the director waits for it behind the cloud.
// The goal is under 10 frames of 16.7 ms (167 ms) on this machine. Each round starts cold:
// the previous map is unloaded and its bundles swept.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "content/content_registration.h"
#include "content/resources_manager.h"
#include "engine/content/anim_registration.h"
#include "engine/content/world_registration.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/gameplay_registration.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_art.h"
#include "scenes/map_scene.h"

namespace {

// Sets up just enough of the game to load a map without the game scene: tables, components,
// resources, a director, a level controller and a map controller. It then repeats a round of
// loading, stepping frames until the map leaves its loading state, and unloading. Only the load is
// timed by hand, and the counters are gathered across the rounds. The setup order matters, since
// the folders are set before the tables are read and the resources are started before the map is
// asked for.
constexpr float kStep = 1.0f / 60.0f;

void LoadCrowdedMap(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  const auto data = std::filesystem::temp_directory_path() / "spyglass-map-bench";
  std::filesystem::remove_all(data);
  engine::Files::SetDataFolder(data);
  engine::Files::SetPackagedFolder(SPYGLASS_PACKAGED_DIR);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  game::DataManager::InitData(nullptr);
  engine::RegisterWorldComponents();
  engine::RegisterAnimComponents();
  game::RegisterGameplayComponents();
  game::RegisterContentComponents();
  game::UIArt::Load();
  bool ready = false;
  // The callback may come during a later frame, so frames are stepped until it does, at most 600
  // (10 s of game time). Its bool is ignored: a start that failed shows up later as a map that
  // does not load.
  game::ResourcesManager::Instance()->InitInfo([&](bool) { ready = true; });
  for (int i = 0; i < 600 && !ready; ++i) rt.Step(kStep);
  rt.BeginBatch();
  auto* director = engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
  engine::GameObject::Create("LevelController")->AddComponent<game::LevelController>();
  engine::GameObject* mapGo = engine::GameObject::Create("MapController");
  game::MapScene::PlaceMap(*mapGo);
  auto* map = mapGo->GetComponent<game::MapController>();
  rt.EndBatch();
  rt.Step(kStep);

  game::UserInfor::SetLevel(5);  // past the tutorial
  // A copy, so that changing the asset name leaves the table's own row as it was. It outlives the
  // loop, which hands its address to the map each round.
  game::LevelData level = *game::DataManager::GetLevelDataByID(1);
  level.mFindDataAsset = "Bench_Map01_Find300";
  director->curGameType = game::GameType::Find;
  director->curLevelData = std::make_shared<game::LevelData>(level);
  int64_t frames = 0, rounds = 0, items = 0;
  double longest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    map->LoadMapLevel(&level, nullptr, nullptr);
    int64_t n = 0;
    // The cap keeps a load that never finishes from hanging the run. Steps follow each other
    // without sleeping, so the time is that of the work, not of a 60 Hz beat.
    while (map->LoadState() == game::MapLoadState::Loading && n < 600) {
      const auto frameStart = std::chrono::steady_clock::now();
      rt.Step(kStep);
      // The worst frame over all the rounds. The LoadMapLevel call itself falls outside it, though
      // it counts in the round's time.
      longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                      std::chrono::steady_clock::now() - frameStart)
                                      .count());
      ++n;
    }
    const auto seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    // Catches both a failed load and one still loading when the cap was reached. Leaving here
    // keeps the broken round out of the averages.
    if (map->LoadState() != game::MapLoadState::Loaded) {
      state.SkipWithError("the map did not load");
      break;
    }
    frames += n;
    items += map->AllCount;
    ++rounds;
    // Cold again: unloaded, then past the bundles' 5 s of life and swept.
    map->UnLoadMap();
    // 360 steps make 6 s of game time, enough to pass the 5 s. Sweeping sooner could leave bundles
    // in memory and make the next round warm.
    for (int i = 0; i < 360; ++i) rt.Step(kStep);
    game::ResourcesManager::Instance()->UnloadUnusedAsset();
  }
  // No round is complete if the first load failed, and the averages would then divide by zero.
  if (rounds > 0) {
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(rounds);
    state.counters["items"] = static_cast<double>(items) / static_cast<double>(rounds);
    state.counters["longest_frame_ms"] = longest;
  }
  rt.Quit();
  rt.Reset();
  // The store is closed before its folder is deleted.
  engine::KeyValueStore::CloseShared();
  std::filesystem::remove_all(data);
}
// Manual time leaves the unloading and its 360 frames out of the result. The fixed count stops the
// library from choosing its own number of these costly rounds.
BENCHMARK(LoadCrowdedMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
