// A new player's first level teaches itself: the overlay darkens the map but for the item it
// points at, the player taps what each step asks for (the item, the area over the strip, the
// magnifier, the item it shows, the darkened screen), the lesson ends and is stored as done;
// then the level goes on and is finished by tapping the items. Pictures of every step for a
// person to look at.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform_utility.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "screens/ui_game_play.h"
#include "screens/ui_result.h"
#include "screens/ui_tutorial.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

using game::PrefsConstantVar;
using game::TutorialType;
using game::UITutorial;

class TutorialScenario : public GameSceneScenario {
 protected:
  static TutorialType Step() { return *UITutorial::CurTutorialType; }
  UITutorial* Tut() const { return UITutorial::OfLevelScreen(); }
  // The pixel at a screen point reads dark (the mask) or not.
  static bool Dark(const Picture& p, int x, int y) {
    const uint8_t* px = p.At(x, y);
    return px[0] + px[1] + px[2] < 160;
  }
  // The hole's centre on screen.
  engine::Vec2 HoleOnScreen() const {
    auto* rect = dynamic_cast<engine::RectTransform*>(Tut()->MaskImage->transform());
    const engine::Vec2 c = Tut()->MaskCenter();
    engine::Canvas* canvas = rect->gameObject()->GetComponentInParent<engine::Canvas>(true);
    return engine::RectTransformUtility::WorldToScreenPoint(
        canvas ? canvas->eventCamera() : nullptr, rect->TransformPoint({c.x, c.y, 0}));
  }
};

TEST_F(TutorialScenario, ANewPlayersFirstLevelRunsTheLessonByItsTapsThenPlaysOnToTheEnd) {
  Boot();
  ASSERT_TRUE(Pump([&] { return Playing() && Step() != TutorialType::None; }));
  ASSERT_EQ(director->curGameType, game::GameType::Find);
  game::UIGamePlay* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_EQ(Step(), TutorialType::CollectItem);
  EXPECT_FALSE(screen->CanClickBtn());

  // The first item: a dark screen with a clear circle over it and its tip.
  Seconds(0.9f);
  Picture shot = Shot("tutorial_1_item");
  const engine::Vec2 hole = HoleOnScreen();
  EXPECT_FALSE(Dark(shot, static_cast<int>(hole.x), static_cast<int>(hole.y)));
  EXPECT_TRUE(Dark(shot, 10, 10));
  EXPECT_TRUE(Dark(shot, kSceneW - 10, kSceneH / 2));
  // The map under the darkening takes no taps, nor do the buttons.
  const int32_t found = map->AllFindCount;
  ui.Tap({10, kSceneH / 2.0f});
  ASSERT_TRUE(ui.TapObject(screen->HomeBtn->gameObject()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::CollectItem);
  EXPECT_EQ(director->CurrentGameState(), game::GameState::InGame);
  ASSERT_TRUE(ui.TapObject(Tut()->MaskClickBtn.Get()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::ItemsInfo);

  // The counter: the tip over the strip, the map clear; a tap above the strip goes on.
  Seconds(1.0f);
  Shot("tutorial_2_items_info");
  ASSERT_TRUE(ui.TapObject(Tut()->DownRect->gameObject()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::MagnifierTool);

  // The magnifier, lifted above the darkening; one is spent.
  Frames(10);
  Shot("tutorial_3_magnifier");
  const int32_t magnifiers = game::UserInfor::Magnifier();
  ASSERT_TRUE(ui.TapObject(screen->MagnifierBtn->gameObject()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::MagnifierSelectItem);
  EXPECT_EQ(game::UserInfor::Magnifier(), magnifiers - 1);
  Seconds(1.1f);
  Shot("tutorial_4_magnifier_item");
  ASSERT_TRUE(ui.TapObject(Tut()->MaskClickBtn.Get()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::ScaleMap);

  // The pinch tip; after a while one finger on the darkening ends the lesson.
  Seconds(3.0f);
  Shot("tutorial_5_pinch");
  ASSERT_TRUE(ui.TapObject(Tut()->MaskImage->gameObject()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(prefs().GetValueBool(PrefsConstantVar::Tutorial, true));
  ASSERT_TRUE(Pump([&] { return screen->CanClickBtn(); }, 120));
  EXPECT_EQ(map->AllFindCount, found + 2);
  Shot("tutorial_6_after");

  // The level goes on as normal: the player taps every item and the result opens.
  TapEveryItem();
  EXPECT_EQ(map->AllFindCount, map->AllCount);
  ASSERT_TRUE(Pump(
      [&] {
        auto* result = manager->CachedPanel<game::UIResult>("ResultPanel");
        return result && result->gameObject()->activeSelf();
      },
      900));
  EXPECT_EQ(director->CurrentGameState(), game::GameState::FinishGame);
}

}  // namespace
}  // namespace testing_support
