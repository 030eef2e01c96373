#pragma once

namespace game {

// Makes the level screens' components known to templates by their names.
void RegisterScreensComponents();

}  // namespace game
