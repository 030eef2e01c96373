// A player's finds, misses and tools on the level screen over real levels of the demo content:
// each find pops up over the map and flies to its strip cell, which counts it when it lands;
// a completed name moves behind the rest; a tap on nothing shows the miss marker; Match pairs
// are chosen by taps; the magnifier and the compass are bought once with coins and used; the
// video offer of free magnifiers shows after a quiet half minute; a cat level loses its lives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/data/format.h"
#include "engine/input/input_driver.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/table_rows_levels.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/item.h"
#include "interface/ui_effect_manager.h"
#include "screens/compass_tool.h"
#include "screens/find_ui_item.h"
#include "screens/tools_video_item.h"
#include "screens/ui_buy_tool.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/video_answers.h"
#include "tests/support/level_play.h"

namespace testing_support {
namespace {

using game::DirectorHooks;
using game::FindUIItem;
using game::GameType;
using game::UserInfor;

bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.99f; }
std::string State(const engine::Ref<engine::Animator>& a) {
  return a ? a->GetCurrentAnimatorStateInfo().name : std::string();
}

class LevelFindsScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped()) return;
    DirectorHooks::DailyBonusShowUI = [](std::function<void()>) {};
    DirectorHooks::ShowResult = [this](const game::LevelData*, GameType) { ++results; };
    host->SetAnswer("CheckNetworkAccess", 1);
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
  }
  game::UIGamePlay* Screen() const {
    return manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  }
  game::UIGamePlay* OpenLevel(GameType type) {
    auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
    EXPECT_TRUE(level);
    if (type == GameType::Find) {
      director->StartLevel(level, false);
    } else {
      director->curLevelData = level;
      director->BeforeGameStart(type, false);
    }
    EXPECT_TRUE(Pump([&] { return Playing(); }));
    Frames(40);  // the strip enters
    return Screen();
  }
  std::vector<FindUIItem*> Cells(game::UIGamePlay* screen) const {
    std::vector<FindUIItem*> out;
    for (const auto& row : screen->itemUIList)
      if (auto* c = row ? row->GetComponent<FindUIItem>() : nullptr) out.push_back(c);
    return out;
  }
  // The unfound copies of a name, when they all lie in the quarter open on a first play.
  std::vector<engine::GameObject*> OpenCopies(const std::string& name) const {
    std::vector<engine::GameObject*> copies;
    for (const auto& ref : map->AllItems)
      if (const game::MapItemInfo* info = ref ? map->GetItemByID(ref->name()) : nullptr)
        if (info->itemName == name) {
          if (!map->IsInUnlockMap(ref->transform()->position())) return {};
          copies.push_back(ref.Get());
        }
    return copies;
  }
  bool AnyItemFlying() const {
    auto* fx = game::UIEffectManager::Instance();
    for (const auto& f : fx->FlyItemsList)
      if (f && f->IsFlying()) return true;
    return false;
  }
  engine::Vec2 EmptyPoint() const { return EmptyMapPoint(); }
  void TapPoint(engine::Vec2 at) {
    engine::InputDriver::Press(at);
    Frames(2);
    engine::InputDriver::Release(at);
    Frames(2);
  }
  bool TapButton(engine::Component* c) {
    const bool tapped = c && ui.TapObject(c->gameObject());
    Frames(2);
    return tapped;
  }

  int results = 0;
};

TEST_F(LevelFindsScenario, EachFindFliesToItsCellAndCountsOnlyWhenItLands) {
  // A new player goes straight into the first level.
  Boot();
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(40);
  PlayTutorialThrough();  // the lesson comes first
  Frames(60);
  game::UIGamePlay* screen = Screen();
  ASSERT_NE(screen, nullptr);
  // The name with the most copies, all in the open quarter.
  std::vector<engine::GameObject*> copies;
  FindUIItem* cell = nullptr;
  for (FindUIItem* c : Cells(screen)) {
    std::vector<engine::GameObject*> open = OpenCopies(c->curItemName);
    if (open.size() > copies.size()) {
      copies = open;
      cell = c;
    }
  }
  ASSERT_NE(cell, nullptr);
  const std::string name = cell->curItemName;
  const int32_t target = cell->targetCount;
  ASSERT_EQ(static_cast<int32_t>(copies.size()), target);

  // The tap: the bubble pops up with the name's count, and an icon flies; the cell waits.
  const int32_t before = map->AllFindCount;  // the lesson's finds
  TapItem(copies[0]);
  EXPECT_TRUE(screen->IsShowSelectInfo);
  EXPECT_EQ(State(screen->ItemInfoAnimator), "Show");
  if (target > 1) EXPECT_EQ(screen->ItemInfoCountText->text(), engine::Format("1/{0}", target));
  EXPECT_EQ(Shown(screen->ItemInfoCompleteGroup), target == 1);
  EXPECT_EQ(map->GetItemFindCount(name), 1);
  EXPECT_EQ(cell->countLabel->text(), engine::Format("0/{0}", target));
  EXPECT_EQ(screen->CountLabel->text().find(engine::Format("<color=#933b69>{0}</color>", before)),
            0u);
  Frames(34);  // past the 0.26 s pop-up: in flight
  EXPECT_TRUE(AnyItemFlying());
  EXPECT_EQ(cell->countLabel->text(), engine::Format("0/{0}", target));
  Shot("level_finds_flight");
  Frames(26);  // landed
  EXPECT_FALSE(AnyItemFlying());
  EXPECT_EQ(
      screen->CountLabel->text().find(engine::Format("<color=#933b69>{0}</color>", before + 1)),
      0u);
  if (target > 1) EXPECT_EQ(cell->countLabel->text(), engine::Format("1/{0}", target));
  // A new press closes the bubble.
  TapPoint(EmptyPoint());
  EXPECT_FALSE(screen->IsShowSelectInfo);

  // The other copies tapped quickly, their flights overlapping: each landing recounts, so the
  // last one completes the name, which leaves the strip and comes back behind the rest.
  for (size_t i = 1; i < copies.size(); ++i) TapItem(copies[i]);
  Frames(60);
  EXPECT_EQ(map->GetItemFindCount(name), target);
  const auto& done = *screen->finishedItemNameList;
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back(), name);
  EXPECT_EQ(std::count(screen->curItemNameList.begin(), screen->curItemNameList.end(), name), 0);
  Frames(60);  // the spare cell has slid out; the cells show the strip's new order
  for (FindUIItem* c : Cells(screen))
    if (c->RealIndex < static_cast<int32_t>(screen->curItemNameList.size()))
      EXPECT_EQ(c->curItemName, screen->curItemNameList[static_cast<size_t>(c->RealIndex)]);
  EXPECT_EQ(screen->GetUIitemByName(name) == nullptr ||
                screen->GetUIitemByName(name)->RealIndex >=
                    static_cast<int32_t>(screen->curItemNameList.size()),
            true);
  EXPECT_EQ(results, 0);
}

TEST_F(LevelFindsScenario, ATapOnACellOpensItsNameAndATapOnNothingShowsTheMiss) {
  Returning(2);
  Boot();
  game::UIGamePlay* screen = OpenLevel(GameType::Find);
  ASSERT_NE(screen, nullptr);
  std::vector<FindUIItem*> cells = Cells(screen);
  ASSERT_GE(cells.size(), 2u);
  ASSERT_TRUE(TapButton(cells[1]));
  EXPECT_EQ(screen->curSelectName, cells[1]->curItemName);
  EXPECT_TRUE(Shown(screen->itemNameGroup));
  Frames(30);
  EXPECT_NEAR(screen->itemNameGroup->transform()->localScale().x, 1, 0.01f);
  const float x = screen->itemNameGroup->transform()->position().x;
  EXPECT_NEAR(x, cells[1]->transform()->position().x, 1.0f);
  // Another entry than the first: no shift of the background.
  EXPECT_EQ(screen->itemNameBgTra->anchoredPosition().x, 0);
  // The first entry's wide bubble is moved right by half of what passes 180.
  screen->HideSelectNameInfo();
  screen->OnClickItem(cells[0]);
  const float w = screen->itemNameBgTra->sizeDelta().x;
  EXPECT_FLOAT_EQ(screen->itemNameBgTra->anchoredPosition().x, w > 180 ? (w - 180) / 2 : 0);
  // The same cell again does not re-open it.
  Frames(30);
  screen->OnClickItem(cells[0]);
  EXPECT_NEAR(screen->itemNameGroup->transform()->localScale().x, 1, 0.01f);
  Shot("level_finds_name_bubble");

  // A tap on the map's background: the miss marker where the finger was, nothing found.
  const int32_t found = map->AllFindCount;
  const engine::Vec2 at = EmptyPoint();
  TapPoint(at);
  EXPECT_FALSE(Shown(screen->itemNameGroup));
  EXPECT_EQ(map->AllFindCount, found);
  EXPECT_EQ(State(screen->MissAnimator), "Show");
  engine::Vec2 marker;
  ASSERT_TRUE(UiDriver::ScreenCenterOf(screen->MissAnimator->gameObject(), marker));
  EXPECT_NEAR(marker.x, at.x, 2);
  EXPECT_NEAR(marker.y, at.y, 2);
}

TEST_F(LevelFindsScenario, MatchPairsAreChosenByTapsAndCountAsOnePair) {
  Returning(3);
  Boot();
  game::UIGamePlay* screen = OpenLevel(GameType::Match);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(director->curGameType, GameType::Match);
  std::vector<engine::GameObject*> copies;
  FindUIItem* chosen = nullptr;
  // A name further down the strip, so that choosing it moves it to the front.
  std::vector<FindUIItem*> cells = Cells(screen);
  for (size_t i = cells.size(); i-- > 1 && !chosen;) {
    copies = OpenCopies(cells[i]->curItemName);
    if (copies.size() >= 2) chosen = cells[i];
  }
  ASSERT_NE(chosen, nullptr);
  const std::string name = chosen->curItemName;
  const int32_t target = chosen->targetCount;

  TapItem(copies[0]);  // the first half is held
  EXPECT_EQ(map->SelectItemNames, std::vector<std::string>{name});
  EXPECT_TRUE(Shown(screen->MatchFillGroups[0]));
  Frames(50);  // the strip goes back to its start and the name slides to the front
  EXPECT_EQ(screen->curItemNameList.front(), name);
  FindUIItem* front = screen->GetUIitemByName(name);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->RealIndex, 0);
  EXPECT_TRUE(Shown(front->matchGroup));
  EXPECT_EQ(front->countLabel->text(), engine::Format("1/{0}", target));
  Shot("level_finds_match_selected");

  TapItem(copies[1]);  // the pair
  Frames(70);
  EXPECT_EQ(map->AllFindCount, 2);
  EXPECT_EQ(screen->CountLabel->text().find("<color=#5c9fd7>1</color>"), 0u);
  EXPECT_FALSE(Shown(screen->MatchFillGroups[0]));
  if (target > 2) {
    front = screen->GetUIitemByName(name);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->countLabel->text(), engine::Format("2/{0}", target));
    EXPECT_FALSE(Shown(front->matchGroup));
  } else {
    Frames(90);  // the completed pair leaves after its find and fill clips
    ASSERT_FALSE(screen->finishedItemNameList->empty());
    EXPECT_EQ(screen->finishedItemNameList->back(), name);
  }
}

TEST_F(LevelFindsScenario, AToolBoughtWithCoinsWhenNoneIsLeftFliesInAndIsUsed) {
  Returning(2);
  Boot();
  UserInfor::SetMagnifier(0);
  UserInfor::SetCompass(0);
  UserInfor::SetCoin(300);
  game::UIGamePlay* screen = OpenLevel(GameType::Find);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->MagnifierText->text(), "0");
  EXPECT_TRUE(Shown(screen->MagnifierAddGroup));
  EXPECT_FALSE(Shown(screen->MagnifierTextGroup));

  struct Tool {
    engine::Button* button;
    const char* title;
  };
  for (const Tool& tool :
       {Tool{screen->MagnifierBtn.Get(), "Magnifier"}, Tool{screen->CompassBtn.Get(), "Compass"}}) {
    const int64_t coins = UserInfor::Coin();
    ASSERT_TRUE(TapButton(tool.button));
    auto* buy = manager->CachedPanel<game::UIBuyTool>("BuyToolPanel");
    ASSERT_TRUE(buy && buy->gameObject()->activeInHierarchy()) << tool.title;
    EXPECT_EQ(buy->TitleText->text(), tool.title);
    EXPECT_FALSE(screen->IsCalUsedTime);  // paused while it shows
    Frames(40);
    ASSERT_TRUE(TapButton(buy->CoinBtn.Get()));
    EXPECT_EQ(UserInfor::Coin(), coins - 150);
    Frames(90);  // the tool icon flies to its button, then play resumes
    EXPECT_TRUE(screen->IsCalUsedTime) << tool.title;
  }
  EXPECT_EQ(screen->MagnifierText->text(), "1");
  EXPECT_TRUE(Shown(screen->MagnifierTextGroup));
  EXPECT_EQ(screen->CompassText->text(), "1");

  // Used from their buttons: the magnifier over its item, then (once it is taken) the compass.
  ASSERT_TRUE(TapButton(screen->MagnifierBtn.Get()));
  EXPECT_TRUE(map->isShowMagnifier);
  EXPECT_EQ(UserInfor::Magnifier(), 0);
  EXPECT_EQ(screen->MagnifierText->text(), "0");
  ASSERT_TRUE(TapButton(screen->CompassBtn.Get()));  // one tool at a time
  EXPECT_EQ(UserInfor::Compass(), 1);
  map->HideMagnifierTool();
  ASSERT_TRUE(TapButton(screen->CompassBtn.Get()));
  EXPECT_TRUE(map->isShowCompass);
  EXPECT_EQ(UserInfor::Compass(), 0);
  EXPECT_TRUE(screen->compassTool->isShow);
  EXPECT_TRUE(Shown(screen->compassTimeGroup));
  Frames(62);
  EXPECT_EQ(screen->compassTimeText->text(), "13s");
  Shot("level_finds_compass");
  // The widget shows, whether or not the camera was already over its target.
  EXPECT_NEAR(screen->compassTool->transform()->localScale().x, 1, 0.01f);
  Frames(60 * 14);  // the compass ends and gives its place back to the count
  EXPECT_FALSE(map->isShowCompass);
  EXPECT_FALSE(Shown(screen->compassTimeGroup));
  EXPECT_TRUE(Shown(screen->compassFlagGroup));
}

TEST_F(LevelFindsScenario, AQuietHalfMinuteBringsTheTipAndTheVideoOfferOfTwoMagnifiers) {
  Returning(2);
  host->SetAnswer("internalIsVideoAdsReady", 1);
  Boot();
  UserInfor::SetMagnifier(0);
  UserInfor::SetCompass(2);
  game::UIGamePlay* screen = OpenLevel(GameType::Find);
  ASSERT_NE(screen, nullptr);
  game::ToolsVideoItem* offer = screen->curToolVideoItem.Get();
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->isShow);
  // Nothing before 30 s of play; then the tip points at the compass (no magnifier left).
  screen->CalShowToolTime = screen->CalShowToolVideoTime = 0;
  screen->Tick(29.5f);
  EXPECT_FALSE(screen->isShowToolTips);
  EXPECT_FALSE(offer->isShow);
  Frames(40);
  EXPECT_TRUE(screen->isShowToolTips);
  EXPECT_EQ(State(screen->CompassTipAnima), "Show");
  EXPECT_NE(State(screen->MagnifierTipAnima), "Show");
  EXPECT_TRUE(offer->isShow);
  Frames(40);  // slid in
  Shot("level_finds_offer");
  // Later tips come 11 s apart.
  screen->CalShowToolTime = 10.9f;
  Frames(8);
  EXPECT_FALSE(screen->isFirstToolTips);
  EXPECT_LT(screen->CalShowToolTime, 1.0f);

  // Taken: the video plays, and when it ends two magnifiers fly in.
  ASSERT_TRUE(TapButton(offer->curBtn.Get()));
  EXPECT_FALSE(screen->IsCalUsedTime);
  AnswerVideo(*host, true);
  Frames(88);
  EXPECT_EQ(UserInfor::Magnifier(), 2);
  EXPECT_EQ(screen->MagnifierText->text(), "2");
  EXPECT_TRUE(screen->IsCalUsedTime);
  EXPECT_FALSE(offer->isShow);
  // A second answer pays nothing.
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(5);
  EXPECT_EQ(UserInfor::Magnifier(), 2);
}

TEST_F(LevelFindsScenario, ACatLevelForgivesTheFirstMissThenLosesALifeASecondUntilNoneIsLeft) {
  Returning(3);
  Boot();
  UserInfor::SetCatLevel(2);
  prefs().SetValueBool("TutorialLife", false, true);
  auto cat = game::DataManager::GetCatLevelDataByID(2);
  ASSERT_TRUE(cat);
  director->StartCatLevel(cat, false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  game::UIGamePlay* screen = Screen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(Pump([&] { return screen->CanClickBtn(); }, 600));
  EXPECT_EQ(screen->curLife, 5);
  // Misses as the map camera reports a short touch on the background.
  game::CameraController* camera = game::CameraController::Instance();
  const engine::Vec3 at{kSceneW * 0.5f, kSceneH * 0.55f, 0};
  auto TapPoint = [&](engine::Vec3 p) { camera->ShowMissClick(p); };
  TapPoint(at);  // free
  EXPECT_EQ(screen->curLife, 5);
  EXPECT_FALSE(screen->isFirstMiss);
  EXPECT_NE(State(screen->MissAnimator), "Show");
  Frames(60);
  TapPoint(at);
  EXPECT_EQ(screen->curLife, 4);
  EXPECT_EQ(screen->LifeText->text(), "4");
  EXPECT_EQ(State(screen->MissAnimator), "Show");
  Frames(26);  // 0.5 s later: too soon to count
  TapPoint(at);
  EXPECT_EQ(screen->curLife, 4);
  for (int life = 3; life >= 0; --life) {
    Frames(64);
    TapPoint(at);
    EXPECT_EQ(screen->curLife, life);
  }
  auto* out = manager->CachedPanel<game::UILifeOut>("LifeOutPanel");
  ASSERT_TRUE(out && out->isShow);
  EXPECT_FALSE(screen->CanClickBtn());
  Frames(40);
  Shot("level_finds_life_out");
}

TEST_F(LevelFindsScenario, QuickCatFindsMakeACombo) {
  Returning(3);
  Boot();
  UserInfor::SetCatLevel(2);
  auto cat = game::DataManager::GetCatLevelDataByID(2);
  director->StartCatLevel(cat, false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  game::UIGamePlay* screen = Screen();
  ASSERT_NE(screen, nullptr);
  // Finds at 0, 2 and 4 s: the third makes "x3"; one 3 s later starts again.
  struct Step {
    float wait;
    bool combo;
    int32_t counter;
  } steps[] = {{0, false, 1}, {2, false, 2}, {2, true, 3}, {3, false, 1}, {2.5f, false, 2}};
  const std::string name = map->SortItemNameList.empty() ? "cat" : map->SortItemNameList[0];
  for (const Step& s : steps) {
    screen->ComboTime += s.wait;
    EXPECT_EQ(screen->ShowFindCatInfo(nullptr, name, GameType::FindCat, false), s.combo) << s.wait;
    EXPECT_EQ(screen->ComboCounter, s.counter);
  }
  EXPECT_EQ(screen->ComboText->text(), "x3");
  EXPECT_EQ(screen->BlackComboText->text(), "x3");
}

}  // namespace
}  // namespace testing_support
