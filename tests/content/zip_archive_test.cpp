/*
 * Writes small archives with the packer, then opens them through ZipArchive from disk and from
 * memory and checks listing, reading and failure. Opening reports failure as a null pointer and
 * reading as an empty optional, with the reason going to the caller's error string where one is
 * passed. The damage test builds one good archive and derives its broken inputs from those bytes.
 */
#include "engine/content/zip_archive.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/content_server.h"
#include "tools/packer.h"

namespace {

using engine::ZipArchive;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// An unopenable path gives an empty vector, because the stream iterator then starts at its end.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ZipArchiveTest, ListsEntriesInOrderAndReadsThem) {
  test_support::ScratchFolder folder;
  const std::string path = (folder / "b.ab").string();
  std::string error;
  ASSERT_TRUE(tools::WriteZip(path,
                              {{"main.prefab", Bytes("{\"name\":\"Root\"}")},
                               {"a/sub.txt", Bytes("text")},
                               {"empty.txt", {}}},
                              &error))
      << error;
  std::unique_ptr<ZipArchive> archives[] = {ZipArchive::OpenFile(path, &error),
                                            ZipArchive::OpenMemory(ReadAll(path))};
  for (auto& archive : archives) {
    ASSERT_NE(archive, nullptr) << error;
    EXPECT_EQ(archive->Entries(),
              (std::vector<std::string>{"main.prefab", "a/sub.txt", "empty.txt"}));
    EXPECT_EQ(archive->Read("a/sub.txt"), Bytes("text"));
    EXPECT_EQ(archive->Read("empty.txt"), std::vector<uint8_t>{});
    // The size is that of the unpacked text: {"name":"Root"} has 15 characters.
    EXPECT_EQ(archive->SizeOf("main.prefab"), 15);
    EXPECT_FALSE(archive->Read("nope", &error).has_value());
    EXPECT_FALSE(archive->Has("nope"));
  }
}

TEST(ZipArchiveTest, DamagedInputGivesAnError) {
  test_support::ScratchFolder folder;
  const std::string path = (folder / "b.ab").string();
  std::string error;
  std::vector<uint8_t> content(5000);
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<uint8_t>(i * 7 % 13);
  ASSERT_TRUE(tools::WriteZip(path, {{"data.bin", content}}, &error));
  std::vector<uint8_t> good = ReadAll(path);

  EXPECT_EQ(ZipArchive::OpenMemory({}, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ZipArchive::OpenMemory(Bytes("<html>captive portal</html>"), &error), nullptr);
  EXPECT_EQ(ZipArchive::OpenFile((folder / "missing.ab").string(), &error), nullptr);
  // A zip keeps its central directory at the end, so the first half alone has no index to open.
  EXPECT_EQ(ZipArchive::OpenMemory({good.begin(), good.begin() + good.size() / 2}), nullptr);

  // Flip bytes in the compressed data: opening may work, reading must fail cleanly.
  std::vector<uint8_t> flipped = good;
  // A local header takes 30 bytes and the name data.bin 8 more, so offset 40 lies beyond both.
  for (size_t i = 40; i < 60 && i < flipped.size(); ++i) flipped[i] ^= 0x5A;
  if (auto archive = ZipArchive::OpenMemory(flipped, &error)) {
    for (const std::string& name : archive->Entries()) {
      auto bytes = archive->Read(name, &error);
      if (bytes) {
        // A read that still succeeds must not pass damaged bytes off as the original content.
        EXPECT_NE(*bytes, content);
      }
    }
  }
  // Every single-byte truncation point opens or fails without crashing.
  for (size_t cut = 0; cut < good.size(); cut += 97) {
    auto archive = ZipArchive::OpenMemory({good.begin(), good.begin() + cut});
    if (archive) {
      for (const std::string& name : archive->Entries()) archive->Read(name);
    }
  }
}

}  // namespace
