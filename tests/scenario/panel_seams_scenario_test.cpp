// The level screen and the panels over it, as a player sees them on a small desktop window and
// on a phone of the design size: the pictures made of sliced parts (panel frames, ribbons,
// pills, the folded counter card) show no thin line of background between their parts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/data/date_time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "screens/find_box_item.h"
#include "screens/mission_menu_item.h"
#include "screens/ui_game_play.h"
#include "screens/ui_mission.h"
#include "screens/ui_progress_box.h"
#include "screens/ui_start_info.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

// A line one pixel thin: a column (or row) whose pixels stand out, all lighter or all darker,
// from both neighbours while those two agree, for at least `length` pixels on end. Edges of
// pictures and glyphs run along two pixels at least, so they do not count.
struct Seam {
  bool column;
  int at, from, length;
};

std::vector<Seam> ThinLines(const Picture& p, Box in, int length) {
  auto luma = [&](int x, int y) {
    const uint8_t* px = p.At(x, y);
    return px[0] + px[1] + px[2];
  };
  auto stands = [](int a, int mid, int b) {
    constexpr int kStep = 45;
    return std::abs(a - b) < 24 &&
           ((mid + kStep < a && mid + kStep < b) || (mid > a + kStep && mid > b + kStep));
  };
  const int x0 = std::max(1, in.x0), x1 = std::min(p.width - 1, in.x1);
  const int y0 = std::max(1, in.y0), y1 = std::min(p.height - 1, in.y1);
  std::vector<Seam> out;
  for (int x = x0; x < x1; ++x)
    for (int y = y0, run = 0; y < y1; ++y) {
      run = stands(luma(x - 1, y), luma(x, y), luma(x + 1, y)) ? run + 1 : 0;
      if (run == length) out.push_back({true, x, y - length + 1, length});
    }
  for (int y = y0; y < y1; ++y)
    for (int x = x0, run = 0; x < x1; ++x) {
      run = stands(luma(x, y - 1), luma(x, y), luma(x, y + 1)) ? run + 1 : 0;
      if (run == length) out.push_back({false, y, x - length + 1, length});
    }
  return out;
}

std::string Describe(const std::vector<Seam>& seams) {
  std::string s;
  for (const Seam& m : seams)
    s += std::string(m.column ? " column x=" : " row y=") + std::to_string(m.at) + " from " +
         std::to_string(m.from) + ";";
  return s;
}

class PanelSeamsScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 10, 12, 0, 0));
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
  }
  void TearDown() override {
    engine::Clock::Unset();
    GameSceneScenario::TearDown();
  }
  game::UIGamePlay* StartLevel(int32_t level) {
    Boot();
    if (HasFatalFailure()) return nullptr;
    director->StartLevel(game::DataManager::GetLevelDataByID(director->GetLevelID(level)), false);
    EXPECT_TRUE(Pump([&] { return Playing(); }));
    Frames(60);
    if (auto* invite = manager->CachedPanel<game::UIBase>("EventPopPanel");
        invite && invite->gameObject()->activeInHierarchy()) {
      invite->CloseUI();
      Frames(40);
    }
    return manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  }
  // Level 2 in another mode, the way the mode's tile starts it.
  game::UIGamePlay* StartMode(game::GameType type) {
    Boot();
    if (HasFatalFailure()) return nullptr;
    director->curLevelData = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
    director->BeforeGameStart(type, false);
    EXPECT_TRUE(Pump([&] { return Playing(); }));
    Frames(60);
    return manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  }
  // Shoots the screen on this window and on a phone of the design size, and looks for thin
  // lines inside each of the boxes.
  void NoSeams(const std::string& name, const std::vector<engine::GameObject*>& parts) {
    ASSERT_FALSE(parts.empty());
    OnBothScreens([&](engine::DesktopWindow& on) {
      const Picture p = testing_support::Shot(on, name + "_" + std::to_string(on.width()));
      for (engine::GameObject* part : parts) {
        SCOPED_TRACE(part->name());
        Box box = ScreenBox(part);
        // The outline's own rim stays out: only the picture's inside.
        const int rim = std::max(2, (box.x1 - box.x0) / 60);
        box = {box.x0 + rim, box.y0 + rim, box.x1 - rim, box.y1 - rim};
        const int length = std::max(12, on.width() / 27);
        const auto seams = ThinLines(p, box, length);
        EXPECT_TRUE(seams.empty()) << Describe(seams);
      }
    });
  }
};

// The level screen's plates, pills and bars made of sliced parts that a player sees now (the
// buttons and cells keep their thin rims and icons, which a line test would take for seams).
std::vector<engine::GameObject*> ShownSlicedParts(game::UIGamePlay* screen) {
  static const std::set<std::string> kPlates = {
      "CoinGroup",     "LifeGroup", "TimeGroup", "RightLimitTimeGroup", "RightTimeGroup",
      "TopCountGroup", "CountBar",  "Plate",     "smallInfoGroup"};
  std::vector<engine::GameObject*> parts;
  for (engine::Image* image : screen->gameObject()->GetComponentsInChildren<engine::Image>()) {
    if (image->type() != engine::Image::Type::Sliced || !image->isActiveAndEnabled() ||
        image->color().a < 0.3f ||
        engine::CanvasGroup::CombinedAlpha(image->gameObject()) < 0.99f ||
        !kPlates.count(image->gameObject()->name()))
      continue;
    parts.push_back(image->gameObject());
  }
  return parts;
}

TEST_F(PanelSeamsScenario, AFindLevelScreenAndItsFoldedCounterCardShowNoSeams) {
  Returning(3);
  game::UIGamePlay* screen = StartLevel(2);
  ASSERT_NE(screen, nullptr);
  NoSeams("seams_find", ShownSlicedParts(screen));

  ASSERT_TRUE(ui.TapObject(screen->FolderBtn->gameObject()));
  Frames(40);
  ASSERT_TRUE(screen->isInFolder);
  ASSERT_GT(screen->smallInfoGroup->alpha, 0.99f);
  const auto folded = ShownSlicedParts(screen);
  EXPECT_NE(std::find(folded.begin(), folded.end(), screen->smallInfoGroup->gameObject()),
            folded.end());
  NoSeams("seams_folded", folded);
}

TEST_F(PanelSeamsScenario, AMatchLevelScreenShowsNoSeams) {
  Returning(3);
  game::UIGamePlay* screen = StartMode(game::GameType::Match);
  ASSERT_NE(screen, nullptr);
  DeclineEventInvitation();
  NoSeams("seams_match", ShownSlicedParts(screen));
}

TEST_F(PanelSeamsScenario, ACoinLevelScreenShowsNoSeamsOnceItsClockRuns) {
  Returning(3);
  game::UIGamePlay* screen = StartMode(game::GameType::Coin);
  ASSERT_NE(screen, nullptr);
  auto* rules = manager->CachedPanel<game::UIStartInfo>("StartInfoPanel");
  ASSERT_TRUE(rules && rules->gameObject()->activeInHierarchy());
  ASSERT_TRUE(ui.TapObject(rules->startBtn->gameObject()));
  Frames(70);
  ASSERT_GT(screen->TimeGroup->alpha, 0.99f);
  DeclineEventInvitation();
  NoSeams("seams_coin", ShownSlicedParts(screen));
}

TEST_F(PanelSeamsScenario, ACatLevelScreenShowsNoSeamsInItsTopCounter) {
  Returning(3);
  Boot();
  auto cat = game::DataManager::GetCatLevelDataByID(1);
  ASSERT_TRUE(cat);
  director->StartCatLevel(cat, false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(60);
  // The day's event invitation and the first cat level's lesson come first.
  DeclineEventInvitation();
  PlayTutorialThrough();
  Frames(40);
  auto* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_NE(screen, nullptr);
  ASSERT_GT(screen->TopCountGroup->alpha, 0.99f);
  DeclineEventInvitation();
  NoSeams("seams_cat", ShownSlicedParts(screen));
}

TEST_F(PanelSeamsScenario, TheMissionAndFindBoxPanelsShowNoSeams) {
  Returning(3);
  prefs().SetValueString("FindBoxTime", "11/06/2026 04:00:00", true);
  prefs().SetValueString("FindBoxID", "12", true);
  prefs().SetValueInt("FindBoxProgress", 14, true);
  prefs().RemoveKey("FindBoxClaimed");
  game::UIGamePlay* screen = StartLevel(2);
  ASSERT_NE(screen, nullptr);

  game::FindBoxItem* box = game::FindBoxItem::OfLevelScreen();
  ASSERT_TRUE(box && box->curBtn);
  ASSERT_TRUE(ui.TapObject(box->curBtn->gameObject()));
  auto* progress = manager->CachedPanel<game::UIProgressBox>("ProgressBoxPanel");
  ASSERT_TRUE(progress && progress->isShow);
  Seconds(1.2f);
  engine::GameObject* pop = progress->gameObject()->Find("PopObj");
  ASSERT_NE(pop, nullptr);
  std::vector<engine::GameObject*> parts;
  for (const char* path : {"Frame", "Ribbon", "TimeGroup"})
    if (engine::GameObject* g = pop->Find(path)) parts.push_back(g);
  ASSERT_EQ(parts.size(), 3u);
  NoSeams("seams_find_box_panel", parts);
  ASSERT_TRUE(ui.TapObject(progress->Closebtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return !progress->isShow && screen->CanClickBtn(); }, 300));
  Frames(30);

  game::MissionMenuItem* button = game::MissionMenuItem::OfLevelScreen();
  ASSERT_TRUE(button && button->curBtn);
  ASSERT_TRUE(ui.TapObject(button->curBtn->gameObject()));
  auto* missions = manager->CachedPanel<game::UIMission>("MissionPanel");
  ASSERT_TRUE(missions && missions->isShow);
  Frames(80);
  pop = missions->gameObject()->Find("PopObj");
  ASSERT_NE(pop, nullptr);
  parts.clear();
  for (const char* path : {"Frame", "Ribbon", "TimeGroup"})
    if (engine::GameObject* g = pop->Find(path)) parts.push_back(g);
  ASSERT_EQ(parts.size(), 3u);
  NoSeams("seams_mission_panel", parts);
}

}  // namespace
}  // namespace testing_support
