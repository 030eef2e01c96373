#pragma once
// What the map asks of the parts built above it: the level screen, the map camera, the game
// director's level end, and the daily missions and limit missions it reports to. The folder
// that builds each answer fills its slot (the game scene wires the controllers of the folders
// above); while a slot is empty the map takes the fallback written beside it, and the console
// says once which answer was missing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/resettable.h"
#include "foundation/game_define.h"
#include "gameplay/map_level_data.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class Item;
class SpecialItem;

// The level screen's answers to the map, while it shows a level.
struct LevelScreenCalls {
  // A find of Find, Match, Event, Challenge, Daily or LimitMission; `matchitem` is the held
  // partner of a Match pair.
  std::function<void(Item* curitem, SpecialItem* curspecialitem, const std::string& itemName,
                     GameType gameType, bool ismagnifierFind, Item* matchitem)>
      ShowFindInfo;
  std::function<void(Item*, const std::string&, GameType, bool)> ShowFindCoinInfo;
  // Answers whether the find continues a combo (fallback: no).
  std::function<bool(Item*, const std::string&, GameType, bool)> ShowFindCatInfo;
  std::function<void(Item*, const std::string&)> ShowFindMissingItem;
  std::function<void(Item*, const std::string&)> ShowFindCoinItem;
  std::function<void(Item*, const std::string&)> ShowLimitMissionInfo;
  std::function<void(const MapItemInfo&, const std::vector<std::string>&)> ShowMatchSelectItem;
  std::function<void(int32_t)> UpdateMatchInfo;
  std::function<void(bool)> SetPauseState;
  // The missing-quest item may be collected (fallback: items remain).
  std::function<bool()> CanShowPopMissingFinish;
  // The compass widget: started, re-aimed, stopped (fallback: nothing shows).
  std::function<void(engine::Transform*)> ShowCompassTarget;
  std::function<void(engine::Transform*)> UpdateCompassTarget;
  std::function<void(bool)> StopCompass;
  // The new-area popup for an area index (fallback: the cloud lifts at once and play resumes).
  std::function<void(int32_t)> ShowNewArea;
};

// The map camera's answers.
struct MapCameraCalls {
  // Glides to a point, zooming in to `minviewsize` when `viewmin` (fallback: nothing moves).
  std::function<void(engine::Vec3 pos, bool viewmin, float movetime, float minviewsize)>
      CameraMoveToPos;
  // The open rectangle changed (fallback: nothing).
  std::function<void()> UpdateUnlockMap;
  // Zooms out over the whole map, then calls back (fallback: calls back at once).
  std::function<void(float timevalue, std::function<void()> OnComplete)> GrayMapScale;
  // The map camera (fallback: the scene's "CameraController/MapCamera").
  std::function<engine::Camera*()> MapCamera;
};

// The controllers the map reports to.
struct MapReportCalls {
  // Daily mission progress (MissionController::OnMissionUpdate).
  std::function<void(MissionType, int32_t)> OnMissionUpdate;
  // A limit-mission pickup was collected on that level (LimitMissionController).
  std::function<void(int32_t)> FindMissionItem;
  // The level ends (GameManager::GameFinished).
  std::function<void(float)> GameFinished;
};

class MapLinks {
 public:
  static inline engine::Resettable<LevelScreenCalls> LevelScreen;
  static inline engine::Resettable<MapCameraCalls> Camera;
  static inline engine::Resettable<MapReportCalls> Reports;

  // Says once per slot that its answer is missing.
  static void Missing(const std::string& slot);
  // The slot's call when it is set, else says so once and gives none.
  template <class F>
  static const F* Get(const F& slot, const char* name) {
    if (slot) return &slot;
    Missing(name);
    return nullptr;
  }
};

}  // namespace game
