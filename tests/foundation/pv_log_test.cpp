/*
 * Checks which messages the log lets through, which console channel they reach and how text is
 * decorated, by capturing console output. A table of thresholds drives one parameterised test,
 * while the direct tests cover Log, the starting threshold and the markup helpers. The threshold
 * is shared by the whole process, so tests that change it set it back to ERROR, which the test of
 * the starting value depends on.
 */
#include "foundation/pv_log.h"

#include <gtest/gtest.h>

#include "engine/core/console.h"

namespace game {
namespace {

using engine::LogChannel;
using L = PVLog::Level;

// One threshold and, for each of the four message levels, whether its line must appear.
struct LogCase {
  L threshold;
  bool debug, info, warning, error;
};

class PVLogTest : public ::testing::TestWithParam<LogCase> {
 protected:
  void SetUp() override { engine::Console::SetStderrEnabled(false); }
  void TearDown() override { PVLog::SetLogLevel(L::ERROR); }
};

TEST_P(PVLogTest, ThresholdDecidesWhatIsWritten) {
  const auto& c = GetParam();
  PVLog::SetLogLevel(c.threshold);
  engine::ConsoleCapture cap;
  PVLog::LogDebug("d");
  PVLog::LogInfo("i");
  PVLog::LogWarning("w");
  PVLog::LogError("e");
  EXPECT_EQ(cap.Contains("[DEBUG]:d"), c.debug);
  EXPECT_EQ(cap.Contains("[INFO]:i"), c.info);
  EXPECT_EQ(cap.Contains("[WARNING]:w"), c.warning);
  EXPECT_EQ(cap.Contains("[ERROR]:e"), c.error);
}

// None lets everything through just as DEBUG does, and NoLog blocks even errors. Between them a
// message passes when its level is at or above the threshold.
INSTANTIATE_TEST_SUITE_P(Table, PVLogTest,
                         ::testing::Values(LogCase{L::None, true, true, true, true},
                                           LogCase{L::DEBUG, true, true, true, true},
                                           LogCase{L::INFO, false, true, true, true},
                                           LogCase{L::WARNING, false, false, true, true},
                                           LogCase{L::ERROR, false, false, false, true},
                                           LogCase{L::NoLog, false, false, false, false}));

TEST(PVLogDirect, LogIgnoresTheThresholdAndPicksTheChannel) {
  engine::Console::SetStderrEnabled(false);
  PVLog::SetLogLevel(L::NoLog);
  engine::ConsoleCapture cap;
  // NoLog is no real message level; given as one, it falls back to the debug prefix on the Info
  // channel.
  PVLog::Log("x", L::NoLog);
  PVLog::Log("y", L::WARNING);
  PVLog::Log("z", L::ERROR);
  PVLog::Log("q", L::INFO);
  EXPECT_EQ(cap.Lines(LogChannel::Info), (std::vector<std::string>{"[DEBUG]:x", "[INFO]:q"}));
  EXPECT_EQ(cap.Lines(LogChannel::Warning), (std::vector<std::string>{"[WARNING]:y"}));
  EXPECT_EQ(cap.Lines(LogChannel::Error), (std::vector<std::string>{"[ERROR]:z"}));
  PVLog::SetLogLevel(L::ERROR);
}

TEST(PVLogDirect, InitialThresholdIsError) { EXPECT_EQ(PVLog::LogLevel(), L::ERROR); }

TEST(PVLogDirect, Decorations) {
  EXPECT_EQ(PVLog::Bold("a"), "<b>a</b>");
  EXPECT_EQ(PVLog::Italic("a"), "<i>a</i>");
  EXPECT_EQ(PVLog::Size("a", 12), "<size=12>a</size>");
  // Only red, green and blue are written, two hex digits apiece, so 8 becomes "08" and the alpha
  // of 17 is dropped.
  EXPECT_EQ(PVLog::Color("a", engine::Color32(255, 8, 0, 17)), "<color=#FF0800>a</color>");
  EXPECT_EQ(PVLog::Color("a", Colors::darkblue), "<color=darkblue>a</color>");
  EXPECT_EQ(PVLog::Color("a", "#00FF00"), "<color=#00FF00>a</color>");
  EXPECT_EQ(PVLog::ColorForLog("a", Colors::red), "a");
  // The limit counts bytes. The second character takes bytes 2 and 3, so a cut at 2 backs up to 1.
  EXPECT_EQ(PVLog::Cut("h\xc3\xa9llo", 2), "h");  // never splits a character
  EXPECT_EQ(PVLog::Cut("abc", 5), "abc");
}

}  // namespace
}  // namespace game
