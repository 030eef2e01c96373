// The frame loop's costs as the work grows: one frame with many updating components, and
// creating many objects in one batch (as a scene build or a template instantiation does). Both
// should grow linearly: the figures of 40,000 against 10,000 components and of 20,000 against
// 2,500 objects show it.
#include <benchmark/benchmark.h>

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "ratio_report.h"

namespace {

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

// Wakes up as scene objects do: finds its neighbour in Awake, counts in OnEnable.
class Waker : public engine::Component {
 public:
  int woken = 0;
  void Awake() override { woken += GetComponent<Spinner>() != nullptr; }
  void OnEnable() override { ++woken; }
};

void BM_FrameWithComponents(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  for (int64_t i = 0; i < state.range(0); ++i)
    engine::GameObject::Create("s")->AddComponent<Spinner>();
  rt.Step(1.0f / 60.0f);
  for (auto _ : state) rt.Step(1.0f / 60.0f);
  state.counters["ns_per_component"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  rt.Reset();
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

// Objects of a level built in one batch: a parent with N children, each with two components.
void BM_CreateInOneBatch(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  auto& rt = engine::Runtime::Get();
  rt.Reset();
  for (auto _ : state) {
    rt.BeginBatch();
    engine::GameObject* root = engine::GameObject::Create("Level");
    for (int64_t i = 0; i < state.range(0); ++i) {
      engine::GameObject* item = engine::GameObject::Create("Item", root);
      item->AddComponent<Spinner>();
      item->AddComponent<Waker>();
    }
    rt.EndBatch();
    state.PauseTiming();
    rt.Reset();
    state.ResumeTiming();
  }
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateInOneBatch)->Arg(2500)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {{"BM_FrameWithComponents/40000", "BM_FrameWithComponents/10000", 4.5},
       {"BM_CreateInOneBatch/20000", "BM_CreateInOneBatch/2500", 8}});
}
