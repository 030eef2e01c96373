#pragma once
// The engine console: three channels, lines written verbatim, any number of sinks.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class LogChannel : int32_t { Info = 0, Warning = 1, Error = 2 };

class Console {
 public:
  using Sink = std::function<void(LogChannel, const std::string&)>;

  static void Log(LogChannel channel, const std::string& line);
  static void Info(const std::string& line) { Log(LogChannel::Info, line); }
  static void Warning(const std::string& line) { Log(LogChannel::Warning, line); }
  static void Error(const std::string& line) { Log(LogChannel::Error, line); }

  // Sinks are called in the order they were added; the returned id removes one.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // The standard-error sink is on by default; tests usually turn it off.
  static void SetStderrEnabled(bool enabled);
};

// Collects every console line while it lives; tests read what the game wrote.
class ConsoleCapture {
 public:
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  const std::vector<std::pair<LogChannel, std::string>>& Lines() const { return lines_; }
  // Lines of one channel only.
  std::vector<std::string> Lines(LogChannel channel) const;
  bool Contains(const std::string& line) const;
  bool ContainsSubstring(const std::string& part) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<std::pair<LogChannel, std::string>> lines_;
};

}  // namespace engine
