// The cheat page's effects in a level and outside the game scene, by taps on the overlay's
// controls: the level's ad clock on the icon, the camera brought to a loose coin or a
// limit-mission trigger, the test-level switch, passing the level, "Level" over an order
// that names a level without a row, and nothing at all where the game scene is not running.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "foundation/data_manager.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "tests/native/debug_overlay_fixture.h"

namespace testing_support {
namespace {

using engine::ImmediateGui;
using game::UserInfor;

class DebugCheatsTest : public DebugOverlayTest {
 protected:
  void SetUp() override {
    DebugOverlayTest::SetUp();
    if (IsSkipped()) return;
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
  }
  bool TapAfter(const std::string& label) {
    ImmediateGui::Control button;
    if (!ImmediateGui::FindAfter(label, "button", button)) return false;
    TapBox(button);
    return true;
  }
  std::string ButtonAfter(const std::string& label) {
    ImmediateGui::Control button;
    return ImmediateGui::FindAfter(label, "button", button) ? button.text : "";
  }
  // How far from the middle of the screen the map shows this item, in pixels.
  static float OffCentre(engine::GameObject* item) {
    const engine::Vec2 p =
        game::CameraController::Instance()->GetMapWorldToScreenPoint(item->transform()->position());
    return std::hypot(p.x - kSceneW / 2.0f, p.y - kSceneH / 2.0f);
  }
  game::SingleMapInfo MapOf(int32_t id) {
    return game::LevelController::Instance()->GetMapInfo(*game::DataManager::GetLevelDataByID(id));
  }
};

TEST_F(DebugCheatsTest, InALevelTheCheatsMoveTheCameraSwitchTestLevelsAndPassTheLevel) {
  BootOverlay();
  ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
  Frames(70);
  EXPECT_EQ(IconCaption().find("AdTime:"), std::string::npos);  // no level, no ad clock
  auto* director = game::GameManager::Instance();
  director->StartLevel(game::DataManager::GetLevelDataByID(director->GetLevelID(2)), false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(70);
  EXPECT_TRUE(std::regex_search(IconCaption(), std::regex("AdTime:[0-9]+\\.[0-9]{2}")))
      << IconCaption();
  OpenPage("Quillory");

  // The camera goes to the next loose coin, and to the next limit-mission trigger.
  struct Target {
    const char* label;
    engine::GameObject* item;
  };
  for (Target t : {Target{"Find Coin", map->GetNextFindCoin()},
                   Target{"Limit Mission", map->GetNextMissionItem()}}) {
    SCOPED_TRACE(t.label);
    if (!t.item) {
      ADD_FAILURE() << "the demo level has none";
      continue;
    }
    // Start far from it: at the map item farthest away.
    const engine::Vec3 at = t.item->transform()->position();
    auto apart = [&](engine::GameObject* g) {
      const engine::Vec3 p = g->transform()->position();
      return std::hypot(p.x - at.x, p.y - at.y);
    };
    engine::GameObject* far = nullptr;
    for (const auto& ref : map->AllItems)
      if (ref && (!far || apart(ref.Get()) > apart(far))) far = ref.Get();
    ASSERT_NE(far, nullptr);
    game::CameraController::Instance()->CameraMoveToPos(far->transform()->position(), false, 0, 0);
    Frames(5);
    const float before = OffCentre(t.item);
    ASSERT_TRUE(TapAfter(t.label));
    Frames(60);  // the 0.8 s move
    // Brought as near the middle as the map's edges let the camera go, and in view.
    const float after = OffCentre(t.item);
    EXPECT_LT(after, before * 0.7f);
    const engine::Vec2 p = game::CameraController::Instance()->GetMapWorldToScreenPoint(
        t.item->transform()->position());
    EXPECT_TRUE(p.x > 0 && p.x < kSceneW && p.y > 0 && p.y < kSceneH) << p.x << "," << p.y;
  }
  // No lost-item quest runs on this level: its button moves nothing.
  const engine::Vec2 still =
      game::CameraController::Instance()->GetMapWorldToScreenPoint({0, 0, 0});
  ASSERT_TRUE(TapAfter("Find Missing"));
  Frames(60);
  const engine::Vec2 now = game::CameraController::Instance()->GetMapWorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(now.x, still.x, 0.5f);
  EXPECT_NEAR(now.y, still.y, 0.5f);

  // The test-level switch shows and flips the map's rule, and back.
  ASSERT_FALSE(map->isTestLevel());
  EXPECT_EQ(ButtonAfter("Test level"), "False");
  ASSERT_TRUE(TapAfter("Test level"));
  EXPECT_TRUE(map->isTestLevel());
  EXPECT_EQ(ButtonAfter("Test level"), "True");
  ASSERT_TRUE(TapAfter("Test level"));
  EXPECT_FALSE(map->isTestLevel());
  Shot("debug_cheats_in_level");

  // Pass: the level ends as if every item were found.
  int results = 0;
  game::DirectorHooks::ShowResult = [&](const game::LevelData*, game::GameType) { ++results; };
  ASSERT_TRUE(TapAfter("Pass level"));
  ASSERT_TRUE(Pump([&] { return results == 1; }, 300));
  EXPECT_NE(director->CurrentGameState(), game::GameState::InGame);
  // A second pass of a level already ended does nothing.
  ASSERT_TRUE(TapAfter("Pass level"));
  Frames(60);
  EXPECT_EQ(results, 1);
}

TEST_F(DebugCheatsTest, UpgradeLevelSkipsLevelsThatHaveNoRow) {
  BootOverlay();
  auto* director = game::GameManager::Instance();
  // The level order names map 99, which the level table does not have, as the third level.
  director->curLevelSortList = std::vector<int32_t>{1, 2, 99, 3, 4, 5, 6};
  ASSERT_FALSE(game::DataManager::GetLevelDataByID(99));
  OpenPage("Quillory");
  ASSERT_TRUE(SetCheat("Level", "5"));
  EXPECT_EQ(UserInfor::Level(), 5);
  for (int32_t id : {1, 2, 3}) EXPECT_EQ(MapOf(id).FindLevel, 1) << id;
  EXPECT_EQ(MapOf(4).FindLevel, 0);  // the fifth level, not yet played
}

TEST_F(DebugCheatsTest, OutsideTheGameSceneTheCheatsDoNothing) {
  BootOverlay();
  UserInfor::SetCoin(100);
  // Another scene takes over; the overlay lives on with the phone's platform object.
  rt().RegisterScene("Elsewhere", [] {});
  ASSERT_TRUE(rt().LoadSceneNow("Elsewhere"));
  Frames(5);
  OpenPage("Quillory");
  ASSERT_TRUE(SetCheat("Level", "5"));
  ASSERT_TRUE(SetCheat("Coin", "250"));
  ASSERT_TRUE(SetCheat("Cat Level", "4"));
  ASSERT_TRUE(TapAfter("Pass level"));
  Frames(5);
  EXPECT_EQ(UserInfor::Level(), 3);
  EXPECT_EQ(UserInfor::Coin(), 100);
  EXPECT_NE(UserInfor::CatLevel(), 4);
  EXPECT_FALSE(Drawn("label", "Test level"));  // no map to switch
  EXPECT_FALSE(Drawn("label", "SetAB"));
}

}  // namespace
}  // namespace testing_support
