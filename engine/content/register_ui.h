#pragma once
// Makes the interface components known to the template loader by their class names.

namespace engine {

void RegisterUiComponents();

}  // namespace engine
