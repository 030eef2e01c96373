#include "menu/collect_controller.h"

#include <gtest/gtest.h>

#include "engine/data/files.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "tests/menu/menu_save_fixture.h"

namespace game {
namespace {

using K = PrefsConstantVar;
const char* const kFile = "LevelCacheData/Collect/CollectSaveData";

class CollectControllerTest : public MenuSaveTest {};

TEST_F(CollectControllerTest, FirstStartTakesTheFirstBoxAndWritesNoFile) {
  auto* collect = Place<CollectController>();
  EXPECT_EQ(CollectController::Instance(), collect);
  collect->PreLoadSaveProgressData();

  ASSERT_TRUE(collect->curBoxData);
  EXPECT_EQ(collect->curBoxData->ID, "1");
  EXPECT_EQ(prefs().GetValueString(K::CollectBoxDataID, ""), "1");
  EXPECT_EQ(collect->curSliderNum, 0);
  EXPECT_FALSE(collect->IsCompleteBox);
  EXPECT_FALSE(collect->NeedClaimBox);
  EXPECT_TRUE(collect->SaveCollectDic.empty());
  EXPECT_EQ(collect->CollectBoxList.size(), 4u);
  ASSERT_TRUE(collect->curCatCollectData);  // cat level starts at 1
  EXPECT_EQ(collect->curCatCollectData->ID, "cat1");

  collect->SaveData();  // nothing collected: no file
  EXPECT_FALSE(engine::Files::Exists(data.path() / kFile));
  EXPECT_TRUE(engine::Files::Exists(data.path() / "LevelCacheData/Collect"));
}

TEST_F(CollectControllerTest, StoredStateIsReadBack) {
  auto* collect = Place<CollectController>();
  collect->SaveCollectDic.insert_or_assign("coll_rose", 2);
  collect->SaveCollectDic.insert_or_assign("cat1", 1);
  collect->SaveData();
  EXPECT_EQ(ReadFile(kFile), R"({"coll_rose":2,"cat1":1})");

  prefs().SetValueString(K::CollectBoxDataID, "2", false);
  prefs().SetValueInt(K::CollectBoxSliderNum, 5, false);
  UserInfor::SetCatLevel(8);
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
  for (const char* text : {"{\"coll_rose\":", "[1,2]", "{\"coll_rose\":\"two\"}"}) {
    SCOPED_TRACE(text);
    WriteFile(kFile, text);
    console->Clear();
    auto* collect = Place<CollectController>();
    collect->PreLoadSaveProgressData();
    EXPECT_TRUE(collect->SaveCollectDic.empty());
    EXPECT_TRUE(console->ContainsSubstring("Source: read save collect info from JSON: "));
    EXPECT_TRUE(console->ContainsSubstring("Collect info Read File Error:"));
    EXPECT_EQ(ReadFile(kFile), text);  // kept until the next write replaces it
    // The box chain still loads.
    EXPECT_EQ(collect->curBoxData->ID, "1");
    engine::Destroy(collect->gameObject());
    Frames(1);
  }
}

TEST_F(CollectControllerTest, NullOrEmptyFileStartsEmptyWithoutError) {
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
  collect->PreLoadSaveProgressData();
  EXPECT_EQ(collect->curBoxData->ID, "4");
  EXPECT_FALSE(collect->IsCompleteBox);
  EXPECT_EQ(prefs().GetValueString(K::CollectBoxDataID, ""), "4");
  EXPECT_FALSE(prefs().GetValueBool(K::CollectBoxComplete, true));
  EXPECT_FALSE(collect->NeedClaimBox);  // 8 of 11

  // The real last box: the chain stays complete and nothing is due.
  prefs().SetValueInt(K::CollectBoxSliderNum, 11, false);
  prefs().SetValueBool(K::CollectBoxComplete, true, false);
  collect->PreLoadSaveProgressData();
  EXPECT_EQ(collect->curBoxData->ID, "4");
  EXPECT_TRUE(collect->IsCompleteBox);
  EXPECT_FALSE(collect->NeedClaimBox);
}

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
    expected += item->getItemType() == ItemType::CollectItem;
  }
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
  EXPECT_EQ(collect->curSliderNum, 1);
  auto box = collect->OnCollect(item("4002"));
  ASSERT_TRUE(box);
  EXPECT_EQ(box->ID, "1");
  EXPECT_TRUE(collect->NeedClaimBox);
  EXPECT_EQ(prefs().GetValueInt(K::CollectBoxSliderNum, 0), 2);
  EXPECT_EQ(collect->GetItemState("4002"), 1);
  EXPECT_EQ(engine::Files::ReadText(data.path() / kFile).value_or(""), R"({"4001":1,"4002":1})");
}

}  // namespace
}  // namespace game
