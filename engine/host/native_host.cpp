/*
 * Guards the way from the game to a concrete host. The typed calls all pass through Checked, which
 * compares name, argument kinds and result kind with one table before the host's Invoke runs.
 * Results travel as 64-bit integers and are narrowed on return, while later answers go through
 * Host's message queue.
 */
#include "engine/host/native_host.h"

#include "engine/core/console.h"
#include "engine/host/host.h"

namespace engine {

namespace {
// These values must equal the positions of the types in HostArg, because Checked compares them
// with the variant's index.
constexpr int T = 0;  // text
constexpr int I = 1;  // int
constexpr int B = 2;  // bool
}  // namespace

const std::vector<HostMethod>& HostMethods() {
  // A method absent from this table is refused before Invoke, so a host that handles a new name
  // also needs an entry here.
  static const std::vector<HostMethod> methods = {
      {"internalGetTimeLeft", {}, HostResult::Long},
      {"internalHideFakeLoading", {}, HostResult::Void},
      {"getPermissionState", {}, HostResult::Int},
      {"requestPermission", {}, HostResult::Void},
      {"internalRating", {}, HostResult::Void},
      {"internalUpgrade", {}, HostResult::Void},
      {"FirebaseDefault", {T, T}, HostResult::Void},
      {"FirebaseTrackEventStr", {T, T, T}, HostResult::Void},
      {"FirebaseTrackEventStr2", {T, T, T, T, T}, HostResult::Void},
      {"showToastShort", {T}, HostResult::Void},
      {"CheckNetworkAccess", {}, HostResult::Bool},
      {"GetBannerHeight", {}, HostResult::Int},
      {"getAPILevel", {}, HostResult::Int},
      {"GetTopSafe", {}, HostResult::Int},
      {"SetLocalizationSettings", {T}, HostResult::Void},
      {"setNotificationAlarm", {B, I, I}, HostResult::Void},
      {"ClearNotification", {}, HostResult::Void},
      {"VibrateMid", {}, HostResult::Void},
      {"QuitGame", {}, HostResult::Void},
      {"internalShowInterstitialAdsReady", {}, HostResult::Bool},
      {"internalShowAdsInterstitial", {}, HostResult::Void},
      {"internalShowAdsBanner", {}, HostResult::Void},
      {"internalIsVideoAdsReady", {}, HostResult::Bool},
      {"internalShowVideoAds", {}, HostResult::Void},
  };
  return methods;
}

const HostMethod* FindHostMethod(const std::string& name) {
  // The table is static and constant, so the returned pointer stays valid until exit.
  for (auto& m : HostMethods())
    if (name == m.name) return &m;
  return nullptr;
}

// Text is quoted but not escaped: the arguments "hi", 3 and true become "hi", 3, true.
std::string DescribeHostArgs(const HostArgs& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    const HostArg& a = args[i];
    if (auto* s = std::get_if<std::string>(&a))
      out += "\"" + *s + "\"";
    else if (auto* n = std::get_if<int32_t>(&a))
      out += std::to_string(*n);
    else
      out += std::get<bool>(a) ? "true" : "false";
  }
  return out;
}

int64_t NativeHost::Checked(const std::string& method, const HostArgs& args, HostResult result) {
  const HostMethod* m = FindHostMethod(method);
  if (!m) {
    Console::Error("Host has no method \"" + method + "\"");
    return 0;
  }
  // The count is compared first, and the loop stops at the first mismatch, so argKinds is not read
  // past its end. For setNotificationAlarm the arguments true, 5, 10 have the indices 2, 1, 1 and
  // match.
  bool argsMatch = m->argKinds.size() == args.size();
  for (size_t i = 0; argsMatch && i < args.size(); ++i)
    argsMatch = static_cast<int>(args[i].index()) == m->argKinds[i];
  // The result kind must be exactly the listed one: CallBool on GetBannerHeight is refused, as
  // that method gives an Int.
  if (!argsMatch || m->result != result) {
    Console::Error("Host method \"" + method + "\" called with a wrong signature (" +
                   DescribeHostArgs(args) + ")");
    return 0;
  }
  return Invoke(method, args, result);
}

void NativeHost::Call(const std::string& method, const HostArgs& args) {
  Checked(method, args, HostResult::Void);
}

bool NativeHost::CallBool(const std::string& method, const HostArgs& args) {
  // Any value other than 0 counts as true.
  return Checked(method, args, HostResult::Bool) != 0;
}

int32_t NativeHost::CallInt(const std::string& method, const HostArgs& args) {
  return static_cast<int32_t>(Checked(method, args, HostResult::Int));
}

int64_t NativeHost::CallLong(const std::string& method, const HostArgs& args) {
  return Checked(method, args, HostResult::Long);
}

void NativeHost::Answer(const std::string& method, const std::string& arg) {
  // The queue belongs to Host, not to this object, so a posted message outlives a change of the
  // installed host.
  Host::Post("Platform", method, arg);
}

}  // namespace engine
