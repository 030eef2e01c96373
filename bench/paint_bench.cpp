// Painting the home page (menu pages, bars, texts with outlines) into the offscreen
// renderer, as a frame of the window does it; the goal is under a quarter of a 60 Hz frame
// (4.2 ms). A data folder of its own keeps the player's progress untouched.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/present/scene_painter.h"
#include "engine/present/window.h"
#include "home_page.h"

namespace {

void PaintHome(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  engine::DesktopWindow window;
  bool opened = false;
  bench::HomePage home("spyglass-paint-bench", 120,  // the loading overlay fills and goes
                       [&] { opened = window.OpenOffscreen(width, height); });
  if (!opened) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  if (!home.Shown()) {
    state.SkipWithError("the home page did not show (is the packaged content built?)");
    return;
  }
  window.Present();  // glyphs and pictures are uploaded once, as in the window's first frame
  for (auto _ : state) window.Present();
}
BENCHMARK(PaintHome)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
