/*
 * Builds asset file names, save names, picture rectangles and level orders from the raw cells of
 * the map, cat and item rows. Results that need parsing are computed on the first call and kept in
 * an optional on the record, so the cells must be filled before the first getter runs; a later
 * change to a cell does not reach a kept value. Asset lists are rebuilt on each call instead,
 * because the answer about loaded pictures can change in between.
 */
#include "foundation/table_rows_levels.h"

#include "engine/core/console.h"
#include "foundation/data_manager.h"
#include "foundation/str_dictionary.h"

namespace game {
namespace {

std::string SaveNameOf(const std::string& layout, int32_t levelId) {
  if (layout.empty()) return {};
  std::string base = layout;
  // Without the length check, size() - 2 would wrap around for a one-letter name. "Forest_A" and
  // "Forest_B" both become "Forest.json", while "Forest_C" keeps its ending.
  if (base.size() >= 2) {
    const std::string_view tail(base.data() + base.size() - 2, 2);
    if (tail == "_A" || tail == "_B") base.resize(base.size() - 2);
  }
  std::string name = base + ".json";
  if (!IsPlainFileName(name)) {
    engine::Console::Warning("LevelData ID:" + std::to_string(levelId) +
                             " layout name is not a plain file name, no save: " + layout);
    return {};
  }
  return name;
}

void AddPictureWhenNotLoaded(std::vector<std::string>& names, const std::string& picture) {
  if (!RowPictureCache::IsHaveTexture(picture)) names.push_back(picture);
}

// Removing an item shifts those behind it down by one: item 2 and magnifier 5 give 4, but item 5
// and magnifier 2 leave 2.
int32_t MagnifierIndexWithoutTutorialItem(int32_t itemIndex, int32_t magnifierIndex) {
  return itemIndex < magnifierIndex ? magnifierIndex - 1 : magnifierIndex;
}

}  // namespace

// The items prefab takes the tutorial mark as a suffix ("X_Tutorial.prefab"), whereas the layout
// file below takes it as a prefix ("Tutorial_X.json").
std::string LevelData::FindItemsTutoAsset() const {
  return mFindItemsTutoAsset.empty() ? mFindItemsAsset + "_Tutorial.prefab"
                                     : mFindItemsTutoAsset + ".prefab";
}

std::string LevelData::FindDataTutoAsset() const {
  return mFindDataTutoAsset.empty() ? "Tutorial_" + mFindDataAsset + ".json"
                                    : mFindDataTutoAsset + ".json";
}

std::string LevelData::SaveFindDataAsset() {
  // The optional tells "not computed" from "computed and empty", so a refused name is worked out,
  // and warned about, once per record and not on every call.
  if (!mSaveFindDataAsset) mSaveFindDataAsset = SaveNameOf(mFindDataAsset, ID);
  return *mSaveFindDataAsset;
}

std::string LevelData::SaveMatchDataAsset() {
  if (!mSaveMatchDataAsset) mSaveMatchDataAsset = SaveNameOf(mMatchDataAsset, ID);
  return *mSaveMatchDataAsset;
}

int32_t LevelData::GetTutorialMagnifierIndex() const {
  return MagnifierIndexWithoutTutorialItem(TutorialItemIndex, TutorialMagnifierIndex);
}

PicRect LevelData::GetPicRect() {
  if (!mPicSize) mPicSize = ParseRectCell(mPicRect, "LevelData " + std::to_string(ID));
  return *mPicSize;
}

PicRect LevelData::GetMissingPicRect() {
  if (!mMisPicSize) mMisPicSize = ParseRectCell(mMissingPicRect, "LevelData " + std::to_string(ID));
  return *mMisPicSize;
}

std::vector<std::string> LevelData::GetAssetNames(GameType gametype) const {
  std::vector<std::string> names;
  switch (gametype) {
    case GameType::Coin:
      names.push_back(CoinDataAsset());
      names.push_back(CoinItemsAsset());
      break;
    case GameType::Match:
      names.push_back(MatchDataAsset());
      names.push_back(MatchItemsAsset());
      break;
    case GameType::Find:
      names.push_back(FindDataAsset());
      names.push_back(FindItemsAsset());
      break;
    // Any other mode still gets the shared map assets added below, without layout or items.
    default:
      break;
  }
  AddPictureWhenNotLoaded(names, MapPic());
  names.push_back(MapAsset());
  names.push_back(SceneAsset());
  return names;
}

std::vector<std::string> LevelData::GetAllAssetNames() const {
  std::vector<std::string> names{MapAsset(),       SceneAsset(),     FindDataAsset(),
                                 FindItemsAsset(), MatchDataAsset(), MatchItemsAsset(),
                                 CoinDataAsset(),  CoinItemsAsset()};
  AddPictureWhenNotLoaded(names, MapPic());
  return names;
}

const std::vector<int32_t>* LevelSortData::GetLevelSort() {
  // Null means an empty cell; a cell with no usable integer gives a non-null, empty list. The
  // pointer leads into this record and must not outlive it.
  if (LevelStr.empty()) return nullptr;
  if (!mLevelSort) mLevelSort = ParseIntListCell(LevelStr, 0, /*skipBad=*/true);
  return &*mLevelSort;
}

int32_t CatLevelData::GetTutorialMagnifierIndex() const {
  return MagnifierIndexWithoutTutorialItem(TutorialItemIndex, TutorialMagnifierIndex);
}

PicRect CatLevelData::GetPicRect() {
  if (!mPicSize) mPicSize = ParseRectCell(mPicRect, "CatLevelData " + std::to_string(ID));
  return *mPicSize;
}

std::vector<std::string> CatLevelData::GetAssetNames() const {
  std::vector<std::string> names{MapAsset()};
  AddPictureWhenNotLoaded(names, MapPic());
  if (const auto* cats = DataManager::GetCatCollectDataList(); cats && !cats->empty()) {
    for (const auto& cat : *cats) {
      // The range is half open, so neighbouring cats do not overlap: with start 10 and target 20,
      // level 19 belongs to this cat and level 20 does not. The search stops at the first match
      // even if its picture is already loaded.
      if (cat->mStartLevel <= ID && ID < cat->mTargetLevel) {
        AddPictureWhenNotLoaded(names, cat->CatPic());
        break;
      }
    }
  }
  return names;
}

std::string ItemData::getItemName() const {
  return StrDictionary::GetDictionaryString(NameID, NameID);
}

const std::vector<std::string>& ResData::GetBundleNames() {
  if (!BundleNames) {
    // Created before the loop so that a row without bundles also keeps its empty list and is not
    // scanned again.
    BundleNames.emplace();
    for (const std::string* name :
         {&ResBundle1, &ResBundle2, &ResBundle3, &ResBundle4, &ResBundle5, &ResBundle6, &ResBundle7,
          &ResBundle8, &ResBundle9, &ResBundle10}) {
      if (!name->empty()) BundleNames->push_back(*name);
    }
  }
  return *BundleNames;
}

}  // namespace game
