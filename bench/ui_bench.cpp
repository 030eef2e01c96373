// A canvas of 2,000 interface elements (200 rows of 10 boxes in nested layout groups):
// re-laying it all out, finding the topmost target under a point, and a frame in which nothing
// changed, which should cost a small part of a relayout. Then the home page left idle: its
// frames should make no heap allocation (the counting allocator tells).

#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "home_page.h"
#include "ratio_report.h"

namespace {

engine::RectTransform* BuildCanvas() {
  engine::Console::SetStderrEnabled(false);
  engine::Runtime::Get().Reset();
  engine::Device::Reset();
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  auto* list = engine::GameObject::Create("List", canvas);
  auto* listRect = list->AddComponent<engine::RectTransform>();
  listRect->SetAnchorMin({0, 0});
  listRect->SetAnchorMax({1, 1});
  listRect->SetSizeDelta({0, 0});
  auto* v = list->AddComponent<engine::VerticalLayoutGroup>();
  v->spacing = 2;
  for (int r = 0; r < 200; ++r) {
    auto* row = engine::GameObject::Create("Row", list);
    row->AddComponent<engine::RectTransform>();
    auto* h = row->AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 4;
    for (int c = 0; c < 10; ++c) {
      auto* box = engine::GameObject::Create("Box", row);
      box->AddComponent<engine::RectTransform>();
      box->AddComponent<engine::RawImage>();
    }
  }
  engine::Runtime::Get().Step(1.0f / 60);
  return listRect;
}

void BM_Relayout2000(benchmark::State& state) {
  auto* list = BuildCanvas();
  for (auto _ : state) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    benchmark::ClobberMemory();
  }
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_Relayout2000)->Unit(benchmark::kMicrosecond);

void BM_Raycast2000(benchmark::State& state) {
  BuildCanvas();
  engine::Random::Seed(7);
  size_t hits = 0;
  for (auto _ : state) {
    engine::Vec2 p{engine::Random::Range(0.0f, 1080.0f), engine::Random::Range(0.0f, 1920.0f)};
    hits += engine::GraphicRaycaster::RaycastAll(p).size();
  }
  benchmark::DoNotOptimize(hits);
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_Raycast2000)->Unit(benchmark::kMicrosecond);

void CountAllocations(benchmark::State& state, uint64_t before) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}

// A whole frame with nothing changed: the canvas pass finds nothing to rebuild.
void BM_IdleFrame2000(benchmark::State& state) {
  BuildCanvas();
  const uint64_t before = bench::Allocations();
  for (auto _ : state) engine::Runtime::Get().Step(1.0f / 60);
  CountAllocations(state, before);
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_IdleFrame2000)->Unit(benchmark::kMicrosecond);

// The canvas pass alone on the unchanged canvas.
void BM_IdleCanvasPass2000(benchmark::State& state) {
  BuildCanvas();
  for (auto _ : state) engine::UISystem::RunCanvasPass();
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_IdleCanvasPass2000)->Unit(benchmark::kMicrosecond);

// One box changes size each frame: its row and the list above it lay out again.
void BM_OneChangeFrame2000(benchmark::State& state) {
  BuildCanvas();
  auto* box = engine::GameObject::FindInScenes("Canvas/List/Row/Box")
                  ->GetComponent<engine::RectTransform>();
  float width = 100;
  for (auto _ : state) {
    width = width == 100 ? 120 : 100;
    box->SetSizeDelta({width, 100});
    engine::Runtime::Get().Step(1.0f / 60);
  }
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_OneChangeFrame2000)->Unit(benchmark::kMicrosecond);

// The home page after start-up, left alone: frames with nothing to do.
void BM_IdleHomePage(benchmark::State& state) {
  engine::Device::Reset();
  bench::HomePage home("spyglass-ui-bench", 240);
  if (!home.Shown()) {
    state.SkipWithError("the home page did not show (is the packaged content built?)");
    return;
  }
  const uint64_t before = bench::Allocations();
  for (auto _ : state) engine::Runtime::Get().Step(1.0f / 60.0f);
  CountAllocations(state, before);
  state.counters["components"] = static_cast<double>(engine::Runtime::Get().ComponentCount());
}
BENCHMARK(BM_IdleHomePage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // An unchanged frame costs under a tenth of a full relayout; idle frames allocate nothing.
  return bench::RunWithRatios(argc, argv,
                              {{"BM_IdleFrame2000", "BM_Relayout2000", 0.1},
                               {"BM_IdleCanvasPass2000", "BM_Relayout2000", 0.1},
                               {"BM_IdleHomePage", "", 0, "allocs_per_frame"},
                               {"BM_IdleFrame2000", "", 0, "allocs_per_frame"}});
}
