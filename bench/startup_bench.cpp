// Start-up, headless, with the packaged demo content and no content server answering: from
// loading "StartScene" to the game scene's first frame, stepping 1/60 s frames as fast as they
// run (the bars' rates are in frame time). The goal is under 250 ms. A first start copies the
// packaged configuration and index into an empty data folder; a later start finds them there.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/update/file_update_helper.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "scenes/start_scene.h"

namespace {

namespace fs = std::filesystem;

// Frames until the game scene has run one; false when it never came.
bool StartUp() {
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  engine::KeyValueStore::CloseShared();
  game::DataManager::ClearAllData();
  // Port 1 of the loopback refuses at once: the start goes on with what the device has.
  game::FileUpdateHelper::ContentHost = "http://127.0.0.1:1";
  game::StartScene::Register();
  if (!rt.LoadSceneNow("StartScene")) return false;
  for (int frame = 0; frame < 2000; ++frame) {
    const bool inGame = rt.ActiveScene()->name() == "GameScene";
    rt.Step(1.0f / 60.0f);
    if (inGame) return true;
  }
  return false;
}

void StartUpToGameScene(benchmark::State& state) {
  const bool firstStart = state.range(0) != 0;
  engine::Console::SetStderrEnabled(false);
  const fs::path data = fs::temp_directory_path() / "spyglass-startup-bench";
  fs::remove_all(data);
  engine::Files::SetDataFolder(data);
  if (!firstStart && !StartUp()) state.SkipWithError("the earlier start never reached the game");
  for (auto _ : state) {
    if (firstStart) {
      state.PauseTiming();
      engine::Runtime::Get().Reset();
      engine::KeyValueStore::CloseShared();
      fs::remove_all(data);
      state.ResumeTiming();
    }
    if (!StartUp()) {
      state.SkipWithError("the game scene never came");
      break;
    }
  }
  engine::Runtime::Get().Reset();
  engine::KeyValueStore::CloseShared();
  game::DataManager::ClearAllData();
  fs::remove_all(data);
}
BENCHMARK(StartUpToGameScene)
    ->ArgName("first")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
