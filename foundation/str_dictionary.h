#pragma once
// Every visible text: looked up by key in the player's language column of "LocalizationData",
// with the caller's default when the key or the cell is missing, and numbered placeholders
// ("{0}", "{1}" ...) filled only when arguments are given. Texts from the table are patterns
// for the game's own formatter only.

#include <span>
#include <string>

#include "engine/data/format.h"
#include "foundation/game_define.h"
#include "foundation/localization_data.h"

namespace game {

class StrDictionary {
 public:
  static std::string GetDictionaryString(const std::string& keystr,
                                         const std::string& defaultMessage,
                                         std::span<const engine::FormatArg> args = {});
  template <class A, class... Rest>
  static std::string GetDictionaryString(const std::string& keystr,
                                         const std::string& defaultMessage, const A& first,
                                         const Rest&... rest) {
    const engine::FormatArg list[] = {engine::FormatArg(first), engine::FormatArg(rest)...};
    return GetDictionaryString(keystr, defaultMessage, std::span<const engine::FormatArg>(list));
  }
  static std::string GetDictionaryFormat(const std::string& keystr,
                                         const std::string& defaultMessage);

  // The same in the English column whatever the player's language.
  static std::string GetDefaultDictionaryString(const std::string& keystr,
                                                const std::string& defaultMessage,
                                                std::span<const engine::FormatArg> args = {});
  template <class A, class... Rest>
  static std::string GetDefaultDictionaryString(const std::string& keystr,
                                                const std::string& defaultMessage, const A& first,
                                                const Rest&... rest) {
    const engine::FormatArg list[] = {engine::FormatArg(first), engine::FormatArg(rest)...};
    return GetDefaultDictionaryString(keystr, defaultMessage,
                                      std::span<const engine::FormatArg>(list));
  }
  static std::string GetDefaultDictionaryFormat(const std::string& keystr,
                                                const std::string& defaultMessage);

  // The cell of a row for a language; none when the language has no column.
  static const TableText* Column(const LocalizationData& row, LocalizationType type);
  // The language's name as the log lines write it ("en"; the number for an unknown value).
  static std::string LanguageName(LocalizationType type);
  // Makes the game-wide texts (month names, area texts) go through this lookup.
  static void InstallTextLookup();
};

}  // namespace game
