/*
 * Each read asks the current host anew and keeps nothing; a missing answer and an empty one both
 * end in the fixed default, so callers never receive empty text.
 */
#include "foundation/device_locale.h"

#include "engine/host/host.h"

namespace game {

std::string DeviceCountry() {
  auto country = engine::Host::Current()->LocaleCountry();
  return country && !country->empty() ? *country : "UNKNOWN";
}

std::string DeviceLanguage() {
  auto language = engine::Host::Current()->LocaleLanguage();
  return language && !language->empty() ? *language : "en";
}

void SetPushLocalizationCode(const std::string& code) {
  if (code.empty()) return;
  if (auto activity = engine::Host::Activity()) activity->Call("SetLocalizationSettings", {code});
}

}  // namespace game
