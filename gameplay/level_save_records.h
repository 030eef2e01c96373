#pragma once
// The records the player's level progress is stored in: one JSON file per level and mode, and
// one JSON text per map in the key-value store. Keys are the field names; every field is
// written, in this order, and an absent list as null.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/ordered_map.h"

namespace game {

struct SerializableVector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  SerializableVector3() = default;
  SerializableVector3(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}
  explicit SerializableVector3(engine::Vec3 v) : x(v.x), y(v.y), z(v.z) {}
  explicit SerializableVector3(engine::Vec2 v) : x(v.x), y(v.y) {}  // z = 0
  engine::Vec3 ToVector3() const { return {x, y, z}; }
  engine::Vec2 ToVector2() const { return {x, y}; }

  // "[x, y, z]"
  std::string ToString() const;

  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};

struct MapItemInfo;

// Where one item sits: position and rotation, drawing order, and whether it rides on a moving
// part of the scene.
struct MapPosInfo {
  MapPosInfo() = default;
  // The placement of a placed item.
  explicit MapPosInfo(const MapItemInfo& item);

  SerializableVector3 posAndrota;  // z: rotation about the view axis, degrees
  int32_t sortOrder = 0;
  int32_t IsOnAnima = 0;
  std::string AnimaPointPath;

  template <class V>
  void Fields(V& v) {
    v("posAndrota", posAndrota);
    v("sortOrder", sortOrder);
    v("IsOnAnima", IsOnAnima);
    v("AnimaPointPath", AnimaPointPath);
  }
};

// Two placed halves of one item kind.
struct MatchItemPairData {
  std::string itemName;
  MapPosInfo item1;
  MapPosInfo item2;

  template <class V>
  void Fields(V& v) {
    v("itemName", itemName);
    v("item1", item1);
    v("item2", item2);
  }
};

// Progress inside one level. A list read as null stays absent; the operations that append
// make it first.
struct SaveProgressLevelData {
  std::optional<std::vector<int32_t>> FindItemIndexList = std::vector<int32_t>{};
  std::optional<std::vector<int32_t>> ShowCoinItemIndexList = std::vector<int32_t>{};
  std::optional<std::vector<int32_t>> FindMissionItemIndexList = std::vector<int32_t>{};
  std::optional<std::vector<MatchItemPairData>> RandomMatchItemsList =
      std::vector<MatchItemPairData>{};
  int32_t AllCount = 0;
  int32_t AllTime = 0;  // whole seconds; may hold INT32_MIN as a marker
  int32_t isHaveCoin = 0;
  int32_t life = 0;         // a level's new record gets 5
  int32_t isFirstMiss = 0;  // a level's new record gets 1

  template <class V>
  void Fields(V& v) {
    v("FindItemIndexList", FindItemIndexList);
    v("ShowCoinItemIndexList", ShowCoinItemIndexList);
    v("FindMissionItemIndexList", FindMissionItemIndexList);
    v("RandomMatchItemsList", RandomMatchItemsList);
    v("AllCount", AllCount);
    v("AllTime", AllTime);
    v("isHaveCoin", isHaveCoin);
    v("life", life);
    v("isFirstMiss", isFirstMiss);
  }
};

// What the player has achieved on one map.
struct SingleMapInfo {
  int32_t FindLevel = 0;  // completions; 0 means the map is on its first play
  int32_t MatchLevel = 0;
  int32_t CoinLevel = 0;
  bool isUnlocked = false;

  bool operator==(const SingleMapInfo&) const = default;

  template <class V>
  void Fields(V& v) {
    v("FindLevel", FindLevel);
    v("MatchLevel", MatchLevel);
    v("CoinLevel", CoinLevel);
    v("isUnlocked", isUnlocked);
  }
};

// Every per-map record in memory, by map name; never stored as a whole.
struct SaveMapInfo {
  engine::OrderedMap<std::string, SingleMapInfo> MapInfo;

  template <class V>
  void Fields(V& v) {
    v("MapInfo", MapInfo);
  }
};

}  // namespace game
