/*
 * Checks MD5 and SHA-1 against known digests, and the file versions against the in-memory ones. A
 * file that cannot be read gives an empty digest and fills the optional error text.
 */
#include "engine/data/hash.h"

#include <gtest/gtest.h>

#include "tests/support/content_server.h"

namespace {

using engine::Hash;

TEST(HashTest, KnownDigestsInLowerCaseHex) {
  EXPECT_EQ(Hash::Md5(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Hash::Md5(std::string_view("abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Hash::Sha1(std::string_view("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Hash::ToHex(std::vector<uint8_t>{0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
  EXPECT_EQ(Hash::ToHex({}), "");
}

TEST(HashTest, FileDigestsMatchBytesAndFailuresAreEmpty) {
  test_support::ScratchFolder folder;
  std::string big(300000, '\0');
  // 31 is odd, so the low byte of i * 31 runs through all 256 values, including zero and line ends
  // that text-mode reading could alter.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
  folder.Write("big.bin", big);
  std::string error;
  EXPECT_EQ(Hash::Md5File((folder / "big.bin").string(), &error), Hash::Md5(std::string_view(big)));
  EXPECT_EQ(Hash::Sha1File((folder / "big.bin").string()), Hash::Sha1(std::string_view(big)));
  EXPECT_EQ(Hash::Md5File((folder / "none.bin").string(), &error), "");
  EXPECT_FALSE(error.empty());
  // Cleared so that the folder case has to set a message of its own.
  error.clear();
  EXPECT_EQ(Hash::Md5File(folder.path().string(), &error), "");  // a folder is not a file
  EXPECT_FALSE(error.empty());
}

}  // namespace
