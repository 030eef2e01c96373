// Painting the home page (menu pages, bars, texts with outlines) into the offscreen
// renderer, as a frame of the window does it; the goal is under a quarter of a 60 Hz frame
// (4.2 ms). A data folder of its own keeps the player's progress untouched.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/present/scene_painter.h"
#include "engine/present/window.h"
#include "foundation/data_manager.h"
#include "scenes/game_scene.h"

namespace {

void PaintHome(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  engine::Console::SetStderrEnabled(false);
  const auto data = std::filesystem::temp_directory_path() / "spyglass-paint-bench";
  std::filesystem::remove_all(data);
  engine::Files::SetDataFolder(data);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  engine::DesktopWindow window;
  if (!window.OpenOffscreen(width, height)) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  game::DataManager::InitData(nullptr);
  game::GameScene::Register();
  rt.LoadSceneNow("GameScene");
  for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60.0f);  // the loading overlay fills and goes
  window.Present();  // glyphs and pictures are uploaded once, as in the window's first frame
  for (auto _ : state) window.Present();
  rt.Quit();
  rt.Reset();
  engine::KeyValueStore::CloseShared();
  std::filesystem::remove_all(data);
}
BENCHMARK(PaintHome)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
