/*
 * Exercises field lookup driven by a struct's own Fields method, which passes each name and member
 * to a visitor. Two sample rows, one derived from the other, supply the data, and BindCell plays
 * the part of a table reader that turns cell text into a member's value. The tests pin down
 * visiting order, exact name matching, refusal on a wrong type, and that a write through a
 * type-erased handle lands in the row itself.
 */
#include "engine/data/fields.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

namespace {

enum class Color : int32_t { Red = 1, Blue = 2 };

struct Row {
  std::string ID;
  int32_t mCount = 0;
  Color mColor = Color::Red;
  float mScale = 1;
  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mCount", mCount);
    v("mColor", mColor);
    v("mScale", mScale);
  }

 private:
  int32_t cache_ = -1;  // not listed, so no binder sees it
};

struct DerivedRow : Row {
  std::string mExtra;
  template <class V>
  void Fields(V& v) {
    // The base goes first, so its four names precede mExtra; the order and index checks in the
    // tests rely on this.
    Row::Fields(v);
    v("mExtra", mExtra);
  }
};

struct NoFields {
  int32_t x = 0;
};

static_assert(engine::HasFields<Row>);
static_assert(engine::HasFields<DerivedRow>);
static_assert(!engine::HasFields<NoFields>);
static_assert(!engine::HasFields<int>);

// How a table reader binds one cell: the field by exact name, a conversion per field type.
bool BindCell(Row& row, std::string_view column, std::string_view cell) {
  bool ok = false;
  // The lambda is compiled for each listed member type, so the branches must be if constexpr. A
  // float matches none of them, so a cell for mScale is found yet still refused, because ok stays
  // false.
  bool found = engine::VisitField(row, column, [&](auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (std::is_same_v<M, std::string>) {
      member = std::string(cell);
      ok = true;
    } else if constexpr (std::is_same_v<M, int32_t>) {
      auto r = std::from_chars(cell.data(), cell.data() + cell.size(), member);
      // The whole cell must be used up: in "12x" parsing stops at the x, r.ptr falls short of the
      // end and the bind fails.
      ok = r.ec == std::errc() && r.ptr == cell.data() + cell.size();
    } else if constexpr (std::is_enum_v<M>) {
      // Read wide first and narrowed by EnumFromNumber, so a number it rejects never reaches the
      // member.
      int64_t n = 0;
      auto r = std::from_chars(cell.data(), cell.data() + cell.size(), n);
      auto e = engine::EnumFromNumber<M>(n);
      ok = r.ec == std::errc() && e.has_value();
      if (ok) member = *e;
    }
  });
  return found && ok;
}

TEST(Fields, VisitsInDeclarationOrderIncludingTheBase) {
  EXPECT_EQ(engine::FieldNames<DerivedRow>(),
            (std::vector<std::string>{"ID", "mCount", "mColor", "mScale", "mExtra"}));
}

TEST(Fields, BindsByExactNameWithPerTypeConversion) {
  Row row;
  EXPECT_TRUE(BindCell(row, "ID", "1001"));
  EXPECT_TRUE(BindCell(row, "mCount", "-12"));
  EXPECT_TRUE(BindCell(row, "mColor", "2"));
  EXPECT_FALSE(BindCell(row, "mcount", "5"));           // case counts
  EXPECT_FALSE(BindCell(row, "cache_", "5"));           // private caches are invisible
  EXPECT_FALSE(BindCell(row, "mCount", "3000000000"));  // no wrap
  EXPECT_EQ(row.ID, "1001");
  // Still -12 after the refused 3000000000: from_chars reports it as out of range for int32_t and
  // leaves its target unmodified.
  EXPECT_EQ(row.mCount, -12);
  EXPECT_EQ(row.mColor, Color::Blue);
}

TEST(Fields, KeyFieldDetectionAndTypedAccess) {
  EXPECT_TRUE(engine::HasField<Row>("ID"));
  EXPECT_FALSE(engine::HasField<Row>("mID"));
  Row row;
  row.ID = "7";
  row.mCount = 3;
  EXPECT_EQ(engine::GetFieldAs<std::string>(row, "ID"), "7");
  EXPECT_EQ(engine::GetFieldAs<int32_t>(row, "mCount"), 3);
  EXPECT_FALSE(engine::GetFieldAs<int32_t>(row, "ID"));  // wrong type gives nothing
  EXPECT_TRUE(engine::SetFieldAs<int32_t>(row, "mCount", 9));
  EXPECT_FALSE(engine::SetFieldAs<float>(row, "mCount", 9.0f));
  EXPECT_EQ(row.mCount, 9);
}

TEST(Fields, TypeErasedHandleDrivesAFloatAndAnEnumeration) {
  DerivedRow row;
  auto scale = engine::FindField(row, "mScale");
  ASSERT_TRUE(scale);
  ASSERT_NE(scale->As<float>(), nullptr);
  EXPECT_EQ(scale->As<int32_t>(), nullptr);
  *scale->As<float>() = 0.25f;
  EXPECT_EQ(row.mScale, 0.25f);

  auto color = engine::FindField(row, "mColor");
  ASSERT_TRUE(color && color->IsEnum());
  EXPECT_EQ(color->EnumNumber(), 1);
  EXPECT_TRUE(color->SetEnumNumber(2));
  EXPECT_EQ(row.mColor, Color::Blue);
  // 2^40 does not fit the int32_t under Color, and cutting it to 32 bits would give 0. The write
  // must be refused and Blue kept.
  EXPECT_FALSE(color->SetEnumNumber(int64_t{1} << 40));
  EXPECT_EQ(row.mColor, Color::Blue);
  EXPECT_FALSE(engine::FindField(row, "nothing"));

  auto all = engine::AllFields(row);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[4].Name(), "mExtra");
  EXPECT_FALSE(all[0].IsEnum());
}

}  // namespace
