#pragma once
// The native host as the game sees it: method calls by name on the host activity, with text,
// integer and boolean arguments and a long, int, bool or no result, and answers that come back
// later as messages to a named scene object.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostArg = std::variant<std::string, int32_t, bool>;
using HostArgs = std::vector<HostArg>;

enum class HostResult : int32_t { Void = 0, Bool, Int, Long };

// The methods the host activity offers, with their argument kinds and result.
struct HostMethod {
  const char* name;
  std::vector<int> argKinds;  // HostArg index per argument: 0 text, 1 int, 2 bool
  HostResult result;
};
const HostMethod* FindHostMethod(const std::string& name);
const std::vector<HostMethod>& HostMethods();
std::string DescribeHostArgs(const HostArgs& args);

class NativeHost {
 public:
  virtual ~NativeHost() = default;

  // Whether the host activity can be reached; without it the bridge takes its defaults.
  virtual bool Reachable() const = 0;

  // Calls; a call whose arguments or result kind do not match the method is refused with an
  // error line and answers 0 / false, as a failed call on the device would.
  void Call(const std::string& method, const HostArgs& args = {});
  bool CallBool(const std::string& method, const HostArgs& args = {});
  int32_t CallInt(const std::string& method, const HostArgs& args = {});
  int64_t CallLong(const std::string& method, const HostArgs& args = {});

  // The platform's default locale (not the activity's); none when it cannot be read.
  virtual std::optional<std::string> LocaleLanguage() = 0;
  virtual std::optional<std::string> LocaleCountry() = 0;

  // Once a frame, before queued answers are delivered, with the frame's unscaled time.
  virtual void Tick(float /*unscaledDelta*/) {}

 protected:
  // The host's own answer to a checked call; bools are 0 or 1.
  virtual int64_t Invoke(const std::string& method, const HostArgs& args, HostResult result) = 0;
  // Queues a message to the object "Platform" for the start of the next frame.
  void Answer(const std::string& method, const std::string& arg = "");

 private:
  int64_t Checked(const std::string& method, const HostArgs& args, HostResult result);
};

}  // namespace engine
