// The reward box on its real template over the home page: the chain of steps with its timings,
// the plain claim, the multiplied claims (coin slider, tool wording), the video answers that
// come late, twice or for an older box, and a process killed around the payment.

#include "screens/ui_box.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/native/platform.h"
#include "engine/data/kv_store.h"
#include "engine/ui/image.h"
#include "engine/world/assets.h"
#include "foundation/reward_item.h"
#include "foundation/user_infor.h"
#include "interface/panel_templates.h"
#include "tests/support/game_scene_fixture.h"
#include "tests/support/killed_child.h"
#include "tests/support/video_answers.h"

namespace testing_support {
namespace {

using game::RewardItem;
using game::UIBox;
using game::UserInfor;

class BoxTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    if (IsSkipped()) return;
    box = manager->GetPanel<UIBox>("BoxPanel");
    ASSERT_NE(box, nullptr);
    UserInfor::SetCoin(10);
    UserInfor::SetMagnifier(0);
    UserInfor::SetCompass(0);
    Frames(2);  // committed
  }
  // Opens a box and records what the caller is told.
  void Open(const std::string& source, std::vector<RewardItem> list, bool showDouble,
            engine::Image* from = nullptr) {
    rewards = std::move(list);
    box->ShowUI(
        source, from, rewards, showDouble, [this] { ++flights; }, [this] { ++completes; },
        [this](bool doubled) {
          paidDoubled.push_back(doubled);
          coinsWhenPaid = UserInfor::Coin();
        });
  }
  bool Shown(const engine::Ref<engine::CanvasGroup>& g) const { return g && g->alpha > 0.99f; }
  bool Usable(const engine::Ref<engine::CanvasGroup>& g) const {
    return Shown(g) && g->interactable && g->blocksRaycasts;
  }
  // Runs until the offer is on screen (the plain claim, or the video offer).
  void ToOffer() {
    ASSERT_TRUE(Pump([&] { return Shown(box->ClaimBtnGroup) || Shown(box->VideoGroup); }, 300));
  }
  void VideoWillFinish(bool finished) { testing_support::VideoWillFinish(*host, finished); }
  bool Logged(const std::string& analytics) const { return CalledWith(*host, analytics); }
  game::ItemUI* Cell(int i) const { return box->curRewardUI->ItemList[i].Get(); }

  UIBox* box = nullptr;
  std::vector<RewardItem> rewards;
  int flights = 0, completes = 0;
  std::vector<bool> paidDoubled;
  int64_t coinsWhenPaid = -1;
};

TEST_F(BoxTest, TheBoxFliesFromItsButtonOpensAndPaysOnlyOnTheClaim) {
  // The tapped box button, low on the screen.
  engine::GameObject* button =
      game::PanelTemplates::MakeRect("BoxButton", manager->uiGroups[3]->gameObject(), {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {120, 120}, {-300, -700});
  auto* picture = button->AddComponent<engine::Image>();
  picture->SetSprite(engine::Assets::FindSprite("icon_box"));
  button->transform()->SetLocalScale({0.5f, 0.5f, 1});
  Frames(1);
  Open("calendar", {{"1001", 100}, {"2001", 2}}, false, picture);
  EXPECT_NEAR(box->BoxAnimaTra->localScale().x, 0.5f, 1e-4);
  EXPECT_NEAR(box->BoxAnimaTra->localPosition().y, -700, 1);
  EXPECT_TRUE(Shown(box->BoxGroup));
  EXPECT_FALSE(Shown(box->curRewardUI->curGroup));

  Seconds(0.45f);
  EXPECT_EQ(flights, 0);  // the box waits half a second
  Seconds(0.1f);
  EXPECT_EQ(flights, 1);
  Seconds(0.3f);
  Shot("box_flying");
  Seconds(0.35f);  // a 0.6 s flight to the middle
  EXPECT_NEAR(box->BoxAnimaTra->localPosition().y, 166, 0.5f);
  EXPECT_NEAR(box->BoxAnimaTra->localScale().x, 1, 1e-3);
  EXPECT_TRUE(Shown(box->BoxGroup));  // opening: the 0.7 s "Open" clip
  Shot("box_opening");
  Seconds(0.75f);
  EXPECT_FALSE(Shown(box->BoxGroup));
  ASSERT_TRUE(Shown(box->curRewardUI->curGroup));
  EXPECT_NEAR(box->curRewardUI->transform()->localPosition().y, 7, 1e-3);
  EXPECT_TRUE(Cell(0)->gameObject()->activeSelf());
  EXPECT_EQ(Cell(0)->countText->text(), "x100");
  EXPECT_EQ(Cell(1)->countText->text(), "x2");
  EXPECT_FALSE(Cell(2)->gameObject()->activeSelf());  // no compass in this box
  EXPECT_FALSE(Shown(box->ClaimBtnGroup));
  Seconds(0.55f);  // the offer half a second after the rewards: no video, the plain claim
  EXPECT_TRUE(Shown(box->ClaimBtnGroup));
  EXPECT_FALSE(Shown(box->VideoGroup));
  Shot("box_claim");
  EXPECT_EQ(UserInfor::Coin(), 10);  // nothing is paid before the claim

  ASSERT_TRUE(Tap(box->ClaimBtn.Get()));
  EXPECT_EQ(paidDoubled, std::vector<bool>{false});
  EXPECT_EQ(coinsWhenPaid, 10);  // the caller records the payment in the same call
  EXPECT_EQ(UserInfor::Coin(), 110);
  EXPECT_EQ(UserInfor::Magnifier(), 2);
  EXPECT_EQ(completes, 0);  // the coins are still flying
  ASSERT_TRUE(Pump([&] { return completes > 0; }, 400));
  EXPECT_FALSE(box->gameObject()->activeSelf());
  // A second press on the closed box pays nothing.
  box->OnClickClaimBtn();
  Frames(60);
  EXPECT_EQ(UserInfor::Coin(), 110);
  EXPECT_EQ(paidDoubled.size(), 1u);
  EXPECT_EQ(completes, 1);
}

TEST_F(BoxTest, TheCoinSliderMultipliesEveryRewardOfTheBoxCopyAfterAFinishedVideo) {
  Open("progressbox", {{"1001", 50}, {"2002", 1}, {"1001", 7}}, true);
  ToOffer();
  ASSERT_TRUE(box->NeedShowVideoSlider);
  EXPECT_NEAR(box->BoxAnimaTra->localPosition().y, 250, 0.5f);
  EXPECT_NEAR(box->curRewardUI->transform()->localPosition().y, 120, 1e-3);
  EXPECT_TRUE(Shown(box->VideoGroup));
  EXPECT_TRUE(Shown(box->DoubleCoinGroup));
  EXPECT_FALSE(Shown(box->DoubleTextGroup));
  EXPECT_EQ(Cell(0)->countText->text(), "x50");  // the first coin reward of the two
  // The text claim fades in from 1.1 s to 1.3 s after the offer.
  Seconds(1.0f);
  EXPECT_FALSE(Usable(box->ClaimTextGroup));
  Seconds(0.4f);
  EXPECT_TRUE(Usable(box->ClaimTextGroup));
  EXPECT_EQ(box->DoubleCoinText->text(), std::to_string(box->DoubleNum * 50));
  EXPECT_TRUE(box->curVideoSlider->IsPlay);
  Shot("box_slider");

  VideoWillFinish(true);
  ASSERT_TRUE(Tap(box->VideoBtn.Get()));
  EXPECT_FALSE(box->curVideoSlider->IsPlay);  // the needle stops where it is
  const int32_t n = box->DoubleNum;
  EXPECT_TRUE(n == 5 || n == 8 || n == 9 || n == 10) << n;
  ASSERT_TRUE(Pump([&] { return !paidDoubled.empty(); }, 300));
  EXPECT_EQ(paidDoubled, std::vector<bool>{true});
  EXPECT_EQ(UserInfor::Coin(), 10 + 57 * n);
  EXPECT_EQ(UserInfor::Compass(), n);
  EXPECT_EQ(Cell(0)->countText->text(), "x" + std::to_string(50 * n));  // counted up
  // The caller's list keeps its counts.
  EXPECT_EQ(rewards[0].rewardCount, 50);
  EXPECT_EQ(rewards[1].rewardCount, 1);
  EXPECT_TRUE(Logged("Progress_AD_show"));
  EXPECT_TRUE(Logged("Progress_AD_finish"));
  ASSERT_TRUE(Pump([&] { return completes == 1; }, 400));
}

TEST_F(BoxTest, OffersFollowTheSourceAndTheRewards) {
  struct Case {
    const char* source;
    std::vector<RewardItem> list;
    bool showDouble;
    bool slider, wording, plain;
  };
  const std::vector<Case> cases = {
      // A find box of tools only: doubled by the tool wording, x2.
      {"progressbox", {{"2001", 1}, {"2002", 2}}, true, false, true, false},
      // A mission box with coins gets the slider although it asks for no video.
      {"mission", {{"1001", 30}}, false, true, false, false},
      // A mission box of tools only: the plain claim.
      {"mission", {{"2001", 1}}, false, false, false, true},
      {"collection", {{"1001", 30}}, false, false, false, true},
  };
  for (const Case& c : cases) {
    Open(c.source, c.list, c.showDouble);
    ToOffer();
    EXPECT_EQ(box->NeedShowVideoSlider, c.slider) << c.source;
    EXPECT_EQ(Shown(box->DoubleTextGroup), c.wording) << c.source;
    EXPECT_EQ(Shown(box->ClaimBtnGroup), c.plain) << c.source;
    EXPECT_EQ(Shown(box->VideoGroup), !c.plain) << c.source;
    if (c.wording) {
      EXPECT_EQ(box->DoubleNum, 2);
      EXPECT_EQ(box->DoubleText->text(), "Watch a video to get x2 rewards");
      Seconds(1.5f);
      Shot("box_tools");
    }
    box->OnClickClaimBtn();
    ASSERT_TRUE(Pump([&] { return !box->IsOpen(); }, 400)) << c.source;
  }
  EXPECT_EQ(completes, 4);
  EXPECT_EQ(UserInfor::Magnifier(), 2);
  EXPECT_EQ(UserInfor::Compass(), 2);
  EXPECT_EQ(UserInfor::Coin(), 70);
}

TEST_F(BoxTest, ALateVideoAnswerAfterTheClaimOrForAnOlderBoxPaysNothing) {
  Open("progressbox", {{"2001", 1}}, true);
  ToOffer();
  Seconds(1.4f);
  host->SetAnswer("internalIsVideoAdsReady", 1);  // the answer will come late, by hand
  ASSERT_TRUE(Tap(box->VideoBtn.Get()));
  Seconds(1.5f);  // the phone has taken the video; its answer is slow to come
  // The player claims the plain reward meanwhile.
  ASSERT_TRUE(Tap(box->ClaimTextBtn.Get()));
  EXPECT_EQ(paidDoubled, std::vector<bool>{false});
  ASSERT_TRUE(Pump([&] { return completes == 1; }, 400));
  host->Send("VideoAdsClosedCallBack", "rewarded");
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(90);
  EXPECT_EQ(UserInfor::Magnifier(), 1);
  EXPECT_EQ(paidDoubled.size(), 1u);

  // A video asked for by one box, answered while the next box is open.
  Open("progressbox", {{"2002", 1}}, true);
  ToOffer();
  ASSERT_TRUE(Tap(box->VideoBtn.Get()));
  auto pending = std::move(game::Platform::Instance()->OnVideoAdsFinished);
  box->OnClickClaimBtn();
  ASSERT_TRUE(Pump([&] { return completes == 2; }, 400));
  Open("progressbox", {{"2002", 3}}, true);
  ASSERT_TRUE(pending);
  pending(true);
  Frames(120);
  EXPECT_EQ(UserInfor::Compass(), 1);  // the second box paid once, plain
  EXPECT_EQ(paidDoubled.size(), 2u);
  EXPECT_TRUE(box->isCanClick);  // the third box is untouched

  // Two finished answers for the open box: the first pays, the second nothing.
  ToOffer();
  box->DoubleVideoFinish(true);
  box->DoubleVideoFinish(true);
  ASSERT_TRUE(Pump([&] { return paidDoubled.size() == 3; }, 300));
  Frames(120);
  EXPECT_EQ(UserInfor::Compass(), 1 + 6);
  EXPECT_EQ(paidDoubled.size(), 3u);
}

TEST_F(BoxTest, ASkippedVideoLeavesTheOfferAndTheClaim) {
  Open("mission", {{"1001", 20}}, false);
  ToOffer();
  Seconds(1.4f);
  VideoWillFinish(false);
  ASSERT_TRUE(Tap(box->VideoBtn.Get()));
  Seconds(1.5f);
  EXPECT_TRUE(Logged("mission_AD_skip"));
  EXPECT_TRUE(box->isCanClick);
  EXPECT_TRUE(Usable(box->ClaimTextGroup));
  EXPECT_EQ(UserInfor::Coin(), 10);
  ASSERT_TRUE(Tap(box->ClaimTextBtn.Get()));
  EXPECT_EQ(UserInfor::Coin(), 30);
}

TEST_F(BoxTest, TheCallersRecordAndThePaymentLandInTheSameCommit) {
  auto open = [&] {
    box->ShowUI("calendar", nullptr, {{"1001", 100}}, false, nullptr, nullptr,
                [&](bool) { prefs().SetValueInt("BoxClaimed", 1, false); });
    ToOffer();
  };
  // What the disk holds, as the next launch would read it.
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return std::pair{store.GetInt("Coin", -1), store.GetInt("BoxClaimed", 0)};
  };
  // Killed with the box open: nothing paid, the box still to claim.
  InKilledChild([&] { open(); });
  EXPECT_EQ(stored(), std::pair(10, 0));
  // Killed in the frame of the claim, before its commit: neither.
  InKilledChild([&] {
    open();
    box->OnClickClaimBtn();
  });
  EXPECT_EQ(stored(), std::pair(10, 0));
  // Killed a frame after the claim: both.
  InKilledChild([&] {
    open();
    box->OnClickClaimBtn();
    Frames(1);
  });
  EXPECT_EQ(stored(), std::pair(110, 1));
}

TEST_F(BoxTest, OpeningABoxWhileOneIsOpenIsACallerErrorAndTheNewBoxGoesOn) {
  Open("daily", {{"1001", 5}}, false);
  Seconds(0.3f);
  Open("daily", {{"1001", 7}}, false);
  bool logged = false;
  for (auto& [channel, line] : console->Lines())
    logged |= line.find("UIBox.ShowUI while a box is open") != std::string::npos;
  EXPECT_TRUE(logged);
  ToOffer();
  EXPECT_EQ(flights, 1);  // the first box's flight never started
  ASSERT_TRUE(Tap(box->ClaimBtn.Get()));
  ASSERT_TRUE(Pump([&] { return completes == 1; }, 400));
  EXPECT_EQ(UserInfor::Coin(), 17);
}

}  // namespace
}  // namespace testing_support
