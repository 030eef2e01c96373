// The calendar page on its real template in the booted game: the two month blocks laid out
// and recycled while the list scrolls over twelve months, the looks of the day cells, the video
// unlock of a missed day (answered after its cell was refilled), and the calendar boxes paid on
// arrival, one per arrival, with the claim stored in the payment's commit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/native/platform.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "screens/ui_box.h"
#include "tests/menu/daily_windows_fixture.h"
#include "tests/support/killed_child.h"
#include "tests/support/video_answers.h"

namespace testing_support {
namespace {

using game::DailyUIItem;
using game::GameType;
using game::MonthItem;
using game::UserInfor;

const engine::DateTime kToday = At(2026, 12, 28, 10);

class DailyPageTest : public DailyWindowsTest {
 protected:
  game::UIBox* OpenBox() const {
    auto* box = manager->CachedPanel<game::UIBox>("BoxPanel");
    return box && box->IsOpen() ? box : nullptr;
  }
  // The box popup up to its claim button, claimed, and closed again.
  void ClaimBox() {
    game::UIBox* box = nullptr;
    ASSERT_TRUE(Pump([&] { return (box = OpenBox()) != nullptr; }, 60));
    EXPECT_EQ(box->Source, "daily");
    ASSERT_TRUE(Pump([&] { return On(box->ClaimBtnGroup); }, 400));
    ASSERT_TRUE(ui.TapObject(box->ClaimBtn->gameObject()));
    ASSERT_TRUE(Pump([&] { return !OpenBox() && Page()->isCanClick; }, 600));
  }
};

// Where each month's block starts in the list, newest first (two days to a 400-unit row).
std::vector<float> MonthStarts(const std::vector<int>& shownDays) {
  std::vector<float> starts;
  float at = 970;
  for (int days : shownDays) {
    starts.push_back(at);
    at += MonthItem::TitleArea + 400.0f * static_cast<float>((days + 1) / 2);
  }
  starts.push_back(at);  // the end of the oldest month
  return starts;
}

TEST_F(DailyPageTest, TwoMonthBlocksFollowTheListOverTwelveMonths) {
  Start(kToday);
  OpenDailyPage();
  game::UIDaily* page = Page();
  // December 2026 up to today, then November back to January: twelve months, newest first.
  ASSERT_EQ(page->monthList.size(), 12u);
  EXPECT_EQ(page->monthList.front(), At(2026, 12, 1));
  EXPECT_EQ(page->monthList.back(), At(2026, 1, 1));
  const std::vector<int> days{28, 30, 31, 30, 31, 31, 30, 31, 30, 31, 28, 31};
  const std::vector<float> starts = MonthStarts(days);
  const std::vector<std::string> names{"December", "November", "October",  "September",
                                       "August",   "July",     "June",     "May",
                                       "April",    "March",    "February", "January"};
  ASSERT_EQ(page->allMonth.size(), 2u);
  MonthItem* blocks[2] = {page->allMonth[0].Get(), page->allMonth[1].Get()};
  std::vector<size_t> rowObjects;
  for (MonthItem* b : blocks) rowObjects.push_back(b->doubleItems.size());
  EXPECT_EQ(blocks[0]->RealIndex(), 0);
  EXPECT_EQ(blocks[1]->RealIndex(), 1);
  ASSERT_TRUE(CellOf(At(2026, 12, 28)));
  EXPECT_FALSE(CellOf(At(2026, 12, 29)));  // no day after today

  std::set<int32_t> seen;
  const float view = 1280;  // the list's height in the template
  for (float y = 0; y <= starts.back() - view; y += 350) {
    ScrollTo(y);
    SCOPED_TRACE("scrolled " + std::to_string(y));
    ASSERT_NE(blocks[0]->RealIndex(), blocks[1]->RealIndex());
    for (MonthItem* b : blocks) {
      const int32_t r = b->RealIndex();
      ASSERT_TRUE(r >= 0 && r < 12);
      seen.insert(r);
      // Each block sits exactly where its month belongs, titled with its name.
      EXPECT_FLOAT_EQ(b->ListStart() - MonthItem::TitleArea, starts[static_cast<size_t>(r)]);
      EXPECT_FLOAT_EQ(b->ListEnd(), starts[static_cast<size_t>(r) + 1]);
      EXPECT_EQ(b->MonthText->text(), names[static_cast<size_t>(r)]);
      EXPECT_EQ(b->ShowDays, days[static_cast<size_t>(r)]);
    }
    // Every depth the player can see (below the today area) lies in one of the two blocks.
    for (float depth : {std::max(y, 970.0f), y + view / 2, y + view - 1}) {
      bool covered = depth < 970;
      for (MonthItem* b : blocks)
        covered |= depth >= b->ListStart() - MonthItem::TitleArea && depth < b->ListEnd();
      EXPECT_TRUE(covered) << "depth " << depth;
    }
  }
  EXPECT_EQ(seen.size(), 12u);
  // The oldest month shows its first day; no new row objects were made on the way.
  EXPECT_TRUE(CellOf(At(2026, 1, 1)));
  for (int i = 0; i < 2; ++i) EXPECT_EQ(blocks[i]->doubleItems.size(), rowObjects[i]);

  // A long jump up lands on September with its neighbour beside it.
  ScrollTo(starts[3] - 200);
  const int32_t shown[2] = {blocks[0]->RealIndex(), blocks[1]->RealIndex()};
  EXPECT_EQ(std::abs(shown[0] - shown[1]), 1);
  for (MonthItem* b : blocks)
    EXPECT_FLOAT_EQ(b->ListStart() - MonthItem::TitleArea,
                    starts[static_cast<size_t>(b->RealIndex())]);
  EXPECT_TRUE(shown[0] == 3 || shown[1] == 3);
  EXPECT_TRUE(CellOf(At(2026, 9, 30)));
  Shot("daily_page_past_month");

  // Back at the top: December again where it started, today first.
  for (float y = starts.back() - view; y > 0; y -= 700) ScrollTo(y);
  ScrollTo(0);
  bool december = false;
  for (MonthItem* b : blocks)
    if (b->RealIndex() == 0) {
      december = true;
      EXPECT_FLOAT_EQ(b->ListStart(), 970 + MonthItem::TitleArea);
    }
  EXPECT_TRUE(december);
  EXPECT_TRUE(CellOf(At(2026, 12, 28)));
  Shot("daily_page_today");
}

TEST_F(DailyPageTest, OnlyMonthsFromTheFirstOfferedDayAreListed) {
  Start(At(2024, 3, 10, 9));
  OpenDailyPage();
  game::UIDaily* page = Page();
  ASSERT_EQ(page->monthList.size(), 3u);  // March, February, January 2024
  // The current month lists days 10 down to 1 in five rows.
  MonthItem* march = page->allMonth[0].Get();
  EXPECT_EQ(march->ShowDays, 10);
  EXPECT_EQ(march->MaxDoubelCount, 5);
  EXPECT_EQ(march->DayList.front(), At(2024, 3, 10));
  EXPECT_EQ(march->DayList.back(), At(2024, 3, 1));
  EXPECT_EQ(page->allMonth[1]->ShowDays, 29);  // a leap February
}

TEST_F(DailyPageTest, DayCellsShowPlayableFinishedAndMissedDays) {
  Start(kToday);
  daily->OnFinishDaily(At(2026, 12, 20));
  daily->OnAdUnlockDay(At(2026, 12, 15));
  OpenDailyPage();
  struct Case {
    int day;
    bool play, done, video;
  };
  for (const Case& c : {Case{28, true, false, false}, Case{27, false, false, true},
                        Case{20, false, true, false}, Case{15, true, false, false}}) {
    SCOPED_TRACE(c.day);
    ScrollTo(970 + 110 + 400.0f * static_cast<float>((28 - c.day) / 2) - 400);
    DailyUIItem* cell = CellOf(At(2026, 12, c.day));
    ASSERT_TRUE(cell);
    EXPECT_EQ(On(cell->playGroup), c.play);
    EXPECT_EQ(On(cell->passGroup), c.done);
    EXPECT_EQ(On(cell->ADGroup), c.video);
    EXPECT_EQ(On(cell->GrayDayBg), c.video);
    EXPECT_EQ(cell->mapImageUI->mIsGrayImage, c.video);
    EXPECT_EQ(cell->curDayText->text(), std::to_string(c.day));
    ASSERT_TRUE(cell->curLevelData);
    EXPECT_EQ(cell->curLevelData->mDay, c.day);
  }
  // Today still to play; once won, the today area offers the replay.
  game::UIDaily* page = Page();
  EXPECT_TRUE(On(page->startgroup));
  EXPECT_FALSE(On(page->finishgroup));
  daily->OnFinishDaily(At(2026, 12, 28));
  page->RefreshInfo(At(2026, 12, 28));
  EXPECT_FALSE(On(page->startgroup));
  EXPECT_TRUE(On(page->finishgroup));
  ScrollTo(0);
  EXPECT_TRUE(On(CellOf(At(2026, 12, 28))->passGroup));
}

TEST_F(DailyPageTest, DaysPastAShortMonthsRowsAreInert) {
  // December has rows for its first 20 days only.
  std::string csv =
      "//,a short December\n*,ID,mMonth,mDay,mDailyType,limitTime,targetFindCount,MapName,mTitle,"
      "mFindName,mRuleDec,mSameName,mFindIcon,mMapPic,mPicRect,mTopPicRect,mMapAsset,"
      "mSceneAsset,mFindItemsAsset,mFindDataAsset,mSceneOtherAsset,isGray\n";
  for (int d = 1; d <= 20; ++d)
    csv += "*,12" + std::to_string(100 + d).substr(1) + ",12," + std::to_string(d) +
           ",1,180,10,Map01,5400001,5400101,5400102,0,,Map01_Pic,0#0#1000#1000,0#300#1000#400,"
           "Map01_Map,Map01_Scene,Map01_DailyItems,Map01_Daily,,0\n";
  Start(kToday, [&] { UseTable("DailyLevelData", csv); });
  OpenDailyPage();
  game::UIDaily* page = Page();
  EXPECT_FALSE(page->curLevelData);
  EXPECT_FALSE(On(page->startgroup));
  EXPECT_FALSE(On(page->finishgroup));
  page->isCanClick = true;
  page->OnClickStartBtn();
  ScrollTo(600);
  DailyUIItem* cell = CellOf(At(2026, 12, 27));
  ASSERT_TRUE(cell);
  EXPECT_FALSE(cell->curLevelData);
  EXPECT_FALSE(On(cell->playGroup) || On(cell->passGroup) || On(cell->ADGroup));
  cell->OnClickItem();
  Frames(5);
  EXPECT_NE(director->curGameType, GameType::Daily);
  EXPECT_TRUE(CellOf(At(2026, 12, 20))->curLevelData);
}

TEST_F(DailyPageTest, AVideoUnlocksTheDayItWasOfferedForAndStartsItsLevel) {
  Start(kToday);
  OpenDailyPage();
  host->SetAnswer("internalIsVideoAdsReady", 1);
  ScrollTo(600);
  DailyUIItem* cell = CellOf(At(2026, 12, 27));
  ASSERT_TRUE(cell);
  const std::string level = cell->curLevelData->ID;
  Shot("daily_page_missed_day");
  ASSERT_TRUE(ui.TapObject(cell->ADBtn->gameObject()));
  Frames(2);
  Shot("daily_page_video_offer");
  // The row is refilled for another day before the answer comes.
  cell->UpdateInfo(At(2026, 12, 10), kToday);
  host->Send("VideoAdsClosedCallBack", "rewarded");
  ASSERT_TRUE(Pump([&] { return director->curGameType == GameType::Daily; }, 120));
  EXPECT_EQ(daily->GetDayState(At(2026, 12, 27)), 0);
  EXPECT_EQ(daily->GetDayState(At(2026, 12, 10)), -1);
  EXPECT_EQ(director->curDay, At(2026, 12, 27));
  ASSERT_TRUE(director->curDailyData);
  EXPECT_EQ(director->curDailyData->ID, level);
  EXPECT_FALSE(director->IsToday);
  // A second answer to the same offer does nothing.
  daily->SaveDailyDic.clear();
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(3);
  EXPECT_EQ(daily->GetDayState(At(2026, 12, 27)), -1);
}

TEST_F(DailyPageTest, ASkippedVideoLeavesTheDayLocked) {
  Start(kToday);
  OpenDailyPage();
  VideoWillFinish(*host, false);
  ScrollTo(600);
  DailyUIItem* cell = CellOf(At(2026, 12, 27));
  ASSERT_TRUE(cell);
  ASSERT_TRUE(ui.TapObject(cell->BgBtn->gameObject()));  // a missed day's picture offers it too
  Frames(30);
  EXPECT_EQ(daily->GetDayState(At(2026, 12, 27)), -1);
  EXPECT_TRUE(On(cell->ADGroup));
  EXPECT_NE(director->curGameType, GameType::Daily);
}

TEST_F(DailyPageTest, DueBoxesArePaidOnePerArrival) {
  Start(kToday, [&] { SetInt(game::PrefsConstantVar::DailyBoxSliderNum, 16); });
  const int64_t coins = UserInfor::Coin();
  OpenDailyPage();
  EXPECT_FALSE(Page()->isCanClick);  // the box check holds the start buttons
  ClaimBox();
  EXPECT_EQ(UserInfor::Coin(), coins + 50);
  EXPECT_EQ(daily->curClaimBoxNum, 1);
  EXPECT_TRUE(On(Page()->openBoxs[0]));
  EXPECT_FALSE(On(Page()->normalBoxs[0]));
  EXPECT_TRUE(On(Page()->normalBoxs[1]));
  // The second due box waits for the next arrival.
  auto* menu = game::MenuController::Instance();
  menu->OnClickMenuBtmBtn(game::MENUBTN::Main, nullptr);
  ASSERT_TRUE(Pump([&] { return !menu->IsMoveing(); }, 120));
  EXPECT_FALSE(OpenBox());
  OpenDailyPage();
  ClaimBox();
  EXPECT_EQ(UserInfor::Coin(), coins + 150);
  EXPECT_EQ(daily->curClaimBoxNum, 2);
  OpenDailyPage();
  EXPECT_FALSE(OpenBox());
}

TEST_F(DailyPageTest, TheCycleEndsWithTheThirdBoxAndTheBarEmpties) {
  Start(kToday, [&] {
    SetInt(game::PrefsConstantVar::DailyBoxSliderNum, 30);
    SetInt(game::PrefsConstantVar::DailyBoxNum, 2);
  });
  OpenDailyPage();
  EXPECT_FLOAT_EQ(Page()->boxSlider->value(), 0.906f);
  ClaimBox();
  EXPECT_EQ(daily->curSliderNum, 0);
  EXPECT_EQ(daily->curClaimBoxNum, 0);
  EXPECT_FLOAT_EQ(Page()->boxSlider->value(), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(On(Page()->normalBoxs[i]));
    EXPECT_FALSE(On(Page()->openBoxs[i]));
  }
}

TEST_F(DailyPageTest, TheBarFillsEachSegmentTowardsItsBox) {
  Start(kToday);
  OpenDailyPage();
  const game::UIDaily* page = Page();
  struct Case {
    int counter;
    float bar;
  };
  for (const Case& c : {Case{0, 0}, Case{4, 0.068f + 0.8f * 0.157f}, Case{5, 0.336f},
                        Case{10, 0.336f + 0.5f * 0.182f}, Case{29, 0.68f + 14.0f / 15 * 0.226f},
                        Case{45, 0.906f}}) {
    SCOPED_TRACE(c.counter);
    EXPECT_NEAR(page->SliderValueFor(c.counter), c.bar, 1e-5);
  }
}

TEST_F(DailyPageTest, ABoxAndItsClaimLandInOneCommit) {
  Start(kToday, [&] { SetInt(game::PrefsConstantVar::DailyBoxSliderNum, 5); });
  UserInfor::SetCoin(10);
  Frames(2);  // committed
  const int64_t coins = UserInfor::Coin();
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return std::pair<int64_t, int64_t>{store.GetInt("Coin", -1), store.GetInt("DailyBoxNum", 0)};
  };
  auto toClaim = [&] {
    OpenDailyPage();
    game::UIBox* box = nullptr;
    ASSERT_TRUE(Pump([&] { return (box = OpenBox()) && On(box->ClaimBtnGroup); }, 400));
  };
  // Killed with the box open: neither the coins nor the claim.
  InKilledChild([&] { toClaim(); });
  EXPECT_EQ(stored(), (std::pair<int64_t, int64_t>{coins, 0}));
  // Killed a frame after the claim: both.
  InKilledChild([&] {
    toClaim();
    OpenBox()->OnClickClaimBtn();
    Frames(1);
  });
  EXPECT_EQ(stored(), (std::pair<int64_t, int64_t>{coins + 50, 1}));
}

}  // namespace
}  // namespace testing_support
