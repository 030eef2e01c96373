#pragma once
// Gives the menu's windows (login bonus, calendar page, album) the reward box and the reward
// preview bubble of this folder.

namespace game {

class MenuBoxLinks {
 public:
  static void Install();
};

}  // namespace game
