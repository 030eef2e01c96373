// A frame with thousands of running tweens: moves, scales and number tweens, endless yoyo
// so that none ends while measured; such frames make no heap allocation (the counting
// allocator tells). Then killing one target's tweens among them.
#include <benchmark/benchmark.h>

#include <vector>

#include "counting_allocator.h"
#include "engine/anim/tweens.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "ratio_report.h"

namespace {

float g_sink = 0;

// Makes n endless tweens on their own objects; returns the objects' transforms.
std::vector<engine::Transform*> MakeTweens(int64_t n) {
  std::vector<engine::Transform*> targets;
  for (int64_t i = 0; i < n; ++i) {
    engine::Transform* t = engine::GameObject::Create("t")->transform();
    targets.push_back(t);
    engine::Tween tw;
    switch (i % 3) {
      case 0:
        tw = engine::Tweens::LocalMove(t, {100, 50, 0}, 1.0f);
        break;
      case 1:
        tw = engine::Tweens::Scale(t, 2.0f, 0.7f).SetEase(engine::Ease::OutBack);
        break;
      default:
        tw = engine::Tweens::Value(0, 1, 0.8f, [](float v) { g_sink += v; });
        break;
    }
    tw.SetLoops(-1, engine::LoopType::Yoyo);
  }
  return targets;
}

void BM_FrameWithTweens(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  MakeTweens(state.range(0));
  rt.Step(1.0f / 60.0f);
  const uint64_t before = bench::Allocations();
  for (auto _ : state) rt.Step(1.0f / 60.0f);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(g_sink);
  rt.Reset();
}
BENCHMARK(BM_FrameWithTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Killing one target's tweens among thousands (the list keeps its length: killed tweens
// leave it in the next frame).
void BM_KillByTargetAmong(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  auto targets = MakeTweens(state.range(0));
  rt.Step(1.0f / 60.0f);
  size_t next = 0;
  for (auto _ : state) {
    engine::Transform* t = targets[next++ % targets.size()];
    benchmark::DoNotOptimize(engine::Tweens::Kill(t));
  }
  rt.Reset();
}
BENCHMARK(BM_KillByTargetAmong)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv, {{"BM_FrameWithTweens/5000", "", 0, "allocs_per_frame"}});
}
