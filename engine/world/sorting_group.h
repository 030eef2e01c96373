#pragma once
// Sorts every renderer below its object together, as one unit, at its own layer and order.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/world/sorting_layer.h"

namespace engine {

class GameObject;

class SortingGroup : public Component {
 public:
  int32_t sortingLayerValue() const {
    return SortingLayer::GetLayerValueFromName(sortingLayerName);
  }
  // The nearest active and enabled group on the object or above it, or none.
  static SortingGroup* Enclosing(const GameObject* object);

  std::string sortingLayerName = SortingLayer::kDefault;
  int32_t sortingOrder = 0;
};

// Draw order of a renderer: layer value, then order; compared as a pair.
struct SortKey {
  int32_t layer = 0;
  int32_t order = 0;
  constexpr auto operator<=>(const SortKey&) const = default;
};

}  // namespace engine
