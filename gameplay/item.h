#pragma once
// A tappable hidden object on the map: a copy of an item template, placed by the layout. Its
// pictures are the sprite renderers below it and its tap target the one box collider among
// its children (both found on first use); it can show its gray materials or be tinted as
// found, normal or dark.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/world/box_collider.h"
#include "engine/world/material.h"
#include "engine/world/sprite_renderer.h"

namespace engine {
class Transform;
}

namespace game {

class Item : public engine::Component {
 public:
  // Switches the tap target on (true) or off.
  void SetCollider(bool closeColliser);
  // Each picture's material becomes its "_Gray" twin (or back) when `matDic` has it; a picture
  // without a twin keeps its material. Nothing when already in that state.
  void SetGrayState(const std::map<std::string, engine::MaterialPtr>& matDic, bool isGray);
  // Found: the found colour; not found: the dark colour in dark mode, else white.
  void SetColorState(bool isFind);
  // The hint anchor's world position, or the item's own.
  engine::Vec3 GetPos() const;

  engine::BoxCollider* curBoxCollider();
  const std::vector<engine::Ref<engine::SpriteRenderer>>& Renders();

  engine::Ref<engine::Transform> rootPoint;  // the match circle's mount, or none
  engine::Ref<engine::Transform> posPoint;   // the hint anchor, or none
  int32_t CoinCount = 0;                     // value in Coin mode
  bool IsGray = false;

  template <class V>
  void Fields(V& v) {
    v("rootPoint", rootPoint);
    v("posPoint", posPoint);
    v("CoinCount", CoinCount);
    v("IsGray", IsGray);
  }

 private:
  engine::Ref<engine::BoxCollider> collider_;
  bool colliderLooked_ = false;
  std::vector<engine::Ref<engine::SpriteRenderer>> renders_;
  bool rendersLooked_ = false;
};

}  // namespace game
