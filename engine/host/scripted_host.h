#pragma once
// A host for tests: records every call and answers as the test says. Unset answers are the
// null host's defaults; answers scripted on a call arrive at the start of the next frame.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/native_host.h"

namespace engine {

class ScriptedHost : public NativeHost {
 public:
  struct CallRecord {
    std::string method;
    HostArgs args;
    int64_t frame = 0;
  };

  bool Reachable() const override { return reachable; }
  std::optional<std::string> LocaleLanguage() override { return language; }
  std::optional<std::string> LocaleCountry() override { return country; }

  // Answers.
  void SetAnswer(const std::string& method, int64_t value) { answers_[method] = value; }
  void ClearAnswer(const std::string& method) { answers_.erase(method); }
  // When the method is called, the host sends this message (to "Platform").
  void AnswerOnCall(const std::string& method, const std::string& message,
                    const std::string& arg = "");
  // Sends a message now; it arrives at the start of the next frame.
  void Send(const std::string& message, const std::string& arg = "") { Answer(message, arg); }

  // What the game called, in order.
  const std::vector<CallRecord>& Calls() const { return calls_; }
  std::vector<CallRecord> CallsTo(const std::string& method) const;
  size_t CallCount(const std::string& method) const { return CallsTo(method).size(); }
  // Calls as "method(arg, arg)" lines, for compact expectations.
  std::vector<std::string> CallLines() const;
  void ClearCalls() { calls_.clear(); }

  bool reachable = true;
  std::optional<std::string> language = std::string("en");
  std::optional<std::string> country = std::string("US");

 protected:
  int64_t Invoke(const std::string& method, const HostArgs& args, HostResult result) override;

 private:
  std::vector<CallRecord> calls_;
  std::map<std::string, int64_t> answers_;
  std::vector<std::pair<std::string, std::pair<std::string, std::string>>> onCall_;
};

}  // namespace engine
