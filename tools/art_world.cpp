// The demo world, drawn from the design tables: every bundle a map of any mode asks for.
//
// Bundles, each a folder under <out>/<folder> (packed with its first file as main asset):
//   Maps/<map>        background in 4 by 4 cells (one picture, one atlas), its material
//   CatMaps/<map>     a cat map: background cells plus the cats, with their item list
//   Scenes/<scene>    decorations behind and in front of the items, parts named by path
//   Items/<items>     item templates, their icon atlas (icons named as the items, area
//                     pictures "Area2".."Area4"; limit-mission sets also "Rule_Bg"), the
//                     normal material and its "_Gray" twin
//   Layouts/<data>.json  the level layout (one file)
// Item kinds are the tables' own items (ItemData rows and their icons), themed sets for
// challenges and limit missions, and coin bags for Coin levels. The album's collectibles
// hide in the Find level or among the fixed Match pairs of the map their hint names.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "foundation/data_reader.h"
#include "foundation/game_define.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "tools/art.h"

namespace tools::art {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Placer and WriteScene spread their objects over these sizes. The camera centre (10.8, 16.8) in
// WriteLayout and Placer is written out as a quarter of them, 43.2 / 4 and 67.2 / 4, and has to
// change with them.
constexpr float kMapW = 43.2f, kMapH = 67.2f, kCatSide = 40.96f;
constexpr int32_t kBgPpu = 25;     // background pixels per map unit
constexpr int32_t kCatBgPpu = 30;  // a cat map is smaller and seen closer
constexpr int32_t kItemPx = 72;    // item pictures
constexpr int32_t kScenePx = 128;  // decorations
constexpr int32_t kAreaPx = 72;    // the area pictures of the new-area popup
// Items per quadrant of a normal layout: the areas open at 20, 50 and 100 finds, so the
// first three hold at least that many.
constexpr int32_t kQuadrantItems[4] = {30, 35, 40, 25};

// Hashes the name byte by byte, xor then multiply, from a start that the world seed alters. Each
// job seeds its own random stream with it, so a bundle comes out the same whatever thread draws it
// and in whatever order. The multiplication wraps at 64 bits, which is well defined for unsigned
// numbers.
uint64_t NameSeed(const std::string& name, uint64_t seed) {
  uint64_t h = 1469598103934665603ull ^ seed;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Two decimals, written as such (a float written as it is would carry its binary tail).
double Round2(double v, int digits = 2) {
  // The scale is 100 for two digits. The float 1.73f is about 1.73000002 as a double; times 100 it
  // rounds to 173, and 173 / 100 prints as 1.73.
  const double scale = std::pow(10.0, digits);
  return std::round(v * scale) / scale;
}

// An item kind: the template's name and its picture.
struct Kind {
  std::string name;
  // Zero stands for "no picture": IconCode and Code return it on failure, and Planner::Items
  // refuses a kind that carries it.
  char32_t code = 0;
  double scale = 2;  // the template's scale (pictures are kItemPx at 100 pixels a unit)
};

// WriteItems branches on this: Match gives some templates a mount, Coin a coin value, and Special
// other component types, an effect and the rules card. Normal and Missing take no branch of their
// own.
enum class Flavour { Normal, Match, Coin, Special, Missing };

// A normal map leaves cats at 0 and catKinds empty. For a cat map WriteCats divides by the size of
// catKinds, so the planner refuses an empty list.
struct MapJob {
  std::string name;
  bool cat = false;
  int32_t cats = 0;
  std::vector<Kind> catKinds;
};

// The flag picks the list of scenery codes, the names of the parts and their sorting orders in
// WriteScene.
struct SceneJob {
  std::string name;
  bool other = false;
};

struct ItemsJob {
  std::string name;
  std::string map;  // its map, for the area pictures (none for missing-item sets)
  Flavour flavour = Flavour::Normal;
  // The order matters: the index decides which templates are groups, which have a mount and what a
  // coin is worth, and in a Match bundle the fixed pairs come first.
  std::vector<Kind> kinds;
};

// Match layouts are written as lists of pairs under keys of their own. The other types share one
// item list and differ in how many items they place and where.
enum class LayoutType { Find, Tutorial, Match, Coin };

struct LayoutJob {
  std::string name;
  LayoutType type = LayoutType::Find;
  std::string items;  // the item bundle it is played with
  std::string map, scene;
  int32_t fixedPairs = 0;  // Match: the first kinds are the fixed pairs
  int32_t limitTime = 0, target = 0;
  int32_t count = 0;          // Find: items over the four quarters (0: the usual 130)
  bool limitPickups = false;  // Find: the level opens limit missions from two pickups
};

// Jobs are keyed by bundle name, so rows that share a bundle yield one job. The sorted maps also
// give the bundle list a fixed order, and BuildWorld holds pointers to the jobs while it writes
// them.
struct Plan {
  std::map<std::string, MapJob> maps;
  std::map<std::string, SceneJob> scenes;
  std::map<std::string, ItemsJob> items;
  std::map<std::string, LayoutJob> layouts;
};

std::optional<std::string> ReadTable(const std::string& dir, const std::string& name) {
  // Binary mode hands the bytes to the parser unchanged, without line-end conversion.
  std::ifstream in(fs::path(dir) / (name + ".csv"), std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A table that cannot be opened gives an empty list, not an error, so its levels add nothing to
// the plan. For ItemData the check for 30 normal items then stops the build.
template <class T>
game::RowList<T> Rows(const std::string& dir, const std::string& name) {
  auto text = ReadTable(dir, name);
  return text ? game::DataReader::ParseRows<T>(*text, name) : game::RowList<T>{};
}

// The whole text must be one hexadecimal number: "1F63A" gives 0x1F63A, while "1F63A-200D" stops
// at the dash and gives 0. Callers treat 0 as a missing emoji.
char32_t Code(const std::string& hex) {
  char* end = nullptr;
  const unsigned long cp = std::strtoul(hex.c_str(), &end, 16);
  return hex.empty() || *end != '\0' ? 0 : static_cast<char32_t>(cp);
}

// Every design-table name a world bundle goes by must be a plain name: it becomes a folder.
bool PlainName(const std::string& name) {
  // "." and ".." hold none of the characters refused below, yet as folders they would mean the
  // output folder itself or its parent.
  if (name.empty() || name == "." || name == "..") return false;
  // The cast keeps bytes above 0x7F, as in UTF-8 names, from counting as negative where char is
  // signed; they would then fall under the control-character limit.
  for (char c : name)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// ---- the plan ----

class Planner {
 public:
  // Keeps references to the world section and the emoji codes, so both must outlive the planner.
  // The folder of the tables is copied.
  Planner(const Json& world, const std::string& tablesDir,
          const std::map<std::string, std::string>& emojiCodes)
      : world_(world), tables_(tablesDir), emojiCodes_(emojiCodes) {
    seed_ = world.value("seed", 2024ull);
  }

  // The steps depend on each other. Items fill pool_ and collect_ before any level draws from
  // them, limitGroups_ is filled before the classic levels look there, extra layouts need the item
  // bundles of the rows, and cat maps come last to be checked against the normal ones. It stops at
  // the first failure and leaves the plan half filled.
  bool Build(Plan* plan, std::string* error) {
    plan_ = plan;
    error_ = error;
    const auto itemRows = Rows<game::ItemData>(tables_, "ItemData");
    for (const auto& item : itemRows) {
      if (item->getItemType() == game::ItemType::NormalItem) {
        const auto code = IconCode(item->mIcon);
        if (!code) return Fail("no emoji for item " + item->ID + " (" + item->mIcon + ")");
        // NormalKinds replaces the scale 2 with a drawn one. It stays only on the Match tutorial's
        // kind, which Level copies straight from the pool.
        pool_.push_back({item->ID, code, 2});
      } else if (item->getItemType() == game::ItemType::CollectItem) {
        // The level screen hands a find to the album only in Find and Match levels.
        const auto mode = static_cast<game::GameType>(item->mGametype);
        if (mode != game::GameType::Find && mode != game::GameType::Match)
          return Fail("collectible " + item->ID + " has mode " + std::to_string(item->mGametype) +
                      ", in which no level hands finds to the album");
        const auto code = IconCode(item->mIcon);
        if (!code) return Fail("no emoji for item " + item->ID + " (" + item->mIcon + ")");
        // Filed under the map's name key and the mode together, the pair by which Level later asks
        // for them.
        collect_[{item->mMap, mode}].push_back({item->ID, code, 2});
      }
    }
    // The largest pick for a level is 24 kinds, and Level takes the first 8 of those and needs 16
    // for Match without checking the sizes again. This minimum is what keeps those steps within
    // range.
    if (pool_.size() < 30) return Fail("the item table needs at least 30 normal items");

    // Classic levels that open limit missions carry their pickups.
    for (const auto& row : Rows<game::LimitMissionData>(tables_, "LimitMissionData"))
      limitGroups_.insert(row->Group);
    // Classic rows go first. Where a premium row names a bundle already planned, the earlier job
    // stays.
    for (const bool premium : {false, true})
      for (const auto& row :
           Rows<game::LevelData>(tables_, premium ? "PremiumLevelData" : "LevelData"))
        if (!Level(*row, premium)) return false;
    // A collectible on no map could never be found, and its album box never filled.
    for (const auto& [where, kinds] : collect_)
      if (!placed_.contains(where))
        return Fail("collectible " + kinds.front().name + " names map " + where.first +
                    ", which no classic or premium level shows");
    for (const auto& row : Rows<game::EventLevelData>(tables_, "EventLevelData"))
      if (!RowLevel(*row, NormalKinds(row->mFindItemsAsset, 22), Flavour::Normal)) return false;
    // Group 3 takes its emoji from "3" in the world's "challenges" section and names its kinds
    // Challenge3_1, Challenge3_2 and so on.
    for (const auto& row : Rows<game::ChallengeData>(tables_, "ChallengeData")) {
      const std::string group = std::to_string(row->Group);
      if (!RowLevel(*row, Themed("challenges", group, "Challenge" + group), Flavour::Normal))
        return false;
    }
    for (const auto& row : Rows<game::DailyLevelData>(tables_, "DailyLevelData"))
      if (!RowLevel(*row, NormalKinds(row->mFindItemsAsset, 20), Flavour::Normal)) return false;
    // The theme hangs on the mission type and not on the row, so rows of one type show the same
    // kinds even in different bundles.
    for (const auto& row : Rows<game::LimitMissionData>(tables_, "LimitMissionData")) {
      const std::string kind = std::to_string(row->mMissionType);
      if (!RowLevel(*row, Themed("limitMissions", kind, "Limit" + kind), Flavour::Special))
        return false;
    }
    // More names than a day's quests, so that a day never loses the same item twice.
    for (const auto& row : Rows<game::MissingData>(tables_, "MissingData"))
      if (!Items(row->mFindItemsAsset, "", Flavour::Missing,
                 NormalKinds(row->mFindItemsAsset, static_cast<size_t>(row->mDayMax) + 3)))
        return false;
    // Layouts beyond the tables' (the loading benchmark's crowded map).
    const Json extra = world_.value("extraLayouts", Json::array());
    for (const auto& e : extra) {
      LayoutJob job{e.value("name", std::string()), LayoutType::Find,
                    e.value("items", std::string()), e.value("map", std::string()),
                    e.value("scene", std::string())};
      job.count = e.value("count", 0);
      // An extra layout plans no other bundle. Its items must already be planned by a table row,
      // and its map and scene are just names written into the layout.
      if (!plan_->items.contains(job.items))
        return Fail("extra layout " + job.name + " has no items");
      if (!Layout(job)) return false;
    }
    std::map<std::string, int32_t> catTargets;
    // Several rows may use one cat map, so the largest target counts. A map seen for the first
    // time starts from 0.
    for (const auto& row : Rows<game::CatLevelData>(tables_, "CatLevelData"))
      catTargets[row->mMapAsset] = std::max(catTargets[row->mMapAsset], row->mCatTarget);
    for (const auto& [asset, target] : catTargets) {
      if (!PlainName(asset)) return Fail("cat map name is not a plain name: " + asset);
      // Both sorts share one table keyed by name, so the assignment below would replace the normal
      // map that levels refer to.
      if (plan_->maps.contains(asset) && !plan_->maps[asset].cat)
        return Fail(asset + " is both a cat map and a normal map");
      // Three cats for each one asked for, and at least 12: a target of 3 gives 9 and is raised to
      // 12, a target of 6 gives 18.
      MapJob job{asset, true, std::max(12, target * 3), {}};
      const Json cats = world_.value("cats", Json::array());
      for (size_t i = 0; i < cats.size(); ++i)
        job.catKinds.push_back(
            {"Cat_" + std::to_string(i + 1), Code(cats[i].get<std::string>()), 2});
      if (job.catKinds.empty()) return Fail("the world section names no cats");
      plan_->maps[asset] = std::move(job);
    }
    return true;
  }

 private:
  // Returns false so that a caller can record the reason and give up in one statement. error_ is
  // set at the start of Build, which must therefore have run first.
  bool Fail(const std::string& why) {
    *error_ = why;
    return false;
  }

  // An icon the table lacks and one whose code is unreadable both give 0.
  char32_t IconCode(const std::string& icon) const {
    auto it = emojiCodes_.find(icon);
    return it == emojiCodes_.end() ? 0 : Code(it->second);
  }

  // `count` kinds from the tables' items, a fixed pick for each bundle name.
  std::vector<Kind> NormalKinds(const std::string& bundle, size_t count) const {
    // Works on a copy, because the shuffle below must not change the pool for the next bundle.
    std::vector<Kind> kinds = pool_;
    Rng rng(NameSeed(bundle, seed_));
    // A Fisher-Yates shuffle from the back: each place swaps with one at or below it. With three
    // kinds i takes the values 2 and 1; with none or one the loop doesn't run.
    for (size_t i = kinds.size(); i-- > 1;)
      std::swap(kinds[i], kinds[static_cast<size_t>(rng.Pick(static_cast<int32_t>(i) + 1))]);
    // The shuffle doesn't depend on count, and the scales are drawn in order after it. The same
    // bundle name with a larger count thus keeps its first kinds and their scales and adds more
    // behind them.
    kinds.resize(std::min(count, kinds.size()));
    for (Kind& k : kinds) k.scale = Round2(rng.Range(1.7f, 2.4f));
    return kinds;
  }

  // Builds the kinds from a list of emoji codes in the world section. A missing section or key
  // gives an empty list, which Items then reports. The scales run 1.8, 1.95, 2.1 and start over.
  std::vector<Kind> Themed(const char* section, const std::string& key,
                           const std::string& prefix) const {
    std::vector<Kind> kinds;
    const Json themes = world_.value(section, Json::object());
    const Json codes = themes.value(key, Json::array());
    for (size_t i = 0; i < codes.size(); ++i)
      kinds.push_back({prefix + "_" + std::to_string(i + 1), Code(codes[i].get<std::string>()),
                       1.8 + 0.15 * static_cast<double>(i % 3)});
    return kinds;
  }

  // Registers a map the first time it is named; later levels on it share the job.
  bool Map(const std::string& asset) {
    if (!PlainName(asset)) return Fail("map name is not a plain name: " + asset);
    if (!plan_->maps.contains(asset)) plan_->maps[asset] = MapJob{asset, false, 0, {}};
    return true;
  }

  // The first caller decides whether the scene counts as "other"; a later call with the same name
  // changes nothing.
  bool Scene(const std::string& asset, bool other) {
    if (!PlainName(asset)) return Fail("scene name is not a plain name: " + asset);
    if (!plan_->scenes.contains(asset)) plan_->scenes[asset] = SceneJob{asset, other};
    return true;
  }

  // The kinds are checked even if the bundle is already planned, but then the first job stays and
  // the new list is dropped. Callers that share a bundle name should therefore agree on kinds and
  // flavour.
  bool Items(const std::string& asset, const std::string& map, Flavour flavour,
             std::vector<Kind> kinds) {
    if (!PlainName(asset)) return Fail("item bundle name is not a plain name: " + asset);
    if (kinds.empty()) return Fail("no item kinds for " + asset);
    for (const Kind& k : kinds)
      if (k.code == 0) return Fail("no emoji for " + k.name + " of " + asset);
    if (!plan_->items.contains(asset))
      plan_->items[asset] = ItemsJob{asset, map, flavour, std::move(kinds)};
    return true;
  }

  // Planning a layout twice is fine as long as the items agree; the first job stays, with its own
  // type, map and scene.
  bool Layout(LayoutJob job) {
    if (!PlainName(job.name)) return Fail("layout name is not a plain name: " + job.name);
    auto it = plan_->layouts.find(job.name);
    if (it != plan_->layouts.end()) {
      // A layout names the templates of its item bundle, so with another bundle its item names
      // might match nothing.
      if (it->second.items != job.items)
        return Fail("layout " + job.name + " is played with two item bundles");
      return true;
    }
    // The key is still intact here: std::move is only a cast, and job is emptied by the
    // assignment, after its name has been read.
    plan_->layouts[job.name] = std::move(job);
    return true;
  }

  // Plans what a find-style level needs: map, scene, the optional second scene, items and layout.
  // The item bundle is told its map so that WriteItems can add that map's area pictures. The
  // second scene gets its bundle but isn't named in the layout.
  bool FindLevel(const std::string& map, const std::string& scene, const std::string& other,
                 const std::string& items, const std::string& data, std::vector<Kind> kinds,
                 Flavour flavour) {
    if (!Map(map) || !Scene(scene, false)) return false;
    if (!other.empty() && !Scene(other, true)) return false;
    if (!Items(items, map, flavour, std::move(kinds))) return false;
    return Layout({data, LayoutType::Find, items, map, scene});
  }

  // A row of the side modes, whose level is played with the find layout.
  template <class Row>
  bool RowLevel(const Row& row, std::vector<Kind> kinds, Flavour flavour) {
    // Works for any row type with these five columns.
    return FindLevel(row.mMapAsset, row.mSceneAsset, row.mSceneOtherAsset, row.mFindItemsAsset,
                     row.mFindDataAsset, std::move(kinds), flavour);
  }

  // Plans one row of the level tables: the Find level, for classic rows its tutorial variant, then
  // Match and Coin. They share the row's map and scene, but each has its own item bundle and
  // layout.
  bool Level(game::LevelData& row, bool premium) {
    std::vector<Kind> find = NormalKinds(row.mFindItemsAsset, 24);
    // The album's Find items of this map are hidden in its Find level, after the kinds the
    // tutorial variant takes.
    for (const Kind& k : Collectibles(row.mDisplayName, game::GameType::Find)) find.push_back(k);
    // The list is copied and not moved, because the tutorial takes its first kinds from it below.
    if (!FindLevel(row.mMapAsset, row.mSceneAsset, "", row.mFindItemsAsset, row.mFindDataAsset,
                   find, Flavour::Normal))
      return false;
    // Must follow FindLevel, which creates the layout entry. The flag is set on the stored job, so
    // it also takes effect if another row planned that layout earlier.
    if (!premium && limitGroups_.contains(row.ID))
      plan_->layouts[row.mFindDataAsset].limitPickups = true;
    if (!premium) {
      // A new player's first play: fewer kinds, all in the first area.
      const std::string items = Stem(row.FindItemsTutoAsset()),
                        data = Stem(row.FindDataTutoAsset());
      // The first eight of the 24 drawn kinds, with the scales they have in the full level.
      // Collectibles stand behind those 24 and so never get in.
      std::vector<Kind> tutorial(find.begin(), find.begin() + 8);
      if (!Items(items, row.mMapAsset, Flavour::Normal, tutorial)) return false;
      if (!Layout({data, LayoutType::Tutorial, items, row.mMapAsset, row.mSceneAsset}))
        return false;
    }
    // Match: fixed pairs first (the tutorial's pair among them), then as many free kinds as
    // there are random slots.
    std::vector<Kind> match = NormalKinds(row.mMatchItemsAsset, 16);
    // The name in the table is one half of a pair: "Apple-1" and "Apple-2" both give "Apple". The
    // same endings are given to the halves in WriteLayout. Any other ending means no tutorial
    // pair.
    const std::string tutorialPair =
        row.TutorialMatchName.ends_with("-1") || row.TutorialMatchName.ends_with("-2")
            ? row.TutorialMatchName.substr(0, row.TutorialMatchName.size() - 2)
            : std::string();
    if (!tutorialPair.empty()) {
      auto it = std::find_if(pool_.begin(), pool_.end(),
                             [&](const Kind& k) { return k.name == tutorialPair; });
      if (it == pool_.end()) return Fail("match tutorial item " + tutorialPair + " is no item");
      // The pair's kind may also have been drawn at random. It is removed before it goes to the
      // front, so that the bundle doesn't hold two templates of one name.
      std::erase_if(match, [&](const Kind& k) { return k.name == tutorialPair; });
      match.insert(match.begin(), *it);
    }
    // The album's Match items of this map are fixed pairs: a random slot draws from the free
    // names and could leave one out.
    size_t fixed = tutorialPair.empty() ? 0 : 1;
    // Each collectible goes in at position fixed, which then moves on. They end up behind the
    // tutorial pair in table order, and fixed counts the kinds that must be in play.
    for (const Kind& k : Collectibles(row.mDisplayName, game::GameType::Match))
      match.insert(match.begin() + static_cast<std::ptrdiff_t>(fixed++), k);
    // At least 8 pairs are fixed. With the tutorial pair and two collectibles fixed is 3 and rises
    // to 8, so five ordinary kinds become fixed pairs too.
    fixed = std::max<size_t>(fixed, 8);
    // This can only cut: there are at least 16 kinds plus the collectibles. A tutorial pair and
    // nine collectibles make fixed 10 and leave 18 kinds.
    match.resize(fixed + 8);
    if (!Items(row.mMatchItemsAsset, row.mMapAsset, Flavour::Match, match)) return false;
    LayoutJob matchLayout{row.mMatchDataAsset, LayoutType::Match, row.mMatchItemsAsset,
                          row.mMapAsset, row.mSceneAsset};
    // Tells WriteLayout where the fixed pairs end in the kinds, so the order built above must not
    // change after this.
    matchLayout.fixedPairs = static_cast<int32_t>(fixed);
    if (!Layout(matchLayout)) return false;
    // Coin: coin bags of four values against the clock.
    std::vector<Kind> coins;
    const Json coinCodes = world_.value("coins", Json::object());
    // The JSON type keeps the order of the file, and that order sets the values: WriteItems gives
    // the first coin 5, then 10, 20 and 50.
    for (const auto& [name, code] : coinCodes.items())
      coins.push_back({name, Code(code.get<std::string>()), 2});
    if (!Items(row.mCoinItemsAsset, row.mMapAsset, Flavour::Coin, coins)) return false;
    LayoutJob coinLayout{row.mCoinDataAsset, LayoutType::Coin, row.mCoinItemsAsset, row.mMapAsset,
                         row.mSceneAsset};
    coinLayout.limitTime = 120;
    // With four coin kinds the layout holds 24 * 5 + 20 * 10 + 14 * 20 + 6 * 50 = 900, so the
    // target is a sixth of what lies on the map.
    coinLayout.target = 150;
    return Layout(coinLayout);
  }

  // The collectibles the album says are found on the map of this name key, in this mode.
  std::vector<Kind> Collectibles(const std::string& displayName, game::GameType mode) {
    auto it = collect_.find({displayName, mode});
    if (it == collect_.end()) return {};
    // Remembering the key lets Build report collectibles that no level took.
    placed_.insert(it->first);
    return it->second;
  }

  // Cuts the last extension: "a.b.json" becomes "a.b", and a name without a dot is returned whole.
  static std::string Stem(const std::string& asset) {
    const size_t dot = asset.rfind('.');
    return dot == std::string::npos ? asset : asset.substr(0, dot);
  }

  const Json& world_;
  std::string tables_;
  const std::map<std::string, std::string>& emojiCodes_;
  uint64_t seed_ = 2024;
  // Kept in table order. The shuffle starts from this order, so adding or moving a normal item
  // changes the picks of the bundles.
  std::vector<Kind> pool_;
  using Where = std::pair<std::string, game::GameType>;  // a map's name key and a mode
  std::map<Where, std::vector<Kind>> collect_;           // the album's items, where found
  std::set<Where> placed_;                               // those a level took
  std::set<int32_t> limitGroups_;                        // levels that open limit missions
  Plan* plan_ = nullptr;
  std::string* error_ = nullptr;
};

// ---- writing ----

bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
  // The error code keeps create_directories from throwing. If the folder could not be made, the
  // file doesn't open and the stream test below reports it.
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) {
    *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// The sprite is given as atlas name, slash, sprite name. An order of 0 is left out of the file.
Json Renderer(const std::string& sprite, const std::string& material, int32_t order) {
  Json fields = {{"sprite", sprite}, {"material", material}};
  if (order != 0) fields["sortingOrder"] = order;
  return {{"type", "SpriteRenderer"}, {"fields", fields}};
}

Json Material(bool gray) {
  return {{"shader", gray ? "Sprites/Gray" : "Sprites/Default"},
          {"floats", {{"_Gray", gray ? 1 : 0}}}};
}

// A map part's material, whose "_Gray" its effect set moves (gray daily maps).
Json MapMaterial() { return {{"shader", "Sprites/Map"}, {"floats", {{"_Gray", 0}}}}; }

// The effect set of a map part: it grays the part's material.
Json Effects(const std::string& material) {
  return {{"type", "EffectInfo"},
          {"fields", {{"curEffectSource", 1}, {"MapMats", Json::array({material})}}}};
}

// The cells of a background drawn into one picture: one sprite per cell, cell (c, r) counting
// from the bottom-left corner, and their renderers below a "background" object.
struct Cells {
  // The two lists run in step: renderer i shows sprite i, row by row from the bottom.
  Json atlasSprites = Json::array();
  Json renderers = Json::array();
};

Cells CellsOf(const std::string& atlas, const std::string& material, int32_t tileW, int32_t tileH,
              float cellW, float cellH) {
  Cells out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      const std::string name = "Cell_" + std::to_string(r) + "_" + std::to_string(c);
      out.atlasSprites.push_back(
          {{"name", name}, {"x", c * tileW}, {"y", r * tileH}, {"w", tileW}, {"h", tileH}});
      // Atlas sprites are 100 pixels a unit; the renderer's scale makes each cell its size,
      // and a hair more, so that no seam shows between cells when the view scales them.
      const double scale = Round2(cellW / (static_cast<double>(tileW) / 100) * 1.004, 4);
      // On a normal map a tile of 270 pixels is 2.7 units and the cell 10.8, so the scale is 4 *
      // 1.004 = 4.016. Two decimals would turn that into 4.02, hence the four digits.
      out.renderers.push_back(
          {{"name", name},
           {"position", {Round2((c + 0.5f) * cellW), Round2((r + 0.5f) * cellH), 0}},
           {"scale", {scale, Round2(cellH / (static_cast<double>(tileH) / 100) * 1.004, 4), 1}},
           {"components", Json::array({Renderer(atlas + "/" + name, material, -100)})}});
    }
  return out;
}

// Writes picture + atlas file for a background; the atlas's sprites are the cells.
bool WriteBackground(const fs::path& folder, const std::string& name, const Canvas& picture,
                     const Json& sprites, std::string* error) {
  std::error_code ec;
  // Needed here because the picture is saved before WriteText gets to make the folder.
  fs::create_directories(folder, ec);
  if (!picture.WriteJpg((folder / (name + ".jpg")).string(), 86)) {
    *error = "cannot write " + name + ".jpg";
    return false;
  }
  return WriteText(folder / (name + ".spriteatlas"),
                   Json{{"texture", name + ".jpg"}, {"sprites", sprites}}.dump(1) + "\n", error);
}

// The area pictures: each later area's quarter of the background, small.
std::vector<Sprite> AreaPictures(const Canvas& background) {
  // The sprites come out in the order Area 2, 3, 4. The first area, the bottom-left quarter, gets
  // no picture.
  std::vector<Sprite> out;
  const int32_t w = background.width() / 2, h = background.height() / 2;
  // Area 1 bottom right, 2 top left, 3 top right (rows of the picture run top down).
  const int32_t origin[3][2] = {{w, h}, {0, 0}, {w, 0}};
  for (int a = 0; a < 3; ++a) {
    Canvas quarter(w, h);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        quarter.Set(x, y, background.At(origin[a][0] + x, origin[a][1] + y));
    Sprite s;
    // Entry 0 belongs to the first area, so a = 0 takes entry 1.
    s.name = game::GameDefine::MapAreaNames[static_cast<size_t>(a) + 1];
    // Keeps the shape of the quarter: 540 by 840 pixels become 72 by 72 * 840 / 540 = 112.
    // Multiplying first matters, as 840 / 540 alone would be 1 in whole numbers.
    s.picture = quarter.Resized(kAreaPx, kAreaPx * h / w);
    out.push_back(std::move(s));
  }
  return out;
}

// Writes the bundles of a finished plan. Its methods run on several threads at once: the plan, the
// pictures and the world section are only read, and areas_ is the one member that changes, under
// its mutex. The referenced objects must outlive the writer.
class Writer {
 public:
  Writer(const Plan& plan, const fs::path& root, uint64_t seed,
         const std::map<char32_t, Canvas>& pictures, const Json& world)
      : plan_(plan), root_(root), seed_(seed), pictures_(pictures), world_(world) {}

  // Backgrounds first: the item bundles take their area pictures from them.
  bool WriteMap(const MapJob& job, std::string* error) {
    const fs::path folder = root_ / (job.cat ? "CatMaps" : "Maps") / job.name;
    const uint64_t seed = NameSeed(job.name, seed_);
    const float side = job.cat ? kCatSide : kMapW, height = job.cat ? kCatSide : kMapH;
    const int32_t ppu = job.cat ? kCatBgPpu : kBgPpu;
    // A normal map gives 43.2 * 25 / 4 = 270 by 420 pixels. A cat map gives 307.2, rounded to 307.
    const int32_t tileW = static_cast<int32_t>(std::lround(side * static_cast<float>(ppu) / 4));
    const int32_t tileH = static_cast<int32_t>(std::lround(height * static_cast<float>(ppu) / 4));
    // The size is four whole tiles and not side times resolution, so the cells cover the picture
    // exactly: 1228 pixels for a cat map, where 40.96 * 30 would be 1228.8.
    const Canvas picture = DrawWorldPicture(seed, tileW * 4, tileH * 4);
    const std::string material = job.name + "_Mat";
    Cells cells = CellsOf(job.name, material, tileW, tileH, side / 4, height / 4);
    if (!WriteBackground(folder, job.name, picture, cells.atlasSprites, error)) return false;
    if (!WriteText(folder / (material + ".mat"), MapMaterial().dump(1) + "\n", error)) return false;
    Json root = {{"name", job.name}};
    Json children = Json::array({{{"name", "background"}, {"children", cells.renderers}}});
    // The root gets one kind of component or the other: WriteCats sets the item list and appends
    // the cats to the children, while a normal map gets the effect set.
    if (job.cat) {
      if (!WriteCats(job, folder, seed, &root, &children, error)) return false;
    } else {
      root["components"] = Json::array({Effects(material)});
      std::lock_guard<std::mutex> lock(areasMutex_);
      // WriteItems looks up the quarters by this name, so the maps must be finished before the
      // items start.
      areas_[job.name] = AreaPictures(picture);
    }
    // Set after the branch, because WriteCats may have added to the children.
    root["children"] = children;
    Json prefab = root;
    return WriteText(folder / (job.name + ".prefab"), prefab.dump(1) + "\n", error);
  }

  bool WriteScene(const SceneJob& job, std::string* error) {
    const fs::path folder = root_ / "Scenes" / job.name;
    Rng rng(NameSeed(job.name, seed_));
    const std::string key = job.other ? "sceneryOther" : "scenery";
    std::vector<Sprite> sprites;
    std::vector<std::string> names;
    const Json scenery = world_.value(key, Json::array());
    for (const auto& code : scenery) {
      const char32_t c = Code(code.get<std::string>());
      auto it = pictures_.find(c);
      if (it == pictures_.end()) continue;
      Sprite s;
      s.name = "deco_" + code.get<std::string>();
      s.picture = it->second.Resized(kScenePx, kScenePx);
      names.push_back(s.name);
      sprites.push_back(std::move(s));
    }
    // Also protects the draws below, which pick an index out of names.
    if (names.empty()) {
      *error = "no scenery pictures for " + job.name;
      return false;
    }
    if (!WriteAtlas(folder.string(), job.name, sprites, error)) return false;
    const std::string material = job.name + "_Mat";
    if (!WriteText(folder / (material + ".mat"), MapMaterial().dump(1) + "\n", error)) return false;
    // Lays out count parts called prefix0, prefix1 and so on. Scale, picture, x and y come from
    // one random stream in that order, so an added or moved draw changes the parts after it. The
    // names are part of the contract: layouts hide "Parts/Deco_0".
    auto parts = [&](const std::string& prefix, int count, int32_t order, float lo, float hi) {
      Json list = Json::array();
      for (int i = 0; i < count; ++i) {
        const double s = Round2(rng.Range(lo, hi));
        const std::string sprite =
            job.name + "/" +
            names[static_cast<size_t>(rng.Pick(static_cast<int32_t>(names.size())))];
        list.push_back(
            {{"name", prefix + std::to_string(i)},
             {"position", {Round2(rng.Range(2, kMapW - 2)), Round2(rng.Range(2, kMapH - 2)), 0}},
             {"scale", {s, s, 1}},
             {"components", Json::array({Renderer(sprite, material, order)})}});
      }
      return list;
    };
    Json children = Json::array();
    if (job.other) {
      children.push_back({{"name", "Parts"}, {"children", parts("Extra_", 6, 6, 1.6f, 2.4f)}});
    } else {
      // Parts behind the items, and a few in front that half hide them.
      children.push_back({{"name", "Parts"}, {"children", parts("Deco_", 14, 5, 1.8f, 3.0f)}});
      // Order 60 lies above the items, which use 10 to 30, while the parts behind use 5.
      children.push_back({{"name", "Front"}, {"children", parts("Front_", 5, 60, 1.2f, 1.8f)}});
    }
    Json prefab = {{"name", job.name},
                   {"components", Json::array({Effects(material)})},
                   {"children", children}};
    return WriteText(folder / (job.name + ".prefab"), prefab.dump(1) + "\n", error);
  }

  bool WriteItems(const ItemsJob& job, std::string* error) {
    const fs::path folder = root_ / "Items" / job.name;
    std::vector<Sprite> sprites;
    if (!Pictures(job.kinds, &sprites, error)) return false;
    {
      Sprite shadow;
      shadow.name = "shadow";
      shadow.picture = Canvas(64, 64);
      shadow.picture.Circle(32, 32, 30, Solid({0, 0, 0, 0.35f}));
      sprites.push_back(std::move(shadow));
      Sprite spark;
      spark.name = "sparkle";
      spark.picture = Canvas(96, 96);
      // Twelve faint circles with radii from 46 down to 7.5 lie on top of each other, so the spark
      // is densest in the middle and fades outwards.
      for (int i = 0; i < 12; ++i)
        spark.picture.Circle(48, 48, 46.0f - static_cast<float>(i) * 3.5f,
                             Solid({1, 0.95f, 0.5f, 0.12f}));
      sprites.push_back(std::move(spark));
    }
    if (job.flavour == Flavour::Special) {
      // The rules picture of the bonus map's start popup: its kinds side by side on a card.
      Sprite rule;
      rule.name = "Rule_Bg";
      rule.picture = Canvas(360, 240);
      rule.picture.RoundRect(4, 4, 352, 232, 36, Solid({1, 0.97f, 0.88f, 1}));
      rule.picture.RoundRectOutline(4, 4, 352, 232, 36, 6, Solid({0.85f, 0.62f, 0.3f, 1}));
      const size_t shown = std::min<size_t>(job.kinds.size(), 3);
      for (size_t i = 0; i < shown; ++i) {
        auto it = pictures_.find(job.kinds[i].code);
        if (it == pictures_.end()) continue;
        // Each picture is centred in an equal share of the card. Three kinds get 117.3 pixels
        // each, so the first starts at 4 + 8.7 = 12.7; a single kind starts at 130.
        const float step = 352.0f / static_cast<float>(shown);
        rule.picture.Draw(it->second, 4 + step * static_cast<float>(i) + (step - 100) / 2, 70, 100,
                          100);
      }
      sprites.push_back(std::move(rule));
    }
    // Missing-item sets have no map and skip this. The lock is needed because several bundles are
    // written at once.
    if (!job.map.empty()) {
      std::lock_guard<std::mutex> lock(areasMutex_);
      auto it = areas_.find(job.map);
      if (it != areas_.end())
        for (const Sprite& a : it->second) sprites.push_back(a);
    }
    // The atlas is written once, so the shadow, the sparkle, the rules card and the area pictures
    // must all be in the list by now.
    if (!WriteAtlas(folder.string(), job.name, sprites, error)) return false;
    const std::string normal = job.name + "_Mat", gray = normal + "_Gray";
    if (!WriteText(folder / (normal + ".mat"), Material(false).dump(1) + "\n", error) ||
        !WriteText(folder / (gray + ".mat"), Material(true).dump(1) + "\n", error))
      return false;

    Json templates = Json::array();
    Json list = Json::array();
    int32_t coinValue[] = {5, 10, 20, 50};
    for (size_t i = 0; i < job.kinds.size(); ++i) {
      const Kind& k = job.kinds[i];
      const std::string sprite = job.name + "/" + k.name;
      // 0.72 units is the 72-pixel picture at 100 pixels a unit. The collider is a child of the
      // template and so grows with its scale.
      Json collider = {
          {"name", "collider"},
          {"components",
           Json::array({{{"type", "BoxCollider"}, {"fields", {{"size", {0.72, 0.72, 0.2}}}}}})}};
      Json anchor = {{"name", "anchor"}, {"position", {0, 0.15, 0}}};
      Json item = {{"posPoint", "anchor:Transform"}};
      // The value follows the kind's position and not its name: 5, 10, 20, 50, then again from 5.
      if (job.flavour == Flavour::Coin) item["CoinCount"] = coinValue[i % 4];
      Json children = Json::array({collider, anchor});
      // Kinds 0, 3, 6 and so on get the extra child, and the field names it together with its
      // component. Child and field must be added together.
      if (job.flavour == Flavour::Match && i % 3 == 0) {
        children.push_back({{"name", "mount"}});
        item["rootPoint"] = "mount:Transform";
      }
      Json components = Json::array();
      if (job.flavour == Flavour::Special) {
        item["EffectPos"] = "anchor:Transform";
        item["isFlyItem"] = i % 2 == 0;
        item["InfoOffsetVec"] = {0, 1.2, 0};
      }
      const char* type = job.flavour == Flavour::Special ? "SpecialItem" : "Item";
      // Every fourth kind draws as a group: its picture over a shadow, ordered together.
      if (i % 4 == 3) {
        // For kinds 3, 7, 11 and so on the picture moves to a child. Within the group the shadow
        // at -1 lies under the picture at 0, and the group is sorted as one object.
        components.push_back({{"type", "SortingGroup"}});
        children.push_back(
            {{"name", "shadow"},
             {"position", {0.06, -0.32, 0}},
             {"scale", {0.9, 0.35, 1}},
             {"components", Json::array({Renderer(job.name + "/shadow", normal, -1)})}});
        children.push_back(
            {{"name", "pic"}, {"components", Json::array({Renderer(sprite, normal, 0)})}});
      } else {
        components.push_back(Renderer(sprite, normal, 0));
      }
      components.push_back({{"type", type}, {"fields", item}});
      // The template bears the kind's name, which is what "itemName" in the layouts refers to.
      templates.push_back({{"name", k.name},
                           {"scale", {k.scale, k.scale, 1}},
                           {"components", components},
                           {"children", children}});
      list.push_back(k.name);
    }
    Json info = {{"ItemsAtlas", job.name},
                 {"NormalMats", Json::array({normal})},
                 {"GrayMats", Json::array({gray})},
                 {"ItemsList", list}};
    const char* infoType = "ItemsResInfo";
    if (job.flavour == Flavour::Special) {
      infoType = "SpecialItemsResInfo";
      // The effect is a template of the bundle but not in ItemsList, since it is no item to find.
      // It starts inactive, and its order of 70 draws it above the front decorations at 60.
      info["EffectObj"] = "FindEffect";
      templates.push_back(
          {{"name", "FindEffect"},
           {"active", false},
           {"scale", {2, 2, 1}},
           {"components", Json::array({Renderer(job.name + "/sparkle", normal, 70)})}});
    }
    Json prefab = {{"name", job.name},
                   {"components", Json::array({{{"type", infoType}, {"fields", info}}})},
                   {"children", templates}};
    return WriteText(folder / (job.name + ".prefab"), prefab.dump(1) + "\n", error);
  }

  // Places the items of a level and writes them as JSON. Items, coins, missing items and pickups
  // share one Placer, so later things keep clear of earlier ones, and one random stream, so the
  // order of the calls is part of the result.
  bool WriteLayout(const LayoutJob& job, std::string* error) {
    auto items = plan_.items.find(job.items);
    if (items == plan_.items.end()) {
      *error = "layout " + job.name + " has no item bundle";
      return false;
    }
    const std::vector<Kind>& kinds = items->second.kinds;
    Rng rng(NameSeed(job.name, seed_));
    // The camera starts at the centre of the first quarter, the area around which Placer's opening
    // view lies.
    Json camera = {{"CamPos", {{"x", 10.8}, {"y", 16.8}}},
                   {"CamSize", 9.0},
                   {"MapAsset", job.map},
                   {"SceneAsset", job.scene},
                   {"unlockMap", "1-1#4-4"}};
    Placer placer(rng);
    // Makes one entry at a free spot of the quarter, with a slight turn and an order of 10, 20 or
    // 30. That lies between the decorations behind at 5 and those in front at 60.
    auto place = [&](const std::string& id, const std::string& name, int quadrant) {
      const auto [x, y] = placer.In(quadrant);
      return Json{{"ID", id},
                  {"itemName", name},
                  {"FindIndex", 0},
                  {"posAndrota", {{"x", x}, {"y", y}, {"z", Round2(rng.Range(-20, 20))}}},
                  {"sortOrder", 10 * (1 + rng.Pick(3))},
                  {"IsOnAnima", 0},
                  {"AnimaPointPath", ""}};
    };
    // For the halves of a Match pair: the pair itself carries the name, so the entry is cut down
    // to position, order and animation fields.
    auto posOf = [](const Json& item) {
      Json p = item;
      p.erase("ID");
      p.erase("itemName");
      p.erase("FindIndex");
      return p;
    };
    Json layout;
    if (job.type == LayoutType::Match) {
      Json fixed = Json::array(), random = Json::array();
      for (size_t i = 0; i < kinds.size(); ++i) {
        const std::string& name = kinds[i].name;
        // The halves of a pair lie in different quarters.
        const int q1 = static_cast<int>(i % 4), q2 = (q1 + 1 + rng.Pick(3)) % 4;
        // The second quarter is the first plus 1, 2 or 3, modulo 4, so it can't be the same one.
        // From quarter 2 a draw of 1 gives (2 + 1 + 1) % 4 = 0.
        Json pair = {{"itemName", name},
                     {"item1", posOf(place(name + "-1", name, q1))},
                     {"item2", posOf(place(name + "-2", name, q2))}};
        (static_cast<int32_t>(i) < job.fixedPairs ? fixed : random).push_back(pair);
      }
      layout = {
          {"MapAndCamInfo", camera}, {"RandomMatchItemsList", random}, {"MatchItemsList", fixed}};
    } else {
      Json list = Json::array();
      // Counts each kind by itself, so the IDs run Apple_1, Apple_2 and stay unique within the
      // list.
      std::map<std::string, int> serial;
      auto add = [&](const Kind& k, int quadrant) {
        const std::string id = k.name + "_" + std::to_string(++serial[k.name]);
        list.push_back(place(id, k.name, quadrant));
      };
      if (job.type == LayoutType::Tutorial) {
        // All in the first area, the first ones in the opening view (the tutorial's items).
        placer.SetView(true);
        // The tutorial bundle has eight kinds, so the first eight items show each kind once inside
        // the opening view. The other 16 repeat the kinds twice more, anywhere in the first
        // quarter.
        for (int i = 0; i < 24; ++i) {
          if (i == 8) placer.SetView(false);
          add(kinds[static_cast<size_t>(i) % kinds.size()], 0);
        }
      } else if (job.type == LayoutType::Coin) {
        const int weights[] = {24, 20, 14, 6};
        // The limit of 4 keeps k inside the weights. The more a coin is worth, the fewer of it are
        // placed.
        for (size_t k = 0; k < kinds.size() && k < 4; ++k)
          for (int n = 0; n < weights[k]; ++n) add(kinds[k], rng.Pick(4));
      } else {
        // Runs on across the quarters, so the kinds take turns evenly over the whole map instead
        // of starting again in each quarter.
        size_t next = 0;
        const int32_t usual =
            kQuadrantItems[0] + kQuadrantItems[1] + kQuadrantItems[2] + kQuadrantItems[3];
        for (int q = 0; q < 4; ++q) {
          // Shares the wanted count out in the usual proportions, rounded up. For 500 items the
          // quarters get 116, 135, 154 and 97, which is 502.
          const int32_t count = job.count > 0 ? (job.count * kQuadrantItems[q] + usual - 1) / usual
                                              : kQuadrantItems[q];
          for (int n = 0; n < count; ++n) add(kinds[next++ % kinds.size()], q);
        }
        // Rounding up never gives too few, so the surplus can be cut from the end, here two items
        // of the last quarter.
        if (job.count > 0) list.erase(list.begin() + job.count, list.end());
      }
      // A section that doesn't apply stays null in the file. A Coin layout leaves all four that
      // way.
      Json coins = nullptr, missing = nullptr, hide = nullptr, limits = nullptr;
      if (job.type == LayoutType::Find || job.type == LayoutType::Tutorial) {
        coins = Json::array();
        for (int i = 0; i < 10; ++i) {
          const std::string name = i < 6 ? "FindCoin_Single" : "FindCoin_Video";
          coins.push_back(place("FindCoin_" + std::to_string(i + 1), name, i % 4));
        }
        missing = Json::array();
        for (int i = 0; i < 6; ++i)
          missing.push_back(place("Missing_" + std::to_string(i + 1), "", i % 4));
        // This path exists in scenes written by WriteScene without the "other" flag, which name
        // their first part Deco_0.
        hide = Json::array({"Parts/Deco_0"});
      }
      if (job.type == LayoutType::Find && job.limitPickups) {
        // In the first two areas, so that a first play meets one early.
        limits = Json::array();
        for (int i = 0; i < 2; ++i)
          limits.push_back(place("LimitMission_" + std::to_string(i + 1), "LimitMission_Star", i));
      }
      layout = {{"limitTime", job.limitTime},  {"targetFindCount", job.target},
                {"MapAndCamInfo", camera},     {"ItemsList", list},
                {"MissingItemsList", missing}, {"CoinItemsList", coins},
                {"LimitMissionList", limits},  {"HideItemsPath", hide}};
    }
    return WriteText(root_ / "Layouts" / (job.name + ".json"), layout.dump(1) + "\n", error);
  }

 private:
  // Positions that keep clear of each other, inside one quarter of a normal map.
  class Placer {
   public:
    // Draws from the layout's own random stream by reference, so placing and the other draws of
    // WriteLayout take turns on it.
    explicit Placer(Rng& rng) : rng_(rng) {}
    void SetView(bool inView) { inView_ = inView; }
    std::pair<double, double> In(int quadrant) {
      // Quarters 0 and 1 are the lower ones and even numbers are on the left. Across, the left
      // half gives 1.2 to 21.0 and the right half 22.2 to 42.0, so items stay 1.2 from the map's
      // edge and 0.6 from the middle line.
      const float x0 = quadrant % 2 == 0 ? 1.2f : kMapW / 2 + 0.6f;
      const float y0 = quadrant < 2 ? 1.2f : kMapH / 2 + 0.6f;
      const float w = kMapW / 2 - 1.8f, h = kMapH / 2 - 1.8f;
      std::pair<double, double> best{x0, y0};
      // Below any real distance, so the first try is always taken as the best so far.
      double bestGap = -1;
      // Takes the first spot at least 2.2 from all others, or after 40 tries the one with the
      // widest gap. Placing therefore never fails; on a crowded map the items just lie closer.
      for (int attempt = 0; attempt < 40; ++attempt) {
        float x = x0 + rng_.Range(0, w), y = y0 + rng_.Range(0, h);
        if (inView_) {  // within the opening view round (10.8, 16.8)
          // The view spans 6.8 to 14.8 across and 10.8 to 22.8 upwards, inside quarter 0. The
          // quarter asked for is ignored while the view is set.
          x = 10.8f + rng_.Range(-4, 4);
          y = 16.8f + rng_.Range(-6, 6);
        }
        double gap = 1e9;
        for (const auto& [px, py] : used_) gap = std::min(gap, std::hypot(px - x, py - y));
        if (gap > bestGap) {
          bestGap = gap;
          best = {Round2(x), Round2(y)};
        }
        if (gap >= 2.2f) break;
      }
      // The rounded position is stored, the same one that is written to the file, so later gaps
      // are measured from where the item really lies.
      used_.push_back(best);
      return best;
    }

   private:
    Rng& rng_;
    bool inView_ = false;
    std::vector<std::pair<double, double>> used_;
  };

  // The item pictures of the kinds, named as the kinds.
  bool Pictures(const std::vector<Kind>& kinds, std::vector<Sprite>* out, std::string* error) {
    // Stops at the first kind without a picture, because its template would name a sprite the
    // atlas lacks.
    for (const Kind& k : kinds) {
      auto it = pictures_.find(k.code);
      if (it == pictures_.end()) {
        *error = "no picture for " + k.name;
        return false;
      }
      Sprite s;
      s.name = k.name;
      s.picture = it->second.Resized(kItemPx, kItemPx);
      out->push_back(std::move(s));
    }
    return true;
  }

  bool WriteCats(const MapJob& job, const fs::path& folder, uint64_t seed, Json* root,
                 Json* children, std::string* error) {
    // The cats' atlas has a name of its own, since the background atlas already uses the map's
    // name in the same folder.
    const std::string icons = job.name + "_Icons";
    std::vector<Sprite> sprites;
    if (!Pictures(job.catKinds, &sprites, error)) return false;
    if (!WriteAtlas(folder.string(), icons, sprites, error)) return false;
    const std::string material = job.name + "_CatMat";
    if (!WriteText(folder / (material + ".mat"), Material(false).dump(1) + "\n", error))
      return false;
    // The background is drawn from the plain seed; the altered one gives the cats a stream of
    // their own.
    Rng rng(seed ^ 0xCA7);
    Json list = Json::array();
    std::vector<std::pair<double, double>> used;
    for (int32_t i = 0; i < job.cats; ++i) {
      // The kinds take turns. With 5 kinds the sixth cat is the object Cat_6 but shows the sprite
      // Cat_1.
      const Kind& k = job.catKinds[static_cast<size_t>(i) % job.catKinds.size()];
      const std::string name = "Cat_" + std::to_string(i + 1);
      double x = 0, y = 0;
      // Looks for a spot more than 3 units from the other cats. If 40 tries find none, the last
      // one is kept, so the number of cats always comes out right.
      for (int attempt = 0; attempt < 40; ++attempt) {
        x = Round2(rng.Range(1.5f, kCatSide - 1.5f));
        y = Round2(rng.Range(1.5f, kCatSide - 1.5f));
        bool clear = true;
        for (const auto& [px, py] : used) clear = clear && std::hypot(px - x, py - y) > 3;
        if (clear) break;
      }
      used.emplace_back(x, y);
      const double s = Round2(rng.Range(1.9f, 2.5f));
      children->push_back(
          {{"name", name},
           {"position", {x, y, 0}},
           {"rotation", {0, 0, Round2(rng.Range(-25, 25))}},
           {"scale", {s, s, 1}},
           {"components", Json::array({Renderer(icons + "/" + k.name, material, 10),
                                       {{"type", "Item"}, {"fields", Json::object()}}})},
           {"children",
            Json::array(
                {{{"name", "collider"},
                  {"components", Json::array({{{"type", "BoxCollider"},
                                               {"fields", {{"size", {0.72, 0.72, 0.2}}}}}})}}})}});
      list.push_back(name);
    }
    (*root)["components"] = Json::array(
        {{{"type", "ItemsResInfo"}, {"fields", {{"ItemsAtlas", icons}, {"ItemsList", list}}}}});
    return true;
  }

  const Plan& plan_;
  fs::path root_;
  uint64_t seed_;
  const std::map<char32_t, Canvas>& pictures_;
  const Json& world_;
  // Guards areas_, which WriteMap fills and WriteItems reads from several threads.
  std::mutex areasMutex_;
  std::map<std::string, std::vector<Sprite>> areas_;
};

// Runs fn(i) for i in 0..n on a few threads; the first error wins.
bool Parallel(size_t n, const std::function<bool(size_t, std::string*)>& fn, std::string* error) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  auto work = [&] {
    // The shared counter hands each index to one thread. After a failure no thread starts another
    // index, but those already running finish.
    for (size_t i; !failed && (i = next++) < n;) {
      std::string why;
      if (!fn(i, &why)) {
        std::lock_guard<std::mutex> lock(errorMutex);
        // The exchange lets just the first failing thread write the message; later ones find the
        // flag set.
        if (!failed.exchange(true)) *error = why;
      }
    }
  };
  // hardware_concurrency may return 0 when it doesn't know, and the clamp turns that into one
  // thread.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // After the joins no thread can touch error any more, and the caller may read it.
  for (auto& t : pool) t.join();
  return !failed;
}

}  // namespace

// These are the tables Planner::Build reads. A table added there belongs here too.
std::vector<std::string> WorldTableNames() {
  return {"ItemData",         "LevelData",     "PremiumLevelData",
          "EventLevelData",   "ChallengeData", "DailyLevelData",
          "LimitMissionData", "MissingData",   "CatLevelData"};
}

// Plans the world from the tables, renders each needed emoji once, writes the bundles on several
// threads and lists them for the caller. Nothing is written before the plan and the pictures are
// complete. If writing fails, files already written stay, and neither bundles nor result is
// changed.
bool BuildWorld(const Json& world, const std::string& tablesDir,
                const std::map<std::string, std::string>& emojiCodes, EmojiFont& emoji,
                const std::string& outDir, Json* bundles, ArtResult* result, std::string* error) {
  const std::string folder = world.value("folder", std::string("World"));
  if (!PlainName(folder)) {
    *error = "the world's \"folder\" must be a plain name";
    return false;
  }
  Plan plan;
  Planner planner(world, tablesDir, emojiCodes);
  if (!planner.Build(&plan, error)) return false;

  // Every picture once, before the threads: the font is not for sharing.
  std::set<char32_t> codes;
  // The codes are gathered in a set, so an emoji used by many bundles is rendered once.
  for (const auto& [n, job] : plan.items)
    for (const Kind& k : job.kinds) codes.insert(k.code);
  for (const auto& [n, job] : plan.maps)
    for (const Kind& k : job.catKinds) codes.insert(k.code);
  for (const char* key : {"scenery", "sceneryOther"}) {
    const Json list = world.value(key, Json::array());
    for (const auto& code : list) codes.insert(Code(code.get<std::string>()));
  }
  std::map<char32_t, Canvas> pictures;
  for (char32_t code : codes) {
    Canvas picture;
    // Rendered at 128 pixels, the larger of the two sizes in use: scenery keeps it and items are
    // scaled down to 72.
    if (!emoji.Render(code, kScenePx, &picture)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(code));
      *error = std::string("no colour emoji U+") + hex + " for the world";
      return false;
    }
    pictures.emplace(code, std::move(picture));
  }

  const fs::path root = fs::path(outDir) / folder;
  // The seed has the same key and default as in Planner, so planning and drawing agree on it.
  Writer writer(plan, root, world.value("seed", 2024ull), pictures, world);
  // The lists of pointers let the threads reach a job by its index. They stay valid because the
  // plan is not changed from here on.
  std::vector<const MapJob*> maps;
  for (const auto& [n, job] : plan.maps) maps.push_back(&job);
  std::vector<const SceneJob*> scenes;
  for (const auto& [n, job] : plan.scenes) scenes.push_back(&job);
  std::vector<const ItemsJob*> items;
  for (const auto& [n, job] : plan.items) items.push_back(&job);
  std::vector<const LayoutJob*> layouts;
  for (const auto& [n, job] : plan.layouts) layouts.push_back(&job);
  // Parallel returns once the maps are done. Only then may items be written, because they copy
  // their area pictures from what WriteMap stored.
  if (!Parallel(
          maps.size(), [&](size_t i, std::string* e) { return writer.WriteMap(*maps[i], e); },
          error))
    return false;
  const size_t rest = scenes.size() + items.size() + layouts.size();
  if (!Parallel(
          rest,
          [&](size_t i, std::string* e) {
            // One range of indices covers three lists. With 3 scenes and 5 item bundles, index 6
            // becomes 3 and means items[3], while index 9 becomes 6 and means layouts[1].
            if (i < scenes.size()) return writer.WriteScene(*scenes[i], e);
            i -= scenes.size();
            if (i < items.size()) return writer.WriteItems(*items[i], e);
            return writer.WriteLayout(*layouts[i - items.size()], e);
          },
          error))
    return false;

  auto entry = [&](const std::string& kind, const std::string& name) {
    std::string lower = name;
    // tolower needs a value in the range of unsigned char; a negative char would be undefined.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bundles->push_back({{"asset", folder + "/" + kind + "/" + name},
                        {"short", lower + ".prefab"},
                        {"main", name + ".prefab"}});
  };
  for (const MapJob* job : maps) entry(job->cat ? "CatMaps" : "Maps", job->name);
  for (const SceneJob* job : scenes) entry("Scenes", job->name);
  for (const ItemsJob* job : items) entry("Items", job->name);
  // A layout is a single file, so its entry has neither a short name nor a main asset.
  for (const LayoutJob* job : layouts)
    bundles->push_back({{"asset", folder + "/Layouts/" + job->name + ".json"}});
  // Counts the whole list, including entries the caller had put there before, whereas the picture
  // count is added to. Layouts have no picture and are left out of that sum.
  result->bundles = static_cast<int32_t>(bundles->size());
  result->pictures += static_cast<int32_t>(maps.size() + scenes.size() + items.size());
  return true;
}

}  // namespace tools::art
