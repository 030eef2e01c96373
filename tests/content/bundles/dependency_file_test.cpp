/*
 * Checks the reading of asset bundle dependency files, which come in a text form and a binary
 * form. Records are built in memory, written out by the packer's own writers and passed through
 * ReadBytes, so writer and reader are held to one layout. The resulting reader is then asked for
 * records, names and dependency walks. Two outcomes are kept apart: a malformed file gives a null
 * reader, while a record with an unsafe path or name is dropped and the rest still loads. The path
 * rule and the hash helpers are tried directly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "content/bundles/asset_bundle_data_reader.h"
#include "content/bundles/hash_util.h"
#include "engine/core/console.h"
#include "tests/support/content_server.h"
#include "tools/packer.h"

namespace {

using game::AssetBundleData;
using game::AssetBundleDataBinaryReader;
using game::AssetBundleDataReader;

// The name shapes the paths, names and size, so expected values can be worked out: "forest" gives
// size 1000 + 6 = 1006 and short name "forest.png". folderPathName is not set here, because the
// reader derives that path from the asset path.
tools::PackedRecord Record(const std::string& name, std::vector<std::string> deps = {}) {
  tools::PackedRecord r;
  r.assetPath = "Assets/Res/Maps/" + name + "/" + name + ".png";
  r.typePath = "Texture2D";
  r.fullName = "assets.res.maps." + name + "." + name + ".png.ab";
  r.shortName = name + ".png";
  r.md5 = std::string(32, 'a');
  r.size = 1000 + static_cast<int64_t>(name.size());
  r.dependencies = std::move(deps);
  return r;
}

// Must keep the same pattern as fullName in Record, since dependencies are matched to records by
// this text.
std::string Full(const std::string& name) {
  return "assets.res.maps." + name + "." + name + ".png.ab";
}

// The string carries its own length, so zero bytes in a binary file reach the reader intact. A
// null result means the whole input was refused.
std::unique_ptr<AssetBundleDataReader> ReadBytes(const std::string& bytes) {
  std::istringstream in(bytes);
  return game::ReadDependencyFile(in);
}

// Copying the writer's bytes into a string gives both forms one type, so a test can loop over them
// together.
std::string Binary(const std::vector<tools::PackedRecord>& records) {
  auto bytes = tools::WriteDepBinary(records);
  return {bytes.begin(), bytes.end()};
}

std::vector<std::string> Texts(const std::vector<game::SharedName>& names) {
  return {names.begin(), names.end()};
}

// Every pointer is dereferenced, so the list must hold no nulls. Walk results fit that; dependList
// does not, as a dependency without a record leaves a null there.
std::vector<std::string> Names(const std::vector<AssetBundleData*>& list) {
  std::vector<std::string> out;
  for (auto* d : list) out.push_back(d->fullName);
  return out;
}

// gtest builds a new fixture for each test, so each test gets its own capture object.
class DependencyFileTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Console::SetStderrEnabled(false); }
  engine::ConsoleCapture console;
};

TEST_F(DependencyFileTest, BothFormsReadToTheSameIndex) {
  // Gives saveFlag and compositeType different values, 1 and 2, so a reader that mixed the two up
  // would be noticed.
  auto forest = Record("forest", {Full("common")});
  forest.saveFlag = 1;
  forest.compositeType = 2;
  const std::vector<tools::PackedRecord> records = {Record("common"), forest};
  auto text = ReadBytes(tools::WriteDepText(records));
  auto binary = ReadBytes(Binary(records));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(binary, nullptr);
  // The reader class follows from the bytes alone. Without these two checks both forms could go
  // through one class unnoticed.
  EXPECT_NE(dynamic_cast<AssetBundleDataBinaryReader*>(binary.get()), nullptr);
  EXPECT_EQ(dynamic_cast<AssetBundleDataBinaryReader*>(text.get()), nullptr);
  ASSERT_EQ(text->Count(), 2u);
  for (AssetBundleDataReader* reader : {text.get(), binary.get()}) {
    // The stored short name is "forest.png", so finding it this way shows that the lookup ignores
    // case.
    AssetBundleData* data = reader->GetAssetBundleInfoByShortName("FOREST.png");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->fullName, Full("forest"));
    EXPECT_EQ(data->assetPath, "Assets/Res/Maps/forest/forest.png");
    EXPECT_EQ(data->typePath, "Texture2D");
    EXPECT_EQ(data->md5, std::string(32, 'a'));
    EXPECT_EQ(data->saveFlag, 1);
    EXPECT_TRUE(data->IsNeedDownload());
    EXPECT_EQ(data->size, 1006);
    EXPECT_EQ(data->compositeType, game::AssetBundleExportType::Root);
    // The asset path loses its leading "Assets/Res/" and its file name, which leaves
    // "Maps/forest"; the full bundle name is then appended.
    EXPECT_EQ(data->FolderPathName, "Maps/forest/" + Full("forest"));
    ASSERT_EQ(data->dependList.size(), 1u);
    // Compares pointers: the dependency must be the reader's own record, not a copy of it.
    EXPECT_EQ(data->dependList[0], reader->GetAssetBundleInfo(Full("common")));
    EXPECT_TRUE(data->isAnalyzed);
  }
}

TEST_F(DependencyFileTest, PackedContentReadsInBothForms) {
  test_support::ScratchFolder work;
  // One bundle is a whole folder, the other a single picture that depends on it.
  work.Write("assets/bundles.json", R"({"bundles": [{"asset": "Res/Common/atlas"},
      {"asset": "Res/Maps/Forest/forest_bg.png", "deps": ["Res/Common/atlas"]}]})");
  work.Write("assets/Res/Common/atlas/common.spriteatlas", "{}");
  work.Write("assets/Res/Maps/Forest/forest_bg.png", "png");
  tools::PackOptions options;
  options.assetsDir = (work / "assets").string();
  options.packagedDir = (work / "packaged").string();
  tools::PackResult packed;
  std::string error;
  ASSERT_TRUE(tools::PackContent(options, &packed, &error)) << error;
  auto text = ReadBytes(tools::WriteDepText(packed.records));
  auto binary = ReadBytes(Binary(packed.records));
  ASSERT_NE(text, nullptr);
  ASSERT_NE(binary, nullptr);
  for (const tools::PackedRecord& r : packed.records) {
    for (AssetBundleDataReader* reader : {text.get(), binary.get()}) {
      AssetBundleData* data = reader->GetAssetBundleInfo(r.fullName);
      ASSERT_NE(data, nullptr);
      // The packer's path and the one the reader derives have to agree, or the two sides would
      // place the same bundle in different folders.
      EXPECT_EQ(data->FolderPathName, r.folderPathName);
      EXPECT_EQ(data->md5, r.md5);
      EXPECT_EQ(Texts(data->dependencies), r.dependencies);
    }
  }
}

TEST_F(DependencyFileTest, LookupsAndTransitiveWalk) {
  // aaa reaches ccc both directly and through bbb, yet the walk must list it once.
  auto a = Record("aaa", {Full("bbb"), Full("ccc")});
  auto b = Record("bbb", {Full("ccc")});
  auto twin = Record("twin");
  twin.shortName = "aaa.png";  // same short name: the first read keeps it
  // Two records that name each other: a walk that did not remember where it had been would never
  // end.
  auto loop1 = Record("loop1", {Full("loop2")});
  auto loop2 = Record("loop2", {Full("loop1")});
  auto lost = Record("lost", {Full("nowhere")});
  auto reader = ReadBytes(Binary({a, b, Record("ccc"), twin, loop1, loop2, lost}));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(Names(reader->GetAssetAndAllDep("AAA.PNG")),
            (std::vector<std::string>{Full("aaa"), Full("bbb"), Full("ccc")}));
  // Losing the short name to aaa does not drop the twin record; its full name still finds it.
  EXPECT_NE(reader->GetAssetBundleInfo(Full("twin")), nullptr);
  EXPECT_EQ(reader->GetFullName("aaa.png"), Full("aaa"));
  EXPECT_EQ(reader->GetFullName("AAA.png"), "");  // no case folding here
  // The spelling that just failed in GetFullName works here, because this lookup folds case. The
  // two calls are not interchangeable.
  EXPECT_EQ(reader->GetAssetBundleName("AAA.png"), Full("aaa"));
  EXPECT_EQ(Names(reader->GetAssetAndAllDep("loop1.png")),
            (std::vector<std::string>{Full("loop1"), Full("loop2")}));
  EXPECT_EQ(Names(reader->GetAssetAndAllDep("ccc.png")), (std::vector<std::string>{Full("ccc")}));
  EXPECT_EQ(Names(reader->GetAssetAndAllDep("lost.png")), (std::vector<std::string>{Full("lost")}));
  EXPECT_TRUE(reader->GetAssetAndAllDep("unknown").empty());
  EXPECT_EQ(reader->GetAssetBundleInfo(""), nullptr);
  EXPECT_EQ(reader->GetAssetBundleName("unknown"), "");

  // Callers get their own lists.
  auto first = reader->GetAssetAndAllDep("aaa.png");
  first.clear();
  EXPECT_EQ(reader->GetAssetAndAllDep("aaa.png").size(), 3u);
}

// A name the file repeats is held once however many records name it: a megabyte of indices
// into one long name would otherwise ask for gigabytes. Records named by a name too long to
// be safe are skipped with one line, not one each.
TEST_F(DependencyFileTest, RepeatedNamesAreHeldOnce) {
  const std::string longName(4000, 'n');
  // Separate copies would take 1000 x 4000, four million characters. The last dependency is a real
  // record, which shows that the walk carries on past the unresolved ones.
  auto hub = Record("hub", std::vector<std::string>(1000, longName));
  hub.dependencies.push_back(Full("leaf"));
  std::vector<tools::PackedRecord> records = {hub, Record("leaf")};
  for (int i = 0; i < 3; ++i) {
    // These three are refused for their full name, so the count stays at two and the hub's
    // dependencies on that name find nothing.
    records.push_back(Record("evil" + std::to_string(i)));
    records.back().fullName = longName;
  }
  for (const std::string& bytes : {Binary(records), tools::WriteDepText(records)}) {
    // Each pass expects exactly one warning; a line left over from the first form would make it
    // two.
    console.Clear();
    auto reader = ReadBytes(bytes);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Count(), 2u);
    const AssetBundleData* data = reader->GetAssetBundleInfo(Full("hub"));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->dependencies.size(), 1001u);
    for (size_t i = 0; i < 1000; ++i) {
      ASSERT_TRUE(data->dependencies[i].SameAs(data->dependencies[0])) << i;
    }
    EXPECT_EQ(data->dependencies[0].str(), longName);
    EXPECT_EQ(data->dependList[0], nullptr);  // names no record
    EXPECT_EQ(Names(reader->GetAssetAndAllDep("hub.png")),
              (std::vector<std::string>{Full("hub"), Full("leaf")}));
    const auto warnings = console.Lines(engine::LogChannel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The name is cut to its first 100 characters, and of the three refused records one is named
    // and two are counted.
    EXPECT_EQ(warnings[0],
              "dependency file: skipped unsafe record " + longName.substr(0, 100) + " and 2 more");
  }
}

// A chain closing on itself walks each record once, in order, however long it is.
TEST_F(DependencyFileTest, ALongChainWalksEachRecordOnce) {
  // At this length a recursive walk would nest 20000 calls, and searching the result list for each
  // record would take about 200 million comparisons.
  constexpr int kLength = 20000;
  auto name = [](int i) { return "link" + std::to_string(i); };
  std::vector<tools::PackedRecord> chain;
  // The modulo closes the ring: record 19999 depends on (19999 + 1) % 20000 = 0.
  for (int i = 0; i < kLength; ++i)
    chain.push_back(Record(name(i), {Full(name((i + 1) % kLength))}));
  auto reader = ReadBytes(Binary(chain));
  ASSERT_NE(reader, nullptr);
  const auto walk = reader->GetAssetAndAllDep("link0.png");
  ASSERT_EQ(walk.size(), static_cast<size_t>(kLength));
  for (int i = 0; i < kLength; ++i) ASSERT_EQ(walk[i]->fullName, Full(name(i))) << i;
}

TEST_F(DependencyFileTest, FolderPathNameRule) {
  AssetBundleData d;
  d.assetPath = "Assets/Res/Maps/Forest/forest_bg.png";
  d.shortName = "forest_bg";
  d.fullName = "assets.res.maps.forest.forest_bg.png.ab";
  // Init derives FolderPathName from the other fields, so it has to run again after each change
  // below; until then the old path stays.
  d.Init();
  EXPECT_EQ(d.GetMidFolderName(), "Maps/Forest");
  EXPECT_EQ(d.FolderPathName, "Maps/Forest/assets.res.maps.forest.forest_bg.png.ab");
  // The asset path still lies in Maps/Forest, yet this bundle gets no folder part.
  d.fullName = "data.ab";
  d.shortName = "data";
  d.Init();
  EXPECT_EQ(d.FolderPathName, "data.ab");
  d.fullName = "assets.res.maps.forest.forest_bg.png.ab";
  d.shortName = "forest_bg";
  // "Assets" has 6 characters, fewer than the 11 of "Assets/Res/", so there is no folder to cut
  // out and the full name stands alone.
  d.assetPath = "Assets";  // shorter than the positions reach
  d.Init();
  EXPECT_EQ(d.FolderPathName, d.fullName);
}

TEST_F(DependencyFileTest, UnsafeRecordsAreSkippedWithALogLine) {
  // The full name ends up as the last part of a path, so parent steps, separators, a drive colon
  // and a zero byte are refused. The zero-byte entry states its length of six, because a plain
  // literal would end after "x".
  const std::string bad[] = {"../../kv.sqlite",
                             "/etc/passwd",
                             "a\\..\\b.ab",
                             "c:evil.ab",
                             std::string("x\0y.ab", 6),
                             "sub/dir.ab",
                             ""};
  for (const std::string& fullName : bad) {
    auto r = Record("good");
    auto evil = Record("evil");
    evil.fullName = fullName;
    for (const std::string& bytes : {Binary({r, evil}), tools::WriteDepText({r, evil})}) {
      auto reader = ReadBytes(bytes);
      ASSERT_NE(reader, nullptr) << fullName;
      // The bad record costs only itself: its neighbour stays and the file counts as readable.
      EXPECT_EQ(reader->Count(), 1u) << fullName;
      EXPECT_NE(reader->GetAssetBundleInfo(Full("good")), nullptr);
    }
  }
  EXPECT_TRUE(console.ContainsSubstring("skipped unsafe record"));

  // A folder part that climbs out is refused as well.
  auto climb = Record("x");
  // The full name is acceptable here and the trouble lies in the asset path, so both have to be
  // checked. With its one record refused the file still gives a reader, just an empty one.
  climb.assetPath = "Assets/../../../../../../../../../x/x.png";
  climb.fullName = "assets.res.maps.x.x.png.ab";
  auto reader = ReadBytes(Binary({climb}));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Count(), 0u);
}

TEST_F(DependencyFileTest, MalformedInputIsUnreadable) {
  const std::string good = Binary({Record("aaa", {Full("bbb")}), Record("bbb")});
  // Patches four bytes, lowest first, in a copy of the good file. The cast to unsigned turns -1
  // into four FF bytes. Offset 4 comes right after the "ABDB" signature.
  auto withInt = [&](size_t at, int32_t value) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
  };
  // Taken seven bits at a time, lowest first, FF FF FF FF 0F is 4294967295. The next length
  // spreads over seven bytes where 32 bits need at most five; its low 32 bits alone would pass as
  // 1. The text cases hold a bad number, a negative dependency count, a count of five with one
  // name present, and a record that stops after its full name.
  const std::string cases[] = {
      "",
      "ABD",
      "ABDB",
      "ABDT",
      "XBDB0000",
      withInt(4, -1),
      withInt(4, 0x7FFFFFFF),
      std::string("ABDB\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x0F", 13),  // huge string length
      std::string("ABDB\x01\x00\x00\x00\x81\x80\x80\x80\x80\x80\x01", 15),
      "ABDT1\nA\nT\nfull.ab\nshort\nmd5\nnot-a-number\n0\n1\n0\n<\n",
      "ABDT1\nA\nT\nfull.ab\nshort\nmd5\n0\n0\n1\n-1\n<\n",
      "ABDT1\nA\nT\nfull.ab\nshort\nmd5\n0\n0\n1\n5\ndep\n",
      "ABDT1\nA\nT\nfull.ab\n",
  };
  for (const std::string& bytes : cases) {
    EXPECT_EQ(ReadBytes(bytes), nullptr) << bytes.size();
  }
  // Every cut of a good file reads as unreadable or as the records before the cut.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    // cut stops one byte short of the full size, so each input is incomplete and the break falls
    // at every possible byte.
    auto reader = ReadBytes(good.substr(0, cut));
    if (reader) {
      EXPECT_LE(reader->Count(), 2u);
    }
  }
  // A name index outside the table.
  std::string badIndex = good;
  // "Texture2D" has 9 characters, so this is the byte right after it. Two records need far fewer
  // than 99 names, and a bad index refuses the whole file instead of one record.
  const size_t firstRecordFullIndex = good.find("Texture2D") + 9;
  badIndex[firstRecordFullIndex] = 99;
  EXPECT_EQ(ReadBytes(badIndex), nullptr);
  EXPECT_TRUE(console.ContainsSubstring("dependency file unreadable"));
}

TEST_F(DependencyFileTest, TextFormLineEndings) {
  std::string lf = tools::WriteDepText({Record("aaa", {Full("bbb"), Full("ccc")})});
  // The six-character header stays as it is; the records' lines change their ends.
  std::string crlf = lf.substr(0, 6), cr = lf.substr(0, 6);
  for (char c : lf.substr(6)) {
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    cr += c == '\n' ? '\r' : c;
  }
  for (const std::string& text : {lf, crlf, cr}) {
    auto reader = ReadBytes(text);
    ASSERT_NE(reader, nullptr);
    // A carriage return left on a line would become part of the name, and this lookup would then
    // fail.
    auto* data = reader->GetAssetBundleInfo(Full("aaa"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Texts(data->dependencies), (std::vector<std::string>{Full("bbb"), Full("ccc")}));
  }
}

TEST_F(DependencyFileTest, HashUtil) {
  // The well-known SHA-1 check value for "abc".
  EXPECT_EQ(game::HashUtil::Get(std::string("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  std::istringstream stream("xxabc");
  // Hashing starts at the current read position: skipping "xx" leaves "abc", while a rewind would
  // hash all five characters.
  stream.ignore(2);
  EXPECT_EQ(game::HashUtil::Get(stream), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(game::HashUtil::ToHexString(nullptr), "");
  EXPECT_EQ(game::HashUtil::GetFileMD5("/nonexistent/file.ab"), "");
  // The expected text stops at "e: ", so the reason that follows is not pinned down.
  EXPECT_TRUE(console.ContainsSubstring("read md5 file error : /nonexistent/file.ab  e: "));
}

}  // namespace
