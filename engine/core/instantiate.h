#pragma once
// Copies of live scene objects: the whole tree below an object, with its active flags,
// placement and components. A component is copied by the cloner registered for its type; a
// type without one is left out of the copy with a console error, so nothing half-copied runs.
// References a copied component holds to objects or components inside the copied tree are
// moved over to their copies; references to anything outside stay as they are.
//
// The copy is built inside a creation batch and inactive until every component and reference
// is in place; its root then takes the original's own active flag, so a copy of an inactive
// template stays inactive until the caller shows it.

#include <functional>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

// Original objects and components to their copies, while a copy is made.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { copies_[original] = copy; }
  // The copy of an original inside the copied tree, or none.
  Object* Find(const Object* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }
  // A reference moved to the copy when its target was copied.
  template <class T>
  Ref<T> Remap(const Ref<T>& ref) const {
    T* target = ref.Get();
    if (!target) return ref;
    Object* copy = Find(target);
    return copy ? Ref<T>(dynamic_cast<T*>(copy)) : ref;
  }

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

class Cloning {
 public:
  // Adds a copy of `source` to `target` and returns it. References are remapped afterwards by
  // `remap`, once every object of the tree has its copy.
  struct Cloner {
    std::function<Component*(const Component& source, GameObject& target)> copy;
    std::function<void(Component& copy, const CloneMap& map)> remap;  // optional
  };
  static void Register(std::type_index type, Cloner cloner);
  static bool Has(std::type_index type);

  // A copy of original under parent (at the scene root when none). worldPositionStays keeps
  // the original's world placement, else its local values are used under the new parent.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr,
                                 bool worldPositionStays = false);
};

}  // namespace engine
