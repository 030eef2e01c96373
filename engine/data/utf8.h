#pragma once
// UTF-8 helpers. Invalid input (bad lead bytes, truncated or overlong sequences, surrogates,
// values past U+10FFFF) decodes to U+FFFD, one per maximal invalid subpart.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes one code point at `pos` and moves `pos` past it; `pos` must be below text.size().
char32_t DecodeUtf8At(std::string_view text, size_t& pos);
std::u32string DecodeUtf8(std::string_view text);

// Code points that are not valid scalar values encode as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);

size_t CodePointCount(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace engine
