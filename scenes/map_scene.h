#pragma once
// The map's part of the game scene: the map root with what levels share (the tap masks and
// background catchers, the clouds, the magnifier sign, the selection circle, the light and
// praise effects), and the map camera's controller with its two cameras: the map camera (at
// z -10) and the interface camera.

#include "engine/core/game_object.h"

namespace game {

class MapScene {
 public:
  // Builds the map root's shared objects and its MapController on `object`.
  static void PlaceMap(engine::GameObject& object);
  // The CameraController on `object`, with "MapCamera" and "UICamera" below it.
  static void PlaceCameras(engine::GameObject& object);
  // Links the map to the controllers above it: its daily-mission and limit-mission reports,
  // and the limit missions' hold on its pickups (PlaceMap does it).
  static void LinkMap();
};

}  // namespace game
