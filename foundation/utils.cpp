#include "foundation/utils.h"

#include <algorithm>
#include <cmath>

#include "engine/data/clock.h"
#include "engine/data/parse.h"
#include "engine/data/utf8.h"

namespace game {

bool Utils::HasRTL(char32_t c) {
  return (c >= 0x0591 && c <= 0x05F4) ||  // Hebrew letters and marks
         (c >= 0x0600 && c <= 0x06FF) ||  // Arabic
         (c >= 0x0700 && c <= 0x074F) ||  // Syriac
         (c >= 0x0780 && c <= 0x07BF) ||  // Thaana
         c == 0x200F ||                   // right-to-left mark
         (c >= 0xFB1D && c <= 0xFB4F) ||  // Hebrew presentation forms
         (c >= 0xFB50 && c <= 0xFDFF) ||  // Arabic presentation forms A
         (c >= 0xFE70 && c <= 0xFEFF);    // Arabic presentation forms B
}

std::string Utils::ReverseRTLString(const std::string& str) {
  if (str.empty()) return {};
  std::u32string cps = engine::DecodeUtf8(str);
  if (std::none_of(cps.begin(), cps.end(), HasRTL)) return str;
  std::reverse(cps.begin(), cps.end());
  return engine::EncodeUtf8(cps);
}

std::string Utils::GetUnixTimestamp() {
  return std::to_string(engine::Clock::UtcNow().ToUnixSeconds());
}

engine::DateTime Utils::GetUnixTimeStampToDateTime(double unixTimeStamp) {
  engine::DateTime epoch = *engine::DateTime::FromUnixSeconds(0);
  if (std::isnan(unixTimeStamp)) return epoch;
  return epoch.AddSeconds(unixTimeStamp);
}

bool Utils::IsBool(const std::string& str) {
  if (str.empty()) return false;
  const std::string lower = engine::Lower(str);
  return lower == "true" || lower == "false";
}

bool Utils::ContainsLetter(const std::string& str) {
  // Bytes suffice: every byte of a multi-byte character is outside the ASCII set tested here.
  return std::any_of(str.begin(), str.end(),
                     [](char c) { return !((c >= '0' && c <= '9') || c == '.' || c == '-'); });
}

bool Utils::IsInteger(const std::string& str) {
  return std::all_of(str.begin(), str.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace game
