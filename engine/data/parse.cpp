/*
 * Turns text into numbers and bools without consulting the locale, reporting bad input as an empty
 * optional. The exported functions are thin wrappers: the numeric ones pick a type for one of two
 * templates, which trim white space, strip one sign and then demand that the rest of the text
 * matches. Integers are accumulated digit by digit with overflow checks, while floating point text
 * is scanned against the grammar first and only then converted by std::from_chars.
 */
#include "engine/data/parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Only narrows the view, so the result still points into the caller's text; text that is all white
// space comes back empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Rejects blank text and a lone sign, which would otherwise skip the loop and parse as 0.
  if (s.empty()) return std::nullopt;
  // Accumulate toward the sign so the most negative value fits.
  T value = 0;
  for (char c : s) {
    if (!IsDigit(c)) return std::nullopt;
    T digit = static_cast<T>(c - '0');
    // Both steps are checked. For int32_t, "-2147483648" reaches -214748364, then -2147483640,
    // then subtracts 8 to land exactly on the minimum; the same digits without the minus fail on
    // the final add.
    if (__builtin_mul_overflow(value, T{10}, &value)) return std::nullopt;
    if (negative ? __builtin_sub_overflow(value, digit, &value)
                 : __builtin_add_overflow(value, digit, &value)) {
      return std::nullopt;
    }
  }
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  std::string_view body = s;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (EqualsIgnoreCase(body, "Infinity")) {
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
  }
  // A sign before NaN is accepted and dropped.
  if (EqualsIgnoreCase(body, "NaN")) return std::numeric_limits<T>::quiet_NaN();

  // Check the grammar ourselves: from_chars alone would accept "inf", hex forms and so on.
  size_t i = 0;
  int intDigits = 0, fracDigits = 0;
  int leadingZeros = 0;  // zeros before the first significant digit
  bool seenNonZero = false;
  int firstSigPos = 0;  // decimal position of the first significant digit (1 = units)
  while (i < body.size() && IsDigit(body[i])) {
    if (body[i] != '0' && !seenNonZero) {
      seenNonZero = true;
      firstSigPos = 0;
    }
    if (seenNonZero) ++firstSigPos;
    ++intDigits;
    ++i;
  }
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && IsDigit(body[i])) {
      if (!seenNonZero) {
        if (body[i] != '0') {
          seenNonZero = true;
          // "0.0012" has two zeros after the point, so the position is -2; "0.5" gives 0 and "123"
          // gives 3.
          firstSigPos = -leadingZeros;
        } else {
          ++leadingZeros;
        }
      }
      ++fracDigits;
      ++i;
    }
  }
  if (intDigits + fracDigits == 0) return std::nullopt;
  long exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) {
      expNegative = body[i] == '-';
      ++i;
    }
    if (i >= body.size() || !IsDigit(body[i])) return std::nullopt;
    while (i < body.size() && IsDigit(body[i])) {
      // Stops growing once it reaches 100000, so a long run of exponent digits cannot overflow;
      // the remaining digits are still consumed so that the end check below holds.
      if (exponent < 100000) exponent = exponent * 10 + (body[i] - '0');
      ++i;
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != body.size()) return std::nullopt;

  T value{};
  // std::from_chars does not take a leading '+', so it gets the text after the sign, and the sign
  // is applied to the result.
  auto r = std::from_chars(body.data(), body.data() + body.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    // Tell underflow (becomes zero) from overflow (a failure) by the decimal magnitude.
    if (!seenNonZero || firstSigPos + exponent < 0) return negative ? -T{0} : T{0};
    return std::nullopt;
  }
  if (r.ec != std::errc() || r.ptr != body.data() + body.size()) return std::nullopt;
  if (std::isinf(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::optional<int32_t> TryParseInt32(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> TryParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }
std::optional<float> TryParseFloat(std::string_view text) { return ParseFloating<float>(text); }
std::optional<double> TryParseDouble(std::string_view text) { return ParseFloating<double>(text); }

// Only the two words count, so "1", "yes" and empty text all give an empty optional.
std::optional<bool> TryParseBool(std::string_view text) {
  std::string_view s = Trim(text);
  if (EqualsIgnoreCase(s, "true")) return true;
  if (EqualsIgnoreCase(s, "false")) return false;
  return std::nullopt;
}

bool ParseBool(std::string_view text) { return TryParseBool(text).value_or(false); }

}  // namespace engine
