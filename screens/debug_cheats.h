#pragma once
// The cheat page's actions on the game (levels, coins, the map and the level screen). Only
// builds for local tests call this, next to InstallDebugOverlay.

namespace game {

void InstallDebugCheats();

}  // namespace game
