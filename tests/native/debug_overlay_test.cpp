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
#include "engine/data/format.h"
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

// Every control of the last pass whose kind is one of `kinds`, and whether all lie inside `in`.
bool AllInside(const engine::Rect& in, std::initializer_list<const char*> kinds,
               std::string* outside) {
  bool all = true;
  for (const auto& c : ImmediateGui::Controls())
    for (const char* kind : kinds)
      if (c.kind == kind && (c.screen.x < in.x - 0.5f || c.screen.xMax() > in.xMax() + 0.5f)) {
        all = false;
        *outside += c.kind + " " + c.text + "; ";
      }
  return all;
}

TEST_F(DebugOverlayTest, AtItsDefaultLayoutAndAtLargerScalesTheWindowFitsTheScreen) {
  BootOverlayAsStored();  // a first run: the defaults
  EXPECT_FLOAT_EQ(overlay->WindowScale(), DebuggerComponent::DefaultWindowScale);
  OpenPage("Quillory");
  ImmediateGui::Control window;
  ASSERT_TRUE(ImmediateGui::Find("window", "GAME FRAMEWORK DEBUGGER", window));
  const engine::Rect screen(0, 0, kSceneW, kSceneH);
  auto onScreen = [&](const engine::Rect& r) {
    return r.x >= 0 && r.y >= 0 && r.xMax() <= screen.xMax() && r.yMax() <= screen.yMax();
  };
  EXPECT_TRUE(onScreen(window.screen)) << window.screen.x << " " << window.screen.width;
  EXPECT_GT(window.screen.width, kSceneW * 0.9f);  // as wide as the screen allows, no smaller
  // The cheat rows' fields and buttons are whole inside it, with the tabs.
  std::string outside;
  EXPECT_TRUE(AllInside(window.screen, {"button", "field", "tab"}, &outside)) << outside;
  EXPECT_TRUE(Drawn("label", "Upgrade Level"));
  Shot("debug_overlay_default_cheats");

  // The stored layout is the one asked for; only the drawing fits it to this screen.
  OpenPage("Other");
  EXPECT_FLOAT_EQ(overlay->WindowRect().width, DebuggerComponent::DefaultWindowRect.width);
  Frames(2);  // the settings page stores what changed
  for (const char* key : {"Debugger.Window.Scale", "Debugger.Window.Width"})
    EXPECT_FLOAT_EQ(prefs().GetValueFloat(key, -1), -1) << key;  // nothing changed
  const float fitted = ImmediateGui::WindowScale(0);
  EXPECT_LT(fitted, DebuggerComponent::DefaultWindowScale);
  EXPECT_TRUE(Drawn("label", engine::Format("Shown at {0:F2}x to fit the screen.", fitted)));
  for (const char* larger : {"2.0x", "4.0x"}) {
    ASSERT_TRUE(Tap("button", larger)) << larger;
    Frames(1);
    ASSERT_TRUE(ImmediateGui::Find("window", "GAME FRAMEWORK DEBUGGER", window));
    EXPECT_TRUE(onScreen(window.screen)) << larger;
    EXPECT_NEAR(ImmediateGui::WindowScale(0), fitted, 1e-4f) << larger;
    outside.clear();
    EXPECT_TRUE(AllInside(window.screen, {"button", "slider", "tab"}, &outside)) << outside;
  }
  Shot("debug_overlay_default_settings");
  // Small enough to fit, it is drawn at the scale chosen, and the note goes.
  ASSERT_TRUE(Tap("button", "0.5x"));
  Frames(1);
  EXPECT_FLOAT_EQ(ImmediateGui::WindowScale(0), 0.5f);
  EXPECT_FALSE(Drawn("label", engine::Format("Shown at {0:F2}x to fit the screen.", fitted)));
}

TEST_F(DebugOverlayTest, SetABSwitchesThePlayersLocalTestGroupAndWithItTheCatMode) {
  BootOverlay();
  ASSERT_FALSE(UserInfor::IsLocalVersionB());
  EXPECT_TRUE(std::regex_search(IconCaption(), std::regex("A$"))) << IconCaption();
  OpenPage("Quillory");
  ImmediateGui::Control button;
  ASSERT_TRUE(ImmediateGui::FindAfter("SetAB", "button", button));
  EXPECT_EQ(button.text, "False");
  TapBox(button);
  EXPECT_TRUE(UserInfor::IsLocalVersionB());
  EXPECT_TRUE(game::GameSettingData::IsShowFindCat());
  EXPECT_EQ(prefs().GetValueInt(game::PrefsConstantVar::ABLocaltype, 0), 1);  // kept
  ASSERT_TRUE(ImmediateGui::FindAfter("SetAB", "button", button));
  EXPECT_EQ(button.text, "True");
  ASSERT_TRUE(Tap("tab", "Close"));
  EXPECT_TRUE(std::regex_search(IconCaption(), std::regex("B$"))) << IconCaption();
  // And back.
  OpenPage("Quillory");
  ASSERT_TRUE(ImmediateGui::FindAfter("SetAB", "button", button));
  TapBox(button);
  EXPECT_FALSE(UserInfor::IsLocalVersionB());
  EXPECT_EQ(prefs().GetValueInt(game::PrefsConstantVar::ABLocaltype, 1), 0);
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
