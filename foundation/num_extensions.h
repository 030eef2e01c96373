#pragma once
// Short forms of large numbers: "12.3K", "4M", "1.25B".

#include <cstdint>
#include <string>

namespace game {

class NumExtensions {
 public:
  // With group separators: "1,234,567".
  static std::string FormatLongNumberFull(int64_t number);
  // Divided by the largest threshold not above it, one decimal digit when it is not 0, and
  // the suffix ("12.3K", "4M"); the full form below 1000.
  static std::string FormatLongNumberShort(int64_t number);
  // Rounded half to even to 2 or 3 decimals, trailing zeros dropped ("1.25K", "999.5K");
  // a value that rounds to 1000 moves to the next suffix.
  static std::string FormatLongNumberShort2DigitsAfterCommaRound(int64_t number);
  static std::string FormatLongNumberShort3DigitsAfterCommaRound(int64_t number);
  static std::string ToNumberFormattingString(double number);
};

}  // namespace game
