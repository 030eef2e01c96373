// The home page's map list holding 1,000 levels, scrolled as a finger drags it: each iteration
// moves the list's content (by the argument, in interface units; rows are 590 apart, and every
// row carried over refills its two tiles) and runs one whole frame of the game scene.
// Goal: under 5 % of a 16.7 ms frame, with the number of live rows constant.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/runtime.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "home_page.h"
#include "interface/ui_manager.h"
#include "menu/ui_home.h"
#include "ratio_report.h"

namespace {

constexpr int kLevels = 1000;

void BM_ScrollHomeList1000(benchmark::State& state) {
  engine::Device::Reset();
  bench::HomePage page("spyglass-home-list-bench", 200, [] {
    // A returning player, so that the game opens on the home page.
    game::PlayerprefsManager::Instance()->SetValueBool(game::PrefsConstantVar::Tutorial, false,
                                                       true);
    game::UserInfor::SetLevel(500);
  });
  auto* ui = game::UIManager::Instance();
  auto* home = ui ? dynamic_cast<game::UIHome*>(ui->ui_home.Get()) : nullptr;
  if (!page.Shown() || !home || !home->curMapWrapCon || home->allLevelData.empty()) {
    state.SkipWithError("the home page did not show (is the packaged content built?)");
    return;
  }
  // The demo's maps, repeated as 1,000 levels.
  std::vector<std::shared_ptr<game::LevelData>> levels;
  for (int i = 0; i < kLevels; ++i) {
    auto level =
        std::make_shared<game::LevelData>(*home->allLevelData[i % home->allLevelData.size()]);
    level->ID = i + 1;
    levels.push_back(std::move(level));
  }
  game::UIWrapController* wrap = home->curMapWrapCon.Get();
  home->allLevelData = levels;
  home->MaxDoubelCount = kLevels / 2 + 1;
  home->MapItems =
      wrap->InitWarp<game::MapUIDoubleItem>(home->MaxDoubelCount, wrap->onInitializeItem, false);
  wrap->ResetPos(true);
  engine::Runtime::Get().Step(1.0f / 60);
  engine::RectTransform* content = wrap->AreaRect.Get();
  const size_t rows = content->gameObject()->children().size();
  size_t fewest = rows, most = rows;
  const float end = 590.0f * (kLevels / 2) - 2000;
  float y = 0, step = static_cast<float>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    y += step;
    if (y > end || y < 0) step = -step;
    content->SetAnchoredPosition({0, y});
    const auto t0 = std::chrono::steady_clock::now();
    engine::Runtime::Get().Step(1.0f / 60);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const size_t now = content->gameObject()->children().size();
    fewest = std::min(fewest, now);
    most = std::max(most, now);
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows_changed"] = static_cast<double>(most - fewest);
  state.counters["share_of_frame"] =
      seconds / static_cast<double>(std::max<int64_t>(1, state.iterations())) / (1.0 / 60);
}
// A slow drag (a row every 16 frames) and a fling (a row a frame).
BENCHMARK(BM_ScrollHomeList1000)->Arg(37)->Arg(590)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_ScrollHomeList1000/37", "", 0.05, "share_of_frame"},
                               {"BM_ScrollHomeList1000/590", "", 0.05, "share_of_frame"},
                               {"BM_ScrollHomeList1000/37", "", 0, "rows_changed"},
                               {"BM_ScrollHomeList1000/590", "", 0, "rows_changed"}});
}
