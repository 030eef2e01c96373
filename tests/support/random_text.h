#pragma once
// Seeded texts of random length over a chosen alphabet, for tests that feed scanners and
// parsers whatever content may hold: the same seed gives the same texts on every run.

#include <cstdint>
#include <string>

namespace testing_support {

class RandomText {
 public:
  explicit RandomText(uint64_t seed) : state_(seed) {}
  // Up to maxLength - 1 characters of the alphabet.
  std::u32string Next(std::u32string_view alphabet, size_t maxLength) {
    std::u32string text;
    const size_t length = Draw() % maxLength;
    for (size_t i = 0; i < length; ++i) text.push_back(alphabet[Draw() % alphabet.size()]);
    return text;
  }

 private:
  uint64_t Draw() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return state_ >> 33;
  }
  uint64_t state_;
};

}  // namespace testing_support
