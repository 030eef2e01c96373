/*
 * Checks the static table store DataManager against the demo data set: a full load must log
 * nothing, lookups by id, by group and as whole lists must give the expected rows, and references
 * between tables must resolve. The store is shared by the whole process, so DemoDataTest clears it
 * before and after a test, and a test that needs full tables calls Load first. The last tests use
 * a fixture from the test support code and look at answers that depend on the player's profile.
 * Row counts and ids written here belong to the demo tables, so a change in that data needs a
 * matching change here.
 */
#include "foundation/data_manager.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/console.h"
#include "foundation/game_setting_data.h"
#include "foundation/user_infor.h"
#include "tests/support/store_fixture.h"

namespace game {
namespace {

using engine::LogChannel;

// The demo data set, read from the built-in copies of the source tree.
class DemoDataTest : public ::testing::Test {
 protected:
  // Log lines are kept off stderr because the tests read them through the capture below. Clearing
  // here as well as in TearDown gives a test empty tables even if earlier code in the process
  // filled them.
  void SetUp() override {
    engine::Console::SetStderrEnabled(false);
    DataManager::ClearAllData();
  }
  void TearDown() override { DataManager::ClearAllData(); }

  // InitData answers through a callback that writes to locals by reference, so it has to run
  // before InitData returns; called proves that it did. A failing ASSERT leaves only this helper,
  // and the test that called it goes on with whatever was loaded.
  void Load() {
    bool called = false, ok = false;
    DataManager::InitData([&](bool result) {
      called = true;
      ok = result;
    });
    ASSERT_TRUE(called);
    ASSERT_TRUE(ok);
  }

  // Built together with the fixture, before SetUp runs, so the lines logged during Load are
  // captured too.
  engine::ConsoleCapture console;
};

TEST_F(DemoDataTest, LoadsWithoutErrorLines) {
  Load();
  EXPECT_TRUE(console.Lines(LogChannel::Error).empty());
  EXPECT_TRUE(console.Lines(LogChannel::Warning).empty());
  // The streamed message is evaluated only when the expectation fails, so index 0 is read only
  // from a list that has a line.
  EXPECT_TRUE(console.Lines(LogChannel::Info).empty()) << console.Lines(LogChannel::Info)[0];
  EXPECT_TRUE(DataManager::initFlag);
}

// ClearAllList drops the rows but not the state that tells InitData the work is done, so the
// second call reports success over empty lists. The fixture uses ClearAllData instead, after which
// Load reads the tables again.
TEST_F(DemoDataTest, SecondInitDataLoadsNothingButStillCallsBack) {
  Load();
  DataManager::ClearAllList();
  bool called = false;
  // Storing the result in called lets one flag prove two things: the callback ran, and it was
  // given true.
  DataManager::InitData([&](bool ok) { called = ok; });
  EXPECT_TRUE(called);
  EXPECT_TRUE(DataManager::GetLevelDataList().empty());  // nothing was read again
}

TEST_F(DemoDataTest, LookupsById) {
  Load();
  auto level = DataManager::GetLevelDataByID(1);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->MapName, "Map01");
  // This compares pointers, not contents, so a lookup that built a fresh row with equal values
  // would fail. Holders of a record therefore see each other's changes.
  EXPECT_EQ(DataManager::GetLevelDataByID(1), level);  // shared record
  EXPECT_FALSE(DataManager::GetLevelDataByID(999));
  // Premium levels have their own table and id range: 101 is found here, while 1, a valid id among
  // the ordinary levels, is not.
  EXPECT_TRUE(DataManager::GetPremiumLevelDataByID(101));
  EXPECT_FALSE(DataManager::GetPremiumLevelDataByID(1));
  ASSERT_TRUE(DataManager::GetLevelSortDataByID(1));
  EXPECT_EQ(*DataManager::GetLevelSortDataByID(1)->GetLevelSort(),
            (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
  auto coin = DataManager::GetItemDataById(GameDefine::CoinItemID);
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->getItemType(), ItemType::Coin);
  EXPECT_EQ(DataManager::GetItemDataById(GameDefine::ToolVideoRewardID)->getItemType(),
            ItemType::Magnifier);
  EXPECT_FALSE(DataManager::GetItemDataById(""));
  EXPECT_TRUE(DataManager::GetCatLevelDataByID(1));
  EXPECT_TRUE(DataManager::GetCatCollectDataByID("cat1"));
  EXPECT_TRUE(DataManager::GetEventDataById("1"));
  EXPECT_TRUE(DataManager::GetEventTimeTriggerDataById("201"));
  EXPECT_TRUE(DataManager::GetCollectBoxDataById("1"));
  EXPECT_TRUE(DataManager::GetFindBoxDataById("11"));
  EXPECT_TRUE(DataManager::GetCatProgressBoxDataById("1"));
  EXPECT_TRUE(DataManager::GetEventBoxDataById("11"));
  EXPECT_TRUE(DataManager::GetChallangeTypeDataById("1"));
  EXPECT_TRUE(DataManager::GetMissingDataById("1"));
  EXPECT_TRUE(DataManager::GetMissingRewardDataById("101"));
  EXPECT_TRUE(DataManager::GetMissionDataById("1"));
  // The row holds the raw pattern; the {0} placeholder is still in it, so filling it in is left to
  // whoever shows the text.
  EXPECT_EQ(DataManager::GetLocalizationData("1000002")->English, "Day {0}");
  EXPECT_FALSE(DataManager::GetLocalizationData(""));
  // Configuration values come back as text, hence the quoted number, and an unknown key gives an
  // empty result.
  EXPECT_EQ(DataManager::GetConfigData("PremiumPrice"), "5000");
  EXPECT_FALSE(DataManager::GetConfigData("NoSuchKey"));
}

TEST_F(DemoDataTest, LookupsByGroup) {
  Load();
  // The result is a raw pointer, null for an unknown group, so it has to be checked before use.
  // The equal pointers further down show that both calls hand out one list and build no copy.
  const auto* bonus = DataManager::GetDailyBonusDataByGroup(1);
  ASSERT_NE(bonus, nullptr);
  EXPECT_EQ(bonus->size(), 7u);
  EXPECT_EQ(bonus, DataManager::GetDailyBonusDataByGroup(1));  // the table's own list
  EXPECT_EQ(DataManager::GetDailyBonusDataByGroup(99), nullptr);
  // February has 29 rows because the calendar table includes the leap day.
  EXPECT_EQ(DataManager::GetDailyLevelDataByMonth(2)->size(), 29u);
  EXPECT_EQ(DataManager::GetDailyLevelDataByMonth(13), nullptr);
  EXPECT_EQ(DataManager::GetChallengeDataByGroupId(2)->size(), 5u);
  EXPECT_EQ(DataManager::GetEventLevelDataByTheme(1)->size(), 4u);
  EXPECT_EQ(DataManager::GetFindBoxDataByGroup(2)->size(), 3u);
  EXPECT_EQ(DataManager::GetDailyBoxDataByGroup(1)->size(), 3u);
  EXPECT_EQ(DataManager::GetLimitMissionDataByGroup(2)->size(), 2u);
  // Level 1 has no limit missions, so null is a normal answer here and callers must expect it.
  EXPECT_EQ(DataManager::GetLimitMissionDataByGroup(1), nullptr);
}

TEST_F(DemoDataTest, Lists) {
  Load();
  EXPECT_EQ(DataManager::GetLevelDataList().size(), 6u);
  // Equal addresses show that the getter returns a reference to one stored list and does not build
  // a new one per call.
  EXPECT_EQ(&DataManager::GetLevelDataList(), &DataManager::GetLevelDataList());
  EXPECT_EQ(DataManager::GetLevelDataList()[0]->ID, 1);
  EXPECT_EQ(DataManager::GetPremiumLevelDataList().size(), 2u);
  // This getter and the next two return pointers, so they are checked for null first. The getters
  // used with a dot return references, which cannot be null.
  ASSERT_NE(DataManager::GetCatLevelDataList(), nullptr);
  EXPECT_EQ(DataManager::GetCatLevelDataList()->size(), 10u);
  ASSERT_NE(DataManager::GetCatCollectDataList(), nullptr);
  ASSERT_NE(DataManager::GetMissionDataList(), nullptr);
  EXPECT_EQ(DataManager::GetCollectBoxDataList().size(), 4u);
  EXPECT_EQ(DataManager::GetSpriteAtlasDataList().size(), 2u);
  EXPECT_EQ(DataManager::GetLocalizationResourcesList().size(), 16u);
  EXPECT_EQ(DataManager::GetMissingDataList().size(), 2u);
  EXPECT_FALSE(DataManager::GetItemDataList().empty());
  EXPECT_FALSE(DataManager::GetEventTimeTriggerDataList().empty());
  EXPECT_EQ(DataManager::GetChallengeTypeDataList().size(), 3u);
  EXPECT_EQ(DataManager::GetCatProgressBoxDataList().size(), 3u);
}

// Load is left out on purpose and the order of the steps matters. The list getters must be asked
// first, because a lookup by id fills the table behind them: the level list has no rows before
// GetLevelDataByID(2) and all 6 after it.
TEST_F(DemoDataTest, EmptyTablesAreReadAgainOnLookup) {
  // Nothing loaded: by-id and by-group lookups read the built-in copy, lists do not.
  EXPECT_EQ(DataManager::GetCatLevelDataList(), nullptr);
  EXPECT_TRUE(DataManager::GetLevelDataList().empty());
  EXPECT_TRUE(DataManager::GetPremiumLevelDataList().empty());
  ASSERT_TRUE(DataManager::GetLevelDataByID(2));
  EXPECT_EQ(DataManager::GetLevelDataList().size(), 6u);
  EXPECT_NE(DataManager::GetDailyBonusDataByGroup(2), nullptr);
  EXPECT_TRUE(DataManager::GetPremiumLevelDataByID(102));
  EXPECT_EQ(DataManager::GetPremiumLevelDataList().size(), 2u);
  EXPECT_TRUE(DataManager::GetCatLevelDataByID(3));
  EXPECT_NE(DataManager::GetCatLevelDataList(), nullptr);
  EXPECT_FALSE(DataManager::GetConfigData("PremiumPrice"));  // no reload for configuration
}

// The same table is held twice, once keyed by id and once by group. Both views have a row with ID
// 11, but at different addresses, so a change made through one view does not show in the other.
TEST_F(DemoDataTest, KeyedAndGroupedFindBoxViewsHoldSeparateRecords) {
  Load();
  auto keyed = DataManager::GetFindBoxDataById("11");
  const auto* group = DataManager::GetFindBoxDataByGroup(1);
  ASSERT_TRUE(keyed);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ((*group)[0]->ID, "11");
  EXPECT_NE((*group)[0], keyed);
}

// Every reference between the demo tables resolves.
TEST_F(DemoDataTest, DemoDataIsConsistent) {
  Load();
  // An absent row and an empty English text both count as missing. The null check comes first, so
  // a failed lookup is not dereferenced.
  auto text = [](const std::string& key) {
    auto row = DataManager::GetLocalizationData(key);
    return row && !row->English.empty();
  };
  // The ASSERT returns from this lambda only, so a box without ids is reported under its owner's
  // name and the caller carries on. Ids must name existing items, and each count must be above
  // zero.
  auto rewardsExist = [&](RewardCells& box, const std::string& owner) {
    const auto* ids = box.GetRewardIds();
    ASSERT_NE(ids, nullptr) << owner;
    for (const auto& id : *ids) EXPECT_TRUE(DataManager::GetItemDataById(id)) << owner << " " << id;
    for (const auto& reward : box.GetRewards()) EXPECT_GT(reward.rewardCount, 0) << owner;
  };

  // Texts the code asks for by key.
  for (const char* key : {"300001", "300002", "1000002", "900001", "1700026", "4000004"})
    EXPECT_TRUE(text(key)) << key;
  // Twelve consecutive keys, both ends included.
  for (int m = 900008; m <= 900019; ++m) EXPECT_TRUE(text(std::to_string(m)));

  auto english = DataManager::GetLocalizationResources(LocalizationType::en);
  ASSERT_TRUE(english);
  EXPECT_TRUE(english->IsValid());
  EXPECT_EQ(english->bundleName, "en");

  // Items: coins and the three tools.
  for (auto [id, type] : {std::pair{"1001", ItemType::Coin},
                          {"2001", ItemType::Magnifier},
                          {"2002", ItemType::Compass},
                          {"2003", ItemType::AddTime}})
    EXPECT_EQ(DataManager::GetItemDataById(id)->getItemType(), type);
  for (const auto& item : DataManager::GetItemDataList()) {
    EXPECT_TRUE(text(item->NameID)) << item->ID;
    // Only collect items need these two cells. mMap is used as a text key here, so it must have a
    // row in the localization table.
    if (item->getItemType() == ItemType::CollectItem) {
      EXPECT_TRUE(text(item->mMap)) << item->ID;
      EXPECT_NE(item->mCollectType, 0) << item->ID;
    }
  }

  // Levels and their maps.
  std::set<std::string> classicMaps;
  // Besides checking a level, this records its map name in classicMaps. It must run over both
  // level lists before the calendar and challenge checks, which accept only maps found there.
  auto checkLevel = [&](LevelData& l) {
    EXPECT_FALSE(l.MapName.empty()) << l.ID;
    EXPECT_TRUE(text(l.mDisplayName)) << l.ID;
    for (const TableText* cell :
         {&l.mMapPic, &l.mMapAsset, &l.mSceneAsset, &l.mFindItemsAsset, &l.mFindDataAsset,
          &l.mMatchItemsAsset, &l.mMatchDataAsset, &l.mCoinItemsAsset, &l.mCoinDataAsset})
      EXPECT_FALSE(cell->empty()) << l.ID;
    EXPECT_FALSE(l.SaveFindDataAsset().empty()) << l.ID;
    EXPECT_FALSE(l.SaveMatchDataAsset().empty()) << l.ID;
    // The returned rectangles are dropped. What counts is that the calls leave no warning or error
    // line, which the end of the test verifies.
    l.GetPicRect();
    l.GetMissingPicRect();
    classicMaps.insert(l.MapName);
  };
  for (const auto& l : DataManager::GetLevelDataList()) checkLevel(*l);
  for (const auto& l : DataManager::GetPremiumLevelDataList()) checkLevel(*l);
  for (int32_t id : *DataManager::GetLevelSortDataByID(1)->GetLevelSort())
    EXPECT_TRUE(DataManager::GetLevelDataByID(id)) << id;
  // With the loop above, equal sizes mean that no level is left out of the order, provided no id
  // occurs twice: ids 1 to 6 for six levels.
  EXPECT_EQ(DataManager::GetLevelSortDataByID(1)->GetLevelSort()->size(),
            DataManager::GetLevelDataList().size());

  // Cat mode.
  for (const auto& c : *DataManager::GetCatLevelDataList()) {
    EXPECT_FALSE(c->mMapAsset.empty());
    EXPECT_GT(c->mCatTarget, 0);
    c->GetPicRect();
  }
  for (const auto& cat : *DataManager::GetCatCollectDataList()) {
    EXPECT_TRUE(text(cat->mNameID) && text(cat->mDesID)) << cat->ID;
    // The comparison is strict, so a cat whose start equals its target fails.
    EXPECT_LT(cat->mStartLevel, cat->mTargetLevel);
    // An empty NextID means that no row follows, so only filled ones are looked up. The box and
    // missing item tables below follow the same rule.
    if (!cat->NextID.empty()) {
      EXPECT_TRUE(DataManager::GetCatCollectDataByID(cat->NextID));
    }
  }
  for (const auto& box : DataManager::GetCatProgressBoxDataList()) {
    rewardsExist(*box, "CatProgressBoxData " + box->ID);
    if (!box->NextID.empty()) {
      EXPECT_TRUE(DataManager::GetCatProgressBoxDataById(box->NextID));
    }
  }

  // Events: windows name events, events name boxes and have enough levels.
  for (const auto& w : DataManager::GetEventTimeTriggerDataList()) {
    EXPECT_TRUE(DataManager::GetEventDataById(w->eventid)) << w->TimeID;
    EXPECT_LE(w->StartDateTime(), w->EndDateTime()) << w->TimeID;
  }
  // Events are reached through their time windows: an event without a window is not checked, and
  // one named by two windows is checked twice.
  for (const auto& row : DataManager::GetEventTimeTriggerDataList()) {
    auto e = DataManager::GetEventDataById(row->eventid);
    EXPECT_TRUE(text(e->mTitle) && text(e->mDec)) << e->ID;
    const auto* levels = DataManager::GetEventLevelDataByTheme(e->mThemeType);
    ASSERT_NE(levels, nullptr) << e->ID;
    // More levels than mAllLevel are allowed, fewer are not. Challenges further down need an exact
    // match.
    EXPECT_GE(levels->size(), static_cast<size_t>(e->mAllLevel)) << e->ID;
    for (int32_t i = 0; i < 3; ++i) {
      auto box = DataManager::GetEventBoxDataById(e->GetRewardID(i));
      ASSERT_TRUE(box) << e->ID << " box " << i;
      rewardsExist(*box, "EventBoxData " + box->ID);
    }
  }

  // Calendar: every day of every month, leap day included; boxes and bonus groups.
  for (int32_t month = 1; month <= 12; ++month) {
    const auto* days = DataManager::GetDailyLevelDataByMonth(month);
    ASSERT_NE(days, nullptr) << month;
    // 2024 is a leap year, so February must have 29 rows; a common year would ask for 28 and fail
    // on the same table.
    EXPECT_EQ(days->size(), static_cast<size_t>(engine::DateTime::DaysInMonth(2024, month)));
    for (const auto& d : *days) {
      EXPECT_TRUE(text(d->mTitle) && text(d->mFindName) && text(d->mRuleDec)) << d->ID;
      // Calendar days have no maps of their own; each must name one gathered by checkLevel.
      EXPECT_TRUE(classicMaps.count(d->MapName)) << d->ID;
      d->GetTopPicRect();
    }
  }
  for (int32_t group : {1, 2}) {
    for (const auto& b : *DataManager::GetDailyBonusDataByGroup(group))
      rewardsExist(*b, "DailyBonusData " + b->ID);
    for (const auto& b : *DataManager::GetDailyBoxDataByGroup(group))
      rewardsExist(*b, "DailyBoxData " + b->ID);
    for (const auto& b : *DataManager::GetFindBoxDataByGroup(group)) {
      rewardsExist(*b, "FindBoxData " + b->ID);
      if (!b->NextID.empty()) {
        EXPECT_TRUE(DataManager::GetFindBoxDataById(b->NextID));
      }
    }
  }
  for (const auto& b : DataManager::GetCollectBoxDataList()) {
    rewardsExist(*b, "CollectBoxData " + b->ID);
    if (!b->NextID.empty()) {
      EXPECT_TRUE(DataManager::GetCollectBoxDataById(b->NextID));
    }
  }

  // Challenges.
  for (const auto& type : DataManager::GetChallengeTypeDataList()) {
    EXPECT_TRUE(text(type->mTitle) && text(type->mDec)) << type->ID;
    // The challenge type's number serves as the group id of its levels.
    const auto* levels = DataManager::GetChallengeDataByGroupId(type->mChallengeType);
    ASSERT_NE(levels, nullptr) << type->ID;
    EXPECT_EQ(levels->size(), static_cast<size_t>(type->mLevelCount));
    for (const auto& l : *levels) EXPECT_TRUE(classicMaps.count(l->MapName)) << l->ID;
  }

  // Missing items, missions, limit missions.
  for (const auto& m : DataManager::GetMissingDataList()) {
    EXPECT_TRUE(text(m->mTitle) && text(m->mInfoDec)) << m->ID;
    // Reward ids are indexed from 0, so a row with mDayMax of 7 would need indexes 0 to 6 to
    // resolve.
    for (int32_t i = 0; i < m->mDayMax; ++i) {
      auto reward = DataManager::GetMissingRewardDataById(m->GetRewardID(i));
      ASSERT_TRUE(reward) << m->ID;
      rewardsExist(*reward, "MissingRewardData " + reward->ID);
    }
    if (!m->NextID.empty()) {
      EXPECT_TRUE(DataManager::GetMissingDataById(m->NextID));
    }
  }
  for (const auto& m : *DataManager::GetMissionDataList()) {
    EXPECT_TRUE(text(m->TextID)) << m->ID;
    EXPECT_GE(m->mMissionType, 1);
    EXPECT_LE(m->mMissionType, 11);
    rewardsExist(*m, "MissionData " + m->ID);
  }
  for (const auto& level : DataManager::GetLevelDataList()) {
    // The level's id is the group id of its limit missions. Levels without any return null and are
    // skipped.
    const auto* limits = DataManager::GetLimitMissionDataByGroup(level->ID);
    if (!limits) continue;
    for (const auto& l : *limits) {
      EXPECT_TRUE(text(l->mTitle) && text(l->mDec) && text(l->mFindName)) << l->ID;
      // Limit missions take their rewards from the same table as the missing items above.
      auto reward = DataManager::GetMissingRewardDataById(l->mRewardId);
      ASSERT_TRUE(reward) << l->ID;
      rewardsExist(*reward, "MissingRewardData " + reward->ID);
    }
  }

  // Atlases have unique names.
  std::set<std::string> atlases;
  // insert reports false in second when the name is already in the set, which is how a duplicate
  // shows up.
  for (const auto& a : DataManager::GetSpriteAtlasDataList())
    EXPECT_TRUE(atlases.insert(a->AtlasName).second) << a->AtlasName;

  // These checks come last so that they cover the load and every lookup and cell conversion made
  // above.
  EXPECT_TRUE(console.Lines(LogChannel::Warning).empty());
  EXPECT_TRUE(console.Lines(LogChannel::Error).empty());
}

// The language fallback stores English in the profile.
class DemoDataProfileTest : public testing_support::DemoTablesTest {};

// Spanish has its own row, 1003, and asking for it leaves the profile alone. A language that
// cannot be used gets the English row, 1001, and the getter also writes English to the profile, so
// a plain query can change the player's setting.
TEST_F(DemoDataProfileTest, LocalizationIdFallsBackToEnglish) {
  UserInfor::SetLocalization(LocalizationType::es);
  EXPECT_EQ(DataManager::GetlocalizationID(LocalizationType::es), "1003");
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::es);
  EXPECT_EQ(DataManager::GetLocalizationResources(LocalizationType::es)->bundleName, "es_Font");
  EXPECT_EQ(DataManager::GetlocalizationID(LocalizationType::de), "1001");  // valid 0
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::en);
  // The German lookup has just left English in the profile. Without setting Spanish again, the
  // last expectation would hold even if the Korean lookup wrote nothing.
  UserInfor::SetLocalization(LocalizationType::es);
  EXPECT_EQ(DataManager::GetLocalizationResources(LocalizationType::ko)->id, "1001");
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::en);
}

TEST_F(DemoDataProfileTest, ItemNamesInThePlayersLanguage) {
  auto coin = DataManager::GetItemDataById("1001");
  EXPECT_EQ(coin->getItemName(), "Coins");
  // This item is built by hand with a key that has no text; the name then falls back to the key
  // itself, so the result is not empty.
  ItemData unnamed;
  unnamed.NameID = "no-such-key";
  EXPECT_EQ(unnamed.getItemName(), "no-such-key");
}

TEST_F(DemoDataProfileTest, CatModeFollowsTheLocalVersionFlag) {
  UserInfor::SetIsLocalVersionB(true);
  EXPECT_TRUE(GameSettingData::IsShowFindCat());
  UserInfor::SetIsLocalVersionB(false);
  EXPECT_FALSE(GameSettingData::IsShowFindCat());

  // The value -1 stands for a version not worked out yet. The field is static, so it is reset here
  // and again at the end to keep other tests independent. Text that is not a number answers false
  // and leaves -1 in place, so the next call tries again; 261 is then remembered, and the later
  // 100 is not looked at.
  GameSettingData::curCalVersion = -1;
  UserInfor::SetDataVersion("abc");
  EXPECT_FALSE(GameSettingData::IsSupportData206());
  EXPECT_EQ(GameSettingData::curCalVersion, -1);
  UserInfor::SetDataVersion("261");
  EXPECT_TRUE(GameSettingData::IsSupportData206());
  UserInfor::SetDataVersion("100");
  EXPECT_TRUE(GameSettingData::IsSupportData206());  // worked out once
  GameSettingData::curCalVersion = -1;
}

}  // namespace
}  // namespace game
