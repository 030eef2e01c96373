#pragma once
// The whole game headless on the packaged demo content: the game scene booted as the start-up
// scene hands over to it, a scripted phone, an offscreen window for pictures, and the
// director, map, panel manager and cloud at hand.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "content/content_registration.h"
#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/content/world_registration.h"
#include "engine/core/device.h"
#include "engine/data/files.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/str_dictionary.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "interface/event_trigger_listener.h"
#include "interface/ui_cloud.h"
#include "interface/ui_manager.h"
#include "menu/menu_controller.h"
#include "scenes/game_scene.h"
#include "screens/ui_event_pop.h"
#include "screens/ui_game_play.h"
#include "screens/ui_new_area.h"
#include "screens/ui_tutorial.h"
#include "tests/support/game_boot.h"
#include "tests/support/screen_picture.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {

inline constexpr int kSceneW = 540, kSceneH = 960;

class GameSceneScenario : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    const char* packaged = std::getenv("SPYGLASS_TEST_PACKAGED");
    if (!packaged || !std::filesystem::exists(std::filesystem::path(packaged) / "AssetBundles"))
      GTEST_SKIP() << "no packaged content";
    engine::Files::SetPackagedFolder(packaged);
    WithStore::SetUp();
    ASSERT_TRUE(window.OpenOffscreen(kSceneW, kSceneH));
    host = std::make_shared<engine::ScriptedHost>();
    ASSERT_TRUE(StartUpDone(host, [this] { Frames(1); }));
    // The language manager that installs the game's text lookup in the game is not made here.
    game::StrDictionary::InstallTextLookup();
    FindBoxDoneForToday();
  }
  // The find-box chain finished and paid until far ahead, so its claims stay out of stories
  // about other things; the find box's own tests clear it.
  void FindBoxDoneForToday() {
    prefs().SetValueString("FindBoxTime", "31/12/9998 04:00:00", true);
    prefs().SetValueString("FindBoxID", "13", true);
    prefs().SetValueInt("FindBoxProgress", 50, true);
    prefs().SetValueString("FindBoxClaimed", "13", true);
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    game::DataManager::ClearAllData();
    WithStore::TearDown();
  }

  // A player who has played before, at this progress.
  void Returning(int32_t level) {
    prefs().SetValueBool(game::PrefsConstantVar::Tutorial, false, true);
    game::UserInfor::SetLevel(level);
    returning = true;
  }
  // The game scene as the start-up scene hands over to it; `beforeStart` runs while the
  // loading overlay still fills its bar.
  void Boot(const std::function<void()>& beforeStart = nullptr) {
    engine::RegisterWorldComponents();
    game::RegisterContentComponents();
    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    Frames(5);
    director = game::GameManager::Instance();
    map = game::MapController::Instance();
    manager = game::UIManager::Instance();
    ASSERT_TRUE(director && map && manager);
    cloud = dynamic_cast<game::UICloud*>(manager->ui_cloud.Get());
    // A returning player has seen the missions panel open by itself already.
    if (auto* missions = game::MissionController::Instance();
        returning && missions && missions->curSaveData && missions->curSaveData->AutoShowPop) {
      missions->curSaveData->AutoShowPop = 0;
      missions->SaveMissionDataInfo();
    }
    if (beforeStart) beforeStart();
    Frames(110);  // the overlay reaches 100 % and the director's start runs
  }
  bool Pump(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  bool CloudUp() const { return CloudShown(manager); }
  // In a level with its map loaded and the cloud gone.
  bool Playing() const {
    return director->CurrentGameState() == game::GameState::InGame &&
           map->LoadState() == game::MapLoadState::Loaded && !CloudUp();
  }
  bool MenuShown() const {
    auto* menu = game::MenuController::Instance();
    return menu && menu->CurGroup && menu->CurGroup->alpha > 0.99f;
  }
  Picture Shot(const char* name) { return testing_support::Shot(window, name); }
  // Runs `look` on this window and then on a phone of the design size, each laid out for its
  // own screen; the window's screen size holds again afterwards.
  void OnBothScreens(const std::function<void(engine::DesktopWindow&)>& look) {
    engine::DesktopWindow phone;
    for (engine::DesktopWindow* on : {&window, &phone}) {
      if (on == &phone) {
        ASSERT_TRUE(phone.OpenOffscreen(1080, 1920));
        Frames(2);  // laid out again for the new screen size
      }
      SCOPED_TRACE(on->width());
      look(*on);
    }
    engine::Device::Facts().screenWidth = window.width();
    engine::Device::Facts().screenHeight = window.height();
    Frames(2);
  }
  // The camera is brought over a map item, then a finger presses and lifts on its screen
  // point. A find that opens an area brings up the new-area popup, where the player stays.
  void TapItem(engine::GameObject* item) {
    game::CameraController* camera = game::CameraController::Instance();
    const engine::Vec3 at = item->transform()->position();
    camera->CameraMoveToPos(at, true, 0, 6);
    Frames(1);
    const engine::Vec2 point = camera->GetMapWorldToScreenPoint(at);
    engine::InputDriver::Press(point);
    Frames(2);
    engine::InputDriver::Release(point);
    Frames(2);
    if (auto* popup = manager->CachedPanel<game::UINewArea>("NewAreaPanel");
        popup && popup->isShow) {
      Frames(30);
      ASSERT_TRUE(ui.TapObject(popup->closeBtn->gameObject()));
      Frames(30);
    }
  }
  // While a lesson of the tutorial overlay runs, the player does what each step asks once its
  // set-up is over: taps the highlighted item, the area under the tip, the lifted magnifier or
  // the darkened screen. A new player's first level starts with one.
  void PlayTutorialThrough() {
    using game::TutorialType;
    for (int frame = 0; frame < 3000 && game::UITutorial::IsInToturial(); frame += 5) {
      Frames(5);
      game::UITutorial* tut = game::UITutorial::OfLevelScreen();
      auto* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
      if (!tut || !screen) continue;
      engine::GameObject* mask = tut->MaskImage ? tut->MaskImage->gameObject() : nullptr;
      auto* hub = mask ? mask->GetComponent<game::EventTriggerListener>() : nullptr;
      switch (*game::UITutorial::CurTutorialType) {
        case TutorialType::ItemsInfo:
        case TutorialType::MatchInfo:
          if (tut->DownAreaGroup->alpha > 0.99f) ui.TapObject(tut->DownRect->gameObject());
          break;
        case TutorialType::MagnifierTool:
        case TutorialType::CatMagnifierTool:
          if (screen->MagnifierBtn->gameObject()->GetComponent<engine::Canvas>())
            ui.TapObject(screen->MagnifierBtn->gameObject());
          break;
        case TutorialType::ScaleMap:
        case TutorialType::CatScaleMap:
        case TutorialType::CatLifeTips:
          if (hub && (hub->onDown || hub->onClick)) ui.TapObject(mask);
          break;
        default:
          if (tut->MaskClickBtn && tut->MaskClickBtn->activeInHierarchy())
            ui.TapObject(tut->MaskClickBtn.Get());
          break;
      }
    }
    ASSERT_FALSE(game::UITutorial::IsInToturial());
  }
  // The home page of a returning player invites to the running event of the demo clock: the
  // player declines, so it does not cover what the test taps next.
  void DeclineEventInvitation() {
    auto* invitation = manager->CachedPanel<game::UIEventPop>("EventPopPanel");
    if (!invitation || !invitation->gameObject()->activeInHierarchy()) return;
    Frames(20);
    ASSERT_TRUE(ui.TapObject(invitation->closeBtn->gameObject()));
    Frames(30);
  }
  // Item by item, quarter by quarter. Taps into a quarter still under its cloud hit the mask
  // and find nothing, until enough finds open it.
  void TapEveryItem() {
    const int32_t total = map->AllCount;
    int rounds = 0;
    while (map->AllFindCount < total && rounds++ < 8) {
      std::vector<engine::Ref<engine::GameObject>> unfound(map->AllItems.begin(),
                                                           map->AllItems.end());
      for (const auto& ref : unfound)
        if (ref && map->AllFindCount < total) TapItem(ref.Get());
    }
  }

  std::shared_ptr<engine::ScriptedHost> host;
  bool returning = false;
  engine::DesktopWindow window;
  game::GameManager* director = nullptr;
  game::MapController* map = nullptr;
  game::UIManager* manager = nullptr;
  game::UICloud* cloud = nullptr;
};

}  // namespace testing_support
