#pragma once
// The collection album's model: collect state per item and cat, the count of collected
// entries, the chain of reward boxes and the cat being earned, and the album's pictures (the
// built-in atlas and the atlases downloaded the first time the album opens). Its state lives
// in the save file "LevelCacheData/Collect/CollectSaveData" and three store keys.
//
// Contents: launch; finds and cats; the box chain; seen marks; pictures; the save.
//
// Item and cat IDs share one state map, so the two tables must not share an ID (a clash is
// logged at launch). A box table that is empty, or a "NextID" naming no row, ends the chain:
// nothing is due and no red dot shows.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resettable.h"
#include "engine/core/routine.h"
#include "engine/data/ordered_map.h"
#include "engine/world/sprite.h"
#include "engine/world/sprite_atlas.h"
#include "foundation/data_reader.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "menu/save_file.h"

namespace game {

// The save file: collect state (1 new, 2 seen) per item or cat ID; state 0 is never stored.
using CollectSaveData = engine::OrderedMap<std::string, int32_t>;

class CollectController : public SingletonScene<CollectController> {
 public:
  // Launch: once at scene start, after the design tables: box chain, states, current cat.
  void PreLoadSaveProgressData();
  // The cat whose level range holds UserInfor::CatLevel, or none.
  void InitCatInfo();

  // Finds and cats. A find of a Find or Match level: a collectible not seen before is
  // recorded (state 1) and counted; gives the box whose target that count has just reached
  // (it need not be the current box), or none.
  std::shared_ptr<CollectBoxData> OnCollect(const ItemData* newitem);
  // After a won cat level has raised UserInfor::CatLevel: true when that reached the current
  // cat's target (the cat is recorded once and the next cat becomes current).
  bool CheckCollectCat();
  // The cat earned over the levels that hold this one, or none; the current cat stays.
  std::shared_ptr<CatCollectData> GetLevelCatData(const CatLevelData& curdata);

  // The box chain. NeedClaimBox: the current box is due; the menu's red dot follows it.
  void CheckCanClaimBox();
  // Moves the chain on after the current box was paid (unchecked: the album's claim only).
  void ClaimBox();
  // The album's claim: when the current box is due, `pay` gets it and the chain moves on in
  // the same call, so the payment and the claim land in one store commit; false (and no
  // payment) when nothing is due.
  bool PayAndClaimBox(const std::function<void(const CollectBoxData&)>& pay);

  // Album lists and seen marks (1 new becomes 2 seen).
  const RowList<ItemData>& GetItemsByType(int32_t type);
  int32_t GetItemState(const std::string& id) const;  // 0 when the entry has no state
  bool ReadItemState(const std::string& id);          // true when a 1 became 2; not saved
  void ReadSingleItem(const std::string& id);
  void ReadAllItems(const std::vector<std::string>& readlist);  // one save when any changed
  bool IsShowNew(const ItemData& item) const;
  bool IsHaveNewByType(int32_t type) const;

  // Pictures by name (items by ID, cats by mPic): the cache, the built-in atlas, then the
  // downloaded atlases; a miss is not cached, so it can succeed once the downloads are in.
  engine::SpritePtr GetSprite(const std::string& spname);
  engine::SpritePtr GetDownloadSprite(const std::string& spriteName) const;
  // Once per run: downloads and loads the atlases flagged for download. A failed download
  // calls back false and asks again after 1 to 1.5 s, without end; a second call while it runs,
  // or after, does nothing. Loaded atlases are held with the controller as owner.
  void LoadDownLoadAtlas(std::function<void(bool)> onComplete);
  void Clear() { SpriteDic = {}; }  // the album closed
  bool isDownloadFinished() const { return isloading == 2; }

  // The save: the whole state map; nothing when it is empty.
  void SaveData();
  std::string CollectCacheDir() { return saveFile.Folder(); }
  std::string SaveFilePath() { return saveFile.Path(); }

  // The menu's collection button shows its red dot; set by the menu (logged once while none).
  static inline engine::Resettable<std::function<void(bool)>> UpdateCollectRedPoint;

  engine::OrderedMap<std::string, engine::SpriteAtlasPtr> downloadedAtlasDic;
  engine::SpriteAtlasPtr CollectAtlas;  // the built-in album atlas, set by the scene
  engine::OrderedMap<std::string, engine::SpritePtr> SpriteDic;
  engine::OrderedMap<int32_t, RowList<ItemData>> AllCollectData;  // collectibles per CollectType
  CollectSaveData SaveCollectDic;
  RowList<CollectBoxData> CollectBoxList;
  RowList<CatCollectData> CatCollectList;
  std::shared_ptr<CatCollectData> curCatCollectData;
  int32_t curSliderNum = 0;
  std::shared_ptr<CollectBoxData> curBoxData;  // none: no box table
  bool IsCompleteBox = false;
  bool NeedClaimBox = false;
  int32_t isloading = 0;  // extra atlases: 0 not started, 1 loading, 2 finished

 protected:
  void Awake() override;

 private:
  std::shared_ptr<CollectBoxData> FindBox(const std::string& id) const;
  std::shared_ptr<CatCollectData> FindCat(const std::string& id) const;
  void CountNewEntry(const std::string& id);
  void WarnSharedIds() const;
  void AskDownload(std::vector<std::string> names, RowList<SpriteAtlasData> rows,
                   std::function<void(bool)> onComplete);
  engine::Routine LoadAtlases(RowList<SpriteAtlasData> rows, std::function<void(bool)> onComplete);

  SaveFile saveFile{"LevelCacheData/Collect", PrefsConstantVar::CollectSaveData};
};

}  // namespace game
