#pragma once
// The game scene's interface on a set screen, with test panels in place of a few templates:
// a counting panel that destroys itself on close where its record allows, and an animated one.

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/input/input_driver.h"
#include "foundation/user_infor.h"
#include "interface/panel_templates.h"
#include "interface/ui_manager.h"
#include "interface/ui_top.h"
#include "menu/menu_registration.h"
#include "scenes/game_scene.h"
#include "screens/screens_registration.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {

class CountingPanel : public game::UIBase {
 public:
  void ClickSystemBackBtn() override { ++backs; }
  void OnCloseUI() override {
    game::UIBase::OnCloseUI();
    ++closes;
    if (destroyOnClose) DestroyUI();
  }
  int backs = 0;
  int closes = 0;
  bool destroyOnClose = true;
};

// Show and close clips of half a second; the close clip's end event is optional.
inline std::shared_ptr<engine::AnimatorController> PanelClips(bool closeEvent, bool closeState) {
  std::string closeEvents = closeEvent ? R"([{"time": 0.5, "function": "OnFinishClose"}])" : "[]";
  std::string states = R"([{"name": "Idle"}, {"name": "ShowUp", "clip": "ShowUp"})";
  if (closeState) states += R"(, {"name": "Close", "clip": "Close"})";
  states += "]";
  std::string json = R"({"clips": [
      {"name": "ShowUp", "length": 0.5, "events": [{"time": 0.5, "function": "OnFinishShowUp"}]},
      {"name": "Close", "length": 0.5, "events": )" +
                     closeEvents + R"(}],
    "defaultState": "Idle", "states": )" +
                     states + "}";
  return engine::AnimatorController::FromJsonText(json, "panel");
}

class PanelTest : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    WithStore::SetUp();
    // A player who has played before: the start-up ends on the home page.
    game::UserInfor::SetLevel(2);
    RegisterTestPanels();
  }
  // The test builders last until the runtime's next reset.
  static void RegisterTestPanels() {
    game::PanelTemplates::RegisterGamePanels();
    // The packaged menu pages are made of the menu's components, as in the game scene.
    game::RegisterMenuComponents();
    game::RegisterScreensComponents();  // the event page is a screen of its own
    for (const char* name : {"ResultPanel", "CatResultPanel", "TimeOutPanel", "ConnectPanel",
                             "MissionPanel", "RatePanel", "StartInfoPanel", "GameAdsPanel"})
      Counting(name);
    Animated("SettingPanel", true, true);
    Animated("StorePanel", false, true);
    Animated("BuyToolPanel", true, false);
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    WithStore::TearDown();
  }

  static void Counting(const std::string& name) {
    game::PanelTemplates::Register("UI/" + name, [name](engine::GameObject* parent) {
      auto* root = game::PanelTemplates::MakeFullRect(name, parent);
      root->AddComponent<engine::CanvasGroup>();
      root->AddComponent<CountingPanel>();
      return root;
    });
  }
  static void Animated(const std::string& name, bool closeEvent, bool closeState) {
    game::PanelTemplates::Register("UI/" + name,
                                   [name, closeEvent, closeState](engine::GameObject* parent) {
                                     auto* root = game::PanelTemplates::MakeFullRect(name, parent);
                                     root->AddComponent<engine::CanvasGroup>();
                                     auto* animator = root->AddComponent<engine::Animator>();
                                     animator->SetController(PanelClips(closeEvent, closeState));
                                     auto* panel = root->AddComponent<CountingPanel>();
                                     panel->destroyOnClose = false;
                                     panel->popUpAnimator = animator;
                                     return root;
                                   });
  }

  // Boots the interface and lets the start hooks run; the loading overlay stays up.
  game::UIManager* Boot() {
    game::GameScene::BuildScene(false);
    Frames(1);
    return game::UIManager::Instance();
  }
  game::UIManager* BootAndDropLoading() {
    game::UIManager* m = Boot();
    m->uifakeloading->DirCloseUI();
    return m;
  }
  template <class T = CountingPanel>
  T* Panel(const std::string& name) {
    return game::UIManager::Instance()->GetPanel<T>(name);
  }
  bool Logged(const std::string& text) const {
    for (auto& [channel, line] : console->Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void TapBack() {
    engine::InputDriver::KeyTap(engine::KeyCode::Escape);
    Frames(2);
  }
};

}  // namespace testing_support
