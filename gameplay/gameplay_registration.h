#pragma once
// Registers the map's bundle classes for templates (and copies of live objects):
//   {"type": "Item", "fields": {"posPoint": "anchor:Transform", "rootPoint": "", "CoinCount": 5}}
//   {"type": "SpecialItem", "fields": {"EffectPos": "fx:Transform", "curAnima": "pic:Animator",
//    "isFlyItem": true, "InfoOffsetVec": [0, 1, 0]}}
//   {"type": "ItemsResInfo", "fields": {"ItemsAtlas": "Map01_FindItems",
//    "NormalMats": ["Map01_FindItems_Mat"], "GrayMats": ["Map01_FindItems_Mat_Gray"],
//    "ItemsList": ["3001", "3002"]}}
//   {"type": "SpecialItemsResInfo", "fields": {... as ItemsResInfo ..., "EffectObj": "fx"}}
//   {"type": "SelectCircleItem", "fields": {"selectCircleObj": "circle",
//    "selectCircleTra": "circle:Transform", "selectSizeObj": "circle/size:Transform"}}

namespace game {

void RegisterGameplayComponents();

}  // namespace game
