// A recycling list of 10,000 entries in a 1080 x 1920 canvas, scrolled as a finger drags it:
// each iteration moves the content 37 units (about a row every third frame, and a refill of
// the row with its label's new text) and runs one whole frame. Goal: under 5 % of a 16.7 ms
// frame (0.835 ms).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "interface/ui_wrap_controller.h"

namespace {

constexpr int kEntries = 10000;
constexpr float kRow = 160;

engine::RectTransform* Rect(engine::GameObject* go, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                            engine::Vec2 pivot, engine::Vec2 size) {
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  return rt;
}

// A map tile of the home list: a picture, a title and a level number.
engine::GameObject* MakeRow(engine::GameObject* content) {
  auto* row = engine::GameObject::Create("Row", content);
  Rect(row, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1000, kRow - 10});
  row->AddComponent<engine::Image>();
  for (const char* name : {"Title", "Level"}) {
    auto* label = engine::GameObject::Create(name, row);
    Rect(label, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40});
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(40);
    text->raycastTarget = false;
  }
  return row;
}

game::UIWrapController* BuildList() {
  engine::Console::SetStderrEnabled(false);
  engine::Runtime::Get().Reset();
  engine::Device::Reset();
  engine::Device::Facts().screenWidth = 1080;
  engine::Device::Facts().screenHeight = 1920;
  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();

  auto* view = engine::GameObject::Create("List", canvas);
  Rect(view, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -400});
  view->AddComponent<engine::CanvasGroup>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  auto* viewport = engine::GameObject::Create("Viewport", view);
  auto* viewportRect = Rect(viewport, {0, 0}, {1, 1}, {0, 1}, {0, 0});
  viewport->AddComponent<engine::RectMask2D>();
  auto* content = engine::GameObject::Create("Content", viewport);
  auto* contentRect = Rect(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
  scroll->content = contentRect;
  scroll->viewport = viewportRect;

  auto* wrap = view->AddComponent<game::UIWrapController>();
  wrap->curScrollRect = scroll;
  wrap->AreaRect = contentRect;
  wrap->ItemSize = kRow;
  wrap->LoopNum = 12;  // 1920 units of rows for a 1520-unit view
  wrap->AllItems = {MakeRow(content)};
  game::UIWrapController::CopyRow = [](engine::GameObject*, engine::GameObject* parent) {
    return MakeRow(parent);
  };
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
  float y = 0, step = 37;
  for (auto _ : state) {
    y += step;
    if (y > end || y < 0) step = -step;
    content->SetAnchoredPosition({0, y});
    engine::Runtime::Get().Step(1.0f / 60);
  }
  state.counters["rows"] = static_cast<double>(content->gameObject()->children().size());
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_ScrollTenThousandRows)->Unit(benchmark::kMicrosecond);

// The same frame with the list standing still: what the scrolling itself adds.
void BM_StillTenThousandRows(benchmark::State& state) {
  BuildList();
  for (auto _ : state) engine::Runtime::Get().Step(1.0f / 60);
  engine::Runtime::Get().Reset();
}
BENCHMARK(BM_StillTenThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
