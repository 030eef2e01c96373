/*
 * Turns a language row's text id into a LocalizationType and a display position. The parsed type
 * is cached in the row, and GetSortIndex goes through that cache, so either method may be called
 * first.
 */
#include <string>

#include "engine/core/console.h"
#include "foundation/localization_data.h"

namespace game {

LocalizationType LocalizationResources::GetLocalizationType() {
  if (isInitType) return currType;
  // Set before parsing, so a bad id warns once and then keeps answering en.
  isInitType = true;
  currType = LocalizationType::en;
  // The id is the language's number; anything else is no language.
  int32_t number = 0;
  // Nine digits at most is 999,999,999, which fits an int, so std::stoi below cannot overflow and
  // throw. Signs, spaces and an empty id are rejected too.
  bool digits = !id.empty() && id.size() <= 9;
  for (char c : id) digits = digits && c >= '0' && c <= '9';
  if (digits) number = std::stoi(id);
  if (digits && number >= static_cast<int32_t>(LocalizationType::zh_cn) &&
      number <= static_cast<int32_t>(LocalizationType::ko)) {
    currType = static_cast<LocalizationType>(number);
  } else {
    engine::Console::Warning("LocalizationResources id is not a language: " + id);
  }
  return currType;
}

// An id that is no language reads as en and therefore sorts at 1, not at 100.
int32_t LocalizationResources::GetSortIndex() {
  switch (GetLocalizationType()) {
    case LocalizationType::en:
      return 1;
    case LocalizationType::es:
      return 2;
    case LocalizationType::de:
      return 3;
    case LocalizationType::fr:
      return 4;
    case LocalizationType::it:
      return 5;
    case LocalizationType::pt:
      return 6;
    case LocalizationType::id:
      return 7;
    case LocalizationType::zh_cn:
      return 8;
    case LocalizationType::zh:
      return 9;
    case LocalizationType::ja:
      return 10;
    case LocalizationType::ru:
      return 11;
    case LocalizationType::pl:
      return 12;
    case LocalizationType::tr:
      return 13;
    case LocalizationType::ko:
      return 14;
    case LocalizationType::th:
      return 15;
    case LocalizationType::ms:
      return 16;
    case LocalizationType::kCount:
      break;
  }
  return 100;
}

}  // namespace game
