// Missing-item quests over a day of play, with the level in play, the map and the popup
// replaced by recorders: finds counted until an item is lost, where it is placed, the find,
// the daily cap and the chain, the bad tables and a late item set.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/clock.h"
#include "engine/data/kv_store.h"
#include "features/missing_controller.h"
#include "foundation/data_manager.h"
#include "foundation/message_parser.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "tests/features/save_fixture.h"
#include "tests/support/killed_child.h"

namespace game {
namespace {

const std::string& Key() { return PrefsConstantVar::MissingSaveData; }

struct Opened {
  std::string item;
  bool isFind = false;
  int32_t finishedBefore = 0;  // the record's daily count when the popup opened
  int32_t inLevel = 0;
};

class MissingQuestTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::Clock::Set(D(2025, 6, 10, 12, 0, 0));
    UserInfor::SetLevel(3);
    setNames = {"Cup", "Key", "Hat", "Pen", "Fan"};
    MissingLinks& l = *MissingController::Links;
    l.LoadItemSet = [this](const std::string& asset, auto answer) {
      loads.push_back(asset);
      // Answers a few frames later, like a bundle opening in the background.
      engine::Ref<MissingController> self(quest);
      pending = [this, answer, asset] {
        if (failLoads > 0) {
          --failLoads;
          answer(false, nullptr);
          return;
        }
        auto* root = engine::GameObject::Create(asset);
        root->SetActive(false);
        for (const auto& n : setNames) engine::GameObject::Create(n)->SetParent(root, false);
        answer(true, root);
      };
    };
    l.ReadItemSet = [](engine::GameObject* root) -> std::optional<MissingItemSet> {
      MissingItemSet set;
      for (size_t i = 0; i < root->transform()->childCount(); ++i)
        set.ItemsList.emplace_back(root->transform()->GetChild(i)->gameObject());
      return set;
    };
    l.PlayingLevel = [this] { return playing; };
    l.ReachedLevels = [this] { return reached; };
    l.PlaceItem = [this](engine::GameObject* item, int32_t pos) {
      placed.push_back({item ? item->name() : "<none>", pos});
      return 4;
    };
    l.ShowButton = [this] { ++buttonShown; };
    l.MatchPopExists = [this] { return matchPop; };
    l.ShowPanel = [this](engine::SpritePtr, const SaveMissingData& save,
                         std::shared_ptr<MissingData>, const std::string& item, bool isFind,
                         std::function<void()> done) {
      opened.push_back({item, isFind, save.curFinishedCount, save.curInLevel});
      onClosed = std::move(done);
    };
    quest = Make<MissingController>();
  }
  void TearDown() override {
    MissingController::Links = MissingLinks{};
    SaveTest::TearDown();
  }

  // A step of play: the pending load answers, then a few frames run.
  void Step(int frames = 3) {
    Frames(1);
    if (auto p = std::move(pending)) {
      pending = nullptr;
      p();
    }
    Frames(frames);
  }
  void Finds(int n) {
    for (int i = 0; i < n; ++i) {
      quest->OnAddDeltaNum(1);
      Step();
    }
  }
  SaveMissingData Stored() {
    auto r = MessageParser::ParseMessage<SaveMissingData>(Stored(Key()), "test");
    EXPECT_TRUE(r.has_value());
    return r.value_or(SaveMissingData{});
  }
  using SaveTest::Stored;
  const SaveMissingData& Save() { return *quest->curSaveData; }
  // Finds the lost item as the level screen hands it over, and closes the popup.
  void FindIt() {
    bool completed = false;
    quest->OnFindItem(Save().curItemName, [&] { completed = true; });
    if (onClosed) std::exchange(onClosed, nullptr)();
    EXPECT_TRUE(completed);
  }

  MissingController* quest = nullptr;
  std::vector<std::string> setNames, loads;
  std::function<void()> pending, onClosed;
  int failLoads = 0;
  int32_t playing = 1;
  std::vector<int32_t> reached{1, 2, 3};
  std::vector<std::pair<std::string, int32_t>> placed;
  int buttonShown = 0;
  bool matchPop = false;
  std::vector<Opened> opened;
};

TEST_F(MissingQuestTest, TheRowsFindsLoseAnItemOfTheSetInTheLevelInPlay) {
  quest->PreLoadSaveProgressData();
  // Row 1 loses an item every 3 finds from level 2 on.
  Finds(2);
  EXPECT_EQ(Save().curDeltaNum, 2);
  EXPECT_TRUE(loads.empty());
  Finds(1);
  EXPECT_EQ(loads, std::vector<std::string>{"Missing_Cat.prefab"});
  const SaveMissingData s = Stored();
  EXPECT_EQ(s.isShowMissing, 1);
  EXPECT_EQ(s.isInit, 1);
  auto sorted = s.itemNames;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Cup", "Fan", "Hat", "Key", "Pen"}));
  EXPECT_EQ(s.curItemName, s.itemNames[0]);
  EXPECT_EQ(s.curInLevel, 1);
  EXPECT_EQ(s.curPeoIndexPos, -2);  // a random spot each time, not remembered
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], std::pair(s.curItemName, -2));
  EXPECT_EQ(buttonShown, 1);
  // The popup opens by itself once for the lost item.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_FALSE(opened[0].isFind);
  EXPECT_EQ(opened[0].item, s.curItemName);
  EXPECT_EQ(s.ShowPop, 0);

  // While it is lost finds do not count; entering its level places it again, no popup.
  Finds(4);
  EXPECT_EQ(Save().curDeltaNum, 3);
  quest->StartLevel();
  Step();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1], std::pair(s.curItemName, -2));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(loads.size(), 1u);  // the set stays loaded
  // The button opens the lost view at any time.
  quest->OnClickMissBtn();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_FALSE(opened[1].isFind);
}

TEST_F(MissingQuestTest, BelowTheRowsStartLevelAndWithoutAPopupChanceNothingIsLost) {
  quest->PreLoadSaveProgressData();
  UserInfor::SetLevel(1);
  Finds(5);
  EXPECT_EQ(Save().curDeltaNum, 0);
  UserInfor::SetLevel(2);
  playing = 0;  // a popup cannot open over the level now
  Finds(3);
  EXPECT_EQ(Save().curDeltaNum, 3);
  EXPECT_EQ(Save().isShowMissing, 0);
  EXPECT_TRUE(opened.empty());
  // The next find tries again, with the set already there.
  playing = 2;
  Finds(1);
  EXPECT_EQ(Save().isShowMissing, 1);
  EXPECT_EQ(Save().curInLevel, 2);
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(MissingQuestTest, FindingTheItemCountsTheDayAndTheNextQuestGoesToAnotherLevel) {
  quest->PreLoadSaveProgressData();
  Finds(3);
  const std::string first = Save().curItemName;
  FindIt();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[1].isFind);
  EXPECT_EQ(opened[1].item, first);
  EXPECT_EQ(opened[1].finishedBefore, 0);  // the reward goes by the count before this find
  SaveMissingData s = Stored();
  EXPECT_EQ(s.isShowMissing, 0);
  EXPECT_EQ(s.curFinishedCount, 1);
  EXPECT_EQ(s.curMaxFinishedCount, 1);
  EXPECT_EQ(s.curDeltaNum, 0);
  EXPECT_EQ(s.ShowPop, 1);

  // The last quest used level 1: the next one hides in another reached level.
  matchPop = true;
  Finds(3);
  s = Stored();
  EXPECT_EQ(s.isShowMissing, 1);
  EXPECT_NE(s.curInLevel, 1);
  EXPECT_TRUE(s.curInLevel == 2 || s.curInLevel == 3);
  EXPECT_EQ(s.curItemName, s.itemNames[1]);
  EXPECT_EQ(placed.size(), 1u);  // not placed here
  EXPECT_EQ(buttonShown, 2);
  EXPECT_EQ(opened.size(), 2u);  // the match popup is up: no popup by itself
  EXPECT_EQ(s.ShowPop, 1);
  // There, it is placed and the popup comes once the match popup is gone.
  matchPop = false;
  playing = s.curInLevel;
  quest->StartLevel();
  Step();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1].first, s.curItemName);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(Stored().ShowPop, 0);
  // A find when nothing is lost only runs the callback.
  FindIt();
  bool done = false;
  quest->OnFindItem("Cup", [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(Save().curFinishedCount, 2);
}

TEST_F(MissingQuestTest, TheDailyCapStopsNewQuestsAndTheRowsCountMovesTheChain) {
  quest->PreLoadSaveProgressData();
  for (int i = 0; i < 3; ++i) {
    Finds(3);
    ASSERT_EQ(Save().isShowMissing, 1) << "quest " << i;
    playing = Save().curInLevel;
    FindIt();
  }
  // Row 1 allows 3 a day: its third find moves the chain to row 2, whose set loads next.
  SaveMissingData s = Stored();
  EXPECT_EQ(s.curid, "2");
  EXPECT_EQ(s.curFinishedCount, 3);
  EXPECT_EQ(s.curMaxFinishedCount, 0);
  EXPECT_FALSE(quest->IsLoadedRes);
  // Row 2 also caps the day below 3: no fourth quest today, however many finds.
  Finds(10);
  EXPECT_EQ(Save().isShowMissing, 0);
  EXPECT_EQ(Save().curDeltaNum, 10);
  EXPECT_EQ(loads.size(), 1u);

  // The next start after 04:00 turns the day: counting restarts, the new row's set loads.
  engine::Clock::Set(D(2025, 6, 11, 4, 0, 1));
  quest->PreLoadSaveProgressData();
  EXPECT_EQ(Save().curFinishedCount, 0);
  EXPECT_EQ(Save().curDeltaNum, 0);
  EXPECT_EQ(Save().isInit, 0);
  Finds(4);  // row 2: 4 finds a quest
  EXPECT_EQ(Save().isShowMissing, 1);
  EXPECT_EQ(loads.back(), "Missing_Ring.prefab");
}

struct BadTable {
  const char* name;
  std::vector<int32_t> reached;
  std::vector<std::string> set;
  const char* stored;  // the record before the quest starts
  int32_t expectLevel;
  const char* expectName;  // empty: any name of the set
  const char* expectRow;
};

class MissingBadTableTest : public MissingQuestTest,
                            public ::testing::WithParamInterface<BadTable> {};

TEST_P(MissingBadTableTest, TheQuestStillLosesAnItem) {
  const BadTable& c = GetParam();
  reached = c.reached;
  setNames = c.set;
  playing = 1;
  Store(Key(), c.stored);
  quest->PreLoadSaveProgressData();
  Finds(4);  // enough for either row
  const SaveMissingData s = Stored();
  EXPECT_EQ(s.isShowMissing, 1);
  EXPECT_EQ(s.curInLevel, c.expectLevel);
  if (*c.expectName) EXPECT_EQ(s.curItemName, c.expectName);
  EXPECT_TRUE(std::find(c.set.begin(), c.set.end(), s.curItemName) != c.set.end());
  for (const auto& n : s.itemNames)
    EXPECT_TRUE(std::find(c.set.begin(), c.set.end(), n) != c.set.end()) << n;
  EXPECT_EQ(s.curid, c.expectRow);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingBadTableTest,
    ::testing::Values(
        // Only level 1 reached and the last quest used it: it stays there.
        BadTable{"OneReachedLevel",
                 {1},
                 {"Cup", "Key", "Hat", "Pen"},
                 R"({"curid":"1","curFinishedCount":1,"curInLevel":1,"isInit":1,)"
                 R"("itemNames":["Cup","Key","Hat","Pen"],"TimeStr":"11/06/2025 04:00:00"})",
                 1,
                 "Key",
                 "1"},
        // A set of two names under a cap of three: the third quest of the day wraps to the first.
        BadTable{"SetSmallerThanTheCap",
                 {1, 2},
                 {"Cup", "Key"},
                 R"({"curid":"1","curFinishedCount":2,"curInLevel":2,"isInit":1,)"
                 R"("itemNames":["Key","Cup"],"TimeStr":"11/06/2025 04:00:00"})",
                 1,
                 "Key",
                 "1"},
        // Names kept from row 1's set after the chain moved: row 2's set lacks them.
        BadTable{"KeptNamesNotInTheNewSet",
                 {1, 2},
                 {"Ring", "Coin", "Crown", "Gem"},
                 R"({"curid":"2","curFinishedCount":1,"curInLevel":2,"isInit":1,)"
                 R"("itemNames":["Cup","Key","Hat"],"TimeStr":"11/06/2025 04:00:00"})",
                 1,
                 "",
                 "2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissingQuestTest, AtTheEndOfTheChainTheQuestStaysOnItsRow) {
  // Row 2 ends the chain (no NextID); an unknown NextID ends it too.
  for (const char* next : {"", "99"}) {
    DataManager::GetMissingDataById("2")->NextID = next;
    Store(Key(), R"({"curid":"2","curMaxFinishedCount":1,"curFinishedCount":1,"isInit":1,)"
                 R"("itemNames":["Cup","Key","Hat","Pen","Fan"],"TimeStr":"11/06/2025 04:00:00"})");
    quest->PreLoadSaveProgressData();
    Finds(4);
    ASSERT_EQ(Save().isShowMissing, 1);
    playing = Save().curInLevel;
    FindIt();
    EXPECT_EQ(Stored().curid, "2") << next;
    EXPECT_EQ(Stored().curMaxFinishedCount, 0);
    // The next find of the quest does not crash on a missing row.
    ASSERT_TRUE(quest->curMissingData);
    EXPECT_EQ(quest->curMissingData->ID, "2");
  }
}

TEST_F(MissingQuestTest, AnItemSetThatIsNotThereYetIsAskedForEverySecond) {
  failLoads = 2;
  quest->PreLoadSaveProgressData();
  Finds(3);
  EXPECT_TRUE(quest->IsLoadingRes);
  EXPECT_EQ(Save().isShowMissing, 0);
  // Finds during the wait are not counted twice into a second load.
  quest->OnAddDeltaNum(1);
  EXPECT_EQ(Save().curDeltaNum, 3);
  Frames(55);
  EXPECT_EQ(loads.size(), 1u);
  Step(10);  // a second after the failure: asked again
  EXPECT_EQ(loads.size(), 2u);
  Step();  // fails again
  EXPECT_TRUE(quest->IsLoadingRes);
  Frames(62);
  EXPECT_EQ(loads.size(), 3u);
  Step();
  EXPECT_FALSE(quest->IsLoadingRes);
  EXPECT_EQ(Save().isShowMissing, 1);
}

TEST_F(MissingQuestTest, ABadStoredTimeCountsAsADayThatHasEnded) {
  Store(Key(), R"({"isShowMissing":1,"curid":"1","curItemName":"Hat","curFinishedCount":2,)"
               R"("curMaxFinishedCount":2,"TimeStr":"31/02/2025 25:00:00","isInit":1,)"
               R"("itemNames":["Cup","Key","Hat","Pen"],"curInLevel":1,"ShowPop":0})");
  quest->PreLoadSaveProgressData();
  const SaveMissingData s = Stored();
  EXPECT_EQ(s.TimeStr, "11/06/2025 04:00:00");
  EXPECT_EQ(s.curFinishedCount, 0);
  EXPECT_EQ(s.curMaxFinishedCount, 2);
  // The lost item stays the current one: the names turned by the day's finds.
  EXPECT_EQ(s.itemNames, (std::vector<std::string>{"Hat", "Pen", "Cup", "Key"}));
  EXPECT_EQ(s.ShowPop, 1);
  EXPECT_FALSE(quest->IsWaiting);
}

TEST_F(MissingQuestTest, AnAppKilledAfterTheFindKeepsTheFindAndLosesNothingElse) {
  quest->PreLoadSaveProgressData();
  Finds(3);
  const std::string lost = Save().curItemName;
  auto stored = [] {
    engine::KeyValueStore store(engine::KeyValueStore::Shared().File());
    return MessageParser::ParseMessage<SaveMissingData>(store.GetString(Key(), ""), "test");
  };
  // Killed right after the lost item was tapped (the found view open, nothing paid yet).
  testing_support::InKilledChild([&] {
    quest->OnFindItem(lost, nullptr);
    Frames(1);
  });
  auto after = stored();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->isShowMissing, 0);
  EXPECT_EQ(after->curFinishedCount, 1);
}

}  // namespace
}  // namespace game
