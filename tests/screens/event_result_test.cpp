// The event result on its real template over the home page: the stars of a run's time, the
// boxes opened in order from the first unpaid one (plain, or multiplied by a video), a window
// with nothing left to pay, a box whose reward row is missing, a box of tools only, video
// answers that are skipped, late or repeated, and a process killed around a box's payment.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/native/platform.h"
#include "engine/data/kv_store.h"
#include "features/event_controller.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_modes.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "screens/ui_event_result.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/killed_child.h"
#include "tests/support/video_answers.h"

namespace testing_support {
namespace {

using game::UIEventResult;
using game::UserInfor;

class EventResultTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    events = game::EventController::Instance();
    ASSERT_NE(events, nullptr);
    UserInfor::SetCoin(10);
    UserInfor::SetMagnifier(0);
    UserInfor::SetCompass(0);
  }
  // The current event (limits 5 and 10 minutes) with `paid` boxes paid in earlier runs.
  void Event(int32_t paid, const std::string& rewards = "51#52#53") {
    event = std::make_shared<game::EventData>();
    event->ID = "5";
    event->mTitle = "5200009";
    event->Param1 = 5;
    event->Param2 = 10;
    event->mRewards = rewards;
    events->curEventData = event;
    game::SaveProgressEventData& record = events->SaveEventDic["5"];
    record.eventid = "5";
    record.curclaimBox = paid;
    record.playstate = 2;
    events->SaveEventData();
    Frames(2);  // committed
  }
  void Open(float seconds) {
    result = manager->GetPanel<UIEventResult>("EventResultPanel");
    ASSERT_NE(result, nullptr);
    alive = engine::Ref<UIEventResult>(result);
    result->ShowUI(seconds);
  }
  bool Shown(const engine::Ref<engine::CanvasGroup>& g) const { return g && g->alpha > 0.99f; }
  int StarsShown() const {
    int n = 0;
    for (const auto& g : result->StarsGroup) n += Shown(g);
    return n;
  }
  int32_t Claimed() const { return events->GetSaveData("5")->curclaimBox; }
  // Runs until the box's plain claim shows.
  void ToClaim() {
    ASSERT_TRUE(Pump([&] { return Shown(result->ContinueTextBtnGroup); }, 600));
  }
  void VideoWillFinish(bool finished) { testing_support::VideoWillFinish(*host, finished); }
  bool Logged(const std::string& text) const {
    if (CalledWith(*host, text)) return true;
    for (auto& [channel, line] : console->Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  game::ItemUI* Cell(int i) const { return result->curRewardUI->ItemList[i].Get(); }

  game::EventController* events = nullptr;
  std::shared_ptr<game::EventData> event;
  UIEventResult* result = nullptr;
  engine::Ref<UIEventResult> alive;  // reads as none once the window is destroyed
};

TEST_F(EventResultTest, StarsFollowTheRunsTimeInWholeSeconds) {
  game::EventData e;
  e.Param1 = 5;
  e.Param2 = 10;
  struct Case {
    int64_t seconds;
    int32_t stars;
  };
  for (Case c :
       {Case{0, 3}, Case{300, 3}, Case{301, 2}, Case{600, 2}, Case{601, 1}, Case{100000, 1}})
    EXPECT_EQ(UIEventResult::StarsFor(c.seconds, e), c.stars) << c.seconds;
  // A fraction of a second over the limit is cut away, as the time shown is.
  Event(0);
  Open(300.9f);
  EXPECT_EQ(result->StarCount, 3);
  EXPECT_EQ(result->TimeText->text(), "05:00");
  EXPECT_EQ(result->InfoText->text(),
            game::StrDictionary::GetDictionaryString("5200009", "5200009") + " Completed!");
}

TEST_F(EventResultTest, ABetterRunOpensOnlyTheBoxesNotPaidBeforeInOrder) {
  Event(1);
  Open(200);  // three stars; box 1 was paid by an earlier run
  EXPECT_EQ(result->StarCount, 3);
  EXPECT_EQ(StarsShown(), 2);  // the paid star and the one whose box opens first
  EXPECT_FALSE(Shown(result->BoxGroup));
  Seconds(0.3f);
  Shot("event_result_opening");
  Seconds(0.5f);  // the show-up clip, then half a second: the box shows
  EXPECT_TRUE(Shown(result->BoxGroup));
  EXPECT_EQ(result->CurClaimBox, 2);
  EXPECT_TRUE(Shown(result->curVideoSlider->CurGroup));  // box 2 holds coins: the slider
  Seconds(1.1f);                                         // "Show" 1 s, then "Open"
  Shot("event_result_box_open");
  Seconds(0.8f);
  EXPECT_FALSE(Shown(result->BoxGroup));
  ASSERT_TRUE(Shown(result->curRewardUI->curGroup));
  EXPECT_EQ(Cell(0)->countText->text(), "x60");
  EXPECT_EQ(Cell(1)->countText->text(), "x1");
  EXPECT_FALSE(Shown(result->VideoBtnGroup));
  Seconds(0.55f);
  EXPECT_TRUE(Shown(result->VideoBtnGroup));  // the video half a second after the rewards
  EXPECT_FALSE(Shown(result->ContinueTextBtnGroup));
  Shot("event_result_offer");
  ToClaim();                         // the plain claim 2 s after the rewards
  EXPECT_EQ(UserInfor::Coin(), 10);  // nothing paid yet
  EXPECT_EQ(Claimed(), 1);

  ASSERT_TRUE(Tap(result->ContinueTextBtnGroup.Get()));
  EXPECT_EQ(Claimed(), 2);  // recorded in the call that pays
  EXPECT_EQ(UserInfor::Coin(), 70);
  EXPECT_EQ(UserInfor::Magnifier(), 1);

  // Box 3 follows once the coins have landed, without the first box's wait.
  ASSERT_TRUE(Pump([&] { return result->CurClaimBox == 3; }, 400));
  EXPECT_EQ(StarsShown(), 3);
  ToClaim();
  VideoWillFinish(true);
  ASSERT_TRUE(Tap(result->VideoBtnGroup.Get()));
  const int32_t times = result->DoubleNum;
  EXPECT_GE(times, 5);
  // The phone plays the video; once it has answered the count-up runs first, and the box is
  // recorded as it is paid, 0.9 s later.
  ASSERT_TRUE(Pump([&] { return !result->CanClickBtn; }, 200));
  EXPECT_EQ(Claimed(), 2);
  Seconds(0.5f);
  Shot("event_result_count_up");
  EXPECT_EQ(Claimed(), 2);
  Seconds(0.45f);
  EXPECT_EQ(Claimed(), 3);
  EXPECT_EQ(Cell(0)->countText->text(), "x" + std::to_string(100 * times));
  EXPECT_EQ(UserInfor::Coin(), 70 + 100 * times);
  EXPECT_EQ(UserInfor::Magnifier(), 1 + times);
  EXPECT_EQ(UserInfor::Compass(), times);
  EXPECT_TRUE(Logged("Hide_AD_show"));

  // Every box paid: home to the event page; the window is gone.
  ASSERT_TRUE(Pump([&] { return !alive; }, 600));
  ASSERT_TRUE(Pump([&] { return MenuShown(); }, 600));
  EXPECT_EQ(director->CurrentGameState(), game::GameState::Event);
  EXPECT_EQ(UserInfor::Coin(), 70 + 100 * times);  // box 1 was not paid again
}

TEST_F(EventResultTest, ARunThatEarnsNoNewStarShowsThePaidBoxesAndGoesHome) {
  Event(2);
  Open(900);  // one star
  EXPECT_FALSE(result->IsShowOpenBox);
  EXPECT_EQ(StarsShown(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Shown(result->OpenBoxGroups[i]), i < 2) << i;
    EXPECT_EQ(Shown(result->NormalBoxGroups[i]), i >= 2) << i;
  }
  EXPECT_TRUE(Shown(result->ContinueBtnGroup));
  Seconds(1);
  Shot("event_result_nothing_new");
  EXPECT_FALSE(Shown(result->BoxGroup));
  result->ClickSystemBackBtn();  // the back key does nothing here
  EXPECT_TRUE(result->gameObject()->activeSelf());
  ASSERT_TRUE(Tap(result->ContinueBtnGroup.Get()));
  ASSERT_TRUE(Pump([&] { return MenuShown(); }, 600));
  EXPECT_EQ(UserInfor::Coin(), 10);
  EXPECT_EQ(Claimed(), 2);
}

TEST_F(EventResultTest, AMissingBoxRowIsAnEmptyBoxAndThePlayerGoesOn) {
  Event(1, "51#99");
  Open(400);  // two stars: box 2 names no row
  ToClaim();
  EXPECT_TRUE(Logged("has no \"EventBoxData\" row \"99\" for box 2"));
  EXPECT_FALSE(Shown(result->VideoBtnGroup));  // nothing to multiply
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Cell(i)->gameObject()->activeSelf()) << i;
  ASSERT_TRUE(Tap(result->ContinueTextBtnGroup.Get()));
  EXPECT_EQ(Claimed(), 2);
  EXPECT_EQ(UserInfor::Coin(), 10);
  ASSERT_TRUE(Pump([&] { return MenuShown(); }, 600));
}

TEST_F(EventResultTest, ABoxOfToolsOnlyOffersTheFixedDoublingWithoutTheSlider) {
  Event(0, "54#52#53");
  Open(900);
  ToClaim();
  EXPECT_FALSE(result->NeedShowVideoSlider);
  EXPECT_FALSE(Shown(result->curVideoSlider->CurGroup));
  EXPECT_TRUE(Shown(result->DoubleTextGroup));
  EXPECT_FALSE(Shown(result->DoubleCoinGroup));
  EXPECT_EQ(result->DoubleNum, 2);
  EXPECT_EQ(result->VideoDoubleText->text(),
            game::StrDictionary::GetDictionaryString("1500002", "1500002", 2));
  Shot("event_result_tools_box");
  VideoWillFinish(true);
  ASSERT_TRUE(Tap(result->VideoBtnGroup.Get()));
  // No count-up without coins: recorded and paid at the answer, and the only box leaves.
  ASSERT_TRUE(Pump([&] { return !alive || !alive->CanClickBtn; }, 200));
  EXPECT_EQ(Claimed(), 1);
  EXPECT_EQ(UserInfor::Magnifier(), 2);
  EXPECT_EQ(UserInfor::Compass(), 2);
  EXPECT_EQ(UserInfor::Coin(), 10);
}

TEST_F(EventResultTest, VideoAnswersPayOnceAndOnlyForTheBoxStillOnOffer) {
  Event(0);
  Open(400);  // two boxes: 30 coins, then 60 coins and a magnifier
  ToClaim();
  // Box 1: the video is asked for, the player claims plainly meanwhile, the answer comes late.
  host->SetAnswer("internalIsVideoAdsReady", 1);  // answered by hand below
  ASSERT_TRUE(Tap(result->VideoBtnGroup.Get()));
  auto pending = game::Platform::Instance()->OnVideoAdsFinished;
  ASSERT_TRUE(pending);
  Seconds(1.5f);  // the phone has taken the video; its answer is slow to come
  ASSERT_TRUE(Tap(result->ContinueTextBtnGroup.Get()));
  EXPECT_EQ(Claimed(), 1);
  EXPECT_EQ(UserInfor::Coin(), 40);
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(2);
  EXPECT_EQ(UserInfor::Coin(), 40);

  // Box 2: a skipped video pays nothing and leaves the controls.
  ASSERT_TRUE(Pump([&] { return result->CurClaimBox == 2; }, 400));
  ToClaim();
  VideoWillFinish(false);
  ASSERT_TRUE(Tap(result->VideoBtnGroup.Get()));
  Seconds(1.5f);
  EXPECT_TRUE(Logged("Hide_AD_skip"));
  EXPECT_TRUE(result->CanClickBtn);
  EXPECT_EQ(Claimed(), 1);
  EXPECT_EQ(UserInfor::Coin(), 40);
  // Two finished answers: the first pays the multiplied box, the second nothing.
  result->DoubleVideoFinish(true);
  result->DoubleVideoFinish(true);
  const int32_t times = result->DoubleNum;
  ASSERT_TRUE(Pump([&] { return Claimed() == 2; }, 200));
  EXPECT_EQ(UserInfor::Coin(), 40 + 60 * times);
  EXPECT_EQ(UserInfor::Magnifier(), times);
  ASSERT_TRUE(Pump([&] { return !alive; }, 600));
  pending(true);  // an answer to the first box's offer, after the window has gone
  Frames(60);
  EXPECT_EQ(UserInfor::Coin(), 40 + 60 * times);
  EXPECT_EQ(UserInfor::Magnifier(), times);
}

TEST_F(EventResultTest, ABoxAndItsRecordLandInTheSameCommitWhateverTheWay) {
  Event(0);
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    const std::string record = store.GetString(game::PrefsConstantVar::EventSaveData, "");
    const size_t at = record.find("\"curclaimBox\":");
    const int box = at == std::string::npos ? -1 : record[at + 14] - '0';
    return std::pair{store.GetInt("Coin", -1), box};
  };
  // Killed with the box on offer: neither.
  InKilledChild([&] {
    Open(900);
    ToClaim();
  });
  EXPECT_EQ(stored(), std::pair(10, 0));
  // Killed after a finished video, during the coin count-up: the box is not yet marked paid,
  // so it is offered again by the next run.
  InKilledChild([&] {
    Open(900);
    ToClaim();
    result->OnClickVideoBtn();
    result->DoubleVideoFinish(true);
    Seconds(0.5f);
  });
  EXPECT_EQ(stored(), std::pair(10, 0));
  // Killed in the frame of the plain claim, before its commit: neither.
  InKilledChild([&] {
    Open(900);
    ToClaim();
    result->OnClickContinueTextBtn();
  });
  EXPECT_EQ(stored(), std::pair(10, 0));
  // Killed a frame later: both.
  InKilledChild([&] {
    Open(900);
    ToClaim();
    result->OnClickContinueTextBtn();
    Frames(1);
  });
  EXPECT_EQ(stored(), std::pair(40, 1));
}

}  // namespace
}  // namespace testing_support
