// The level's popups as a player sees them, painted offscreen over the level screen on a
// phone-sized screen: each shows its box and buttons whose labels can be read.
// SPYGLASS_SHOTS=DIR keeps the pictures for a person to look at.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/present/window.h"
#include "foundation/data_manager.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/panel_templates.h"
#include "interface/ui_manager.h"
#include "screens/compass_tool.h"
#include "screens/level_panels.h"
#include "screens/tools_video_item.h"
#include "screens/ui_buy_tool.h"
#include "screens/ui_find_coin.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"
#include "screens/ui_match_pop.h"
#include "screens/ui_time_out.h"
#include "tests/support/game_scene_boot.h"
#include "tests/support/screen_picture.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::GameType;

constexpr int kW = 540, kH = 960;

// Each test opens its own offscreen window over a freshly booted game scene. OpenLevel puts the
// level screen behind, the test opens a popup and lets frames pass, and Shot takes the picture.
// Buttons are then judged by pixels: ScreenBox gives the area a button covers, and WhiteInk finds
// the lettering inside it.
class LevelPopupsPicture : public WithStore<UiTest> {
 protected:
  // Level data is loaded and the host installed before the scene boots, and the screen and window
  // share one size so that boxes and pixels agree. A failed ASSERT here keeps the test body from
  // running, but TearDown still runs and clears the data.
  void SetUp() override {
    WithStore::SetUp();
    game::UserInfor::SetLevel(2);
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
    engine::Host::Install(std::make_shared<engine::ScriptedHost>());
    SetScreen(kW, kH);
    ASSERT_TRUE(window.OpenOffscreen(kW, kH));
    manager = BootGameScene();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    game::DataManager::ClearAllData();
    WithStore::TearDown();
  }
  // Mode, state and level records are set before ShowUI, because the screen is shown from them.
  // Both the ordinary and the cat record are filled whatever the mode. No map is built: the item
  // count and the time limit are simply written into the controller.
  void OpenLevel(GameType mode) {
    auto* director = game::GameManager::Instance();
    director->curGameType = mode;
    director->SetCurrentGameState(game::GameState::InGame);
    director->curLevelData = game::DataManager::GetLevelDataByID(1);
    director->curCatLevelData = game::DataManager::GetCatLevelDataByID(1);
    game::MapController::Instance()->AllCount = 10;
    game::MapController::Instance()->limitTime = 60;
    manager->GetPanel<game::UIGamePlay>("GamePlayPanel")->ShowUI();
  }
  // Every button's label is there to read: white ink across a good part of the button.
  void ExpectReadable(const Picture& p, const std::vector<engine::Component*>& buttons,
                      const std::string& shot) {
    // The label must be wider than a fifth of its button, so on a button 200 pixels wide the ink
    // has to span more than 40. A failed ASSERT leaves only this helper, so the caller still goes
    // on to the next popup.
    for (engine::Component* b : buttons) {
      ASSERT_NE(b, nullptr) << shot;
      const Box box = ScreenBox(b->gameObject());
      auto ink = WhiteInk(p, box);
      ASSERT_TRUE(ink) << shot << " " << b->gameObject()->name();
      EXPECT_GT(ink->x1 - ink->x0, (box.x1 - box.x0) / 5) << shot << " " << b->gameObject()->name();
    }
  }

  engine::DesktopWindow window;
  game::UIManager* manager = nullptr;
};

TEST_F(LevelPopupsPicture, EveryPopupShowsItsBoxAndReadableButtons) {
  OpenLevel(GameType::Challenge);
  // One row per popup: open shows it and hands it back as the base type, and buttons casts it down
  // again. The two must name the same class, since static_cast checks nothing at run time.
  struct Shot {
    const char* name;
    std::function<game::UIBase*()> open;
    std::function<std::vector<engine::Component*>(game::UIBase*)> buttons;
  };
  const std::vector<Shot> shots = {
      {"buy_tool",
       [] {
         // 300 coins cover the tool's price of 150, so the coin button is expected beside the
         // video button. The next row has only 20 coins and therefore checks the video button
         // alone.
         game::UserInfor::SetCoin(300);
         auto* p = game::ui_buytool();
         p->ShowUI(game::ToolType::Compass, nullptr);
         return p;
       },
       [](game::UIBase* u) -> std::vector<engine::Component*> {
         auto* p = static_cast<game::UIBuyTool*>(u);
         return {p->AdBtn.Get(), p->CoinBtn.Get()};
       }},
      {"buy_tool_no_coins",
       [] {
         game::UserInfor::SetCoin(20);
         auto* p = game::ui_buytool();
         p->ShowUI(game::ToolType::AddTime, nullptr);
         return p;
       },
       [](game::UIBase* u) -> std::vector<engine::Component*> {
         return {static_cast<game::UIBuyTool*>(u)->AdBtn.Get()};
       }},
      {"time_out",
       [] {
         game::UserInfor::SetTimeTool(2);
         auto* p = game::ui_timeout();
         p->ShowUI();
         return p;
       },
       [](game::UIBase* u) -> std::vector<engine::Component*> {
         auto* p = static_cast<game::UITimeOut*>(u);
         return {p->addTimeBtn.Get(), p->NoBtn.Get()};
       }},
      {"life_out",
       [] {
         auto* p = game::ui_lifeout();
         p->ShowUI(nullptr);
         return p;
       },
       [](game::UIBase* u) -> std::vector<engine::Component*> {
         auto* p = static_cast<game::UILifeOut*>(u);
         return {p->VideoBtn.Get(), p->GiveUpBtn.Get()};
       }},
      {"find_coin",
       [] {
         auto* p = game::ui_findcoin();
         p->ShowUI(nullptr);
         return p;
       },
       [](game::UIBase* u) -> std::vector<engine::Component*> {
         auto* p = static_cast<game::UIFindCoin*>(u);
         return {p->VideoBtn.Get(), p->GiveUpBtn.Get()};
       }},
      {"match_pop",
       [] {
         auto* p = game::ui_matchpop();
         p->ShowUI();
         return p;
       },
       [](game::UIBase* u) -> std::vector<engine::Component*> {
         auto* p = static_cast<game::UIMatchPop*>(u);
         return {p->startBtn.Get(), p->NotNowBtn.Get()};
       }},
  };
  for (const Shot& s : shots) {
    game::UIBase* panel = s.open();
    ASSERT_NE(panel, nullptr) << s.name;
    Frames(90);  // past the show clip and the give-up delays
    // The qualified name is needed because the local struct Shot hides the function of the same
    // name.
    const Picture p = testing_support::Shot(window, std::string("level_popup_") + s.name);
    ExpectReadable(p, s.buttons(panel), s.name);
    // Closed only after its buttons were measured, since they belong to the panel, and before the
    // next popup opens, so that each picture shows one popup.
    panel->DirCloseUI();
    Frames(2);
  }
}

TEST_F(LevelPopupsPicture, TheCompassAndTheOfferShowOverTheLevel) {
  OpenLevel(GameType::Find);
  engine::Transform* layer = manager->uiGroups[1].Get();
  auto* compass = game::PanelTemplates::Instantiate("Prefabs/CompassTool", layer)
                      ->GetComponent<game::CompassTool>();
  auto* offer = game::PanelTemplates::Instantiate("Prefabs/ToolsVideoItem", layer)
                    ->GetComponent<game::ToolsVideoItem>();
  auto* rect = dynamic_cast<engine::RectTransform*>(offer->transform());
  // Both anchors sit on the layer's left edge at half height, so the position is an offset from
  // there: 150 units to the right.
  rect->SetAnchorMin({0, 0.5f});
  rect->SetAnchorMax({0, 0.5f});
  rect->SetAnchoredPosition({150, 0});
  engine::Transform* target = engine::GameObject::Create("Target")->transform();
  target->SetPosition({-3, -3, 0});
  compass->ShowCompass(target, nullptr);
  compass->CamTra = engine::GameObject::Create("Cam")->transform();
  offer->ShowItem();
  // At 60 frames a second this is about 3.3 s: long enough for the offer's half-second slide and
  // for the needle to settle, yet well short of the offer's 10 s and the compass's 15 s, after
  // which they would hide.
  Frames(200);
  const Picture p = testing_support::Shot(window, "level_compass_and_offer");
  EXPECT_NEAR(compass->dirTra->localEulerAngles().z, 135, 1);
  const Box ring = ScreenBox(offer->progressSlider->gameObject());
  EXPECT_GT(ring.x0, 0);  // slid fully on screen
  auto ink = WhiteInk(p, ScreenBox(offer->countText->gameObject()));
  EXPECT_TRUE(ink);
}

}  // namespace
}  // namespace testing_support
