// The level screen's item strip as its template makes it: cells filled for the map's items,
// their counts and found marks, the Match pair marker, and the moves (an item leaving, a pair
// leaving, a selected item sliding to the front while the others shift).

#include "screens/find_ui_item.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "interface/ui_wrap_controller.h"
#include "screens/ui_game_play.h"
#include "tests/interface/panel_fixture.h"
#include "tests/support/ui_driver.h"

namespace testing_support {
namespace {

using engine::Vec3;
using game::FindUIItem;
using game::GameType;

constexpr float kFrame = 1.0f / 60.0f;

engine::SpritePtr Picture(float w, float h) {
  return engine::Sprite::Create("pic", nullptr, engine::Rect(0, 0, w, h));
}

class StripTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    game::GameScene::Register();  // the screens' components and the effects' particles
    BootAndDropLoading();
    Frames(1);
    map = game::MapController::Instance();
    director = game::GameManager::Instance();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(director, nullptr);
    director->curGameType = GameType::Find;
    // Three names of the level: 3 cups, 2 keys, 1 hat.
    Item("icon_cup", 3, Picture(128, 128));
    Item("icon_key", 2, Picture(80, 80));
    Item("icon_hat", 1, Picture(101, 40));
    map->SortItemNameList = {"icon_cup", "icon_key", "icon_hat"};
    // The level screen shown for it; its strip: the list, row 0, the spare cell, a fly cell.
    screen = game::UIManager::Instance()->GetPanel<game::UIGamePlay>("GamePlayPanel");
    ASSERT_NE(screen, nullptr);
    screen->ShowUI();
    Frames(1);
    wrap = screen->curItemWrap.Get();
    ASSERT_TRUE(wrap && !wrap->AllItems.empty() && screen->FinishedItem &&
                !screen->MatchItems.empty());
    cell = wrap->AllItems[0]->GetComponent<FindUIItem>();
    spare = screen->FinishedItem->gameObject()->GetComponent<FindUIItem>();
    flyCell = screen->MatchItems[0]->GetComponent<FindUIItem>();
    ASSERT_TRUE(wrap && cell && spare && flyCell);
  }
  void Item(const std::string& name, int32_t target, engine::SpritePtr sp) {
    map->AllTypeDic[name] = target;
    map->SpriteDic[name] = std::move(sp);
  }
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha == 1; }
  static std::string Label(FindUIItem* c) { return c->countLabel->text(); }
  // Frames until `seconds` of game time have passed.
  void Wait(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  game::MapController* map = nullptr;
  game::GameManager* director = nullptr;
  game::UIGamePlay* screen = nullptr;
  game::UIWrapController* wrap = nullptr;
  FindUIItem *cell = nullptr, *spare = nullptr, *flyCell = nullptr;
};

TEST_F(StripTest, CountReadsFoundOverTargetUntilTheNameIsComplete) {
  struct Case {
    int32_t found;  // -1: the map's count (1)
    std::string label;
    bool countShown, markShown;
  };
  map->AllTypeFindDic["icon_cup"] = 1;
  const Case cases[] = {
      {0, "0/3", true, false},
      {2, "2/3", true, false},  // one below the target still counts
      {-1, "1/3", true, false},
      {3, "", false, true},  // complete: the found mark instead of the count
  };
  for (const Case& c : cases) {
    cell->countLabel->SetText("");
    cell->UpdateInfo(4, "icon_cup", c.found, nullptr);
    EXPECT_EQ(Label(cell), c.label) << c.found;
    EXPECT_EQ(Shown(cell->countGroup), c.countShown) << c.found;
    EXPECT_EQ(Shown(cell->completeGroup), c.markShown) << c.found;
    EXPECT_TRUE(Shown(cell->curGroup));
    EXPECT_FALSE(Shown(cell->matchGroup));  // no pair marker outside Match
  }
  EXPECT_EQ(cell->RealIndex, 4);
  EXPECT_EQ(cell->targetCount, 3);
  // A name the cell does not show changes nothing and answers nothing.
  cell->UpdateInfo(0, "icon_cup", 1, nullptr);
  EXPECT_EQ(cell->UpdateFindInfo("icon_key", true, 2), nullptr);
  EXPECT_EQ(Label(cell), "1/3");
  EXPECT_EQ(cell->findCount, 1);
  EXPECT_EQ(cell->UpdateFindInfo("icon_cup", true, 2), cell);
  EXPECT_EQ(Label(cell), "2/3");
}

TEST_F(StripTest, PicturesFitTheirBoxAndAMissingOneIsEmptyAndReportedOnce) {
  struct Case {
    const char* name;
    engine::Vec2 box;
  };
  Item("icon_tall", 1, Picture(40, 101));
  Item("icon_square", 1, Picture(100, 100));
  const Case cases[] = {
      {"icon_hat", {100, 100}},   // 101 wide: the large box
      {"icon_tall", {100, 100}},  // 101 high too
      {"icon_square", {90, 90}},  // exactly 100 is not larger
      {"icon_key", {90, 90}},     // small pictures
      {"icon_ghost", {90, 90}},   // no picture at all
  };
  for (const Case& c : cases) {
    cell->UpdateInfo(0, c.name, 0, nullptr);
    EXPECT_EQ(cell->curImage->rectTransform()->sizeDelta(), c.box) << c.name;
    EXPECT_TRUE(cell->curImage->preserveAspect());
  }
  // The missing one draws nothing (not the image's plain colour) and is said once.
  EXPECT_FALSE(cell->curImage->enabled());
  EXPECT_EQ(cell->curImage->sprite(), nullptr);
  cell->UpdateInfo(1, "icon_ghost", 0, nullptr);
  int lines = 0;
  for (auto& [channel, line] : console->Lines())
    if (line.find("Not Find Sprite:icon_ghost") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  cell->UpdateInfo(0, "icon_key", 0, nullptr);
  EXPECT_TRUE(cell->curImage->enabled());
}

TEST_F(StripTest, PairMarkerShowsTheSelectedHalfInMatchMode) {
  director->curGameType = GameType::Match;
  const std::vector<std::string> selected{"icon_key"};
  cell->UpdateInfo(0, "icon_key", 0, &selected);
  EXPECT_TRUE(Shown(cell->matchGroup));
  EXPECT_EQ(Label(cell), "1/2");
  EXPECT_TRUE(Shown(cell->countGroup));
  // Cancelled on the map: only the cell of that name clears.
  cell->HideMatchInfo("icon_cup");
  EXPECT_TRUE(Shown(cell->matchGroup));
  cell->HideMatchInfo("icon_key");
  EXPECT_FALSE(Shown(cell->matchGroup));
  EXPECT_EQ(Label(cell), "0/2");
  EXPECT_TRUE(Shown(cell->countGroup));

  // Refilled for the name after the slide to the front.
  for (bool isSelected : {true, false}) {
    cell->UpdateInfo(0, "icon_key", 2, nullptr);  // found mark shown
    cell->addMatchInfo("icon_key", isSelected ? &selected : nullptr);
    EXPECT_EQ(Label(cell), isSelected ? "1/2" : "0/2");
    EXPECT_EQ(Shown(cell->matchGroup), isSelected);
    EXPECT_TRUE(Shown(cell->countGroup));
    EXPECT_FALSE(Shown(cell->completeGroup));
  }
  // Not selected and not named: the marker stays clear.
  cell->UpdateInfo(0, "icon_cup", 0, &selected);
  EXPECT_FALSE(Shown(cell->matchGroup));
  EXPECT_EQ(Label(cell), "0/3");
}

TEST_F(StripTest, AFoundItemPlaysItsFindClipThenSlidesOutAndHides) {
  int finished = 0;
  bool busyAtCallback = false, hiddenAtCallback = false;
  spare->InitHide();
  spare->ShowFlyItem({300, 0, 0}, {1200, 0, 0}, "icon_cup", [&] {
    ++finished;
    busyAtCallback = spare->IsFly();
    hiddenAtCallback = !Shown(spare->curGroup);
  });
  EXPECT_TRUE(spare->IsFly());
  EXPECT_TRUE(Shown(spare->curGroup));
  EXPECT_TRUE(Shown(spare->completeGroup));
  EXPECT_FALSE(Shown(spare->countGroup));
  EXPECT_EQ(spare->transform()->localPosition().x, 300);
  // The "OnFind" clip lasts 0.5 s: the cell waits where it is.
  Wait(0.45f);
  EXPECT_EQ(spare->transform()->localPosition().x, 300);
  EXPECT_TRUE(Shown(spare->completeGroup));
  // Then the mark goes and the cell slides for 0.4 s.
  Wait(0.25f);
  EXPECT_FALSE(Shown(spare->completeGroup));
  EXPECT_GT(spare->transform()->localPosition().x, 300);
  EXPECT_LT(spare->transform()->localPosition().x, 1200);
  EXPECT_EQ(finished, 0);
  Wait(0.25f);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(busyAtCallback);
  EXPECT_TRUE(hiddenAtCallback);
  EXPECT_FALSE(spare->IsFly());
  EXPECT_FLOAT_EQ(spare->transform()->localPosition().x, 1200);

  // A cell without an animator is done at once and free again.
  spare->curAnimator = nullptr;
  spare->ShowFlyItem({300, 0, 0}, {1200, 0, 0}, "icon_key", [&] { ++finished; });
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(spare->IsFly());
  EXPECT_FALSE(Shown(spare->curGroup));
}

TEST_F(StripTest, ACompletedPairWaitsForTheFindAndFillClipsThenSlides) {
  director->curGameType = GameType::Match;
  int finished = 0;
  flyCell->completeMatchInfo({150, 0, 0}, {900, 0, 0}, "icon_key", [&] { ++finished; });
  EXPECT_TRUE(flyCell->IsFly());
  EXPECT_TRUE(Shown(flyCell->matchGroup));
  EXPECT_TRUE(Shown(flyCell->completeGroup));
  EXPECT_FALSE(Shown(flyCell->countGroup));
  EXPECT_EQ(flyCell->targetCount, 2);
  // "OnFind" 0.5 s, then "ToFill" 0.3 s, then the 0.4 s slide.
  Wait(0.75f);
  EXPECT_EQ(flyCell->transform()->localPosition().x, 150);
  Wait(0.35f);
  EXPECT_GT(flyCell->transform()->localPosition().x, 150);
  EXPECT_EQ(finished, 0);
  Wait(0.15f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(flyCell->IsFly());
  EXPECT_FALSE(Shown(flyCell->curGroup));
}

TEST_F(StripTest, ASelectedItemSlidesToTheFrontWhileTheOthersShiftSmoothly) {
  director->curGameType = GameType::Match;
  int finished = 0;
  flyCell->ShowMatchFlyItem({675, 0, 0}, {75, 0, 0}, "icon_cup", 0.6f, [&] { ++finished; });
  EXPECT_EQ(Label(flyCell), "0/2");
  EXPECT_FALSE(Shown(flyCell->countGroup));
  EXPECT_FALSE(Shown(flyCell->matchGroup));

  // The cell at slot 0 moves one slot right at once; its content stays where it was on the
  // screen and then follows over the same time.
  cell->UpdateInfo(0, "icon_key", 0, nullptr);
  cell->transform()->SetLocalPosition({75, 0, 0});
  const float contentX = cell->AnimaPosTra->position().x;
  cell->NextMoveAnima(150, 0.6f);
  EXPECT_FLOAT_EQ(cell->transform()->localPosition().x, 225);
  EXPECT_NEAR(cell->AnimaPosTra->position().x, contentX, 1e-3f);
  Wait(0.3f);
  EXPECT_LT(cell->AnimaPosTra->localPosition().x, 0);
  EXPECT_GT(cell->AnimaPosTra->localPosition().x, -150);
  EXPECT_EQ(finished, 0);
  Wait(0.32f);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(flyCell->transform()->localPosition().x, 75);
  EXPECT_FALSE(Shown(flyCell->curGroup));
  EXPECT_FLOAT_EQ(cell->AnimaPosTra->localPosition().x, 0);

  // A refill puts a content that is still sliding back in its place.
  cell->NextMoveAnima(150, 0.6f);
  cell->UpdateInfo(0, "icon_key", 0, nullptr);
  EXPECT_EQ(cell->AnimaPosTra->localPosition(), Vec3());
}

TEST_F(StripTest, AFlyOnABusyCellLandsTheEarlierOneFirst) {
  std::vector<std::string> landed;
  spare->ShowFlyItem({0, 0, 0}, {900, 0, 0}, "icon_cup", [&] { landed.push_back("cup"); });
  Wait(0.6f);  // sliding
  spare->ShowFlyItem({150, 0, 0}, {900, 0, 0}, "icon_key", [&] { landed.push_back("key"); });
  ASSERT_EQ(landed, std::vector<std::string>{"cup"});
  EXPECT_TRUE(spare->IsFly());
  EXPECT_EQ(spare->transform()->localPosition().x, 150);
  Wait(1.0f);
  EXPECT_EQ(landed, (std::vector<std::string>{"cup", "key"}));
  EXPECT_FALSE(spare->IsFly());
}

TEST_F(StripTest, CellsWaitInactiveUntilTheyEnterAndATapReachesTheScreen) {
  // Fifteen names: the list makes 12 cells, which all wait for their entry.
  std::vector<std::string> names;
  for (int i = 0; i < 15; ++i) {
    names.push_back("item" + std::to_string(i));
    Item(names.back(), 2, Picture(64, 64));
  }
  std::vector<FindUIItem*> cells = wrap->InitWarp<FindUIItem>(15, nullptr, true);
  ASSERT_EQ(cells.size(), 12u);
  FindUIItem* tapped = nullptr;
  wrap->onInitializeItem = [&](int32_t slot, int32_t entry) {
    cells[static_cast<size_t>(slot)]->UpdateInfo(entry, names[static_cast<size_t>(entry)], 0,
                                                 nullptr);
  };
  for (FindUIItem* c : cells) c->InitClickCallBack([&](FindUIItem* from) { tapped = from; });
  for (FindUIItem* c : cells) EXPECT_FALSE(c->gameObject()->activeSelf());
  wrap->ResetPos(true);
  for (FindUIItem* c : cells) c->PlayEnter();
  Frames(30);
  for (FindUIItem* c : cells) EXPECT_TRUE(c->gameObject()->activeInHierarchy());
  EXPECT_EQ(cells[2]->curItemName, "item2");
  EXPECT_EQ(Label(cells[2]), "0/2");

  // A tap on the third cell's picture reaches the handler with that cell.
  UiDriver ui;
  ASSERT_TRUE(ui.TapObject(cells[2]->gameObject()));
  EXPECT_EQ(tapped, cells[2]);
  // Without a handler a tap does nothing.
  cells[3]->OnClickCall = nullptr;
  tapped = nullptr;
  ASSERT_TRUE(ui.TapObject(cells[3]->gameObject()));
  EXPECT_EQ(tapped, nullptr);
}

}  // namespace
}  // namespace testing_support
