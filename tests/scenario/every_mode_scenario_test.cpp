// A returning player plays a level of each timed or paired mode of the demo content by taps at
// screen points, through its rules popup where it has one, up to the result window: Match
// (the two copies of a name in turn), Coin (every gold coin before the clock runs out) and a
// gray calendar day (each find lights its part of the map up).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/world/material.h"
#include "foundation/data_manager.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "interface/ui_rate.h"
#include "screens/ui_result.h"
#include "screens/ui_start_gray_info.h"
#include "screens/ui_start_info.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

using game::GameType;
using game::UIResult;

class EveryModeScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped()) return;
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
  }
  // Whether any picture of the map item is drawn with a gray material.
  static bool DrawnGray(engine::GameObject* g) {
    auto* item = g ? g->GetComponent<game::Item>() : nullptr;
    if (!item) return false;
    for (const auto& r : item->Renders())
      if (r && r->sharedMaterial() &&
          r->sharedMaterial()->name.ends_with(engine::Material::kGraySuffix))
        return true;
    return false;
  }
  void Home() {
    Returning(3);
    Boot();
    ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
    Frames(30);
    DeclineEventInvitation();
  }
  UIResult* Result() const {
    UIResult* r = manager->CachedPanel<UIResult>("ResultPanel");
    return r && r->gameObject()->activeInHierarchy() ? r : nullptr;
  }
  UIResult* WaitForResult() {
    UIResult* r = nullptr;
    EXPECT_TRUE(Pump([&] { return (r = Result()) && r->CanClick; }, 600));
    return r;
  }
  // The rules popup of a timed level holds the clock until its start button.
  template <class Rules>
  void PressStart(const char* panel) {
    Rules* rules = nullptr;
    ASSERT_TRUE(Pump([&] {
      rules = manager->CachedPanel<Rules>(panel);
      return rules && rules->gameObject()->activeInHierarchy() && !CloudUp();
    }));
    Frames(30);
    ASSERT_TRUE(ui.TapObject(rules->startBtn->gameObject()));
    // The popup is gone once it has closed: it is looked up again each frame.
    ASSERT_TRUE(Pump([&] {
      Rules* open = manager->CachedPanel<Rules>(panel);
      return Playing() && !(open && open->gameObject()->activeInHierarchy());
    }));
    Frames(30);
  }
  // The rating request may open after a number of finds; the player says "not now".
  void DeclineRating() {
    auto* rate = manager->CachedPanel<game::UIRate>("RatePanel");
    if (!rate || !rate->gameObject()->activeInHierarchy()) return;
    Frames(30);
    ASSERT_TRUE(ui.TapObject(rate->NoBtn->gameObject()));
    Frames(30);
  }
  // Taps every object of `pool` (re-read each round) until `done`.
  void TapAll(const std::function<std::vector<engine::Ref<engine::GameObject>>()>& pool,
              const std::function<bool()>& done) {
    for (int round = 0; round < 8 && !done(); ++round)
      for (const auto& ref : pool()) {
        if (!ref || done()) continue;
        TapItem(ref.Get());
        DeclineRating();
      }
  }
};

TEST_F(EveryModeScenario, AMatchLevelIsPlayedPairByPairToItsResult) {
  Home();
  director->curLevelData = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
  director->BeforeGameStart(GameType::Match, false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  ASSERT_EQ(director->curGameType, GameType::Match);
  Frames(40);
  const int32_t total = map->AllCount;
  ASSERT_GT(total, 0);
  // The copies of each name one after another, so every second tap completes a pair.
  TapAll(
      [&] {
        std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> byName;
        for (const auto& ref : map->AllItems)
          if (const game::MapItemInfo* info = ref ? map->GetItemByID(ref->name()) : nullptr)
            byName[info->itemName].push_back(ref);
        std::vector<engine::Ref<engine::GameObject>> ordered;
        for (auto& [name, copies] : byName)
          ordered.insert(ordered.end(), copies.begin(), copies.end());
        return ordered;
      },
      [&] { return map->AllFindCount >= total; });
  EXPECT_EQ(map->AllFindCount, total);
  UIResult* r = WaitForResult();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->curGameType, GameType::Match);
  EXPECT_EQ(r->InfoText->text().find("Match-"), 0u) << r->InfoText->text();
  Frames(60);
  Shot("every_mode_match_result");
}

TEST_F(EveryModeScenario, ACoinLevelEndsInItsResultWhenEveryCoinIsFound) {
  Home();
  const int64_t coinsBefore = game::UserInfor::Coin();
  director->curLevelData = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
  director->BeforeGameStart(GameType::Coin, false);
  PressStart<game::UIStartInfo>("StartInfoPanel");
  ASSERT_EQ(director->curGameType, GameType::Coin);
  const int32_t coins = map->AllCoinCount;
  ASSERT_GT(coins, 0);
  // The coin bags and piles lie on the map as its items do.
  TapAll(
      [&] {
        return std::vector<engine::Ref<engine::GameObject>>(map->AllItems.begin(),
                                                            map->AllItems.end());
      },
      [&] { return map->AllFindCount >= map->AllCount; });
  EXPECT_EQ(map->AllFindCount, map->AllCount);
  EXPECT_EQ(map->AllCoinFindCount, coins);
  UIResult* r = WaitForResult();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->curGameType, GameType::Coin);
  // The coins collected are credited as the window opens.
  EXPECT_GT(game::UserInfor::Coin(), coinsBefore);
  Frames(60);
  Shot("every_mode_coin_result");
}

TEST_F(EveryModeScenario, AGrayCalendarDayLightsUpAsItIsPlayedToItsResult) {
  Home();
  const engine::DateTime day = engine::DateTime::FromParts(2026, 1, 6, 10, 0, 0).value();
  engine::Clock::Set(day);
  std::shared_ptr<game::DailyLevelData> gray;
  if (const auto* month = game::DataManager::GetDailyLevelDataByMonth(1))
    for (const auto& row : *month)
      if (row && row->NeedGray()) gray = row;
  ASSERT_TRUE(gray);
  director->BeforeDailyStart(gray, day, true);
  PressStart<game::UIStartGrayInfo>("StartGrayMapInfoPanel");
  ASSERT_EQ(director->curGameType, GameType::Daily);
  // Every item is drawn gray; a find turns it to colour where it stands, the rest stay gray.
  std::vector<engine::Ref<engine::GameObject>> items(map->AllItems.begin(), map->AllItems.end());
  ASSERT_FALSE(items.empty());
  for (const auto& g : items) EXPECT_TRUE(DrawnGray(g.Get())) << g->name();
  engine::GameObject* first = nullptr;
  for (const auto& g : items)
    if (!first && map->IsInUnlockMap(g->transform()->position())) first = g.Get();
  ASSERT_NE(first, nullptr);
  TapItem(first);
  EXPECT_EQ(map->AllFindCount, 1);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_FALSE(DrawnGray(first));
  int stillGray = 0;
  for (const auto& g : items) stillGray += DrawnGray(g.Get());
  EXPECT_EQ(stillGray, static_cast<int>(items.size()) - 1);
  TapEveryItem();
  EXPECT_EQ(map->AllFindCount, map->AllCount);
  for (const auto& g : items) {
    EXPECT_TRUE(g && g->activeInHierarchy());
    EXPECT_FALSE(g && DrawnGray(g.Get())) << (g ? g->name() : "");
  }
  UIResult* r = WaitForResult();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->curGameType, GameType::Daily);
  Frames(60);
  Shot("every_mode_gray_daily_result");
  engine::Clock::Unset();
}

}  // namespace
}  // namespace testing_support
