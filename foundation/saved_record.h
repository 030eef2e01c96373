#pragma once
// Saved records: JSON text kept under a key of the player's store, or in a file of the data
// folder, read once when the game scene starts. One rule for every record:
//   - no key, no file, empty text, or "null" (how an absent record is written): no record,
//     nothing logged;
//   - text that does not parse: the parser's failure line is logged and no record is read. A
//     key is deleted, since its text would fail again at every start; a file stays until the
//     next save replaces it (its owner also logs its own error line).
// Days and windows end at a stored "dd/MM/yyyy HH:mm:ss" time (a day at the next 04:00).

#include <filesystem>
#include <optional>
#include <string>

#include "engine/data/date_time.h"
#include "engine/data/files.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"

namespace game {

class SavedRecord {
 public:
  // The record under `key`; `source` names it in the failure line.
  template <class T>
  static std::optional<T> Load(const std::string& key, const std::string& source) {
    PlayerprefsManager* prefs = PlayerprefsManager::Instance();
    const std::string text = prefs->GetValueString(key, "");
    if (IsAbsent(text)) return std::nullopt;
    auto read = MessageParser::ParseMessage<T>(text, false, source);
    if (!read) prefs->RemoveKey(key);
    return read;
  }

  // The record in the file at `path`; an unreadable one also logs `errorLine` + the reason.
  template <class T>
  static std::optional<T> LoadFile(const std::filesystem::path& path, const std::string& source,
                                   const std::string& errorLine) {
    auto text = engine::Files::ReadText(path);
    if (!text || IsAbsent(*text)) return std::nullopt;
    try {
      return MessageParser::ParseMessage<T>(*text, true, source);
    } catch (const std::exception& e) {
      PVLog::LogError(errorLine + e.what());
      return std::nullopt;
    }
  }

  // The stored end of a day or window while it is still ahead of `now`; none once it has
  // passed or when it cannot be read, so a day turns and a window closes instead of lasting.
  static std::optional<engine::DateTime> EndAhead(const std::string& timeStr,
                                                  engine::DateTime now) {
    if (timeStr.empty()) return std::nullopt;
    auto end = engine::DateTime::ParseStored(timeStr);
    if (!end || !(*end > now)) return std::nullopt;
    return end;
  }

 private:
  static bool IsAbsent(const std::string& text) { return text.empty() || text == "null"; }
};

}  // namespace game
