/*
 * Conversions between the placement records, their text forms, and the list of bundles a Find
 * level needs. The two placement constructors mirror each other, so a placement field added to one
 * has to be added to the other or it is lost on the way.
 */
#include "gameplay/level_save_records.h"

#include "engine/data/format.h"
#include "gameplay/map_level_data.h"

namespace game {

std::string SerializableVector3::ToString() const {
  return engine::Format("[{0}, {1}, {2}]", x, y, z);
}

MapPosInfo::MapPosInfo(const MapItemInfo& item)
    : posAndrota(item.posAndrota),
      sortOrder(item.sortOrder),
      IsOnAnima(item.IsOnAnima),
      AnimaPointPath(item.AnimaPointPath) {}

std::string SerializableVector2::ToString() const { return engine::Format("[{0}, {1}]", x, y); }

MapItemInfo::MapItemInfo(const MapPosInfo& pos, std::string name, std::string id)
    : ID(std::move(id)),
      itemName(std::move(name)),
      posAndrota(pos.posAndrota),
      sortOrder(pos.sortOrder),
      IsOnAnima(pos.IsOnAnima),
      AnimaPointPath(pos.AnimaPointPath) {}

LoadLevelInfo::LoadLevelInfo(std::string mapName, std::string mapAsset, std::string sceneAsset,
                             std::string findItemsAsset, std::string findDataAsset)
    : MapName(std::move(mapName)),
      MapAsset(std::move(mapAsset)),
      SceneAsset(std::move(sceneAsset)),
      FindItemsAsset(std::move(findItemsAsset)),
      FindDataAsset(std::move(findDataAsset)) {}

// Built on the first call and kept, so later changes to the asset names are not seen.
// SceneOtherAsset is not a constructor argument and has to be set before that call.
const std::vector<std::string>& LoadLevelInfo::getFindAllBundles() {
  if (!mFindAllAssets) {
    mFindAllAssets = std::vector<std::string>{MapAsset, SceneAsset, FindItemsAsset, FindDataAsset};
    if (!SceneOtherAsset.empty()) mFindAllAssets->push_back(SceneOtherAsset);
  }
  return *mFindAllAssets;
}

}  // namespace game
