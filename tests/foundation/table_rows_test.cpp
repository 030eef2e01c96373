/*
 * Checks how table rows turn raw text cells into asset names, rectangles, lists, colours, rewards
 * and yearly time windows, and how configuration values are read. The row tests fill the fields of
 * a bare row by hand and call its getters; the demo-table tests load their data through
 * DataManager first and clear it afterwards. The shared fixture captures the console, so tests can
 * count the warnings and errors that bad cells raise. Several getters keep their first result,
 * which is why cases build fresh rows and why some calls are repeated.
 */
#include <gtest/gtest.h>

#include "engine/core/console.h"
#include "foundation/config_info.h"
#include "foundation/data_manager.h"

namespace game {
namespace {

using engine::DateTime;
using engine::LogChannel;

// Turns a day/month/year text into a DateTime for the expectations. A mistyped literal fails the
// test and shows its text, and the default value lets the test run on without reading an empty
// optional.
DateTime At(const char* text) {
  auto t = DateTime::ParseStored(text);
  EXPECT_TRUE(t) << text;
  return t.value_or(DateTime());
}

class RowsTest : public ::testing::Test {
 protected:
  // Many cases provoke warnings on purpose; the capture still records them with stderr switched
  // off.
  void SetUp() override { engine::Console::SetStderrEnabled(false); }
  // The texture check is static, so a lambda left in place would drop picture names from the asset
  // lists of later tests.
  void TearDown() override { RowPictureCache::SetIsHaveTexture(nullptr); }
  engine::ConsoleCapture console;
};

// Levels ----------------------------------------------------------------------------------------

TEST_F(RowsTest, LevelAssetNames) {
  LevelData l;
  l.mMapPic = "P";
  l.mMapAsset = "M";
  l.mSceneAsset = "S";
  l.mFindItemsAsset = "FI";
  l.mFindDataAsset = "FD";
  l.mMatchItemsAsset = "MI";
  l.mMatchDataAsset = "MD";
  l.mCoinItemsAsset = "CI";
  l.mCoinDataAsset = "CD";
  using V = std::vector<std::string>;
  // The order is part of the check: the files of the mode come first, data before items, then the
  // shared picture, map and scene.
  EXPECT_EQ(l.GetAssetNames(GameType::Find),
            (V{"FD.json", "FI.prefab", "P.jpg", "M.prefab", "S.prefab"}));
  EXPECT_EQ(l.GetAssetNames(GameType::Match),
            (V{"MD.json", "MI.prefab", "P.jpg", "M.prefab", "S.prefab"}));
  EXPECT_EQ(l.GetAssetNames(GameType::Coin),
            (V{"CD.json", "CI.prefab", "P.jpg", "M.prefab", "S.prefab"}));
  // This mode adds no files of its own, so just the three shared ones remain.
  EXPECT_EQ(l.GetAssetNames(GameType::Event), (V{"P.jpg", "M.prefab", "S.prefab"}));
  // The full list has another order: map and scene lead, the data and items pairs of the three
  // modes follow, and the picture closes it.
  EXPECT_EQ(l.GetAllAssetNames(), (V{"M.prefab", "S.prefab", "FD.json", "FI.prefab", "MD.json",
                                     "MI.prefab", "CD.json", "CI.prefab", "P.jpg"}));
  RowPictureCache::SetIsHaveTexture([](const std::string& name) { return name == "P.jpg"; });
  // A picture reported as present is left out. The same call gave three names before the check was
  // set, so the list is worked out again and not kept from the first call.
  EXPECT_EQ(l.GetAssetNames(GameType::Event), (V{"M.prefab", "S.prefab"}));

  // Without explicit tutorial names they are derived from the normal ones, and differently: items
  // gain a "_Tutorial" ending, data a "Tutorial_" beginning. Filled tutorial cells replace both.
  EXPECT_EQ(l.FindItemsTutoAsset(), "FI_Tutorial.prefab");
  EXPECT_EQ(l.FindDataTutoAsset(), "Tutorial_FD.json");
  l.mFindItemsTutoAsset = "TI";
  l.mFindDataTutoAsset = "TD";
  EXPECT_EQ(l.FindItemsTutoAsset(), "TI.prefab");
  EXPECT_EQ(l.FindDataTutoAsset(), "TD.json");
}

TEST_F(RowsTest, SaveNamesDropTheVariantEnding) {
  struct Case {
    std::string layout, save;
  };
  // The endings "_A" and "_B" are cut off, so both variants share one save file, while "_C" stays.
  // "_A" alone shrinks to nothing but still gains ".json", whereas an empty cell gives an empty
  // name. Names with a parent step, a slash or a colon are refused and give an empty name too.
  for (const auto& c : std::vector<Case>{{"Map01_Find_A", "Map01_Find.json"},
                                         {"Map01_Find_B", "Map01_Find.json"},
                                         {"Map01_Find_C", "Map01_Find_C.json"},
                                         {"_A", ".json"},
                                         {"", ""},
                                         {"../escape", ""},
                                         {"dir/name_A", ""},
                                         {"C:name", ""}}) {
    LevelData l;
    l.mFindDataAsset = c.layout;
    l.mMatchDataAsset = c.layout;
    EXPECT_EQ(l.SaveFindDataAsset(), c.save) << c.layout;
    EXPECT_EQ(l.SaveMatchDataAsset(), c.save) << c.layout;
    l.mFindDataAsset = "Other";  // kept once worked out
    EXPECT_EQ(l.SaveFindDataAsset(), c.save);
  }
  // The repeated find call after the field change adds no warning, because an empty result is kept
  // as well. The empty cell is not counted among the unsafe names.
  EXPECT_EQ(console.Lines(LogChannel::Warning).size(), 6u);  // three unsafe names, twice each
}

TEST_F(RowsTest, TutorialMagnifierIndex) {
  // The magnifier index drops by one when the item index lies below it: item 2 with magnifier 5
  // gives 4. An equal or higher item index, 5 or 7, leaves it at 5. Both row types must follow the
  // same rule.
  for (auto [item, magnifier, expected] : {std::tuple{2, 5, 4}, {7, 5, 5}, {5, 5, 5}}) {
    LevelData l;
    l.TutorialItemIndex = item;
    l.TutorialMagnifierIndex = magnifier;
    CatLevelData c;
    c.TutorialItemIndex = item;
    c.TutorialMagnifierIndex = magnifier;
    EXPECT_EQ(l.GetTutorialMagnifierIndex(), expected);
    EXPECT_EQ(c.GetTutorialMagnifierIndex(), expected);
  }
}

TEST_F(RowsTest, RectangleCells) {
  struct Case {
    std::string cell;
    PicRect rect;
    bool warns;
  };
  // A cell holds four whole numbers in thousandths, so 100 becomes 0.1 and 250 becomes 0.25. An
  // empty cell means the whole picture and is silent. Three or five parts, a part that is no
  // number, or one too large for 32 bits also give the whole picture, but with a warning.
  for (const auto& c : std::vector<Case>{{"100#200#500#250", {0.1f, 0.2f, 0.5f, 0.25f}, false},
                                         {"", PicRect::Whole(), false},
                                         {"1#2#3", PicRect::Whole(), true},
                                         {"1#2#3#4#5", PicRect::Whole(), true},
                                         {"1#x#3#4", PicRect::Whole(), true},
                                         {"1#2#3#99999999999", PicRect::Whole(), true}}) {
    console.Clear();
    LevelData l;
    l.mPicRect = c.cell;
    EXPECT_EQ(l.GetPicRect(), c.rect) << c.cell;
    // The second read must give the same rectangle without warning again; the count below would be
    // 2 if the cell were parsed on each call.
    EXPECT_EQ(l.GetPicRect(), c.rect) << c.cell;
    EXPECT_EQ(console.Lines(LogChannel::Warning).size(), c.warns ? 1u : 0u) << c.cell;
  }
  DailyLevelData d;
  d.mPicRect = "100#200#500#250";
  d.mTopPicRect = "0#300#1000#400";
  // For a daily level this getter gives the whole picture even though the cell is filled; the top
  // rectangle does follow its own cell.
  EXPECT_EQ(d.GetPicRect(), PicRect::Whole());
  EXPECT_EQ(d.GetTopPicRect(), (PicRect{0, 0.3f, 1, 0.4f}));
}

TEST_F(RowsTest, ListCells) {
  LevelSortData sort;
  // An empty cell gives a null pointer, not an empty list, so callers have to test it before use.
  EXPECT_EQ(sort.GetLevelSort(), nullptr);
  sort.LevelStr = "3#1#2";
  EXPECT_EQ(*sort.GetLevelSort(), (std::vector<int32_t>{3, 1, 2}));
  LevelSortData bad;
  bad.LevelStr = "3#x##2";
  // Parts that cannot be read are dropped and the rest close up: "x" and the empty part vanish,
  // and 2 moves to second place.
  EXPECT_EQ(*bad.GetLevelSort(), (std::vector<int32_t>{3, 2}));

  EventData e;
  e.mLevelCountStr = "4#x#6";
  EXPECT_EQ(e.GetLevelTarget(0), 4);
  // Here a bad part keeps its place and reads as the default 5. Had it been dropped as in the sort
  // list, index 1 would give 6. Indexes past the end, negative ones and an empty cell give 5 too.
  EXPECT_EQ(e.GetLevelTarget(1), 5);
  EXPECT_EQ(e.GetLevelTarget(3), 5);
  EXPECT_EQ(e.GetLevelTarget(-1), 5);
  EventData none;
  EXPECT_EQ(none.GetLevelTarget(0), 5);

  e.mRewards = "11#12";
  EXPECT_EQ(e.GetRewardID(1), "12");
  // The two row types differ past the end of the list: an event gives an empty ID, while
  // MissingData falls back to its first reward, so index 5 of "101#102" gives "101". With an empty
  // cell it has no first reward and gives an empty ID.
  EXPECT_EQ(e.GetRewardID(2), "");
  MissingData m;
  EXPECT_EQ(m.GetRewardID(0), "");
  MissingData m2;
  m2.mRewards = "101#102";
  EXPECT_EQ(m2.GetRewardID(1), "102");
  EXPECT_EQ(m2.GetRewardID(5), "101");
}

TEST_F(RowsTest, Colours) {
  // Channels are divided by 255, so 51 becomes 0.2, and alpha is set to 1. A cell with too few
  // parts, no text or no numbers gives white.
  for (auto [cell, color] : {std::pair<std::string, engine::Color>{"255#0#51", {1, 0, 0.2f, 1}},
                             {"1#2", engine::Color::White()},
                             {"", engine::Color::White()},
                             {"a#b#c", engine::Color::White()}}) {
    EventData e;
    e.mDecColor = cell;
    EXPECT_EQ(e.GetDecColor(), color) << cell;
  }
}

TEST_F(RowsTest, EventPopNameAndModeAssets) {
  EventData e;
  e.ID = "3";
  // The name joins the ID, an underscore and the start time exactly as written in the table.
  // Without a time row the last part is empty but the underscore stays.
  EXPECT_EQ(e.popName(), "3_");
  e.curTime = std::make_shared<EventTimeTriggerData>();
  e.curTime->StartTime = "01/07/2024 00:00:00";
  EXPECT_EQ(e.popName(), "3_01/07/2024 00:00:00");

  using V = std::vector<std::string>;
  EventLevelData level;
  level.mMapAsset = "M";
  level.mSceneAsset = "S";
  level.mFindItemsAsset = "I";
  level.mFindDataAsset = "D";
  // An unset cell gives an empty name and not a bare ".prefab", and the list below leaves it out.
  EXPECT_EQ(level.SceneOtherAsset(), "");
  EXPECT_EQ(level.GetAssetNames(), (V{"D.json", "I.prefab", "M.prefab", "S.prefab"}));
  // Equal addresses show that both calls hand out the same vector, not a fresh copy.
  EXPECT_EQ(&level.GetAssetNames(), &level.GetAssetNames());

  ChallengeData c;
  c.mMapPic = "P";
  c.mMapAsset = "M";
  c.mSceneAsset = "S";
  c.mFindItemsAsset = "I";
  c.mFindDataAsset = "D";
  c.mSceneOtherAsset = "O";
  // The extra prefab follows the scene and the picture comes last, unlike the level lists, where
  // the picture precedes the map.
  EXPECT_EQ(c.GetAssetNames(),
            (V{"D.json", "I.prefab", "M.prefab", "S.prefab", "O.prefab", "P.jpg"}));

  LimitMissionData lm;
  lm.mPopPic = "Pop";
  lm.mMapAsset = "M";
  lm.mSceneAsset = "S";
  lm.mFindItemsAsset = "I";
  lm.mFindDataAsset = "D";
  EXPECT_EQ(lm.GetAssetNames(), (V{"D.json", "Pop.png", "I.prefab", "M.prefab", "S.prefab"}));
  EXPECT_EQ(lm.GetPopPicAsset(), "Pop.png");

  ChallengeTypeData t;
  t.mPic = "A";
  t.mTitleIcon = "B";
  t.mTopbg = "C";
  RowPictureCache::SetIsHaveTexture([](const std::string& name) { return name == "B.png"; });
  // The title icon is reported as present, so it is skipped and the other two keep their order.
  EXPECT_EQ(t.GetAssetNames(), (V{"A.png", "C.png"}));
  EXPECT_EQ(lm.GetPopPicAsset(), "Pop.png");
}

// Event windows -------------------------------------------------------------------------------

struct WindowCase {
  // Dates are day/month/year. The years of start and end give the length of the window across New
  // Year; the occurrence tested is found from the year of now.
  const char *start, *end, *now;
  bool inTime;
  const char* endTime;  // GetEndTime(now)
};

// Joins the console set-up of the row tests with one WindowCase per run.
class WindowTest : public RowsTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowTest, YearlyWindow) {
  const auto& c = GetParam();
  EventTimeTriggerData w;
  w.TimeID = "w";
  w.StartTime = c.start;
  w.EndTime = c.end;
  EXPECT_EQ(w.IsInTime(At(c.now)), c.inTime);
  // An end is reported outside the window as well, and it may lie ahead or behind: 05/01/2024
  // gives the coming 31/12/2024, while 10/01/2022 gives 05/01/2022, which has passed.
  EXPECT_EQ(w.GetEndTime(At(c.now)), At(c.endTime));
  EXPECT_TRUE(console.Lines().empty());
}

// Both edges count as inside: the first second of 20 December and the last second of 31 December
// are in, and one second before the start is out.
INSTANTIATE_TEST_SUITE_P(Cases, WindowTest,
                         ::testing::Values(
                             // Same-year window, any later year.
                             WindowCase{"20/12/2020 00:00:00", "31/12/2020 23:59:59",
                                        "25/12/2023 12:00:00", true, "31/12/2023 23:59:59"},
                             WindowCase{"20/12/2020 00:00:00", "31/12/2020 23:59:59",
                                        "05/01/2024 12:00:00", false, "31/12/2024 23:59:59"},
                             WindowCase{"20/12/2020 00:00:00", "31/12/2020 23:59:59",
                                        "20/12/2023 00:00:00", true, "31/12/2023 23:59:59"},
                             WindowCase{"20/12/2020 00:00:00", "31/12/2020 23:59:59",
                                        "31/12/2023 23:59:59", true, "31/12/2023 23:59:59"},
                             WindowCase{"20/12/2020 00:00:00", "31/12/2020 23:59:59",
                                        "19/12/2023 23:59:59", false, "31/12/2023 23:59:59"},
                             // Across New Year: the occurrence that began a year earlier still runs
                             // in January, and the end reported is that occurrence's end.
                             WindowCase{"20/12/2020 00:00:00", "05/01/2021 23:59:59",
                                        "02/01/2022 00:00:00", true, "05/01/2022 23:59:59"},
                             WindowCase{"20/12/2020 00:00:00", "05/01/2021 23:59:59",
                                        "28/12/2022 00:00:00", true, "05/01/2023 23:59:59"},
                             WindowCase{"20/12/2020 00:00:00", "05/01/2021 23:59:59",
                                        "10/01/2022 00:00:00", false, "05/01/2022 23:59:59"},
                             WindowCase{"20/12/2020 00:00:00", "05/01/2021 23:59:59",
                                        "25/12/2020 00:00:00", true, "05/01/2021 23:59:59"},
                             // 29 February becomes 28 February in a common year.
                             WindowCase{"29/02/2024 00:00:00", "29/02/2024 23:59:59",
                                        "28/02/2025 12:00:00", true, "28/02/2025 23:59:59"},
                             WindowCase{"29/02/2024 00:00:00", "29/02/2024 23:59:59",
                                        "01/03/2025 00:00:00", false, "28/02/2025 23:59:59"},
                             WindowCase{"29/02/2024 00:00:00", "29/02/2024 23:59:59",
                                        "29/02/2028 08:00:00", true, "29/02/2028 23:59:59"},
                             WindowCase{"10/02/2024 00:00:00", "29/02/2024 23:59:59",
                                        "29/02/2028 23:00:00", true, "29/02/2028 23:59:59"}));

TEST_F(RowsTest, TimeToNextStart) {
  EventTimeTriggerData w;
  w.StartTime = "01/07/2024 00:00:00";
  w.EndTime = "31/08/2024 23:59:59";
  // At the exact start the wait is zero. One second later this year's start has passed, so the
  // next one lies in 2027.
  EXPECT_EQ(w.DeltaStartTime(At("01/07/2026 00:00:00")), engine::TimeSpan::Zero());
  EXPECT_EQ(w.GetNextStartTime(At("01/07/2026 00:00:01")), At("01/07/2027 00:00:00"));
  EXPECT_EQ(w.DeltaStartTime(At("01/07/2026 00:00:01")),
            At("01/07/2027 00:00:00") - At("01/07/2026 00:00:01"));
  // In March the start of the same year is still ahead, so the year is not moved on.
  EXPECT_EQ(w.GetNextStartTime(At("15/03/2026 00:00:00")), At("01/07/2026 00:00:00"));
}

TEST_F(RowsTest, UnreadableWindowNeverRunsAndIsLoggedOnce) {
  EventTimeTriggerData badEnd;
  badEnd.TimeID = "7";
  badEnd.StartTime = "01/07/2024 00:00:00";
  // There is no month 13, so the end cannot be read although the start can.
  badEnd.EndTime = "31/13/2024 23:59:59";
  // The extreme dates check that moving a window by a year at either limit of DateTime does no
  // harm.
  for (const char* now : {"15/07/2026 00:00:00", "31/12/9999 23:59:59", "01/01/0001 00:00:00"}) {
    EXPECT_FALSE(badEnd.IsInTime(At(now)));
    // The results of these two calls are ignored; they are made to show that nine calls together
    // log a single error.
    badEnd.GetEndTime(At(now));
    badEnd.DeltaStartTime(At(now));
  }
  EXPECT_EQ(console.Lines(LogChannel::Error),
            std::vector<std::string>{"EventTimeTriggerData ID:7:is Error:31/13/2024 23:59:59"});

  console.Clear();
  EventTimeTriggerData badStart;
  badStart.TimeID = "8";
  // The cell lacks leading zeros and a time of day, so it does not parse.
  badStart.StartTime = "1/7/2024";
  badStart.EndTime = "31/08/2024 23:59:59";
  EXPECT_FALSE(badStart.IsInTime(At("15/07/2026 00:00:00")));
  EXPECT_EQ(badStart.StartDateTime(), DateTime::MinValue());
  // The unread start counts as DateTime::MinValue(), which is 1 January of year 1. Its day and
  // month are then used as usual, and the next 1 January after July 2026 falls in 2027.
  EXPECT_EQ(badStart.GetNextStartTime(At("15/07/2026 00:00:00")), At("01/01/2027 00:00:00"));
  EXPECT_EQ(console.Lines(LogChannel::Error),
            std::vector<std::string>{"EventTimeTriggerData ID:8:is Error:1/7/2024"});
}

// Rewards and configuration (demo tables) ---------------------------------------------------------

class DemoRowsTest : public RowsTest {
 protected:
  void SetUp() override {
    RowsTest::SetUp();
    // Rows left from an earlier test are dropped before the tables are loaded.
    DataManager::ClearAllData();
    DataManager::InitData(nullptr);
  }
  void TearDown() override {
    DataManager::ClearAllData();
    // Configuration values outlive the tables they came from, so clearing DataManager alone would
    // not be enough; the loader is unset so that later tests do not read the odd table.
    ConfigInfo::ResetConfigData();
    DataReader::SetBundleTableLoader(nullptr);
    RowsTest::TearDown();
  }
};

TEST_F(DemoRowsTest, RewardsFromTheTwoParallelCells) {
  struct Case {
    std::string ids, counts;
    std::vector<std::pair<std::string, int32_t>> rewards;  // item id ("" for none), count
  };
  for (const auto& c :
       std::vector<Case>{{"1001#3001", "50", {{"1001", 50}, {"3001", 1}}},
                         {"1001#2001#2002", "10#2#3#9", {{"1001", 10}, {"2001", 2}, {"2002", 3}}},
                         {"1001#2001", "x#2", {{"1001", 1}, {"2001", 2}}},
                         {"9999#1001", "4#5", {{"", 4}, {"1001", 5}}},
                         {"", "50", {}}}) {
    MissingRewardData box;
    box.rewardItemid = c.ids;
    box.rewardCount = c.counts;
    const auto& rewards = box.GetRewards();
    std::vector<std::pair<std::string, int32_t>> got;
    for (const auto& r : rewards) got.emplace_back(r.curItem ? r.curItem->ID : "", r.rewardCount);
    EXPECT_EQ(got, c.rewards) << c.ids;
    EXPECT_EQ(&box.GetRewards(), &rewards);  // one kept list
    // With an empty ID cell the ID list is null, while the reward list exists and is empty.
    EXPECT_EQ(box.GetRewardIds() == nullptr, c.ids.empty());
  }
  auto bonus = DataManager::GetDailyBonusDataByGroup(1)->front();
  // Past the end the count falls back to 1 and the ID to an empty string.
  EXPECT_EQ(bonus->GetRewardCount(7), 1);
  EXPECT_EQ(bonus->GetRewardid(0), "1001");
  EXPECT_EQ(bonus->GetRewardid(3), "");
}

TEST_F(DemoRowsTest, CatLevelAssetsTakeTheCatOfItsRange) {
  // cat1 covers levels 1 to 3, cat2 levels 4 to 6.
  EXPECT_EQ(DataManager::GetCatLevelDataByID(3)->GetAssetNames(),
            (std::vector<std::string>{"CatMap03_Map.prefab", "CatMap03_Pic.jpg", "cat_1.png"}));
  // Levels 3 and 4 sit on either side of the border between the ranges, so a range test that is
  // off by one would pick the wrong cat picture.
  EXPECT_EQ(DataManager::GetCatLevelDataByID(4)->GetAssetNames(),
            (std::vector<std::string>{"CatMap01_Map.prefab", "CatMap01_Pic.jpg", "cat_2.png"}));
}

TEST_F(DemoRowsTest, ConfigurationValuesWithDefaults) {
  EXPECT_EQ(ConfigInfo::GetInt("PremiumPrice", 1), 5000);
  EXPECT_EQ(ConfigInfo::GetString("PremiumDiscount", "x"), "30#60");
  EXPECT_EQ(ConfigInfo::GetInt("Missing", 7), 7);
  EXPECT_EQ(ConfigInfo::GetInt("Missing", 8), 8);  // never cached

  // A table of odd values, read the way start-up reads it.
  DataReader::SetBundleTableLoader([](const std::string& name) -> std::optional<std::string> {
    // Other tables are declined; the test replaces the configuration table alone.
    if (name != "ConfigData") return std::nullopt;
    return "*,key,value\n*,On,1\n*,Off,0\n*,Word,true\n*,Empty,\n*,Spaced, 12 \n*,Big,2147483648"
           "\n*,Half,0.5\n*,Text,abc";
  });
  // The loaded rows are dropped first, then the configuration is read again through the loader set
  // above.
  DataManager::ClearAllList();
  DataManager::InitConfigData();
  EXPECT_TRUE(ConfigInfo::GetBool("On", false));
  EXPECT_FALSE(ConfigInfo::GetBool("Off", true));
  // The word "true" is not read as a boolean, so the default decides, as the opposite default on
  // the next line shows.
  EXPECT_FALSE(ConfigInfo::GetBool("Word", false));
  EXPECT_TRUE(ConfigInfo::GetBool("Word", true));
  EXPECT_EQ(ConfigInfo::GetString("Empty", "d1"), "d1");
  // An empty cell counts as missing, and the default given earlier is not remembered.
  EXPECT_EQ(ConfigInfo::GetString("Empty", "d2"), "d2");
  EXPECT_EQ(ConfigInfo::GetInt("Spaced", 0), 12);
  // 2147483648 is one more than a 32-bit signed integer can hold, so the default is returned
  // instead of a wrapped number.
  EXPECT_EQ(ConfigInfo::GetInt("Big", -1), -1);
  // A fraction is refused as an integer and not cut to 0, although the same cell reads well as a
  // float.
  EXPECT_EQ(ConfigInfo::GetInt("Half", -1), -1);
  EXPECT_FLOAT_EQ(ConfigInfo::GetFloat("Half", 0), 0.5f);
  EXPECT_EQ(ConfigInfo::GetString("Text", ""), "abc");
  // This key was read as 5000 earlier in the test, so InitConfigData() must drop the kept values.
  // ClearAllList() on its own leaves them, as the checks below show.
  EXPECT_EQ(ConfigInfo::GetInt("PremiumPrice", 1), 1);  // the new table lacks it

  // Once read, a value stays for the run even when the table goes away.
  DataManager::ClearAllList();
  EXPECT_EQ(ConfigInfo::GetInt("Spaced", 0), 12);
  EXPECT_EQ(ConfigInfo::GetString("Text", ""), "abc");
  EXPECT_TRUE(ConfigInfo::GetBool("On", false));
}

}  // namespace
}  // namespace game
