#pragma once
// Rows of the tables that describe the maps and what is found on them. Asset names are stored
// without extension; the getters add it. Derived values are worked out on first use and kept.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/game_define.h"
#include "foundation/table_cells.h"
#include "foundation/table_text.h"

namespace game {

// A classic map; rows of "LevelData" and of "PremiumLevelData".
struct LevelData {
  int32_t ID = 0;
  TableText MapName;
  TableText mDisplayName;  // text key of the shown name
  TableText mMapPic;
  TableText mPicRect;         // thousandths: the part shown in tiles and results
  TableText mMissingPicRect;  // thousandths: the part shown in the missing-item quest
  TableText mMapAsset;
  TableText mSceneAsset;
  TableText mFindItemsAsset;
  TableText mFindDataAsset;
  TableText mMatchItemsAsset;
  TableText mMatchDataAsset;
  TableText mCoinItemsAsset;
  TableText mCoinDataAsset;
  TableText TutorialMatchName;
  int32_t TutorialItemIndex = 0;
  int32_t TutorialMagnifierIndex = 0;
  TableText mFindItemsTutoAsset;  // may be empty
  TableText mFindDataTutoAsset;   // may be empty
  TableText mFindIcon;            // carried by some tables; not read

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("MapName", MapName);
    v("mDisplayName", mDisplayName);
    v("mMapPic", mMapPic);
    v("mPicRect", mPicRect);
    v("mMissingPicRect", mMissingPicRect);
    v("mMapAsset", mMapAsset);
    v("mSceneAsset", mSceneAsset);
    v("mFindItemsAsset", mFindItemsAsset);
    v("mFindDataAsset", mFindDataAsset);
    v("mMatchItemsAsset", mMatchItemsAsset);
    v("mMatchDataAsset", mMatchDataAsset);
    v("mCoinItemsAsset", mCoinItemsAsset);
    v("mCoinDataAsset", mCoinDataAsset);
    v("TutorialMatchName", TutorialMatchName);
    v("TutorialItemIndex", TutorialItemIndex);
    v("TutorialMagnifierIndex", TutorialMagnifierIndex);
    v("mFindItemsTutoAsset", mFindItemsTutoAsset);
    v("mFindDataTutoAsset", mFindDataTutoAsset);
    v("mFindIcon", mFindIcon);
  }

  // Asset names
  std::string MapPic() const { return mMapPic + ".jpg"; }
  std::string MapAsset() const { return mMapAsset + ".prefab"; }
  std::string SceneAsset() const { return mSceneAsset + ".prefab"; }
  std::string FindItemsAsset() const { return mFindItemsAsset + ".prefab"; }
  std::string FindDataAsset() const { return mFindDataAsset + ".json"; }
  std::string MatchItemsAsset() const { return mMatchItemsAsset + ".prefab"; }
  std::string MatchDataAsset() const { return mMatchDataAsset + ".json"; }
  std::string CoinItemsAsset() const { return mCoinItemsAsset + ".prefab"; }
  std::string CoinDataAsset() const { return mCoinDataAsset + ".json"; }
  // The tutorial version; without its own cells, derived from the find assets.
  std::string FindItemsTutoAsset() const;
  std::string FindDataTutoAsset() const;

  // Names of the stored progress: the layout name without a trailing "_A" or "_B", so two
  // variants of a layout share one save. Empty when the layout name is empty or is not a plain
  // file name (the save would land outside its folder), so nothing gets saved.
  std::string SaveFindDataAsset();
  std::string SaveMatchDataAsset();

  // The magnifier's index once the tutorial item is taken out of the list.
  int32_t GetTutorialMagnifierIndex() const;

  PicRect GetPicRect();
  PicRect GetMissingPicRect();

  // What one mode of the map needs, and what all of them need; pictures only when not loaded.
  std::vector<std::string> GetAssetNames(GameType gametype) const;
  std::vector<std::string> GetAllAssetNames() const;

 private:
  std::optional<std::string> mSaveFindDataAsset;
  std::optional<std::string> mSaveMatchDataAsset;
  std::optional<PicRect> mPicSize;
  std::optional<PicRect> mMisPicSize;
};

// A level order.
struct LevelSortData {
  int32_t ID = 0;
  TableText LevelStr;  // level ids joined by "#"

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("LevelStr", LevelStr);
  }

  // The order; none when the cell is empty. Parts that are not integers are skipped.
  const std::vector<int32_t>* GetLevelSort();

 private:
  std::optional<std::vector<int32_t>> mLevelSort;
};

// A level of the cat mode.
struct CatLevelData {
  int32_t ID = 0;
  TableText MapName;
  int32_t mDiff = 0;  // 1: hard
  int32_t mCatTarget = 0;
  TableText mMapPic;
  TableText mPicRect;
  TableText mMapAsset;
  int32_t TutorialItemIndex = 0;
  int32_t TutorialMagnifierIndex = 0;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("MapName", MapName);
    v("mDiff", mDiff);
    v("mCatTarget", mCatTarget);
    v("mMapPic", mMapPic);
    v("mPicRect", mPicRect);
    v("mMapAsset", mMapAsset);
    v("TutorialItemIndex", TutorialItemIndex);
    v("TutorialMagnifierIndex", TutorialMagnifierIndex);
  }

  std::string MapPic() const { return mMapPic + ".jpg"; }
  std::string MapAsset() const { return mMapAsset + ".prefab"; }
  int32_t GetTutorialMagnifierIndex() const;
  PicRect GetPicRect();
  // The map template, the picture when not loaded, and the picture of the cat this level
  // earns when not loaded.
  std::vector<std::string> GetAssetNames() const;

 private:
  std::optional<PicRect> mPicSize;
};

// A cat earned over the cat levels mStartLevel up to but not including mTargetLevel.
struct CatCollectData {
  TableText ID;
  TableText mNameID;
  TableText mDesID;
  TableText mPic;
  int32_t mStartLevel = 0;
  int32_t mTargetLevel = 0;
  TableText NextID;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mNameID", mNameID);
    v("mDesID", mDesID);
    v("mPic", mPic);
    v("mStartLevel", mStartLevel);
    v("mTargetLevel", mTargetLevel);
    v("NextID", NextID);
  }

  std::string CatPic() const { return mPic + ".png"; }
};

// An item that can be rewarded or collected; coins are "1001".
struct ItemData {
  TableText ID;
  int32_t mItemType = 0;
  TableText NameID;
  TableText mIcon;
  int32_t mCollectType = 0;
  TableText mMap;       // text key of the map where a collectible is found
  int32_t mGametype = 0;  // that map's mode for the album's hint

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mItemType", mItemType);
    v("NameID", NameID);
    v("mIcon", mIcon);
    v("mCollectType", mCollectType);
    v("mMap", mMap);
    v("mGametype", mGametype);
  }

  ItemType getItemType() const { return static_cast<ItemType>(mItemType); }
  CollectType getCollectType() const { return static_cast<CollectType>(mCollectType); }
  // The localized name; the key itself when there is no text.
  std::string getItemName() const;
};

// A sprite atlas of the collection album; loaded only when both flags are 1.
struct SpriteAtlasData {
  TableText AtlasName;
  TableText FileName;
  int32_t DownloadFlag = 0;
  int32_t Flag = 0;

  template <class V>
  void Fields(V& v) {
    v("AtlasName", AtlasName);
    v("FileName", FileName);
    v("DownloadFlag", DownloadFlag);
    v("Flag", Flag);
  }

  std::string GetDownloadFileName() const { return FileName + ".spriteatlas"; }
};

// A resource bundle list; no table fills it.
struct ResData {
  TableText ID;
  TableText mPicImage;
  TableText mBundleName;
  std::string ResBundle1, ResBundle2, ResBundle3, ResBundle4, ResBundle5;
  std::string ResBundle6, ResBundle7, ResBundle8, ResBundle9, ResBundle10;

  template <class V>
  void Fields(V& v) {
    v("ID", ID);
    v("mPicImage", mPicImage);
    v("mBundleName", mBundleName);
    v("ResBundle1", ResBundle1);
    v("ResBundle2", ResBundle2);
    v("ResBundle3", ResBundle3);
    v("ResBundle4", ResBundle4);
    v("ResBundle5", ResBundle5);
    v("ResBundle6", ResBundle6);
    v("ResBundle7", ResBundle7);
    v("ResBundle8", ResBundle8);
    v("ResBundle9", ResBundle9);
    v("ResBundle10", ResBundle10);
  }

  // The non-empty bundle names in order.
  const std::vector<std::string>& GetBundleNames();

 private:
  std::optional<std::vector<std::string>> BundleNames;
};

}  // namespace game
