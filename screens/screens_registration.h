#pragma once

namespace game {

// Makes the level screens' components known to templates by their names, and fills the
// director's and the map's slots that open the level popups.
void RegisterScreensComponents();

}  // namespace game
