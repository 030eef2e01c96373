/*
 * Checks turning records into JSON text and back through MessageParser. A round trip must give the
 * same text again, with fields and map entries in their order. A failed parse logs one error line
 * made of the type name, the caller's source label, the raw text and the exception message. After
 * that line the form with only a label raises, while the form with false before the label returns
 * nothing.
 */
#include "foundation/message_parser.h"

#include <gtest/gtest.h>

#include "engine/core/console.h"
#include "engine/data/date_time.h"
#include "engine/data/ordered_map.h"
#include "foundation/premium_sale_save_data.h"

namespace game {
namespace {

// Stderr is a global switch, so it is turned off for the test and on again afterwards; the capture
// still receives the lines.
class MessageParserTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Console::SetStderrEnabled(false); }
  void TearDown() override { engine::Console::SetStderrEnabled(true); }
  engine::ConsoleCapture console;
};

TEST_F(MessageParserTest, PremiumSaleRecordRoundTripsByteForByte) {
  PremiumSaleSaveData data;
  data.IsShowSale = true;
  data.curSaleMap = "Map07";
  data.SaleList = {"Map09", "Map12"};
  data.TimeStr = "05/03/2024 04:00:00";
  data.DisCountIndex = -1;
  data.DisCount = 30;
  std::string text = MessageParser::ParseToString(data);
  EXPECT_EQ(text, R"({"IsShowSale":true,"curSaleMap":"Map07","SaleList":["Map09","Map12"],)"
                  R"("TimeStr":"05/03/2024 04:00:00","DisCountIndex":-1,"DisCount":30})");
  auto back = MessageParser::ParseMessage<PremiumSaleSaveData>(text, "premiumSaleData");
  ASSERT_TRUE(back);
  // Comparing the text written again covers all the fields at once: a field lost in reading would
  // change it.
  EXPECT_EQ(MessageParser::ParseToString(*back), text);
  EXPECT_EQ(back->GetDiscountStr(), "30%");
  // A discount of 30 leaves 70 percent of the price, so the factor is 0.7.
  EXPECT_FLOAT_EQ(back->GetDiscountF(), 0.7f);
  EXPECT_TRUE(console.Lines().empty());
}

TEST_F(MessageParserTest, AnEmptyObjectGivesANewRecord) {
  auto data = MessageParser::ParseMessage<PremiumSaleSaveData>("{}", "premiumSaleData");
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->IsShowSale);
  EXPECT_TRUE(data->SaleList.empty());
  EXPECT_EQ(data->DisCountIndex, 0);
  EXPECT_EQ(data->GetDiscountF(), 1.0f);
  // "{}" gives a record with default values, but the JSON value null gives no record at all.
  EXPECT_FALSE(MessageParser::ParseMessage<PremiumSaleSaveData>("null", "premiumSaleData"));
}

TEST_F(MessageParserTest, ABadTextLogsTheExactLineThenRaisesOrGivesNothing) {
  // The text breaks off inside a key, so the reader fails after one complete field.
  const std::string bad = R"({"IsShowSale":true,"curSale)";
  std::string expected;
  // The same text is read directly to get the reader's own message, so this test does not depend
  // on its wording. Had nothing been raised, expected would be empty and the check below would
  // stop the test.
  try {
    engine::ReadJson<PremiumSaleSaveData>(bad);
  } catch (const engine::JsonError& e) {
    expected = std::string(
                   "Failed to create type PremiumSaleSaveData Source: premiumSaleData from "
                   "JSON: ") +
               bad + ":exception:" + e.what();
  }
  ASSERT_FALSE(expected.empty());

  EXPECT_FALSE(MessageParser::ParseMessage<PremiumSaleSaveData>(bad, false, "premiumSaleData"));
  ASSERT_EQ(console.Lines().size(), 1u);
  EXPECT_EQ(console.Lines()[0].first, engine::LogChannel::Error);
  EXPECT_EQ(console.Lines()[0].second, expected);

  // Cleared so that the line found next can only come from the raising form.
  console.Clear();
  EXPECT_THROW(MessageParser::ParseMessage<PremiumSaleSaveData>(bad, "premiumSaleData"),
               engine::JsonError);
  ASSERT_EQ(console.Lines(engine::LogChannel::Error), std::vector<std::string>{expected});
}

TEST_F(MessageParserTest, AWrongKindIsAFailureWithItsMessage) {
  // A number written as text is not converted. The empty label leaves two spaces after "Source:"
  // in the expected line.
  EXPECT_THROW(MessageParser::ParseMessage<PremiumSaleSaveData>(R"({"DisCount":"30"})", ""),
               engine::JsonError);
  ASSERT_EQ(console.Lines().size(), 1u);
  EXPECT_EQ(console.Lines()[0].second,
            R"(Failed to create type PremiumSaleSaveData Source:  from JSON: {"DisCount":"30"})"
            ":exception:expected int32 at 'DisCount', found string");
}

TEST_F(MessageParserTest, TopLevelMapsOfTextsAndDates) {
  auto counts = MessageParser::ParseMessage<engine::OrderedMap<std::string, int32_t>>(
      R"({"1001":2,"2005":1})", "read save collect info");
  ASSERT_TRUE(counts);
  EXPECT_EQ(MessageParser::ParseToString(*counts), R"({"1001":2,"2005":1})");

  engine::OrderedMap<engine::DateTime, int32_t> days;
  // The date key is written as ISO text with a zero time, and must read back as an equal key.
  days[*engine::DateTime::FromParts(2024, 3, 5)] = 1;
  std::string text = MessageParser::ParseToString(days);
  EXPECT_EQ(text, R"({"2024-03-05T00:00:00":1})");
  auto back = MessageParser::ParseMessage<decltype(days)>(text, "read save daily Level");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, days);
}

}  // namespace
}  // namespace game
