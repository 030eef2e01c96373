/*
 * Checks the JSON writer and reader on structs that list their members through Fields. Everything
 * holds one member of nearly each supported kind, and most tests write it, read it back and
 * compare the text byte for byte or read a small object into it. The rest cover what the reader
 * tolerates, such as unknown or absent members, and what it refuses, with the exact message and
 * the path to the bad value. Limits on depth and size, and repair of invalid UTF-8 on writing,
 * come last.
 */
#include "engine/data/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/date_time.h"

namespace {

enum class Kind : int32_t { None = 0, Find = 1, FindCat = 8 };

struct Vec3 {
  float x = 0, y = 0, z = 0;
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

struct Item {
  std::string ID;
  std::string itemName;
  Vec3 posAndrota;
  int32_t sortOrder = 0;
  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("itemName", itemName);
    v("posAndrota", posAndrota);
    v("sortOrder", sortOrder);
  }
};

struct Everything {
  bool flag = false;
  // Not zero, so a test can tell a default that was kept from a member that was cleared.
  int32_t small = 7;
  int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  std::string text;
  Kind kind = Kind::None;
  std::vector<int32_t> ints;
  std::vector<std::string> texts;
  std::vector<Item> items;
  std::optional<std::vector<int32_t>> maybeList;  // absent list
  std::optional<Item> maybeItem;                  // absent record
  std::unique_ptr<Vec3> pointer;
  // Keeps insertion order, which the tests check by adding zeta before alpha.
  engine::OrderedMap<std::string, int32_t> counts;
  // JSON keys are text, so numeric and enumeration keys are written as quoted numbers and parsed
  // back on reading.
  engine::OrderedMap<int32_t, Item> byId;
  engine::OrderedMap<Kind, std::string> byKind;
  int32_t hiddenCache = -1;  // not listed: never written or read
  template <class V>
  void Fields(V& v) {
    v("flag", flag);
    v("small", small);
    v("big", big);
    v("ratio", ratio);
    v("precise", precise);
    v("text", text);
    v("kind", kind);
    v("ints", ints);
    v("texts", texts);
    v("items", items);
    v("maybeList", maybeList);
    v("maybeItem", maybeItem);
    v("pointer", pointer);
    v("counts", counts);
    v("byId", byId);
    v("byKind", byKind);
  }
};

struct WithDefaults {
  // Starts filled, so that a reader which appended would give 1, 2, 3, 9 instead of 9.
  std::vector<int32_t> list{1, 2, 3};
  template <class V>
  void Fields(V& v) {
    v("list", list);
  }
};

TEST(Json, WritesCompactInDeclarationOrderWithNulls) {
  Everything e;
  e.flag = true;
  e.small = std::numeric_limits<int32_t>::min();
  // This is 2^53 + 1, the first whole number a double cannot hold; a trip through double would
  // change its last digit.
  e.big = 9007199254740993LL;
  e.ratio = 21.6f;
  e.precise = 0.1;
  e.text = "a\"b\\c\n\x01é";
  e.kind = Kind::FindCat;
  e.ints = {3, -1};
  e.texts = {"x", ""};
  e.items.push_back({"Cup-1", "Cup", {1.5f, -2.25f, 90}, 3});
  e.counts.insert_or_assign("zeta", 1);
  e.counts.insert_or_assign("alpha", 2);
  e.byId[10].ID = "ten";
  e.byKind[Kind::Find] = "find";
  e.hiddenCache = 42;
  // A whole float keeps a decimal point, so 90 is written as 90.0, and an empty optional or
  // pointer is written as null rather than left out.
  std::string text = engine::WriteJson(e);
  EXPECT_EQ(text,
            R"({"flag":true,"small":-2147483648,"big":9007199254740993,"ratio":21.6,)"
            R"("precise":0.1,"text":"a\"b\\c\n\u0001é","kind":8,"ints":[3,-1],"texts":["x",""],)"
            R"("items":[{"ID":"Cup-1","itemName":"Cup","posAndrota":{"x":1.5,"y":-2.25,"z":90.0},)"
            R"("sortOrder":3}],"maybeList":null,"maybeItem":null,"pointer":null,)"
            R"("counts":{"zeta":1,"alpha":2},)"
            R"("byId":{"10":{"ID":"ten","itemName":"","posAndrota":{"x":0.0,"y":0.0,"z":0.0},)"
            R"("sortOrder":0}},"byKind":{"1":"find"}})");

  // Byte for byte through a read and a second write.
  auto back = engine::ReadJson<Everything>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(engine::WriteJson(*back), text);
  EXPECT_EQ(back->small, std::numeric_limits<int32_t>::min());
  EXPECT_EQ(back->big, 9007199254740993LL);
  EXPECT_EQ(back->ratio, 21.6f);
  // The writer saw 42 but did not list it, so the object read back has the constructor's -1.
  EXPECT_EQ(back->hiddenCache, -1);
  EXPECT_EQ(back->counts.begin()->first, "zeta");
}

TEST(Json, PresentOptionalsAndPointersRoundTrip) {
  const std::string members =
      R"("maybeList":[4],"maybeItem":{"ID":"a","itemName":"b","posAndrota":{"x":0.0,"y":0.0,)"
      R"("z":0.0},"sortOrder":1},"pointer":{"x":1.0,"y":2.0,"z":3.0})";
  auto e = engine::ReadJson<Everything>("{" + members + "}");
  ASSERT_TRUE(e && e->maybeList && e->maybeItem && e->pointer);
  EXPECT_EQ(e->maybeList->at(0), 4);
  EXPECT_EQ(e->pointer->z, 3.0f);
  std::string text = engine::WriteJson(*e);
  // The three members stand next to each other in Fields, so they can be sought as one piece
  // inside the full object, whose other members are at their defaults.
  EXPECT_NE(text.find(members), std::string::npos) << text;
  EXPECT_EQ(engine::WriteJson(*engine::ReadJson<Everything>(text)), text);
}

TEST(Json, FloatsAreShortestRoundTrip) {
  struct Case {
    float value;
    const char* text;
  };
  // Negative zero compares equal to zero, so only the text check proves that its sign survives.
  // The last case shows that 1.17549435e-38f needs just eight digits to read back as the same
  // float.
  const Case cases[] = {{21.6f, "21.6"},
                        {0.1f, "0.1"},
                        {-0.0f, "-0.0"},
                        {1e20f, "1e+20"},
                        {1e-7f, "1e-07"},
                        {3.4028235e38f, "3.4028235e+38"},
                        {16777216.0f, "16777216.0"},
                        {1.17549435e-38f, "1.1754944e-38"}};
  for (const auto& c : cases) {
    std::string text = engine::WriteJson(c.value);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(*engine::ReadJson<float>(text), c.value) << text;
  }
  // JSON has no notation for infinity, so null takes its place.
  EXPECT_EQ(engine::WriteJson(std::numeric_limits<float>::infinity()), "null");
}

TEST(Json, DateKeysAndValuesAreIsoText) {
  engine::OrderedMap<engine::DateTime, int32_t> days;
  // The later date goes in first, so the expected text also proves that date keys are not sorted.
  days[*engine::DateTime::FromParts(2024, 3, 5)] = 1;
  days[*engine::DateTime::FromParts(2023, 12, 31)] = 0;
  std::string text = engine::WriteJson(days);
  EXPECT_EQ(text, R"({"2024-03-05T00:00:00":1,"2023-12-31T00:00:00":0})");
  auto back = engine::ReadJson<decltype(days)>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, days);
  EXPECT_EQ(engine::WriteJson(*back), text);
  // Caught by hand because the message is compared as well; ADD_FAILURE covers the case where
  // nothing is thrown.
  try {
    engine::ReadJson<decltype(days)>(R"({"2024-13-05T00:00:00":1})");
    ADD_FAILURE();
  } catch (const engine::JsonError& e) {
    EXPECT_STREQ(
        e.what(),
        "map key \"2024-13-05T00:00:00\" is not an ISO date-time at '2024-13-05T00:00:00'");
  }
  EXPECT_EQ(engine::WriteJson(*engine::DateTime::FromParts(2024, 2, 29, 23, 59, 1)),
            R"("2024-02-29T23:59:01")");
  EXPECT_THROW(engine::ReadJson<engine::DateTime>("\"29/02/2024 23:59:01\""), engine::JsonError);
}

TEST(Json, TopLevelArraysMapsAndNull) {
  EXPECT_EQ(engine::WriteJson(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
  // std::map sorts its keys, so b, a comes back out as a, b, unlike the ordered map above.
  auto map = engine::ReadJson<std::map<std::string, int32_t>>(R"({"b":2,"a":1})");
  ASSERT_TRUE(map);
  EXPECT_EQ(engine::WriteJson(*map), R"({"a":1,"b":2})");
  // A null at the top level is not an error: the reader returns nothing, and so callers must check
  // the result before using it.
  EXPECT_FALSE(engine::ReadJson<Everything>("null"));
  EXPECT_FALSE(engine::ReadJson<std::vector<int32_t>>(" null "));
  auto list = engine::ReadJson<std::vector<Item>>(R"([{"ID":"x"},{}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].ID, "x");
}

TEST(Json, ReadingDefaultsAndUnknowns) {
  // The unknown member holds nested values, so the reader has to skip a whole subtree and carry on
  // with the members after it.
  auto e = engine::ReadJson<Everything>(
      R"({"unknown":{"deep":[1,2,{"x":null}]},"text":"t","kind":99,"flag":true,"maybeItem":null})");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->small, 7);  // constructor default kept
  EXPECT_EQ(e->text, "t");
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(static_cast<int32_t>(e->kind), 99);  // unnamed enumeration numbers are kept
  EXPECT_FALSE(e->maybeItem);
  // null into a list empties it; null into a text gives ""; null into a record leaves it.
  auto n =
      engine::ReadJson<Everything>(R"({"ints":null,"text":null,"items":[{"posAndrota":null}]})");
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->ints.empty());
  EXPECT_EQ(n->text, "");
  EXPECT_EQ(n->items.at(0).posAndrota.x, 0.0f);
}

TEST(Json, ListsAreReplacedNotAppended) {
  WithDefaults r;
  // Reads into an existing object, so what it held beforehand matters, which ReadJson with its
  // fresh object would not show.
  engine::ReadJsonInto(R"({"list":[9]})", r);
  EXPECT_EQ(r.list, std::vector<int32_t>{9});
}

TEST(Json, MismatchesAndRangeErrorsThrowWithThePath) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Paths join member names with dots and put list positions, counted from 0, in brackets, as in
  // items[1].posAndrota.y. At the top level there is no path, so the last message has no "at"
  // part. An enumeration is checked against its underlying type, which is why the kind case speaks
  // of int32.
  const Case cases[] = {
      {R"({"small":"5"})", "expected int32 at 'small', found string"},
      {R"({"small":2147483648})", "integer 2147483648 is out of range for int32 at 'small'"},
      {R"({"small":-2147483649})", "integer -2147483649 is out of range for int32 at 'small'"},
      {R"({"small":1.5})", "number 1.5 is not a whole number for int32 at 'small'"},
      {R"({"small":1e300})", "number 1e+300 is out of range for int32 at 'small'"},
      {R"({"big":18446744073709551615})",
       "integer 18446744073709551615 is out of range for int64 at 'big'"},
      {R"({"small":null})", "expected int32 at 'small', found null"},
      {R"({"flag":1})", "expected boolean at 'flag', found integer"},
      {R"({"ratio":1e39})", "number 1e+39 is out of range for a float at 'ratio'"},
      {R"({"text":5})", "expected string at 'text', found integer"},
      {R"({"kind":4294967296})", "integer 4294967296 is out of range for int32 at 'kind'"},
      {R"({"ints":{}})", "expected array at 'ints', found object"},
      {R"({"items":[{},{"posAndrota":{"y":"up"}}]})",
       "expected number at 'items[1].posAndrota.y', found string"},
      {R"({"byId":{"x":{}}})", "map key \"x\" is not a valid int32 at 'byId.x'"},
      {R"({"byId":{"99999999999":{}}})",
       "map key \"99999999999\" is not a valid int32 at 'byId.99999999999'"},
      {R"([])", "expected object, found array"},
  };
  for (const auto& c : cases) {
    try {
      engine::ReadJson<Everything>(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const engine::JsonError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.text;
    }
  }
  // A whole float is accepted for an int, an integer for a float.
  auto ok = engine::ReadJson<Everything>(R"({"small":3.0,"ratio":2})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->small, 3);
  EXPECT_EQ(ok->ratio, 2.0f);
}

TEST(Json, SyntaxErrorsAndLimitsThrow) {
  // Covers empty input, input cut short, a trailing comma, a byte that is not UTF-8, a broken
  // literal and text after a complete value.
  const char* bad[] = {"",    "{",          R"({"text":"abc)", R"({"a":1,})", "{\"text\":\"\xff\"}",
                       "nul", "{} trailing"};
  for (const char* text : bad) EXPECT_THROW(engine::ReadJson<Everything>(text), engine::JsonError);

  // Nesting this deep could exhaust the stack of a recursive reader, so it must end in a
  // JsonError; 50 levels are still accepted.
  std::string deep(100000, '[');
  EXPECT_THROW(engine::ReadJson<std::vector<int32_t>>(deep), engine::JsonError);
  std::string okDepth = std::string(50, '[') + std::string(50, ']');
  EXPECT_NO_THROW(engine::ParseJson(okDepth));
  // Brackets inside texts do not count.
  std::string inText = "\"" + std::string(1000, '[') + "\"";
  EXPECT_EQ(*engine::ReadJson<std::string>(inText), std::string(1000, '['));

  engine::JsonReadLimits small;
  // The input below is 15 bytes long, well over this limit, although it is valid JSON.
  small.maxBytes = 8;
  EXPECT_THROW(engine::ReadJson<Everything>(R"({"text":"long"})", small), engine::JsonError);
}

TEST(Json, InvalidUtf8IsReplacedOnWrite) {
  // The literal is split because a hex escape takes in every hex digit that follows: \xc3 directly
  // before b would be read as one escape.
  std::string text =
      engine::WriteJson(std::string("a\xff\xc3"
                                    "b\xed\xa0\x80"));
  // Each bad byte gets its own U+FFFD: one for ff, one for c3, whose second byte is missing, and
  // three for ed a0 80, which encodes a surrogate. The b after the cut sequence is kept.
  EXPECT_EQ(text,
            "\"a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
  EXPECT_NO_THROW(engine::ParseJson(text));
}

}  // namespace
