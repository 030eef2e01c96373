#pragma once
// The host of a run without the activity: never reachable, and every answer is the fixed
// default (no ad ever ready, network unreachable, API level 29, banner and notch 0, permission
// state 0, splash time -1). The locale cannot be read.

#include "engine/host/native_host.h"

namespace engine {

class NullHost : public NativeHost {
 public:
  bool Reachable() const override { return false; }
  std::optional<std::string> LocaleLanguage() override { return std::nullopt; }
  std::optional<std::string> LocaleCountry() override { return std::nullopt; }

  // The answer of each method when no host is there.
  static int64_t DefaultAnswer(const std::string& method);

 protected:
  int64_t Invoke(const std::string& method, const HostArgs&, HostResult) override {
    return DefaultAnswer(method);
  }
};

}  // namespace engine
