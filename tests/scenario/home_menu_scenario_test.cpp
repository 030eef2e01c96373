// A returning player on the home page of the demo world: the map list shows the levels two to a
// row, scrolls with only its visible rows alive, and the current level's tile starts it through
// the director; after the level the home page is back. The bottom buttons change pages (the
// challenge cards and a kind's level list), a played map opens the mode chooser, and with the
// cat mode on the page opens on the cat list under the cat being earned.

#include <gtest/gtest.h>

#include <set>

#include "content/content_registration.h"
#include "engine/content/world_registration.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_cloud.h"
#include "interface/ui_manager.h"
#include "menu/menu_btn_item.h"
#include "menu/menu_controller.h"
#include "menu/ui_cat_new.h"
#include "menu/ui_challenge.h"
#include "menu/ui_challenge_level.h"
#include "menu/ui_choice_game.h"
#include "menu/ui_home.h"
#include "menu/ui_setting.h"
#include "scenes/game_scene.h"
#include "screens/ui_event_pop.h"
#include "tests/support/game_boot.h"
#include "tests/support/packaged_content.h"
#include "tests/support/screen_picture.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::GameState;
using game::GameType;
using game::HomePage;
using game::MENUBTN;
using game::UserInfor;

constexpr int kW = 540, kH = 960;

class HomeMenuScenario : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    if (!UsePackagedContent()) GTEST_SKIP() << "no packaged content";
    WithStore::SetUp();
    ASSERT_TRUE(window.OpenOffscreen(kW, kH));
    host = std::make_shared<engine::ScriptedHost>();
    ASSERT_TRUE(StartUpDone(host, [this] { Frames(1); }));
    // No login bonus or mission pop-up over the page.
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()>) {};
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    game::DataManager::ClearAllData();
    WithStore::TearDown();
  }

  // A player past the tutorial at this level, then the game scene up to its home page.
  void Boot(int32_t level) {
    prefs().SetValueBool(game::PrefsConstantVar::Tutorial, false, true);
    UserInfor::SetLevel(level);
    engine::RegisterWorldComponents();
    game::RegisterContentComponents();
    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    Frames(120);
    director = game::GameManager::Instance();
    manager = game::UIManager::Instance();
    menu = game::MenuController::Instance();
    ASSERT_TRUE(director && manager && menu);
    home = dynamic_cast<game::UIHome*>(manager->ui_home.Get());
    ASSERT_NE(home, nullptr);
    Frames(30);  // the first pictures arrive
  }
  bool Pump(const std::function<bool()>& done, int maxFrames = 3000) {
    return FramesUntil([this] { Frames(1); }, done, maxFrames);
  }
  bool CloudUp() const { return CloudShown(manager); }
  bool Playing() const {
    return director->CurrentGameState() == GameState::InGame &&
           game::MapController::Instance()->LoadState() == game::MapLoadState::Loaded && !CloudUp();
  }
  // The tile of a level among the rows alive, or none.
  game::MapUIItem* TileOf(const std::vector<game::MapUIDoubleItem*>& rows, int32_t index) {
    for (auto* row : rows)
      for (game::MapUIItem* tile : {row->MapItem1.Get(), row->MapItem2.Get()})
        if (tile && tile->levelindex == index && (tile->curLevelData || tile->curCatLevelData) &&
            row->gameObject()->activeInHierarchy())
          return tile;
    return nullptr;
  }
  // Whether the centre of an object lies on the screen.
  // Between the bottom bar and the page title, where the list shows.
  static bool OnScreen(engine::GameObject* go) {
    engine::Vec2 p;
    return UiDriver::ScreenCenterOf(go, p) && p.x > 0 && p.x < kW && p.y > 110 && p.y < kH - 215;
  }
  void TapButton(MENUBTN page) {
    ASSERT_TRUE(ui.TapObject(menu->BtmBtnList[static_cast<size_t>(page) - 1]->gameObject()));
  }
  Picture Shot(const char* name) { return testing_support::Shot(window, name); }

  std::shared_ptr<engine::ScriptedHost> host;
  engine::DesktopWindow window;
  game::GameManager* director = nullptr;
  game::UIManager* manager = nullptr;
  game::MenuController* menu = nullptr;
  game::UIHome* home = nullptr;
};

TEST_F(HomeMenuScenario, TheMapListScrollsAndTheCurrentTileStartsItsLevel) {
  int results = 0;
  Boot(3);
  game::DirectorHooks::ShowResult = [&](const game::LevelData*, GameType) { ++results; };
  ASSERT_EQ(home->curHomePage, HomePage::Normal);
  EXPECT_FALSE(home->IsShowCat);
  EXPECT_EQ(game::GameDefine::MaxLevel, 6);
  EXPECT_EQ(home->MaxDoubelCount, 4);  // three pairs and the "coming soon" row
  Shot("home_maps");
  EXPECT_GT(TileOf(home->MapItems, 1)->mapImageUI->PicGroup->alpha, 0.5f);  // its picture came

  // Played, current and locked tiles in play order.
  game::MapUIItem* played = TileOf(home->MapItems, 1);
  game::MapUIItem* current = TileOf(home->MapItems, 3);
  game::MapUIItem* locked = TileOf(home->MapItems, 4);
  ASSERT_TRUE(played && current && locked);
  EXPECT_EQ(current->curLevelData->ID, director->GetLevelID(3));
  EXPECT_GT(played->gameGroup->alpha, 0.5f);
  EXPECT_GT(current->startGroup->alpha, 0.5f);
  EXPECT_LT(current->lockGroup->alpha, 0.5f);
  EXPECT_GT(locked->lockGroup->alpha, 0.5f);
  EXPECT_FALSE(current->mapNameText->text().empty());

  // A drag up scrolls to the end: the same row objects carry the later levels.
  std::set<engine::GameObject*> rows;
  for (auto* row : home->MapItems) rows.insert(row->gameObject());
  const size_t live = home->curMapWrapCon->AreaRect->gameObject()->children().size();
  ui.Drag({kW / 2.0f, 300}, {kW / 2.0f, 800}, 12);
  Frames(90);
  EXPECT_EQ(home->curMapWrapCon->AreaRect->gameObject()->children().size(), live);
  game::MapUIItem* last = TileOf(home->MapItems, 6);
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(rows.count(last->transform()->parent()->gameObject()));
  for (int i = 0; i < 2; ++i) {  // back to the top
    ui.Drag({kW / 2.0f, 700}, {kW / 2.0f, 200}, 12);
    Frames(90);
  }

  // The current level's play button, tapped at its screen point, starts that level.
  current = TileOf(home->MapItems, 3);
  ASSERT_NE(current, nullptr);
  ASSERT_TRUE(OnScreen(current->startBtn->gameObject()));
  ASSERT_TRUE(ui.TapObject(current->startBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  EXPECT_EQ(director->curGameType, GameType::Find);
  EXPECT_EQ(director->curLevelData->ID, director->GetLevelID(3));
  EXPECT_LT(menu->CurGroup->alpha, 0.01f);

  director->GameFinished(0);
  EXPECT_EQ(results, 1);
  director->BackToHome(GameType::Find);
  ASSERT_TRUE(Pump([&] { return !CloudUp(); }, 300));
  Frames(30);
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
  EXPECT_GT(menu->CurGroup->alpha, 0.99f);
  EXPECT_TRUE(home->gameObject()->activeInHierarchy());
  Shot("home_after_level");
}

TEST_F(HomeMenuScenario, BottomButtonsChangePagesAndAChallengeCardOpensItsLevels) {
  Boot(2);
  TapButton(MENUBTN::Challenge);
  EXPECT_TRUE(menu->IsMoveing());
  EXPECT_NE(director->CurrentGameState(), GameState::Challenge);  // only on arrival
  ASSERT_TRUE(Pump([&] { return !menu->IsMoveing(); }, 120));
  EXPECT_EQ(menu->CurSelectMenuBtn(), MENUBTN::Challenge);
  EXPECT_EQ(director->CurrentGameState(), GameState::Challenge);
  auto* challenge = dynamic_cast<game::UIChallenge*>(manager->ui_challenge.Get());
  ASSERT_NE(challenge, nullptr);
  ASSERT_TRUE(challenge->isShow);
  ASSERT_EQ(challenge->MaxCount, 3);
  Frames(30);
  Shot("challenge_cards");
  game::ChallengeGameItem* first = challenge->ChallangeItems[0];
  EXPECT_EQ(first->LevelText->text(), "1/5");

  ASSERT_TRUE(ui.TapObject(first->gameObject()));
  auto* list = manager->CachedPanel<game::UIChallengeLevel>("ChallengeLevelPanel");
  ASSERT_TRUE(Pump(
      [&] {
        list = manager->CachedPanel<game::UIChallengeLevel>("ChallengeLevelPanel");
        return list && list->gameObject()->activeInHierarchy();
      },
      300));
  Frames(30);
  Shot("challenge_levels");
  EXPECT_EQ(list->MaxDoubelCount, 3);
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  Frames(30);
  EXPECT_FALSE(manager->CachedPanel<game::UIChallengeLevel>("ChallengeLevelPanel") &&
               list->gameObject()->activeInHierarchy());

  // The back key brings the player home from another page.
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  Frames(2);
  ASSERT_TRUE(Pump([&] { return !menu->IsMoveing(); }, 120));
  Frames(2);
  EXPECT_EQ(menu->CurSelectMenuBtn(), MENUBTN::Main);
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
}

TEST_F(HomeMenuScenario, APlayedMapOpensTheModeChooser) {
  Boot(3);
  game::LevelController* progress = game::LevelController::Instance();
  auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(1));
  game::SingleMapInfo info;
  info.FindLevel = 1;
  progress->SaveMapInfo(*level, info);
  home->UpdateMapInfo();
  game::MapUIItem* played = TileOf(home->MapItems, 1);
  ASSERT_NE(played, nullptr);
  ASSERT_TRUE(ui.TapObject(played->gameObject()));
  auto* chooser = manager->CachedPanel<game::UIChoiceGame>("ChoiceGamePanel");
  ASSERT_NE(chooser, nullptr);
  EXPECT_TRUE(chooser->gameObject()->activeInHierarchy());
  Frames(30);
  EXPECT_TRUE(chooser->CanClick);
  EXPECT_FALSE(chooser->CanPlayCoin);  // no Match level yet
  Shot("chooser");
  // The closed coin card explains itself; the chooser stays.
  ASSERT_TRUE(ui.TapObject(chooser->CoinGame->gameObject()));
  Frames(30);
  game::UIBase* coinInfo = manager->CachedPanel<game::UIBase>("CoinInfoPanel");
  ASSERT_NE(coinInfo, nullptr);
  EXPECT_EQ(manager->GetTopUI(), coinInfo);
  Shot("coin_info");
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  Frames(30);
  EXPECT_EQ(manager->GetTopUI(), chooser);
  ASSERT_TRUE(ui.TapObject(chooser->MatchGame->curPlayBtn->gameObject()));
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  EXPECT_EQ(director->curGameType, GameType::Match);
}

TEST_F(HomeMenuScenario, WithTheCatModeTheHomeOpensOnTheCatList) {
  UserInfor::SetIsLocalVersionB(true);
  UserInfor::SetCatLevel(5);
  Boot(3);
  ASSERT_TRUE(home->IsShowCat);
  EXPECT_EQ(home->curHomePage, HomePage::Cat);
  EXPECT_EQ(game::GameDefine::MaxCatLevel, 10);
  ASSERT_TRUE(home->curCatSlider->curCatData);
  EXPECT_EQ(home->curCatSlider->curCatData->ID, "cat2");  // levels 4 to 7
  EXPECT_EQ(home->curCatSlider->CatSliderText->text(), "1/3");
  game::MapUIItem* current = TileOf(home->MapCatItems, 5);
  ASSERT_NE(current, nullptr);
  EXPECT_GT(current->startGroup->alpha, 0.5f);
  Shot("home_cats");

  ASSERT_TRUE(ui.TapObject(home->NormalBtn->gameObject()));
  Frames(20);
  EXPECT_EQ(home->curHomePage, HomePage::Normal);
  EXPECT_GT(home->NormalPage->alpha, 0.5f);
  EXPECT_LT(home->CatPage->alpha, 0.5f);
  Shot("home_tabs_normal");
  // The normal list invites to the running event; the player declines.
  auto* invitation = manager->CachedPanel<game::UIEventPop>("EventPopPanel");
  ASSERT_NE(invitation, nullptr);
  Frames(20);
  ASSERT_TRUE(ui.TapObject(invitation->closeBtn->gameObject()));
  Frames(30);

  // A newly earned cat's card: a tap during its show does nothing, the tap after it flies the
  // picture to the top bar and the card closes after the flight.
  auto* card = manager->GetPanel<game::UICatNew>("CatNewShowPanel");
  ASSERT_NE(card, nullptr);
  int claimed = 0;
  card->ShowUI(
      home->curCatSlider->curCatData, [&] { ++claimed; }, true);
  ASSERT_TRUE(ui.TapObject(card->TapBtn->gameObject()));
  EXPECT_TRUE(card->TapGroup->alpha > 0.5f);
  Frames(30);
  Shot("cat_card");
  EXPECT_EQ(card->TapText->text(), "Tap To Claim");
  ASSERT_TRUE(ui.TapObject(card->TapBtn->gameObject()));
  Frames(40);
  EXPECT_GT(card->TopGroup->alpha, 0.5f);
  Shot("cat_card_flight");
  ASSERT_TRUE(Pump([&] { return claimed == 1; }, 180));

  // Settings: the dark-mode row is there for a player with the cat list; every switch is
  // stored at once and read back by the next opening.
  ASSERT_TRUE(ui.TapObject(menu->SettingBtn->gameObject()));
  Frames(30);
  auto* settings = manager->CachedPanel<game::UISetting>("SettingPanel");
  ASSERT_NE(settings, nullptr);
  ASSERT_FALSE(settings->DarkObjs.empty());
  EXPECT_TRUE(settings->DarkObjs[0]->activeInHierarchy());
  Shot("settings_cat");
  for (auto* face : {settings->SoundOpenGroup.Get(), settings->VibrateOpenGroup.Get(),
                     settings->DarkCloseGroup.Get()}) {
    ASSERT_TRUE(ui.TapObject(face->gameObject()));
    Frames(5);
  }
  EXPECT_EQ(prefs().GetValueInt(game::PrefsConstantVar::Sound, -1), 0);
  EXPECT_EQ(prefs().GetValueInt(game::PrefsConstantVar::Vibrate, -1), 0);
  EXPECT_EQ(prefs().GetValueInt(game::PrefsConstantVar::Dark, -1), 1);
  EXPECT_EQ(host->CallCount("showToastShort"), 1u);  // dark mode turned on
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);
  Frames(30);
  ASSERT_TRUE(ui.TapObject(menu->SettingBtn->gameObject()));
  Frames(30);
  settings = manager->CachedPanel<game::UISetting>("SettingPanel");
  ASSERT_NE(settings, nullptr);
  EXPECT_GT(settings->SoundCloseGroup->alpha, 0.5f);
  EXPECT_GT(settings->VibrateCloseGroup->alpha, 0.5f);
  EXPECT_GT(settings->DarkOpenGroup->alpha, 0.5f);
  EXPECT_GT(settings->MusicOpenGroup->alpha, 0.5f);
}

}  // namespace
}  // namespace testing_support
