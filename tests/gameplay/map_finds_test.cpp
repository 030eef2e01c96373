// Taps on the generated demo world's maps become finds by each mode's rules: areas open at 20,
// 50 and 100 finds on a first play (masks, rectangle, clouds), saves reopen where they were,
// pairs form in Match, coins count their value, cats praise and shake, gray daily maps light
// up; pickups and the missing-quest item; the magnifier and the compass choose their targets.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/anim/animator.h"
#include "engine/anim/tweens.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/world/camera.h"
#include "features/limit_mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/item.h"
#include "gameplay/items_res_info.h"
#include "gameplay/map_links.h"
#include "gameplay/select_circle_item.h"
#include "tests/support/world_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Fixture for driving the map without a real level screen. SetUp replaces the screen's and the
// reports' callbacks with recorders, so whatever the map announces lands in one of the vectors
// below, in call order, and a test compares those vectors with the map's own counters.
class MapFindsTest : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so this one must stop by
    // itself before it touches the links.
    if (IsSkipped()) return;
    LevelScreenCalls& screen = *MapLinks::LevelScreen;
    // The item may be null here and is then recorded under an empty id; the other find callbacks
    // dereference theirs.
    screen.ShowFindInfo = [this](Item* item, SpecialItem*, const std::string& name, GameType mode,
                                 bool magnifier, Item* partner) {
      finds.push_back({item ? item->gameObject()->name() : "", name, mode, magnifier, partner});
    };
    screen.ShowFindCoinInfo = [this](Item* item, const std::string& name, GameType mode, bool m) {
      finds.push_back({item->gameObject()->name(), name, mode, m, nullptr});
    };
    // The answer goes back to the map: `combo` is read at each call, so a test can switch it
    // between finds without installing the callback again.
    screen.ShowFindCatInfo = [this](Item* item, const std::string& name, GameType mode, bool m) {
      finds.push_back({item->gameObject()->name(), name, mode, m, nullptr});
      return combo;
    };
    screen.SetPauseState = [this](bool p) { pauses.push_back(p); };
    screen.ShowNewArea = [this](int32_t area) { newAreas.push_back(area); };
    screen.ShowMatchSelectItem = [this](const MapItemInfo& info, const std::vector<std::string>&) {
      selections.push_back(info.ID);
    };
    // This callback and the two after it share one list, so `pickups.back()` is the latest pickup
    // of whichever kind.
    screen.ShowFindCoinItem = [this](Item*, const std::string& name) { pickups.push_back(name); };
    screen.ShowLimitMissionInfo = [this](Item*, const std::string& name) {
      pickups.push_back(name);
    };
    screen.ShowFindMissingItem = [this](Item*, const std::string& name) {
      pickups.push_back(name);
    };
    // Showing the compass and retargeting it both append here, so a growing list means that the
    // screen was told of a target, not which of the two calls did it.
    screen.ShowCompassTarget = [this](engine::Transform* t) { compass.push_back(t); };
    screen.UpdateCompassTarget = [this](engine::Transform* t) { compass.push_back(t); };
    MapLinks::Reports->OnMissionUpdate = [this](MissionType t, int32_t n) {
      missions.push_back({t, n});
    };
    // The map camera, at the level's opening point.
    GameObject* cam = GameObject::Create("MapCamera");
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 9;
    // The centre of the bottom-left quarter: half of 21.6 by 33.6. The compass test measures its
    // distances from this same point.
    cam->transform()->SetPosition({10.8f, 16.8f, -10});
    MapLinks::Camera->MapCamera = [this] { return camera; };
  }

  // Level 2 of the classic table, played in `mode` by a player at level 2 (its first play).
  LevelData& Level() { return *DataManager::GetLevelDataByID(2); }
  // The player's level is set before the load, so that the map is built for a player who stands at
  // this very level.
  bool LoadFirstPlay(GameType mode = GameType::Find) {
    UserInfor::SetLevel(2);
    return LoadLevel(Level(), mode);
  }

  // Goes straight to the map's find, past screen points, rays and colliders. An item off screen or
  // with its collider off can therefore be tapped, and what refuses such a tap is the map's own
  // rule.
  void Tap(GameObject* g) { map->FindItem(g->GetComponent<Item>()); }
  // An item object's name is its ID in the map's table. The result is dereferenced unchecked, so
  // the object must be one that the table knows.
  const MapItemInfo& Info(GameObject* g) { return *map->GetItemByID(g->name()); }
  // Uses the position stored in the layout, not the object's current transform, so the answer does
  // not change when the object is moved.
  int32_t Quadrant(GameObject* g) { return map->GetItemArea(Info(g).posAndrota.ToVector3()); }
  // Returns a copy, in the order of `AllItems`, so that callers can tap or erase items while they
  // walk it. A negative quadrant takes all four, and references whose object is gone are passed
  // over.
  std::vector<GameObject*> Unfound(int32_t quadrant = -1) {
    std::vector<GameObject*> out;
    for (const auto& ref : map->AllItems)
      if (ref && (quadrant < 0 || Quadrant(ref.Get()) == quadrant)) out.push_back(ref.Get());
    return out;
  }
  // Finds unfound items of the open quadrants, lowest first, until `count` are found.
  void FindUpTo(int32_t count) {
    // `count` is a total, not an increment: after 19 finds, a call with 20 taps one more item.
    // Quadrants are walked in the order in which they open, so by the time the loop gets to one,
    // earlier finds should have unlocked it; taps on a locked one would add nothing.
    for (int32_t q = 0; q < 4 && map->AllFindCount < count; ++q)
      for (GameObject* g : Unfound(q)) {
        // The outer condition is tested only between quadrants; without this check the loop would
        // empty the whole quadrant.
        if (map->AllFindCount >= count) break;
        Tap(g);
      }
    // Catches a map that ran out of open items. A fatal assertion leaves only this helper, so the
    // calling test still runs on.
    ASSERT_EQ(map->AllFindCount, count);
  }
  // Columns count from the left and rows from the bottom, both from 0: (2, 0) is collider 2 and
  // (0, 2) is collider 8.
  bool MaskShown(int c, int r) { return map->MaskColliderList[c + 4 * r]->activeSelf(); }
  // Areas are numbered from 1 like the quadrants that unlock later; quadrant 0 has no cloud in
  // this list, so `area` must be 1 to 3.
  bool CloudShown(int area) { return map->AreaCloudAnima[area - 1]->gameObject()->activeSelf(); }

  // The field order matters, since the callbacks fill it by position. `partner` is a borrowed
  // pointer, kept for comparison only.
  struct Find {
    std::string id, name;
    GameType mode;
    bool magnifier;
    Item* partner;
  };
  std::vector<Find> finds;
  std::vector<bool> pauses;
  std::vector<int32_t> newAreas;
  std::vector<std::string> selections, pickups;
  std::vector<engine::Transform*> compass;
  std::vector<std::pair<MissionType, int32_t>> missions;
  bool combo = false;
  engine::Camera* camera = nullptr;
};

TEST_F(MapFindsTest, AFirstPlayOpensTheQuartersAtTwentyFiftyAndAHundredFinds) {
  ASSERT_TRUE(LoadFirstPlay());
  // Only the bottom-left quarter is open: its masks are off, the others on, clouds over them.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_EQ(MaskShown(c, r), !(c < 2 && r < 2)) << c << "," << r;
  EXPECT_TRUE(CloudShown(1) && CloudShown(2) && CloudShown(3));
  // Two of four cells each way: 2 x 10.8 and 2 x 16.8.
  EXPECT_EQ(map->MaxAreaPos, (engine::Vec3{21.6f, 33.6f, 0}));

  // A tap on a locked quarter does nothing at all.
  GameObject* locked = Unfound(2).front();
  Tap(locked);
  EXPECT_EQ(map->AllFindCount, 0);
  EXPECT_TRUE(locked->activeSelf());
  EXPECT_TRUE(finds.empty());

  // One short of the first threshold, to show that nothing opens early and that each find reports
  // its own mission step of 1.
  FindUpTo(19);
  EXPECT_TRUE(newAreas.empty());
  EXPECT_EQ(missions.size(), 19u);
  EXPECT_EQ(missions.back(), (std::pair{MissionType::ItemsInFind, 1}));
  EXPECT_EQ(finds.back().mode, GameType::Find);
  FindUpTo(20);
  // The 20th pauses the level and opens the popup; masks and rectangle change at once, the
  // cloud stays until the popup lifts it.
  EXPECT_EQ(pauses, std::vector<bool>{true});
  EXPECT_EQ(newAreas, std::vector<int32_t>{1});
  EXPECT_FALSE(MaskShown(2, 0) || MaskShown(3, 1));
  EXPECT_TRUE(MaskShown(0, 2));
  // The rectangle bounds all open quarters together, so it now spans the full width and still half
  // the height.
  EXPECT_EQ(map->MaxAreaPos, (engine::Vec3{43.2f, 33.6f, 0}));
  EXPECT_TRUE(CloudShown(1));
  bool lifted = false;
  // Plays the popup's part. The callback must come only after the cloud has gone, which is why
  // both are checked after the longer wait.
  map->UnlockNewArea(1, [&] { lifted = true; });
  Frames(10);  // 0.3 s wait, then the 0.6 s clip
  EXPECT_TRUE(CloudShown(1));
  Frames(60);
  EXPECT_TRUE(lifted);
  EXPECT_FALSE(CloudShown(1));
  EXPECT_TRUE(CloudShown(2));

  FindUpTo(49);
  // The finds between two thresholds must not announce the first area again.
  EXPECT_EQ(newAreas.size(), 1u);
  FindUpTo(50);
  // Clouds 2 and 3 are never lifted here, yet their areas are announced and the masks go: opening
  // depends on the number of finds, not on the popup having been closed.
  FindUpTo(100);
  EXPECT_EQ(newAreas, (std::vector<int32_t>{1, 2, 3}));
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(map->MaskColliderList[i]->activeSelf());
  EXPECT_EQ(map->MinAreaPos, (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(map->MaxAreaPos, (engine::Vec3{43.2f, 67.2f, 0}));
}

TEST_F(MapFindsTest, ASavedFirstPlayReopensWithItsItemsFindsAndAreas) {
  ASSERT_TRUE(LoadFirstPlay());
  // 57 lies between the thresholds of 50 and 100, so quadrants 0 to 2 are open and only the last
  // is still locked.
  FindUpTo(57);
  std::set<std::string> left;
  for (GameObject* g : Unfound()) left.insert(g->name());
  // A copy, not a reference, because the map is about to be unloaded and filled again.
  const auto foundPerName = map->AllTypeFindDic;
  // Saving has to come before the unload and the fresh `InitLevelInfo`, since the reload is to be
  // built from what was stored here.
  progress->SaveLevelData();
  map->UnLoadMap();
  Frames(1);

  director->curMapInfo = progress->GetMapInfo(Level());
  progress->InitLevelInfo(&Level(), GameType::Find, true);
  ASSERT_TRUE(Load([&](MapController& m) { m.LoadMapLevel(&Level(), nullptr, nullptr); }));
  EXPECT_EQ(map->AllFindCount, 57);
  std::set<std::string> again;
  for (GameObject* g : Unfound()) again.insert(g->name());
  // Sets are compared, so the reloaded items may come in another order but must be the same ones.
  EXPECT_EQ(again, left);
  EXPECT_EQ(map->AllTypeFindDic, foundPerName);
  // Three quarters open, the top-right one under its cloud.
  EXPECT_FALSE(CloudShown(1) || CloudShown(2));
  EXPECT_TRUE(CloudShown(3));
  EXPECT_TRUE(MaskShown(3, 3) && !MaskShown(0, 3) && !MaskShown(3, 0));
}

TEST_F(MapFindsTest, EachModeChoosesItsItemsByItsRuleAndASeedRepeatsTheChoice) {
  struct Case {
    GameType mode;
    std::function<void(MapController&)> start;
    size_t maxNames;  // distinct names at most (0: any)
  };
  auto challenge = DataManager::GetChallengeDataByGroupId(1)->front();
  auto limit = DataManager::GetLimitMissionDataByGroup(2)->front();
  std::shared_ptr<DailyLevelData> day;
  // The search ends with the first month that has a fitting day, but the inner loop has no break,
  // so the last such day of that month is taken.
  for (int32_t month = 1; month <= 12 && !day; ++month)
    if (const auto* days = DataManager::GetDailyLevelDataByMonth(month))
      for (const auto& d : *days)
        if (!d->NeedGray()) day = d;
  ASSERT_TRUE(challenge && limit && day);
  const Case cases[] = {
      {GameType::Challenge, [&](MapController& m) { m.LoadChallengeLevel(*challenge, nullptr); },
       0},
      {GameType::LimitMission, [&](MapController& m) { m.LoadLimitMissionLevel(*limit, nullptr); },
       0},
      {GameType::Daily, [&](MapController& m) { m.LoadDailyLevel(*day, nullptr); }, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.mode)));
    director->curGameType = c.mode;
    // The order is kept as well, so the later comparison demands the same items in the same
    // sequence, not just the same selection.
    auto chosen = [&] {
      std::vector<std::string> ids;
      for (GameObject* g : Unfound()) ids.push_back(g->name());
      return ids;
    };
    // The generator is seeded right before each of the two loads. A random draw placed between the
    // seed and the load would shift the sequence and could change the choice.
    engine::Random::Seed(7);
    ASSERT_TRUE(Load(c.start));
    const std::vector<std::string> first = chosen();
    // The mode places exactly as many items as the player has to find, so none is left over and
    // the goal can be reached.
    EXPECT_EQ(static_cast<int32_t>(first.size()), map->targetFindCount);
    if (c.maxNames > 0) EXPECT_LE(map->AllTypeDic.size(), c.maxNames);
    // Read while the map is still loaded; the test level below is measured against it.
    const size_t layoutItems = map->curMapLevelData->ItemsList.size();
    map->UnLoadMap();
    engine::Random::Seed(7);
    ASSERT_TRUE(Load(c.start));
    EXPECT_EQ(chosen(), first);
    map->UnLoadMap();
    // A test level shows every item of the layout.
    map->SetIsTestLevel(true);
    ASSERT_TRUE(Load(c.start));
    EXPECT_EQ(map->AllItems.size(), layoutItems);
    map->UnLoadMap();
    // Left on, the flag would make the next case show its whole layout instead of a choice.
    map->SetIsTestLevel(false);
  }
}

TEST_F(MapFindsTest, AreaStringsSetTheCellsMasksRectangleAndEdgeClouds) {
  ASSERT_TRUE(LoadLevel(Level(), GameType::Match));  // opened by the layout: "1-1#4-4"
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(map->MaskColliderList[i]->activeSelf());
  EXPECT_FALSE(CloudShown(1) || CloudShown(2) || CloudShown(3));
  // The edge clouds sit on the borders of the open rectangle, here those of the whole map.
  EXPECT_NEAR(map->TopCloudTra->localPosition().y, 67.2f, 1e-4);
  EXPECT_NEAR(map->BottomCloudTra->localPosition().y, 0, 1e-4);

  // Cells in the strings count from 1 and `open` from 0. "2-2#3-3" covers the second and third of
  // each direction, so c and r run from 1 to 2: 5, 6, 9 and 10. Its rectangle starts after one
  // cell (10.8, 16.8) and ends after three (32.4, 50.4). Blocks joined by "|" add up. In the last
  // case one block has no "#" and the other no numbers, and both are ignored, which leaves the
  // same state as an empty string.
  struct Case {
    std::string area;
    std::set<int> open;  // cells c + 4 r
    engine::Vec3 min, max;
  } cases[] = {
      {"1-1#4-4",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
       {0, 0, 0},
       {43.2f, 67.2f, 0}},
      // The bottom half and the top-left quarter: the rectangle is the whole map.
      {"1-1#2-4|3-1#4-2", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13}, {0, 0, 0}, {43.2f, 67.2f, 0}},
      {"2-2#3-3", {5, 6, 9, 10}, {10.8f, 16.8f, 0}, {32.4f, 50.4f, 0}},
      // Nothing open: the rectangle turns inside out and holds no point.
      {"", {}, {32.4f, 50.4f, 0}, {10.8f, 16.8f, 0}},
      {"1-1|x-y#1-1", {}, {32.4f, 50.4f, 0}, {10.8f, 16.8f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    // The cases run on one loaded map, so each string must replace the areas before it: the third
    // case has to put masks back that the second took off.
    map->UpdateUnlockMap(c.area, true);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(map->MaskColliderList[i]->activeSelf(), !c.open.contains(i)) << i;
    for (const auto& [got, want] : {std::pair{map->MinAreaPos, c.min}, {map->MaxAreaPos, c.max}}) {
      EXPECT_NEAR(got.x, want.x, 1e-4);
      EXPECT_NEAR(got.y, want.y, 1e-4);
    }
  }
  // Outside a first-play Find level every point counts as open.
  EXPECT_TRUE(map->IsInUnlockMap({40, 60, 0}));
  map->UnLoadMap();
  ASSERT_TRUE(LoadFirstPlay());
  EXPECT_TRUE(map->IsInUnlockMap({21.6f, 33.6f, 0}));  // on the edge
  EXPECT_FALSE(map->IsInUnlockMap({21.7f, 10, 0}));
  // On a first play the top cloud stays at the border of the whole map, although the open
  // rectangle ends at 33.6.
  EXPECT_NEAR(map->TopCloudTra->localPosition().y, 67.2f, 1e-4);
}

TEST_F(MapFindsTest, MatchPairsFormFromTwoTapsAndAFourthNameFreesTheFirst) {
  UserInfor::SetLevel(3);
  ASSERT_TRUE(LoadLevel(Level(), GameType::Match));
  // The halves of a pair are named with the suffixes -1 and -2. Only items still unfound are
  // searched, and null comes back when there is none; the cast gives both returns one type.
  auto half = [&](const std::string& name, int n) {
    for (GameObject* g : Unfound())
      if (g->name() == name + "-" + std::to_string(n)) return g;
    return static_cast<GameObject*>(nullptr);
  };
  const auto& pairs = map->curMapLevelMatchData->MatchItemsList;
  // One pair is completed first and four more names are then held, which takes five different
  // pairs.
  ASSERT_GE(pairs.size(), 5u);
  const std::string first = pairs[0].itemName;
  GameObject* a = half(first, 1);
  GameObject* b = half(first, 2);
  ASSERT_TRUE(a && b);

  Tap(a);
  EXPECT_EQ(selections, std::vector<std::string>{a->name()});
  EXPECT_EQ(map->SelectItemNames, std::vector<std::string>{first});
  // A first tap only holds the item: neither the counter nor the saved progress moves until its
  // partner is tapped.
  EXPECT_EQ(map->AllFindCount, 0);
  EXPECT_FALSE(progress->IsFinded(Info(a).FindIndex));
  Tap(a);  // held: nothing
  EXPECT_EQ(selections.size(), 1u);

  // Both tools go to the held item's partner, wherever it is.
  EXPECT_EQ(map->GetMagnifierTargetItem(), b);
  EXPECT_EQ(map->GetCompassTargetItem(), b);

  Tap(b);
  EXPECT_EQ(map->AllFindCount, 2);
  EXPECT_EQ(map->GetItemFindCount(first), 2);
  const auto& saved = *progress->curProgressData->FindItemIndexList;
  // Both halves carry the same find index, so a finished pair is stored as that index twice. The
  // find count likewise rises by 2, while the mission hears of one step for the pair.
  EXPECT_EQ(std::count(saved.begin(), saved.end(), Info(a).FindIndex), 2);
  EXPECT_EQ(missions,
            (std::vector<std::pair<MissionType, int32_t>>{{MissionType::ItemsInMatch, 1}}));
  EXPECT_FALSE(a->activeSelf() || b->activeSelf());
  // The second tap reports the item that was held from the first as its partner.
  EXPECT_EQ(finds.back().partner, a->GetComponent<Item>());
  EXPECT_TRUE(map->SelectItemNames.empty());

  // Four names in a row: the first goes back to its place and can be tapped again.
  std::vector<GameObject*> picked;
  for (size_t i = 1; i <= 4; ++i) picked.push_back(half(pairs[i].itemName, 1));
  // Must be read before the taps, to have the original parent to compare with once the item has
  // been freed.
  engine::Transform* home = picked[0]->transform()->parent();
  for (GameObject* g : picked) Tap(g);
  // At most three names are held at once. The fourth tap drops the oldest, pairs[1], and the
  // others move up in tap order.
  EXPECT_EQ(map->SelectItemNames,
            (std::vector<std::string>{pairs[2].itemName, pairs[3].itemName, pairs[4].itemName}));
  EXPECT_EQ(picked[0]->transform()->parent(), home);
  EXPECT_FALSE(std::any_of(map->FindedItems.begin(), map->FindedItems.end(),
                           [&](const auto& r) { return r.Get() == picked[0]; }));
  Tap(picked[0]);
  EXPECT_EQ(map->SelectItemNames.back(), pairs[1].itemName);
}

TEST_F(MapFindsTest, CoinItemsCountTheirValue) {
  UserInfor::SetLevel(3);
  ASSERT_TRUE(LoadLevel(Level(), GameType::Coin));
  GameObject* g = Unfound().front();
  const int32_t value = g->GetComponent<Item>()->CoinCount;
  ASSERT_GT(value, 0);
  Tap(g);
  EXPECT_EQ(map->AllFindCount, 1);
  // Two counters run side by side: one find, but as many coins as the item is worth.
  EXPECT_EQ(map->AllCoinFindCount, value);
  EXPECT_EQ(finds.back().mode, GameType::Coin);
  EXPECT_TRUE(missions.empty());
}

TEST_F(MapFindsTest, CatsPraiseEveryFifthFindAndShakeWhenTappedAgain) {
  std::shared_ptr<CatLevelData> cat;
  // Takes the level with the largest target, since five cats are needed to reach the praise.
  for (const auto& c : *DataManager::GetCatLevelDataList())
    if (!cat || c->mCatTarget > cat->mCatTarget) cat = c;
  ASSERT_GE(cat->mCatTarget, 5);
  director->curGameType = GameType::FindCat;
  director->curCatLevelData = cat;
  // The same five finds run twice. Without a combo the fifth shows the good tip; with one it shows
  // a single nice tip instead.
  for (const bool inCombo : {false, true}) {
    SCOPED_TRACE(inCombo ? "combo" : "single");
    combo = inCombo;
    // Removes the saved progress of the level, so that the second round starts with no cats found.
    progress->DelCatLevel();
    progress->InitLevelInfo(nullptr, GameType::FindCat, true);
    ASSERT_TRUE(Load([&](MapController& m) { m.LoadMapLevel(nullptr, cat.get(), nullptr); }));
    // Taken before any tap, so that cats[0] can be tapped again later as a found cat.
    std::vector<GameObject*> cats = Unfound();
    for (int i = 0; i < 4; ++i) Tap(cats[static_cast<size_t>(i)]);
    auto niceShown = [&] {
      return std::count_if(map->NiceTipsAnimaList.begin(), map->NiceTipsAnimaList.end(),
                           [](const auto& a) { return a->gameObject()->activeSelf(); });
    };
    EXPECT_FALSE(map->GoodTipAnima->gameObject()->activeSelf() || niceShown() > 0);
    Tap(cats[4]);
    EXPECT_EQ(map->GoodTipAnima->gameObject()->activeSelf(), !inCombo);
    EXPECT_EQ(niceShown(), inCombo ? 1 : 0);
    EXPECT_EQ(missions.back(), (std::pair{MissionType::FindCat, 1}));
    EXPECT_TRUE(cats[0]->activeSelf());  // found cats stay, tinted

    // A found cat shakes and counts nothing.
    const int32_t found = map->AllFindCount;
    Tap(cats[0]);
    EXPECT_EQ(map->AllFindCount, found);
    EXPECT_TRUE(engine::Tweens::IsTweening(cats[0]->transform()));
    map->UnLoadMap();
    // The tip outlives the unloaded map, so it is hidden by hand; otherwise it would still be
    // showing when the combo round expects it hidden.
    map->GoodTipAnima->gameObject()->SetActive(false);
    Frames(1);
  }
}

TEST_F(MapFindsTest, AGrayDailyMapKeepsItsFoundItemsInColourAndEndsAfterTheLight) {
  std::shared_ptr<DailyLevelData> gray;
  for (int32_t month = 1; month <= 12 && !gray; ++month)
    if (const auto* days = DataManager::GetDailyLevelDataByMonth(month))
      for (const auto& d : *days)
        if (d->NeedGray()) gray = d;
  ASSERT_TRUE(gray);
  director->curGameType = GameType::Daily;
  director->IsGrayMap = true;
  ASSERT_TRUE(Load([&](MapController& m) { m.LoadDailyLevel(*gray, nullptr); }));
  GameObject* g = Unfound().front();
  Item* item = g->GetComponent<Item>();
  ASSERT_TRUE(item->IsGray);
  Tap(g);
  EXPECT_TRUE(g->activeSelf());
  EXPECT_FALSE(item->IsGray);
  // In play no ray can hit the item now. The next tap bypasses the collider, so there the map
  // itself must refuse to count the item twice.
  EXPECT_FALSE(item->curBoxCollider()->enabled());
  EXPECT_EQ(map->AllFindCount, 1);
  Tap(g);
  EXPECT_EQ(map->AllFindCount, 1);

  std::vector<float> ended;
  MapLinks::Reports->GameFinished = [&](float t) { ended.push_back(t); };
  map->ShowGrayToLightAllMap();
  Frames(30);
  EXPECT_TRUE(ended.empty());  // the light plays for a second first
  Frames(40);
  // The end is reported once, and only after the light has played.
  EXPECT_EQ(ended, std::vector<float>{0});
  director->IsGrayMap = false;
}

TEST_F(MapFindsTest, PickupsAndTheLimitMissionsHoldOnThem) {
  // The controller has to exist and have had a frame before the map loads and the pickup is
  // tapped; the test later reaches it through `Instance()`.
  engine::GameObject::Create("LimitMissionController")->AddComponent<LimitMissionController>();
  Frames(1);
  ASSERT_TRUE(LoadFirstPlay());
  // Find-coins once per level record, at most 4 single and 3 video ones.
  ASSERT_FALSE(map->AllFindCoinItems.empty());
  EXPECT_LE(map->AllFindCoinItems.size(), 7u);
  GameObject* coin = map->GetNextFindCoin();
  const int32_t index = Info(coin).FindIndex;
  ASSERT_TRUE(progress->IsNeedShowCoin(index));
  Tap(coin);
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_FALSE(progress->IsNeedShowCoin(index));
  // `rfind` with position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(pickups.back().rfind("FindCoin_", 0), 0u);
  // Pickups are kept apart from the level's finds and do not bring its goal nearer.
  EXPECT_EQ(map->AllFindCount, 0);

  ASSERT_EQ(map->AllLimitMissionItems.size(), 2u);
  GameObject* trigger = map->AllLimitMissionItems[0].Get();
  GameObject* other = map->AllLimitMissionItems[1].Get();
  // The point hangs on the item itself, so it moves along with it.
  EXPECT_EQ(trigger->GetComponent<Item>()->posPoint->parent(), trigger->transform());
  Tap(trigger);
  EXPECT_EQ(pickups.back(), "LimitMission_Star");
  EXPECT_TRUE(progress->IsFindedMissionItem(Info(trigger).FindIndex));
  LimitMissionController* limits = LimitMissionController::Instance();
  EXPECT_TRUE(limits->IsOpening);
  EXPECT_TRUE(limits->SaveMissionDic.find(Level().ID)->second.isOpen);
  EXPECT_FALSE(other->activeSelf());  // hidden while the mission runs

  // The window ends with the camera on the pickup: it comes back only once out of view.
  camera->transform()->SetPosition(other->transform()->position() + engine::Vec3{0, 0, -10});
  limits->TimeEnd(Level().ID);
  Frames(130);
  EXPECT_FALSE(other->activeSelf());
  // The flag stays set while a pickup waits to leave the view and is cleared once it has been
  // shown again.
  EXPECT_TRUE(map->UpdateInViewMissionItem);
  camera->transform()->SetPosition({-100, -100, -10});
  Frames(65);
  EXPECT_TRUE(other->activeSelf());
  EXPECT_FALSE(map->UpdateInViewMissionItem);

  // A reload does not place what was collected.
  progress->SaveLevelData();
  map->UnLoadMap();
  Frames(1);
  progress->InitLevelInfo(&Level(), GameType::Find, true);
  ASSERT_TRUE(Load([&](MapController& m) { m.LoadMapLevel(&Level(), nullptr, nullptr); }));
  EXPECT_EQ(map->AllLimitMissionItems.size(), 1u);
}

TEST_F(MapFindsTest, TheMissingItemReturnsToItsSlotAndIsHandedToTheScreen) {
  ASSERT_TRUE(LoadFirstPlay());
  GameObject* lost = GameObject::Create("lost_teddy");
  lost->SetActive(false);
  lost->AddComponent<Item>();
  // Every slot in view: the first of a random order.
  camera->orthographicSize = 200;
  camera->transform()->SetPosition({21.6f, 33.6f, -10});
  // -1 lets the map choose, and the return value is the chosen slot. Handing that index back, as
  // below, puts the item in the same place again.
  const int32_t slot = map->InitMissingItem(lost, -1);
  const auto& slots = *map->curMapLevelData->MissingItemsList;
  ASSERT_GE(slot, 0);
  ASSERT_LT(slot, static_cast<int32_t>(slots.size()));
  const engine::Vec3 at = map->curMissingItem->transform()->position();
  EXPECT_NEAR(at.x, slots[static_cast<size_t>(slot)].posAndrota.x, 1e-4);
  EXPECT_EQ(map->InitMissingItem(lost, slot), slot);
  EXPECT_EQ(map->curMissingItem->transform()->position(), at);
  EXPECT_EQ(map->curMissingItem->name(), "lost_teddy");
  // Out of view now: some slot off screen is taken.
  camera->orthographicSize = 3;
  const int32_t away = map->InitMissingItem(lost, -1);
  const auto& p = slots[static_cast<size_t>(away)].posAndrota;
  EXPECT_FALSE(Tools::IsPosInCamera(camera, {p.x, p.y, 0}));

  // The screen has the last word: while it answers false, a tap leaves the item in place, and the
  // same tap works once it answers true.
  bool may = false;
  MapLinks::LevelScreen->CanShowPopMissingFinish = [&] { return may; };
  GameObject* placed = map->curMissingItem.Get();
  Tap(placed);
  EXPECT_TRUE(placed->activeSelf());
  may = true;
  Tap(placed);
  EXPECT_FALSE(placed->activeSelf());
  EXPECT_EQ(pickups.back(), "lost_teddy");
  EXPECT_EQ(map->AllFindCount, 0);

  // A layout without slots: the fallback place and its error line.
  map->curMapLevelData->MissingItemsList.reset();
  EXPECT_EQ(map->InitMissingItem(lost, -1), 0);
  EXPECT_EQ(map->curMissingItem->transform()->parent()->name(), "Layer_900");
  EXPECT_TRUE(console->Contains("No Missing Items Infos, Need Set!!!"));
}

TEST_F(MapFindsTest, HintsLookOnlyWhereThePlayerMaySeeOnAFirstFindPlay) {
  ASSERT_TRUE(LoadFirstPlay());
  // Ten finds stay below the first threshold of 20, so only quadrant 0 is open when its remaining
  // items are removed.
  FindUpTo(10);
  // The bottom-left quarter holds nothing more to find (the fixture clears it).
  for (GameObject* g : Unfound(0))
    std::erase_if(map->AllItems, [g](auto& r) { return r.Get() == g; });
  // Items are left in the locked quarters, and both tools refuse rather than give one of them
  // away.
  EXPECT_FALSE(map->ShowMagnifierTool(false));
  EXPECT_FALSE(map->ShowCompassTool());
  EXPECT_TRUE(compass.empty());

  // Replayed: the compass may point anywhere; the magnifier still searches quarter 0 only.
  director->curMapInfo.FindLevel = 1;
  UserInfor::SetLevel(5);
  EXPECT_FALSE(map->ShowMagnifierTool(false));
  ASSERT_TRUE(map->ShowCompassTool());
  EXPECT_FALSE(map->CanUseTool());
  // The shown compass blocks both tools, so it is put away before the mode changes.
  map->HideCompassTool();

  // A first play in another mode is not limited either; its magnifier takes the first item.
  director->curMapInfo.FindLevel = 0;
  director->curGameType = GameType::Event;
  EXPECT_NE(map->GetCompassTargetItem(), nullptr);
  EXPECT_EQ(map->GetMagnifierTargetItem(), map->AllItems.front().Get());
  director->curGameType = GameType::Find;
}

TEST_F(MapFindsTest, TheMagnifierStaysOnItsItemUntilFoundAndTheCompassFollowsTheCamera) {
  ASSERT_TRUE(LoadFirstPlay());
  ASSERT_TRUE(map->ShowMagnifierTool(false));
  GameObject* marked = map->magnifierTargetItem.Get();
  ASSERT_NE(marked, nullptr);
  EXPECT_EQ(Quadrant(marked), 0);
  EXPECT_TRUE(map->magnifierToolObj->activeSelf());
  EXPECT_NEAR(map->magnifierCircleTra->localScale().x, 0.445f, 1e-5);
  EXPECT_FALSE(map->ShowCompassTool());         // one tool at a time
  // False here means that no new search was started, not that the tool is gone: it stays on the
  // same item.
  EXPECT_FALSE(map->ShowMagnifierTool(false));  // again: only re-centres

  // Any unfound item of the quarter but the marked one; finding it must neither close the
  // magnifier nor be credited to it.
  GameObject* other = nullptr;
  for (GameObject* g : Unfound(0))
    if (g != marked) other = g;
  Tap(other);
  EXPECT_TRUE(map->magnifierToolObj->activeSelf());
  EXPECT_FALSE(finds.back().magnifier);
  Tap(marked);
  EXPECT_FALSE(map->magnifierToolObj->activeSelf());
  EXPECT_TRUE(finds.back().magnifier);
  EXPECT_TRUE(map->CanUseTool());

  // The needle points at the nearest open item and turns as the camera moves.
  ASSERT_TRUE(map->ShowCompassTool());
  Frames(1);
  std::vector<GameObject*> open = Unfound(0);
  // Squared distances are enough to rank the items. The one farthest from the start is picked
  // because moving the camera onto it makes it the nearest, which forces the needle to change its
  // target.
  GameObject* far = *std::max_element(open.begin(), open.end(), [&](GameObject* x, GameObject* y) {
    auto d = [&](GameObject* g) {
      engine::Vec3 p = g->transform()->position();
      return (p.x - 10.8f) * (p.x - 10.8f) + (p.y - 16.8f) * (p.y - 16.8f);
    };
    return d(x) < d(y);
  });
  // The list must grow after the move, which proves that the screen was told and not just that the
  // map's own target changed.
  const size_t before = compass.size();
  camera->transform()->SetPosition(far->transform()->position() + engine::Vec3{0, 0, -10});
  Frames(1);
  ASSERT_GT(compass.size(), before);
  EXPECT_EQ(map->compassTargetTra.Get(), far);

  // With every item found both tools refuse.
  map->HideCompassTool();
  map->AllFindCount = map->AllCount;
  EXPECT_FALSE(map->ShowMagnifierTool(false));
  EXPECT_FALSE(map->ShowCompassTool());
}

}  // namespace
}  // namespace game
