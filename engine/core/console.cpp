/*
 * Routes each log line to standard error and to every registered sink, and implements the capture
 * object that gathers lines in memory. Logging, adding and removing sinks share one state object.
 * A capture adds itself as a sink on construction and removes itself on destruction, so its
 * searches see only lines logged while it lived.
 */
#include "engine/core/console.h"

#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
  int id;
  Console::Sink sink;
};

struct ConsoleState {
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool stderrEnabled = true;
};

// Built on first use, so code that logs during static initialisation elsewhere still finds a
// working state.
ConsoleState& State() {
  static ConsoleState state;
  return state;
}

const char* ChannelTag(LogChannel c) {
  switch (c) {
    case LogChannel::Warning:
      return "W ";
    case LogChannel::Error:
      return "E ";
    default:
      return "I ";
  }
}

}  // namespace

void Console::Log(LogChannel channel, const std::string& line) {
  auto& s = State();
  if (s.stderrEnabled) {
    std::fputs(ChannelTag(channel), stderr);
    // Written by length rather than as a C string, so a line with an embedded zero byte comes out
    // whole.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  // A sink may add or remove sinks; iterate over a copy.
  auto sinks = s.sinks;
  // Because of the copy, a sink added during this pass first hears the next line, and one removed
  // during it still gets this one.
  for (auto& e : sinks) e.sink(channel, line);
}

int Console::AddSink(Sink sink) {
  auto& s = State();
  // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
  // newer sink.
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink)});
  return id;
}

void Console::RemoveSink(int id) {
  auto& sinks = State().sinks;
  std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Console::SetStderrEnabled(bool enabled) { State().stderrEnabled = enabled; }

ConsoleCapture::ConsoleCapture() {
  id_ = Console::AddSink(
      [this](LogChannel c, const std::string& line) { lines_.emplace_back(c, line); });
}

ConsoleCapture::~ConsoleCapture() { Console::RemoveSink(id_); }

std::vector<std::string> ConsoleCapture::Lines(LogChannel channel) const {
  std::vector<std::string> out;
  for (auto& [c, l] : lines_)
    if (c == channel) out.push_back(l);
  return out;
}

bool ConsoleCapture::Contains(const std::string& line) const {
  for (auto& p : lines_)
    if (p.second == line) return true;
  return false;
}

bool ConsoleCapture::ContainsSubstring(const std::string& part) const {
  for (auto& p : lines_)
    if (p.second.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace engine
