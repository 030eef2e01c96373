#pragma once
// The levelled logger. Release builds switch it off at start-up; local-test builds log all.

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/resettable.h"
#include "foundation/game_define.h"

namespace game {

class PVLog {
 public:
  enum class Level : int32_t { None = -1, DEBUG = 0, INFO = 1, WARNING = 2, ERROR = 3, NoLog = 4 };

  static Level LogLevel() { return sLogLevel; }
  static void SetLogLevel(Level logLevel) { sLogLevel = logLevel; }

  // Written when the threshold is at or below the call's level.
  static void LogDebug(const std::string& msg);
  static void LogInfo(const std::string& msg);
  static void LogWarning(const std::string& msg);
  static void LogError(const std::string& msg);
  // Written whatever the threshold.
  static void Log(const std::string& msg, Level level);

  // Console text decorations.
  static std::string Bold(const std::string& msg);
  static std::string Italic(const std::string& msg);
  static std::string Size(const std::string& msg, int32_t size);
  static std::string Color(const std::string& msg, Colors color);
  // A code text such as "#FF8800".
  static std::string Color(const std::string& msg, const std::string& color);
  // A 32-bit colour as "#RRGGBB" of its red, green and blue bytes.
  static std::string Color(const std::string& msg, engine::Color32 color);
  // Variants meant for the log output, which shows no decorations.
  static std::string ColorForLog(const std::string& msg, Colors) { return msg; }
  static std::string ColorForLog(const std::string& msg, const std::string&) { return msg; }
  static std::string ColorForLog(const std::string& msg, engine::Color32) { return msg; }
  // At most maxLength bytes of text, cut on a character boundary.
  static std::string Cut(const std::string& text, size_t maxLength);

 private:
  static inline engine::Resettable<Level> sLogLevel = Level::ERROR;
};

}  // namespace game
