#pragma once
// The drawn interface art every screen template names: the panel, item and album atlases and the
// page backgrounds, read from the packaged bundles once and put in the shared asset tables
// (again after each runtime reset), and the built-in title font. Templates resolve sprite
// and texture names when they are instantiated, so this runs before the first panel.

namespace game {

class UIArt {
 public:
  // False (with an error line naming the missing bundle) when the packaged art is absent;
  // the panels then draw as plain colours.
  static bool Load();
};

}  // namespace game
