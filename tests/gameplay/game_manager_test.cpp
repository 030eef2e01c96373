// The director on its own (no interface): paying rewards, the doubling offer, a level that ends
// once, the login bonus and event invitation rules of the pop-up chain, the rating prompt's
// arming, and the interstitial after a long absence.

#include "gameplay/game_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "features/event_controller.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/game_setting_data.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/reward_item.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "tests/support/store_fixture.h"

namespace testing_support {
namespace {

using game::DirectorHooks;
using game::GameManager;
using game::GameState;
using game::GameType;
using game::PrefsConstantVar;
using game::RewardItem;
using game::UserInfor;

// FromParts can come back without a date, and value() then throws, so the parts passed here must
// form a real date and time.
engine::DateTime D(int y, int mo, int d, int h, int mi, int s) {
  return engine::DateTime::FromParts(y, mo, d, h, mi, s).value();
}

class DirectorTest : public DemoTablesTest {
 protected:
  // The scripted host and the clock are in place before the director is created, so whatever it
  // does on creation and in its first frame already sees both. Each test starts at 10:00:00 on 10
  // March 2026, and the times stored by the tests below are chosen around that moment.
  void SetUp() override {
    DemoTablesTest::SetUp();
    host = std::make_shared<engine::ScriptedHost>();
    engine::Host::Install(host);
    engine::Clock::Set(D(2026, 3, 10, 10, 0, 0));
    director = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frames(1);
  }

  // The same object that is installed as the host, kept so that a test can script its answers and
  // count the calls made to it.
  std::shared_ptr<engine::ScriptedHost> host;
  GameManager* director = nullptr;
};

TEST_F(DirectorTest, CoinsAreStoredAtOnceAndTheCountersNeverRollBackwards) {
  UserInfor::SetCoin(40);
  struct Roll {
    int64_t from, to;
    float time, delay;
  };
  std::vector<Roll> rolls;
  // Stands in for the menu's coin counter and keeps the arguments of each roll, so the amounts and
  // the timing can be checked without an interface.
  DirectorHooks::MenuUpdateCoinWithTime = [&](int64_t f, int64_t t, float time, float delay) {
    rolls.push_back({f, t, time, delay});
  };
  int done = 0;
  director->GetReward(
      {RewardItem("1001", 100), RewardItem("1001", 5)}, {}, nullptr, [&] { ++done; }, "test", false,
      false);
  // Read with no frame run after the payment: 40 + 100 + 5 is in the store by the time GetReward
  // returns.
  EXPECT_EQ(UserInfor::Coin(), 145);
  // Each coin item gets its own roll even within one payment. The second starts at 140, where the
  // first ended, and not at the 40 held before the payment.
  ASSERT_EQ(rolls.size(), 2u);
  EXPECT_EQ(rolls[0].from, 40);
  EXPECT_EQ(rolls[0].to, 140);
  EXPECT_EQ(rolls[1].from, 140);
  EXPECT_EQ(rolls[1].to, 145);
  // No burst to wait for: the counters wait their 1.5 s and roll at once, never for a
  // negative time, and the payment completes at once.
  for (const Roll& r : rolls) {
    EXPECT_FLOAT_EQ(r.delay, 1.5f);
    EXPECT_FLOAT_EQ(r.time, 0);
  }
  EXPECT_EQ(done, 1);
}

TEST_F(DirectorTest, ToolsAreAddedAndCompleteAtOnce) {
  UserInfor::SetMagnifier(1);
  UserInfor::SetCompass(0);
  UserInfor::SetTimeTool(2);
  int done = 0;
  director->GetReward(
      {RewardItem("2001", 2), RewardItem("2002", 1), RewardItem("2003", 3)}, {}, nullptr,
      [&] { ++done; }, "box", true, false);
  // The ids 2001, 2002 and 2003 go to magnifier, compass and time tool: 1 + 2, 0 + 1 and 2 + 3.
  // Starts and amounts differ, so a mixed-up id would give a wrong total.
  EXPECT_EQ(UserInfor::Magnifier(), 3);
  EXPECT_EQ(UserInfor::Compass(), 1);
  EXPECT_EQ(UserInfor::TimeTool(), 5);
  EXPECT_EQ(done, 1);
  // An empty list completes at once too, with no callback given or one.
  director->GetReward({}, {}, nullptr, nullptr, "none", false, false);
  director->GetReward(
      {}, {}, nullptr, [&] { ++done; }, "none", false, false);
  // The count goes from 1 to 2 through the second empty payment alone; the first one passed a null
  // callback, which must be tolerated.
  EXPECT_EQ(done, 2);
}

TEST_F(DirectorTest, DoublingIsFiveForCoinsOnlyElseTwo) {
  // One tool beside the coins is enough to bring the factor down from 5 to 2. The empty list gets
  // 5, as it holds nothing that is not a coin.
  struct Case {
    std::vector<RewardItem> items;
    int32_t expected;
  } cases[] = {
      {{RewardItem("1001", 10)}, 5},
      {{RewardItem("1001", 10), RewardItem("2001", 1)}, 2},
      {{RewardItem("2001", 1)}, 2},
      {{}, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(GameManager::GetRewardDoubleNum(c.items), c.expected);
}

TEST_F(DirectorTest, ALevelEndsOnce) {
  int results = 0;
  DirectorHooks::ShowResult = [&](const game::LevelData*, GameType type) {
    EXPECT_EQ(type, GameType::Find);
    ++results;
  };
  // Type and state are set by hand in place of starting a real level; GameFinished is then called
  // as if play were under way.
  director->curGameType = GameType::Find;
  director->SetCurrentGameState(GameState::InGame);
  director->GameFinished(0);
  // The state is already FinishGame here, so this repeat must not bring up a second result.
  director->GameFinished(0);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(director->CurrentGameState(), GameState::FinishGame);
}

TEST_F(DirectorTest, AnEventSubLevelAsksForAnAdOnlyFromSixtySecondsOfAdTime) {
  // With an interstitial reported as ready, the ad time alone decides whether one is asked for.
  host->SetAnswer("internalShowInterstitialAdsReady", 1);
  auto* events = engine::GameObject::Create("Events")->AddComponent<game::EventController>();
  events->InitPlayEvent(game::DataManager::GetEventDataById("1"));  // three sub-levels
  // The two values sit on either side of the limit: 59.9 asks for no ad, and exactly 60 already
  // does. Two finishes also stay within the event's three sub-levels.
  for (float adtime : {59.9f, 60.0f}) {
    // Calls are forgotten and the state goes back to InGame each round, so both finishes start
    // from a level in play and are counted apart.
    host->ClearCalls();
    director->curGameType = GameType::Event;
    director->SetCurrentGameState(GameState::InGame);
    director->GameFinished(adtime);
    EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), adtime >= 60 ? 1u : 0u) << adtime;
  }
  EXPECT_EQ(events->curEventSubLevel, 2);
}

TEST_F(DirectorTest, AnEventWithoutSubLevelsDoesNotStart) {
  engine::GameObject::Create("Events")->AddComponent<game::EventController>();
  // A copy is changed, so the row held by the tables keeps its own ID and theme.
  auto event = std::make_shared<game::EventData>(*game::DataManager::GetEventDataById("1"));
  event->ID = "77";
  event->mThemeType = 99;  // a theme with no levels
  director->BeforeEventStart(event);
  director->StartEventPlay(event, false, true);
  // Gives a start that might come a few frames after the call the chance to show itself before the
  // state is checked.
  Frames(3);
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
  EXPECT_EQ(director->curGameType, GameType::None);
  EXPECT_TRUE(console->ContainsSubstring("event 77 has no sub-level to play; not started"));
}

TEST_F(DirectorTest, TheLoginBonusShowsWhenItsTimeHasComeOrCannotBeRead) {
  // Stored times are written day first, so 10/03/2026 is the 10 March of the fixture's clock. One
  // second ahead of it holds the bonus back, while the very same second lets it through.
  struct Case {
    const char* stored;
    bool shown;
  } cases[] = {
      {nullptr, true},
      {"10/03/2026 10:00:00", true},   // exactly now: due
      {"10/03/2026 10:00:01", false},  // later today
      {"32/13/2026 10:00:00", true},   // unreadable counts as absent
      {"", true},
  };
  for (const Case& c : cases) {
    // An absent key and a stored empty text are separate cases, so the null row removes the key
    // instead of storing "".
    if (c.stored)
      prefs().SetValueString(PrefsConstantVar::BonusTime, c.stored, true);
    else
      prefs().RemoveKey(PrefsConstantVar::BonusTime);
    int bonus = 0;
    // Set again for each row because it captures that row's own counter.
    DirectorHooks::DailyBonusShowUI = [&](std::function<void()>) { ++bonus; };
    director->CheckDailyBonus();
    EXPECT_EQ(bonus, c.shown ? 1 : 0) << (c.stored ? c.stored : "(absent)");
  }
}

TEST_F(DirectorTest, TheEventInvitationComesOncePerDayAndEvent) {
  // Event 1 runs all year on page 1; event 2 joins on page 2 from 12 March.
  game::DataReader::SetBundleTableLoader([](const std::string& name) -> std::optional<std::string> {
    // Only this one table is supplied here; nullopt leaves the others to their usual source.
    if (name != "EventTimeTriggerData") return std::nullopt;
    return "*,TimeID,StartTime,EndTime,mPage,IsLoop,eventid\n"
           "*,1,01/01/2026 00:00:00,31/12/2026 23:59:59,1,0,1\n"
           "*,2,12/03/2026 00:00:00,31/12/2026 23:59:59,2,0,2\n";
  });
  // The tables loaded by the fixture have to be dropped before InitData can read the new one. The
  // loader is taken away right after, so that later loads do not meet it.
  game::DataManager::ClearAllData();
  game::DataManager::InitData(nullptr);
  game::DataReader::SetBundleTableLoader(nullptr);
  auto* events = engine::GameObject::Create("Events")->AddComponent<game::EventController>();
  std::vector<std::string> invited;
  DirectorHooks::EventPopShowUI = [&](std::shared_ptr<game::EventData> e) {
    invited.push_back(e->ID);
  };

  UserInfor::SetLevel(1);
  director->CheckEventPop(false);
  EXPECT_TRUE(invited.empty());  // level 1 players are never invited

  UserInfor::SetLevel(3);
  director->CheckEventPop(false);
  EXPECT_EQ(invited, std::vector<std::string>{"1"});
  // Showing the invitation also stores the moment from which the next may come: with the clock at
  // 10 March 10:00, that is 11 March 10:00.
  EXPECT_EQ(prefs().GetValueString(PrefsConstantVar::EventPopTime, ""), "11/03/2026 10:00:00");

  engine::Clock::Set(D(2026, 3, 11, 9, 59, 59));
  director->CheckEventPop(false);
  EXPECT_EQ(invited.size(), 1u);  // not before 10:00 the next day
  // The clock stands exactly on the start of event 2, which already counts as open. It is chosen
  // although event 1 is still running.
  engine::Clock::Set(D(2026, 3, 12, 0, 0, 0));
  director->CheckEventPop(false);
  EXPECT_EQ(invited, (std::vector<std::string>{"1", "2"}));  // a newer event: at once

  // On the event page it is stamped without showing.
  engine::Clock::Set(D(2026, 3, 13, 9, 0, 0));
  director->CheckEventPop(true);
  EXPECT_EQ(invited.size(), 2u);
  EXPECT_EQ(prefs().GetValueString(PrefsConstantVar::EventPopName, ""),
            events->GetFirstNewOpenEvent()->popName());
  // The clock has not moved since the stamp made on the event page, and that stamp holds this
  // ordinary check back.
  director->CheckEventPop(false);
  EXPECT_EQ(invited.size(), 2u);

  // A stamp that cannot be read does not hold the invitation back.
  prefs().SetValueString(PrefsConstantVar::EventPopTime, "garbage", true);
  // The stamped event name is still the current one, so it is the unreadable time alone that lets
  // a third invitation through.
  director->CheckEventPop(false);
  EXPECT_EQ(invited.size(), 3u);
}

TEST_F(DirectorTest, TheRatingPromptIsArmedWhenItsTimeHasCome) {
  struct Case {
    const char* stored;  // "NextShowRate"; none: absent
    int32_t storedFinds;
    bool armed;
    int32_t finds;
  } cases[] = {
      {nullptr, 7, true, 0},                 // never shown: armed from zero
      {"10/03/2026 04:00:00", 7, true, 7},   // past: armed with the stored count
      {"10/03/2026 10:00:00", 3, true, 3},   // now
      {"11/03/2026 04:00:00", 7, false, 0},  // tomorrow
      {"not a date", 7, true, 0},            // unreadable: as never shown
  };
  for (const Case& c : cases) {
    if (c.stored)
      prefs().SetValueString(PrefsConstantVar::NextShowRate, c.stored, true);
    else
      prefs().RemoveKey(PrefsConstantVar::NextShowRate);
    // Written in every round, also where the time is absent or unreadable: the 0 expected there
    // shows that the stored 7 was passed over.
    prefs().SetValueInt(PrefsConstantVar::RateFindItemNum, c.storedFinds, true);
    // Cleared so that the 3 taken over in the third row cannot carry into the fourth, which
    // expects 0.
    director->RateItemNum = 0;
    director->InitRateState();
    EXPECT_EQ(director->NeedRate, c.armed) << (c.stored ? c.stored : "(absent)");
    EXPECT_EQ(director->RateItemNum, c.finds) << (c.stored ? c.stored : "(absent)");
  }
  // A player who has rated is not asked again. The absent time would arm the prompt, as in the
  // first row, and NeedRate is still true from the last row, so InitRateState has to turn it off.
  UserInfor::SetHaveRate(true);
  prefs().RemoveKey(PrefsConstantVar::NextShowRate);
  director->InitRateState();
  EXPECT_FALSE(director->NeedRate);
}

TEST_F(DirectorTest, ALongAbsenceBringsAnInterstitialUnlessItWasForAnAd) {
  host->SetAnswer("internalShowInterstitialAdsReady", 1);
  UserInfor::SetIsLocalVersionB(true);  // the group with the cat mode
  // The limit is 120 seconds: 119 brings nothing and 120 brings one. The two rows of 600 are long
  // enough, and each is stopped by a single flag.
  struct Case {
    float away;
    bool allowed;  // interstitials allowed (one was shown before)
    bool forVideo;
    size_t shown;
  } cases[] = {
      {119, true, false, 0},
      {120, true, false, 1},
      {600, false, false, 0},
      {600, true, true, 0},
  };
  for (const Case& c : cases) {
    UserInfor::SetForceShowInter(c.allowed);
    director->IsShowVideo = c.forVideo;
    host->ClearCalls();
    // The absence is played as focus lost, one frame lasting the whole time away, then focus
    // regained. The calls are counted right after the return.
    rt().SendFocus(false);
    Frames(1, c.away);
    rt().SendFocus(true);
    EXPECT_EQ(host->CallCount("internalShowAdsInterstitial"), c.shown) << c.away;
    // Put back so that the interstitial shown in the second row has no effect on the rows after
    // it.
    director->IsShowInterstitial = false;
  }
}

}  // namespace
}  // namespace testing_support
