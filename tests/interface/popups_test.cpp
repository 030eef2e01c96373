// The ad-loading overlay's timings, the in-level ad notice's count and text, the rating
// prompt outside a level, the download panel's and the cloud's bars, on the game scene's
// own templates.

#include <gtest/gtest.h>

#include <memory>

#include "content/update/download_helper.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/ui/text.h"
#include "foundation/user_infor.h"
#include "interface/game_hooks.h"
#include "interface/ui_ad_loading.h"
#include "interface/ui_cloud.h"
#include "interface/ui_download.h"
#include "interface/ui_game_ad.h"
#include "interface/ui_manager.h"
#include "interface/ui_rate.h"
#include "scenes/game_scene.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::GameHooks;
using game::GameType;

class PopupsTest : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    WithStore::SetUp();
    // A player who has played before: the start-up ends on the home page.
    game::UserInfor::SetLevel(2);
    host = std::make_shared<engine::ScriptedHost>();
    engine::Host::Install(host);
    game::GameScene::Register();
    game::GameScene::BuildScene(false);
    Frames(1);
    manager = game::UIManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->uifakeloading->DirCloseUI();
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    WithStore::TearDown();
  }
  bool Tap(engine::GameObject* go) { return ui.TapObject(go); }

  std::shared_ptr<engine::ScriptedHost> host;
  game::UIManager* manager = nullptr;
};

TEST_F(PopupsTest, TheInterstitialIsAskedForAfterASecondAndTheFlowGoesOn) {
  host->SetAnswer("internalShowInterstitialAdsReady", 1);
  game::UIAdLoading* ads = manager->ui_ad();
  ASSERT_NE(ads, nullptr);
  int finished = 0;
  ads->ShowInter([&] { ++finished; });
  EXPECT_TRUE(ads->isShow);
  EXPECT_GT(ads->LogoGroup->alpha, 0.5f);
  EXPECT_LT(ads->CancleGroup->alpha, 0.5f);
  EXPECT_EQ(ads->LoadingTra->localPosition(), engine::Vec3(0, -186, 0));
  EXPECT_EQ(ads->curAnimator->GetCurrentAnimatorStateInfo().name, "adLoad");
  Frames(57);
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 0u);
  Frames(6);
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 1u);
  EXPECT_EQ(finished, 0);
  Frames(13);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ads->isShow);
  EXPECT_FALSE(ads->gameObject()->activeSelf());
  // With no interstitial to show the overlay still ends and the flow still goes on.
  host->SetAnswer("internalShowInterstitialAdsReady", 0);
  ads->ShowInter([&] { ++finished; });
  Frames(80);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), 1u);
}

TEST_F(PopupsTest, WithoutAVideoTheCancelButtonComesAfterFiveSecondsAndCancelsOnce) {
  game::UIAdLoading* ads = manager->ui_ad();
  int cancelled = 0;
  ads->ShowVideo([&] { ++cancelled; });
  EXPECT_LT(ads->LogoGroup->alpha, 0.5f);
  EXPECT_EQ(ads->LoadingTra->localPosition(), engine::Vec3(0, 0, 0));
  Frames(60 * 5 - 6);
  EXPECT_LT(ads->CancleGroup->alpha, 0.5f);
  Frames(12);
  EXPECT_GT(ads->CancleGroup->alpha, 0.5f);
  ASSERT_TRUE(Tap(ads->CancleBtn->gameObject()));
  Frames(2);
  EXPECT_EQ(cancelled, 1);
  EXPECT_FALSE(ads->isShow);

  // A video ready: it is asked for after a second, and the overlay goes 0.2 s later.
  host->SetAnswer("internalIsVideoAdsReady", 1);
  ads->ShowVideo([&] { ++cancelled; });
  Frames(63);
  EXPECT_EQ(host->CallCount("internalShowVideoAds"), 1u);
  EXPECT_TRUE(ads->isShow);
  Frames(13);
  EXPECT_FALSE(ads->isShow);
  EXPECT_EQ(cancelled, 1);
  // The director answers when it is there.
  int asked = 0;
  GameHooks::ShowRewardVideo = [&] { return ++asked > 0; };
  ads->ShowVideo(nullptr);
  Frames(80);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(host->CallCount("internalShowVideoAds"), 1u);
}

TEST_F(PopupsTest, TheAdNoticeCountsWhatIsLeftToTheNextAreaOrTheEnd) {
  struct Case {
    GameType mode;
    int32_t found, total;
    bool firstPlay, premium;
    int32_t n;
    const char* key;
  };
  const Case cases[] = {
      {GameType::Find, 15, 60, true, false, 5, "1700026"},    // 20 opens the next area
      {GameType::Find, 19, 60, true, false, 1, "1700030"},    // one item
      {GameType::Find, 58, 60, true, true, 2, "1700027"},     // premium: to the end
      {GameType::Find, 10, 60, false, false, 50, "1700027"},  // replayed: to the end
      {GameType::Find, 59, 60, true, false, 1, "1700031"},
      // The next threshold (100) lies past the map's 60 items: only the end is left.
      {GameType::Find, 55, 60, true, false, 5, "1700027"},
      {GameType::Match, 31, 40, false, false, 5, "1700028"},  // 20 pairs - 15
      {GameType::Match, 39, 40, false, false, 1, "1700032"},
  };
  for (const Case& c : cases) {
    game::UIGameAd::Notice notice;
    ASSERT_TRUE(
        game::UIGameAd::ChooseNotice(c.mode, {c.found, c.total}, c.firstPlay, c.premium, &notice))
        << c.found << "/" << c.total;
    EXPECT_EQ(notice.n, c.n) << c.found << "/" << c.total;
    EXPECT_EQ(notice.key, c.key) << c.found << "/" << c.total;
  }
  game::UIGameAd::Notice none;
  EXPECT_FALSE(game::UIGameAd::ChooseNotice(GameType::Coin, {3, 10}, true, false, &none));

  // On the panel: the level pauses, the text comes from the table with the count in it, and
  // the button plays the interstitial, then resumes the level.
  std::vector<bool> pauses;
  int interstitials = 0;
  GameHooks::curGameType = [] { return GameType::Match; };
  GameHooks::MapCounts = [] { return game::MapFindCounts{31, 40}; };
  GameHooks::SetPauseState = [&](bool p) { pauses.push_back(p); };
  GameHooks::DirShowInterAd = [&] { return ++interstitials > 0; };
  game::UIGameAd* notice = manager->ui_gamead();
  ASSERT_NE(notice, nullptr);
  notice->ShowUI();
  EXPECT_EQ(pauses, std::vector<bool>{true});
  EXPECT_EQ(notice->InfoText->text(),
            "Only <color=#943C69>5</color> pairs of items left to\ncomplete the map.");
  Frames(20);
  engine::InputDriver::KeyTap(engine::KeyCode::Escape);  // the back key does nothing here
  Frames(2);
  EXPECT_TRUE(notice->isShow);
  ASSERT_TRUE(Tap(notice->OkBtn->gameObject()));
  Frames(2);
  EXPECT_EQ(interstitials, 1);
  Frames(30);  // 0.2 s, then the close clip
  EXPECT_FALSE(notice->isShow);
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  // Kept for the next time (never destroyed).
  EXPECT_EQ(manager->ui_gamead(), notice);
}

TEST_F(PopupsTest, TheRatingPromptOutsideALevelPausesNothingAndOnlyFindAndMatchMarkIt) {
  std::vector<bool> pauses;
  GameHooks::SetPauseState = [&](bool p) { pauses.push_back(p); };
  GameHooks::CurrentGameState = [] { return game::GameState::Home; };
  GameHooks::curGameType = [] { return GameType::Coin; };
  int closed = 0;
  manager->ui_rate()->ShowUI([&] { ++closed; });
  EXPECT_FALSE(game::UserInfor::HaveRate());
  manager->ui_rate()->OnClickClose();
  Frames(30);
  GameHooks::curGameType = [] { return GameType::Match; };
  manager->ui_rate()->ShowUI([&] { ++closed; });
  EXPECT_TRUE(game::UserInfor::HaveRate());
  EXPECT_FALSE(game::UserInfor::HaveRateCat());
  manager->ui_rate()->OnClickClose();
  Frames(30);
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(pauses.empty());
}

TEST_F(PopupsTest, BarsClimbAtSixtyAPercentAndNeverDivideByAnEmptySize) {
  // A 10 MB job half done when the clouds have covered: the bar aims at 60 and gets there in
  // a second of real time.
  auto job = std::make_shared<game::DownloadHelper>(nullptr);
  job->NeedDownloadSize = 10e6f;
  job->mAlreadyDownloadSize = 5000000;
  auto* cloud = dynamic_cast<game::UICloud*>(manager->ui_cloud.Get());
  ASSERT_NE(cloud, nullptr);
  int mid = 0, unloads = 0;
  GameHooks::UnLoadMap = [&] { ++unloads; };
  cloud->ShowUI(
      {"x.prefab"}, job, [&] { ++mid; }, false);
  Frames(31);
  ASSERT_TRUE(cloud->IsShowProgress);
  EXPECT_EQ(unloads, 1);  // the old map goes while the new one comes
  Frames(30);
  EXPECT_NEAR(cloud->loadingProgress, 30, 2);
  Frames(30);
  EXPECT_NEAR(cloud->loadingProgress, 60, 0.01f);
  Frames(30);
  EXPECT_NEAR(cloud->loadingProgress, 60, 0.01f);  // not past what has arrived
  EXPECT_NEAR(cloud->ProgressSlider->value(), 0.6f, 1e-4f);
  // Success: up to 100, then the middle.
  job->IsFinishDown = job->IsDownloadSuccess = true;
  Frames(30);
  EXPECT_EQ(mid, 0);
  Frames(12);
  EXPECT_EQ(mid, 1);
  EXPECT_FLOAT_EQ(cloud->ProgressSlider->value(), 1);
  Frames(30);
  EXPECT_EQ(mid, 1);

  // A job of unknown size counts no bytes: the bar sits at its head start, never NaN.
  auto unknown = std::make_shared<game::DownloadHelper>(nullptr);
  unknown->mAlreadyDownloadSize = 1000;
  game::UIDownload* download = manager->ui_download();
  ASSERT_NE(download, nullptr);
  download->ShowUI({"x.prefab"}, unknown, nullptr, nullptr);
  Frames(120);
  EXPECT_NEAR(download->loadingProgress, download->MidProgress, 1e-3f);
  EXPECT_EQ(download->ProgressText->text().back(), '%');
  EXPECT_EQ(download->ProgressText->text().find("nan"), std::string::npos);
  const float firstHead = download->MidProgress;
  download->CloseUI();
  Frames(30);
  manager->ui_download()->ShowUI({"x.prefab"}, unknown, nullptr, nullptr);
  EXPECT_NE(manager->ui_download()->MidProgress, firstHead);  // drawn anew each showing
}

}  // namespace
}  // namespace testing_support
