// The cat result, its box bar and the cat box on their real templates over the home page: a
// win that completes a cat and fills a box (card, bar, box popup, video extra), the box bar
// along the box chain, a win that asks for a rating first, a replayed level, the last cat
// level, a next level missing from the table, and the box popup's video answers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/native/platform.h"
#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "interface/ui_rate.h"
#include "menu/collect_controller.h"
#include "menu/ui_cat_new.h"
#include "screens/cat_box_slider_ui.h"
#include "screens/ui_cat_box.h"
#include "screens/ui_cat_result.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/video_answers.h"

namespace testing_support {
namespace {

using game::UICatResult;
using game::UserInfor;

class CatResultTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    UserInfor::SetCoin(10);
    UserInfor::SetMagnifier(0);
    UserInfor::SetCompass(0);
    UserInfor::SetHaveRateCat(false);
    director->curGameType = game::GameType::FindCat;
  }
  // Finishes cat level `id` with `current` as the player's next cat level.
  void Win(int32_t id, int32_t current) {
    UserInfor::SetCatLevel(current);
    director->curCatLevelData = game::DataManager::GetCatLevelDataByID(id);
    ASSERT_TRUE(director->curCatLevelData);
    Open();
  }
  void Open() {
    result = manager->GetPanel<UICatResult>("CatResultPanel");
    ASSERT_NE(result, nullptr);
    result->ShowUI(game::GameType::FindCat);
  }
  bool Shown(const engine::Ref<engine::CanvasGroup>& g) const { return g && g->alpha > 0.99f; }
  game::CatBoxSliderUI* Bar() const { return result->curCatBoxSlider.Get(); }
  game::UICatBox* Box() const { return manager->CachedPanel<game::UICatBox>("CatBoxPanel"); }
  bool BoxOpen() const { return Box() && Box()->gameObject()->activeSelf(); }
  template <class T>
  bool PanelShown(const char* name) const {
    T* p = manager->CachedPanel<T>(name);
    return p && p->gameObject()->activeSelf();
  }
  std::string Text(const char* key, const char* def) const {
    return game::StrDictionary::GetDictionaryString(key, def);
  }

  UICatResult* result = nullptr;
};

TEST_F(CatResultTest, AWinThatCompletesACatAndABoxPaysAtOnceThenShowsCardBarAndBox) {
  Win(3, 3);  // box 1 covers levels 1-3, the first cat is won at level 4
  // Written during the opening: the cat level, the cat and the box's base rewards.
  EXPECT_EQ(UserInfor::CatLevel(), 4);
  EXPECT_EQ(UserInfor::Coin(), 60);
  EXPECT_EQ(UserInfor::Magnifier(), 1);
  EXPECT_EQ(Bar()->CurSliderText->text(), "2/3");  // drawn at the level before the win
  EXPECT_EQ(Bar()->InfoText->text(), "Complete level 3");
  EXPECT_EQ(result->NextText->text(), "Level 4");
  EXPECT_TRUE(Shown(result->HardGroup));  // cat level 4 is a hard one
  EXPECT_FALSE(result->CanClick);
  Seconds(0.5f);
  Shot("cat_result_opening");

  // The cat bar moves at 1 s; the new-cat card opens before the box bar moves.
  ASSERT_TRUE(Pump([&] { return PanelShown<game::UICatNew>("CatNewShowPanel"); }, 400));
  EXPECT_EQ(Bar()->CurSliderText->text(), "2/3");
  Shot("cat_result_new_cat");
  auto* card = manager->CachedPanel<game::UICatNew>("CatNewShowPanel");
  ASSERT_TRUE(Pump([&] { return card->CanClick; }, 200));
  card->OnClickTap();
  // The box bar fills and the cat box opens.
  ASSERT_TRUE(Pump([&] { return Bar()->CurSliderText->text() == "3/3"; }, 600));
  EXPECT_FALSE(BoxOpen());
  ASSERT_TRUE(Pump([&] { return BoxOpen(); }, 120));
  EXPECT_EQ(UserInfor::Coin(), 60);  // nothing more paid by the popup's opening
  game::UICatBox* box = Box();
  ASSERT_TRUE(Pump([&] { return Shown(box->VideoGroup); }, 300));
  EXPECT_EQ(box->DoubleNum, 2);  // coins and a tool
  Seconds(1.5f);
  EXPECT_TRUE(Shown(box->ClaimTextGroup));
  Shot("cat_box_offer");

  VideoWillFinish(*host, true);
  ASSERT_TRUE(Tap(box->VideoBtn.Get()));
  ASSERT_TRUE(Pump([&] { return box->PaidExtra(); }, 200));
  EXPECT_EQ(UserInfor::Coin(), 110);  // the box once more
  EXPECT_EQ(UserInfor::Magnifier(), 2);
  EXPECT_EQ(box->curRewardUI->ItemList[0]->countText->text(), "x100");
  // The popup closes with its "HidePop"; the bar then shows the next box, the way on opens.
  ASSERT_TRUE(Pump([&] { return !Box(); }, 200));
  EXPECT_TRUE(result->CanClick);
  EXPECT_EQ(Bar()->CurSliderText->text(), "0/3");
  EXPECT_EQ(Bar()->InfoText->text(), "Complete level 6");
  EXPECT_TRUE(Shown(result->CloseGroup));
  Shot("cat_result_way_on");
  ASSERT_TRUE(Tap(result->NextBtn.Get()));
  EXPECT_EQ(director->curCatLevelData->ID, 4);
}

TEST_F(CatResultTest, TheBoxBarFollowsTheBoxChain) {
  Win(2, 5);  // a replay: the bar is the test's to drive
  game::CatBoxSliderUI* bar = Bar();
  struct Case {
    int32_t level;
    const char* box;
    const char* shown;
    float fill;
  };
  // Boxes: 1 covers 1-3, 2 covers 4-6, 3 covers 7-10; past the last row the bar keeps box 3.
  for (Case c : {Case{1, "1", "0/3", 0}, Case{3, "1", "2/3", 2 / 3.0f}, Case{4, "2", "0/3", 0},
                 Case{6, "2", "2/3", 2 / 3.0f}, Case{10, "3", "3/4", 0.75f},
                 Case{11, "3", "4/4", 1}, Case{40, "3", "4/4", 1}}) {
    auto box = bar->InitShowSlider(c.level, nullptr);
    ASSERT_TRUE(box) << c.level;
    EXPECT_EQ(box->ID, c.box) << c.level;
    EXPECT_EQ(bar->CurSliderText->text(), c.shown) << c.level;
    EXPECT_NEAR(bar->curSlider->value(), c.fill, 1e-4) << c.level;
  }
  // Animated to the box's target: one step over 0.6 s, the fill, and "full" 0.5 s later.
  bar->InitShowSlider(5, nullptr);
  int full = -1;
  bar->ShowSlider(7, true, [&](bool f) { full = f; });
  EXPECT_EQ(bar->CurSliderText->text(), "2/3");
  Seconds(0.65f);
  EXPECT_EQ(bar->CurSliderText->text(), "3/3");
  EXPECT_EQ(full, -1);
  Seconds(0.55f);
  EXPECT_EQ(full, 1);
  bar->ShowSlider(6, false, [&](bool f) { full = f; });
  EXPECT_EQ(full, 0);

  // A box whose range is empty is drawn full, never divided by zero.
  bar->curBoxData = std::make_shared<game::CatProgressBoxData>();
  bar->curBoxData->mStart = bar->curBoxData->mTarget = 8;
  bar->ShowSlider(8, false, [&](bool f) { full = f; });
  EXPECT_NEAR(bar->curSlider->value(), 1, 1e-6);
  EXPECT_EQ(full, 1);
  // No box at all: empty.
  bar->curBoxData = nullptr;
  bar->ShowSlider(8, true, [&](bool f) { full = f; });
  EXPECT_EQ(bar->CurSliderText->text(), "");
  EXPECT_NEAR(bar->curSlider->value(), 0, 1e-6);
  EXPECT_EQ(full, 0);
}

TEST_F(CatResultTest, AWinThatAsksForARatingShowsItBeforeTheBoxBarMoves) {
  Win(6, 6);  // the new cat level 7 asks for a rating; it also fills box 2
  EXPECT_TRUE(result->NeedShowRate);
  EXPECT_EQ(UserInfor::Coin(), 90);
  ASSERT_TRUE(Pump([&] { return PanelShown<game::UIRate>("RatePanel"); }, 400));
  EXPECT_EQ(Bar()->CurSliderText->text(), "2/3");
  manager->CachedPanel<game::UIRate>("RatePanel")->CloseUI();
  ASSERT_TRUE(Pump([&] { return BoxOpen(); }, 600));
  EXPECT_EQ(Bar()->CurSliderText->text(), "3/3");
}

TEST_F(CatResultTest, AReplayedLevelShowsOnlyTheCatAndOffersTheLevelAfterIt) {
  Win(2, 6);
  EXPECT_EQ(UserInfor::CatLevel(), 6);
  EXPECT_EQ(UserInfor::Coin(), 10);
  EXPECT_FALSE(Shown(Bar()->CurGroup));
  EXPECT_EQ(result->InfoText->text(), Text("4000018", "4000018"));
  EXPECT_EQ(result->NextText->text(), "Level 3");
  EXPECT_EQ(result->NextState, 1);
  EXPECT_FALSE(Shown(result->HardGroup));
  Seconds(1.2f);
  EXPECT_FALSE(result->CanClick);  // 0.8 s, then 0.5 s
  Seconds(0.2f);
  EXPECT_TRUE(result->CanClick);
  EXPECT_TRUE(Shown(result->CloseGroup));
  Shot("cat_result_replay");
  // The back key takes the home button when it is offered.
  engine::Ref<UICatResult> alive(result);
  result->ClickSystemBackBtn();
  ASSERT_TRUE(Pump([&] { return MenuShown(); }, 600));
  EXPECT_FALSE(alive);
}

TEST_F(CatResultTest, TheLastCatLevelAndAGapInTheLevelsLeadHome) {
  // The home list has not shown the cat levels: the table's count is the last level.
  game::GameDefine::MaxCatLevel = 0;
  Win(10, 10);
  EXPECT_EQ(UserInfor::CatLevel(), 11);
  EXPECT_EQ(result->NextText->text(), "Home");
  EXPECT_EQ(result->NextState, 0);
  EXPECT_FALSE(Shown(result->HardGroup));
  EXPECT_EQ(UserInfor::Coin(), 130);  // box 3 filled at 11
  ASSERT_TRUE(Pump([&] { return BoxOpen(); }, 600));
  ASSERT_TRUE(Pump([&] { return Shown(Box()->ClaimTextGroup); }, 400));
  ASSERT_TRUE(Tap(Box()->ClaimTextBtn.Get()));
  ASSERT_TRUE(Pump([&] { return result->CanClick; }, 200));
  EXPECT_FALSE(Shown(result->CloseGroup));
  EXPECT_EQ(UserInfor::Coin(), 130);  // the plain claim adds nothing
  Shot("cat_result_last_level");
  result->CloseUI();
  Frames(2);

  // A cat level whose next ID has no row: home, as after the last one.
  auto gap = std::make_shared<game::CatLevelData>();
  gap->ID = 20;
  game::GameDefine::MaxCatLevel = 30;
  UserInfor::SetCatLevel(25);
  director->curCatLevelData = gap;
  Open();
  EXPECT_EQ(result->NextText->text(), "Home");
  EXPECT_EQ(result->NextState, 0);
  bool logged = false;
  for (auto& [channel, line] : console->Lines())
    logged |= line.find("no cat level 21") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(CatResultTest, TheCatBoxPaysItsVideoExtraOnce) {
  struct Case {
    const char* id;
    int32_t times;
  };
  game::UICatBox* box = nullptr;
  int closed = 0;
  auto open = [&](std::vector<game::RewardItem> rewards) {
    box = manager->GetPanel<game::UICatBox>("CatBoxPanel");
    ASSERT_NE(box, nullptr);
    box->ShowUI("CatBox", nullptr, rewards, nullptr, [&] { ++closed; });
    ASSERT_TRUE(Pump([&] { return Shown(box->ClaimTextGroup); }, 400));
  };
  // Coins only: five times, so the video adds four more.
  open({{"1001", 10}});
  EXPECT_EQ(box->DoubleNum, 5);
  host->SetAnswer("internalIsVideoAdsReady", 1);
  ASSERT_TRUE(Tap(box->VideoBtn.Get()));
  auto pending = game::Platform::Instance()->OnVideoAdsFinished;
  box->DoubleVideoFinish(true);
  box->DoubleVideoFinish(true);
  pending(true);
  EXPECT_EQ(UserInfor::Coin(), 50);
  ASSERT_TRUE(Pump([&] { return closed == 1; }, 200));
  pending(true);  // after the close
  Frames(30);
  EXPECT_EQ(UserInfor::Coin(), 50);

  // Tools only: twice. A skipped video leaves both controls; a claim then ends it unpaid, and
  // the answer that comes after pays nothing.
  open({{"2002", 1}});
  EXPECT_EQ(box->DoubleNum, 2);
  VideoWillFinish(*host, false);
  ASSERT_TRUE(Tap(box->VideoBtn.Get()));
  Seconds(1.5f);  // the phone's answer
  EXPECT_TRUE(box->isCanClick);
  EXPECT_EQ(UserInfor::Compass(), 0);
  ASSERT_TRUE(Tap(box->ClaimTextBtn.Get()));
  box->DoubleVideoFinish(true);
  ASSERT_TRUE(Pump([&] { return closed == 2; }, 200));
  EXPECT_EQ(UserInfor::Compass(), 0);

  // A popup whose "HidePop" cannot play still closes.
  open({{"1001", 1}});
  box->popUpAnimator = {};
  ASSERT_TRUE(Tap(box->ClaimTextBtn.Get()));
  EXPECT_EQ(closed, 3);
}

}  // namespace
}  // namespace testing_support
