#pragma once
// The game scene of a local-test build with the debug overlay, drawn headless by the
// immediate-mode interface and driven by taps at the screen boxes of its controls.

#include <gtest/gtest.h>

#include <string>

#include "content/native/debugger_component.h"
#include "content/native/platform.h"
#include "engine/debug/immediate_gui.h"
#include "foundation/game_setting_data.h"
#include "screens/debug_cheats.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {

class DebugOverlayTest : public GameSceneScenario {
 protected:
  // The game scene of a local-test build, the overlay at a scale that fits the screen.
  void BootOverlay(float scale = 0.8f) {
    prefs().SetValueFloat("Debugger.Window.Scale", scale, false);
    prefs().SetValueFloat("Debugger.Window.Width", 600, false);
    prefs().SetValueFloat("Debugger.Window.Height", 1150, false);  // every cheat row in view
    BootOverlayAsStored();
  }
  // The same with the window where the store says (its defaults on a first run).
  void BootOverlayAsStored() {
    game::GameSettingData::IsLocalTest = true;
    game::InstallDebugCheats();
    Returning(3);
    Boot();
    game::Platform* platform = game::Platform::Instance();
    ASSERT_NE(platform, nullptr);
    overlay = platform->GetComponent<game::DebuggerComponent>();
    ASSERT_NE(overlay, nullptr);
    Frames(3);
  }
  void TearDown() override {
    game::GameSettingData::IsLocalTest = false;
    GameSceneScenario::TearDown();
  }
  bool Drawn(const std::string& kind, const std::string& text) {
    engine::ImmediateGui::Control c;
    return engine::ImmediateGui::Find(kind, text, c);
  }
  void TapBox(const engine::ImmediateGui::Control& c) {
    ui.Tap({c.screen.x + c.screen.width / 2, c.screen.y + c.screen.height / 2});
    Frames(2);
  }
  bool Tap(const std::string& kind, const std::string& text) {
    engine::ImmediateGui::Control c;
    if (!engine::ImmediateGui::Find(kind, text, c)) return false;
    TapBox(c);
    return true;
  }
  // The button of the cheat row that starts with `label`, after typing `input` in its field.
  bool SetCheat(const std::string& label, const std::string& input) {
    engine::ImmediateGui::Control field, button;
    if (!engine::ImmediateGui::FindAfter(label, "field", field)) return false;
    TapBox(field);
    for (int i = 0; i < 12; ++i) engine::ImmediateGui::TypeBackspace();
    Frames(26);
    engine::ImmediateGui::TypeText(input);
    Frames(2);
    if (!engine::ImmediateGui::FindAfter(label, "button", button)) return false;
    TapBox(button);
    return true;
  }
  void OpenPage(const std::string& tab) {
    if (!overlay->ShowFullWindow()) {
      ASSERT_TRUE(Tap("button", IconCaption()));
    }
    ASSERT_TRUE(Tap("tab", tab)) << tab;
  }
  static std::string IconCaption() {
    for (const auto& c : engine::ImmediateGui::Controls())
      if (c.kind == "button" && c.text.rfind("FPS: ", 0) == 0) return c.text;
    return "";
  }

  game::DebuggerComponent* overlay = nullptr;
};

}  // namespace testing_support
