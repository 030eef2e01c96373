/*
 * Drives the booted game scene's home menu and checks its page layout, back key, click lock and
 * reaction to a new screen size. The fixture boots the scene and closes the loading overlay, so
 * each test starts on the main page. Tests then act through key taps, page switches or screen
 * changes, let frames run where the menu needs them, and read the state back from the page groups'
 * alpha and the scroll offset.
 */
#include <gtest/gtest.h>

#include "foundation/game_define.h"
#include "menu/menu_controller.h"
#include "tests/interface/panel_fixture.h"

namespace testing_support {
namespace {

using game::MENUBTN;

class MenuStartTest : public PanelTest {
 protected:
  game::UIManager* m = nullptr;
  game::MenuController* menu = nullptr;
  void SetUp() override {
    PanelTest::SetUp();
    // Must follow the base SetUp, which registers the game's own panels, and precede the boot, so
    // that the exit dialog is built as a counting panel.
    Counting("ExitPanel");
    m = BootAndDropLoading();
    menu = game::MenuController::Instance();
    ASSERT_NE(menu, nullptr);
  }
  // Which page cells show (Daily .. Challenge).
  std::vector<bool> Shown() const {
    std::vector<bool> out;
    for (auto& g : menu->BaseRectGroups) out.push_back(g->alpha == 1);
    return out;
  }
};

TEST_F(MenuStartTest, StartLaysTheMenuOutOnTheMainPage) {
  EXPECT_EQ(menu->CurSelectMenuBtn(), MENUBTN::Main);
  EXPECT_EQ(menu->CurScreenSize, m->RootRect()->rect().size());
  // Main is the third of five pages, each 1080 wide, so the content sits two pages to the left:
  // -2160.
  EXPECT_NEAR(menu->m_ScrollContent->anchoredPosition().x, -2 * 1080, 0.01f);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_NEAR(menu->BottomRect->sizeDelta().y, game::GameDefine::BannerHeight + 160, 0.01f);
  EXPECT_EQ(menu->CurGroup->alpha, 1);
  EXPECT_TRUE(menu->CanClick());
}

TEST_F(MenuStartTest, BackKeyWithNothingStackedGoesToTheMenu) {
  TapBack();  // Main: the exit dialog
  auto* exit = m->CachedPanel<CountingPanel>("ExitPanel");
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(m->GetTopUI(), exit);
  TapBack();  // now the dialog has the key
  EXPECT_EQ(exit->backs, 1);
  // With the flag left on, closing would destroy the panel.
  exit->destroyOnClose = false;
  exit->CloseUI();

  // No frame runs before the next check: the forced switch has to show the page at once.
  menu->ForceSwitchToMenu(MENUBTN::Premium, "force", nullptr, true);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false, false}));
  TapBack();  // another page: back to Main with a slide
  // The selection changes as soon as the slide starts, while the page cells are settled only when
  // it ends.
  EXPECT_EQ(menu->CurSelectMenuBtn(), MENUBTN::Main);
  EXPECT_TRUE(menu->IsMoveing());
  Frames(120);
  EXPECT_FALSE(menu->IsMoveing());
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(m->GetTopUI(), nullptr);
}

TEST_F(MenuStartTest, LockedMenuIgnoresTheBackKeyOffTheMainPage) {
  menu->SwitchToMenu(MENUBTN::Event, nullptr, true);
  // The lock goes by name, so the same "hold" has to be given back before the back key works
  // again.
  menu->DisableSwipe("hold");
  EXPECT_FALSE(menu->CanClick());
  TapBack();
  EXPECT_EQ(menu->CurSelectMenuBtn(), MENUBTN::Event);
  menu->EnableSwipe("hold");
  TapBack();
  EXPECT_EQ(menu->CurSelectMenuBtn(), MENUBTN::Main);
}

TEST_F(MenuStartTest, CanClickReadsTheStackAndTheOverlay) {
  // An open panel leaves the menu clickable; the loading overlay does not.
  Panel("ResultPanel")->ShowUI();
  EXPECT_TRUE(menu->CanClick());
  m->uifakeloading->ShowUI();
  EXPECT_FALSE(menu->CanClick());
  // Done before the overlay closes, so that the inactive menu is the one reason left for refusing
  // clicks.
  menu->gameObject()->SetActive(false);
  m->uifakeloading->CloseUI();
  EXPECT_FALSE(menu->CanClick());  // an inactive menu takes no clicks
}

TEST_F(MenuStartTest, SizeChangeRelaysTheMenuLayout) {
  SetScreen(1080, 2340);
  Frames(2);
  EXPECT_EQ(menu->CurScreenSize, (engine::Vec2{1080, 2340}));
  EXPECT_NEAR(menu->ScrollContentWidth, 5 * 1080, 0.01f);
  SetScreen(2560, 1440);  // a wide screen keeps the height: pages 3413 wide
  Frames(2);
  // 1920 * 2560 / 1440 is about 3413.3, and the main page's offset is twice that, about -6826.7.
  float w = 1920.0f * 2560 / 1440;
  EXPECT_NEAR(menu->CurScreenSize.x, w, 0.5f);
  EXPECT_NEAR(menu->m_ScrollContent->anchoredPosition().x, -2 * w, 1.0f);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
}

}  // namespace
}  // namespace testing_support
