/*
 * Loads a level's map and fills it with the items the player has to find. The Load methods note
 * the level's rules and bundle names and pass them to StartLoad, whose coroutine fetches the
 * bundles, places copies under this object and reads the layout; InitMapInfo then chooses, counts
 * and clones the items. The mode is read from GameManager several times on the way, so it must be
 * set before a load and stay put until it ends. StartLoad takes nothing down, so an earlier map
 * has to go through UnLoadMap first. Sorting layers, select circles and light effects outlive a
 * map; its items, templates and layout do not.
 */
#include "gameplay/map_controller.h"

#include <algorithm>
#include <set>

#include "content/bundles/asset_bundle_info.h"
#include "content/effect_info.h"
#include "content/picture_manager.h"
#include "content/resources_manager.h"
#include "content/sound_manager.h"
#include "engine/content/asset_bundle.h"
#include "engine/core/console.h"
#include "engine/core/instantiate.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sprite_renderer.h"
#include "features/event_controller.h"
#include "foundation/message_parser.h"
#include "foundation/pv_log.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/items_res_info.h"
#include "gameplay/level_controller.h"
#include "gameplay/select_circle_item.h"
#include "gameplay/special_item.h"
#include "gameplay/special_items_res_info.h"

namespace game {

namespace {

constexpr int32_t kSelectLayer = GameDefine::SelectSortLayer;
// InitMatchCircles clones the first circle until there are this many; a longer list is kept as it
// is.
constexpr int32_t kMaxCircles = 3;
// Length of the ring that ShowItemEffect and ShowCatItemEffect walk. The test in InitItemEffects,
// size <= 4, is the same limit written as a number, so change both together.
constexpr int32_t kEffectPoolSize = 5;

// A seam that is not there yet: said once, so a load does not repeat it.
engine::Resettable<std::set<std::string>> told;
void Unset(const char* what) {
  if (told.get().insert(what).second) PVLog::LogWarning(std::string(what) + " not set up yet");
}

// The bundles of a row of the side modes (map, scene, items, layout, extra scene layer).
template <class Row>
LoadLevelInfo BundlesOf(const Row& row) {
  // The constructor takes five names only, so the extra scene layer is set afterwards. LoadBundles
  // fetches that layer only when its name is not empty.
  LoadLevelInfo info(row.MapName, row.MapAsset(), row.SceneAsset(), row.FindItemsAsset(),
                     row.FindDataAsset());
  info.SceneOtherAsset = row.SceneOtherAsset();
  return info;
}

}  // namespace

// Without a GameManager the mode is None. LoadMapLevel then falls through to the previous bundles,
// and InitMapInfo chooses no items.
GameType MapController::CurrentMode() {
  GameManager* director = GameManager::Instance();
  return director ? director->curGameType : GameType::None;
}

// ---- creation ----

void MapController::Awake() {
  // The base class goes first, before anything here can depend on the singleton being in place.
  SingletonScene<MapController>::Awake();
  MapRoot = transform();
  // The magnifier is moved under the select layer, so it sorts with the circles rather than with
  // the map's items. An animator already assigned is kept; otherwise the tool's own is looked up.
  if (engine::GameObject* tool = magnifierToolObj.Get()) {
    tool->SetActive(false);
    if (!magnifierAnima) magnifierAnima = tool->GetComponent<engine::Animator>();
    tool->SetParent(GetLayerTra(kSelectLayer)->gameObject(), false);
  }
  InitEffect();
  InitMatchCircles();
  InitCloud();
  // The event draw takes every level of a theme in order while the local-test switch is on.
  EventController::IsTestLevelHook = [] {
    // Instance is asked on each call and nothing is captured, so the hook holds no pointer to this
    // object and answers false when there is no controller.
    MapController* map = Instance();
    return map && map->isTestLevel();
  };
}

// Layers are made on first use and remembered by number, with the number as their sorting order:
// asking for 7 creates "Layer_7" with order 7, and asking again returns the same transform. An
// entry whose object has gone is replaced by a new one. UnLoadMap leaves the layers alone, so the
// next map uses them again.
engine::Transform* MapController::GetLayerTra(int32_t layer) {
  if (auto it = LayerTras.find(layer); it != LayerTras.end() && it->second) return it->second.Get();
  engine::GameObject* group =
      engine::GameObject::Create("Layer_" + std::to_string(layer), gameObject());
  auto* sorting = group->AddComponent<engine::SortingGroup>();
  sorting->sortingLayerName = engine::SortingLayer::kDefault;
  sorting->sortingOrder = layer;
  LayerTras[layer] = group->transform();
  return group->transform();
}

// ---- loading ----

void MapController::LoadMapLevel(const LevelData* level, const CatLevelData* catLevel,
                                 std::function<void()> onLoaded) {
  // The three same-name and counting settings are cleared because the controller is reused, and a
  // challenge or daily level played earlier may have left them set.
  IsSameName = false;
  SameNameID.clear();
  IsCalAllCount = false;
  const GameType mode = CurrentMode();
  GameManager* director = GameManager::Instance();
  if (mode == GameType::FindCat && catLevel) {
    // Has to be set before the load starts: InitMapInfo shows the first mCatTarget cats of the map
    // and hides the rest.
    targetFindCount = catLevel->mCatTarget;
    if (SoundManager* sound = SoundManager::Instance()) sound->ShuffleCatSound();
    // A cat level needs one bundle. Its cats are part of the map itself, so the scene, item and
    // layout names stay empty and LoadBundles never asks for them.
    StartLoad(LoadLevelInfo(catLevel->MapName, catLevel->MapAsset(), "", "", ""),
              std::move(onLoaded));
    return;
  }
  if (level && (mode == GameType::Find || mode == GameType::Match || mode == GameType::Coin)) {
    std::string items = level->FindItemsAsset(), data = level->FindDataAsset();
    // A player at level 1 or below gets the tutorial items and layout, unless the director reports
    // IsInPremium. The two names are switched together, since the layout refers to templates by
    // name and they must be in the item bundle that comes with it.
    if (mode == GameType::Find && UserInfor::Level() <= 1 && !(director && director->IsInPremium)) {
      items = level->FindItemsTutoAsset();
      data = level->FindDataTutoAsset();
    } else if (mode == GameType::Match) {
      items = level->MatchItemsAsset();
      data = level->MatchDataAsset();
    } else if (mode == GameType::Coin) {
      items = level->CoinItemsAsset();
      data = level->CoinDataAsset();
    }
    StartLoad(LoadLevelInfo(level->MapName, level->MapAsset(), level->SceneAsset(), items, data),
              std::move(onLoaded));
    return;
  }
  // Any other mode loads the previous level's bundles again.
  StartLoad(curLoadLevel, std::move(onLoaded));
}

// Time limit and target count are left as they were; InitMapInfo does not use targetFindCount in
// the event mode.
void MapController::LoadEventLevel(const EventLevelData& data, std::function<void()> onLoaded) {
  IsSameName = false;
  SameNameID.clear();
  IsCalAllCount = false;
  StartLoad(BundlesOf(data), std::move(onLoaded));
}

// The limits and flags are stored before StartLoad because InitMapInfo passes targetFindCount to
// the director when it picks the items. The name to find comes from the director's current
// challenge type, not from the row, and is empty when either is missing.
void MapController::LoadChallengeLevel(const ChallengeData& data, std::function<void()> onLoaded) {
  limitTime = data.limitTime;
  targetFindCount = data.targetFindCount;
  IsSameName = true;
  GameManager* director = GameManager::Instance();
  SameNameID = director && director->curChallengeTypeData
                   ? director->curChallengeTypeData->mFindName.str()
                   : std::string();
  IsCalAllCount = true;
  StartLoad(BundlesOf(data), std::move(onLoaded));
}

// Unlike the challenge and limit-mission loads, the row itself decides here whether the same name
// is required and whether the whole count applies.
void MapController::LoadDailyLevel(const DailyLevelData& data, std::function<void()> onLoaded) {
  limitTime = data.limitTime;
  targetFindCount = data.targetFindCount;
  IsSameName = data.NeedSameName();
  SameNameID = data.mFindName;
  IsCalAllCount = data.NeedCalAllCount();
  StartLoad(BundlesOf(data), std::move(onLoaded));
}

void MapController::LoadLimitMissionLevel(const LimitMissionData& data,
                                          std::function<void()> onLoaded) {
  limitTime = data.limitTime;
  targetFindCount = data.targetFindCount;
  IsSameName = true;
  SameNameID = data.mFindName;
  IsCalAllCount = true;
  StartLoad(BundlesOf(data), std::move(onLoaded));
}

// Remembers the bundle names so that LoadMapLevel can load them again for a mode without a row of
// its own. The routine gets its own copy of them and a fresh generation number; a routine started
// earlier holds a lower number and gives up at its next check.
void MapController::StartLoad(LoadLevelInfo info, std::function<void()> onLoaded) {
  OnMapLoaded = std::move(onLoaded);
  curLoadLevel = info;
  loadState_ = MapLoadState::Loading;
  StartRoutine(LoadLevelRoutine(std::move(info), ++loadGeneration_));
}

// Ends a load that cannot go on. The completion callback is dropped so that it cannot fire for a
// failed map, and the failure callback runs last, when the partial map is already down and the
// state is final. It is copied first, so a handler that replaces OnMapLoadFailed does not destroy
// the function being run.
void MapController::FailLoad(const std::string& why) {
  engine::Console::Error("Map load failed: " + why);
  loadState_ = MapLoadState::Failed;
  auto failed = OnMapLoadFailed;
  OnMapLoaded = nullptr;
  // Whatever arrived is taken down; the director closes the cloud and goes home.
  UnLoadMap();
  // Set a second time because UnLoadMap has just put the state back to Idle.
  loadState_ = MapLoadState::Failed;
  if (failed) failed();
}

// Runs a load from start to finish: bundles, then gray state, items, unlocked area and cloud, then
// the callback. The parameters are taken by value because the coroutine goes on after StartLoad
// has returned.
engine::Routine MapController::LoadLevelRoutine(LoadLevelInfo info, uint64_t generation) {
  const GameType mode = CurrentMode();
  // With IsLocalLoad set no bundle is fetched, so the map parts and the layout must be in place
  // already; the layout check below still applies.
  if (!IsLocalLoad) {
    // Shared with the chain, which sets it to true only at its successful ends. Any early exit
    // leaves it false.
    auto ok = std::make_shared<bool>(false);
    engine::Routine chain = LoadBundles(info, generation, ok);
    co_await std::move(chain);
    if (!Current(generation)) co_return;
    if (!*ok) co_return;  // FailLoad has run
  }
  // Match needs its pair layout and the other modes the ordinary one. FindCat is excused, because
  // its items come from the map object instead of a layout.
  if (mode == GameType::Match ? !curMapLevelMatchData
                              : (mode != GameType::FindCat && !curMapLevelData)) {
    FailLoad("no layout for " + info.MapName);
    co_return;
  }
  GameManager* director = GameManager::Instance();
  const bool gray = director && director->IsGrayMap;
  // The map's parts turn gray through their effect sets (parts without one are skipped); a
  // part shown in colour is set so too, since its materials may still carry an earlier gray.
  for (engine::GameObject* part : {MapBgRoot.Get(), SceneRoot.Get(), SceneOther.Get()})
    if (EffectInfo* effects = part ? part->GetComponent<EffectInfo>() : nullptr)
      effects->SetMapGray(gray);
  // Must come before InitMapInfo, which clones these templates into the map; a later change to the
  // templates would not reach copies already made.
  if (gray)
    if (ItemsResInfo* items = AllItemsInfo.Get()) items->BeforeInit(true);
  InitMapInfo();
  const bool firstPlay = director && director->FirstPlayFindLevel();
  // Uses AllFindCount, which InitMapInfo has just worked out from the saved progress, so this
  // cannot move above that call. Outside the first play the area comes from the layout's camera
  // record.
  std::string area = firstPlay ? GameDefine::GetUnlockArea(AllFindCount)
                               : (curMapAndCamInfo ? curMapAndCamInfo->unlockMap : std::string());
  UpdateUnlockMap(area, true);
  InitMapCloud();
  // Set before the callback, so code run from there already sees a loaded map. The callback is
  // copied for the call, since it may start another load and replace OnMapLoaded.
  loadState_ = MapLoadState::Loaded;
  if (auto loaded = OnMapLoaded) loaded();
}

namespace {

// One bundle asked of the facade, waited for once a frame. Its callback may come after the
// load has ended: it only writes here.
struct BundleArrival : engine::CustomWait {
  bool done = false;
  std::shared_ptr<AssetBundleInfo> bundle;
  bool KeepWaiting() override { return !done; }
};

// Starts one request and returns at once. The callback holds the arrival by shared pointer, so an
// answer that comes after the routine has ended still has somewhere valid to write.
std::shared_ptr<BundleArrival> Fetch(const std::string& name) {
  auto arrival = std::make_shared<BundleArrival>();
  ResourcesManager* resources = ResourcesManager::Instance();
  if (!resources) {
    // Marked as done with no bundle, so the waiting routine goes on and reports a failed load
    // instead of waiting for ever.
    arrival->done = true;
    return arrival;
  }
  resources->LoadSubAssetAsync(name, [arrival](std::shared_ptr<AssetBundleInfo> bundle) {
    // The bundle is stored before done is raised, because done is what lets the routine read it.
    arrival->bundle = std::move(bundle);
    arrival->done = true;
  });
  return arrival;
}

}  // namespace

// Returns null both for a bundle that did not arrive and for one that could not be instantiated,
// so callers need a single check. The copy goes under the controller with its local placement
// kept, and whoever calls stores it for UnLoadMap to destroy.
engine::GameObject* MapController::PlaceBundle(AssetBundleInfo* bundle, bool active) {
  engine::GameObject* copy = bundle ? bundle->Instantiate(false) : nullptr;
  if (!copy) return nullptr;
  copy->SetParent(gameObject(), false);
  copy->SetActive(active);
  return copy;
}

// Fetches and places the parts of a level, with ok set to true only when the needed ones are
// there. After each wait the generation is checked before any member is touched, since UnLoadMap
// or a newer load may have run meanwhile and these results would then land in the wrong map.
engine::Routine MapController::LoadBundles(LoadLevelInfo info, uint64_t generation,
                                           std::shared_ptr<bool> ok) {
  const GameType mode = CurrentMode();

  // Every bundle of the chain is asked for at once, so that they open side by side; they are
  // taken in the chain's order, each as soon as it is there (no frame lost on one that is).
  std::shared_ptr<engine::CustomWait> wait;
  auto map = Fetch(info.MapAsset);
  // For a cat level the other requests stay null; the branch after the map copy returns before any
  // of them is used.
  const bool cat = mode == GameType::FindCat;
  auto scene = cat ? nullptr : Fetch(info.SceneAsset);
  auto items = cat ? nullptr : Fetch(info.FindItemsAsset);
  auto data = cat ? nullptr : Fetch(info.FindDataAsset);
  auto other = cat || info.SceneOtherAsset.empty() ? nullptr : Fetch(info.SceneOtherAsset);
  wait = map;
  if (!map->done) co_await wait;
  if (!Current(generation)) co_return;
  engine::GameObject* mapCopy = PlaceBundle(map->bundle.get(), true);
  if (!mapCopy) {
    FailLoad("map bundle " + info.MapAsset);
    co_return;
  }
  // Stored at once, before any further step can fail: FailLoad goes through UnLoadMap, which
  // destroys only what the members refer to.
  MapBgRoot = mapCopy;

  if (mode == GameType::FindCat) {
    // The cats' list sits on the map object, so AllItemsInfo points into MapBgRoot and AllItemsObj
    // stays empty.
    AllItemsInfo = mapCopy->GetComponent<ItemsResInfo>();
    if (!AllItemsInfo) {
      FailLoad("cat map " + info.MapAsset + " has no item list");
      co_return;
    }
    InitItemEffects(mapCopy);
    // There is no layout to supply a camera record, so one is built here: the middle of the cat
    // map with a fixed size and the area "1-1#4-4".
    MapAndCameraInfo camera;
    camera.CamPos = SerializableVector2(GameDefine::CatMapSize * 0.5f);
    camera.CamSize = 19;
    camera.unlockMap = "1-1#4-4";
    curMapAndCamInfo = camera;
    *ok = true;
    co_return;
  }

  wait = scene;
  if (!scene->done) co_await wait;
  if (!Current(generation)) co_return;
  engine::GameObject* sceneCopy = PlaceBundle(scene->bundle.get(), true);
  if (!sceneCopy) {
    FailLoad("scene bundle " + info.SceneAsset);
    co_return;
  }
  SceneRoot = sceneCopy;

  wait = items;
  if (!items->done) co_await wait;
  if (!Current(generation)) co_return;
  // Kept inactive: its children are templates.
  engine::GameObject* itemsCopy = PlaceBundle(items->bundle.get(), false);
  if (!itemsCopy || !itemsCopy->GetComponent<ItemsResInfo>()) {
    // Destroyed by hand because AllItemsObj does not refer to it yet, so the UnLoadMap inside
    // FailLoad would miss it.
    if (itemsCopy) engine::Destroy(itemsCopy);
    FailLoad("item bundle " + info.FindItemsAsset);
    co_return;
  }
  AllItemsObj = itemsCopy;
  AllItemsInfo = itemsCopy->GetComponent<ItemsResInfo>();
  InitItemEffects(itemsCopy);

  wait = data;
  if (!data->done) co_await wait;
  if (!Current(generation)) co_return;
  // The layout is read without keeping its bundle.
  auto text = data->bundle ? data->bundle->RequireNoRetain<engine::TextAsset>() : nullptr;
  if (!text) {
    FailLoad("layout bundle " + info.FindDataAsset);
    co_return;
  }
  // The two layout types fill different members, and InitMapInfo tells by them what it has to work
  // with. Both supply the camera record. Text that does not parse ends the load before either
  // member is set.
  if (mode == GameType::Match) {
    auto layout = MessageParser::ParseMessage<MapLevelMatchData>(text->text(), false, "readfile");
    if (!layout) {
      FailLoad("layout " + info.FindDataAsset + " does not read");
      co_return;
    }
    curMapLevelMatchData = std::make_shared<MapLevelMatchData>(std::move(*layout));
    curMapAndCamInfo = curMapLevelMatchData->MapAndCamInfo;
  } else {
    auto layout = MessageParser::ParseMessage<MapLevelData>(text->text(), false, "readfile");
    if (!layout) {
      FailLoad("layout " + info.FindDataAsset + " does not read");
      co_return;
    }
    curMapLevelData = std::make_shared<MapLevelData>(std::move(*layout));
    curMapAndCamInfo = curMapLevelData->MapAndCamInfo;
  }
  if (!curMapAndCamInfo) {
    // The camera needs a start; the bottom-left area's centre is where every level opens.
    PVLog::LogWarning("Layout " + info.FindDataAsset + " has no camera record");
    MapAndCameraInfo camera;
    camera.CamPos = {10.8f, 16.8f};
    camera.CamSize = 9;
    camera.unlockMap = "1-1#4-4";
    curMapAndCamInfo = camera;
  }

  // Optional: only a row that names an extra scene layer gets here with a request. Once named,
  // though, it is required, and a missing bundle fails the load.
  if (other) {
    wait = other;
    if (!other->done) co_await wait;
    if (!Current(generation)) co_return;
    engine::GameObject* otherCopy = PlaceBundle(other->bundle.get(), true);
    if (!otherCopy) {
      FailLoad("scene bundle " + info.SceneOtherAsset);
      co_return;
    }
    SceneOther = otherCopy;
  }
  *ok = true;
}

// ---- teardown ----

void MapController::DestroyAll(std::vector<engine::Ref<engine::GameObject>>& list) {
  for (auto& ref : list)
    if (engine::GameObject* g = ref.Get()) engine::Destroy(g);
  list.clear();
}

// Takes the map down and returns to Idle. It may be called with nothing loaded, or halfway through
// a load as FailLoad does, so each part is checked before it is destroyed. The circles are emptied
// rather than destroyed, since InitMatchCircles made them once for the controller's lifetime.
void MapController::UnLoadMap() {
  // A load still running stops at its next step.
  ++loadGeneration_;
  loadState_ = MapLoadState::Idle;
  // The template references go together with AllItemsObj below. The counts and ID tables are left
  // standing until the next InitMapInfo clears them.
  ItemDic.clear();
  FindCoinItemDic.clear();
  SpriteDic.clear();
  for (auto& circle : CircleItems)
    if (SelectCircleItem* c = circle.Get()) c->UnloadItem();
  SelectItemNames.clear();
  if (engine::GameObject* missing = curMissingItem.Get()) engine::Destroy(missing);
  curMissingItem.Reset();
  DestroyAll(AllItems);
  DestroyAll(FindedItems);
  DestroyAll(AllFindCoinItems);
  DestroyAll(AllLimitMissionItems);
  for (engine::Ref<engine::GameObject>* part :
       {&MapBgRoot, &SceneRoot, &SceneOther, &AllItemsObj, &AllCoinItemsObj}) {
    if (engine::GameObject* g = part->Get()) engine::Destroy(g);
    part->Reset();
  }
  AllItemsInfo.Reset();
  AllCoinItemsInfo.Reset();
  curMapLevelData.reset();
  curMapLevelMatchData.reset();
  HideMagnifierTool();
  HideCompassTool();
  UpdateInViewMissionItem = false;
  ClearAreaCloud();
  ClearEffect();
  // The pool was cloned from this map's effect, so it goes too; the empty list makes
  // InitItemEffects fill it again from the next map's source.
  DestroyAll(EffectItemsList);
  EffectItemsIndex = 0;
  if (PictureManager* pictures = PictureManager::Instance()) pictures->ClearCache();
  // Last, once the objects, layouts and cached sprites have been let go, so that what they used
  // can count as unused.
  if (ResourcesManager* resources = ResourcesManager::Instance()) resources->UnloadUnusedAsset();
}

// ---- item set-up ----

int32_t MapController::GetItemArea(engine::Vec3 pos) const {
  const float x = pos.x - CenterPoint.x, y = pos.y - CenterPoint.y;
  if (x < 0 && y < 0) return 0;
  if (x >= 0 && y < 0) return 1;
  if (x < 0) return 2;
  return 3;
}

// Rebuilds the counts and tables of the level and puts its items on the map. The order matters:
// templates first, then the choice of items for the mode, then placing and counting, and last the
// progress per name, which needs the totals. AllItems and FindedItems are only added to here, so
// they must be empty on entry.
void MapController::InitMapInfo() {
  AllCount = AllFindCount = AllCoinCount = AllCoinFindCount = 0;
  ItemDic.clear();
  FindCoinItemDic.clear();
  CoinItemCountDic.clear();
  SortItemNameList.clear();
  IDtoItemDic.clear();
  AllTypeDic.clear();
  AllTypeFindDic.clear();
  IndexToItemName.clear();
  FinishedItemNames.clear();

  const GameType mode = CurrentMode();
  LevelController* progress = LevelController::Instance();
  GameManager* director = GameManager::Instance();

  if (curMapLevelData && curMapLevelData->HideItemsPath) {
    for (const std::string& path : *curMapLevelData->HideItemsPath) {
      engine::GameObject* part = SceneRoot ? SceneRoot->Find(path) : nullptr;
      if (part)
        part->SetActive(false);
      else
        PVLog::LogWarning("Cannot find the hide item on path:" + path);
    }
  }
  InitNiceTips();

  // Coin values are collected only in the coin mode. They have to be there before GetCoinItems,
  // which is given CoinItemCountDic.
  AddTemplates(AllItemsInfo.Get(), ItemDic, mode == GameType::Coin);

  std::vector<MapItemInfo> chosen;
  if (curMapLevelData) {
    // Numbered by their place in the layout, whatever the file says.
    for (size_t i = 0; i < curMapLevelData->ItemsList.size(); ++i)
      curMapLevelData->ItemsList[i].FindIndex = static_cast<int32_t>(i) + 1;
  }
  std::vector<MapItemInfo>* items = curMapLevelData ? &curMapLevelData->ItemsList : nullptr;
  switch (mode) {
    case GameType::Find:
      if (items) {
        chosen = *items;
        // Filled for Find, Match and FindCat only; in the other modes GetItemNameByIndex finds
        // nothing.
        for (const MapItemInfo& item : chosen) IndexToItemName[item.FindIndex] = item.itemName;
        if (progress) progress->SetLevelInfo(static_cast<int32_t>(chosen.size()));
      }
      break;
    case GameType::Match:
      if (curMapLevelMatchData) {
        MapLevelMatchData& layout = *curMapLevelMatchData;
        // Every template name, in bundle order.
        std::vector<std::string> names;
        if (ItemsResInfo* info = AllItemsInfo.Get()) {
          for (const auto& ref : info->ItemsList)
            if (ref && std::find(names.begin(), names.end(), ref->name()) == names.end())
              names.push_back(ref->name());
        }
        // Counted in pairs and passed on doubled, as each pair puts two items on the map: 3 fixed
        // and 2 random pairs make 5 pairs and 10 items.
        const auto pairs =
            static_cast<int32_t>(layout.RandomMatchItemsList.size() + layout.MatchItemsList.size());
        if (progress) progress->SetMatchLevelInfo(names, layout, 2 * pairs);
        // Turns a pair into two items that share name and FindIndex but differ in ID: the pair
        // "cup" becomes "cup-1" and "cup-2". Progress is asked by the index, so both halves count
        // as found or not found together.
        auto addPair = [&](const MatchItemPairData& pair, int32_t index) {
          for (int half = 1; half <= 2; ++half) {
            MapItemInfo item(half == 1 ? pair.item1 : pair.item2, pair.itemName,
                             pair.itemName + "-" + std::to_string(half));
            item.FindIndex = index;
            chosen.push_back(std::move(item));
          }
          IndexToItemName[index] = pair.itemName;
        };
        // Fixed pairs are numbered first and drawn ones after them: with 3 fixed and 2 drawn pairs
        // the indices are 1 to 3 and 4 to 5.
        int32_t index = 1;
        for (const MatchItemPairData& pair : layout.MatchItemsList) addPair(pair, index++);
        // Read after SetMatchLevelInfo, so a draw held in the progress record is used again and
        // its indices keep their meaning. Only without one does the layout's own random list stand
        // in.
        const auto* record = progress ? progress->curProgressData.get() : nullptr;
        const std::vector<MatchItemPairData>& drawn = record && record->RandomMatchItemsList
                                                          ? *record->RandomMatchItemsList
                                                          : layout.RandomMatchItemsList;
        for (const MatchItemPairData& pair : drawn) addPair(pair, index++);
      }
      break;
    case GameType::Coin:
      if (items && progress)
        chosen = progress->GetCoinItems(*items, CoinItemCountDic, curMapLevelData->targetFindCount);
      break;
    case GameType::Event:
      if (items) {
        if (isTestLevel()) {
          chosen = *items;
        } else if (EventController* events = EventController::Instance()) {
          chosen = events->GetEventItems(*items);
        } else {
          Unset("Event item choice");
          chosen = *items;
        }
      }
      break;
    case GameType::Challenge:
    case GameType::LimitMission:
      if (items)
        chosen = isTestLevel() || !director
                     ? *items
                     : director->GetTargetCountItems(*items, targetFindCount);
      break;
    case GameType::Daily:
      if (items)
        chosen = isTestLevel() || !director
                     ? *items
                     : director->GetTargetCountItemsByLimitTypes(*items, targetFindCount,
                                                                 GameDefine::MaxDailyGrayShowTypes);
      break;
    case GameType::FindCat:
      if (ItemsResInfo* info = AllItemsInfo.Get()) {
        const auto& cats = info->ItemsList;
        // Only reported: the level goes on with the cats there are.
        if (static_cast<int32_t>(cats.size()) < targetFindCount)
          engine::Console::Error("Find Cat Item Count <" + std::to_string(targetFindCount));
        for (size_t p = 0; p < cats.size(); ++p) {
          engine::GameObject* cat = cats[p].Get();
          if (!cat) continue;
          // Slots count from 0, so with a target of 5 the slots 0 to 4 are shown with FindIndex 1
          // to 5, and slot 5 onwards is hidden.
          if (static_cast<int32_t>(p) >= targetFindCount) {
            cat->SetActive(false);
            continue;
          }
          cat->SetActive(true);
          MapItemInfo item;
          item.ID = item.itemName = cat->name();
          item.FindIndex = static_cast<int32_t>(p) + 1;
          IndexToItemName[item.FindIndex] = item.itemName;
          chosen.push_back(item);
          Item* catItem = cat->GetComponent<Item>();
          const bool found = progress && progress->IsFinded(item.FindIndex);
          // Cats are not cloned. The ones in the map are coloured by their saved state and sorted
          // into FindedItems or AllItems here, which is why the placing loop further down leaves
          // this mode out of its find count.
          if (catItem) catItem->SetColorState(found);
          if (found) {
            FindedItems.emplace_back(cat);
            ++AllFindCount;
          } else {
            AllItems.emplace_back(cat);
          }
        }
        if (progress) progress->SetLevelInfo(static_cast<int32_t>(chosen.size()));
      }
      break;
    default:
      break;
  }

  // Names grouped by area, to build SortItemNameList from area 0 to 3 with each name once. With a
  // hat in area 3, a cup in area 0 and another hat in area 0, the list is cup, hat.
  std::vector<std::string> quadrants[4];
  for (const MapItemInfo& item : chosen) {
    // The ID is also the name of the placed object and the key for GetItemByID, so it must be
    // unique; the first item keeps it and a later one is neither shown nor counted.
    if (IDtoItemDic.contains(item.ID)) {
      PVLog::LogError("Same Item ID:" + item.ID);
      continue;
    }
    // An item no template draws could never be found, so it must not count towards the level.
    if (mode != GameType::FindCat && !ItemDic.contains(item.itemName)) {
      PVLog::LogError("Items not Find:" + item.itemName);
      continue;
    }
    // Becomes the target for the name: three placed cups give GetItemTargetCount("cup") = 3.
    AllTypeDic[item.itemName] += 1;
    // Adds the value of each placed item, so two items of a type worth 3 raise AllCoinCount by 6.
    // Outside the coin mode the table is empty and the sum stays 0.
    if (auto it = CoinItemCountDic.find(item.itemName); it != CoinItemCountDic.end())
      AllCoinCount += it->second;
    IDtoItemDic.emplace(item.ID, item);
    quadrants[GetItemArea(item.posAndrota.ToVector3())].push_back(item.itemName);
    // In Find and Match an item found earlier is counted but not cloned, so AllItems holds just
    // what is still to be found. The remaining modes, cats aside, place each chosen item whatever
    // the saved progress says.
    if (mode == GameType::Find || mode == GameType::Match) {
      if (progress && progress->IsFinded(item.FindIndex))
        ++AllFindCount;
      else
        ShowMapItem(item, ItemDic, AllItems);
    } else if (mode != GameType::FindCat) {
      ShowMapItem(item, ItemDic, AllItems);
    }
    ++AllCount;
  }
  for (const auto& names : quadrants)
    for (const std::string& name : names)
      if (std::find(SortItemNameList.begin(), SortItemNameList.end(), name) ==
          SortItemNameList.end())
        SortItemNameList.push_back(name);

  if ((mode == GameType::Find || mode == GameType::Match) && progress &&
      progress->curProgressData && progress->curProgressData->FindItemIndexList) {
    // Replays the saved finds, one per index. It has to follow the placing loop, because the
    // targets it compares with come from AllTypeDic: a name with a target of 3 is finished at its
    // third recorded index. Indices that name nothing in this level are skipped.
    for (int32_t index : *progress->curProgressData->FindItemIndexList) {
      auto name = IndexToItemName.find(index);
      if (name == IndexToItemName.end()) continue;
      UpdateTypeFindInfo(name->second, 1);
      if (AllTypeFindDic[name->second] >= GetItemTargetCount(name->second) &&
          std::find(FinishedItemNames.begin(), FinishedItemNames.end(), name->second) ==
              FinishedItemNames.end())
        FinishedItemNames.push_back(name->second);
    }
  }
  if (mode == GameType::Find) {
    InitFindCoinItems();
    InitLimitMissionItems();
  }
  SetMapDarkState();
}

// Indexes the templates by object name, the key that layouts use in itemName. Of two templates
// with one name the first is kept, and the second does not change the coin value either.
void MapController::AddTemplates(ItemsResInfo* info,
                                 std::map<std::string, engine::Ref<engine::GameObject>>& dic,
                                 bool coinValues) {
  if (!info) return;
  for (const auto& ref : info->ItemsList) {
    engine::GameObject* t = ref.Get();
    if (!t) continue;
    if (dic.contains(t->name())) {
      PVLog::LogError("Same Item Name:" + t->name());
      continue;
    }
    dic.emplace(t->name(), ref);
    if (coinValues)
      if (Item* item = t->GetComponent<Item>()) CoinItemCountDic[t->name()] = item->CoinCount;
  }
}

// Clones a template to the place its layout record gives. posAndrota holds x and y as position and
// z as the turn: (3, 5, 90) puts the copy at (3, 5, 0), turned by 90 around z. The position is
// local to the parent, which is the item's sorting layer or, with IsOnAnima 1, a moving part of
// the scene.
engine::GameObject* MapController::PlaceCopy(const engine::GameObject& source,
                                             const MapItemInfo& info) {
  engine::Transform* parent = nullptr;
  if (info.IsOnAnima == 1) {
    engine::GameObject* moving = SceneRoot ? SceneRoot->Find(info.AnimaPointPath) : nullptr;
    if (moving)
      parent = moving->transform();
    else
      PVLog::LogWarning("Cannot find the moving part on path:" + info.AnimaPointPath);
  }
  // Also reached when the moving part was not found, so the item still appears, only without the
  // movement.
  if (!parent) parent = GetLayerTra(info.sortOrder);
  engine::GameObject* copy = engine::Cloning::Instantiate(source, parent->gameObject(), false);
  copy->SetActive(true);
  const engine::Vec3 pr = info.posAndrota.ToVector3();
  copy->transform()->SetLocalPosition({pr.x, pr.y, 0});
  copy->transform()->SetLocalEulerAngles({0, 0, pr.z});
  // A sorting group orders the whole copy, so its renderers keep their order among themselves.
  // Only a copy without a group has the order set on its own renderer.
  if (auto* group = copy->GetComponent<engine::SortingGroup>())
    group->sortingOrder = info.sortOrder;
  else if (auto* renderer = copy->GetComponent<engine::SpriteRenderer>())
    renderer->sortingOrder = info.sortOrder;
  return copy;
}

// Places one item and adds it to the list that UnLoadMap will destroy. Returns null, with nothing
// added, when no live template has the name.
engine::GameObject* MapController::ShowMapItem(
    const MapItemInfo& info, const std::map<std::string, engine::Ref<engine::GameObject>>& from,
    std::vector<engine::Ref<engine::GameObject>>& list) {
  auto it = from.find(info.itemName);
  if (it == from.end() || !it->second) {
    engine::Console::Error("Items not Find:" + info.itemName);
    return nullptr;
  }
  engine::GameObject* copy = PlaceCopy(*it->second.Get(), info);
  // The ID replaces the clone's name, which is how GetNotFindItemName gets from an object back to
  // its record through GetItemByID.
  copy->SetName(info.ID);
  list.emplace_back(copy);
  return copy;
}

// The pointer leads into IDtoItemDic, so it must not be kept beyond the next InitMapInfo, which
// clears that table.
const MapItemInfo* MapController::GetItemByID(const std::string& id) const {
  auto it = IDtoItemDic.find(id);
  return it == IDtoItemDic.end() ? nullptr : &it->second;
}

std::optional<std::string> MapController::GetItemNameByIndex(int32_t index) const {
  auto it = IndexToItemName.find(index);
  if (it == IndexToItemName.end()) return std::nullopt;
  return it->second;
}

void MapController::UpdateTypeFindInfo(const std::string& findname, int32_t addnum) {
  AllTypeFindDic[findname] += addnum;
}

int32_t MapController::GetItemFindCount(const std::string& itemname) const {
  auto it = AllTypeFindDic.find(itemname);
  return it == AllTypeFindDic.end() ? 0 : it->second;
}

// The number placed in this level, not a number from the row; 0 for a name the level does not
// have.
int32_t MapController::GetItemTargetCount(const std::string& itemname) const {
  auto it = AllTypeDic.find(itemname);
  return it == AllTypeDic.end() ? 0 : it->second;
}

// Takes the first object still in AllItems, so the answer follows the order of placing. Destroyed
// objects and ones without a record are passed over.
std::optional<std::string> MapController::GetNotFindItemName() const {
  for (const auto& ref : AllItems) {
    engine::GameObject* g = ref.Get();
    if (!g) continue;
    if (const MapItemInfo* info = GetItemByID(g->name())) return info->itemName;
  }
  return std::nullopt;
}

// ---- items as pictures ----

engine::SpritePtr MapController::GetItemSprite(const std::string& itemname) {
  if (auto it = SpriteDic.find(itemname); it != SpriteDic.end()) return it->second;
  ItemsResInfo* info = AllItemsInfo.Get();
  engine::SpritePtr sprite =
      info && info->ItemsAtlas ? info->ItemsAtlas->GetSprite(itemname) : nullptr;
  SpriteDic[itemname] = sprite;
  return sprite;
}

// Reads another atlas but shares SpriteDic with GetItemSprite, so a name already looked up there
// is answered from that cache.
engine::SpritePtr MapController::GetCoinItemSprite(const std::string& itemname) {
  if (auto it = SpriteDic.find(itemname); it != SpriteDic.end()) return it->second;
  ItemsResInfo* info = AllCoinItemsInfo.Get();
  engine::SpritePtr sprite =
      info && info->ItemsAtlas ? info->ItemsAtlas->GetSprite(itemname) : nullptr;
  SpriteDic[itemname] = sprite;
  return sprite;
}

// Affects cat levels only. The background is tinted dark or reset to white, inactive renderers
// included, so it works in both directions. The cats in AllItems are then given their not-found
// colouring again; those in FindedItems are not touched.
void MapController::SetMapDarkState() {
  if (CurrentMode() != GameType::FindCat) return;
  engine::GameObject* background = MapBgRoot ? MapBgRoot->Find("background") : nullptr;
  if (!background) {
    engine::Console::Warning("Not Find Map Bg:background");
    return;
  }
  const engine::Color tint = UserInfor::DarkMode() ? GameDefine::DarkColor : engine::Color::White();
  for (auto* r : background->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->color = tint;
  for (const auto& ref : AllItems)
    if (engine::GameObject* g = ref.Get())
      if (Item* item = g->GetComponent<Item>()) item->SetColorState(false);
}

void MapController::InitEffectPool(engine::GameObject* source) {
  // Tops the list up instead of rebuilding it, so copies already there keep their place in the
  // ring. The copies start inactive and are switched on when shown.
  while (EffectItemsList.size() < static_cast<size_t>(kEffectPoolSize)) {
    engine::GameObject* copy = engine::Cloning::Instantiate(*source, gameObject(), false);
    copy->SetActive(false);
    copy->SetAsLastSibling();
    EffectItemsList.emplace_back(copy);
  }
}

// Finds the effect to show when an item is found: the one that comes with the item bundle or, in a
// cat level without one, CatEffectObj. With neither, the pool stays empty and the show methods
// skip the effect. The source itself is hidden, since only its copies are shown.
void MapController::InitItemEffects(engine::GameObject* AllItemsGameObj) {
  if (!AllItemsGameObj) return;
  auto* special = dynamic_cast<SpecialItemsResInfo*>(AllItemsGameObj->GetComponent<ItemsResInfo>());
  engine::GameObject* source = special ? special->EffectObj.Get() : nullptr;
  if (!source && CurrentMode() == GameType::FindCat) source = CatEffectObj.Get();
  if (!source) return;
  source->SetActive(false);
  if (EffectItemsList.size() <= 4) InitEffectPool(source);
}

void MapController::ShowItemEffect(SpecialItem* curitem, std::function<void()> onFinish) {
  // onFinish still runs here, so a caller waiting for the end of the animation is not left
  // hanging.
  if (EffectItemsList.empty() || !curitem) {
    if (onFinish) onFinish();
    return;
  }
  // Read before the find animation starts, so the effect appears where the item stood whatever the
  // animation does to it.
  const engine::Vec3 at = curitem->GetEffectTra()->position();
  curitem->PlayFindAnima(std::move(onFinish));
  const size_t n = EffectItemsList.size();
  const size_t index = static_cast<size_t>(EffectItemsIndex) % n;
  // The copy whose turn is next is switched off now, so that switching it on later is a real
  // change and starts it afresh. With 5 copies, showing number 4 hides number 0 and sets the index
  // back to 0.
  if (engine::GameObject* next = EffectItemsList[(index + 1) % n].Get()) next->SetActive(false);
  if (engine::GameObject* effect = EffectItemsList[index].Get()) {
    effect->transform()->SetPosition(at);
    effect->SetActive(true);
  }
  EffectItemsIndex = static_cast<int32_t>((index + 1) % n);
}

// Uses the same ring as ShowItemEffect but plays no animation on the cat, so onFinish runs before
// this returns, with or without an effect.
void MapController::ShowCatItemEffect(Item* curitem, std::function<void()> onFinish) {
  if (!EffectItemsList.empty() && curitem) {
    const size_t n = EffectItemsList.size();
    const size_t index = static_cast<size_t>(EffectItemsIndex) % n;
    if (engine::GameObject* next = EffectItemsList[(index + 1) % n].Get()) next->SetActive(false);
    if (engine::GameObject* effect = EffectItemsList[index].Get()) {
      effect->transform()->SetPosition(curitem->GetPos());
      effect->SetActive(true);
    }
    EffectItemsIndex = static_cast<int32_t>((index + 1) % n);
  }
  if (onFinish) onFinish();
}

// Grows the light effects from the first one in the list up to maxlighteffectAmount. With an empty
// list there is nothing to copy and ShowLightEffect does nothing. The closing ClearEffect makes
// sure none plays at the start.
void MapController::InitEffect() {
  engine::ParticleSystem* first =
      LightItemEffectList.empty() ? nullptr : LightItemEffectList.front().Get();
  if (first) {
    engine::GameObject* source = first->gameObject();
    while (LightItemEffectList.size() < static_cast<size_t>(maxlighteffectAmount)) {
      engine::GameObject* copy = engine::Cloning::Instantiate(*source, source->parent(), false);
      copy->SetActive(false);
      copy->SetAsLastSibling();
      LightItemEffectList.emplace_back(copy->GetComponent<engine::ParticleSystem>());
    }
  }
  ClearEffect();
}

void MapController::ClearEffect() {
  for (auto& effect : LightItemEffectList) Tools::SetParticleState(effect.Get(), false);
  Tools::SetParticleState(LightMapEffect.Get(), false);
}

void MapController::ShowLightEffect(engine::Vec3 startpos) {
  if (LightItemEffectList.empty()) return;
  // Steps on first and then plays, so repeated calls go round the list and an effect is used again
  // only after the others have had a turn: with 5 effects, index 4 is followed by 0.
  curlighteffectIndex =
      (curlighteffectIndex + 1) % static_cast<int32_t>(LightItemEffectList.size());
  engine::ParticleSystem* effect =
      LightItemEffectList[static_cast<size_t>(curlighteffectIndex)].Get();
  if (!effect) return;
  effect->transform()->SetPosition(startpos);
  Tools::SetParticleState(effect, true);
}

void MapController::InitMatchCircles() {
  // Empty slots go first, because the code below uses each entry, and the front one as the source,
  // without a check.
  std::erase_if(CircleItems, [](const auto& c) { return !c; });
  if (CircleItems.empty()) return;
  engine::Transform* layer = GetLayerTra(kSelectLayer);
  for (auto& circle : CircleItems) circle->InitInfo(layer);
  engine::GameObject* source = CircleItems.front()->gameObject();
  while (CircleItems.size() < static_cast<size_t>(kMaxCircles)) {
    engine::GameObject* copy = engine::Cloning::Instantiate(*source, layer->gameObject(), false);
    auto* circle = copy->GetComponent<SelectCircleItem>();
    // Without the component the list would not grow, and the loop would never end.
    if (!circle) break;
    circle->InitInfo(layer);
    CircleItems.emplace_back(circle);
  }
}

}  // namespace game
