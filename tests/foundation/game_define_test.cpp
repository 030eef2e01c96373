/*
 * Checks the rules of GameDefine, mostly as tables of inputs and results: which find counts open
 * an area, the text announcing the next one, small naming helpers, and the number of downloads for
 * a device. The text lookup is static state shared by the tests, so the fixture removes it after
 * each one. The download test starts again on a different device for each row.
 */
#include "foundation/game_define.h"

#include <gtest/gtest.h>

#include "foundation/quality_manager.h"
#include "tests/support/device_case.h"
#include "tests/support/runtime_fixture.h"

namespace game {
namespace {

class GameDefineTest : public testing_support::RuntimeTest {
 protected:
  void TearDown() override {
    // A lookup left behind would answer in a later test that expects the key to come back as its
    // own text.
    GameDefine::SetTextLookup(nullptr);
    RuntimeTest::TearDown();
  }
};

TEST_F(GameDefineTest, AreaThresholds) {
  struct Case {
    int32_t finds;
    int32_t target;  // GetTargetCount(finds, 80)
    int32_t inArea;
    // Positive only when the count lands exactly on a threshold: 20 gives 1, while 21 gives -1.
    int32_t unlockIndex;
    const char* cells;
  };
  // The thresholds are 20, 50 and 100, each tried just below and exactly on it. The target is the
  // next threshold, so 20 finds aim at 50; from 100 on it is the second argument, 80. A negative
  // count has target 0 but still shows the first cells.
  const Case cases[] = {
      {-1, 0, 0, -1, "1-1#2-2"},
      {0, 20, 0, -1, "1-1#2-2"},
      {19, 20, 0, -1, "1-1#2-2"},
      {20, 50, 1, 1, "1-1#2-2|1-3#2-4"},
      {21, 50, 1, -1, "1-1#2-2|1-3#2-4"},
      {49, 50, 1, -1, "1-1#2-2|1-3#2-4"},
      {50, 100, 2, 2, "1-1#2-2|1-3#2-4|3-1#4-2"},
      {99, 100, 2, -1, "1-1#2-2|1-3#2-4|3-1#4-2"},
      {100, 80, 3, 3, "1-1#2-2|1-3#2-4|3-1#4-2|3-3#4-4"},
      {500, 80, 3, -1, "1-1#2-2|1-3#2-4|3-1#4-2|3-3#4-4"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameDefine::GetTargetCount(c.finds, 80), c.target) << c.finds;
    EXPECT_EQ(GameDefine::GetInArea(c.finds), c.inArea) << c.finds;
    EXPECT_EQ(GameDefine::GetUnlockAreaIndex(c.finds), c.unlockIndex) << c.finds;
    EXPECT_EQ(GameDefine::GetUnlockArea(c.finds), c.cells) << c.finds;
  }
}

TEST_F(GameDefineTest, NextAreaTextUsesTheLocalizationKeys) {
  // Without a lookup the key is its own text.
  EXPECT_EQ(GameDefine::GetNextAreaStr(0), "300001");
  // A negative count gives no text, not even the key.
  EXPECT_EQ(GameDefine::GetNextAreaStr(-1), "");
  GameDefine::SetTextLookup([](const std::string& key) {
    return key == "300001" ? std::string("Next area") : std::string("All areas open");
  });
  EXPECT_EQ(GameDefine::GetNextAreaStr(0), "Next area");
  EXPECT_EQ(GameDefine::GetNextAreaStr(99), "Next area");
  // At 99 one area is still closed; 100 opens the last, and another key is looked up.
  EXPECT_EQ(GameDefine::GetNextAreaStr(100), "All areas open");
  EXPECT_EQ(GameDefine::GetNextAreaStr(1000), "All areas open");
}

TEST_F(GameDefineTest, SmallHelpers) {
  EXPECT_TRUE(GameDefine::NeedShowRateCat(7));
  EXPECT_TRUE(GameDefine::NeedShowRateCat(37));
  EXPECT_FALSE(GameDefine::NeedShowRateCat(38));
  EXPECT_TRUE(GameDefine::NeedShowRateCat(69));
  EXPECT_EQ(GameDefine::GetMapSaveName("Farm"), "Map_Farm");
  EXPECT_EQ(ToString(GameType::LimitMission), "LimitMission");
  EXPECT_EQ(ToString(LocalizationType::zh_cn), "zh_cn");
  // The number is data as well as a label: language rows use it as their id.
  EXPECT_EQ(static_cast<int32_t>(LocalizationType::ko), 1015);
  EXPECT_EQ(ToString(MissionType::FindCat), "FindCat");
  // A value outside the enum gives an empty name instead of failing.
  EXPECT_EQ(ToString(static_cast<MissionType>(0)), "");
  EXPECT_EQ(ToString(Colors::darkblue), "darkblue");
}

TEST_F(GameDefineTest, DownloadThreadsFollowLevelAndClass) {
  struct Case {
    int32_t api, screenHeight, memory, graphics;
    int32_t threads;
  };
  // One low figure is enough to reduce the count: a screen height of 800 or a memory of 400 gives
  // 3 although the other figures are high.
  const Case cases[] = {
      {19, 1920, 8000, 4000, 1},  // old system: one download whatever the device
      {20, 1920, 8000, 4000, 10}, {29, 1920, 3000, 1024, 5},
      {29, 800, 8000, 4000, 3},   {29, 1920, 400, 4000, 3},
  };
  for (const auto& c : cases) {
    testing_support::StartOnDevice({c.api, c.screenHeight, c.memory, c.graphics});
    EXPECT_EQ(GameDefine::GetDownloadThread(), c.threads) << c.api << " " << c.memory;
  }
}

}  // namespace
}  // namespace game
