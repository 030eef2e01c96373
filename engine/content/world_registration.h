#pragma once
// Registers the world components for templates:
//   {"type": "SpriteRenderer", "fields": {"sprite": "name", "color": [1, 1, 1, 1],
//    "flipX": false, "flipY": false, "sortingLayerName": "Default", "sortingOrder": 0,
//    "material": "Materials/ImageGray"}}
//   {"type": "SortingGroup", "fields": {"sortingLayerName": "Items", "sortingOrder": 2}}
//   {"type": "BoxCollider", "fields": {"center": [0, 0, 0], "size": [1, 1, 1]}}
//   {"type": "Camera", "fields": {"orthographicSize": 9, "clearFlags": 3, "depth": 1,
//    "backgroundColor": [0, 0, 0, 1], "cullingMask": -1}}
// Sprites and materials are found by name among the registered assets (a material also among
// the built-in ones); a missing one is a console error and leaves the field empty. Live objects
// with these components can be copied (engine/core/instantiate.h).

namespace engine {

void RegisterWorldComponents();

}  // namespace engine
