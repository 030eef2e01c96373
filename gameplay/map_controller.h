#pragma once
// The current map. Its object is the map root: everything a level shows on the map hangs
// below it. A load assembles the map of a level from its bundles (map, scene, items, layout
// and an optional extra scene layer; a cat map is one bundle), sets up its items, opens its
// areas and then calls back; UnLoadMap takes it all down again and sweeps the bundles.
//
// Contents: loading per mode and teardown; item set-up and placement; items as pictures
// (icons, gray and dark states, find and light effects, selection circles); scene references.
//
// A bundle or layout that cannot be loaded fails the load: it is logged, the set-up is not
// run (no missing layout is ever used), the map is taken down and OnMapLoadFailed runs in
// place of OnMapLoaded. Bundle callbacks arriving after an unload or a newer load are dropped.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/resettable.h"
#include "engine/core/routine.h"
#include "engine/world/particle_system.h"
#include "engine/world/sprite.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"
#include "gameplay/map_level_data.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

struct LevelData;
struct CatLevelData;
struct EventLevelData;
struct ChallengeData;
struct DailyLevelData;
struct LimitMissionData;
class Item;
class SpecialItem;
class ItemsResInfo;
class SelectCircleItem;
class AssetBundleInfo;

enum class MapLoadState : int32_t { Idle = 0, Loading = 1, Loaded = 2, Failed = 3 };

class MapController : public SingletonScene<MapController> {
 public:
  // Loading and teardown
  // Find, Match, Coin and FindCat (by the director's current mode); another mode reloads
  // the previous level's bundles.
  void LoadMapLevel(const LevelData* level, const CatLevelData* catLevel,
                    std::function<void()> onLoaded);
  void LoadEventLevel(const EventLevelData& data, std::function<void()> onLoaded);
  void LoadChallengeLevel(const ChallengeData& data, std::function<void()> onLoaded);
  void LoadDailyLevel(const DailyLevelData& data, std::function<void()> onLoaded);
  void LoadLimitMissionLevel(const LimitMissionData& data, std::function<void()> onLoaded);
  // Takes the map down; a second call finds nothing left to do.
  void UnLoadMap();
  MapLoadState LoadState() const { return loadState_; }
  // The layer group of that number ("Layer_<n>", sorting order n), made on first request.
  engine::Transform* GetLayerTra(int32_t layer);
  bool isTestLevel() const { return misTestLevel; }
  void SetIsTestLevel(bool value) { misTestLevel = value; }

  // Item set-up (run by the load): chooses the level's items, places them, restores finds.
  void InitMapInfo();
  // Quadrant 0 to 3 of a map position around the centre (0 bottom left ... 3 top right).
  int32_t GetItemArea(engine::Vec3 pos) const;
  const MapItemInfo* GetItemByID(const std::string& id) const;
  std::optional<std::string> GetItemNameByIndex(int32_t index) const;
  void UpdateTypeFindInfo(const std::string& findname, int32_t addnum);
  int32_t GetItemFindCount(const std::string& itemname) const;
  int32_t GetItemTargetCount(const std::string& itemname) const;
  std::optional<std::string> GetNotFindItemName() const;

  // Items as pictures
  // The icon of an item name from the level's atlas (cached, also when there is none).
  engine::SpritePtr GetItemSprite(const std::string& itemname);
  engine::SpritePtr GetCoinItemSprite(const std::string& itemname);
  // Cat levels: the background and the unfound cats tinted dark in dark mode, else white.
  void SetMapDarkState();
  void InitItemEffects(engine::GameObject* AllItemsGameObj);
  void ShowItemEffect(SpecialItem* curitem, std::function<void()> onFinish);
  void ShowCatItemEffect(Item* curitem, std::function<void()> onFinish);
  void InitEffect();
  void ClearEffect();
  void ShowLightEffect(engine::Vec3 startpos);
  void InitMatchCircles();

  // Pickups and the missing-quest item (Find levels)
  void InitFindCoinItems();
  void InitLimitMissionItems();
  // Places the missing-quest item: slot -2 random, -1 a random slot out of view (the first of
  // the random order when all are in view), else that slot (random when out of range). Gives
  // the slot's place in the layout's list, which places it there again next time.
  int32_t InitMissingItem(engine::GameObject* missingitem, int32_t posindex);
  // Hides the limit-mission pickups, shows them, or (CheckInView) shows each one only once it
  // is out of the camera's view, looking again every second.
  void SetAllLimitMissionItems(bool isshow, bool CheckInView);
  engine::GameObject* GetNextFindCoin() const;
  engine::GameObject* GetNextMissionItem() const;

  // Areas and clouds
  // Opens the cells of an area string ("r-c#r-c" blocks joined by "|"), closing all first
  // when asked; recomputes the open rectangle, tells the camera and sets the masks.
  void UpdateUnlockMap(const std::string& maparea, bool forceClear);
  void ClearUnlockMap();
  // False only on a first-play Find level for a point outside the open rectangle.
  bool IsInUnlockMap(engine::Vec3 pos) const;
  // After each Find find: opens the area whose threshold the found count has just reached.
  void CheckNewAreaUnlock();
  // Lifts the cloud of area 1 to 3 (after 0.3 s when a callback is given), then calls back.
  void UnlockNewArea(int32_t areaindex, std::function<void()> onFinished);
  void InitMapCloud();
  void ClearAreaCloud();

  // Finds
  // Resolves a tap on a map object: the missing-quest item, a pickup, or a find by the mode.
  void FindItem(Item* curfinditem);
  SelectCircleItem* FindMatchCircleItem(const std::string& itemname) const;
  SelectCircleItem* GetFirstMatchCircleItem() const;
  SelectCircleItem* GetNextCircleItem() const;
  void SetSelectCircle(Item* curfinditem, const MapItemInfo& iteminfo);
  void UpdateSelectItem(const std::string& itemname, bool isadd);
  void InitNiceTips();
  void CheckShowNice(Item* curitem, const std::string& itemName, bool isincombo);
  // Ends a gray Daily level: the map turns to colour, then the level ends.
  void ShowGrayToLightAllMap();

  // Hint tools
  bool CanUseTool() const { return !isShowMagnifier && !isShowCompass; }
  bool ShowMagnifierTool(bool istuto);
  void HideMagnifierTool();
  bool ShowCompassTool();
  void HideCompassTool();
  void ClearTools();
  engine::GameObject* GetMagnifierTargetItem() const;
  engine::GameObject* GetCompassTargetItem() const;
  engine::GameObject* GetTutorialItem(int32_t index) const;
  engine::GameObject* GetTutorialItemByMatch(const std::string& idname) const;
  engine::GameObject* GetTutorialNextItemByMatch() const;
  engine::GameObject* GetNextItemByRandom() const;
  engine::GameObject* GetNextItemByMatch(const std::string& itemname,
                                         const engine::GameObject* matchitem) const;
  engine::GameObject* GetNextItemByArea(int32_t area) const;
  // The highest area the magnifier searches: the one reached by the found count, on replays
  // too (kept in one place so the rule is easy to change).
  int32_t MagnifierSearchArea() const;

  // Loading state
  bool IsLocalLoad = false;  // use the map parts already in the scene
  bool misTestLevel = false;
  engine::Ref<engine::Transform> MapRoot;
  engine::Ref<engine::GameObject> MapBgRoot;
  engine::Ref<engine::GameObject> SceneRoot;
  engine::Ref<engine::GameObject> SceneOther;
  engine::Ref<engine::GameObject> AllItemsObj;
  engine::Ref<ItemsResInfo> AllItemsInfo;
  engine::Ref<engine::GameObject> AllCoinItemsObj;
  engine::Ref<ItemsResInfo> AllCoinItemsInfo;
  std::shared_ptr<MapLevelData> curMapLevelData;
  std::shared_ptr<MapLevelMatchData> curMapLevelMatchData;
  std::optional<MapAndCameraInfo> curMapAndCamInfo;
  LoadLevelInfo curLoadLevel;
  std::function<void()> OnMapLoaded;
  std::function<void()> OnMapLoadFailed;
  std::map<int32_t, engine::Ref<engine::Transform>> LayerTras;
  int32_t limitTime = 0;
  int32_t targetFindCount = 0;
  bool IsSameName = false;
  std::string SameNameID;
  bool IsCalAllCount = false;

  // Items of the level
  std::map<std::string, engine::Ref<engine::GameObject>> ItemDic;
  std::map<std::string, engine::Ref<engine::GameObject>> FindCoinItemDic;
  std::map<std::string, int32_t> CoinItemCountDic;
  std::vector<engine::Ref<engine::GameObject>> AllItems;  // placed, not yet found
  std::vector<engine::Ref<engine::GameObject>> FindedItems;
  std::vector<engine::Ref<engine::GameObject>> AllFindCoinItems;
  std::vector<engine::Ref<engine::GameObject>> AllLimitMissionItems;
  std::vector<std::string> SortItemNameList;  // distinct names, by quadrant
  std::map<std::string, MapItemInfo> IDtoItemDic;
  std::map<std::string, int32_t> AllTypeDic;
  std::map<std::string, int32_t> AllTypeFindDic;
  std::map<int32_t, std::string> IndexToItemName;
  std::vector<std::string> FinishedItemNames;
  std::vector<std::string> SelectItemNames;  // Match: names with a half selected
  int32_t AllCount = 0;
  int32_t AllFindCount = 0;
  int32_t AllCoinCount = 0;
  int32_t AllCoinFindCount = 0;
  engine::Ref<engine::GameObject> curMissingItem;
  bool UpdateInViewMissionItem = false;
  int32_t NiceCounter = 0;

  // Areas: UnlockedMap[column][row] is 1 for an open cell.
  int32_t UnlockedMap[4][4] = {};
  engine::Vec2 MinAreaPoint{3, 3};
  engine::Vec2 MaxAreaPoint{0, 0};
  engine::Vec3 MinAreaPos{};
  engine::Vec3 MaxAreaPos{};

  // Hint tools
  bool isShowMagnifier = false;
  engine::Ref<engine::GameObject> magnifierTargetItem;
  engine::Ref<engine::Transform> magnifierTargetTra;
  bool isShowCompass = false;
  engine::Ref<engine::GameObject> compassTargetTra;
  engine::Ref<engine::Transform> cameraTra;
  const engine::Vec3 CenterPoint{21.6f, 33.6f, 0};

  // Effects, icons and circles
  std::map<std::string, engine::SpritePtr> SpriteDic;
  std::vector<engine::Ref<engine::GameObject>> EffectItemsList;
  int32_t EffectItemsIndex = 0;
  engine::Ref<engine::GameObject> CatEffectObj;
  std::vector<engine::Ref<engine::ParticleSystem>> LightItemEffectList;
  const int32_t maxlighteffectAmount = 5;
  int32_t curlighteffectIndex = 0;
  engine::Ref<engine::ParticleSystem> LightMapEffect;
  std::vector<engine::Ref<SelectCircleItem>> CircleItems;

  // Placed once in the game scene
  engine::Ref<engine::GameObject> magnifierToolObj;
  engine::Ref<engine::Transform> magnifierCircleTra;
  engine::Ref<engine::Animator> magnifierAnima;
  std::vector<engine::Ref<engine::Animator>> AreaCloudAnima;
  engine::Ref<engine::Transform> TopCloudTra;
  engine::Ref<engine::Transform> BottomCloudTra;
  engine::Ref<engine::Transform> TopBlackCloudTra;
  engine::Ref<engine::Transform> BottomBlackCloudTra;
  engine::Ref<engine::GameObject> NormalBgCollider;
  engine::Ref<engine::GameObject> CatBgCollider;
  std::vector<engine::Ref<engine::GameObject>> MaskColliderList;
  engine::Ref<engine::Animator> GoodTipAnima;
  std::vector<engine::Ref<engine::Animator>> NiceTipsAnimaList;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StartLoad(LoadLevelInfo info, std::function<void()> onLoaded);
  engine::Routine LoadLevelRoutine(LoadLevelInfo info, uint64_t generation);
  // The bundle chain; false (logged) when a bundle or the layout cannot be had.
  engine::Routine LoadBundles(LoadLevelInfo info, uint64_t generation, std::shared_ptr<bool> ok);
  bool Current(uint64_t generation) const { return generation == loadGeneration_; }
  // A copy of the bundle's main object below the map root; none when it has none.
  engine::GameObject* PlaceBundle(AssetBundleInfo* bundle, bool active);
  void FailLoad(const std::string& why);
  // Places a copy of a template by the placement record into `list`; none when the template
  // is missing (logged).
  engine::GameObject* ShowMapItem(
      const MapItemInfo& info, const std::map<std::string, engine::Ref<engine::GameObject>>& from,
      std::vector<engine::Ref<engine::GameObject>>& list);
  // A copy of `source` under the item's parent (its moving scene part, else its layer group),
  // active, at its position, turn and drawing order.
  engine::GameObject* PlaceCopy(const engine::GameObject& source, const MapItemInfo& info);
  // The bundle's templates by name (a repeated name is logged and skipped), with their coin
  // values when asked.
  void AddTemplates(ItemsResInfo* info, std::map<std::string, engine::Ref<engine::GameObject>>& dic,
                    bool coinValues);
  static GameType CurrentMode();
  void DestroyAll(std::vector<engine::Ref<engine::GameObject>>& list);
  void InitEffectPool(engine::GameObject* source);
  // Areas
  void InitCloud();
  engine::Routine UnlockNewAreaRoutine(int32_t areaindex, std::function<void()> onFinished);
  // Pickups
  void LoadCoinItems();
  // Enters a pickup's record and places it into `list` (a repeated ID is logged and skipped).
  void ShowPickup(const MapItemInfo& info, std::vector<engine::Ref<engine::GameObject>>& list);
  engine::Routine UpdateInViewMissionItems();
  engine::Camera* MapCamera() const;
  // Finds
  void FindNewItem(Item* item, engine::GameObject* go, bool magnifierFind);
  float UsedTime() const;
  // Hints
  void UpdateMagnifierTool();
  void UpdateCompassTool();
  // The hint anchor of an item when it has one, else the item.
  static engine::Transform* HintPoint(engine::GameObject* item);

  MapLoadState loadState_ = MapLoadState::Idle;
  uint64_t loadGeneration_ = 0;
};

}  // namespace game
