// A new player's first level (the cat hunt, with the packaged configuration) teaches itself:
// the overlay darkens the map but for the cat it points at, the player taps what each step
// asks for (the cat, the magnifier, the cat it shows, the darkened screen), the lesson ends and
// is stored as done; the first life lost shows the lives tip once; then the level goes on and
// is finished by tapping the cats. Pictures of every step for a person to look at.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform_utility.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "screens/ui_cat_result.h"
#include "screens/ui_game_play.h"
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
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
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

TEST_F(TutorialScenario, ANewPlayersFirstCatLevelRunsTheLessonByItsTapsThenPlaysOnToTheEnd) {
  Boot();
  ASSERT_TRUE(Pump([&] { return Playing() && Step() != TutorialType::None; }));
  ASSERT_EQ(director->curGameType, game::GameType::FindCat);
  game::UIGamePlay* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_EQ(Step(), TutorialType::CatCollectItem);

  // The cat: a dark screen with a clear hole over it and its tip.
  Seconds(0.6f);
  Picture shot = Shot("tutorial_1_cat");
  const engine::Vec2 hole = HoleOnScreen();
  EXPECT_FALSE(Dark(shot, static_cast<int>(hole.x), static_cast<int>(hole.y)));
  EXPECT_TRUE(Dark(shot, 10, 10));
  EXPECT_TRUE(Dark(shot, kSceneW - 10, kSceneH / 2));
  // The map under the darkening takes no taps: a tap beside the cat finds nothing.
  const int32_t found = map->AllFindCount;
  ui.Tap({10, kSceneH / 2.0f});
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::CatCollectItem);
  ASSERT_TRUE(ui.TapObject(Tut()->MaskClickBtn.Get()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::CatMagnifierTool);

  // The magnifier, lifted above the darkening; free in this level.
  Seconds(0.6f);
  Shot("tutorial_2_magnifier");
  const int32_t magnifiers = game::UserInfor::Magnifier();
  ASSERT_TRUE(ui.TapObject(screen->MagnifierBtn->gameObject()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::CatMagnifierSelectItem);
  EXPECT_EQ(game::UserInfor::Magnifier(), magnifiers);
  Seconds(0.6f);
  Shot("tutorial_3_magnifier_cat");
  ASSERT_TRUE(ui.TapObject(Tut()->MaskClickBtn.Get()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::CatScaleMap);

  // The pinch tip; after a while one finger on the darkening ends the lesson.
  Seconds(3.0f);
  Shot("tutorial_4_pinch");
  ASSERT_TRUE(ui.TapObject(Tut()->MaskImage->gameObject()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(prefs().GetValueBool(PrefsConstantVar::TutorialCat, true));
  Seconds(1.5f);
  EXPECT_EQ(map->AllFindCount, found + 2);
  ASSERT_TRUE(Pump([&] { return screen->CanClickBtn(); }, 120));
  Shot("tutorial_5_after");

  // The first life lost: the tip at the lives, once.
  game::CameraController* camera = game::CameraController::Instance();
  const engine::Vec3 miss{kSceneW * 0.5f, kSceneH * 0.55f, 0};
  camera->ShowMissClick(miss);  // the first miss is free
  Frames(60);
  camera->ShowMissClick(miss);
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::CatLifeTips);
  Frames(10);
  Shot("tutorial_6_lives");
  ASSERT_TRUE(ui.TapObject(Tut()->MaskImage->gameObject()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(prefs().GetValueBool(PrefsConstantVar::TutorialLife, true));
  Frames(60);
  camera->ShowMissClick(miss);
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);

  // The level goes on: the player taps the remaining cats and the cat result opens.
  ASSERT_TRUE(Pump([&] { return screen->CanClickBtn(); }, 120));
  TapEveryItem();
  EXPECT_EQ(map->AllFindCount, map->AllCount);
  ASSERT_TRUE(Pump([&] {
    auto* result = manager->CachedPanel<game::UICatResult>("CatResultPanel");
    return result && result->gameObject()->activeSelf();
  }, 600));
  EXPECT_EQ(game::UserInfor::CatLevel(), 2);
}

}  // namespace
}  // namespace testing_support
