// The debug overlay of local-test builds in the real game scene, drawn headless by the
// immediate-mode interface (no window) and driven by taps at the screen boxes of its
// controls: the icon and the window with its tab tree, the system page, the settings page
// with its seven stored floats, the cheat page's sections, and the frame-rate label.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "content/native/custom_debugger.h"
#include "content/native/debugger_component.h"
#include "content/native/platform.h"
#include "content/native/show_fps.h"
#include "engine/core/console.h"
#include "engine/core/device_info.h"
#include "engine/debug/immediate_gui.h"
#include "engine/ui/text.h"
#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "foundation/game_setting_data.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "screens/debug_cheats.h"
#include "tests/native/debug_overlay_fixture.h"

namespace testing_support {
namespace {

using engine::ImmediateGui;
using game::DebuggerComponent;
using game::UserInfor;

TEST_F(DebugOverlayTest, TheIconOpensTheWindowWhoseCloseTabGoesBackToIt) {
  engine::DeviceInfo::Current().deviceUniqueId = "uid-7f3a-secret";
  engine::ConsoleCapture console;
  BootOverlay();
  EXPECT_TRUE(Drawn("window", "DEBUGGER"));
  Shot("debug_overlay_icon");
  const std::string caption = IconCaption();
  EXPECT_TRUE(std::regex_match(caption, std::regex("FPS: [0-9]+\\.[0-9]{2}\\n.*A"))) << caption;

  ASSERT_TRUE(Tap("button", caption));
  EXPECT_TRUE(overlay->ShowFullWindow());
  EXPECT_TRUE(Drawn("window", "GAME FRAMEWORK DEBUGGER"));
  for (const char* tab : {"Information", "Other", "Quillory", "Close"})
    EXPECT_TRUE(Drawn("tab", tab)) << tab;
  // The first page: the device's facts.
  EXPECT_TRUE(Drawn("label", "System Information"));
  EXPECT_TRUE(Drawn("label", "Device Unique ID"));
  EXPECT_TRUE(Drawn("label", "uid-7f3a-secret"));
  EXPECT_TRUE(Drawn("label", "Unavailable"));  // battery level unknown
  Shot("debug_overlay_system");

  ASSERT_TRUE(Tap("tab", "Other"));
  EXPECT_TRUE(Drawn("label", "Window Settings"));
  ASSERT_TRUE(Tap("tab", "Close"));
  EXPECT_FALSE(overlay->ShowFullWindow());
  EXPECT_TRUE(Drawn("window", "DEBUGGER"));
  // Opened again on the page chosen last.
  ASSERT_TRUE(Tap("button", IconCaption()));
  EXPECT_TRUE(Drawn("label", "Window Settings"));
  for (const auto& [channel, line] : console.Lines())
    EXPECT_EQ(line.find("uid-7f3a"), std::string::npos) << line;
}

TEST_F(DebugOverlayTest, WindowSettingsAreStoredOnlyWhileTheSettingsPageIsSelected) {
  BootOverlay();
  EXPECT_FLOAT_EQ(overlay->WindowScale(), 0.8f);  // read back from the store
  EXPECT_FLOAT_EQ(overlay->WindowRect().width, 600);
  OpenPage("Other");
  engine::Rect moved = overlay->WindowRect();
  moved.x = 30;
  moved.y = 45;
  overlay->SetWindowRect(moved);
  Frames(2);
  EXPECT_FLOAT_EQ(prefs().GetValueFloat("Debugger.Window.X", 0), 30);
  EXPECT_FLOAT_EQ(prefs().GetValueFloat("Debugger.Window.Y", 0), 45);
  ASSERT_TRUE(Tap("button", "1.0x"));
  EXPECT_FLOAT_EQ(overlay->WindowScale(), 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(prefs().GetValueFloat("Debugger.Window.Scale", 0), 1.0f);
  ASSERT_TRUE(Tap("button", "0.5x"));

  // Moved while another page is selected: not stored.
  ASSERT_TRUE(Tap("tab", "Information"));
  moved = overlay->WindowRect();
  moved.x = 70;
  overlay->SetWindowRect(moved);
  Frames(2);
  EXPECT_FLOAT_EQ(prefs().GetValueFloat("Debugger.Window.X", 0), 30);

  // A new overlay (the next run) starts where the stored floats say.
  engine::GameObject* other = engine::GameObject::Create("Next");
  auto* next = other->AddComponent<DebuggerComponent>();
  Frames(2);
  EXPECT_FLOAT_EQ(next->WindowRect().x, 30);
  EXPECT_FLOAT_EQ(next->WindowRect().y, 45);
  EXPECT_FLOAT_EQ(next->WindowScale(), 0.5f);
  next->ResetLayout();
  EXPECT_FLOAT_EQ(next->WindowRect().width, DebuggerComponent::DefaultWindowRect.width);
  EXPECT_FLOAT_EQ(next->WindowScale(), DebuggerComponent::DefaultWindowScale);
}

TEST_F(DebugOverlayTest, CheatSectionsChangeTheGameInTheGameScene) {
  BootOverlay();
  OpenPage("Quillory");
  ASSERT_TRUE(Drawn("label", "Upgrade Level"));
  auto* director = game::GameManager::Instance();
  auto* progress = game::LevelController::Instance();
  auto mapOf = [&](int k) {
    return progress->GetMapInfo(*game::DataManager::GetLevelDataByID(director->GetLevelID(k)));
  };
  game::SingleMapInfo done = mapOf(2);
  done.FindLevel = 3;
  done.MatchLevel = 2;
  progress->SaveMapInfo(*game::DataManager::GetLevelDataByID(director->GetLevelID(2)), done);

  // "Level" 5 marks the maps of levels 1 to 4 completed once where they never were.
  ASSERT_TRUE(SetCheat("Level", "5"));
  EXPECT_EQ(UserInfor::Level(), 5);
  for (int k : {1, 3, 4}) {
    EXPECT_EQ(mapOf(k).FindLevel, 1) << k;
    EXPECT_EQ(mapOf(k).MatchLevel, 1) << k;
  }
  EXPECT_EQ(mapOf(2).FindLevel, 3);
  EXPECT_EQ(mapOf(2).MatchLevel, 2);
  // A huge n is clamped to the highest level; text that is not a number does nothing.
  ASSERT_TRUE(SetCheat("Level", "2000000000"));
  EXPECT_EQ(UserInfor::Level(), game::GameDefine::MaxLevel);
  ASSERT_TRUE(SetCheat("Level", "x5"));
  EXPECT_EQ(UserInfor::Level(), game::GameDefine::MaxLevel);

  UserInfor::SetCoin(100);
  ASSERT_TRUE(SetCheat("Coin", "250"));
  EXPECT_EQ(UserInfor::Coin(), 350);
  ASSERT_TRUE(SetCheat("Cat Level", "4"));
  EXPECT_EQ(UserInfor::CatLevel(), 4);
  ASSERT_TRUE(SetCheat("Challenge", "3"));
  for (int kind = 0; kind < 4; ++kind)
    EXPECT_EQ(prefs().GetValueInt(game::PrefsConstantVar::GetChallangeName(kind), 0), 3);
  EXPECT_TRUE(Drawn("label", "Test level"));
  EXPECT_TRUE(Drawn("label", "SetAB"));
  Shot("debug_overlay_cheats");

  // "Close" shuts the overlay: nothing draws or updates any more.
  ImmediateGui::Control close;
  ASSERT_TRUE(ImmediateGui::FindAfter("Close Debug", "button", close));
  TapBox(close);
  EXPECT_FALSE(overlay->ActiveWindow());
  EXPECT_FALSE(overlay->enabled());
  Frames(2);
  EXPECT_TRUE(ImmediateGui::Controls().empty());
}

TEST_F(DebugOverlayTest, ReleaseBuildsHaveNoOverlay) {
  Returning(3);
  Boot();
  Frames(3);
  game::Platform* platform = game::Platform::Instance();
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(platform->GetComponent<DebuggerComponent>(), nullptr);
  EXPECT_EQ(platform->GetComponent<game::CustomDebugger>(), nullptr);
  EXPECT_TRUE(ImmediateGui::Controls().empty());
}

TEST_F(DebugOverlayTest, TheFrameRateLabelRefreshesAboutOnceASecond) {
  Returning(3);
  Boot();
  engine::GameObject* go = engine::GameObject::Create("Fps");
  auto* label = go->AddComponent<engine::Text>();
  auto* fps = go->AddComponent<game::ShowFps>();
  fps->FpsLabel = label;
  Frames(30);
  EXPECT_EQ(label->text(), "");
  Frames(40);
  EXPECT_TRUE(std::regex_match(label->text(),
                               std::regex("[A-Za-z]+ [0-9]+\\.[0-9]ms [0-9]+\\.[0-9]{2}FPS")))
      << label->text();
}

}  // namespace
}  // namespace testing_support
