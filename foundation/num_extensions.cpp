/*
 * Shortens large integers with a suffix, by truncating or by rounding. Both ways pick a unit with
 * FirstThreshold and hand numbers below 1000 to the full form. The rounding functions share
 * Rounded, which works on integers scaled by a power of ten, so no floating-point error reaches
 * the digits.
 */
#include "foundation/num_extensions.h"

#include "engine/data/format.h"

namespace game {
namespace {

struct Threshold {
  int64_t value;
  const char* suffix;
};

// Searched from the largest.
constexpr Threshold kThresholds[] = {{1'000'000'000'000'000LL, "Q"},
                                     {1'000'000'000'000LL, "T"},
                                     {1'000'000'000LL, "B"},
                                     {1'000'000LL, "M"},
                                     {1'000LL, "K"}};
constexpr int kCount = sizeof(kThresholds) / sizeof(kThresholds[0]);

// The table runs downwards, so the first hit is the largest unit that fits. Numbers below 1000,
// negative ones included, give -1.
int FirstThreshold(int64_t number) {
  for (int i = 0; i < kCount; ++i)
    if (number >= kThresholds[i].value) return i;
  return -1;
}

// number / divisor scaled by 10^decimals, rounded half to even, in exact integer arithmetic.
__int128 RoundedScaled(int64_t number, __int128 divisor, int decimals) {
  // 128 bits are needed because a large int64_t times 1000 would overflow 64 bits.
  __int128 scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  __int128 n = static_cast<__int128>(number) * scale;
  __int128 q = n / divisor, r = n % divisor;
  // An exact half goes to the even neighbour: with 2 decimals, 1,125 gives 112 and stays "1.12K",
  // while 1,135 gives 113 and becomes "1.14K".
  if (2 * r > divisor || (2 * r == divisor && (q % 2) != 0)) ++q;
  return q;
}

std::string Rounded(int64_t number, int decimals) {
  int i = FirstThreshold(number);
  if (i < 0) return NumExtensions::FormatLongNumberFull(number);
  __int128 scale = 1;
  for (int k = 0; k < decimals; ++k) scale *= 10;
  __int128 q = RoundedScaled(number, kThresholds[i].value, decimals);
  // 999,999 with 2 decimals rounds to 1000.00 K, so it is computed again in millions and gives
  // "1M". The largest unit has no next one and may pass 1000, hence the grouped format below.
  if (q >= 1000 * scale && i > 0) {
    --i;
    q = RoundedScaled(number, kThresholds[i].value, decimals);
  }
  int64_t whole = static_cast<int64_t>(q / scale);
  int64_t frac = static_cast<int64_t>(q % scale);
  std::string digits = std::to_string(frac);
  // Restores leading zeros: 1,050 has frac 5, which must read "05" to give "1.05K".
  digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
  std::string text = engine::Format("{0:N0}", whole) + "." + digits;
  while (text.back() == '0') text.pop_back();
  // The point stops the zero stripping, so "10.00" ends as "10" and not "1".
  if (text.back() == '.') text.pop_back();
  return text + kThresholds[i].suffix;
}

}  // namespace

std::string NumExtensions::FormatLongNumberFull(int64_t number) {
  return engine::Format("{0:N0}", number);
}

std::string NumExtensions::FormatLongNumberShort(int64_t number) {
  int i = FirstThreshold(number);
  if (i < 0) return FormatLongNumberFull(number);
  const Threshold& t = kThresholds[i];
  int64_t whole = number / t.value;
  // The digit is cut, not rounded: 12,345 leaves 345, and 345 / 100 gives 3, so "12.3K"; 1,999
  // gives "1.9K".
  int64_t digit = number % t.value / (t.value / 10);
  if (digit != 0) return engine::Format("{0}.{1}{2}", whole, digit, t.suffix);
  return engine::Format("{0}{1}", whole, t.suffix);
}

std::string NumExtensions::FormatLongNumberShort2DigitsAfterCommaRound(int64_t number) {
  return Rounded(number, 2);
}

std::string NumExtensions::FormatLongNumberShort3DigitsAfterCommaRound(int64_t number) {
  return Rounded(number, 3);
}

std::string NumExtensions::ToNumberFormattingString(double number) {
  return engine::Format("{0:N0}", number);
}

}  // namespace game
