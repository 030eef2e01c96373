#pragma once

namespace game {

// Makes the level screens' components known to templates by their names, and gives the
// director its way to the level popups.
void RegisterScreensComponents();

}  // namespace game
