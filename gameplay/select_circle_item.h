#pragma once
// One of the Match mode's three selection circles: it holds the first half of a pair the
// player tapped, lifted into the selection layer, and pulses until the pair is completed or
// the item is put back where it came from.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/world/sprite.h"
#include "gameplay/map_level_data.h"

namespace engine {
class Transform;
}

namespace game {

class Item;

// What a circle holds: the item and where it came from.
struct ItemParentInfo {
  engine::Ref<Item> curItem;
  std::string itemName;
  engine::Ref<engine::Transform> parentTra;
  int32_t posIndex = 0;   // among the parent's children
  engine::Vec3 pos{};     // local position
  engine::Vec3 rotate{};  // local Euler angles

  template <class V>
  void Fields(V& v) {
    v("curItem", curItem);
    v("itemName", itemName);
    v("parentTra", parentTra);
    v("posIndex", posIndex);
    v("pos", pos);
    v("rotate", rotate);
  }
};

class SelectCircleItem : public engine::Component {
 public:
  // Idle below the selection layer, hidden, holding nothing.
  void InitInfo(engine::Transform* parenttra);
  // Holds an item (what it held goes back first).
  void SetSelectCircle(Item* curfinditem, const MapItemInfo& iteminfo, engine::SpritePtr itemsp);
  // Puts the held item back; with isRemove the level screen's list cell stops its selection.
  void DisSelectCircle(bool isRemove);
  // The size child scaled to clamp(max(width, height) / maxrate, 1, 1.5) of the icon in
  // pixels; 1 without an icon (logged).
  void SetCircleSize(const MapItemInfo& iteminfo, float maxrate, engine::SpritePtr itemsp);
  // Pulses the transform between its scale and `scaleratio` (0.6 s, back and forth, endless).
  void ScaleAnima(engine::Transform* scaletra, float scaleratio);
  void StopScaleAnima();
  // The pair was completed.
  void FindMatchItem();
  // The map is unloading.
  void UnloadItem();
  bool IsHolding() const { return static_cast<bool>(MatchItem.curItem); }

  // The level screen's list cell of a name stops its selection look (set by the level
  // screen; without it nothing else happens).
  static inline engine::Resettable<std::function<void(const std::string&)>> StopMatchItemAnima;

  engine::Ref<engine::GameObject> selectCircleObj;
  engine::Ref<engine::Transform> selectCircleTra;
  engine::Ref<engine::Transform> selectSizeObj;
  ItemParentInfo MatchItem;
  engine::Ref<engine::Transform> ScaleItemTra;
  engine::Ref<engine::Transform> initPartent;  // the selection layer

  template <class V>
  void Fields(V& v) {
    v("selectCircleObj", selectCircleObj);
    v("selectCircleTra", selectCircleTra);
    v("selectSizeObj", selectSizeObj);
  }

 private:
  // The size scale of an icon: clamp(max(w, h) / maxrate, 1, 1.5); 1 without one (logged).
  float SizeScale(const MapItemInfo& iteminfo, float maxrate, const engine::SpritePtr& itemsp);
};

}  // namespace game
