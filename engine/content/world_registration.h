#pragma once
// Registers the world components for templates:
//   {"type": "SpriteRenderer", "fields": {"sprite": "name", "color": [1, 1, 1, 1],
//    "flipX": false, "flipY": false, "sortingLayerName": "Default", "sortingOrder": 0,
//    "material": "Materials/ImageGray"}}
//   {"type": "SortingGroup", "fields": {"sortingLayerName": "Items", "sortingOrder": 2}}
// Sprites and materials are found by name among the registered assets; a missing one is a
// console error and leaves the field empty.

namespace engine {

void RegisterWorldComponents();

}  // namespace engine
