// The limit-mission popup, its rules popup and the countdown button on their real templates
// over level 2's Find map: the offer from the map item and from the button, the window running
// out on screen, the reward paid once for a finished video (never for a skipped, late or second
// one), giving up, and an app killed around the payment.

#include <gtest/gtest.h>

#include "engine/data/kv_store.h"
#include "foundation/time_util.h"
#include "tests/support/killed_child.h"
#include "tests/support/limit_mission_fixture.h"

namespace testing_support {
namespace {

using game::UserInfor;

using LimitMissionPopupTest = LimitMissionFixture;

TEST_F(LimitMissionPopupTest, TheItemOpensTheOfferAndTheButtonCountsDownUntilTheWindowCloses) {
  PlayFindLevel();
  FindTheItem();
  game::UILimitMission* popup = Popup();
  // The level's first mission, with the window's five minutes counting down.
  EXPECT_EQ(popup->TitleText->text(), "Balloon Hunt");
  EXPECT_EQ(popup->InfoText->text(), "Find all the balloons before time runs out!");
  EXPECT_EQ(popup->GotoLevel, kLevel);
  EXPECT_TRUE(Shown(popup->NormalGroup));
  EXPECT_FALSE(Shown(popup->FinishGroup));
  EXPECT_TRUE(Shown(popup->TimeGroup));
  const std::string left = popup->timeText->text();
  EXPECT_TRUE(left == "00:05:00" || left.rfind("00:04:5", 0) == 0) << left;
  EXPECT_FALSE(Screen()->CanClickBtn());
  EXPECT_EQ(map->AllLimitMissionItems.size(), 1u);
  EXPECT_FALSE(map->AllLimitMissionItems.front()->activeSelf());  // hidden while the window runs
  game::LimitMissionItem* button = Button();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsShown());
  EXPECT_TRUE(Shown(button->curGroup));
  Shot("limit_mission_offer");

  // Not now closes the offer and play goes on; Go is dead for this opening.
  ASSERT_TRUE(Tap(popup->NotNowBtn.Get()));
  popup->OnClickStartBtn();
  Frames(30);
  EXPECT_FALSE(popup->isShow);
  EXPECT_EQ(director->curGameType, game::GameType::Find);
  EXPECT_FALSE(CloudUp());
  EXPECT_TRUE(Screen()->CanClickBtn());
  EXPECT_EQ(button->timeText->text().rfind("00:04:5", 0), 0u) << button->timeText->text();
  Shot("limit_mission_button");

  // The button opens the same offer again; the back key leaves it open.
  ASSERT_TRUE(Tap(button->curBtn.Get()));
  Frames(20);
  ASSERT_TRUE(popup->isShow);
  EXPECT_EQ(popup->TitleText->text(), "Balloon Hunt");
  popup->ClickSystemBackBtn();
  EXPECT_TRUE(popup->isShow);
  ASSERT_TRUE(Tap(popup->NotNowBtn.Get()));
  Frames(30);

  // Less than a second left: the button slides out, the window closes, the item comes back
  // once it is out of view.
  engine::Clock::Set(limits->NextTime - engine::TimeSpan::FromSeconds(2));
  Frames(240);
  EXPECT_FALSE(button->IsShown());
  EXPECT_FALSE(Shown(button->curGroup));
  EXPECT_FALSE(limits->IsOpening);
  EXPECT_EQ(StoredRecord(engine::KeyValueStore::Shared()), std::pair(0, false));
  EXPECT_TRUE(map->UpdateInViewMissionItem || map->AllLimitMissionItems.front()->activeSelf());

  // Shown with no time left, the button hides at once.
  button->ShowItem(kLevel, true);
  EXPECT_FALSE(button->IsShown());
  EXPECT_FALSE(Shown(button->curGroup));
}

TEST_F(LimitMissionPopupTest, AFinishedVideoPaysTheRewardOnceAndGoesBackToTheFindLevel) {
  PlayFindLevel();
  FinishBonusMap();
  game::UILimitMission* popup = Popup();
  EXPECT_FALSE(Shown(popup->NormalGroup));
  EXPECT_TRUE(Shown(popup->FinishGroup));
  EXPECT_TRUE(Shown(popup->GiveUpGroup));
  EXPECT_TRUE(Shown(popup->curRewardUI->curGroup));
  ASSERT_EQ(popup->Rewards.size(), 1u);
  EXPECT_EQ(popup->Rewards[0].rewardCount, 40);
  EXPECT_EQ(StoredRecord(engine::KeyValueStore::Shared()), std::pair(0, false));
  EXPECT_TRUE(Sent("LimitMission_complete_number"));
  Shot("limit_mission_reward");

  // A skipped video pays nothing and leaves the video button usable.
  ASSERT_TRUE(Tap(popup->VideoBtn.Get()));
  Answer(false);
  EXPECT_EQ(UserInfor::Coin(), 10);
  EXPECT_TRUE(popup->isShow);
  EXPECT_TRUE(popup->CanClick);
  const size_t asked = host->CallCount("internalShowVideoAds");

  // A finished one pays once; an answer that comes late, or a second press, pays nothing.
  ASSERT_TRUE(Tap(popup->VideoBtn.Get()));
  Answer(true);
  EXPECT_EQ(UserInfor::Coin(), 50);
  EXPECT_FALSE(popup->CanClick);
  host->Send("VideoAdsClosedCallBack", "rewarded");
  popup->OnClickVideoBtn();
  popup->OnClickGiveUpBtn();
  Answer(true);
  EXPECT_EQ(UserInfor::Coin(), 50);
  EXPECT_EQ(host->CallCount("internalShowVideoAds"), asked + 1);

  // Back to the Find level once the coins have landed; the window stays closed.
  ASSERT_TRUE(Pump([&] { return BackInFindLevel(); }));
  EXPECT_EQ(UserInfor::Coin(), 50);
  EXPECT_FALSE(Button()->IsShown());
  EXPECT_EQ(director->curLimitMissionData->Group, kLevel);
  EXPECT_EQ(StoredRecord(engine::KeyValueStore::Shared()), std::pair(0, false));
}

TEST_F(LimitMissionPopupTest, GivingUpWithNoInterstitialReturnsAtOnceAndPaysNothing) {
  PlayFindLevel();
  FinishBonusMap();
  game::UILimitMission* popup = Popup();
  ASSERT_TRUE(Tap(popup->GiveUpBtn.Get()));
  EXPECT_TRUE(popup->isBackToLevel);
  // The give-up acted: the video asks for nothing now.
  popup->OnClickVideoBtn();
  popup->OnClickGiveUpBtn();
  EXPECT_EQ(host->CallCount("internalShowVideoAds"), 0u);
  ASSERT_TRUE(Pump([&] { return BackInFindLevel(); }));
  EXPECT_EQ(UserInfor::Coin(), 10);
  EXPECT_FALSE(Button()->IsShown());
  EXPECT_EQ(StoredRecord(engine::KeyValueStore::Shared()), std::pair(0, false));
}

TEST_F(LimitMissionPopupTest, AnAppKilledAroundThePaymentPaysAtMostOnce) {
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return std::pair{static_cast<int32_t>(store.GetInt("Coin", -1)), StoredRecord(store)};
  };
  PlayFindLevel();
  FinishBonusMap();
  Frames(2);
  // Killed with the reward offered: nothing paid, the window closed as by giving up.
  InKilledChild([&] { Frames(1); });
  EXPECT_EQ(stored(), std::pair(10, std::pair(0, false)));
  // Killed a frame after the finished video: paid, in the same commit as everything before.
  InKilledChild([&] {
    ASSERT_TRUE(Tap(Popup()->VideoBtn.Get()));
    Answer(true);
    Frames(1);
  });
  EXPECT_EQ(stored(), std::pair(50, std::pair(0, false)));
}

}  // namespace
}  // namespace testing_support
