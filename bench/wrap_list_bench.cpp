// A recycling list of 10,000 entries in a 1080 x 1920 canvas, scrolled as a finger drags it:
// each iteration moves the content (by the argument, in units; rows are 160 apart, and every
// row carried over is refilled with two new label texts) and runs one whole frame.
// Goal: under 5 % of a 16.7 ms frame (0.835 ms).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/object_template.h"
#include "engine/content/register_ui.h"
#include "engine/content/text_registration.h"
#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"
#include "interface/interface_registration.h"
#include "interface/ui_wrap_controller.h"

namespace {

constexpr int kEntries = 10000;
constexpr float kRow = 160;

// The home list's shape: a scroll view with a clipped viewport whose content grows down, and a
// map tile (a picture, a title and a level number) as row 0.
const char* kList = R"({"name": "List",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                         "sizeDelta": [0, -400]}},
    {"type": "CanvasGroup"},
    {"type": "ScrollRect", "fields": {"content": "Viewport/Content", "viewport": "Viewport",
                                      "horizontal": false, "vertical": true}},
    {"type": "UIWrapController", "fields": {"curScrollRect": ":ScrollRect",
      "AreaRect": "Viewport/Content", "AllItems": ["Viewport/Content/Row"],
      "ItemSize": 160, "LoopNum": 12}}],
  "children": [{"name": "Viewport",
    "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "pivot": [0, 1], "sizeDelta": [0, 0]}},
      {"type": "RectMask2D"}],
    "children": [{"name": "Content",
      "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 1],
        "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]}}],
      "children": [{"name": "Row",
        "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                               "sizeDelta": [1000, 150]}},
          {"type": "Image"}],
        "children": [
          {"name": "Title", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "sizeDelta": [-40, -40]}},
            {"type": "Text", "fields": {"fontSize": 40, "raycastTarget": false}}]},
          {"name": "Level", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                 "sizeDelta": [-40, -40]}},
            {"type": "Text", "fields": {"fontSize": 40, "alignment": 2,
                                        "raycastTarget": false}}]}]}]}]}]})";

game::UIWrapController* BuildList() {
  engine::Console::SetStderrEnabled(false);
  engine::Runtime::Get().Reset();
  engine::Device::Reset();
  engine::Device::Facts().screenWidth = 1080;
  engine::Device::Facts().screenHeight = 1920;
  engine::RegisterUiComponents();
  engine::RegisterTextComponents();
  game::RegisterInterfaceComponents();
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  auto* wrap = engine::ObjectTemplate::Parse("List", kList)
                   ->Instantiate(true, canvas)
                   ->GetComponent<game::UIWrapController>();
  engine::Runtime::Get().Step(1.0f / 60);
  wrap->InitWarp<engine::GameObject>(kEntries, nullptr, true);
  wrap->onInitializeItem = [wrap](int slot, int entry) {
    engine::GameObject* row = wrap->AllItems[static_cast<size_t>(slot)].Get();
    row->Find("Title")->GetComponent<engine::Text>()->SetText("Map " + std::to_string(entry));
    row->Find("Level")->GetComponent<engine::Text>()->SetText(std::to_string(entry + 1));
  };
  wrap->ResetPos(true);
  engine::Runtime::Get().Step(1.0f / 60);
  return wrap;
}

void BM_ScrollTenThousandRows(benchmark::State& state) {
  game::UIWrapController* wrap = BuildList();
  engine::RectTransform* content = wrap->AreaRect.Get();
  const float end = kRow * kEntries - 2000;
  float y = 0, step = static_cast<float>(state.range(0));
  for (auto _ : state) {
    y += step;
    if (y > end || y < 0) step = -step;
    content->SetAnchoredPosition({0, y});
    engine::Runtime::Get().Step(1.0f / 60);
  }
  state.counters["rows"] = static_cast<double>(content->gameObject()->children().size());
  engine::Runtime::Get().Reset();
}
// A slow drag (a row every few frames) and a fling (three rows a frame).
BENCHMARK(BM_ScrollTenThousandRows)->Arg(37)->Arg(480)->Unit(benchmark::kMicrosecond);

// The same frame with the list standing still: what the scrolling itself adds.
void BM_StillTenThousandRows(benchmark::State& state) {
  BuildList();
  for (auto _ : state) engine::Runtime::Get().Step(1.0f / 60);
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_StillTenThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
