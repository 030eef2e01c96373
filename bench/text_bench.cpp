// Text layout: a wrapped paragraph, the same with best fit, and a canvas of 200 labels whose
// strings all change in one frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_generator.h"

namespace {

// Both paragraph benchmarks lay out this one string, tags included, so changing it shifts both
// results.
const std::string kParagraph =
    "Find the <color=#FAEB3E>golden key</color> hidden somewhere in the old harbour. "
    "Tap each object on the list to collect it; wrong taps cost time. "
    "Complete <b>12 levels</b> to open the lighthouse and earn a reward box.";

// The settings both paragraph benchmarks start from; the best-fit one then overrides the box and
// adds its size range.
engine::TextGenerationSettings Settings() {
  engine::TextGenerationSettings s;
  s.font = engine::Fonts::Default();
  s.fontSize = 36;
  s.generationExtents = {800, 400};
  return s;
}

void BM_LayoutParagraph(benchmark::State& state) {
  engine::TextGenerator gen;
  auto s = Settings();
  gen.Populate(kParagraph, s);  // glyph metrics cached, as after the first frame
  for (auto _ : state) {
    gen.Populate(kParagraph, s);
    benchmark::DoNotOptimize(gen.quads().data());
  }
}
BENCHMARK(BM_LayoutParagraph);

void BM_LayoutBestFit(benchmark::State& state) {
  engine::TextGenerator gen;
  auto s = Settings();
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 10;
  s.resizeTextMaxSize = 60;
  // This box has under a third of the area of the one in Settings(), so the two paragraph times
  // differ by more than the best-fit search alone.
  s.generationExtents = {500, 200};
  // An untimed first pass, so that one-time work for this text and these settings stays out of the
  // figure.
  gen.Populate(kParagraph, s);
  for (auto _ : state) {
    gen.Populate(kParagraph, s);
    benchmark::DoNotOptimize(gen.fontSizeUsedForBestFit());
  }
}
BENCHMARK(BM_LayoutBestFit);

// Times a whole frame in which every label gets a new string: building the strings, setting them
// and stepping the runtime all count.
void BM_CanvasOf200Labels(benchmark::State& state) {
  engine::Console::SetStderrEnabled(false);
  engine::Runtime& rt = engine::Runtime::Get();
  rt.Reset();
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  std::vector<engine::Text*> labels;
  for (int i = 0; i < 200; ++i) {
    auto* go = engine::GameObject::Create("Label" + std::to_string(i), canvas);
    go->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 60});
    auto* t = go->AddComponent<engine::Text>();
    t->SetFontSize(28);
    labels.push_back(t);
  }
  // Runs the new labels' first frame before timing starts, so the loop measures changes to an
  // existing canvas, not its creation.
  rt.Step(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < labels.size(); ++i)
      labels[i]->SetText("Coins " + std::to_string(frame * 1000 + static_cast<int>(i)));
    rt.Step(1.0f / 60);
  }
  // The runtime is shared by the whole process, so the canvas is cleared rather than left for a
  // later benchmark.
  rt.Reset();
}
BENCHMARK(BM_CanvasOf200Labels)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
