#pragma once
// The device's locale as the bridge to the native host reports it (Platform::GetCountry and
// Platform::GetLanguage).

#include <string>

namespace game {

// The locale's country code; "UNKNOWN" when it cannot be read.
std::string DeviceCountry();
// The locale's language code; "en" when it cannot be read.
std::string DeviceLanguage();

}  // namespace game
