#pragma once
// The root of an item bundle (also of a cat map and of the built-in pickups): the item
// templates, their icon atlas (icons named as the items, and the area pictures "Area2" to
// "Area4"), and parallel lists of the normal materials and their gray twins ("<name>_Gray").

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/world/material.h"
#include "engine/world/sprite_atlas.h"

namespace game {

class ItemsResInfo : public engine::Component {
 public:
  // Fills both material maps from the lists (nothing when NormalMats is empty); with isgray
  // turns every template gray, so every copy made after starts gray.
  void BeforeInit(bool isgray);

  engine::SpriteAtlasPtr ItemsAtlas;
  std::vector<engine::MaterialPtr> NormalMats;
  std::vector<engine::MaterialPtr> GrayMats;
  std::map<std::string, engine::MaterialPtr> NormalMatDic;
  std::map<std::string, engine::MaterialPtr> GrayMatDic;
  std::vector<engine::Ref<engine::GameObject>> ItemsList;  // the templates, each with an Item

  template <class V>
  void Fields(V& v) {
    v("ItemsAtlas", ItemsAtlas);
    v("NormalMats", NormalMats);
    v("GrayMats", GrayMats);
    v("ItemsList", ItemsList);
  }
};

}  // namespace game
