/*
 * Tests the table reader from raw text to typed rows. CsvReader splits a text into records and
 * cells; DataReader matches the cells to the columns a row type names in Fields, and builds lists,
 * keyed tables or groups from the rows. The fixture replaces the built-in loader with a lookup in
 * an in-memory map, so a test puts its table text there before loading by name. Problems in the
 * data are reported as log lines, which is why many tests compare the captured console as well as
 * the rows. The splitting itself is checked by a list of fixed cases and by random texts.
 */
#include "foundation/data_reader.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/core/console.h"
#include "engine/data/files.h"
#include "tests/support/temp_folder.h"

namespace game {
namespace {

using engine::LogChannel;

// Fields pairs a column name with the member it fills, so the order of columns in the text does
// not matter. A column absent from the header leaves its member as constructed: the header "*,C,A"
// fills C and A and leaves B empty.
struct TextRow {
  std::string A, B, C;
  template <class V>
  void Fields(V& v) {
    v("A", A);
    v("B", B);
    v("C", C);
  }
};

// The same columns as texts that view the table's buffer.
struct ViewRow {
  TableText A, B, C;
  template <class V>
  void Fields(V& v) {
    v("A", A);
    v("B", B);
    v("C", C);
  }
};

// N starts at -1 so that a test can tell an empty cell, which keeps -1, from an unreadable one,
// which becomes 0.
struct NumRow {
  std::string ID;
  int32_t N = -1;  // construction value kept by empty cells
  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("N", N);
  }
};

// One row type serves the keyed and the grouped loads. The field used as key is chosen by name at
// the call: ID for text keys, Num for integer keys, Group for groups.
struct KeyRow {
  std::string ID;
  int32_t Num = 0;
  int32_t Group = 0;
  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("Num", Num);
    v("Group", Group);
  }
};

// Numbering starts at 1, so 0 is no named shade and can reveal a cell that could not be read.
enum class Shade : int32_t { Light = 1, Dark = 2 };
// The unnamed pointer is not read; its type picks the overload for Shade. Names must match
// exactly, and an empty result makes the reader store zero and log a line, as the Pink cell below
// shows.
std::optional<Shade> EnumFromName(Shade*, std::string_view name) {
  if (name == "Light") return Shade::Light;
  if (name == "Dark") return Shade::Dark;
  return std::nullopt;
}
struct EnumRow {
  std::string ID;
  Shade S = Shade::Light;
  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("S", S);
  }
};

class DataReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Console::SetStderrEnabled(false);
    // The loader captures this and reads files when it is called, so a test can add tables after
    // SetUp. TearDown must remove it, or it would point at a destroyed fixture. An empty result
    // means that there is no such table.
    DataReader::SetBuiltinLoader([this](const std::string& path) -> std::optional<std::string> {
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  void TearDown() override { DataReader::SetBuiltinLoader(nullptr); }

  // Keyed by the path the reader asks for: "Data/" and the table name, except for
  // LocalizationBase, which has no folder.
  std::map<std::string, std::string> files;
  engine::ConsoleCapture console;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. Expected rows list three cells even when the header has fewer columns; the missing
// ones are written as empty strings.
struct DialectCase {
  const char* name;
  std::string text;
  std::vector<std::vector<std::string>> rows;  // A, B, C of each row
};

class DialectTest : public DataReaderTest, public ::testing::WithParamInterface<DialectCase> {};

// The text is parsed twice, into owned strings and into views, and both must give the same rows.
// This way each case covers both kinds of storage.
TEST_P(DialectTest, ParsesRowsAsTheDialectSays) {
  const auto& c = GetParam();
  const auto rows = DataReader::ParseRows<TextRow>(c.text, "T");
  std::vector<std::vector<std::string>> got;
  for (const auto& r : rows) got.push_back({r->A, r->B, r->C});
  EXPECT_EQ(got, c.rows);
  // Viewed texts read the same and end with a NUL, in place or copied.
  const auto views = DataReader::ParseRows<ViewRow>(c.text, "T");
  std::vector<std::vector<std::string>> viewed;
  for (const auto& r : views) {
    viewed.push_back({r->A, r->B, r->C});
    // In the text a cell is followed by a comma, a quote, a line end or nothing. A NUL at that
    // place shows that the view can be used as a C string, so the cell was either ended in the
    // buffer or copied.
    for (const TableText* t : {&r->A, &r->B, &r->C}) EXPECT_EQ(t->c_str()[t->size()], '\0');
  }
  EXPECT_EQ(viewed, c.rows);
}

const std::string kQ = "\"";
// A record counts only if its first cell has the star: "#*" and " x*" pass, "off" and an empty
// cell do not. The first such record is the header. Inside quotes CR and LF each become a line
// feed, so "x\r\ny" gives two. A broken UTF-8 sequence turns into the bytes EF BF BD, and a record
// still inside quotes at the end of the text is dropped. Literals such as "\xFF" "b" are split
// because a hex escape would take the b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialectTest,
    ::testing::Values(
        DialectCase{"Plain", "*,A,B,C\n*,1,2,3\n*,4,5,6", {{"1", "2", "3"}, {"4", "5", "6"}}},
        DialectCase{"ColumnsByName", "*,C,A\n*,c,a", {{"a", "", "c"}}},
        DialectCase{"TrailingCommaIsAnEmptyCell", "*,A,B\n*,1,2,", {{"1", "2", ""}}},
        DialectCase{"QuotedComma", "*,A,B\n*,\"x,y\",z", {{"x,y", "z", ""}}},
        DialectCase{"DoubledQuote", "*,A\n*,\"say \"\"hi\"\"\"", {{"say \"hi\"", "", ""}}},
        // Later in the line something sends the record the careful way, which must read the
        // doubled quotes as they were written.
        DialectCase{"DoubledQuoteThenTheCarefulWay",
                    "*,A,B\n*,\"a\"\"b\",c\xFF\n*,\"d\"\"e\",f\\ng\n*,\"h\"\"i\"j,k",
                    {{"a\"b", "c\xEF\xBF\xBD", ""}, {"d\"e", "f\ng", ""}, {"h\"ij", "k", ""}}},
        DialectCase{"EmptyQuoted", "*,A,B\n*,\"\",x", {{"", "x", ""}}},
        DialectCase{"QuotedThenComma", "*,A,B,C\n*,\"a\",", {{"a", "", ""}}},
        DialectCase{"EscapedLineBreak", "*,A,B\n*,a\\nb,\"c\\nd\"", {{"a\nb", "c\nd", ""}}},
        DialectCase{"QuotedOverCrLf", "*,A,B\r\n*,\"x\r\ny\",z", {{"x\n\ny", "z", ""}}},
        DialectCase{"QuotedOverLf", "*,A,B\n*,\"x\ny\",z", {{"x\ny", "z", ""}}},
        DialectCase{"CrLfLines", "*,A\r\n*,1\r\n\r\n*,2\r\n", {{"1", "", ""}, {"2", "", ""}}},
        DialectCase{"CommentsAndSwitchedOff",
                    "title,,\nA,B\n*,A,B\n,skip,me\noff,skip\n#*,1,2\n x*,3,4",
                    {{"1", "2", ""}, {"3", "4", ""}}},
        DialectCase{"HeaderTrailingCommaUnnamed", "*,A,\n*,1,2", {{"1", "", ""}}},
        DialectCase{"TextBeforeQuoteDropped", "*,A\n*,ab\"cd\"", {{"cd", "", ""}}},
        DialectCase{
            "OpeningQuoteLastEndsRecord", "*,A,B\n*,x,\"\n*,y,z", {{"x", "", ""}, {"y", "z", ""}}},
        DialectCase{"EndInsideQuotesDropsRecord", "*,A\n*,1\n*,\"abc\ndef", {{"1", "", ""}}},
        DialectCase{"StrayTextAfterClosingQuote", "*,A,B\n*,\"ab\"cd,e", {{"abcd", "e", ""}}},
        DialectCase{"ControlBytesBeforeRecord", "\t\x01*,A\n\n\n\t *,1", {{"1", "", ""}}},
        DialectCase{"ByteOrderMarkStaysInFirstCell", "\xEF\xBB\xBF*,A\n*,1", {{"1", "", ""}}},
        DialectCase{"InvalidUtf8Replaced",
                    "*,A\n*,a\xFF"
                    "b",
                    {{"a\xEF\xBF\xBD"
                      "b",
                      "", ""}}},
        DialectCase{"NoTrimming", "*,A,B\n*, x , y", {{" x ", " y", ""}}},
        // Lines longer than one 16-byte block take the block-wise path.
        DialectCase{"LongLines",
                    "*,A,B,C\n*,aaaaaaaaaaaaaaaaaaaa,bbbbbbbbbbbbbbbbbbbbbbbbb,c",
                    {{"aaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbb", "c"}}},
        DialectCase{"LongUtf8AcrossBlocks",
                    "*,A\n*,xxxxxxxxxxxxx\xC3\xA9yyyyyyyyyyyyyyyyyyyy,z",
                    {{"xxxxxxxxxxxxx\xC3\xA9yyyyyyyyyyyyyyyyyyyy", "", ""}}},
        DialectCase{"LongInvalidUtf8",
                    "*,A,B\n*,xxxxxxxxxxxxxxxxxxxx\xE2\x82,zzzzzzzzzzzzzzzz",
                    {{"xxxxxxxxxxxxxxxxxxxx\xEF\xBF\xBD", "zzzzzzzzzzzzzzzz", ""}}},
        DialectCase{"LongQuoteLater",
                    "*,A,B\n*,xxxxxxxxxxxxxxxxxxxx,\"q,r\"\n*,1,2",
                    {{"xxxxxxxxxxxxxxxxxxxx", "q,r", ""}, {"1", "2", ""}}},
        DialectCase{"LongEscape",
                    "*,A\n*,xxxxxxxxxxxxxxxxxxxxxx\\nyy",
                    {{"xxxxxxxxxxxxxxxxxxxxxx\nyy", "", ""}}},
        DialectCase{"LongCrLf",
                    "*,A\r\n*,xxxxxxxxxxxxxxxxxxxxxxxx\r\n*,yyyyyyyyyyyyyyyyyyyyyyyyy,",
                    {{"xxxxxxxxxxxxxxxxxxxxxxxx", "", ""}, {"yyyyyyyyyyyyyyyyyyyyyyyyy", "", ""}}},
        DialectCase{
            "LongQuotedCellsInPlace",
            "*,A,B,C\r\n*,\"a long, quoted cell\",\"say \"\"hi\"\" again\",\"caf\xC3\xA9\"\r\n",
            {{"a long, quoted cell", "say \"hi\" again", "caf\xC3\xA9"}}},
        DialectCase{"LongQuotedThenStrayText",
                    "*,A,B\n*,\"xxxxxxxxxxxxxxxxxx\"yy,z",
                    {{"xxxxxxxxxxxxxxxxxxyy", "z", ""}}},
        // Texts of 14 to 16 bytes around a string's short buffer, the last one ending the text.
        DialectCase{"TextsAroundTheShortBuffer",
                    "*,A,B,C\n*,fifteen bytes..,sixteen bytes...,fourteen bytes\n*,\"a\"\"b\",,"
                    "fifteen bytes..",
                    {{"fifteen bytes..", "sixteen bytes...", "fourteen bytes"},
                     {"a\"b", "", "fifteen bytes.."}}},
        DialectCase{"NoHeader", "a,b\nc,d", {}}, DialectCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Collects all cells of all records, the star cell and the header included, without matching
// columns. Each cell is copied into a string, so the result does not depend on the reader or on
// its text.
std::vector<std::vector<std::string>> Records(CsvReader& reader) {
  std::vector<std::vector<std::string>> records;
  while (reader.Next()) {
    records.emplace_back();
    for (size_t i = 0; i < reader.CellCount(); ++i) records.back().emplace_back(reader.Cell(i));
  }
  return records;
}

// With carefulOnly set, the quick way is not used, which gives the reference result for the
// comparison below.
std::vector<std::vector<std::string>> Records(std::string_view text, bool carefulOnly) {
  CsvReader reader(text, carefulOnly);
  return Records(reader);
}

// Read while every cell read in place is ended with a NUL in the text.
std::vector<std::vector<std::string>> TerminatedRecords(std::string text) {
  // The text is taken by value because this mode writes NULs into it; the caller's copy has to
  // stay intact for its other reads.
  CsvReader reader(text, CsvReader::TerminateCells{});
  return Records(reader);
}

// The quick way of splitting a record must agree with the careful way on any text: quotes,
// doubled quotes, line ends inside quotes, escapes, stray text and broken UTF-8 anywhere,
// over the 16- and 64-byte block boundaries and near the end of the text.
TEST(CsvReaderTest, QuickAndCarefulWaysAgreeOnRandomText) {
  // The pieces are chosen to collide: lone and doubled quotes, half line ends, a backslash apart
  // from its n, and cut UTF-8 sequences. The comma is listed twice to make it twice as likely, and
  // the long pieces push records past the block sizes.
  const std::vector<std::string> pieces = {"a",
                                           "bcdefghij",
                                           ",",
                                           ",",
                                           "\"",
                                           "\"\"",
                                           "\r\n",
                                           "\n",
                                           "\r",
                                           "\\n",
                                           "\\",
                                           "\xC3\xA9",
                                           "\xFF",
                                           "\xE2\x82",
                                           " ",
                                           "*",
                                           "a plain run of thirty bytes...",
                                           "\"a quoted, longer cell \xE2\x82\xAC\","};
  // The fixed seed gives the same texts on each run, so a failure can be repeated. Using the
  // remainder instead of a library distribution keeps them equal across standard libraries as
  // well.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 6000; ++round) {
    std::string text;
    // Gives 0 to 59 pieces, so the empty text is tried too.
    const int count = static_cast<int>(rng() % 60);
    for (int i = 0; i < count; ++i) text += pieces[rng() % pieces.size()];
    const auto careful = Records(text, true);
    // Both quick variants are held against the careful result. The second also shows that ending
    // one cell with a NUL does not spoil the cells read after it.
    ASSERT_EQ(Records(text, false), careful) << "text: " << text;
    ASSERT_EQ(TerminatedRecords(text), careful) << "text: " << text;
  }
}

// Rows share their table's storage: a large table keeps file order across its blocks, and one
// row held alone keeps its values after the list is gone and the next read reuses memory.
TEST_F(DataReaderTest, ManyRowsKeepFileOrderAndOutliveTheirList) {
  std::string text = "*,A,B,C\n";
  // The second text is too long for a short string buffer in common libraries, and the third needs
  // its quotes undone: "q,""5" must read as q,"5.
  for (int i = 0; i < 30000; ++i)
    text += "*,row" + std::to_string(i) + ",a longer text than fits in place " + std::to_string(i) +
            ",\"q,\"\"" + std::to_string(i) + "\"\n";
  auto rows = DataReader::ParseRows<TextRow>(text, "Big");
  ASSERT_EQ(rows.size(), 30000u);
  // The sample takes the first and the last row and some in between, among them the neighbours of
  // index 64.
  for (int i : {0, 63, 64, 65, 4095, 29999}) {
    EXPECT_EQ(rows[i]->A, "row" + std::to_string(i));
    EXPECT_EQ(rows[i]->B, "a longer text than fits in place " + std::to_string(i));
    EXPECT_EQ(rows[i]->C, "q,\"" + std::to_string(i));
  }
  // Once rows is emptied, kept is the only holder of its row. The second read of the same size
  // then has the chance to use freed memory, so a row released too early would probably show wrong
  // values.
  std::shared_ptr<TextRow> kept = rows[12345];
  rows = {};
  auto again = DataReader::ParseRows<TextRow>(text, "Big");
  again = {};
  EXPECT_EQ(kept->A, "row12345");
  EXPECT_EQ(kept->C, "q,\"12345");
}

// Viewed texts live with their read: a row held alone keeps them, and a copy of one owns its
// bytes, so it outlives the whole read.
TEST_F(DataReaderTest, ViewedTextsLiveWithTheirRowsAndCopiesOwnTheirBytes) {
  std::string text = "*,A,B,C\n";
  // The three columns need different handling: plain text that can stay in place, doubled quotes
  // that have to be undone, and an escaped line break.
  for (int i = 0; i < 5000; ++i)
    text += "*,row" + std::to_string(i) + ",\"q,\"\"" + std::to_string(i) + "\",x\\ny\n";
  // The text is moved into the read, so the views point into a buffer that the rows keep alive and
  // not into a string of this test.
  auto rows = DataReader::ReadRows<ViewRow>(std::move(text), "Big");
  ASSERT_EQ(rows.size(), 5000u);
  EXPECT_TRUE(rows[7]->A.IsInPlace());
  EXPECT_EQ(rows[7]->B, "q,\"7");
  EXPECT_EQ(rows[7]->C, "x\ny");
  std::shared_ptr<ViewRow> kept = rows[4321];
  // Three ways of taking text out of a row: copying one cell, moving one cell, and copying a whole
  // row. All of them are made while the list still exists and checked after it is gone.
  TableText copied = rows[99]->B;
  TableText moved = std::move(rows[98]->A);
  ViewRow wholeCopy = *rows[97];
  rows = {};
  auto other = DataReader::ParseRows<ViewRow>("*,A\n*,overwrite the freed memory", "Other");
  EXPECT_EQ(kept->A, "row4321");
  EXPECT_EQ(kept->B, "q,\"4321");
  // Up to here kept still holds the read's storage. Dropping it first is what gives the checks
  // below their meaning: the copied and moved texts must now stand without that storage.
  kept = {};
  EXPECT_FALSE(copied.IsInPlace());
  EXPECT_EQ(copied, "q,\"99");
  EXPECT_EQ(moved, "row98");
  EXPECT_EQ(wholeCopy.A, "row97");
  EXPECT_EQ(std::string(wholeCopy.C.c_str()), "x\ny");
}

// Both rows are wider than the one-column header, by one and by two cells, yet there is a single
// warning for the table. The extra cell y is not put into B, since no column of that name exists.
TEST_F(DataReaderTest, CellsBeyondTheHeaderAreIgnoredWithOneWarning) {
  const auto rows = DataReader::ParseRows<TextRow>("*,A\n*,1,x\n*,2,y,z", "Wide");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]->A, "2");
  EXPECT_EQ(rows[1]->B, "");
  EXPECT_EQ(console.Lines(LogChannel::Warning).size(), 1u);
}

// Neither record has a star, so there is no header to match columns by; the result is an empty
// list and one warning.
TEST_F(DataReaderTest, MissingHeaderWarns) {
  EXPECT_TRUE(DataReader::ParseRows<TextRow>("a,b", "NoHead").empty());
  EXPECT_EQ(console.Lines(LogChannel::Warning).size(), 1u);
}

// When error is set, the reader must store 0 and log one line; otherwise it must log nothing.
struct IntCase {
  std::string cell;
  int32_t value;
  bool error;
};

class IntCellTest : public DataReaderTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(IntCellTest, ReadsDecimalIntegersOnly) {
  const auto& c = GetParam();
  // The cell is pasted into the text as it stands, so a value with a comma has to bring its own
  // quotes, as "1,000" does.
  const auto rows = DataReader::ParseRows<NumRow>("*,ID,N\n*,r1," + c.cell, "Nums");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->N, c.value);
  const auto info = console.Lines(LogChannel::Info);
  if (c.error) {
    ASSERT_EQ(info.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the line and leaves its ending open.
    EXPECT_EQ(info[0].rfind("error datafile=Nums fieldinfo=N fieldinfoValue=", 0), 0u) << info[0];
  } else {
    EXPECT_TRUE(info.empty());
  }
}

// Blanks around the number and a leading plus are accepted. Values out of range do not wrap or
// stop at the limit: 2147483647 is read as it is, while 2147483648, one more, gives 0 and a line.
// The twenty nines do not fit into 64 bits either and end the same way.
INSTANTIATE_TEST_SUITE_P(Cases, IntCellTest,
                         ::testing::Values(IntCase{"42", 42, false}, IntCase{" 42 ", 42, false},
                                           IntCase{"+7", 7, false}, IntCase{"-3", -3, false},
                                           IntCase{"-2147483648", INT32_MIN, false},
                                           IntCase{"2147483647", INT32_MAX, false},
                                           IntCase{"", -1, false},  // empty: construction value
                                           IntCase{"2147483648", 0, true},
                                           IntCase{"99999999999999999999", 0, true},
                                           IntCase{"1.5", 0, true}, IntCase{"\"1,000\"", 0, true},
                                           IntCase{"12abc", 0, true}, IntCase{"-", 0, true}));

TEST_F(DataReaderTest, EnumerationCellsTakeNamesOrNumbers) {
  const auto rows = DataReader::ParseRows<EnumRow>("*,ID,S\n*,a,2\n*,b,Light\n*,c,Pink\n*,d,", "E");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]->S, Shade::Dark);
  EXPECT_EQ(rows[1]->S, Shade::Light);
  EXPECT_EQ(static_cast<int32_t>(rows[2]->S), 0);  // no such value: zero and a line
  EXPECT_EQ(rows[3]->S, Shade::Light);
  const auto info = console.Lines(LogChannel::Info);
  // Only the unknown name logs. The empty cell of row d is no error and keeps Light, the value set
  // at construction.
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0].rfind("error datafile=E fieldinfo=S fieldinfoValue=Pink:ex:", 0), 0u);
}

TEST_F(DataReaderTest, DuplicateAndEmptyKeysKeepTheFirstRowAndLogFourLines) {
  files["Data/Dup"] = "*,ID,Num\n*,k1,1\n*,k2,2\n*,k1,3\n*,,4";
  auto table = DataReader::LoadTable<std::string, KeyRow>("Dup", "ID");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->size(), 2u);
  EXPECT_EQ(table->Get("k1")->Num, 1);
  using P = std::pair<LogChannel, std::string>;
  // A refused row logs four lines: three on the Info channel, then its key on the Error channel.
  // The number counts data rows from 0 without the header, so the second k1 is row 2 and the row
  // with the empty key is row 3.
  const std::vector<P> expected{{LogChannel::Info, "ID ID"}, {LogChannel::Info, "KeyRow"},
                                {LogChannel::Info, "2"},     {LogChannel::Error, "k1"},
                                {LogChannel::Info, "ID ID"}, {LogChannel::Info, "KeyRow"},
                                {LogChannel::Info, "3"},     {LogChannel::Error, ""}};
  EXPECT_EQ(console.Lines(), expected);
}

// Items come in file order and are not sorted by key: 30, 10, 20. Row z repeats key 30, so it is
// left out, its key is logged as an error, and Get(30) still finds x.
TEST_F(DataReaderTest, IntegerKeysAndFileOrder) {
  files["Data/Nums"] = "*,ID,Num\n*,x,30\n*,y,10\n*,z,30\n*,w,20";
  auto table = DataReader::LoadTable<int32_t, KeyRow>("Nums", "Num");
  ASSERT_TRUE(table);
  std::vector<int32_t> order;
  for (const auto& [key, row] : table->Items()) order.push_back(key);
  EXPECT_EQ(order, (std::vector<int32_t>{30, 10, 20}));
  EXPECT_EQ(table->Get(30)->ID, "x");
  EXPECT_EQ(console.Lines(LogChannel::Error), std::vector<std::string>{"30"});
}

// The groups appear as 2, 1, 3, the order in which the file first names them, and rows keep file
// order inside a group: group 2 holds a, then c. An unknown group gives null, not an empty list.
TEST_F(DataReaderTest, GroupsInOrderOfFirstAppearance) {
  files["Data/G"] = "*,ID,Group\n*,a,2\n*,b,1\n*,c,2\n*,d,1\n*,e,3";
  auto groups = DataReader::LoadTableList<int32_t, KeyRow>("G", "Group");
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups.Groups()[0].first, 2);
  const auto* two = DataReader::GetTableList(groups, 2);
  ASSERT_NE(two, nullptr);
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[1]->ID, "c");
  EXPECT_EQ(DataReader::GetTableList(groups, 9), nullptr);
}

TEST_F(DataReaderTest, MissingTablesAndMissingKeyFields) {
  EXPECT_FALSE(DataReader::LoadImportData<KeyRow>("Nope"));
  // The extra parentheses are needed because the macro would otherwise split its argument at the
  // comma between the template arguments.
  EXPECT_FALSE((DataReader::LoadTable<std::string, KeyRow>("Nope", "ID")));
  EXPECT_TRUE((DataReader::LoadTableList<int32_t, KeyRow>("Nope", "Group").empty()));
  EXPECT_EQ((DataReader::GetTableRow<std::string, KeyRow>(std::nullopt, "a")), nullptr);

  files["Data/K"] = "*,ID,Num\n*,a,1";
  // A key field that the row type does not have differs from a missing table: the result exists
  // but holds no rows. Neither case logs anything, as the last line confirms for the whole test.
  auto noField = DataReader::LoadTable<std::string, KeyRow>("K", "Missing");
  ASSERT_TRUE(noField);
  EXPECT_TRUE(noField->empty());
  EXPECT_TRUE((DataReader::LoadTableList<int32_t, KeyRow>("K", "Missing").empty()));
  EXPECT_TRUE(console.Lines().empty());
}

TEST_F(DataReaderTest, BundleFirstThenBuiltinCopy) {
  files["Data/T"] = "*,A\n*,builtin";
  auto rows = DataReader::LoadImportData<TextRow>("T");
  ASSERT_TRUE(rows);
  EXPECT_EQ((*rows)[0]->A, "builtin");

  // The bundle is asked before the built-in copy. The map still holds the built-in text, so
  // reading "bundle" proves the order and not just that the loader works.
  DataReader::SetBundleTableLoader([](const std::string& name) -> std::optional<std::string> {
    if (name == "T") return "*,A\n*,bundle";
    return std::nullopt;
  });
  EXPECT_EQ((*DataReader::LoadImportData<TextRow>("T"))[0]->A, "bundle");
  // TearDown removes only the built-in loader, so the bundle loader has to be taken out here or
  // later tests would still read from it.
  DataReader::SetBundleTableLoader(nullptr);
}

TEST_F(DataReaderTest, DefaultBuiltinCopiesStayInTheirFolders) {
  EXPECT_TRUE(DataReader::DefaultBuiltinText("Data/LevelData"));
  // Parent steps are refused even where they lead back into the same folder, as in the first path.
  // Absolute paths, backslashes, a drive colon and the empty path give no text either.
  for (const char* path : {"Data/../Data/LevelData", "/etc/passwd", "Data\\LevelData", "C:x", ""})
    EXPECT_FALSE(DataReader::DefaultBuiltinText(path)) << path;
}

// A packaged folder given at start holds the tables the game reads, and only it.
TEST_F(DataReaderTest, DefaultBuiltinCopiesComeFromThePackagedFolderInForce) {
  // The packaged folder is a setting for the whole process. It is remembered here and put back at
  // the end, because other tests read the demo tables through it.
  const auto before = engine::Files::PackagedFolder();
  testing_support::TempFolder packaged;
  std::filesystem::create_directories(packaged.path() / "Resources" / "Data");
  // The stream is a temporary, so the file is closed and its text written out by the end of this
  // statement, before it is read back.
  std::ofstream(packaged.path() / "Resources" / "Data" / "LevelData.csv") << "*,ID\n*,77\n";
  engine::Files::SetPackagedFolder(packaged.path());
  EXPECT_EQ(DataReader::DefaultBuiltinText("Data/LevelData"), "*,ID\n*,77\n");
  EXPECT_FALSE(DataReader::DefaultBuiltinText("Data/ItemData"));  // not the source tree's
  engine::Files::SetPackagedFolder(before);
}

// This table is looked up under its bare name. With only "Data/LocalizationBase" in the map the
// load fails and logs a line; once "LocalizationBase" is added, the same call succeeds.
TEST_F(DataReaderTest, LocalizationBaseReadsOnlyItsBuiltinResource) {
  files["Data/LocalizationBase"] = "*,A\n*,1";
  EXPECT_FALSE(DataReader::LoadImportData<TextRow>("LocalizationBase"));
  EXPECT_TRUE(console.Contains("not found file :LocalizationBase"));
  files["LocalizationBase"] = "*,A\n*,1";
  EXPECT_TRUE(DataReader::LoadImportData<TextRow>("LocalizationBase"));
}

}  // namespace
}  // namespace game
