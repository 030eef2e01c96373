#pragma once
// The collection album's model: collect state per item and cat, the count of collected
// entries, the chain of reward boxes and the cat being earned. Its state lives in the save
// file "LevelCacheData/Collect/CollectSaveData" and three store keys.
//
// Built so far: creation, the loading at scene start, finding and the save. Cats, claiming,
// seen marks and pictures come with the album.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/data/ordered_map.h"
#include "foundation/data_reader.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"

namespace game {

// The save file: collect state (1 new, 2 seen) per item or cat ID; state 0 is never stored.
using CollectSaveData = engine::OrderedMap<std::string, int32_t>;

class CollectController : public SingletonScene<CollectController> {
 public:
  // Once at scene start, after the design tables: box chain, states, current cat.
  void PreLoadSaveProgressData();
  // The cat whose level range holds UserInfor::CatLevel, or none.
  void InitCatInfo();
  // Whether the current box is due.
  void CheckCanClaimBox();
  // Writes the whole state map; nothing when it is empty.
  void SaveData();
  // A find of a Find or Match level: a collectible not seen before is recorded (state 1) and
  // counted; gives the box whose target that count has just reached, or none.
  std::shared_ptr<CollectBoxData> OnCollect(const ItemData* newitem);

  // 0 when the entry has no state.
  int32_t GetItemState(const std::string& id) const;
  // The save folder (made on first use) and the save file.
  std::string CollectCacheDir();
  std::string SaveFilePath();

  engine::OrderedMap<int32_t, RowList<ItemData>> AllCollectData;  // collectibles per CollectType
  CollectSaveData SaveCollectDic;
  RowList<CollectBoxData> CollectBoxList;
  RowList<CatCollectData> CatCollectList;
  std::shared_ptr<CatCollectData> curCatCollectData;
  int32_t curSliderNum = 0;
  // None only when the box table is empty.
  std::shared_ptr<CollectBoxData> curBoxData;
  bool IsCompleteBox = false;
  bool NeedClaimBox = false;
  int32_t isloading = 0;

 protected:
  void Awake() override;

 private:
  std::shared_ptr<CollectBoxData> FindBox(const std::string& id) const;
  std::string collectcacheDir;
};

}  // namespace game
