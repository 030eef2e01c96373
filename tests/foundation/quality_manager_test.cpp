/*
 * Checks how API level, screen height, system memory and graphics memory decide the quality class
 * and the effect and anti-aliasing switches. The class is worked out at the first request and then
 * kept, so the table test starts the app anew for each row. The second test pins the log lines of
 * that one detection and shows that later facts are ignored.
 */
#include "foundation/quality_manager.h"

#include <gtest/gtest.h>

#include "engine/core/device.h"
#include "tests/support/device_case.h"
#include "tests/support/runtime_fixture.h"

namespace game {
namespace {

class QualityManagerTest : public testing_support::RuntimeTest {};

TEST_F(QualityManagerTest, DeviceClassTable) {
  struct Case {
    int32_t api, screenHeight, memory, graphics;
    Quality quality;
    bool noAntiAliasing, fx, antiAliasing;
  };
  // Many rows sit on either side of a limit: height 800 is Low and 801 High, memory 2099 is Medium
  // and 2100 High. Graphics memory of 1024 turns anti-aliasing off and 1025 does not, though both
  // are Medium. Effects are on for Medium and High only.
  const Case cases[] = {
      {19, 1920, 8000, 4000, Quality::Worst, false, false, false},
      {29, 1920, 3000, 1024, Quality::Medium, true, true, false},
      {29, 1920, 3000, 4000, Quality::High, false, true, true},
      {29, 800, 3000, 4000, Quality::Low, false, false, false},
      {29, 801, 3000, 4000, Quality::High, false, true, true},
      {29, 480, 3000, 4000, Quality::Worst, false, false, false},
      {29, 1920, 2099, 4000, Quality::Medium, false, true, true},
      {29, 1920, 2100, 4000, Quality::High, false, true, true},
      {29, 1920, 1023, 4000, Quality::Low, false, false, false},
      {29, 1920, 511, 4000, Quality::Worst, false, false, false},
      {29, 1920, 3000, 1000, Quality::Medium, true, true, false},
      {29, 1920, 3000, 1025, Quality::Medium, false, true, true},
      {29, 1920, 3000, 999, Quality::Low, true, false, false},
      {29, 1920, 3000, 511, Quality::Worst, true, false, false},
      {29, 1920, 3000, 1500, Quality::High, false, true, true},
  };
  for (const auto& c : cases) {
    testing_support::StartOnDevice({c.api, c.screenHeight, c.memory, c.graphics});
    SCOPED_TRACE(testing::Message()
                 << c.api << " " << c.screenHeight << " " << c.memory << " " << c.graphics);
    // This call has to come first: it runs the detection that sets IsNoantiAliasing, which the
    // next line reads as a plain value.
    EXPECT_EQ(QualityManager::CurrentQuality(), c.quality);
    EXPECT_EQ(QualityManager::IsNoantiAliasing, c.noAntiAliasing);
    EXPECT_EQ(QualityManager::WillShowFx(), c.fx);
    EXPECT_EQ(QualityManager::IsAntiAliasing(), c.antiAliasing);
  }
}

TEST_F(QualityManagerTest, DetectsOnceAndLogsFiveLines) {
  engine::Device::Facts().screenWidth = 1080;
  engine::Device::Facts().screenHeight = 1920;
  engine::Device::Facts().systemMemoryMB = 3000;
  engine::Device::Facts().graphicsMemoryMB = 1024;
  EXPECT_EQ(QualityManager::CurrentQuality(), Quality::Medium);
  const std::vector<std::string> expected = {"Quality :Medium", "Screen: 1080x1920", "Mem: 3000",
                                             "Graphic Mem :1024", "IsNoantiAliasing:True"};
  EXPECT_EQ(console->Lines(engine::LogChannel::Info), expected);

  // Kept for the life of the app: new facts change nothing.
  engine::Device::Facts().systemMemoryMB = 100;
  // 100 MB would be Worst by the table above, so Medium proves that the first result is kept.
  EXPECT_EQ(QualityManager::CurrentQuality(), Quality::Medium);
  EXPECT_EQ(console->Lines().size(), 5u);
}

}  // namespace
}  // namespace game
