// A frame of the level screen during play: the game scene with the level screen of a Find
// level of 300 item names (the screen's own item strip: its recycling list of 300 entries and
// 12 cells, each refilled with its picture and count as it comes round), the strip dragged sideways
// by the argument in units a frame (back and forth over its whole length), and a coin burst of 25
// coins in flight all the time (a new one starts as soon as the last has landed).
// Goal: under 2 % of a 16.7 ms frame (0.334 ms), reported as the counter frame_share_pct.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/world/assets.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "home_page.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "interface/ui_wrap_controller.h"
#include "ratio_report.h"
#include "screens/find_ui_item.h"
#include "screens/ui_game_play.h"

namespace {

constexpr int kNames = 300;
constexpr int kCoins = 25;
constexpr double kFrameMs = 1000.0 / 60;

struct LevelScreen {
  game::UIWrapController* wrap = nullptr;
  std::vector<game::FindUIItem*> cells;
};

// The level screen of a Find level with 300 names, its strip filled and entered.
bool Open(LevelScreen& level) {
  game::MapController* map = game::MapController::Instance();
  game::GameManager* director = game::GameManager::Instance();
  game::UIManager* ui = game::UIManager::Instance();
  if (!map || !director || !ui) return false;
  const char* pictures[] = {"icon_cup",  "icon_key",   "icon_hat",      "icon_lamp",
                            "icon_book", "icon_clock", "icon_umbrella", "icon_glasses",
                            "icon_bell", "icon_crown", "icon_pizza",    "icon_frog"};
  director->curGameType = game::GameType::Find;
  map->SortItemNameList.clear();
  map->AllCount = 0;
  for (int i = 0; i < kNames; ++i) {
    const std::string name = "item" + std::to_string(i);
    map->SortItemNameList.push_back(name);
    map->AllTypeDic[name] = 1 + i % 3;
    map->AllTypeFindDic[name] = i % 2;
    map->SpriteDic[name] = engine::Assets::FindSprite(pictures[i % 12]);
    map->AllCount += 1 + i % 3;
  }
  auto* screen = ui->GetPanel<game::UIGamePlay>("GamePlayPanel");
  if (!screen) return false;
  screen->ShowUI();
  screen->StartPlay();
  for (int i = 0; i < 40; ++i) engine::Runtime::Get().Step(1.0f / 60);  // the strip enters
  level.wrap = screen->curItemWrap.Get();
  for (const auto& row : screen->itemUIList)
    if (auto* c = row ? row->GetComponent<game::FindUIItem>() : nullptr) level.cells.push_back(c);
  return level.wrap && level.cells.size() == 12 && level.wrap->MaxItemNum == kNames;
}

void BM_LevelScreenFrame(benchmark::State& state) {
  bench::HomePage home("spyglass-level-strip-bench", 240);
  LevelScreen level;
  game::UIEffectManager* effects = game::UIEffectManager::Instance();
  if (!home.Shown() || !effects || !effects->CoinEffectMove || !Open(level)) {
    state.SkipWithError("the level screen did not open (packaged content missing?)");
    return;
  }
  effects->CoinEffectMove->count = kCoins;
  bool landed = true;
  int64_t bursts = 0, refills = 0;
  engine::RectTransform* content = level.wrap->AreaRect.Get();
  const float end = -(150.0f * kNames - 1080);
  float x = 0, step = -static_cast<float>(state.range(0));
  int32_t lastFirst = -1;
  double ms = 0;
  for (auto _ : state) {
    if (landed) {
      landed = false;
      ++bursts;
      effects->ShowCoinCollect({200, 400, 0}, {100, 1800, 0}, [&landed] { landed = true; });
    }
    x += step;
    if (x < end || x > 0) step = -step;
    content->SetAnchoredPosition({x, 0});
    const auto t0 = std::chrono::steady_clock::now();
    engine::Runtime::Get().Step(1.0f / 60);
    ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (level.cells[0]->RealIndex != lastFirst) {
      lastFirst = level.cells[0]->RealIndex;
      ++refills;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frame_share_pct"] = iterations > 0 ? ms / iterations / kFrameMs * 100 : 0;
  state.counters["coins_in_flight"] =
      static_cast<double>(effects->CoinEffectMove->currItemEffect.size());
  state.counters["bursts"] = static_cast<double>(bursts);
  state.counters["cell0_refills"] = static_cast<double>(refills);
}
// A slow drag (about a cell every 4 frames) and a fling (two cells a frame).
BENCHMARK(BM_LevelScreenFrame)->Arg(40)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {{"BM_LevelScreenFrame/40", "", 2, "frame_share_pct"},
                               {"BM_LevelScreenFrame/300", "", 2, "frame_share_pct"}});
}
