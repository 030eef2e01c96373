#include "foundation/device_locale.h"

#include "content/native/platform.h"

namespace game {

std::string DeviceCountry() { return Platform::GetCountry(); }

std::string DeviceLanguage() { return Platform::GetLanguage(); }

}  // namespace game
