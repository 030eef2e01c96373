// The level screen over a real level of the demo content: a returning player opens level 2 for
// the first time and finds every item by tapping its screen point, watching the counter climb
// towards each area's threshold until the level ends once; the bottom panel folds away and
// back; a coin level asks before it lets the player leave; a cat level shows its lives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/date_time.h"
#include "engine/data/format.h"
#include "engine/input/input_driver.h"
#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/time_util.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/level_controller.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_tips.h"
#include "screens/find_ui_item.h"
#include "screens/ui_game_play.h"
#include "screens/ui_start_info.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

using game::DirectorHooks;
using game::GameState;
using game::GameType;

class LevelScreenScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped()) return;
    DirectorHooks::DailyBonusShowUI = [](std::function<void()>) {};
  }
  game::UIGamePlay* Screen() const {
    return manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  }
  // Opens a level the way its tile would and waits until it is played.
  game::UIGamePlay* Open(const std::function<void()>& start) {
    start();
    EXPECT_TRUE(Pump([&] { return Playing(); }));
    Frames(40);  // the strip enters
    return Screen();
  }
  // A returning player at level 2 opens its Find map for the first time.
  game::UIGamePlay* OpenFirstPlayOfLevelTwo() {
    Returning(2);
    Boot();
    auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
    EXPECT_TRUE(level);
    if (!level) return nullptr;
    return Open([&] { director->StartLevel(level, false); });
  }
};

TEST_F(LevelScreenScenario, AFirstPlayCountsTowardsEachAreaUntilTheLevelEndsOnce) {
  Returning(2);
  int results = 0;
  Boot();
  DirectorHooks::ShowResult = [&](const game::LevelData*, GameType type) {
    ++results;
    EXPECT_EQ(type, GameType::Find);
  };
  auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
  ASSERT_TRUE(level);
  game::UIGamePlay* screen = Open([&] { director->StartLevel(level, false); });
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(director->curGameType, GameType::Find);
  const int32_t total = map->AllCount;
  ASSERT_GT(total, 50);
  EXPECT_EQ(screen->NameLabel->text(),
            game::StrDictionary::GetDictionaryString(level->mDisplayName, level->mDisplayName));
  // The first threshold is the target while the player is below it.
  EXPECT_EQ(screen->CountLabel->text(), "<color=#933b69>0</color>/20");
  EXPECT_EQ(screen->NextLabel->text(), game::GameDefine::GetNextAreaStr(0));
  EXPECT_FALSE(screen->NextLabel->text().empty());
  EXPECT_TRUE(screen->IsCalUsedTime);
  EXPECT_TRUE(screen->isCalAdTime);  // the strip has entered
  Shot("level_screen_find");

  // Quarter by quarter: taps into a quarter under its cloud find nothing until it opens.
  std::vector<std::string> seen;
  int rounds = 0;
  while (map->AllFindCount < total && rounds++ < 8) {
    std::vector<engine::Ref<engine::GameObject>> unfound(map->AllItems.begin(),
                                                         map->AllItems.end());
    for (const auto& ref : unfound) {
      if (!ref || map->AllFindCount >= total) continue;
      const int32_t before = map->AllFindCount;
      TapItem(ref.Get());
      const int32_t found = map->AllFindCount;
      if (found == before || found >= total) continue;
      Frames(54);  // the find's flight lands in the strip
      // The counter shows the map's count against the next threshold, as the player sees it.
      const int32_t target = game::GameDefine::GetTargetCount(found, total);
      EXPECT_EQ(screen->CountLabel->text(),
                engine::Format("<color=#933b69>{0}</color>/{1}", found, target));
      EXPECT_NEAR(screen->CountFillImage->fillAmount(),
                  static_cast<float>(found) / static_cast<float>(target), 1e-4);
      if (found == 1 || found == 20 || found == 50) seen.push_back(screen->CountLabel->text());
      if (found == 1) Shot("level_screen_find_first");
    }
  }
  ASSERT_EQ(map->AllFindCount, total);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"<color=#933b69>1</color>/20", "<color=#933b69>20</color>/50",
                                      "<color=#933b69>50</color>/100"}));
  // The last find ends the level through the director once it lands; the clocks stay stopped.
  Frames(60);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(director->CurrentGameState(), GameState::FinishGame);
  EXPECT_EQ(screen->CountLabel->text(), engine::Format("<color=#933b69>{0}</color>/{0}", total));
  EXPECT_FALSE(screen->IsCalUsedTime);
  screen->SetPauseState(true);
  screen->SetPauseState(false);  // a popup that closes after the end
  EXPECT_FALSE(screen->IsCalUsedTime);
  EXPECT_FALSE(screen->CanClickBtn());
  const float used = screen->TotalUsedTime();
  Frames(30);
  EXPECT_FLOAT_EQ(screen->TotalUsedTime(), used);
}

// The bottom panel as a first play shows it: the counter, the bar and the area text all read
// on the counter's plate, and the strip's well takes its translucent tint over the blue panel.
TEST_F(LevelScreenScenario, TheAreaTextReadsWholeOnTheCounterPlateOverATintedStrip) {
  game::UIGamePlay* screen = OpenFirstPlayOfLevelTwo();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->NextLabel->text().empty());
  engine::GameObject* root = screen->gameObject();
  engine::GameObject* plate = root->Find("BottomRect/ButtomAnimaRoot/BottomInfo/Counter/Plate");
  engine::GameObject* strip = root->Find("BottomRect/ButtomAnimaRoot/BottomInfo/Items/ItemScroll");
  ASSERT_TRUE(plate && strip);

  // On the desktop window and on a phone of the design size.
  OnBothScreens([&](engine::DesktopWindow& shown) {
    engine::DesktopWindow* on = &shown;
    const Picture p =
        testing_support::Shot(*on, "level_screen_counter_plate_" + std::to_string(on->width()));
    const Box plateBox = ScreenBox(plate);
    const float unit = static_cast<float>(plateBox.x1 - plateBox.x0) / 660.0f;  // pixels a unit
    ASSERT_NEAR(unit, static_cast<float>(on->width()) / 1080.0f, 0.01f);
    // The plate's picture leaves a clear edge at the top and a shadow at the bottom.
    const int bodyTop = plateBox.y1 - static_cast<int>(std::ceil(4 * unit));
    const int bodyBottom = plateBox.y0 + static_cast<int>(std::ceil(10 * unit));

    // The highest and lowest rows, inside a box and a little around it, whose pixels pass a
    // colour test.
    auto inkRows = [&](Box in, int grow, auto&& isInk) {
      std::pair<int, int> rows{1 << 20, -1};
      for (int y = std::max(0, in.y0 - grow); y < std::min(p.height, in.y1 + grow); ++y)
        for (int x = std::max(0, in.x0); x < std::min(p.width, in.x1); ++x)
          if (isInk(p.At(x, y))) rows = {std::min(rows.first, y), std::max(rows.second, y)};
      return rows;
    };
    const int grow = static_cast<int>(24 * unit);
    // The area text's brown glyphs, whole above the plate's shadow.
    const auto brown = [](const uint8_t* px) { return px[0] < 170 && px[0] > px[2] + 30; };
    const auto next = inkRows(ScreenBox(screen->NextLabel->gameObject()), grow, brown);
    ASSERT_GE(next.second, 0) << "no area text drawn";
    EXPECT_GT(next.first, bodyBottom) << "the area text runs off the plate";
    EXPECT_LT(next.second, bodyTop);
    // The grey digits of the raised count stay below the plate's top edge.
    const auto grey = [](const uint8_t* px) {
      return std::max({px[0], px[1], px[2]}) < 110 && std::abs(px[0] - px[2]) < 20;
    };
    const auto count = inkRows(ScreenBox(screen->CountLabel->gameObject()), grow, grey);
    ASSERT_GE(count.second, 0) << "no count drawn";
    EXPECT_LT(count.second, bodyTop) << "the count pokes out above the plate";
    EXPECT_GT(count.first, bodyBottom);

    // The well's rim, left of the cells: the blue panel shows through its light tint.
    const Box well = ScreenBox(strip);
    const uint8_t* rim = p.At(well.x0 + static_cast<int>(4 * unit), well.cy());
    EXPECT_GT(rim[2], rim[0] + 30)
        << "rim " << int(rim[0]) << "," << int(rim[1]) << "," << int(rim[2]);
  });
}

TEST_F(LevelScreenScenario, TheBottomPanelFoldsAwayAndBackWithTheTopBars) {
  Returning(3);
  Boot();
  auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
  game::UIGamePlay* screen = Open([&] { director->StartLevel(level, false); });
  ASSERT_NE(screen, nullptr);
  engine::Transform* panel = screen->ButtomAnimaRoot.Get();
  const float rest = panel->localPosition().y;
  EXPECT_FLOAT_EQ(screen->BottomPosY, rest);
  ASSERT_TRUE(ui.TapObject(screen->FolderBtn->gameObject()));
  Frames(40);  // longer than the 0.5 s slide
  EXPECT_TRUE(screen->isInFolder);
  EXPECT_NEAR(panel->localPosition().y, rest - 340, 0.01);
  EXPECT_NEAR(screen->FolderBtn->transform()->localEulerAngles().z, 180, 0.01);
  EXPECT_NEAR(screen->TopLeftAnimaTra->localPosition().x, -370, 0.01);
  EXPECT_NEAR(screen->TopRightAnimaTra->localPosition().x, 370, 0.01);
  EXPECT_GT(screen->smallInfoGroup->alpha, 0.99f);
  EXPECT_EQ(screen->smallCountLabel->text(), screen->CountLabel->text());
  Shot("level_screen_folded");
  ASSERT_TRUE(ui.TapObject(screen->FolderBtn->gameObject()));
  Frames(40);
  EXPECT_FALSE(screen->isInFolder);
  EXPECT_NEAR(panel->localPosition().y, rest, 0.01);
  EXPECT_NEAR(screen->TopLeftAnimaTra->localPosition().x, 0, 0.01);
  EXPECT_LT(screen->smallInfoGroup->alpha, 0.01f);
}

TEST_F(LevelScreenScenario, ACoinLevelAsksBeforeTheHomeButtonEndsIt) {
  Returning(3);
  int results = 0;
  Boot();
  DirectorHooks::ShowResult = [&](const game::LevelData*, GameType type) {
    ++results;
    EXPECT_EQ(type, GameType::Coin);
  };
  auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
  game::UIGamePlay* screen = Open([&] {
    director->curLevelData = level;
    director->BeforeGameStart(GameType::Coin, false);
  });
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(director->curGameType, GameType::Coin);
  EXPECT_EQ(screen->NameLabel->text().rfind("<color=#5fc86a>", 0), 0u);
  EXPECT_EQ(screen->CountLabel->text(),
            engine::Format("<color=#5fc86a>0</color>/{0}", map->AllCoinCount));
  EXPECT_GT(screen->TimeGroup->alpha, 0.99f);
  EXPECT_LT(screen->ItemsGroup->alpha, 0.01f);
  // The rules popup holds the clock until the player presses start.
  auto* rules = manager->CachedPanel<game::UIStartInfo>("StartInfoPanel");
  ASSERT_TRUE(rules && rules->gameObject()->activeInHierarchy());
  EXPECT_FALSE(screen->IsShowLimitTime);
  ASSERT_TRUE(ui.TapObject(rules->startBtn->gameObject()));
  Frames(70);
  Shot("level_screen_coin");

  // "No" resumes play; "Yes" ends the level with the coins collected so far.
  auto* tips = manager->CachedPanel<game::UITips>("TipsPanel");
  auto askAndAnswer = [&](bool yes) {
    ASSERT_TRUE(ui.TapObject(screen->HomeBtn->gameObject()));
    Frames(30);
    tips = manager->CachedPanel<game::UITips>("TipsPanel");
    ASSERT_TRUE(tips && tips->isShow);
    EXPECT_FALSE(screen->IsCalUsedTime);
    EXPECT_EQ(tips->tittleText->text(), "Are you Sure?");
    EXPECT_EQ(tips->mainText->text(), "If you exit now, you will not receive any bonus coins!");
    EXPECT_EQ(tips->buttonDoubleLeftText->text(), "Yes");
    EXPECT_EQ(tips->buttonDoubleRightText->text(), "No");
    if (!yes) Shot("level_screen_coin_leave");
    ASSERT_TRUE(ui.TapObject(yes ? tips->buttonDoubleLeft.Get() : tips->buttonDoubleRight.Get()));
    Frames(40);
  };
  askAndAnswer(false);
  EXPECT_TRUE(screen->IsCalUsedTime);
  EXPECT_TRUE(screen->IsShowLimitTime);
  EXPECT_EQ(results, 0);
  askAndAnswer(true);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(director->CurrentGameState(), GameState::FinishGame);
}

TEST_F(LevelScreenScenario, ACatLevelShowsItsLivesAndTheCounterAtTheTop) {
  Returning(3);
  Boot();
  auto cat = game::DataManager::GetCatLevelDataByID(1);
  ASSERT_TRUE(cat);
  game::UIGamePlay* screen = Open([&] { director->StartCatLevel(cat, false); });
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(director->curGameType, GameType::FindCat);
  EXPECT_EQ(screen->LifeText->text(), "5");
  EXPECT_GT(screen->LifeGroup->alpha, 0.99f);
  EXPECT_GT(screen->TopCountGroup->alpha, 0.99f);
  EXPECT_LT(screen->CoinGroup->alpha, 0.01f);
  EXPECT_LT(screen->BottomInfoGroup->alpha, 0.01f);
  EXPECT_TRUE(screen->isInFolder);
  EXPECT_EQ(screen->TopCountLabel->text(),
            engine::Format("<color=#933b69>0</color>/{0}", map->AllCount));
  Frames(60);
  Shot("level_screen_cat");
}

TEST_F(LevelScreenScenario, ADailyLevelCountsDownOnceItsStartPopupCloses) {
  Returning(3);
  Boot();
  const auto* month = game::DataManager::GetDailyLevelDataByMonth(1);
  ASSERT_TRUE(month && !month->empty());
  std::shared_ptr<game::DailyLevelData> day = month->front();
  game::UIGamePlay* screen = Open([&] {
    director->BeforeDailyStart(day, engine::DateTime::FromParts(2026, 1, 1, 10, 0, 0).value(),
                               true);
  });
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(director->curGameType, GameType::Daily);
  EXPECT_EQ(screen->NameLabel->text(),
            "<color=#6868B5>" + game::StrDictionary::GetDictionaryString(day->mTitle, day->mTitle) +
                "</color>");
  const int32_t limit = screen->mTotalLimitTime;
  ASSERT_GT(limit, 10);
  EXPECT_EQ(screen->TimeText->text(), game::TimeUtil::GetTimerString(limit, true));
  screen->StartLimitTime();  // as the start popup's closing does, then play
  screen->StartPlay();
  Frames(3 * 60 + 5);
  EXPECT_EQ(screen->TotalLimitTime, limit - 3);
  EXPECT_EQ(screen->TimeText->text(),
            "<color=#474a4f>" + game::TimeUtil::GetTimerString(limit - 3, true) + "</color>");
  EXPECT_NEAR(screen->TimeSlider->value(),
              static_cast<float>(limit - 3) / static_cast<float>(limit), 0.01f);
  EXPECT_EQ(screen->CountLabel->text(),
            engine::Format("<color=#6868B5>0</color>/{0}", map->AllCount));
  Shot("level_screen_daily");
}

// A new player's first level: the strip shows what to find with the map's own pictures and
// counts each find in its cell until the name's found mark shows.
TEST_F(LevelScreenScenario, TheStripCountsEachFindInItsCellUntilTheFoundMarkShows) {
  // A new player goes straight into level 1.
  game::UIGamePlay* screen = Open([&] { Boot(); });
  ASSERT_NE(screen, nullptr);
  auto shown = [](const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha == 1; };
  std::vector<game::FindUIItem*> cells;
  for (const auto& row : screen->itemUIList)
    if (auto* c = row ? row->GetComponent<game::FindUIItem>() : nullptr) cells.push_back(c);
  const size_t names = map->SortItemNameList.size();
  ASSERT_GE(names, 2u);
  ASSERT_EQ(cells.size(), std::min<size_t>(names, 12));
  for (size_t i = 0; i < cells.size(); ++i) {
    game::FindUIItem* c = cells[i];
    EXPECT_TRUE(c->gameObject()->activeInHierarchy());
    EXPECT_EQ(c->curItemName, map->SortItemNameList[i]);
    EXPECT_TRUE(c->curImage->sprite()) << c->curItemName;
    EXPECT_EQ(c->countLabel->text(), "0/" + std::to_string(c->targetCount));
    EXPECT_TRUE(shown(c->countGroup));
    EXPECT_FALSE(shown(c->completeGroup));
    EXPECT_FALSE(shown(c->matchGroup));
  }
  // The spare cell that carries complete names out waits hidden.
  auto* spare = screen->FinishedItem->gameObject()->GetComponent<game::FindUIItem>();
  ASSERT_NE(spare, nullptr);
  EXPECT_FALSE(shown(spare->curGroup));
  Shot("level_screen_strip");
  PlayTutorialThrough();  // the lesson finds two items first
  Frames(60);

  // A name whose copies all lie in the quarter that is open on a first play, none found yet.
  game::FindUIItem* cell = nullptr;
  std::vector<engine::GameObject*> copies;
  for (game::FindUIItem* c : cells) {
    copies.clear();
    bool open = true;
    for (const auto& ref : map->AllItems)
      if (const game::MapItemInfo* info = ref ? map->GetItemByID(ref->name()) : nullptr)
        if (info->itemName == c->curItemName) {
          copies.push_back(ref.Get());
          open = open && map->GetItemArea(ref->transform()->position()) == 0;
        }
    if (open && static_cast<int32_t>(copies.size()) == c->targetCount) {
      cell = c;
      break;
    }
  }
  ASSERT_NE(cell, nullptr);
  const std::string first = cell->curItemName;
  ASSERT_EQ(static_cast<int32_t>(copies.size()), cell->targetCount);
  for (size_t i = 0; i + 1 < copies.size(); ++i) {
    TapItem(copies[i]);
    Frames(60);
    ASSERT_EQ(cell->curItemName, first);
    EXPECT_EQ(cell->countLabel->text(),
              std::to_string(i + 1) + "/" + std::to_string(cell->targetCount));
  }
  // The last copy lands: the spare cell carries the name out with its found mark.
  TapItem(copies.back());
  Frames(56);
  EXPECT_EQ(spare->curItemName, first);
  EXPECT_TRUE(spare->IsFly());
  EXPECT_TRUE(shown(spare->curGroup));
  EXPECT_TRUE(shown(spare->completeGroup));
  Shot("level_screen_strip_first_name_found");
  Frames(60);
  EXPECT_FALSE(spare->IsFly());
  EXPECT_EQ(screen->finishedItemNameList->back(), first);
}

TEST_F(LevelScreenScenario, TheCoinBurstStartsAtTheCoinIcon) {
  game::UIGamePlay* screen = OpenFirstPlayOfLevelTwo();
  ASSERT_NE(screen, nullptr);
  game::UIEffectManager* fx = game::UIEffectManager::Instance();
  ASSERT_TRUE(fx && fx->getCoinEffect && fx->ParentRect && screen->coinIconTrans);
  fx->ShowGetCoinEffect();
  // The burst sits in the effect layer where the coin icon shows on screen.
  const engine::Vec3 expected = fx->GetUIPosByUICamera(screen->coinIconTrans->position());
  const engine::Vec3 at = fx->getCoinEffect->transform()->localPosition();
  EXPECT_NEAR(at.x, expected.x, 1.0f);
  EXPECT_NEAR(at.y, expected.y, 1.0f);
}

TEST_F(LevelScreenScenario, TheLevelRecordTakesThePlayTimeTheScreenCounted) {
  Returning(2);
  Boot();
  DirectorHooks::ShowResult = [](const game::LevelData*, GameType) {};
  auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
  ASSERT_TRUE(level);
  game::UIGamePlay* screen = Open([&] { director->StartLevel(level, false); });
  ASSERT_NE(screen, nullptr);
  Frames(120);
  const auto& used = game::LevelController::LevelScreenUsedTime.get();
  ASSERT_TRUE(used);
  const std::optional<float> seconds = used();
  ASSERT_TRUE(seconds);
  EXPECT_GT(*seconds, 0.5f);
  EXPECT_FLOAT_EQ(*seconds, screen->TotalUsedTime());
  // Once the screen has closed, saves add no play time.
  director->BackToHome(GameType::Find);
  Frames(30);
  const auto& after = game::LevelController::LevelScreenUsedTime.get();
  EXPECT_TRUE(!after || !after());
}

}  // namespace
}  // namespace testing_support
