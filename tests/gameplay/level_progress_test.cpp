// The current level record: selecting it, reconciling it with the layout, finds and time,
// saves, deletions, match pairs, the coin choice and the find-coin day.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/data/clock.h"
#include "engine/data/json.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "gameplay/level_controller.h"
#include "tests/support/store_fixture.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::LogChannel;

class LevelProgressTest : public testing_support::DemoTablesTest {
 protected:
  void SetUp() override {
    DemoTablesTest::SetUp();
    controller = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
    controller->PreLoadSaveProgressData();
    console->Clear();
  }
  void TearDown() override {
    engine::Clock::Unset();
    PVLog::SetLogLevel(PVLog::Level::ERROR);
    DemoTablesTest::TearDown();
  }
  fs::path cache() const { return data / "LevelCacheData"; }
  LevelData& Level(size_t i) { return *DataManager::GetLevelDataList().at(i); }
  std::optional<SaveProgressLevelData> OnDisk(const std::string& file) {
    auto text = engine::Files::ReadText(cache() / file);
    if (!text) return std::nullopt;
    return engine::ReadJson<SaveProgressLevelData>(*text);
  }
  static void SetNow(int y, int mo, int d, int h, int mi, int s) {
    engine::Clock::Set(*DateTime::FromParts(y, mo, d, h, mi, s));
  }

  LevelController* controller = nullptr;
};

TEST_F(LevelProgressTest, ANewLevelIsWrittenAtOnceWithFiveLives) {
  controller->InitLevelInfo(&Level(0), GameType::Find, true);
  ASSERT_TRUE(controller->curProgressData);
  EXPECT_EQ(*controller->saveKey, "Map01_Find_A");
  auto disk = OnDisk("Map01_Find.json");
  ASSERT_TRUE(disk);
  EXPECT_EQ(engine::WriteJson(*disk),
            R"({"FindItemIndexList":[],"ShowCoinItemIndexList":[],"FindMissionItemIndexList":[],)"
            R"("RandomMatchItemsList":[],"AllCount":0,"AllTime":0,"isHaveCoin":0,"life":5,)"
            R"("isFirstMiss":1})");

  // Match keeps its own file; the cat level its own name without extension.
  controller->InitLevelInfo(&Level(0), GameType::Match, true);
  EXPECT_TRUE(OnDisk("Map01_Match.json"));
  controller->InitLevelInfo(nullptr, GameType::FindCat, true);
  EXPECT_TRUE(OnDisk("CatLevel"));
  // An older cat level keeps no progress at all.
  controller->InitLevelInfo(nullptr, GameType::FindCat, false);
  EXPECT_FALSE(controller->curProgressData);
  EXPECT_FALSE(controller->saveKey);
  controller->FindItem(1, 5);
  controller->ReduceLife(2, 5);
  controller->FindCoinItem(1, 5);
  controller->FindMissionItem(1, 5);
  controller->ShowMiss();
  EXPECT_FALSE(controller->needSaveFlag);
}

TEST_F(LevelProgressTest, TimeMarkAndPlayTimeAddToTheTimeTheLevelOpenedWith) {
  SaveProgressLevelData old;
  old.FindItemIndexList = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  old.AllTime = 0;
  controller->SaveLevelDic.insert_or_assign("Map01_Find_A",
                                            std::make_shared<SaveProgressLevelData>(old));
  controller->InitLevelInfo(&Level(0), GameType::Find, true);
  EXPECT_EQ(controller->curProgressData->AllTime, INT_MIN);
  EXPECT_EQ(controller->TempAllTime, INT_MIN);

  controller->StartLevel();
  controller->FindItem(13, 30.9f);  // whole seconds count
  EXPECT_EQ(controller->curProgressData->AllTime, INT_MIN + 30);
  controller->ExitLevel();
  EXPECT_EQ(OnDisk("Map01_Find.json")->AllTime, -2147483618);
  EXPECT_FALSE(controller->needSaveFlag);

  // The level screen's clock is added at saves; Match passes 0 at its finds.
  float screen = 45;
  controller->LevelScreenUsedTime = [&]() -> std::optional<float> { return screen; };
  controller->FindItem(14, 0);
  EXPECT_EQ(controller->curProgressData->AllTime, INT_MIN + 30);
  controller->SaveLevelData();
  EXPECT_EQ(OnDisk("Map01_Find.json")->AllTime, INT_MIN + 45);
  // A record with fewer finds or a real time keeps its time.
  SaveProgressLevelData timed;
  timed.FindItemIndexList = std::vector<int32_t>(20, 1);
  timed.AllTime = 2;
  controller->SaveLevelDic.insert_or_assign("Map02_Find_A",
                                            std::make_shared<SaveProgressLevelData>(timed));
  controller->LevelScreenUsedTime = nullptr;
  controller->InitLevelInfo(&Level(1), GameType::Find, true);
  EXPECT_EQ(controller->curProgressData->AllTime, 2);
}

TEST_F(LevelProgressTest, AShrunkLayoutDropsTheIndicesBeyondIt) {
  controller->InitLevelInfo(&Level(0), GameType::Find, true);
  std::vector<int32_t> found;
  for (int32_t i = 1; i <= 40; ++i) found.push_back(i);
  controller->curProgressData->FindItemIndexList = found;
  controller->curProgressData->AllCount = 40;
  controller->SetLevelInfo(30);
  auto disk = OnDisk("Map01_Find.json");
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->AllCount, 30);
  EXPECT_EQ(disk->FindItemIndexList->size(), 30u);
  EXPECT_EQ(disk->FindItemIndexList->back(), 30);

  // Nothing changed: nothing written.
  fs::remove(cache() / "Map01_Find.json");
  controller->SetLevelInfo(30);
  EXPECT_FALSE(fs::exists(cache() / "Map01_Find.json"));
}

MapLevelMatchData Layout(int fixed, int slots) {
  MapLevelMatchData layout;
  for (int i = 0; i < fixed; ++i)
    layout.MatchItemsList.push_back({"F" + std::to_string(i), {}, {}});
  for (int i = 0; i < slots; ++i) {
    MatchItemPairData slot{"slot", {}, {}};
    slot.item1.sortOrder = i;  // tells the slots apart
    layout.RandomMatchItemsList.push_back(slot);
  }
  return layout;
}

TEST_F(LevelProgressTest, MatchPairsAreDrawnOnceAndRedrawnOnlyWhenTheyNoLongerFit) {
  const std::vector<std::string> names = {"F0", "F1", "R0", "R1", "R2", "R3", "R4"};
  PVLog::SetLogLevel(PVLog::Level::DEBUG);  // the redraw line is an info line
  controller->InitLevelInfo(&Level(0), GameType::Match, true);
  MapLevelMatchData layout = Layout(2, 3);
  controller->SetMatchLevelInfo(names, layout, 10);
  EXPECT_TRUE(console->ContainsSubstring("Change match Level:True::False"));
  const auto first = *controller->curProgressData->RandomMatchItemsList;
  ASSERT_EQ(first.size(), 3u);
  std::set<std::string> drawn;
  for (const auto& pair : first) {
    EXPECT_EQ(pair.itemName[0], 'R');  // never a fixed pair's name
    drawn.insert(pair.itemName);
  }
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_EQ(engine::WriteJson(*OnDisk("Map01_Match.json")->RandomMatchItemsList),
            engine::WriteJson(first));

  // Reopened, with more free names than slots: the same pairs, nothing written.
  console->Clear();
  controller->PreLoadSaveProgressData();
  controller->InitLevelInfo(&Level(0), GameType::Match, true);
  MapLevelMatchData again = Layout(2, 3);
  controller->SetMatchLevelInfo(names, again, 10);
  EXPECT_FALSE(console->ContainsSubstring("Change match Level"));
  EXPECT_EQ(engine::WriteJson(*controller->curProgressData->RandomMatchItemsList),
            engine::WriteJson(first));

  // A bundle that lost a drawn name, or a changed pair count, draws again.
  std::vector<std::string> fewer = names;
  std::erase(fewer, first[0].itemName);
  MapLevelMatchData lost = Layout(2, 3);
  controller->SetMatchLevelInfo(fewer, lost, 10);
  EXPECT_TRUE(console->ContainsSubstring("Change match Level:True::False"));
  console->Clear();
  controller->curProgressData->FindItemIndexList = std::vector<int32_t>{12, 1, 1};
  MapLevelMatchData grown = Layout(2, 4);
  controller->SetMatchLevelInfo(names, grown, 12);
  EXPECT_TRUE(console->ContainsSubstring("Change match Level:True::False"));
  console->Clear();
  MapLevelMatchData shrunk = Layout(2, 3);
  controller->SetMatchLevelInfo(names, shrunk, 10);
  EXPECT_TRUE(console->ContainsSubstring("Change match Level:True::True"));  // 12 went
  EXPECT_EQ(*controller->curProgressData->FindItemIndexList, (std::vector<int32_t>{1, 1}));

  // Fewer free names than slots: the extra slots go.
  MapLevelMatchData tight = Layout(2, 3);
  controller->curProgressData->RandomMatchItemsList->clear();
  controller->SetMatchLevelInfo({"F0", "F1", "R0"}, tight, 10);
  ASSERT_EQ(controller->curProgressData->RandomMatchItemsList->size(), 1u);
  EXPECT_EQ((*controller->curProgressData->RandomMatchItemsList)[0].itemName, "R0");
}

TEST_F(LevelProgressTest, CoinItemsAreTakenWhileTheirValuesFitTheTarget) {
  const std::map<std::string, int32_t> values = {{"c50", 50}, {"c100", 100}, {"c20", 20}};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed);
    std::vector<MapItemInfo> items;
    for (const char* name : {"c50", "c100", "c20", "nameless"}) {
      MapItemInfo item;
      item.ID = item.itemName = name;
      items.push_back(item);
    }
    const auto taken = controller->GetCoinItems(items, values, 120);
    // Walking the shuffled list by the rule gives exactly what was taken.
    int32_t left = 120, sum = 0;
    std::vector<std::string> expected;
    for (const MapItemInfo& item : items) {
      auto it = values.find(item.itemName);
      if (it == values.end() || it->second > left) continue;
      expected.push_back(item.itemName);
      sum += it->second;
      if (it->second == left) break;
      left -= it->second;
    }
    std::vector<std::string> got;
    for (const MapItemInfo& item : taken) got.push_back(item.itemName);
    EXPECT_EQ(got, expected);
    EXPECT_LE(sum, 120);
    EXPECT_TRUE(sum == 120 || sum == 70 || sum == 20 || sum == 100) << sum;
  }
  EXPECT_TRUE(console->ContainsSubstring("Coin item without a value: nameless"));
  // No target (0 or less) means 200.
  std::vector<MapItemInfo> many(10);
  for (auto& item : many) item.itemName = "c50";
  EXPECT_EQ(controller->GetCoinItems(many, values, 0).size(), 4u);
}

std::vector<MapItemInfo> Pickups(int single, int video) {
  std::vector<MapItemInfo> list;
  for (int i = 0; i < single + video; ++i) {
    MapItemInfo item;
    item.itemName = i < single ? "FindCoin_Single" : "FindCoin_Video";
    item.FindIndex = i + 1;
    list.push_back(item);
  }
  return list;
}

TEST_F(LevelProgressTest, FindCoinsComeOncePerRecordUnderTheDailyCap) {
  SetNow(2024, 3, 10, 12, 0, 0);
  controller->InitLevelInfo(&Level(0), GameType::Find, true);
  auto coins = Pickups(6, 5);
  controller->CheckFindCoinInfo(coins, false);
  auto& record = *controller->curProgressData;
  EXPECT_EQ(record.isHaveCoin, 1);
  ASSERT_EQ(record.ShowCoinItemIndexList->size(), 7u);  // 4 single and 3 video
  int single = 0;
  for (int32_t index : *record.ShowCoinItemIndexList) single += index <= 6 ? 1 : 0;
  EXPECT_EQ(single, 4);
  EXPECT_EQ(OnDisk("Map01_Find.json")->ShowCoinItemIndexList->size(), 7u);
  EXPECT_EQ(prefs().GetValueString(PrefsConstantVar::FindCoinDate, ""), "11/03/2024 04:00:00");

  // All collected: none again until the record is deleted.
  record.ShowCoinItemIndexList->clear();
  controller->CheckFindCoinInfo(coins, false);
  EXPECT_TRUE(record.ShowCoinItemIndexList->empty());

  // At the cap, a new level gets none and stays unchosen, so it is asked again next time.
  prefs().SetValueInt(PrefsConstantVar::FindCoinTimes, 5, false);
  controller->InitLevelInfo(&Level(1), GameType::Find, true);
  controller->CheckFindCoinInfo(coins, false);
  EXPECT_EQ(controller->curProgressData->isHaveCoin, 0);
  EXPECT_TRUE(controller->curProgressData->ShowCoinItemIndexList->empty());
  // The next day (past 04:00) the count starts again and the level gets its pickups.
  SetNow(2024, 3, 11, 4, 0, 1);
  controller->CheckFindCoinInfo(coins, false);
  EXPECT_EQ(controller->curProgressData->isHaveCoin, 1);
  EXPECT_EQ(prefs().GetValueInt(PrefsConstantVar::FindCoinTimes, -1), 0);
  EXPECT_EQ(prefs().GetValueString(PrefsConstantVar::FindCoinDate, ""), "12/03/2024 04:00:00");

  // A test level shows every pickup in list order.
  controller->InitLevelInfo(&Level(2), GameType::Find, true);
  controller->CheckFindCoinInfo(coins, true);
  EXPECT_EQ(controller->curProgressData->ShowCoinItemIndexList->size(), coins.size());
}

TEST_F(LevelProgressTest, TheFindCoinDayEndsAtTheNext0400) {
  struct Case {
    int h, mi, s;
    const char* end;
  } cases[] = {{3, 59, 59, "10/03/2024 04:00:00"},
               {0, 0, 0, "10/03/2024 04:00:00"},
               {4, 0, 0, "11/03/2024 04:00:00"},
               {23, 59, 59, "11/03/2024 04:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    SetNow(2024, 3, 10, c.h, c.mi, c.s);
    controller->RefreshFindCoinDate();
    EXPECT_EQ(prefs().GetValueString(PrefsConstantVar::FindCoinDate, ""), c.end);
  }
  // An unreadable stored day counts as over: a new day starts, the count at 0.
  prefs().SetValueString(PrefsConstantVar::FindCoinDate, "31/02/2024 99:00", false);
  prefs().SetValueInt(PrefsConstantVar::FindCoinTimes, 9, false);
  EXPECT_TRUE(controller->CanGenerateFindCoin());
  EXPECT_EQ(prefs().GetValueInt(PrefsConstantVar::FindCoinTimes, -1), 0);
  // Within the day the cap of the configuration (5 by default) holds.
  prefs().SetValueInt(PrefsConstantVar::FindCoinTimes, 4, false);
  EXPECT_TRUE(controller->CanGenerateFindCoin());
  prefs().SetValueInt(PrefsConstantVar::FindCoinTimes, 5, false);
  EXPECT_FALSE(controller->CanGenerateFindCoin());
}

TEST_F(LevelProgressTest, DeletionsGoByKeyAndNeverLeaveTheSaveFolder) {
  controller->InitLevelInfo(&Level(0), GameType::Find, true);
  controller->InitLevelInfo(&Level(0), GameType::Match, true);
  ASSERT_TRUE(fs::exists(cache() / "Map01_Find.json"));
  // A key without a record changes nothing on disk.
  std::ofstream(cache() / "Nothing.json") << "{}";
  controller->DelLevel("Nothing_A");
  EXPECT_TRUE(fs::exists(cache() / "Nothing.json"));

  controller->DelLevel("Map01_Find_A");  // the "_A" goes from the file name
  EXPECT_FALSE(fs::exists(cache() / "Map01_Find.json"));
  EXPECT_FALSE(controller->SaveLevelDic.contains("Map01_Find_A"));
  // The current (match) record goes with DelLevel(), but stays readable for the results.
  auto current = controller->curProgressData;
  controller->DelLevel();
  EXPECT_FALSE(fs::exists(cache() / "Map01_Match.json"));
  EXPECT_EQ(controller->curProgressData, current);

  // A key that is no plain file name never reaches a path outside.
  std::ofstream(data / "outside.json") << "{}";
  controller->SaveLevelDic.insert_or_assign("../outside",
                                            std::make_shared<SaveProgressLevelData>());
  controller->DelLevel("../outside");
  EXPECT_TRUE(fs::exists(data / "outside.json"));
  EXPECT_FALSE(controller->SaveLevelDic.contains("../outside"));

  // Lives out and revival of the cat level.
  controller->InitLevelInfo(nullptr, GameType::FindCat, true);
  auto cat = controller->DelCatLevelByLifeOut();
  ASSERT_TRUE(cat);
  EXPECT_FALSE(fs::exists(cache() / "CatLevel"));
  controller->ReviveCatLevel(cat, 3);
  EXPECT_EQ(controller->SaveLevelDic.at("CatLevel")->life, 3);
  EXPECT_TRUE(controller->needSaveFlag);
  controller->ReviveCatLevel(std::make_shared<SaveProgressLevelData>(), 1);  // already back
  EXPECT_EQ(controller->SaveLevelDic.at("CatLevel")->life, 3);
}

TEST_F(LevelProgressTest, FocusLossSavesOnlyWhatChangedSincePlayStarted) {
  controller->InitLevelInfo(&Level(0), GameType::Find, true);
  fs::remove(cache() / "Map01_Find.json");
  engine::Runtime::Get().SendFocus(false);
  EXPECT_FALSE(fs::exists(cache() / "Map01_Find.json"));  // nothing to save yet

  controller->StartLevel();
  controller->FindItem(3, 0);
  controller->ShowMiss();
  engine::Runtime::Get().SendFocus(true);  // focus gain does nothing
  EXPECT_FALSE(fs::exists(cache() / "Map01_Find.json"));
  engine::Runtime::Get().SendFocus(false);
  auto disk = OnDisk("Map01_Find.json");
  ASSERT_TRUE(disk);
  EXPECT_EQ(*disk->FindItemIndexList, (std::vector<int32_t>{3}));
  EXPECT_EQ(disk->isFirstMiss, 0);
  EXPECT_FALSE(controller->needSaveFlag);
}

TEST_F(LevelProgressTest, AFailedWriteIsLoggedAndTheRecordStaysForTheNextSave) {
  controller->InitLevelInfo(&Level(0), GameType::Find, true);
  // The file's place is taken by a folder that cannot be replaced.
  fs::remove(cache() / "Map01_Find.json");
  fs::create_directories(cache() / "Map01_Find.json" / "blocker");
  controller->FindItem(5, 0);
  controller->SaveLevelData();
  EXPECT_TRUE(console->ContainsSubstring("Map01_Find_A:Save Level InfoS Error:"));
  EXPECT_TRUE(fs::is_directory(cache() / "Map01_Find.json"));
  EXPECT_EQ(*controller->curProgressData->FindItemIndexList, (std::vector<int32_t>{5}));
  fs::remove_all(cache() / "Map01_Find.json");
  controller->SaveLevelData();
  EXPECT_EQ(*OnDisk("Map01_Find.json")->FindItemIndexList, (std::vector<int32_t>{5}));
}

}  // namespace
}  // namespace game
