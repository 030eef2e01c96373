// The popups between the map and the level screen, played through the director on the demo
// world: a timed level's rules wait over the level with its clocks stopped until the player
// presses start (Coin counts one more coin level each time, a challenge names its level from 1,
// a gray calendar map gets its own rules), and a first-play Find level that opens a new area
// either flies there or stays, resuming play when the area's cloud has gone or at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/input/input_driver.h"
#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "gameplay/camera_controller.h"
#include "gameplay/item.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_links.h"
#include "screens/ui_game_play.h"
#include "screens/ui_new_area.h"
#include "screens/ui_start_gray_info.h"
#include "screens/ui_start_info.h"
#include "tests/support/game_scene_fixture.h"

namespace testing_support {
namespace {

using game::GameType;
using game::UIGamePlay;

class LevelPopupsScenario : public GameSceneTest {
 protected:
  template <class T>
  T* Popup(const std::string& name) const {
    T* p = manager->CachedPanel<T>(name);
    return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
  }
  UIGamePlay* Screen() const { return manager->CachedPanel<UIGamePlay>("GamePlayPanel"); }
  // The popup is up over the level, the cloud gone, and the level's clocks still stopped.
  template <class T>
  T* WaitForRules(const std::string& name) {
    T* popup = nullptr;
    EXPECT_TRUE(Pump([&] { return (popup = Popup<T>(name)) && !CloudUp(); }, 1200)) << name;
    if (!popup) return nullptr;
    Seconds(0.5f);  // its show clip
    UIGamePlay* screen = Screen();
    EXPECT_TRUE(screen);
    if (!screen) return nullptr;
    const int32_t left = screen->TotalLimitTime;
    EXPECT_GT(left, 0);
    Seconds(2);
    EXPECT_EQ(screen->TotalLimitTime, left) << "the clock ran under " << name;
    EXPECT_FALSE(screen->IsCalUsedTime);
    return popup;
  }
  // Start pressed: the popup goes, the countdown and play run.
  template <class T>
  void PressStart(T* popup, const std::string& name) {
    UIGamePlay* screen = Screen();
    const int32_t left = screen->TotalLimitTime;
    ASSERT_TRUE(Tap(popup->startBtn.Get()));
    ASSERT_TRUE(Pump([&] { return !manager->CachedPanel<T>(name); }, 60)) << "not destroyed";
    EXPECT_TRUE(screen->IsShowLimitTime);
    EXPECT_TRUE(screen->IsCalUsedTime);
    Seconds(2.1f);
    EXPECT_LE(screen->TotalLimitTime, left - 2);
  }
  void Home(GameType type) {
    director->BackToHome(type);
    ASSERT_TRUE(Pump([&] { return director->CurrentGameState() != game::GameState::InGame; }));
    Frames(30);
  }
};

TEST_F(LevelPopupsScenario, ACoinLevelWaitsForItsRulesAndCountsOneMoreCoinLevelEachTime) {
  director->curLevelData = game::DataManager::GetLevelDataByID(1);
  ASSERT_TRUE(director->curLevelData);
  auto* progress = game::LevelController::Instance();
  const int32_t before = progress->GetMapInfo(*director->curLevelData).CoinLevel;
  director->BeforeGameStart(GameType::Coin, false);
  auto* popup = WaitForRules<game::UIStartInfo>("StartInfoPanel");
  ASSERT_TRUE(popup);
  EXPECT_EQ(progress->GetMapInfo(*director->curLevelData).CoinLevel, before + 1);
  EXPECT_EQ(popup->titleText->text(), "Bonus");
  EXPECT_EQ(popup->infoText->text(), "Find <color=#ff637d>" + std::to_string(map->AllCoinCount) +
                                         "</color> gold coins in <color=#ff637d>" +
                                         std::to_string(map->curMapLevelData->limitTime) +
                                         "</color> seconds!");
  EXPECT_GT(popup->CoinGroup->alpha, 0.99f);
  EXPECT_LT(popup->OtherGroup->alpha, 0.01f);
  // The back key does not dismiss the rules.
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  Frames(10);
  EXPECT_TRUE(Popup<game::UIStartInfo>("StartInfoPanel"));
  Shot("start_info_coin");
  PressStart(popup, "StartInfoPanel");

  Home(GameType::Coin);
  director->curLevelData = game::DataManager::GetLevelDataByID(1);
  director->BeforeGameStart(GameType::Coin, false);
  ASSERT_TRUE(WaitForRules<game::UIStartInfo>("StartInfoPanel"));
  EXPECT_EQ(progress->GetMapInfo(*director->curLevelData).CoinLevel, before + 2);
}

TEST_F(LevelPopupsScenario, AChallengeNamesItsLevelFromOneAndItsItem) {
  const auto& types = game::DataManager::GetChallengeTypeDataList();
  ASSERT_FALSE(types.empty());
  director->curChallengeTypeData = types.front();
  const auto* levels = game::DataManager::GetChallengeDataByGroupId(types.front()->mChallengeType);
  ASSERT_TRUE(levels && !levels->empty());
  director->BeforeChallengeStart(levels->front(), 0, false);
  auto* popup = WaitForRules<game::UIStartInfo>("StartInfoPanel");
  ASSERT_TRUE(popup);
  const std::string title = popup->titleText->text();
  EXPECT_EQ(title.substr(title.size() - 4), " - 1") << title;
  EXPECT_GT(title.size(), 4u);
  EXPECT_GT(popup->OtherInfoGroup->alpha, 0.99f);
  EXPECT_LT(popup->CoinGroup->alpha, 0.01f);
  EXPECT_FALSE(popup->FindItemText->text().empty());
  // The rules name the count and the seconds of this level.
  const std::string info = popup->infoText->text();
  EXPECT_NE(info.find(std::to_string(map->AllCount)), std::string::npos) << info;
  EXPECT_NE(info.find(std::to_string(map->limitTime)), std::string::npos) << info;
  Shot("start_info_challenge");
  PressStart(popup, "StartInfoPanel");
}

TEST_F(LevelPopupsScenario, ACalendarLevelGetsTheRulesOfItsMapKind) {
  engine::Clock::Set(engine::DateTime::FromParts(2026, 1, 1, 10, 0, 0).value());
  const auto* month = game::DataManager::GetDailyLevelDataByMonth(1);
  ASSERT_TRUE(month && !month->empty());
  director->BeforeDailyStart(month->front(), engine::Clock::Now(), true);
  auto* normal = WaitForRules<game::UIStartInfo>("StartInfoPanel");
  ASSERT_TRUE(normal);
  EXPECT_GT(normal->OtherInfoGroup->alpha, 0.99f);
  EXPECT_EQ(normal->titleText->text().find(" - "), std::string::npos);  // no level number
  Shot("start_info_daily");
  PressStart(normal, "StartInfoPanel");
  Home(GameType::Daily);

  // The same day on a gray map.
  auto gray = std::make_shared<game::DailyLevelData>(*month->front());
  gray->isGray = 1;
  director->BeforeDailyStart(gray, engine::Clock::Now(), true);
  auto* rules = WaitForRules<game::UIStartGrayInfo>("StartGrayMapInfoPanel");
  ASSERT_TRUE(rules);
  EXPECT_FALSE(manager->CachedPanel<game::UIStartInfo>("StartInfoPanel"));
  EXPECT_EQ(rules->infoText->text(), "Find them before the time runs out");
  Shot("start_info_gray");
  PressStart(rules, "StartGrayMapInfoPanel");
}

class NewAreaScenario : public LevelPopupsScenario {
 protected:
  // A first play of level 1's map in Find mode, found up to the first area threshold.
  game::UINewArea* FindUpToTheFirstArea() {
    director->StartLevel(game::DataManager::GetLevelDataByID(1), false);
    EXPECT_TRUE(Pump([&] { return Screen() && !CloudUp(); }, 1200));
    EXPECT_EQ(director->curGameType, GameType::Find);
    std::vector<engine::GameObject*> items;
    for (const auto& ref : map->AllItems) items.push_back(ref.Get());
    std::stable_sort(items.begin(), items.end(), [&](auto* a, auto* b) {
      return map->GetItemArea(a->transform()->position()) <
             map->GetItemArea(b->transform()->position());
    });
    for (engine::GameObject* g : items) {
      if (map->AllFindCount >= 20) break;
      map->FindItem(g->GetComponent<game::Item>());
      Frames(1);
    }
    EXPECT_EQ(map->AllFindCount, 20);
    game::UINewArea* popup = Popup<game::UINewArea>("NewAreaPanel");
    EXPECT_TRUE(popup);
    if (popup) EXPECT_EQ(popup->unlockAreaIndex, 1);
    EXPECT_FALSE(Screen()->IsCalUsedTime);  // the level waits under the popup
    Seconds(0.5f);
    return popup;
  }
  bool CloudShown(int area) const {
    return map->AreaCloudAnima[area - 1]->gameObject()->activeSelf();
  }
  engine::Vec3 CameraAt() const {
    return game::CameraController::Instance()->MapCamera->transform()->position();
  }
};

TEST_F(NewAreaScenario, PlayFliesToTheAreaAndResumesOnceItsCloudHasGone) {
  game::UINewArea* popup = FindUpToTheFirstArea();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->AreaImage->enabled());
  Shot("new_area");
  const engine::Vec3 before = CameraAt();
  ASSERT_TRUE(Tap(popup->playBtn.Get()));
  // A second press during the close changes nothing.
  popup->onClickStart();
  popup->ClickSystemBackBtn();
  Frames(10);
  EXPECT_TRUE(CloudShown(1));
  EXPECT_FALSE(Screen()->IsCalUsedTime);  // still paused while the cloud goes
  ASSERT_TRUE(Pump([&] { return !CloudShown(1); }, 300));
  Frames(2);
  EXPECT_TRUE(Screen()->IsCalUsedTime);
  EXPECT_FALSE(manager->CachedPanel<game::UINewArea>("NewAreaPanel"));
  Seconds(1.2f);
  EXPECT_GT(std::abs(CameraAt().x - before.x) + std::abs(CameraAt().y - before.y), 0.5f);
  EXPECT_TRUE(CloudShown(2));
}

TEST_F(NewAreaScenario, TheBackKeyStaysLikeCloseAndResumesAtOnce) {
  game::UINewArea* popup = FindUpToTheFirstArea();
  ASSERT_TRUE(popup);
  const engine::Vec3 before = CameraAt();
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  // Play goes on as soon as the popup has closed, with the cloud still lifting.
  ASSERT_TRUE(Pump([&] { return Screen()->IsCalUsedTime; }, 20));
  EXPECT_FALSE(manager->CachedPanel<game::UINewArea>("NewAreaPanel"));
  EXPECT_TRUE(CloudShown(1));
  Seconds(1.5f);
  EXPECT_FALSE(CloudShown(1));
  EXPECT_FALSE(manager->CachedPanel<game::UINewArea>("NewAreaPanel"));
  EXPECT_NEAR(CameraAt().x, before.x, 1e-3);
  EXPECT_NEAR(CameraAt().y, before.y, 1e-3);
}

TEST_F(NewAreaScenario, AnAreaOutsideOneToThreeShowsNoPictureAndTheUnlockGoesOn) {
  game::MapLinks::LevelScreen->ShowNewArea(4);
  auto* popup = Popup<game::UINewArea>("NewAreaPanel");
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->AreaImage->enabled());
  bool logged = false;
  for (auto& [channel, line] : console->Lines())
    logged |= line.find("New-area popup: no area 4") != std::string::npos;
  EXPECT_TRUE(logged);
  Seconds(0.5f);
  ASSERT_TRUE(Tap(popup->closeBtn.Get()));
  ASSERT_TRUE(Pump([&] { return !manager->CachedPanel<game::UINewArea>("NewAreaPanel"); }, 60));
}

}  // namespace
}  // namespace testing_support
