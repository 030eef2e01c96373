/*
 * Records each call that passes the signature check, together with its frame, then replies from
 * what the test has set. A call can have two effects: a value returned at once, and messages
 * queued for later delivery.
 */
#include "engine/host/scripted_host.h"

#include "engine/core/time.h"
#include "engine/host/null_host.h"

namespace engine {

void ScriptedHost::AnswerOnCall(const std::string& method, const std::string& message,
                                const std::string& arg) {
  // Entries add up: scripting the same method twice sends both messages, in the order they were
  // added.
  onCall_.push_back({method, {message, arg}});
}

std::vector<ScriptedHost::CallRecord> ScriptedHost::CallsTo(const std::string& method) const {
  std::vector<CallRecord> out;
  for (auto& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

std::vector<std::string> ScriptedHost::CallLines() const {
  std::vector<std::string> out;
  for (auto& c : calls_) out.push_back(c.method + "(" + DescribeHostArgs(c.args) + ")");
  return out;
}

int64_t ScriptedHost::Invoke(const std::string& method, const HostArgs& args, HostResult) {
  calls_.push_back({method, args, Time::FrameCount()});
  for (auto& [on, answer] : onCall_)
    if (on == method) Answer(answer.first, answer.second);
  auto it = answers_.find(method);
  // A set answer wins even when it is 0; only a method without an entry falls back to the default.
  return it != answers_.end() ? it->second : NullHost::DefaultAnswer(method);
}

}  // namespace engine
