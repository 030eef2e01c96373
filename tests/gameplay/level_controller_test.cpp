/*
 * Checks how saved progress is brought back into memory by one PreLoadSaveProgressData call, and
 * what happens when the stored data is damaged. Level records come from files in the
 * LevelCacheData folder, map records from the preference store under "Map_" keys. Each test lays
 * down its files and entries first, loads, and then compares the controller's dictionaries with
 * what is left in storage. The two sources treat broken text differently: a level file is deleted,
 * while a map entry is left as it was. File names built from table rows must stay inside the save
 * folder.
 */
#include "gameplay/level_controller.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/data/json.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "tests/support/store_fixture.h"

namespace game {
namespace {

using engine::LogChannel;

// The demo tables over an empty data folder; files and store entries are laid down per test.
class LevelControllerTest : public testing_support::DemoTablesTest {
 protected:
  void SetUp() override {
    DemoTablesTest::SetUp();
    // Tests index the first rows of both lists directly, so empty tables stop the test here with a
    // clear failure.
    ASSERT_FALSE(DataManager::GetLevelDataList().empty());
    ASSERT_FALSE(DataManager::GetPremiumLevelDataList().empty());
    // Opening a file for writing does not create its folder, so the save folder has to exist
    // before a test calls Write.
    std::filesystem::create_directories(cache());
    controller = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
    // Cleared last, so that the tests see only lines logged after the set-up.
    console->Clear();
  }
  std::filesystem::path cache() const { return data / "LevelCacheData"; }
  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Gives the shared table row itself and not a copy; at() throws if the tables hold fewer rows.
  LevelData& Level(size_t i) { return *DataManager::GetLevelDataList().at(i); }
  PlayerprefsManager& Prefs() { return prefs(); }

  LevelController* controller = nullptr;
};

TEST_F(LevelControllerTest, ReadsBackLevelFilesAndMapRecords) {
  LevelData& first = Level(0);
  LevelData& premium = *DataManager::GetPremiumLevelDataList().at(0);
  // The file names below are spelled out by hand and depend on this table value.
  ASSERT_EQ(first.mFindDataAsset, "Map01_Find_A");

  SaveProgressLevelData find;
  // Deliberately out of order, so a load that sorted the indices would be noticed.
  find.FindItemIndexList = std::vector<int32_t>{7, 3, 12};
  find.ShowCoinItemIndexList = std::vector<int32_t>{21, 4};
  find.FindMissionItemIndexList.reset();  // written as null, read back absent
  find.AllCount = 40;
  find.AllTime = INT_MIN;
  find.isHaveCoin = 1;
  find.life = 5;
  find.isFirstMiss = 0;
  const std::string findText = engine::WriteJson(find);
  // The "_A" variant's save drops the suffix.
  Write(cache() / "Map01_Find.json", findText);

  SaveProgressLevelData match;
  MatchItemPairData pair;
  pair.itemName = "Cup";
  pair.item1.posAndrota = {1.5f, -2.25f, 90};
  pair.item2.sortOrder = 3;
  match.RandomMatchItemsList = std::vector<MatchItemPairData>{pair};
  match.FindItemIndexList = std::vector<int32_t>{1, 1};
  Write(cache() / first.SaveMatchDataAsset(), engine::WriteJson(match));

  SaveProgressLevelData cat;
  cat.life = 2;
  // The cat level belongs to no map and has one file with a fixed name and no extension.
  Write(cache() / "CatLevel", engine::WriteJson(cat));

  Prefs().SetValueString("Map_" + premium.MapName,
                         R"({"FindLevel":2,"MatchLevel":1,"CoinLevel":0,"isUnlocked":true})", true);

  controller->PreLoadSaveProgressData();

  auto savedFind = controller->GetSaveLevelData(first, GameType::Find);
  ASSERT_TRUE(savedFind);
  EXPECT_EQ(engine::WriteJson(*savedFind), findText);  // same lists, order and numbers
  EXPECT_FALSE(savedFind->FindMissionItemIndexList.has_value());
  EXPECT_EQ(savedFind->AllTime, INT_MIN);
  // The dictionary key keeps the "_A" that the file name drops, and the lookup hands out the very
  // same shared object, not a copy.
  EXPECT_EQ(controller->SaveLevelDic.at("Map01_Find_A"), savedFind);

  auto savedMatch = controller->GetSaveLevelData(first, GameType::Match);
  ASSERT_TRUE(savedMatch && savedMatch->RandomMatchItemsList);
  ASSERT_EQ(savedMatch->RandomMatchItemsList->size(), 1u);
  EXPECT_EQ((*savedMatch->RandomMatchItemsList)[0].itemName, "Cup");
  EXPECT_EQ((*savedMatch->RandomMatchItemsList)[0].item1.posAndrota.ToString(), "[1.5, -2.25, 90]");
  EXPECT_EQ((*savedMatch->RandomMatchItemsList)[0].item2.sortOrder, 3);
  EXPECT_FALSE(controller->GetSaveLevelData(first, GameType::Coin));
  // A null level stands for the cat level, whose record was saved with 2 lives.
  ASSERT_TRUE(controller->GetSaveLevelData(nullptr));
  EXPECT_EQ(controller->GetSaveLevelData(nullptr)->life, 2);
  // Find and match of the first map plus the cat level make 3.
  EXPECT_EQ(controller->SaveLevelDic.size(), 3u);  // nothing for levels without files

  // Every map gets a record: the stored one, or all zeros for a map never played.
  EXPECT_EQ(controller->ALLMapInfo.MapInfo.size(),
            DataManager::GetLevelDataList().size() + DataManager::GetPremiumLevelDataList().size());
  EXPECT_EQ(controller->GetMapInfo(premium), (SingleMapInfo{2, 1, 0, true}));
  EXPECT_EQ(controller->GetMapInfo(first), SingleMapInfo{});
  EXPECT_TRUE(console->Lines(LogChannel::Error).empty());

  // A second load starts over from what is stored, not from memory.
  controller->SaveLevelDic.clear();
  // With the cat file gone, the reload must find 2 records, not 3.
  std::filesystem::remove(cache() / "CatLevel");
  controller->PreLoadSaveProgressData();
  EXPECT_EQ(controller->SaveLevelDic.size(), 2u);
  EXPECT_FALSE(controller->GetSaveLevelData(nullptr));
}

TEST_F(LevelControllerTest, SavedMapRecordIsStoredAndReadAgain) {
  LevelData& first = Level(0);
  controller->PreLoadSaveProgressData();
  controller->SaveMapInfo(first, SingleMapInfo{1, 0, 0, true});
  // SaveMapInfo puts the record into the preference store itself, with no separate save call.
  EXPECT_EQ(Prefs().GetValueString("Map_" + first.MapName, ""),
            R"({"FindLevel":1,"MatchLevel":0,"CoinLevel":0,"isUnlocked":true})");
  // Emptied so that the record compared below can only have come from the store.
  controller->ALLMapInfo.MapInfo.clear();
  controller->PreLoadSaveProgressData();
  EXPECT_EQ(controller->GetMapInfo(first), (SingleMapInfo{1, 0, 0, true}));

  // A map the tables do not name gets a fresh record that is not entered.
  LevelData unknown;
  unknown.MapName = "NoSuchMap";
  EXPECT_EQ(controller->GetMapInfo(unknown), SingleMapInfo{});
  EXPECT_FALSE(controller->ALLMapInfo.MapInfo.contains("NoSuchMap"));
}

TEST_F(LevelControllerTest, UnparsableLevelFileIsDeletedAndTheLevelStartsEmpty) {
  LevelData& first = Level(0);
  // Each text fails in its own way: cut off, a list at the top, text for a number, a number above
  // the 32-bit limit of 2147483647, an object for a list, and a bare null.
  const std::vector<std::string> broken = {"{\"AllTime\":",
                                           "[1,2,3]",
                                           "{\"AllTime\":\"ten\"}",
                                           "{\"AllTime\":99999999999}",
                                           "{\"FindItemIndexList\":{}}",
                                           "null"};
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    // Without this, messages from the text before could satisfy the checks of this round.
    console->Clear();
    // Both files are written anew for every text, because each load deletes them.
    Write(cache() / "Map01_Find.json", text);
    Write(cache() / "CatLevel", text);
    controller->PreLoadSaveProgressData();

    EXPECT_FALSE(controller->GetSaveLevelData(first, GameType::Find));
    EXPECT_FALSE(controller->GetSaveLevelData(nullptr));
    EXPECT_FALSE(std::filesystem::exists(cache() / "Map01_Find.json"));
    EXPECT_FALSE(std::filesystem::exists(cache() / "CatLevel"));
    EXPECT_TRUE(console->ContainsSubstring("Map01_Find.json did not parse and was deleted"));
    EXPECT_TRUE(console->ContainsSubstring("CatLevel did not parse and was deleted"));
    // A bare null is well-formed JSON that holds no record, so the parse error lines are asked for
    // only with the other texts.
    if (text != "null") {
      EXPECT_TRUE(console->ContainsSubstring("Source: read save find Level"));
      EXPECT_TRUE(console->ContainsSubstring("Source: read save Cat Level"));
    }
  }
}

TEST_F(LevelControllerTest, UnparsableMapRecordReadsAsNewAndIsLeftStored) {
  LevelData& first = Level(0);
  const std::string key = "Map_" + first.MapName;
  Prefs().SetValueString(key, "{\"FindLevel\":true", true);
  controller->PreLoadSaveProgressData();
  EXPECT_EQ(controller->GetMapInfo(first), SingleMapInfo{});
  // The map is named in the tables, so its zeroed record is entered, unlike that of an unknown
  // map.
  EXPECT_TRUE(controller->ALLMapInfo.MapInfo.contains(first.MapName));
  EXPECT_TRUE(console->ContainsSubstring("Source: read Map info"));
  // The damaged text stays in the store exactly as written; loading neither removes nor overwrites
  // it.
  EXPECT_EQ(Prefs().GetValueString(key, ""), "{\"FindLevel\":true");
}

TEST_F(LevelControllerTest, UnsafeLayoutNamesNeverReachOutsideTheSaveFolder) {
  // Broken files where an unchecked name would lead: read, they would be deleted.
  Write(data / "outside.json", "{broken");
  Write(data / "outside", "{broken");
  std::filesystem::create_directories(cache() / "sub");
  Write(cache() / "sub" / "inner.json", "{broken");
  // Covers parent folders, a subfolder, an absolute path and backslashes. With its suffix dropped
  // and ".json" added, "../outside_A" would lead from the save folder to outside.json in the data
  // folder.
  const std::vector<std::string> names = {"../outside_A", "../outside", "sub/inner",
                                          "/outside",     "..",         "a\\..\\..\\outside"};
  // Copied before the loop, since the loop replaces both of these rows.
  const std::string firstMap = Level(0).MapName, secondMap = Level(1).MapName;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // Fresh rows: the save names are worked out once per row.
    auto findRow = std::make_shared<LevelData>();
    // The map names stay real ones, so only the layout name is out of the ordinary. One row
    // carries it for find and the other for match, which tries both kinds of save file.
    findRow->MapName = firstMap;
    findRow->mFindDataAsset = name;
    auto matchRow = std::make_shared<LevelData>();
    matchRow->MapName = secondMap;
    matchRow->mMatchDataAsset = name;
    // The manager's own list: its rows are shared with every caller.
    auto& rows = const_cast<RowList<LevelData>&>(DataManager::GetLevelDataList());
    rows[0] = findRow;
    rows[1] = matchRow;

    controller->PreLoadSaveProgressData();
    // A refused name leaves no record under its key either.
    EXPECT_FALSE(controller->SaveLevelDic.contains(name));
    EXPECT_TRUE(std::filesystem::exists(data / "outside.json"));
    EXPECT_TRUE(std::filesystem::exists(data / "outside"));
    EXPECT_TRUE(std::filesystem::exists(cache() / "sub" / "inner.json"));
  }
}

}  // namespace
}  // namespace game
