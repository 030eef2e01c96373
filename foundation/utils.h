#pragma once
// Small conversions and text tests shared by many places.

#include <cstdint>
#include <string>

#include "engine/data/date_time.h"

namespace game {

class Utils {
 public:
  static int32_t BoolToInt(bool val) { return val ? 1 : 0; }
  static bool IntToBool(int32_t val) { return val != 0; }

  // The text reversed (by characters) when any character reads right to left, else unchanged.
  static std::string ReverseRTLString(const std::string& str);
  // Hebrew letters and marks, Arabic, Syriac and Thaana letters, the right-to-left mark, and
  // the Hebrew and Arabic presentation forms.
  static bool HasRTL(char32_t c);

  // Whole seconds since 1 January 1970 00:00 UTC, as decimal text, whatever the device's zone.
  static std::string GetUnixTimestamp();
  // 1 January 1970 00:00:00 (UTC) plus the seconds, kept within the calendar's range.
  static engine::DateTime GetUnixTimeStampToDateTime(double unixTimeStamp);

  // "true" or "false" in any case.
  static bool IsBool(const std::string& str);
  // Any character other than a digit, "." or "-".
  static bool ContainsLetter(const std::string& str);
  // Every character a digit or "-" (an empty text too).
  static bool IsInteger(const std::string& str);
};

}  // namespace game
