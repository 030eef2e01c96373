#include "foundation/table_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>

namespace game {
namespace {

// Texts set by code own their bytes; assignments that read the text's own bytes keep them.
TEST(TableTextTest, OwnedTextsAssignAndCopySafely) {
  TableText t = "Kitchen";
  EXPECT_FALSE(t.IsInPlace());
  EXPECT_EQ(t.size(), 7u);
  t = t.view().substr(3);  // from its own bytes
  EXPECT_EQ(t, "chen");
  TableText copy = t;
  t = std::string("Hall");
  EXPECT_EQ(copy, "chen");
  copy = std::move(t);
  EXPECT_EQ(copy, "Hall");
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.c_str()[0], '\0');
  copy.clear();
  EXPECT_TRUE(copy.empty());
  copy = static_cast<const char*>(nullptr);
  EXPECT_TRUE(copy.empty());
}

// A text in place views bytes it does not own; its copies own theirs.
TEST(TableTextTest, InPlaceTextsAreViewedAndCopiedOut) {
  std::string buffer = "alpha\0beta";
  buffer[5] = '\0';
  TableText viewed;
  viewed.AssignInPlace(buffer.data(), 5);
  EXPECT_TRUE(viewed.IsInPlace());
  EXPECT_EQ(viewed.data(), buffer.data());
  TableText copy = viewed, moved = std::move(viewed);
  buffer.assign("XXXXXXXXXX");
  EXPECT_EQ(copy, "alpha");
  EXPECT_EQ(moved, "alpha");
  EXPECT_STREQ(moved.c_str(), "alpha");
}

// It stands in for a string where the game's code used one: comparisons both ways, joins,
// keys of ordered and hashed maps, and conversion to a string parameter.
TEST(TableTextTest, ReadsLikeAString) {
  const TableText a = "1001", b = "1002";
  const std::string s = "1001";
  EXPECT_TRUE(a == s && s == a && a == "1001" && "1001" == a && a != b);
  EXPECT_TRUE(a < b && b > "1001" && a <= s);
  EXPECT_EQ(a + "#" + b, "1001#1002");
  EXPECT_EQ("x" + a, "x1001");
  EXPECT_EQ(s + a, "10011001");
  EXPECT_EQ(a + '_', "1001_");
  EXPECT_EQ(a.substr(2), "01");
  EXPECT_TRUE(a.starts_with("10") && a.ends_with('1') && a.find('0') == 1u);
  std::map<TableText, int> ordered{{b, 2}, {a, 1}};
  EXPECT_EQ(ordered.begin()->first, "1001");
  std::unordered_map<TableText, int> hashed{{a, 1}};
  EXPECT_EQ(hashed.count(TableText("1001")), 1u);
  auto length = [](const std::string& text) { return text.size(); };
  EXPECT_EQ(length(a), 4u);
  std::string joined = "id=";
  joined += a;
  EXPECT_EQ(joined, "id=1001");
}

}  // namespace
}  // namespace game
