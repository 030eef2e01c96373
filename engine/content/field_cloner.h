#pragma once
// Copies of a component through its field list: a copy starts as a new component and takes
// the listed fields of the original, the way a template fills them, so private working state
// starts fresh. References among the fields (objects, components, lists of them, and those
// inside nested records) move over to the copied tree. Types registered for templates with
// ComponentRegistry::Register<T>() get this cloner too.

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/instantiate.h"
#include "engine/data/fields.h"

namespace engine {

namespace clone_detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {
  using Element = U;
};

template <class M>
void Remap(M& member, const CloneMap& map) {
  if constexpr (IsRef<M>::value) {
    member = map.Remap(member);
  } else if constexpr (IsVector<M>::value) {
    if constexpr (IsRef<typename IsVector<M>::Element>::value ||
                  HasFields<typename IsVector<M>::Element>) {
      for (auto& element : member) Remap(element, map);
    }
  } else if constexpr (HasFields<M>) {
    ForEachField(member, [&](std::string_view, auto& sub) { Remap(sub, map); });
  }
}

}  // namespace clone_detail

template <class T>
void RegisterFieldCloner() {
  if constexpr (std::is_default_constructible_v<T>) {
    Cloning::Cloner cloner;
    cloner.copy = [](const Component& source, GameObject& target) -> Component* {
      T* copy = target.AddComponent<T>();
      if constexpr (HasFields<T>) {
        // Both records list the same fields in the same order.
        std::vector<const void*> from;
        ForEachField(static_cast<const T&>(source),
                     [&](std::string_view, auto& member) { from.push_back(&member); });
        size_t i = 0;
        ForEachField(*copy, [&](std::string_view, auto& member) {
          using M = std::remove_reference_t<decltype(member)>;
          if constexpr (std::is_copy_assignable_v<M>) member = *static_cast<const M*>(from[i]);
          ++i;
        });
      }
      return copy;
    };
    if constexpr (HasFields<T>) {
      cloner.remap = [](Component& copy, const CloneMap& map) {
        ForEachField(static_cast<T&>(copy),
                     [&](std::string_view, auto& member) { clone_detail::Remap(member, map); });
      };
    }
    Cloning::Register(typeid(T), std::move(cloner));
  }
}

}  // namespace engine
