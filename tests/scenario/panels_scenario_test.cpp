// The player reaches the game scene, waits out the loading overlay, and answers a message
// dialog with taps; the panel stack follows.

#include <gtest/gtest.h>

#include "engine/input/input_driver.h"
#include "foundation/user_infor.h"
#include "interface/ui_manager.h"
#include "interface/ui_tips.h"
#include "interface/ui_top.h"
#include "scenes/game_scene.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

class PanelScenario : public WithStore<UiTest> {
 protected:
  void TearDown() override {
    engine::InputDriver::Clear();
    WithStore::TearDown();
  }
  bool TapButton(engine::GameObject* go) {
    engine::Vec2 point;
    if (!UiDriver::ScreenCenterOf(go, point)) return false;
    ui.Tap(point);
    Frames(20);
    return true;
  }
};

TEST_F(PanelScenario, DialogOpensAndClosesByTapsOnTheGameScene) {
  SetScreen(1080, 2340);
  game::UserInfor::SetLevel(2);  // a player who has played before: the start-up ends at home
  game::GameScene::Register();
  ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
  Frames(110);
  game::UIManager* m = game::UIManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_TRUE(m->ui_home && m->uibanner);
  EXPECT_TRUE(m->ui_home->gameObject()->activeInHierarchy());
  // The loading overlay closed by itself once its bar was full.
  EXPECT_FALSE(game::UITop::IsShow());
  EXPECT_TRUE(m->AfterShowInit);
  EXPECT_TRUE(m->CanSwipe());

  // A two-button question over the menu.
  int confirmed = 0, cancelled = 0;
  game::UITips* tips = m->ui_tips();
  ASSERT_NE(tips, nullptr);
  tips->ShowUIDoubleButton(
      "Quit", "Leave the level?", true, "No", "Yes", [&] { ++confirmed; }, [&] { ++cancelled; });
  Frames(20);
  EXPECT_EQ(m->GetTopUI(), tips);
  EXPECT_EQ(m->GetAllUIName(), "count : 1 ui : TipsPanel + ");

  // "No": the dialog plays its close clip, then leaves the stack.
  ASSERT_TRUE(TapButton(tips->buttonDoubleLeft));
  EXPECT_FALSE(tips->gameObject()->activeSelf());
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(m->GetTopUI(), nullptr);

  // Again, answered "Yes" this time.
  tips->ShowUIDoubleButton(
      "Quit", "Leave the level?", true, "No", "Yes", [&] { ++confirmed; }, [&] { ++cancelled; });
  Frames(20);
  ASSERT_TRUE(TapButton(tips->buttonDoubleRight));
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(m->uiList.empty());

  // And once more, dismissed with the corner button.
  tips->ShowUISingleButton("Note", "Saved.", "OK", [&] { ++cancelled; });
  Frames(20);
  ASSERT_TRUE(TapButton(tips->buttonTopClose->gameObject()));
  EXPECT_EQ(cancelled, 2);
  EXPECT_EQ(m->GetTopUI(), nullptr);
  EXPECT_TRUE(m->CanSwipe());
}

}  // namespace
}  // namespace testing_support
