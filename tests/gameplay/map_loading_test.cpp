// Loading the generated demo world: every level of every mode builds the items its layout
// names, in their layer groups and drawing order, gray on gray maps, dark on dark cat maps;
// unloading takes it all down and sweeps the bundles.

#include <gtest/gtest.h>

#include <set>

#include "content/bundles/asset_bundle_manager.h"
#include "content/effect_info.h"
#include "content/resources_manager.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sprite_renderer.h"
#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/user_infor.h"
#include "gameplay/item.h"
#include "gameplay/items_res_info.h"
#include "gameplay/select_circle_item.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// The rows of a grouped table, every group in key order.
template <class T>
RowList<T> All(const RowList<T>* (*byGroup)(int32_t)) {
  RowList<T> rows;
  // Group keys are probed from 0 to 100 and absent ones give null. Rows under a key above 100
  // would not be collected, so the tests would pass them by.
  for (int32_t group = 0; group <= 100; ++group)
    if (const RowList<T>* list = byGroup(group))
      rows.insert(rows.end(), list->begin(), list->end());
  return rows;
}
RowList<EventLevelData> Events() { return All(&DataManager::GetEventLevelDataByTheme); }
RowList<ChallengeData> Challenges() { return All(&DataManager::GetChallengeDataByGroupId); }
RowList<DailyLevelData> Days() { return All(&DataManager::GetDailyLevelDataByMonth); }
RowList<LimitMissionData> LimitMissions() { return All(&DataManager::GetLimitMissionDataByGroup); }

// Adds checks for placement, grayness and loaded bundles to the world fixture, whose one map
// controller takes every level of a test in turn.
class MapLoadingTest : public testing_support::WorldTest {
 protected:
  // Every placed item stands where its layout puts it: named by its ID, under the layer
  // group of its order (which its own group or renderer also carries), turned by its angle.
  void ExpectPlacedAsLaidOut() {
    // With no items the loop below would pass without checking anything. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    ASSERT_FALSE(map->AllItems.empty());
    for (const auto& ref : map->AllItems) {
      GameObject* g = ref.Get();
      ASSERT_TRUE(g && g->activeInHierarchy());
      // The object's name is the key back to its layout entry, so the check runs from what was
      // built to what was asked for.
      const MapItemInfo* info = map->GetItemByID(g->name());
      ASSERT_NE(info, nullptr) << g->name();
      const engine::Vec3 at = g->transform()->localPosition();
      EXPECT_NEAR(at.x, info->posAndrota.x, 1e-4) << g->name();
      EXPECT_NEAR(at.y, info->posAndrota.y, 1e-4) << g->name();
      // Compared as plain numbers without wrapping: 0 and 360 degrees would count as different.
      EXPECT_NEAR(g->transform()->localEulerAngles().z, info->posAndrota.z, 1e-3);
      EXPECT_EQ(g->parent()->name(), "Layer_" + std::to_string(info->sortOrder));
      auto* group = g->GetComponent<engine::SortingGroup>();
      auto* renderer = g->GetComponent<engine::SpriteRenderer>();
      ASSERT_TRUE(group || renderer) << g->name();
      // When an item has both a group and a renderer, the group's order is the one compared.
      EXPECT_EQ(group ? group->sortingOrder : renderer->sortingOrder, info->sortOrder);
      Item* item = g->GetComponent<Item>();
      ASSERT_NE(item, nullptr);
      EXPECT_NE(item->curBoxCollider(), nullptr) << g->name();
      EXPECT_FALSE(item->Renders().empty());
      EXPECT_TRUE(map->GetItemSprite(info->itemName)) << info->itemName;
    }
  }
  // One renderer without a gray material makes the answer false, so a partly gray item passes as
  // not gray on a normal map. An item with no renderers would count as gray; ExpectPlacedAsLaidOut
  // reports that case.
  bool Gray(GameObject* g) {
    for (const auto& r : g->GetComponent<Item>()->Renders())
      if (!r->sharedMaterial() || !r->sharedMaterial()->name.ends_with("_Gray")) return false;
    return true;
  }
  size_t Loaded() const { return ResourcesManager::ABManager.get()->LoadedCount(); }
};

TEST_F(MapLoadingTest, EveryClassicLevelLoadsInEveryModeAsItsLayoutSays) {
  // Levels 1 and 2 belong to the tutorial cases tested below; 3 gives the ordinary layouts.
  UserInfor::SetLevel(3);
  for (const bool premium : {false, true}) {
    const auto& rows =
        premium ? DataManager::GetPremiumLevelDataList() : DataManager::GetLevelDataList();
    for (const auto& row : rows) {
      for (GameType mode : {GameType::Find, GameType::Match, GameType::Coin}) {
        SCOPED_TRACE(row->MapName + " " + std::string(ToString(mode)));
        director->IsInPremium = premium;
        ASSERT_TRUE(LoadLevel(*row, mode));
        EXPECT_TRUE(map->MapBgRoot && map->SceneRoot && map->AllItemsObj);
        EXPECT_FALSE(map->AllItemsObj->activeSelf());  // templates stay put
        if (mode == GameType::Match) {
          const auto& layout = *map->curMapLevelMatchData;
          // Each entry is a pair and AllCount counts halves: 3 fixed and 2 random entries make 10
          // items.
          EXPECT_EQ(map->AllCount, 2 * static_cast<int32_t>(layout.MatchItemsList.size() +
                                                            layout.RandomMatchItemsList.size()));
        } else if (mode == GameType::Find) {
          // One object for each entry of the layout. The hide list is dereferenced right after, so
          // a classic find layout has to carry one, even if it is empty.
          EXPECT_EQ(map->AllCount, static_cast<int32_t>(map->curMapLevelData->ItemsList.size()));
          // Scene parts the layout hides are hidden.
          for (const auto& path : *map->curMapLevelData->HideItemsPath)
            EXPECT_FALSE(map->SceneRoot->Find(path)->activeSelf()) << path;
        } else {
          // Coins are held only to a range, 1 to 150, not to the length of a layout list.
          EXPECT_GT(map->AllCoinCount, 0);
          EXPECT_LE(map->AllCoinCount, 150);
        }
        EXPECT_EQ(static_cast<int32_t>(map->AllItems.size()), map->AllCount);
        ExpectPlacedAsLaidOut();
        // The names as the level screen lists them: each once, bottom-left ones first.
        std::set<std::string> names(map->SortItemNameList.begin(), map->SortItemNameList.end());
        // The set drops repeats, so equal sizes prove that no name is listed twice: cup, cup, hat
        // would give 2 against 3. Only the sizes are compared, not the order.
        EXPECT_EQ(names.size(), map->SortItemNameList.size());
        EXPECT_EQ(names.size(), map->AllTypeDic.size());
        // The next pass loads into the same controller, so this level has to be taken down first.
        map->UnLoadMap();
      }
    }
  }
  director->IsInPremium = false;
  // A load can report success and still log an error; this catches that.
  EXPECT_TRUE(console->Lines(engine::LogChannel::Error).empty());
}

TEST_F(MapLoadingTest, ANewPlayersFirstLevelIsTheTutorialVariant) {
  LevelData& first = *DataManager::GetLevelDataList().front();
  // The tutorial variant depends on the player being at level 1, so a different starting level
  // stops the test here and not at the asset names.
  ASSERT_EQ(UserInfor::Level(), 1);
  ASSERT_TRUE(LoadLevel(first, GameType::Find));
  EXPECT_EQ(map->curLoadLevel.FindItemsAsset, first.FindItemsTutoAsset());
  EXPECT_EQ(map->curLoadLevel.FindDataAsset, first.FindDataTutoAsset());
  // The items the tutorial points at stand in the opening view.
  const auto& cam = *map->curMapAndCamInfo;
  // These indices count from 0 into AllItems, so they rely on the order in which items are placed.
  // An index past the end makes at() throw, and so does a negative one, which the cast turns into
  // a huge number.
  for (int32_t index : {first.TutorialItemIndex, first.GetTutorialMagnifierIndex()}) {
    const MapItemInfo* item =
        map->GetItemByID(map->AllItems.at(static_cast<size_t>(index))->name());
    ASSERT_NE(item, nullptr);
    // The item must lie less than 5 units from the camera sideways and less than 9 up or down.
    // With the camera at x 10.8, that means between 5.8 and 15.8.
    EXPECT_LT(std::abs(item->posAndrota.x - cam.CamPos.x), 5.0f);
    EXPECT_LT(std::abs(item->posAndrota.y - cam.CamPos.y), 9.0f);
  }
  map->UnLoadMap();
  // Its match tutorial names the first half of a pair that is on the map.
  UserInfor::SetLevel(2);
  ASSERT_TRUE(LoadLevel(first, GameType::Match));
  // TutorialMatchName is looked up as an ID, such as 3001-1, and not as an item name such as 3001.
  EXPECT_TRUE(map->GetItemByID(first.TutorialMatchName)) << first.TutorialMatchName;
}

TEST_F(MapLoadingTest, ASavedLevelReopensWithoutItsFoundItems) {
  UserInfor::SetLevel(3);
  LevelData& level = *DataManager::GetLevelDataList().at(1);
  // The progress has to be set up, filled with found indices and saved before the load, which then
  // leaves those items out.
  progress->InitLevelInfo(&level, GameType::Find, true);
  progress->curProgressData->FindItemIndexList = std::vector<int32_t>{1, 4, 7};
  progress->SaveLevelData();
  director->curGameType = GameType::Find;
  director->curMapInfo = progress->GetMapInfo(level);
  ASSERT_TRUE(Load([&](MapController& m) { m.LoadMapLevel(&level, nullptr, nullptr); }));
  EXPECT_EQ(map->AllFindCount, 3);
  // Found items are not placed at all: a layout of 40 with 3 found gives 37 objects.
  EXPECT_EQ(map->AllItems.size(), map->curMapLevelData->ItemsList.size() - 3);
  // Saved indices count from 1 while the list counts from 0, so 1, 4 and 7 mean entries 0, 3 and
  // 6.
  for (int32_t index : {1, 4, 7}) {
    const std::string& name =
        map->curMapLevelData->ItemsList[static_cast<size_t>(index - 1)].itemName;
    // At least 1 and not exactly 1, because two of the found items may share a name and then count
    // together.
    EXPECT_GE(map->GetItemFindCount(name), 1) << name;
    // find_if returning the end means that no placed object carries this ID.
    EXPECT_FALSE(map->AllItems.end() !=
                 std::find_if(map->AllItems.begin(), map->AllItems.end(), [&](const auto& r) {
                   return r->name() == map->curMapLevelData->ItemsList[index - 1].ID;
                 }));
  }
}

TEST_F(MapLoadingTest, TheOtherModesLoadTheirRowsItemsAndGrayMapsStartGray) {
  // One load to try: the mode to set, the call that starts it, whether gray is expected, and a
  // label for failure messages.
  struct Row {
    GameType mode;
    std::function<void(MapController&)> start;
    bool gray = false;
    std::string what;
  };
  std::vector<Row> rows;
  // The lambda copies the row pointer. The list returned by Events() is gone by the time the
  // lambda runs, so a captured reference would dangle.
  for (const auto& e : Events())
    rows.push_back({GameType::Event, [e](MapController& m) { m.LoadEventLevel(*e, nullptr); },
                    false, "event " + e->ID});
  for (const auto& c : Challenges())
    rows.push_back({GameType::Challenge,
                    [c](MapController& m) { m.LoadChallengeLevel(*c, nullptr); }, false,
                    "challenge " + c->ID});
  for (const auto& l : LimitMissions())
    rows.push_back({GameType::LimitMission,
                    [l](MapController& m) { m.LoadLimitMissionLevel(*l, nullptr); }, false,
                    "limit " + l->ID});
  // Many days can share a layout, so each pair of find data and gray flag is loaded once. A layout
  // used both gray and normal is still loaded twice.
  std::set<std::string> dailySets;
  for (const auto& d : Days())
    if (dailySets.insert(d->mFindDataAsset + std::to_string(d->isGray)).second)
      rows.push_back({GameType::Daily, [d](MapController& m) { m.LoadDailyLevel(*d, nullptr); },
                      d->NeedGray(), "daily " + d->ID});
  // Guards against short or empty tables, with which the loop below would prove little.
  ASSERT_GT(rows.size(), 40u);
  for (Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Mode and gray flag are set before the load starts, since the result is then checked against
    // them.
    director->curGameType = row.mode;
    director->IsGrayMap = row.gray;
    ASSERT_TRUE(Load(row.start));
    ExpectPlacedAsLaidOut();
    EXPECT_EQ(static_cast<int32_t>(map->AllItems.size()), map->AllCount);
    if (row.mode == GameType::Event) {
      // Both sides are true or both are false: an empty asset name goes with no extra scene
      // object, a filled one with an object.
      EXPECT_EQ(map->curLoadLevel.SceneOtherAsset.empty(), !map->SceneOther);
    }
    if (row.mode == GameType::Challenge || row.mode == GameType::LimitMission) {
      // In these two modes every placed item belongs to the target, with none to spare.
      EXPECT_EQ(map->AllCount, map->targetFindCount);
      EXPECT_TRUE(map->IsSameName && map->IsCalAllCount);
    }
    if (row.mode == GameType::Daily) {
      EXPECT_LE(map->AllTypeDic.size(), 5u);
    }
    if (row.mode == GameType::LimitMission) {
      EXPECT_EQ(map->EffectItemsList.size(), 5u);
    }
    for (const auto& ref : map->AllItems) EXPECT_EQ(Gray(ref.Get()), row.gray) << ref->name();
    // The map and its scene turn gray with the items, through their effect sets.
    for (GameObject* part : {map->MapBgRoot.Get(), map->SceneRoot.Get()}) {
      auto* effects = part->GetComponent<EffectInfo>();
      ASSERT_NE(effects, nullptr);
      ASSERT_FALSE(effects->MapMats.empty());
      // The material value is checked on normal maps too, so a 1 left behind by an earlier gray
      // map would show up as a failure.
      EXPECT_EQ(effects->MapMats.front()->GetFloat("_Gray"), row.gray ? 1 : 0);
    }
    map->UnLoadMap();
  }
  director->IsGrayMap = false;
  EXPECT_TRUE(console->Lines(engine::LogChannel::Error).empty());
}

TEST_F(MapLoadingTest, CatMapsUseTheirOwnCatsAndTurnDarkInDarkMode) {
  for (const bool dark : {false, true}) {
    // Set before the loads, because the colours are checked right after each one, with no further
    // call to tint them.
    UserInfor::SetDarkMode(dark);
    for (const auto& cat : *DataManager::GetCatLevelDataList()) {
      SCOPED_TRACE(std::to_string(cat->ID) + (dark ? " dark" : ""));
      director->curGameType = GameType::FindCat;
      director->curCatLevelData = cat;
      // A cat level has no LevelData row, so null is passed here and to LoadMapLevel; the cat row
      // goes in as the second argument.
      progress->InitLevelInfo(nullptr, GameType::FindCat, true);
      ASSERT_TRUE(Load([&](MapController& m) { m.LoadMapLevel(nullptr, cat.get(), nullptr); }));
      EXPECT_EQ(map->AllCount, cat->mCatTarget);
      EXPECT_EQ(static_cast<int32_t>(map->AllItems.size()), cat->mCatTarget);
      // Every row of the cat table has to end up with this same camera size and unlock text.
      EXPECT_EQ(map->curMapAndCamInfo->CamSize, 19);
      EXPECT_EQ(map->curMapAndCamInfo->unlockMap, "1-1#4-4");
      const engine::Color want = dark ? GameDefine::DarkColor : engine::Color::White();
      for (auto* r : map->MapBgRoot->Find("background")
                         ->GetComponentsInChildren<engine::SpriteRenderer>(true))
        EXPECT_EQ(r->color, want);
      // Cats hang directly under the map root and not in a Layer_ group, so ExpectPlacedAsLaidOut
      // does not fit them.
      for (const auto& ref : map->AllItems) {
        EXPECT_EQ(ref->parent(), map->MapBgRoot.Get());  // the cats are the map's own
        EXPECT_EQ(ref->GetComponent<Item>()->Renders().front()->color, want);
      }
      // Cats past the target are hidden.
      for (size_t i = static_cast<size_t>(cat->mCatTarget); i < map->AllItemsInfo->ItemsList.size();
           ++i)
        EXPECT_FALSE(map->AllItemsInfo->ItemsList[i]->activeSelf());
      map->UnLoadMap();
    }
  }
  // The loop ends in dark mode, so the setting is switched back.
  UserInfor::SetDarkMode(false);
}

TEST_F(MapLoadingTest, UnloadingSweepsEverythingAndASecondUnloadFindsNothing) {
  UserInfor::SetLevel(3);
  // Taken before the load, as the fixture may already hold bundles; the unload has to return to
  // this number and not to zero.
  const size_t before = Loaded();
  LevelData& level = *DataManager::GetLevelDataList().front();
  ASSERT_TRUE(LoadLevel(level, GameType::Match));
  EXPECT_GE(Loaded(), before + 4);
  // At 60 frames a second this is 6 s, past the limit. Without the wait the unload would leave the
  // bundles loaded and the count below would stay too high.
  Frames(360);  // bundles younger than 5 s are never swept
  // A selected half is put back by the unload.
  auto* circle = map->CircleItems.front().Get();
  // A reference into the map's own data, so it is used only before the unload.
  const MapItemInfo& held = *map->GetItemByID(map->AllItems.front()->name());
  circle->SetSelectCircle(map->AllItems.front()->GetComponent<Item>(), held,
                          map->GetItemSprite(held.itemName));
  EXPECT_TRUE(circle->IsHolding());
  // Copied first because the unload empties AllItems. A Ref tests false once its object is
  // destroyed, which is how the loop below sees that each one is gone.
  std::vector<engine::Ref<GameObject>> placed = map->AllItems;
  map->UnLoadMap();
  EXPECT_FALSE(circle->IsHolding());
  for (const auto& g : placed) EXPECT_FALSE(g);
  EXPECT_FALSE(map->MapBgRoot || map->SceneRoot || map->AllItemsObj || map->AllItemsInfo);
  EXPECT_FALSE(map->curMapLevelData || map->curMapLevelMatchData);
  EXPECT_TRUE(map->AllItems.empty() && map->ItemDic.empty() && map->SpriteDic.empty());
  // No frame passes after UnLoadMap, so the sweep has to happen inside that call.
  EXPECT_EQ(Loaded(), before);
  // The layer groups stay for the next level.
  EXPECT_TRUE(map->LayerTras.size() > 1);
  // Lets destroyed objects leave the hierarchy, so that the child count is settled before it is
  // compared.
  Frames(2);
  const size_t children = map->gameObject()->childCount();
  map->UnLoadMap();
  Frames(2);
  EXPECT_EQ(map->gameObject()->childCount(), children);
  EXPECT_EQ(Loaded(), before);
  EXPECT_TRUE(console->Lines(engine::LogChannel::Error).empty())
      << testing::PrintToString(console->Lines(engine::LogChannel::Error));
}

TEST_F(MapLoadingTest, AMissingBundleOrLayoutFailsTheLoadInsteadOfHanging) {
  UserInfor::SetLevel(3);
  // Despite its name this copy stays whole and loadable. Each pass below spoils a single cell in a
  // copy of its own, so the table row is never touched.
  LevelData broken = *DataManager::GetLevelDataList().front();
  bool failed = false, loaded = false;
  map->OnMapLoadFailed = [&] { failed = true; };
  // Pointers to members let one loop spoil the map, scene, items and data names in turn, so a
  // failure is tried for each asset.
  for (TableText LevelData::*cell : {&LevelData::mMapAsset, &LevelData::mSceneAsset,
                                       &LevelData::mFindItemsAsset, &LevelData::mFindDataAsset}) {
    LevelData row = broken;
    row.*cell = "NoSuchBundle";
    failed = loaded = false;
    director->curGameType = GameType::Find;
    EXPECT_FALSE(
        Load([&](MapController& m) { m.LoadMapLevel(&row, nullptr, [&] { loaded = true; }); }));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(map->LoadState(), MapLoadState::Failed);
    // A load that misses one asset must not leave the others standing: with only the data missing,
    // the map and scene roots still have to be gone.
    EXPECT_FALSE(map->MapBgRoot || map->SceneRoot || map->AllItemsObj);
    EXPECT_TRUE(console->ContainsSubstring("Map load failed"));
    // Otherwise the next pass would find this pass's failure line and accept it as its own.
    console->Clear();
  }
  // A load started anew after an unload drops the earlier one's late bundles.
  director->curGameType = GameType::Find;
  // Started without the Load helper, so nothing waits for it and the unload comes while it is
  // still under way.
  map->LoadMapLevel(&broken, nullptr, [&] { loaded = true; });
  map->UnLoadMap();
  // Gives bundles that are still on their way time to arrive; they must neither build a map nor
  // call the callback.
  Frames(30);
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(map->MapBgRoot);
}

// A layout that repeats an ID or names an item no template draws: both are left out of the
// level with a logged line, so the count to find stays reachable.
TEST_F(MapLoadingTest, RepeatedIdsAndUnknownItemNamesAreLeftOutOfTheLevel) {
  UserInfor::SetLevel(3);
  ASSERT_TRUE(LoadLevel(*DataManager::GetLevelDataList().at(1), GameType::Find));
  const size_t laidOut = map->curMapLevelData->ItemsList.size();
  ASSERT_EQ(map->AllCount, static_cast<int32_t>(laidOut));
  // The placed objects are removed by hand because UnLoadMap would also drop the layout and the
  // templates, which InitMapInfo needs for its second run.
  for (auto& ref : map->AllItems) engine::Runtime::Get().Destroy(ref.Get());
  map->AllItems.clear();
  Frames(1);
  // Takes the ID of the first entry and the name of the last, so the name found under that ID
  // later tells which entry was kept.
  MapItemInfo repeated = map->curMapLevelData->ItemsList.front();
  repeated.itemName = map->curMapLevelData->ItemsList.back().itemName;
  MapItemInfo unknown = map->curMapLevelData->ItemsList.back();
  unknown.ID = "NoSuchItemID";
  unknown.itemName = "NoSuchItem";
  // Both are copies made earlier, so push_back may move the list's elements without harming them.
  // They go in at the end, after the entries they must not displace.
  map->curMapLevelData->ItemsList.push_back(repeated);
  map->curMapLevelData->ItemsList.push_back(unknown);
  // Places the items again from the edited layout: with 40 entries laid out, 42 are read and the
  // count has to stay 40.
  map->InitMapInfo();
  EXPECT_EQ(map->AllCount, static_cast<int32_t>(laidOut));
  EXPECT_EQ(map->AllItems.size(), laidOut);
  EXPECT_EQ(map->GetItemByID("NoSuchItemID"), nullptr);
  // The first of the repeated ID keeps its own name.
  EXPECT_EQ(map->GetItemByID(repeated.ID)->itemName,
            map->curMapLevelData->ItemsList.front().itemName);
  EXPECT_TRUE(console->ContainsSubstring("Same Item ID:" + repeated.ID));
  EXPECT_TRUE(console->ContainsSubstring("Items not Find:NoSuchItem"));
}

// Every bundle each row of the tables asks for exists in the packed world, in every mode.
TEST_F(MapLoadingTest, EveryMapRowOfTheTablesHasGeneratedContent) {
  auto* resources = ResourcesManager::Instance();
  std::vector<std::string> missing;
  // Collects misses instead of failing at the first one, so a single run lists each missing asset
  // with the row that asked for it.
  auto need = [&](const std::string& asset, const std::string& row) {
    if (!resources->GetAssetData(asset)) missing.push_back(row + ": " + asset);
  };
  for (const bool premium : {false, true})
    for (const auto& l :
         premium ? DataManager::GetPremiumLevelDataList() : DataManager::GetLevelDataList()) {
      const std::string row = "level " + std::to_string(l->ID);
      for (const std::string& a : l->GetAllAssetNames()) need(a, row);
      // Only the ordinary list is asked for tutorial assets.
      if (!premium) {
        need(l->FindItemsTutoAsset(), row);
        need(l->FindDataTutoAsset(), row);
      }
    }
  auto find = [&](const std::string& row, const std::string& m, const std::string& s,
                  const std::string& i, const std::string& d, const std::string& o) {
    // The first four assets are required, the extra scene only when the row names one. The
    // pointers may refer to temporaries, which live until the call to find ends.
    for (const std::string* a : {&m, &s, &i, &d}) need(*a, row);
    if (!o.empty()) need(o, row);
  };
  for (const auto& e : Events())
    find("event " + e->ID, e->MapAsset(), e->SceneAsset(), e->FindItemsAsset(), e->FindDataAsset(),
         e->SceneOtherAsset());
  for (const auto& c : Challenges())
    find("challenge " + c->ID, c->MapAsset(), c->SceneAsset(), c->FindItemsAsset(),
         c->FindDataAsset(), c->SceneOtherAsset());
  for (const auto& d : Days())
    find("daily " + d->ID, d->MapAsset(), d->SceneAsset(), d->FindItemsAsset(), d->FindDataAsset(),
         d->SceneOtherAsset());
  for (const auto& l : LimitMissions())
    find("limit " + l->ID, l->MapAsset(), l->SceneAsset(), l->FindItemsAsset(), l->FindDataAsset(),
         l->SceneOtherAsset());
  // A cat row needs just its map, since the cats are part of it.
  for (const auto& c : *DataManager::GetCatLevelDataList())
    need(c->MapAsset(), "cat " + std::to_string(c->ID));
  for (const auto& m : DataManager::GetMissingDataList())
    need(m->FindItemsAsset(), "missing " + m->ID);
  EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);
}

}  // namespace
}  // namespace game
