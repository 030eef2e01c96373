#pragma once
// Invariant text handling for text from content, tables and stored values: number and bool
// parsing, and letter case. Every parser reports failure with an empty optional; none wraps or
// throws.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Optional leading and trailing white space (space, tab, CR, LF, VT, FF), an optional '+' or '-',
// then one or more ASCII digits; no group separators. Out of range is a failure.
std::optional<int32_t> TryParseInt32(std::string_view text);
std::optional<int64_t> TryParseInt64(std::string_view text);

// Optional white space and sign, digits with an optional '.' fraction (at least one digit in
// all), an optional exponent ("e5", "E-3"); also "Infinity", "-Infinity" and "NaN". No group
// separators. A finite number too large for the type is a failure; a tiny one becomes zero.
std::optional<float> TryParseFloat(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);

// "true" or "false" in any letter case, with surrounding white space allowed.
std::optional<bool> TryParseBool(std::string_view text);
// As TryParseBool, with false for anything else.
bool ParseBool(std::string_view text);

// ASCII letters lower-cased, every other byte (UTF-8 included) unchanged, whatever the locale.
inline std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace engine
