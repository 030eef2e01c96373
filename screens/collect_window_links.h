#pragma once
// Fills the album's and the toast's slots (menu/collect_window_calls.h) with the top reward
// box, the reward preview bubble and the level screen of this folder.

namespace game {

void InstallCollectWindowLinks();

}  // namespace game
