/*
 * Filters messages by a shared threshold, tags them with their level and hands them to the engine
 * console. The four level methods test the threshold and then call Log, which does no filtering
 * itself. The remaining functions build decorated or shortened text and write nothing.
 */
#include "foundation/pv_log.h"

#include <cstdio>

#include "engine/core/console.h"

namespace game {

namespace {
bool Passes(PVLog::Level level) {
  // Levels compare as numbers. A threshold of ERROR (3) stops WARNING (2), NoLog (4) stops all
  // four level methods, and None (-1) lets them through.
  return static_cast<int32_t>(PVLog::LogLevel()) <= static_cast<int32_t>(level);
}
}  // namespace

void PVLog::LogDebug(const std::string& msg) {
  if (Passes(Level::DEBUG)) Log(msg, Level::DEBUG);
}
void PVLog::LogInfo(const std::string& msg) {
  if (Passes(Level::INFO)) Log(msg, Level::INFO);
}
void PVLog::LogWarning(const std::string& msg) {
  if (Passes(Level::WARNING)) Log(msg, Level::WARNING);
}
void PVLog::LogError(const std::string& msg) {
  if (Passes(Level::ERROR)) Log(msg, Level::ERROR);
}

void PVLog::Log(const std::string& msg, Level level) {
  switch (level) {
    case Level::INFO:
      engine::Console::Info("[INFO]:" + msg);
      break;
    case Level::WARNING:
      engine::Console::Warning("[WARNING]:" + msg);
      break;
    case Level::ERROR:
      engine::Console::Error("[ERROR]:" + msg);
      break;
    // DEBUG lands here, as would None or NoLog passed directly to Log.
    default:
      engine::Console::Info("[DEBUG]:" + msg);
      break;
  }
}

std::string PVLog::Bold(const std::string& msg) { return "<b>" + msg + "</b>"; }
std::string PVLog::Italic(const std::string& msg) { return "<i>" + msg + "</i>"; }
std::string PVLog::Size(const std::string& msg, int32_t size) {
  return "<size=" + std::to_string(size) + ">" + msg + "</size>";
}
std::string PVLog::Color(const std::string& msg, const std::string& color) {
  return "<color=" + color + ">" + msg + "</color>";
}
std::string PVLog::Color(const std::string& msg, Colors color) {
  return Color(msg, std::string(ToString(color)));
}
std::string PVLog::Color(const std::string& msg, engine::Color32 color) {
  // Room for "#", six hex digits and the closing zero.
  char code[8];
  std::snprintf(code, sizeof code, "#%02X%02X%02X", color.r, color.g, color.b);
  return Color(msg, std::string(code));
}

std::string PVLog::Cut(const std::string& text, size_t maxLength) {
  // Past this return text[maxLength] exists, so the loop below can read it. For "aéb" (4 bytes)
  // and a limit of 2, byte 2 continues the é, n drops to 1 and the result is "a".
  if (text.size() <= maxLength) return text;
  size_t n = maxLength;
  // Step back over UTF-8 continuation bytes so no character is split.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

}  // namespace game
