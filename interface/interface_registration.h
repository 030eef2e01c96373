#pragma once
// Registers the interface framework's components with the template loader by class name.

namespace game {

void RegisterInterfaceComponents();

}  // namespace game
