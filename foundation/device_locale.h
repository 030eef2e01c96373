#pragma once
// The device's locale as the bridge to the native host reports it. Stands in for
// Platform::GetCountry and Platform::GetLanguage until the bridge exists, which then takes
// these over.

#include <string>

namespace game {

// The locale's country code; "UNKNOWN" when it cannot be read.
std::string DeviceCountry();
// The locale's language code; "en" when it cannot be read.
std::string DeviceLanguage();

}  // namespace game
