// The player starts the game and looks at it: the loading overlay goes, the home page shows
// its art, bar and labels; the back key and the settings button open dialogs that close
// again with a tap or the back key. Pictures are taken from the offscreen renderer, as
// `spyglass --screenshot` does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "content/update/file_update_helper.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/time_util.h"
#include "foundation/user_infor.h"
#include "interface/panel_templates.h"
#include "interface/ui_manager.h"
#include "interface/ui_tips.h"
#include "interface/ui_toast_item.h"
#include "interface/ui_top.h"
#include "menu/menu_btn_item.h"
#include "menu/menu_controller.h"
#include "menu/ui_exit.h"
#include "menu/ui_setting.h"
#include "scenes/game_scene.h"
#include "tests/support/screen_picture.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

constexpr int kW = 540, kH = 960;

class HomeScreen : public UiTest {
 protected:
  void SetUp() override {
    engine::Files::SetDataFolder(data.path());
    engine::KeyValueStore::CloseShared();
    UiTest::SetUp();
    // A player past the tutorial, still at level 1 (the later pages locked), whose app is up
    // to date: the start-up ends on the home page.
    game::PlayerprefsManager::Instance()->SetValueBool(game::PrefsConstantVar::Tutorial, false,
                                                       true);
    game::FileUpdateHelper::versionUpdate = 2;
    // Today's login bonus is claimed already, so nothing pops up over the page.
    game::PlayerprefsManager::Instance()->SetValueString(
        game::PrefsConstantVar::BonusTime, game::TimeUtil::GetNextRefreshTime().ToStoredString(),
        true);
    ASSERT_TRUE(window.OpenOffscreen(kW, kH));
    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    Frames(120);  // the loading overlay fills its bar (100 % at 60 % a second) and closes
    manager = game::UIManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    UiTest::TearDown();
    engine::KeyValueStore::CloseShared();
  }

  Picture Shot(const char* name) { return testing_support::Shot(window, name); }
  void Back() {
    engine::InputDriver::KeyDown(engine::KeyCode::Escape);
    Frames(1);
    engine::InputDriver::KeyUp(engine::KeyCode::Escape);
    Frames(30);
  }
  void TapCentre(engine::GameObject* go) {
    ASSERT_TRUE(ui.TapObject(go));
    Frames(30);
  }

  TempFolder data;
  engine::DesktopWindow window;
  game::UIManager* manager = nullptr;
};

TEST_F(HomeScreen, StartUpEndsOnTheHomePageWithItsBarAndLabels) {
  EXPECT_FALSE(game::UITop::IsShow());
  EXPECT_FALSE(manager->uifakeloading->gameObject()->activeInHierarchy() &&
               manager->uifakeloading->CurGroup->alpha > 0);
  const Picture p = Shot("home");

  std::set<uint32_t> colours;
  for (size_t i = 0; i < p.rgba.size(); i += 4)
    colours.insert(p.rgba[i] | (p.rgba[i + 1] << 8) | (p.rgba[i + 2] << 16));
  EXPECT_GT(colours.size(), 800u);

  // Five bottom buttons side by side along the bottom edge, each with its icon drawn.
  game::MenuController* menu = game::MenuController::Instance();
  ASSERT_EQ(menu->BtmBtnList.size(), 5u);
  std::vector<int> centres;
  for (auto& item : menu->BtmBtnList) {
    ASSERT_TRUE(item);
    const Box b = ScreenBox(item->gameObject());
    EXPECT_LT(b.cy(), kH / 8) << item->gameObject()->name();
    centres.push_back(b.cx());
    std::set<uint32_t> inside;
    const Box flag = ScreenBox(item->FlagTra->gameObject());
    for (int y = flag.y0; y < flag.y1; ++y)
      for (int x = flag.x0; x < flag.x1; ++x) inside.insert(p.At(x, y)[0] << 8 | p.At(x, y)[1]);
    EXPECT_GT(inside.size(), 40u) << item->gameObject()->name();
  }
  std::sort(centres.begin(), centres.end());
  for (size_t i = 1; i < centres.size(); ++i) EXPECT_NEAR(centres[i] - centres[i - 1], kW / 5, 2);

  // The Home button's label reads in white, centred under its icon.
  engine::GameObject* label = menu->BtmBtnList[0]->gameObject()->Find("Label");
  ASSERT_NE(label, nullptr);
  const Box at = ScreenBox(label);
  auto ink = WhiteInk(p, at);
  ASSERT_TRUE(ink);
  EXPECT_NEAR((ink->x0 + ink->x1) / 2, at.cx(), 3);
  EXPECT_GT(ink->x1 - ink->x0, 30);  // "Home", not a dot
}

TEST_F(HomeScreen, BackKeyOpensTheExitDialogAndItClosesByTapAndBackKey) {
  Back();
  auto* exit = manager->GetPanel<game::UIExit>("ExitPanel");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(manager->GetTopUI(), exit);
  const Picture p = Shot("exit");
  // "Stay" on green and "Quit" on red, each label centred in its button.
  for (auto [button, green] : {std::pair{exit->NoBtn.Get(), true}, {exit->YesBtn.Get(), false}}) {
    const Box b = ScreenBox(button->gameObject());
    const uint8_t* face = p.At(b.cx(), b.y0 + 8);
    EXPECT_EQ(face[1] > face[0], green) << button->gameObject()->name();
    auto ink = WhiteInk(p, b);
    ASSERT_TRUE(ink);
    EXPECT_NEAR((ink->x0 + ink->x1) / 2, b.cx(), 3);
    EXPECT_NEAR((ink->y0 + ink->y1) / 2, b.cy(), 6);
  }
  TapCentre(exit->NoBtn->gameObject());
  EXPECT_EQ(manager->GetTopUI(), nullptr);

  Back();
  EXPECT_EQ(manager->GetTopUI(), exit);
  Back();
  EXPECT_EQ(manager->GetTopUI(), nullptr);
  EXPECT_FALSE(rt().QuitRequested());
}

TEST_F(HomeScreen, SettingsOpenFromTheMenuSwitchMusicAndClose) {
  game::MenuController* menu = game::MenuController::Instance();
  ASSERT_TRUE(menu->SettingBtn);
  TapCentre(menu->SettingBtn->gameObject());
  auto* settings = manager->GetPanel<game::UISetting>("SettingPanel");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(manager->GetTopUI(), settings);
  EXPECT_TRUE(game::UserInfor::Music());
  Shot("settings");
  TapCentre(settings->MusicOpenGroup->gameObject());
  EXPECT_FALSE(game::UserInfor::Music());
  EXPECT_GT(settings->MusicCloseGroup->alpha, 0.5f);
  TapCentre(settings->CloseBtn->gameObject());
  EXPECT_EQ(manager->GetTopUI(), nullptr);

  TapCentre(menu->SettingBtn->gameObject());
  EXPECT_EQ(manager->GetTopUI(), manager->GetPanel<game::UISetting>("SettingPanel"));
  Back();
  EXPECT_EQ(manager->GetTopUI(), nullptr);
}

TEST_F(HomeScreen, BottomButtonsSlideToOpenPagesAndLockedOnesShowTheirHint) {
  game::MenuController* menu = game::MenuController::Instance();
  auto& buttons = menu->BtmBtnList;  // Main, Event, Challenge, Daily, Premium
  TapCentre(buttons[4]->gameObject());
  Frames(60);
  EXPECT_EQ(menu->CurSelectMenuBtn(), game::MENUBTN::Premium);
  EXPECT_FALSE(menu->IsMoveing());
  ASSERT_TRUE(manager->ui_premium);
  EXPECT_TRUE(manager->ui_premium->gameObject()->activeInHierarchy());
  const Picture p = Shot("premium");
  const uint8_t* middle = p.At(kW / 2, kH / 2);
  EXPECT_FALSE(middle[0] == 24 && middle[1] == 28 && middle[2] == 36);  // not the bare clear

  // A first-level player cannot open the calendar yet: the page stays, the hint shows.
  TapCentre(buttons[3]->gameObject());
  EXPECT_EQ(menu->CurSelectMenuBtn(), game::MENUBTN::Premium);
  EXPECT_TRUE(buttons[3]->IsShowUnlockTips);
  EXPECT_GT(buttons[3]->UnlockGroup->alpha, 0.5f);
  Shot("locked");
  Frames(60 * 4);  // it goes after its three seconds
  EXPECT_FALSE(buttons[3]->IsShowUnlockTips);

  Back();  // back home from another page
  Frames(60);
  EXPECT_EQ(menu->CurSelectMenuBtn(), game::MENUBTN::Main);
}

TEST_F(HomeScreen, DialogShowsItsBoxButtonsAndCentredLabelsAtTheirSize) {
  game::UITips* tips = manager->ui_tips();
  ASSERT_NE(tips, nullptr);
  tips->ShowUIDoubleButton("Quit", "Leave the level?", true, "No", "Yes", nullptr, nullptr);
  Frames(30);
  const Picture p = Shot("dialog");

  // The cream box under the message, the title on its ribbon.
  const Box box = ScreenBox(tips->mainText->gameObject());
  const uint8_t* cream = p.At(box.x0 + 4, box.y0 + 4);
  EXPECT_GT(cream[0], 230);
  EXPECT_GT(cream[1], 210);
  EXPECT_LT(cream[2], 235);
  EXPECT_TRUE(WhiteInk(p, ScreenBox(tips->tittleText->gameObject())));

  for (engine::Text* label :
       {tips->buttonDoubleLeftText.Get(), tips->buttonDoubleRightText.Get()}) {
    const Box button = ScreenBox(label->transform()->parent()->gameObject());
    auto ink = WhiteInk(p, button);
    ASSERT_TRUE(ink) << label->text();
    EXPECT_NEAR((ink->x0 + ink->x1) / 2.0, button.cx(), 3) << label->text();
    EXPECT_NEAR((ink->y0 + ink->y1) / 2.0, button.cy(), 6) << label->text();
    // Drawn at the size asked for on this screen: the ink is as tall as the font says.
    const auto& gen = label->cachedTextGenerator();
    ASSERT_FALSE(gen.quads().empty());
    const int32_t px = gen.quads()[0].pixelSize;
    EXPECT_EQ(px, static_cast<int32_t>(std::lround(label->fontSize() * label->pixelsPerUnit())));
    float top = -1e9f, bottom = 1e9f;
    for (const auto& q : gen.quads()) {
      const auto& m = label->font()->Glyph(q.character, q.pixelSize, q.style);
      top = std::max(top, m.bearingY);
      bottom = std::min(bottom, m.bearingY - m.height);
    }
    // The baseline sits on a pixel edge, so the glyphs cover the rows their box touches.
    const float rows = std::ceil(top) - std::floor(bottom);
    EXPECT_NEAR(ink->y1 - ink->y0 + 1, rows, 1.0) << label->text();
    EXPECT_GT(rows, 0.6f * static_cast<float>(px));  // capitals, not a shrunk bitmap
  }
}

TEST_F(HomeScreen, ToastIsAWhiteLineOnADarkPill) {
  engine::GameObject* go =
      game::PanelTemplates::Instantiate("UI/ToastItem", manager->uiGroups[4].Get());
  ASSERT_NE(go, nullptr);
  auto* toast = go->GetComponent<game::UIToastItem>();
  ASSERT_NE(toast, nullptr);
  toast->ShowToast("Saved!", nullptr);
  Frames(30);  // fully in
  const Picture p = Shot("toast");
  const Box pill = ScreenBox(go);
  const uint8_t* edge = p.At(pill.x0 + 30, pill.cy());
  EXPECT_LT(edge[0] + edge[1] + edge[2], 3 * 110);  // darker than the page behind
  auto ink = WhiteInk(p, pill);
  ASSERT_TRUE(ink);
  EXPECT_NEAR((ink->x0 + ink->x1) / 2, pill.cx(), 3);
}

}  // namespace
}  // namespace testing_support
