// Lost-item quests as a player meets them: three finds in a classic level lose an item of the
// quest's set on that map, the popup says so, the item is spotted and tapped, and a video pays
// the day's reward once. The popup's Go takes the player to the level that hides an item, and
// an app killed with the found view open loses nothing it had.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "engine/input/input_driver.h"
#include "features/missing_controller.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/str_dictionary.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/level_controller.h"
#include "menu/ui_choice_game.h"
#include "screens/ui_game_play.h"
#include "screens/ui_missing.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/host_events.h"
#include "tests/support/video_answers.h"
#include "tests/support/killed_child.h"

namespace testing_support {
namespace {

using game::MissingController;
using game::UIMissing;
using game::UserInfor;

class MissingScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine::Clock::Set(*engine::DateTime::FromParts(2026, 6, 10, 9, 0, 0));
    host->SetAnswer("internalIsVideoAdsReady", 1);
    host->SetAnswer("internalShowInterstitialAdsReady", 0);
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
    Returning(3);
  }
  void TearDown() override {
    engine::Clock::Unset();
    GameSceneScenario::TearDown();
  }
  bool Shown(const engine::Ref<engine::CanvasGroup>& g) const { return g && g->alpha > 0.99f; }
  // Level number k of the home list, played again (its whole map open).
  void Play(int32_t k) {
    auto level = game::DataManager::GetLevelDataByID(director->GetLevelID(k));
    ASSERT_TRUE(level);
    // The first three maps were played to their end before.
    for (int32_t n = 1; n <= 3; ++n) {
      game::SingleMapInfo info;
      info.FindLevel = 1;
      info.isUnlocked = true;
      game::LevelController::Instance()->SaveMapInfo(
          *game::DataManager::GetLevelDataByID(director->GetLevelID(n)), info);
    }
    DeclineEventInvitation();
    director->StartLevel(level, false);
    // A played map opens the mode chooser: Find.
    auto* chooser = manager->CachedPanel<game::UIChoiceGame>("ChoiceGamePanel");
    ASSERT_TRUE(chooser);
    ASSERT_TRUE(Pump([&] { return chooser->CanClick; }, 120));
    ASSERT_TRUE(ui.TapObject(chooser->FindGame->gameObject()));
    ASSERT_TRUE(Pump([&] { return Playing(); }));
    Frames(60);
    screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
    ASSERT_NE(screen, nullptr);
  }
  UIMissing* Popup() const { return manager->CachedPanel<UIMissing>("MissingPanel"); }
  bool PopupOpen() const { return Popup() && Popup()->isShow; }
  // Taps map items until `n` more are found.
  void FindItems(int32_t n) {
    const int32_t target = map->AllFindCount + n;
    while (map->AllFindCount < target) {
      const int32_t before = map->AllFindCount;
      for (const auto& ref : std::vector<engine::Ref<engine::GameObject>>(map->AllItems.begin(),
                                                                          map->AllItems.end())) {
        if (!ref || map->AllFindCount >= target) continue;
        TapItem(ref.Get());
        if (map->AllFindCount > before) break;
      }
      ASSERT_GT(map->AllFindCount, before) << "no item could be found by a tap";
    }
  }
  bool Tap(engine::Component* c) {
    const bool tapped = c && ui.TapObject(c->gameObject());
    Frames(1);
    return tapped;
  }
  void Answer(bool finished) {
    AnswerVideo(*host, finished, [this](int n) { Frames(n); });
  }
  int VideosAsked() const {
    int n = 0;
    for (const auto& e : AnalyticsEvents(*host))
      if (e.find("Miss_AD_show") != std::string::npos) ++n;
    return n;
  }
  game::SaveMissingData Stored() {
    auto r = game::MessageParser::ParseMessage<game::SaveMissingData>(
        prefs().GetValueString(game::PrefsConstantVar::MissingSaveData, ""), "test");
    EXPECT_TRUE(r.has_value());
    return r.value_or(game::SaveMissingData{});
  }
  // The lost item of this map, tapped where it is drawn; the found view opens once it has
  // flown to the quest button.
  void TapTheLostItem() {
    ASSERT_TRUE(map->curMissingItem);
    TapItem(map->curMissingItem.Get());
    ASSERT_TRUE(Pump([&] { return PopupOpen() && Popup()->IsFound; }, 200));
  }

  game::UIGamePlay* screen = nullptr;
};

TEST_F(MissingScenario, ThreeFindsLoseAnItemHereThePlayerSpotsItAndAVideoPaysOnce) {
  Boot();
  MissingController* quest = MissingController::Instance();
  ASSERT_TRUE(quest && quest->curSaveData);
  Play(2);
  const int32_t here = director->curLevelData->ID;

  // Two finds count; the third loses an item of the quest's set on this map.
  FindItems(2);
  EXPECT_EQ(quest->curSaveData->curDeltaNum, 2);
  EXPECT_FALSE(PopupOpen());
  FindItems(1);
  ASSERT_TRUE(Pump([&] { return PopupOpen(); }, 300));
  UIMissing* popup = Popup();
  const game::SaveMissingData lost = Stored();
  EXPECT_EQ(lost.isShowMissing, 1);
  EXPECT_EQ(lost.curInLevel, here);
  EXPECT_EQ(lost.ShowPop, 0);
  EXPECT_FALSE(popup->IsFound);
  EXPECT_TRUE(Shown(popup->MissGroup));
  EXPECT_FALSE(Shown(popup->FindGroup));
  auto item = game::DataManager::GetItemDataById(lost.curItemName);
  ASSERT_TRUE(item) << lost.curItemName;
  const std::string itemName = game::StrDictionary::GetDictionaryString(item->NameID, "?");
  EXPECT_EQ(popup->InfoText->text(), "The " + itemName + " is lost! It hides somewhere in the " +
                                         game::StrDictionary::GetDictionaryString(
                                             director->curLevelData->mDisplayName, "?") +
                                         ".");
  EXPECT_EQ(popup->StartText->text(), "Search this map");
  EXPECT_EQ(popup->GotoLevel, 0);
  EXPECT_FALSE(screen->IsCalUsedTime);  // the level waits under the popup
  Frames(60);
  Shot("missing_lost_view");

  // Search this map: the popup goes and play resumes with the quest button shown.
  ASSERT_TRUE(Tap(popup->StartBtn.Get()));
  ASSERT_TRUE(Pump([&] { return !PopupOpen(); }, 60));
  Frames(60);
  EXPECT_TRUE(screen->IsCalUsedTime);
  ASSERT_TRUE(screen->curPeoItem && screen->curPeoItem->IsShow);
  ASSERT_TRUE(map->curMissingItem);
  EXPECT_EQ(map->curMissingItem->name(), lost.curItemName);
  game::CameraController::Instance()->CameraMoveToPos(map->curMissingItem->transform()->position(),
                                                      true, 0, 6);
  Frames(5);
  Shot("missing_item_on_map");

  // Spotted and tapped: it flies to the button and the found view offers the day's reward.
  const int64_t coins = UserInfor::Coin();
  const int32_t finds = map->AllFindCount;
  TapTheLostItem();
  EXPECT_EQ(map->AllFindCount, finds);  // not one of the level's items
  EXPECT_TRUE(Shown(popup->FindGroup));
  EXPECT_FALSE(Shown(popup->MissGroup));
  ASSERT_EQ(popup->Rewards.size(), 1u);  // row 1's first reward: 20 coins
  EXPECT_EQ(popup->Rewards[0].rewardCount, 20);
  EXPECT_FALSE(Shown(popup->GiveUpGroup));
  Frames(80);
  EXPECT_TRUE(Shown(popup->GiveUpGroup));
  Shot("missing_found_view");
  const game::SaveMissingData found = Stored();
  EXPECT_EQ(found.isShowMissing, 0);
  EXPECT_EQ(found.curFinishedCount, 1);
  EXPECT_EQ(found.curDeltaNum, 0);

  // A skipped video pays nothing and may be tried again; a watched one pays once.
  ASSERT_TRUE(Tap(popup->VideoBtn.Get()));
  Answer(false);
  EXPECT_EQ(UserInfor::Coin(), coins);
  EXPECT_TRUE(PopupOpen());
  ASSERT_TRUE(Tap(popup->VideoBtn.Get()));
  Answer(true);
  EXPECT_EQ(UserInfor::Coin(), coins + 20);
  // A second press and a late second answer while the coins fly pay nothing more.
  Tap(popup->VideoBtn.Get());
  Frames(70);
  host->Send("VideoAdsClosedCallBack", "rewarded");
  Frames(2);
  EXPECT_EQ(VideosAsked(), 2);
  ASSERT_TRUE(Pump([&] { return !PopupOpen(); }, 400));
  EXPECT_EQ(UserInfor::Coin(), coins + 20);
  Frames(5);
  EXPECT_FALSE(screen->curPeoItem->IsShow);
  EXPECT_TRUE(screen->IsCalUsedTime);
  EXPECT_FALSE(map->curMissingItem->activeSelf());  // taken off the map
}

TEST_F(MissingScenario, GoTakesThePlayerToTheLevelThatHidesTheItemOnce) {
  const int32_t garden = 3;
  prefs().SetValueString(game::PrefsConstantVar::MissingSaveData,
                         R"({"isShowMissing":1,"curid":"1","curInLevel":3,"isInit":0,)"
                         R"("TimeStr":"11/06/2026 04:00:00","ShowPop":1})",
                         true);
  Boot();
  Play(2);
  ASSERT_NE(director->curLevelData->ID, garden);
  // Entering a classic level brings the lost item back: here only its button and the popup.
  ASSERT_TRUE(Pump([&] { return PopupOpen(); }, 300));
  UIMissing* popup = Popup();
  EXPECT_FALSE(map->curMissingItem);
  EXPECT_TRUE(screen->curPeoItem->IsShow);
  auto target = game::DataManager::GetLevelDataByID(garden);
  const std::string name = game::StrDictionary::GetDictionaryString(target->mDisplayName, "?");
  EXPECT_EQ(popup->StartText->text(), "Go to " + name);
  EXPECT_EQ(popup->GotoLevel, garden);
  Frames(30);

  // Two quick presses make one level switch.
  int switches = 0;
  ASSERT_TRUE(Tap(popup->StartBtn.Get()));
  ASSERT_TRUE(Tap(popup->StartBtn.Get()));
  ASSERT_TRUE(Tap(popup->NotNowBtn.Get()));
  bool wasUp = false;
  ASSERT_TRUE(Pump([&] {
    if (CloudUp() && !wasUp) ++switches;
    wasUp = CloudUp();
    return Playing() && director->curLevelData->ID == garden;
  }));
  EXPECT_EQ(switches, 1);
  EXPECT_FALSE(PopupOpen());
  // There it lies on the map; its popup opened once already.
  ASSERT_TRUE(Pump([&] { return static_cast<bool>(map->curMissingItem); }, 200));
  EXPECT_EQ(map->curMissingItem->name(), Stored().curItemName);
  EXPECT_FALSE(PopupOpen());
}

TEST_F(MissingScenario, AnAppKilledWithTheFoundViewOpenKeepsTheFindAndPaysOnlyAWatchedVideo) {
  // An item lost in the Kitchen (level 2) earlier today; its popup has been seen.
  prefs().SetValueString(game::PrefsConstantVar::MissingSaveData,
                         R"({"isShowMissing":1,"curid":"1","curInLevel":2,"isInit":0,)"
                         R"("TimeStr":"11/06/2026 04:00:00","ShowPop":0})",
                         true);
  Boot();
  ASSERT_EQ(director->GetLevelID(2), 2);
  Play(2);
  ASSERT_TRUE(Pump([&] { return static_cast<bool>(map->curMissingItem); }, 200));
  EXPECT_FALSE(PopupOpen());
  UserInfor::SetCoin(10);
  const int64_t coins = UserInfor::Coin();
  TapTheLostItem();
  Frames(80);
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    auto r = game::MessageParser::ParseMessage<game::SaveMissingData>(
        store.GetString(game::PrefsConstantVar::MissingSaveData, ""), "test");
    return std::pair{static_cast<int64_t>(store.GetInt("Coin", -1)), r ? r->curFinishedCount : -1};
  };
  // Killed with the offer open: the find is kept, nothing was paid.
  InKilledChild([&] { Frames(2); });
  EXPECT_EQ(stored(), std::pair(static_cast<int64_t>(coins), 1));
  // Killed a frame after a watched video: paid.
  InKilledChild([&] {
    ASSERT_TRUE(Tap(Popup()->VideoBtn.Get()));
    Answer(true);
    Frames(1);
  });
  EXPECT_EQ(stored(), std::pair(static_cast<int64_t>(coins + 20), 1));
}

}  // namespace
}  // namespace testing_support
