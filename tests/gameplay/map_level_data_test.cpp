/*
 * Pins the JSON text form of the level layouts and the save, and checks the small conversions
 * around them. Texts go through Read into a struct and back out through WriteJson, and the whole
 * strings are compared, so key order, null against empty list and number format all count. The
 * other tests cover keys that are left out, vector and placement conversions, and a bundle list
 * that is kept after its first use.
 */
#include "gameplay/map_level_data.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/data/json.h"

namespace game {
namespace {

// A failed parse is recorded but does not stop the test: the default T comes back, so the caller
// never dereferences an empty optional. T must be default constructible.
template <class T>
T Read(const std::string& text) {
  auto read = engine::ReadJson<T>(text);
  EXPECT_TRUE(read.has_value()) << text;
  return read ? *read : T{};
}

// Each text is written as the game writes it (whole floats keep their ".0"): reading and writing it
// back gives the same bytes.
TEST(MapLevelDataTest, LayoutsAndSavesRoundTripByteForByte) {
  const std::string find =
      R"({"limitTime":0,"targetFindCount":0,)"
      R"("MapAndCamInfo":{"CamPos":{"x":10.8,"y":16.8},"CamSize":9.5,"MapAsset":"demo_map",)"
      R"("SceneAsset":"demo_scene","unlockMap":"1-1#4-4"},)"
      R"("ItemsList":[{"ID":"cup_01","itemName":"cup","FindIndex":0,)"
      R"("posAndrota":{"x":4.2,"y":7.5,"z":15.0},"sortOrder":10,"IsOnAnima":0,"AnimaPointPath":""}],)"
      R"("MissingItemsList":null,"CoinItemsList":null,"LimitMissionList":null,"HideItemsPath":null})";
  EXPECT_EQ(engine::WriteJson(Read<MapLevelData>(find)), find);

  // The edge values: the smallest 32-bit sortOrder, a float in exponent form and a negative
  // target. MissingItemsList is [] here and null above, and each must come back as it was.
  const std::string coin =
      R"({"limitTime":120,"targetFindCount":-1,"MapAndCamInfo":null,"ItemsList":[],)"
      R"("MissingItemsList":[],"CoinItemsList":[{"ID":"c1","itemName":"FindCoin_Video",)"
      R"("FindIndex":3,"posAndrota":{"x":-0.5,"y":1e-05,"z":-180.0},"sortOrder":-2147483648,)"
      R"("IsOnAnima":1,"AnimaPointPath":"Boat/Deck"}],"LimitMissionList":null,)"
      R"("HideItemsPath":["Parts/Tree","Parts/Cart"]})";
  EXPECT_EQ(engine::WriteJson(Read<MapLevelData>(coin)), coin);

  const std::string match =
      R"({"MapAndCamInfo":{"CamPos":{"x":0.0,"y":0.0},"CamSize":0.0,"MapAsset":"","SceneAsset":"",)"
      R"("unlockMap":""},"RandomMatchItemsList":[],"MatchItemsList":[{"itemName":"3001",)"
      R"("item1":{"posAndrota":{"x":1.0,"y":2.0,"z":3.0},"sortOrder":4,"IsOnAnima":0,"AnimaPointPath":""},)"
      R"("item2":{"posAndrota":{"x":5.0,"y":6.0,"z":7.0},"sortOrder":8,"IsOnAnima":0,"AnimaPointPath":""}}]})";
  EXPECT_EQ(engine::WriteJson(Read<MapLevelMatchData>(match)), match);

  // Built in code, so fields never set show their defaults: lists come out as [] and isHaveCoin as
  // 0.
  SaveProgressLevelData save;
  save.FindItemIndexList = std::vector<int32_t>{1, 4, 7};
  save.AllCount = 40;
  save.AllTime = INT_MIN;
  save.life = 5;
  save.isFirstMiss = 1;
  const std::string saved = engine::WriteJson(save);
  EXPECT_EQ(
      saved,
      R"({"FindItemIndexList":[1,4,7],"ShowCoinItemIndexList":[],"FindMissionItemIndexList":[],)"
      R"("RandomMatchItemsList":[],"AllCount":40,"AllTime":-2147483648,"isHaveCoin":0,)"
      R"("life":5,"isFirstMiss":1})");
  EXPECT_EQ(engine::WriteJson(Read<SaveProgressLevelData>(saved)), saved);

  // The -2 is stored in a float field, so it is written as -2.0.
  LayerPosInfo layer{3, {1.5f, -2}};
  EXPECT_EQ(engine::WriteJson(layer), R"({"layer":3,"pos":{"x":1.5,"y":-2.0}})");
  EventLevelMapData themed;
  EXPECT_EQ(engine::WriteJson(themed), R"({"themeType":0,"mapLevels":[]})");
}

TEST(MapLevelDataTest, OptionalListsMayBeLeftOutAndFileIndicesAreKeptAsRead) {
  // A layout with only its items: the other lists place nothing.
  auto layout = Read<MapLevelData>(R"({"ItemsList":[{"ID":"a","itemName":"3001","FindIndex":9}]})");
  EXPECT_FALSE(layout.MapAndCamInfo);
  EXPECT_FALSE(layout.MissingItemsList);
  EXPECT_FALSE(layout.CoinItemsList);
  EXPECT_FALSE(layout.LimitMissionList);
  EXPECT_FALSE(layout.HideItemsPath);
  ASSERT_EQ(layout.ItemsList.size(), 1u);
  EXPECT_EQ(layout.ItemsList[0].FindIndex, 9);  // renumbered when the level loads

  auto match = Read<MapLevelMatchData>(R"({"RandomMatchItemsList":[],"MatchItemsList":[]})");
  EXPECT_TRUE(match.RandomMatchItemsList.empty());
  EXPECT_TRUE(match.MatchItemsList.empty());
}

TEST(MapLevelDataTest, VectorsConvertAndPlacementsCopyBothWays) {
  // Unlike JSON, ToString drops the fraction of a whole float: -2, not -2.0. Widening a 2D vector
  // sets z to 0.
  EXPECT_EQ(SerializableVector2(1.5f, -2).ToString(), "[1.5, -2]");
  EXPECT_EQ(SerializableVector3(engine::Vec2{3, 4}).ToString(), "[3, 4, 0]");
  EXPECT_EQ(SerializableVector2(7, 8).ToVector3(), (engine::Vec3{7, 8, 0}));
  EXPECT_EQ(SerializableVector3(1, 2, 3).ToVector2(), (engine::Vec2{1, 2}));

  MapPosInfo pos;
  pos.posAndrota = {1, 2, 45};
  pos.sortOrder = 12;
  pos.IsOnAnima = 1;
  pos.AnimaPointPath = "Boat";
  MapItemInfo item(pos, "3001", "3001-1");
  EXPECT_EQ(item.ID, "3001-1");
  EXPECT_EQ(item.itemName, "3001");
  // Comparing the JSON of both checks all placement fields at once; the ID and name are dropped on
  // the way back.
  EXPECT_EQ(engine::WriteJson(MapPosInfo(item)), engine::WriteJson(pos));

  LoadLevelInfo load("Map01", "Map01_Map.prefab", "Map01_Scene.prefab", "Map01_FindItems.prefab",
                     "Map01_Find_A.json");
  EXPECT_EQ(load.getFindAllBundles(),
            (std::vector<std::string>{"Map01_Map.prefab", "Map01_Scene.prefab",
                                      "Map01_FindItems.prefab", "Map01_Find_A.json"}));
  // The call above already fixed the list at four names, so SceneOtherAsset has to be set before
  // the first call to be included.
  load.SceneOtherAsset = "Later.prefab";  // the list is built once
  EXPECT_EQ(load.getFindAllBundles().size(), 4u);
}

}  // namespace
}  // namespace game
