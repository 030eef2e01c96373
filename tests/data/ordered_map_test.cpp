/*
 * Checks that a map iterates in insertion order through overwrites, erases and re-inserts, and
 * that lookups stay right when entries move.
 */
#include "engine/data/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists the keys in iteration order, which makes the order comparable as a plain vector.
std::vector<std::string> Keys(const engine::OrderedMap<std::string, int>& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

TEST(OrderedMap, KeepsInsertionOrderThroughErasesAndReinserts) {
  engine::OrderedMap<std::string, int> map;
  map["c"] = 1;
  map.insert_or_assign("a", 2);
  map["b"] = 3;
  map.insert_or_assign("c", 4);  // an existing key keeps its place
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(map.erase("a"), 1u);
  EXPECT_EQ(map.erase("a"), 0u);
  // Lookups after an erase still find the moved entries.
  ASSERT_NE(map.get("b"), nullptr);
  EXPECT_EQ(*map.get("b"), 3);
  EXPECT_EQ(map.at("c"), 4);
  EXPECT_EQ(map.get("a"), nullptr);
  // try_emplace leaves an existing value alone, so b stays 3.
  EXPECT_FALSE(map.try_emplace("b", 9).second);
  // An erased key loses its place: a returns at the end, turning c, a, b into c, b, a.
  EXPECT_TRUE(map.try_emplace("a", 5).second);
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(map.find("a")->second, 5);
  EXPECT_THROW(map.at("zz"), std::out_of_range);
  map.clear();
  EXPECT_TRUE(map.empty());
  EXPECT_FALSE(map.contains("c"));
}

}  // namespace
