#pragma once
// The device's locale as the native host reports it, and the language the host's push
// notifications use. Foundation asks the host itself; the bridge (Platform) forwards here.

#include <string>

namespace game {

// The locale's country code; "UNKNOWN" when it cannot be read.
std::string DeviceCountry();
// The locale's language code; "en" when it cannot be read.
std::string DeviceLanguage();
// Not sent when the code is empty, nor without a reachable host activity.
void SetPushLocalizationCode(const std::string& code);

}  // namespace game
