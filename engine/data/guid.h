#pragma once
// Random identifiers.

#include <string>

namespace engine {

// A random version-4 GUID as text: 8-4-4-4-12 lower-case hex digits.
std::string NewGuid();

}  // namespace engine
