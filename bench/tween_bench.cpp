// A frame with thousands of running tweens: moves, scales and number tweens, endless yoyo
// so that none ends while measured.
#include <benchmark/benchmark.h>

#include "engine/anim/tweens.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace {

void BM_FrameWithTweens(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  float sink = 0;
  for (int64_t i = 0; i < state.range(0); ++i) {
    engine::Transform* t = engine::GameObject::Create("t")->transform();
    engine::Tween tw;
    switch (i % 3) {
      case 0:
        tw = engine::Tweens::LocalMove(t, {100, 50, 0}, 1.0f);
        break;
      case 1:
        tw = engine::Tweens::Scale(t, 2.0f, 0.7f).SetEase(engine::Ease::OutBack);
        break;
      default:
        tw = engine::Tweens::Value(0, 1, 0.8f, [&sink](float v) { sink += v; });
        break;
    }
    tw.SetLoops(-1, engine::LoopType::Yoyo);
  }
  rt.Step(1.0f / 60.0f);
  for (auto _ : state) rt.Step(1.0f / 60.0f);
  benchmark::DoNotOptimize(sink);
  rt.Reset();
}
BENCHMARK(BM_FrameWithTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
