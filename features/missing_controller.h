#pragma once
// Missing-item quests: every classic find counts toward losing an item of the quest's item set
// on a reached level's map. After the row's number of finds the item set loads (a bundle, in
// the background), an item of it is lost into the current level or, when the last quest used
// that one, another reached level; the level screen shows the quest button and the popup says
// where to look. Tapping the item on its map finds it; the popup then offers the day's reward
// for a video. Each row allows mDayMax finds a day and moves the chain to NextID after as
// many; the day turns at 04:00.
//
// Sections: start and day turn; finds and the quest's steps; links to the level in play and
// the screens; reads; state.
//
// Bad tables never crash the quest: with one reached level the item stays on the current
// one, the name index wraps over a set smaller than the daily cap, names kept from another
// row's set are drawn again when the new set lacks one, and an empty or unknown NextID keeps
// the chain on its last row.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/core/routine.h"
#include "engine/data/date_time.h"
#include "engine/world/sprite.h"
#include "features/save_missing_data.h"
#include "foundation/singleton.h"
#include "foundation/table_rows_modes.h"

namespace game {

// The item set's templates and pictures, read from its bundle's root object.
struct MissingItemSet {
  std::vector<engine::Ref<engine::GameObject>> ItemsList;  // templates, named by item
  std::function<engine::SpritePtr(const std::string&)> GetSprite;
};

// What the quest asks of the level in play, the map and the screens above this folder. The
// game's screens fill it at start; while a link is empty the quest counts finds and saves,
// and the step that needs it is skipped.
struct MissingLinks {
  // Loads the named item-set bundle and answers in a later frame: loaded false when it is not
  // there (asked again a second later), else its main object made inactive (none when the
  // bundle holds no template). Empty: the content bundles are asked.
  std::function<void(const std::string& asset,
                     std::function<void(bool loaded, engine::GameObject* root)> answer)>
      LoadItemSet;
  // The root's ItemsResInfo as an item set; none when the root has none.
  std::function<std::optional<MissingItemSet>(engine::GameObject* root)> ReadItemSet;
  // The id of the classic Find level being played when a quest popup may open over it now
  // (level screen up, nothing in the way, game state InGame); 0 otherwise.
  std::function<int32_t()> PlayingLevel;
  // The level ids of the level numbers 1 to min(UserInfor.Level, MaxLevel).
  std::function<std::vector<int32_t>()> ReachedLevels;
  // MapController.InitMissingItem: places a copy on a hiding spot, returns the spot.
  std::function<int32_t(engine::GameObject* item, int32_t posindex)> PlaceItem;
  // The level screen's quest button slides in.
  std::function<void()> ShowButton;
  // The match popup exists (the quest popup then does not open by itself).
  std::function<bool()> MatchPopExists;
  // UIMissing.ShowUI: the lost view (isFind false) or the found view; onComplete runs when
  // it closes.
  std::function<void(engine::SpritePtr curSp, const SaveMissingData& save,
                     std::shared_ptr<MissingData> row, const std::string& itemName, bool isFind,
                     std::function<void()> onComplete)>
      ShowPanel;
};

class MissingController : public SingletonScene<MissingController> {
 public:
  // Start and day turn.
  // Once at the game scene's start, after the design tables are loaded.
  void PreLoadSaveProgressData();
  // The day turn: next 04:00, counters reset, names kept in order when an item is lost.
  void RefreshInfo();
  // Writes the record, or removes the key when there is none.
  void SaveMissingData();
  engine::TimeSpan GetRemainingTime() const;

  // Finds and the quest's steps.
  // A new find of a classic Find level (not a premium map): counts toward the next lost item.
  void OnAddDeltaNum(int32_t count);
  // A classic Find level starts: a lost item is placed again (in its own level).
  void StartLevel();
  // The lost item was tapped and has flown to the quest button: the found view opens and
  // the find is recorded; `oncomplete` runs when the popup closes (at once when no item is
  // lost).
  void OnFindItem(const std::string& itemname, std::function<void()> oncomplete);
  // The quest button was tapped: the lost view opens.
  void OnClickMissBtn();
  // The picture of an item of the loaded set, or none.
  engine::SpritePtr GetItemSprite(const std::string& itemname) const;
  // Names and level of the quest (a new one when no item is lost), then saved.
  void InitInfo(const std::vector<std::string>& itemNameList, int32_t curlevel);
  void SetPeoPos(int32_t PosIndex);
  // Loads the row's item set unless it is loaded; IsLoadingRes until it has arrived.
  void LoadingRes();

  static inline engine::Resettable<MissingLinks> Links;

  bool IsLocalLoad = false;  // editor flag: the item set is never loaded
  // Read by the level screen.
  std::optional<game::SaveMissingData> curSaveData;
  std::shared_ptr<MissingData> curMissingData;  // the row of curid
  bool IsLoadedRes = false;
  bool IsLoadingRes = false;
  engine::Ref<engine::GameObject> AllItemsObj;  // the instantiated item set (inactive)
  std::optional<MissingItemSet> AllItemsInfo;
  engine::SpritePtr CurSp;  // the lost item's picture
  engine::DateTime NextTime;
  engine::TimeSpan remainingtime;
  bool IsWaiting = false;  // the wait for the day turn runs

 private:
  engine::Routine WaitForNextDay();
  // Loads the set, then loses (or places again) the item in the level in play.
  engine::Routine LoadingItem();
  void LoseItem();
  void StartLoading();
  void OnItemSetLoaded(bool loaded, engine::GameObject* root);
  // The reached levels other than `curlevel`, or `curlevel` itself when there is none.
  int32_t OtherLevel(int32_t curlevel) const;

  bool loadingRoutine_ = false;  // one loading routine at a time
};

}  // namespace game
