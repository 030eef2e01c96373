// One frame of the loop with many updating components.
#include <benchmark/benchmark.h>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

void BM_FrameWithComponents(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  for (int64_t i = 0; i < state.range(0); ++i)
    engine::GameObject::Create("s")->AddComponent<Spinner>();
  rt.Step(1.0f / 60.0f);
  for (auto _ : state) rt.Step(1.0f / 60.0f);
  rt.Reset();
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
