#pragma once
// dynamic_cast for the interface's hot loops: whether a component's class converts to T is
// remembered per class, so the common failing casts cost a look-up in a short table instead
// of a walk over the class hierarchy. For one most-derived class the T part always sits at
// the same offset from the Component part, so a known class converts by that offset.

#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  struct Known {
    const std::type_info* type;
    bool converts;
    std::ptrdiff_t offset;
  };
  static std::vector<Known> known;  // few classes meet any one interface
  static size_t last = 0;
  const std::type_info* type = &typeid(*c);
  int found = -1;
  if (last < known.size() && known[last].type == type) {
    found = static_cast<int>(last);
  } else {
    for (size_t i = 0; i < known.size(); ++i)
      if (known[i].type == type) {
        found = static_cast<int>(i);
        last = i;
        break;
      }
  }
  if (found >= 0) {
    const Known& k = known[static_cast<size_t>(found)];
    if (!k.converts) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset);
  }
  T* t = dynamic_cast<T*>(c);
  known.push_back(
      {type, t != nullptr, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0});
  return t;
}

}  // namespace engine
