#pragma once
// The level-layout records: what a level puts on its map, read from the JSON text asset in
// the level's data bundle. Find layouts (MapLevelData) serve every mode but Match and FindCat;
// Match reads MapLevelMatchData. Keys are the field names; every field is written, in this
// order, and an absent list or record as null. Positions are map units under the map root.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "gameplay/level_save_records.h"

namespace game {

struct SerializableVector2 {
  float x = 0;
  float y = 0;

  SerializableVector2() = default;
  SerializableVector2(float vx, float vy) : x(vx), y(vy) {}
  explicit SerializableVector2(engine::Vec2 v) : x(v.x), y(v.y) {}
  engine::Vec2 ToVector2() const { return {x, y}; }
  engine::Vec3 ToVector3() const { return {x, y, 0}; }

  // "[x, y]"
  std::string ToString() const;

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
  }
};

// The camera and areas of a layout.
struct MapAndCameraInfo {
  SerializableVector2 CamPos;  // where the camera opens, centred
  float CamSize = 0;           // the opening view: half its height in map units
  std::string MapAsset;        // carried; the bundles come from the design tables
  std::string SceneAsset;      // carried
  std::string unlockMap;       // the open cells ("1-1#4-4"), except on a first-play Find level

  template <class V>
  void Fields(V& v) {
    v("CamPos", CamPos);
    v("CamSize", CamSize);
    v("MapAsset", MapAsset);
    v("SceneAsset", SceneAsset);
    v("unlockMap", unlockMap);
  }
};

// One placed item. Its object bears the ID; a tap is resolved by it.
struct MapItemInfo {
  MapItemInfo() = default;
  // A placement given its item name and ID.
  MapItemInfo(const MapPosInfo& pos, std::string name, std::string id);

  std::string ID;
  std::string itemName;            // the template; several items may share one
  int32_t FindIndex = 0;           // set when the level loads (a value in the file is not used)
  SerializableVector3 posAndrota;  // z: rotation about the view axis, degrees
  int32_t sortOrder = 0;           // drawing order, and the layer group it goes in
  int32_t IsOnAnima = 0;           // 1: placed under the moving scene part at AnimaPointPath
  std::string AnimaPointPath;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("itemName", itemName);
    v("FindIndex", FindIndex);
    v("posAndrota", posAndrota);
    v("sortOrder", sortOrder);
    v("IsOnAnima", IsOnAnima);
    v("AnimaPointPath", AnimaPointPath);
  }
};

// The find layout: Find, Coin, Event, Challenge, Daily and LimitMission.
struct MapLevelData {
  int32_t limitTime = 0;        // Coin: seconds
  int32_t targetFindCount = 0;  // Coin: the coin total to place; 0 or less means 200
  std::optional<MapAndCameraInfo> MapAndCamInfo;
  std::vector<MapItemInfo> ItemsList;                        // every item the level can use
  std::optional<std::vector<MapItemInfo>> MissingItemsList;  // slots for the lost item
  std::optional<std::vector<MapItemInfo>> CoinItemsList;     // "FindCoin_Single"/"_Video"
  std::optional<std::vector<MapItemInfo>> LimitMissionList;
  std::optional<std::vector<std::string>> HideItemsPath;  // scene parts hidden at load

  template <class V>
  void Fields(V& v) {
    v("limitTime", limitTime);
    v("targetFindCount", targetFindCount);
    v("MapAndCamInfo", MapAndCamInfo);
    v("ItemsList", ItemsList);
    v("MissingItemsList", MissingItemsList);
    v("CoinItemsList", CoinItemsList);
    v("LimitMissionList", LimitMissionList);
    v("HideItemsPath", HideItemsPath);
  }
};

// The match layout.
struct MapLevelMatchData {
  std::optional<MapAndCameraInfo> MapAndCamInfo;
  // Slots whose names are drawn when the level is first played.
  std::vector<MatchItemPairData> RandomMatchItemsList;
  std::vector<MatchItemPairData> MatchItemsList;  // fixed pairs

  template <class V>
  void Fields(V& v) {
    v("MapAndCamInfo", MapAndCamInfo);
    v("RandomMatchItemsList", RandomMatchItemsList);
    v("MatchItemsList", MatchItemsList);
  }
};

// Declared with the layouts; nothing uses them.
struct EventLevelMapData {
  int32_t themeType = 0;
  std::vector<MapLevelData> mapLevels;

  template <class V>
  void Fields(V& v) {
    v("themeType", themeType);
    v("mapLevels", mapLevels);
  }
};

struct LayerPosInfo {
  int32_t layer = 0;
  SerializableVector2 pos;

  template <class V>
  void Fields(V& v) {
    v("layer", layer);
    v("pos", pos);
  }
};

// The bundles of one map being loaded (in memory only).
struct LoadLevelInfo {
  LoadLevelInfo() = default;
  LoadLevelInfo(std::string mapName, std::string mapAsset, std::string sceneAsset,
                std::string findItemsAsset, std::string findDataAsset);

  // Map, scene, items, data and (when set) scene-other, built once and kept.
  const std::vector<std::string>& getFindAllBundles();

  std::string MapName;
  std::string mMapPic;  // carried, never set
  std::string MapAsset;
  std::string SceneAsset;
  std::string FindItemsAsset;
  std::string FindDataAsset;
  std::string SceneOtherAsset;  // empty when the mode has none

 private:
  std::optional<std::vector<std::string>> mFindAllAssets;
};

}  // namespace game
