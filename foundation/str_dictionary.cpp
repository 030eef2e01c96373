/*
 * Finds the text for a key in the localization table and fills in its placeholders. The Format
 * methods return the raw pattern and the String methods pass that pattern through Fill. The plain
 * pair reads the player's current language, while the Default pair reads the English column. Both
 * share Lookup, so a missing text is handled alike: a console warning and the caller's default
 * message.
 */
#include "foundation/str_dictionary.h"

#include "engine/core/console.h"
#include "foundation/data_manager.h"
#include "foundation/user_infor.h"

namespace game {
namespace {

std::string Lookup(const std::string& keystr, const std::string& defaultMessage,
                   LocalizationType column, LocalizationType shownLanguage) {
  // A missing row and an empty cell end the same way, in the warning and the default. No other
  // language is tried.
  if (auto row = DataManager::GetLocalizationData(keystr)) {
    const TableText* cell = StrDictionary::Column(*row, column);
    if (cell && !cell->empty()) return *cell;
  }
  // Names the language in use, not the column read, so a failed English lookup can report another
  // language.
  engine::Console::Warning("key dose not exit in localization data ! key=" + keystr +
                           " curr localization=" + StrDictionary::LanguageName(shownLanguage));
  return defaultMessage;
}

// The text with its placeholders filled; on a bad pattern the text as it is.
std::string Fill(const std::string& text, std::span<const engine::FormatArg> args) {
  // Without arguments the text is not parsed at all, so "{0}" or a stray brace comes out
  // unchanged. With the argument 5, "Level {0}" becomes "Level 5".
  if (args.empty()) return text;
  if (auto formatted = engine::TryFormatArgs(text, args)) return std::move(*formatted);
  engine::Console::Info("FormatException: Input string was not in a correct format. text=" + text);
  return text;
}

}  // namespace

// The result points into the row, so the caller has to keep the row alive while using it. A new
// language needs a case here, or its lookups end in the default message.
const TableText* StrDictionary::Column(const LocalizationData& row, LocalizationType type) {
  switch (type) {
    case LocalizationType::zh_cn:
      return &row.ChineseCN;
    case LocalizationType::en:
      return &row.English;
    case LocalizationType::zh:
      return &row.Chinese;
    case LocalizationType::es:
      return &row.Spanish;
    case LocalizationType::de:
      return &row.German;
    case LocalizationType::fr:
      return &row.French;
    case LocalizationType::it:
      return &row.Italian;
    case LocalizationType::pt:
      return &row.Portuguese;
    case LocalizationType::id:
      return &row.Indonesian;
    case LocalizationType::th:
      return &row.Thai;
    case LocalizationType::ja:
      return &row.Japanese;
    case LocalizationType::ms:
      return &row.Malay;
    case LocalizationType::ru:
      return &row.Russian;
    case LocalizationType::pl:
      return &row.Polish;
    case LocalizationType::tr:
      return &row.Turkish;
    case LocalizationType::ko:
      return &row.Korean;
    case LocalizationType::kCount:
      break;
  }
  // Reached for kCount and for numbers outside the enum; Lookup treats it as a missing text.
  return nullptr;
}

std::string StrDictionary::LanguageName(LocalizationType type) {
  std::string_view name = ToString(type);
  // A value without a name is shown as its number, so the warning still tells which one it was.
  return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

std::string StrDictionary::GetDictionaryFormat(const std::string& keystr,
                                               const std::string& defaultMessage) {
  LocalizationType lang = UserInfor::Localization();
  return Lookup(keystr, defaultMessage, lang, lang);
}

std::string StrDictionary::GetDictionaryString(const std::string& keystr,
                                               const std::string& defaultMessage,
                                               std::span<const engine::FormatArg> args) {
  return Fill(GetDictionaryFormat(keystr, defaultMessage), args);
}

std::string StrDictionary::GetDefaultDictionaryFormat(const std::string& keystr,
                                                      const std::string& defaultMessage) {
  // The column is fixed to English; the current language is passed just for the warning.
  return Lookup(keystr, defaultMessage, LocalizationType::en, UserInfor::Localization());
}

std::string StrDictionary::GetDefaultDictionaryString(const std::string& keystr,
                                                      const std::string& defaultMessage,
                                                      std::span<const engine::FormatArg> args) {
  return Fill(GetDefaultDictionaryFormat(keystr, defaultMessage), args);
}

void StrDictionary::InstallTextLookup() {
  // The key doubles as the default message, so a text that is missing shows up as its key. Lookups
  // through GameDefine use this function once it is installed.
  GameDefine::SetTextLookup([](const std::string& key) { return GetDictionaryString(key, key); });
}

}  // namespace game
