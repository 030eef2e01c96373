/*
 * The tests drive CollectController through its public calls and check the places where its state
 * ends up: its own fields, the prefs keys for the box chain, and a JSON file that maps collected
 * IDs to a state number. A launch is played by placing a controller and calling
 * PreLoadSaveProgressData, so stored state must be set up before that call. Collecting an item or
 * earning a cat adds an entry to the map and raises one shared counter, and that counter decides
 * when a box is due. PayAndClaimBox then moves the chain on by one box per call, and the red dot
 * follows through a static callback.
 */
#include "menu/collect_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/user_infor.h"
#include "tests/menu/menu_save_fixture.h"
#include "tests/support/killed_child.h"

namespace game {
namespace {

using K = PrefsConstantVar;
const char* const kFile = "LevelCacheData/Collect/CollectSaveData";
// Where the controller copies a save file it could not parse, just before the first write replaces
// the original.
const char* const kBad = "LevelCacheData/Collect/CollectSaveData.bad";

class CollectControllerTest : public MenuSaveTest {
 protected:
  void SetUp() override {
    MenuSaveTest::SetUp();
    // The callback is static and captures this fixture, so TearDown has to clear it; otherwise a
    // later call would push into a destroyed vector.
    CollectController::UpdateCollectRedPoint = [this](bool show) { dots.push_back(show); };
  }
  void TearDown() override {
    CollectController::UpdateCollectRedPoint = nullptr;
    MenuSaveTest::TearDown();
  }
  // Plays one launch: whatever is in the prefs and the save file at this moment is what the
  // controller starts from.
  CollectController* Start() {
    auto* collect = Place<CollectController>();
    collect->PreLoadSaveProgressData();
    return collect;
  }
  // Collects the first `n` collectibles of the table.
  void CollectItems(CollectController* collect, int n) {
    // The walk restarts at the top of the table on each call, so items collected earlier use up
    // part of n again without raising the controller's count. After a call with 5, a call with 16
    // adds only 11 new ones.
    for (const auto& item : DataManager::GetItemDataList()) {
      if (n == 0) return;
      if (item->getItemType() == ItemType::CollectItem && collect->OnCollect(item.get()) != nullptr)
        ++boxesNamed;
      // Counts down for a collectible even when OnCollect returned no box, because n limits the
      // items tried, not the boxes reached.
      if (item->getItemType() == ItemType::CollectItem) --n;
    }
  }

  std::vector<bool> dots;  // the red dot as the menu was told
  // Number of OnCollect calls that returned a box, which happens when the count reaches a box's
  // target.
  int boxesNamed = 0;
};

TEST_F(CollectControllerTest, FirstStartTakesTheFirstBoxAndWritesNoFile) {
  auto* collect = Place<CollectController>();
  // The instance is already registered once the component is placed, before any progress is
  // loaded.
  EXPECT_EQ(CollectController::Instance(), collect);
  collect->PreLoadSaveProgressData();

  ASSERT_TRUE(collect->curBoxData);
  EXPECT_EQ(collect->curBoxData->ID, "1");
  // The choice of the first box is stored at once, not only when something is collected.
  EXPECT_EQ(prefs().GetValueString(K::CollectBoxDataID, ""), "1");
  EXPECT_EQ(collect->curSliderNum, 0);
  EXPECT_FALSE(collect->IsCompleteBox);
  EXPECT_FALSE(collect->NeedClaimBox);
  EXPECT_TRUE(collect->SaveCollectDic.empty());
  EXPECT_EQ(collect->CollectBoxList.size(), 4u);
  ASSERT_TRUE(collect->curCatCollectData);  // cat level starts at 1
  EXPECT_EQ(collect->curCatCollectData->ID, "cat1");

  // Saving an empty map still creates the folder, as the last check shows.
  collect->SaveData();  // nothing collected: no file
  EXPECT_FALSE(engine::Files::Exists(data.path() / kFile));
  EXPECT_TRUE(engine::Files::Exists(data.path() / "LevelCacheData/Collect"));
}

TEST_F(CollectControllerTest, StoredStateIsReadBack) {
  auto* collect = Place<CollectController>();
  collect->SaveCollectDic.insert_or_assign("coll_rose", 2);
  collect->SaveCollectDic.insert_or_assign("cat1", 1);
  collect->SaveData();
  // Entries are written in the order they were inserted, not sorted: coll_rose stays ahead of
  // cat1.
  EXPECT_EQ(ReadFile(kFile), R"({"coll_rose":2,"cat1":1})");

  prefs().SetValueString(K::CollectBoxDataID, "2", false);
  prefs().SetValueInt(K::CollectBoxSliderNum, 5, false);
  // Level 8 lies in cat3's range of 7 up to but not including 11, so the reload below has to pick
  // cat3.
  UserInfor::SetCatLevel(8);
  // Emptied so that the states checked below can only have come from the file.
  collect->SaveCollectDic = {};
  collect->PreLoadSaveProgressData();

  EXPECT_EQ(collect->GetItemState("coll_rose"), 2);
  EXPECT_EQ(collect->GetItemState("cat1"), 1);
  EXPECT_EQ(collect->GetItemState("never"), 0);
  EXPECT_EQ(collect->curBoxData->ID, "2");
  EXPECT_EQ(collect->curSliderNum, 5);
  EXPECT_TRUE(collect->NeedClaimBox);  // the count reached box 2's target
  ASSERT_TRUE(collect->curCatCollectData);
  EXPECT_EQ(collect->curCatCollectData->ID, "cat3");

  UserInfor::SetCatLevel(11);  // past the last cat
  collect->InitCatInfo();
  EXPECT_FALSE(collect->curCatCollectData);
}

TEST_F(CollectControllerTest, UnparsableFileStartsEmptyAndIsLogged) {
  // One text for each way to fail: JSON that is cut off, a valid array where an object is needed,
  // and an object whose value is not a number.
  for (const char* text : {"{\"coll_rose\":", "[1,2]", "{\"coll_rose\":\"two\"}"}) {
    SCOPED_TRACE(text);
    WriteFile(kFile, text);
    // Log lines of the previous round would otherwise satisfy the checks of this one.
    console->Clear();
    auto* collect = Place<CollectController>();
    collect->PreLoadSaveProgressData();
    EXPECT_TRUE(collect->SaveCollectDic.empty());
    EXPECT_TRUE(console->ContainsSubstring("Source: read save collect info from JSON: "));
    EXPECT_TRUE(console->ContainsSubstring("Collect info Read File Error:"));
    EXPECT_EQ(ReadFile(kFile), text);  // kept until the next write replaces it
    // The box chain still loads.
    EXPECT_EQ(collect->curBoxData->ID, "1");
    // The first write copies the damaged file aside; later writes leave the copy alone.
    EXPECT_EQ(ReadFile(kBad), "<missing>");
    // The failed load left the map empty, so this write holds just the new item and the damaged
    // text survives only in the copy.
    collect->OnCollect(DataManager::GetItemDataById("4003").get());
    EXPECT_EQ(ReadFile(kBad), text);
    EXPECT_EQ(ReadFile(kFile), R"({"4003":1})");
    collect->OnCollect(DataManager::GetItemDataById("4004").get());
    EXPECT_EQ(ReadFile(kBad), text);
    // The next round expects no copy at its start. The prefs are not reset between rounds, but box
    // 1 stays current because nothing is claimed here.
    engine::Files::Delete(data.path() / kBad);
    engine::Destroy(collect->gameObject());
    Frames(1);
  }
}

TEST_F(CollectControllerTest, NullOrEmptyFileStartsEmptyWithoutError) {
  // Both texts count as "nothing saved yet", unlike the array in the test above, which is reported
  // as an error.
  for (const char* text : {"null", ""}) {
    WriteFile(kFile, text);
    auto* collect = Place<CollectController>();
    collect->PreLoadSaveProgressData();
    EXPECT_TRUE(collect->SaveCollectDic.empty());
    EXPECT_FALSE(console->ContainsSubstring("Collect info Read File Error:"));
    engine::Destroy(collect->gameObject());
    Frames(1);
  }
}

// Boxes of the demo table: 1 (0..2], 2 (2..5], 3 (5..8], 4 (8..11].
TEST_F(CollectControllerTest, SavedBoxMissingFromTheTableIsPlacedByTheCount) {
  struct Case {
    int32_t count;
    const char* box;
    bool keysWritten;
  };
  // The start of a range is excluded and its end included: 2 still belongs to box 1 and 3 is the
  // first count of box 2. Counts 0 and 40 fall in no range, so the last box is used, the stored ID
  // stays "gone" and the complete flag stays set. A match instead stores the box found and clears
  // the flag.
  for (const Case& c : {Case{0, "4", false}, Case{2, "1", true}, Case{3, "2", true},
                        Case{11, "4", true}, Case{40, "4", false}}) {
    SCOPED_TRACE(c.count);
    prefs().SetValueString(K::CollectBoxDataID, "gone", false);
    prefs().SetValueInt(K::CollectBoxSliderNum, c.count, false);
    prefs().SetValueBool(K::CollectBoxComplete, true, false);
    auto* collect = Place<CollectController>();
    collect->PreLoadSaveProgressData();
    EXPECT_EQ(collect->curBoxData->ID, c.box);
    EXPECT_EQ(prefs().GetValueString(K::CollectBoxDataID, ""), c.keysWritten ? c.box : "gone");
    EXPECT_EQ(collect->IsCompleteBox, !c.keysWritten);
    engine::Destroy(collect->gameObject());
    Frames(1);
  }
}

TEST_F(CollectControllerTest, CompleteChainReopensOnlyWhenABoxFollows) {
  auto* collect = Place<CollectController>();
  // Box 3 claimed as the last one, then box 4 was added behind it.
  prefs().SetValueString(K::CollectBoxDataID, "3", false);
  prefs().SetValueInt(K::CollectBoxSliderNum, 8, false);
  prefs().SetValueBool(K::CollectBoxComplete, true, false);
  // Box 3 has a follower, so loading steps on to box 4 and clears the complete flag both in memory
  // and in the prefs.
  collect->PreLoadSaveProgressData();
  EXPECT_EQ(collect->curBoxData->ID, "4");
  EXPECT_FALSE(collect->IsCompleteBox);
  EXPECT_EQ(prefs().GetValueString(K::CollectBoxDataID, ""), "4");
  // The default is true, so a missing key would fail here; false must really have been stored.
  EXPECT_FALSE(prefs().GetValueBool(K::CollectBoxComplete, true));
  EXPECT_FALSE(collect->NeedClaimBox);  // 8 of 11

  // The real last box: the chain stays complete and nothing is due.
  prefs().SetValueInt(K::CollectBoxSliderNum, 11, false);
  prefs().SetValueBool(K::CollectBoxComplete, true, false);
  collect->PreLoadSaveProgressData();
  EXPECT_EQ(collect->curBoxData->ID, "4");
  EXPECT_TRUE(collect->IsCompleteBox);
  // The count equals box 4's target of 11, yet the complete flag keeps the box from being due a
  // second time.
  EXPECT_FALSE(collect->NeedClaimBox);
}

// No preload is called here: the groups are built from the item table when the controller is
// created and do not depend on saved progress.
TEST_F(CollectControllerTest, CollectiblesAreGroupedByTypeAtCreation) {
  auto* collect = Place<CollectController>();
  size_t total = 0;
  for (const auto& [type, items] : collect->AllCollectData) {
    for (const auto& item : items) {
      EXPECT_EQ(item->getItemType(), ItemType::CollectItem);
      EXPECT_EQ(item->mCollectType, type);
    }
    total += items.size();
  }
  size_t expected = 0;
  for (const auto& item : DataManager::GetItemDataList()) {
    // The comparison adds 1 for a collectible and 0 for anything else. Equal totals show that no
    // collectible was left out of the groups or put in twice.
    expected += item->getItemType() == ItemType::CollectItem;
  }
  // Guards against a table without collectibles, where the other checks would pass without testing
  // anything.
  EXPECT_GT(expected, 0u);
  EXPECT_EQ(total, expected);
}

TEST_F(CollectControllerTest, EachCollectibleCountsOnceAndReachingABoxTargetNamesTheBox) {
  auto* collect = Place<CollectController>();
  collect->PreLoadSaveProgressData();
  auto item = [](const char* id) { return DataManager::GetItemDataById(id).get(); };
  EXPECT_FALSE(collect->OnCollect(item("4001")));  // 1 of box 1's 2
  EXPECT_FALSE(collect->OnCollect(item("4001")));  // again: nothing
  EXPECT_FALSE(collect->OnCollect(item("1001")));  // coins are no collectible
  EXPECT_FALSE(collect->OnCollect(nullptr));
  // Of the four calls above only the first counted; the repeat, the coins and the null pointer
  // changed nothing.
  EXPECT_EQ(collect->curSliderNum, 1);
  // The second item brings the count to box 1's target of 2, so this call returns the box instead
  // of null.
  auto box = collect->OnCollect(item("4002"));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->ID, "1");
  EXPECT_TRUE(collect->NeedClaimBox);
  EXPECT_EQ(prefs().GetValueInt(K::CollectBoxSliderNum, 0), 2);
  EXPECT_EQ(collect->GetItemState("4002"), 1);
  // The value 1 means found but not yet looked at; it becomes 2 once the item is marked as seen.
  EXPECT_EQ(engine::Files::ReadText(data.path() / kFile).value_or(""), R"({"4001":1,"4002":1})");
}

// Cats of the demo table: cat1 levels [1, 4), cat2 [4, 7), cat3 [7, 11), the last.
TEST_F(CollectControllerTest, ACatCountsOnceAndTheNextCatFollows) {
  auto* collect = Start();
  ASSERT_EQ(collect->curCatCollectData->ID, "cat1");
  UserInfor::SetCatLevel(3);  // level 2 won: not the target yet
  EXPECT_FALSE(collect->CheckCollectCat());
  EXPECT_EQ(collect->curCatCollectData->ID, "cat1");

  UserInfor::SetCatLevel(4);  // level 3 won: cat1 earned
  // One call does the whole step: it records cat1, raises the box count, stores both and moves on
  // to cat2.
  EXPECT_TRUE(collect->CheckCollectCat());
  EXPECT_EQ(collect->GetItemState("cat1"), 1);
  EXPECT_EQ(collect->curSliderNum, 1);
  EXPECT_EQ(prefs().GetValueInt(K::CollectBoxSliderNum, 0), 1);
  EXPECT_EQ(ReadFile(kFile), R"({"cat1":1})");
  EXPECT_EQ(collect->curCatCollectData->ID, "cat2");

  // cat2 already in the album (earned on another device, say): not counted again, but the
  // next cat still comes.
  collect->SaveCollectDic.insert_or_assign("cat2", 2);
  UserInfor::SetCatLevel(7);
  // The result says that the current cat's target was reached, not that the count rose: it is true
  // here while the count stays at 1.
  EXPECT_TRUE(collect->CheckCollectCat());
  EXPECT_EQ(collect->curSliderNum, 1);
  EXPECT_EQ(collect->curCatCollectData->ID, "cat3");

  UserInfor::SetCatLevel(11);
  EXPECT_TRUE(collect->CheckCollectCat());
  EXPECT_FALSE(collect->curCatCollectData);  // after the last cat: none
  EXPECT_FALSE(collect->CheckCollectCat());
  // Only cat1 and cat3 were counted, because cat2 was already in the map.
  EXPECT_EQ(collect->curSliderNum, 2);

  // A replayed level names the cat of its range; the current cat stays.
  CatLevelData level;
  // The lookup goes by the level's ID alone and works even though there is no current cat any
  // more. Level 3 is the last of cat1 and level 4 the first of cat2.
  for (auto [id, cat] : {std::pair{1, "cat1"}, {3, "cat1"}, {4, "cat2"}, {10, "cat3"}}) {
    level.ID = id;
    ASSERT_TRUE(collect->GetLevelCatData(level));
    EXPECT_EQ(collect->GetLevelCatData(level)->ID, cat);
  }
  level.ID = 11;
  EXPECT_FALSE(collect->GetLevelCatData(level));
  EXPECT_FALSE(collect->curCatCollectData);
}

// Boxes: 1 (0..2], 2 (2..5], 3 (5..8], 4 (8..11], the last.
TEST_F(CollectControllerTest, TheChainPaysEachBoxOnceInOrderAndEndsAfterTheLast) {
  auto* collect = Start();
  std::vector<std::string> paid;
  auto pay = [&](const CollectBoxData& box) {
    // The claim follows the payment: the box is still current while it pays.
    EXPECT_EQ(collect->curBoxData->ID, box.ID);
    paid.push_back(box.ID);
  };
  EXPECT_FALSE(collect->PayAndClaimBox(pay));  // nothing due
  CollectItems(collect, 5);                    // boxes 1 and 2 reached
  // Box 1 was named at count 2 and box 2 at count 5, although box 1 was still unclaimed. OnCollect
  // therefore names the box whose target was just reached, not the current one.
  EXPECT_EQ(boxesNamed, 2);
  EXPECT_TRUE(collect->NeedClaimBox);
  EXPECT_TRUE(dots.back());

  // A call pays a single box even when two are due, so a caller that wants them all has to repeat
  // it.
  EXPECT_TRUE(collect->PayAndClaimBox(pay));
  EXPECT_EQ(collect->curBoxData->ID, "2");
  EXPECT_EQ(prefs().GetValueString(K::CollectBoxDataID, ""), "2");
  EXPECT_TRUE(collect->NeedClaimBox);  // 5 of 5: the second is due too
  EXPECT_TRUE(collect->PayAndClaimBox(pay));
  EXPECT_FALSE(collect->NeedClaimBox);
  EXPECT_FALSE(dots.back());
  EXPECT_FALSE(collect->PayAndClaimBox(pay));
  EXPECT_EQ(paid, (std::vector<std::string>{"1", "2"}));

  CollectItems(collect, 16);  // every collectible, then the cats
  for (int32_t level : {4, 7, 11}) {
    UserInfor::SetCatLevel(level);
    collect->CheckCollectCat();
  }
  // The 16 collectibles plus 3 cats. This is past the last target of 11, so boxes 3 and 4 are both
  // due.
  EXPECT_EQ(collect->curSliderNum, 19);
  while (collect->PayAndClaimBox(pay)) {
  }
  EXPECT_EQ(paid, (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_TRUE(collect->IsCompleteBox);
  EXPECT_TRUE(prefs().GetValueBool(K::CollectBoxComplete, false));
  // The last box stays current after its claim; only the complete flag tells a finished chain from
  // one still waiting on box 4.
  EXPECT_EQ(collect->curBoxData->ID, "4");
  EXPECT_FALSE(collect->NeedClaimBox);
  EXPECT_FALSE(dots.back());

  // The next launch keeps the chain complete.
  collect->PreLoadSaveProgressData();
  EXPECT_TRUE(collect->IsCompleteBox);
  EXPECT_FALSE(collect->NeedClaimBox);
  EXPECT_EQ(collect->GetItemState("4016"), 1);
}

// A crash right after the claim loses the box and its coins together, never one of the two.
TEST_F(CollectControllerTest, APaidBoxAndItsClaimLandInOneCommit) {
  auto* collect = Start();
  CollectItems(collect, 2);
  UserInfor::SetCoin(10);
  // The starting state has to be on disk before the child is killed, since the checks read the
  // file.
  Frames(1);  // committed
  // The order matters: the round without a finished frame leaves the file as it was, while the
  // second one changes it. The child's changes do not reach this process, so both rounds start
  // from box 1 and 10 coins.
  for (bool frameEnded : {false, true}) {
    testing_support::InKilledChild([&] {
      collect->PayAndClaimBox(
          [](const CollectBoxData&) { UserInfor::SetCoin(UserInfor::Coin() + 50); });
      if (frameEnded) Frames(1);
    });
    // What the disk holds now, as the next launch would read it.
    engine::KeyValueStore stored(engine::KeyValueStore::Shared().File());
    EXPECT_EQ(stored.GetInt(K::Coin, -1), frameEnded ? 60 : 10) << frameEnded;
    EXPECT_EQ(stored.GetString(K::CollectBoxDataID, ""), frameEnded ? "2" : "1") << frameEnded;
  }
}

TEST_F(CollectControllerTest, WithoutTheMenuTheRedDotIsMissedOnceInTheLog) {
  CollectController::UpdateCollectRedPoint = nullptr;
  PVLog::SetLogLevel(PVLog::Level::DEBUG);
  auto* collect = Start();
  CollectItems(collect, 2);
  EXPECT_TRUE(collect->NeedClaimBox);
  int lines = 0;
  for (const auto& [channel, line] : console->Lines())
    lines += line.find("no collection button for the red dot") != std::string::npos;
  // One line in total, however often the controller tries to update the dot during the launch and
  // the two collects.
  EXPECT_EQ(lines, 1);
}

using CollectTablesTest = CollectControllerTest;

TEST_F(CollectTablesTest, AnEmptyBoxTableOrAMissingNextBoxEndsTheChain) {
  // Only the header row, so there is no box to start from.
  UseTables({{"CollectBoxData", "*,ID,mStart,mTarget,mBox,rewardItemid,rewardCount,NextID\n"}});
  auto* collect = Start();
  EXPECT_FALSE(collect->curBoxData);
  CollectItems(collect, 3);
  EXPECT_FALSE(collect->NeedClaimBox);
  // Requires that the dot was reported and that the last report was off. Testing empty() first
  // keeps back() from being called on an empty vector.
  EXPECT_FALSE(dots.empty() || dots.back());
  int pays = 0;
  EXPECT_FALSE(collect->PayAndClaimBox([&](const CollectBoxData&) { ++pays; }));
  EXPECT_EQ(pays, 0);
  engine::Destroy(collect->gameObject());
  Frames(1);

  // Box 2 names a box the table lacks: after it, the chain is complete.
  UseTables({{"CollectBoxData",
              "*,ID,mStart,mTarget,mBox,rewardItemid,rewardCount,NextID\n"
              "*,1,0,1,1,1001,10,2\n*,2,1,2,2,1001,20,9\n"}});
  collect = Start();
  CollectItems(collect, 2);
  EXPECT_TRUE(collect->PayAndClaimBox([&](const CollectBoxData&) { ++pays; }));
  // Box 2 is still paid in full although its NextID 9 has no row; the gap only matters when the
  // chain tries to move on.
  EXPECT_TRUE(collect->PayAndClaimBox([&](const CollectBoxData&) { ++pays; }));
  EXPECT_EQ(pays, 2);
  EXPECT_TRUE(collect->IsCompleteBox);
  EXPECT_TRUE(console->ContainsSubstring("box 2 names a missing next box 9"));
  EXPECT_FALSE(collect->PayAndClaimBox([&](const CollectBoxData&) { ++pays; }));
  EXPECT_EQ(pays, 2);
  EXPECT_FALSE(dots.back());
}

// Items and cats share one map keyed by ID, so with a common ID, collecting the one would also
// mark the other as found.
TEST_F(CollectTablesTest, AnItemSharingACatsIdIsLoggedAtLaunch) {
  UseTables({{"CatCollectData",
              "*,ID,mNameID,mDesID,mPic,mStartLevel,mTargetLevel,NextID\n"
              "*,4002,5800001,5800002,cat_1,1,4,\n"}});
  Start();
  EXPECT_TRUE(console->ContainsSubstring("item 4002 has the ID of a cat"));
  EXPECT_FALSE(console->ContainsSubstring("item 4001 has the ID"));
}

TEST_F(CollectControllerTest, SeenMarksTurnNewIntoSeenWithOneSave) {
  auto* collect = Start();
  const auto& flowers = collect->GetItemsByType(static_cast<int32_t>(CollectType::Flowers));
  // Has to be an ASSERT, because flowers[0] is used below.
  ASSERT_EQ(flowers.size(), 2u);  // 4001 and 4009
  EXPECT_TRUE(collect->GetItemsByType(42).empty());
  EXPECT_FALSE(collect->IsHaveNewByType(1));
  collect->OnCollect(flowers[0].get());
  UserInfor::SetCatLevel(4);
  collect->CheckCollectCat();
  EXPECT_TRUE(collect->IsHaveNewByType(1));
  EXPECT_TRUE(collect->IsShowNew(*flowers[0]));
  EXPECT_FALSE(collect->IsHaveNewByType(2));
  // Cats are not in the item table, but their type can be asked for in the same way and answers
  // from the cats' own entries.
  EXPECT_TRUE(collect->IsHaveNewByType(static_cast<int32_t>(CollectType::Cat)));

  // Turns 1 into 2 in memory and returns whether anything changed; saving is left to the caller.
  EXPECT_TRUE(collect->ReadItemState("4001"));
  EXPECT_FALSE(collect->ReadItemState("4001"));          // already seen
  EXPECT_FALSE(collect->ReadItemState("4002"));          // never found
  EXPECT_EQ(ReadFile(kFile), R"({"4001":1,"cat1":1})");  // not saved yet
  // Saves after going through the list, which also writes the earlier change to 4001. The unknown
  // ID gets no entry.
  collect->ReadAllItems({"4001", "cat1", "never"});
  EXPECT_EQ(ReadFile(kFile), R"({"4001":2,"cat1":2})");
  EXPECT_FALSE(collect->IsHaveNewByType(1));
  EXPECT_FALSE(collect->IsHaveNewByType(9));
  collect->SaveCollectDic.insert_or_assign("4009", 1);
  // Unlike ReadItemState, this one writes the file itself.
  collect->ReadSingleItem("4009");
  EXPECT_EQ(ReadFile(kFile), R"({"4001":2,"cat1":2,"4009":2})");
}

TEST_F(CollectControllerTest, IdsWithQuotesAndControlCharactersRoundTrip) {
  auto* collect = Start();
  ItemData odd;
  odd.ID = "say \"hi\"\\\n\x01";
  odd.mItemType = static_cast<int32_t>(ItemType::CollectItem);
  collect->OnCollect(&odd);
  // Quotes and the backslash get a backslash in front, the newline takes its short form, and the
  // control character 0x01 becomes a four-digit escape.
  EXPECT_EQ(ReadFile(kFile), R"({"say \"hi\"\\\n\u0001":1})");
  collect->PreLoadSaveProgressData();
  EXPECT_EQ(collect->GetItemState(odd.ID), 1);
  // A single entry shows that the key came back unchanged and not as a second, altered one.
  EXPECT_EQ(collect->SaveCollectDic.size(), 1u);
}

TEST_F(CollectControllerTest, PicturesComeFromTheAlbumAtlasThenTheDownloadedOnes) {
  auto* collect = Start();
  auto sprite = [](const std::string& name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
  };
  collect->CollectAtlas = std::make_shared<engine::SpriteAtlas>("CollectAtlas");
  collect->CollectAtlas->Add(sprite("4001"));
  EXPECT_EQ(collect->GetSprite("4001")->name, "4001");
  // If this miss were cached, the lookup after the second atlas is added would still find nothing.
  EXPECT_FALSE(collect->GetSprite("4009"));  // not downloaded yet, and not cached as a miss
  auto extra = std::make_shared<engine::SpriteAtlas>("CollectAtlas2");
  extra->Add(sprite("4009"));
  collect->downloadedAtlasDic.insert_or_assign("CollectAtlas2", extra);
  ASSERT_TRUE(collect->GetSprite("4009"));
  // Cached until the album closes.
  collect->CollectAtlas->Clear();
  // The atlas is empty now, so this picture can only come from the cache filled by the first
  // lookup.
  EXPECT_TRUE(collect->GetSprite("4001"));
  // Empties the picture cache but keeps the downloaded atlases: 4001 is lost with its cleared
  // atlas, while 4009 is found again.
  collect->Clear();
  EXPECT_FALSE(collect->GetSprite("4001"));
  EXPECT_TRUE(collect->GetSprite("4009"));
}

}  // namespace
}  // namespace game
