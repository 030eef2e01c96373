// The result windows where a player or the phone does the unexpected: the app killed between
// two event boxes offers only the unpaid one at the next result; a Find level won by taps is
// left by the result's home button; result windows whose template has no show-up clip still
// take taps; and the app killed with the cat box open keeps what the cat result paid, once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/data/kv_store.h"
#include "features/event_controller.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/table_rows_modes.h"
#include "foundation/time_util.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "menu/ui_cat_new.h"
#include "screens/ui_cat_box.h"
#include "screens/ui_cat_result.h"
#include "screens/ui_event_result.h"
#include "screens/ui_result.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/killed_child.h"

namespace testing_support {
namespace {

using game::GameState;
using game::GameType;
using game::UIEventResult;
using game::UIResult;
using game::UserInfor;

class ResultGapsScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped()) return;
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
  }
  // A returning player at this level on the home page, the event invitation declined.
  void Home(int32_t level) {
    Returning(level);
    Boot();
    ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
    Frames(30);
    DeclineEventInvitation();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  bool Tap(engine::Component* c) {
    const bool tapped = c && ui.TapObject(c->gameObject());
    Frames(2);
    return tapped;
  }
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.99f; }
  static bool Usable(const engine::Ref<engine::CanvasGroup>& g) {
    return Shown(g) && g->interactable && g->blocksRaycasts;
  }
  template <class T>
  T* Open(const char* name) const {
    T* p = manager->CachedPanel<T>(name);
    return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
  }
  // What the next launch would read.
  static int32_t StoredInt(const std::string& key) {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return store.GetInt(key, -1);
  }

  // ---- the event result ----

  // Event 5 running now (limits 5 and 10 minutes, boxes 51, 52, 53), `paid` boxes paid before.
  void Event(int32_t paid) {
    events = game::EventController::Instance();
    ASSERT_NE(events, nullptr);
    auto event = std::make_shared<game::EventData>();
    event->ID = "5";
    event->mTitle = "5200009";
    event->Param1 = 5;
    event->Param2 = 10;
    event->mRewards = "51#52#53";
    events->curEventData = event;
    game::SaveProgressEventData& record = events->SaveEventDic["5"];
    record.eventid = "5";
    record.curclaimBox = paid;
    record.playstate = 2;
    const engine::DateTime now = game::TimeUtil::Now();
    record.startTime = now.AddDays(-1).ToStoredString();
    record.endTime = now.AddDays(1).ToStoredString();
    events->SaveEventData();
    Frames(2);  // committed
  }
  UIEventResult* OpenEventResult(float seconds) {
    UIEventResult* result = manager->GetPanel<UIEventResult>("EventResultPanel");
    EXPECT_NE(result, nullptr);
    if (result) result->ShowUI(seconds);
    return result;
  }
  int32_t Claimed() const { return events->GetSaveData("5")->curclaimBox; }
  int32_t StoredClaimedBox() const {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    const std::string record = store.GetString(game::PrefsConstantVar::EventSaveData, "");
    const size_t at = record.find("\"curclaimBox\":");
    return at == std::string::npos ? -1 : record[at + 14] - '0';
  }

  game::EventController* events = nullptr;
};

TEST_F(ResultGapsScenario, KilledAfterTheFirstOfTwoEventBoxesTheNextResultOffersOnlyTheSecond) {
  Home(3);
  UserInfor::SetCoin(10);
  Event(0);
  // A run of two stars: boxes 1 (30 coins) and 2 (60 coins and a magnifier) to open. Box 1 is
  // claimed and stored; the app dies with box 2 on offer.
  InKilledChild([&] {
    UIEventResult* result = OpenEventResult(400);
    ASSERT_TRUE(Pump([&] { return Usable(result->ContinueTextBtnGroup); }, 600));
    ASSERT_EQ(result->CurClaimBox, 1);
    ASSERT_TRUE(Tap(result->ContinueTextBtnGroup.Get()));
    ASSERT_TRUE(Pump([&] { return result->CurClaimBox == 2; }, 400));
    ASSERT_TRUE(Pump([&] { return Usable(result->ContinueTextBtnGroup); }, 600));
  });
  EXPECT_EQ(StoredInt(game::PrefsConstantVar::Coin), 40);
  EXPECT_EQ(StoredClaimedBox(), 1);

  // The next launch reads what was stored; the same run's result opens again.
  engine::KeyValueStore::CloseShared();
  UserInfor::SetCoin(StoredInt(game::PrefsConstantVar::Coin));
  events->PreLoadSaveProgressData();
  ASSERT_EQ(Claimed(), 1);
  UIEventResult* result = OpenEventResult(400);
  ASSERT_TRUE(Pump([&] { return Usable(result->ContinueTextBtnGroup); }, 600));
  EXPECT_EQ(result->CurClaimBox, 2);  // box 1 is not offered again
  Shot("result_gaps_event_second_box");
  ASSERT_TRUE(Tap(result->ContinueTextBtnGroup.Get()));
  EXPECT_EQ(Claimed(), 2);
  EXPECT_EQ(UserInfor::Coin(), 100);
  ASSERT_TRUE(Pump([&] { return MenuShown() && !Open<UIEventResult>("EventResultPanel"); }, 900));
  Frames(1);
  EXPECT_EQ(StoredInt(game::PrefsConstantVar::Coin), 100);
  EXPECT_EQ(StoredClaimedBox(), 2);
}

TEST_F(ResultGapsScenario, AFindLevelWonByTapsIsLeftByTheResultsHomeButton) {
  Home(2);
  const int32_t coins = UserInfor::Coin();
  director->StartLevel(game::DataManager::GetLevelDataByID(director->GetLevelID(2)), false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(30);
  TapEveryItem();
  ASSERT_EQ(map->AllFindCount, map->AllCount);
  UIResult* r = nullptr;
  ASSERT_TRUE(Pump([&] { return (r = Open<UIResult>("ResultPanel")) && r->CanClick; }, 300));
  EXPECT_EQ(r->curGameType, GameType::Find);
  ASSERT_TRUE(Pump([&] { return Usable(r->ContinueTextBtnGroup); }, 200));
  ASSERT_TRUE(Tap(r->ContinueTextBtnGroup.Get()));
  ASSERT_TRUE(Pump([&] { return r->CanClick && Usable(r->CloseGroup); }, 400));
  Seconds(0.4f);
  Shot("result_gaps_find_home_button");
  ASSERT_TRUE(Tap(r->CloseBtn.Get()));
  ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 600));
  EXPECT_EQ(director->CurrentGameState(), GameState::Home);
  EXPECT_FALSE(Open<UIResult>("ResultPanel"));
  EXPECT_EQ(UserInfor::Coin(), coins + 20);
  EXPECT_EQ(StoredInt(game::PrefsConstantVar::Coin), coins + 20);
  Frames(30);
  Shot("result_gaps_home_after_find");
}

TEST_F(ResultGapsScenario, ResultWindowsWithoutAShowUpClipStillTakeTaps) {
  Home(3);
  UserInfor::SetCoin(10);
  // The level result of a won Find level.
  UIResult* r = manager->GetPanel<UIResult>("ResultPanel");
  ASSERT_NE(r, nullptr);
  r->showUpAnimationName = "NoSuchClip";
  director->curGameType = GameType::Find;
  director->curLevelData = game::DataManager::GetLevelDataByID(director->GetLevelID(2));
  director->IsInPremium = false;
  director->SetCurrentGameState(GameState::InGame);
  director->GameFinished(0);
  ASSERT_EQ(Open<UIResult>("ResultPanel"), r);
  EXPECT_FALSE(r->CanClick);
  Frames(2);
  EXPECT_TRUE(r->CanClick);  // the next frame, not never
  ASSERT_TRUE(Pump([&] { return Usable(r->ContinueTextBtnGroup); }, 300));
  ASSERT_TRUE(Tap(r->ContinueTextBtnGroup.Get()));
  ASSERT_TRUE(Pump([&] { return r->CanClick && Usable(r->NextGroup); }, 400));
  EXPECT_EQ(UserInfor::Coin(), 30);
  r->DirCloseUI();
  Frames(2);

  // The event result: its first box opens and is claimed.
  Event(0);
  UIEventResult* e = manager->GetPanel<UIEventResult>("EventResultPanel");
  ASSERT_NE(e, nullptr);
  e->showUpAnimationName = "NoSuchClip";
  e->ShowUI(900);
  ASSERT_TRUE(Pump([&] { return Usable(e->ContinueTextBtnGroup); }, 600));
  EXPECT_EQ(e->CurClaimBox, 1);
  ASSERT_TRUE(Tap(e->ContinueTextBtnGroup.Get()));
  EXPECT_EQ(Claimed(), 1);
  EXPECT_EQ(UserInfor::Coin(), 60);
}

TEST_F(ResultGapsScenario, KilledWithTheCatBoxOpenKeepsWhatTheCatResultPaidOnce) {
  UserInfor::SetCatLevel(3);
  Home(3);
  UserInfor::SetCoin(10);
  Frames(2);
  // The win fills the box of cat level 4 (50 coins): paid with the new cat level at the
  // opening, before the box popup shows.
  auto toTheBox = [&] {
    director->StartCatLevel(game::DataManager::GetCatLevelDataByID(3), false);
    ASSERT_TRUE(Pump([&] { return Playing(); }));
    Frames(30);
    TapEveryItem();
    ASSERT_EQ(map->AllFindCount, map->AllCount);
    game::UICatBox* box = nullptr;
    for (int i = 0; i < 3000 && !(box = Open<game::UICatBox>("CatBoxPanel")); ++i) {
      // The new cat's card, when this win completes one, is tapped away.
      if (auto* card = Open<game::UICatNew>("CatNewShowPanel"); card && card->CanClick)
        ui.TapObject(card->TapBtn->gameObject());
      Frames(1);
    }
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Pump([&] { return box->ClaimTextGroup->alpha > 0.99f; }, 400));
  };
  InKilledChild([&] { toTheBox(); });
  EXPECT_EQ(StoredInt(game::PrefsConstantVar::Coin), 60);
  EXPECT_EQ(StoredInt(game::PrefsConstantVar::CatLevel), 4);

  // Killed a frame after a finished video: the extra is kept too, and nothing twice.
  host->SetAnswer("internalIsVideoAdsReady", 1);
  host->AnswerOnCall("internalShowVideoAds", "VideoAdsClosedCallBack", "rewarded");
  InKilledChild([&] {
    toTheBox();
    game::UICatBox* box = Open<game::UICatBox>("CatBoxPanel");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(Tap(box->VideoBtn.Get()));
    ASSERT_TRUE(Pump([&] { return UserInfor::Coin() > 60; }, 300));
    Frames(1);
  });
  const int32_t coins = StoredInt(game::PrefsConstantVar::Coin);
  EXPECT_EQ(StoredInt(game::PrefsConstantVar::CatLevel), 4);
  EXPECT_GT(coins, 60);
  EXPECT_EQ((coins - 10) % 50, 0) << coins;  // the box once plus whole extras, never half
}

}  // namespace
}  // namespace testing_support
