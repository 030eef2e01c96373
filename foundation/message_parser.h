#pragma once
// Records to JSON text and back, for every JSON record the game keeps: the feature records in
// the store, the level and per-map saves, the remote configuration and the level layouts.
//
// A failed read writes one line to the console's error channel, whatever the log threshold:
//   "Failed to create type <T> Source: <source> from JSON: <json>:exception:<message>"
// and then raises engine::JsonError again, or gives nothing. The text "null" also gives nothing.
// Reads are limited in size and depth (outside input): too much is a failure like any other.

#include <exception>
#include <optional>
#include <string>

#include "engine/core/type_name.h"
#include "engine/data/json.h"

namespace game {

class MessageParser {
 public:
  template <class T>
  static std::string ParseToString(const T& datatype) {
    return engine::WriteJson(datatype);
  }

  // Raises the failure after the log line.
  template <class T>
  static std::optional<T> ParseMessage(const std::string& json, const std::string& source) {
    return ParseMessage<T>(json, true, source);
  }

  template <class T>
  static std::optional<T> ParseMessage(const std::string& json, bool shouldThrow,
                                       const std::string& source) {
    try {
      return engine::ReadJson<T>(json);
    } catch (const std::exception& e) {
      LogFailure(engine::TypeName<T>(), json, source, e.what());
      if (shouldThrow) throw;
      return std::nullopt;
    }
  }

  // The failure line, as written.
  static std::string FailureLine(const std::string& typeName, const std::string& json,
                                 const std::string& source, const std::string& message);

 private:
  static void LogFailure(const std::string& typeName, const std::string& json,
                         const std::string& source, const std::string& message);
};

}  // namespace game
