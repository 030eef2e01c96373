/*
 * Defines the templates that add components and look them up by type, on one object, down its
 * subtree or up its parents. Lookups use dynamic_cast, so asking for a base class also finds
 * derived components, and they skip components that are no longer alive.
 */
#pragma once
// Template members of GameObject and Component.

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  // A transform replaces the current one instead of joining it, which keeps one live transform per
  // object and carries the placement over.
  if constexpr (std::is_base_of_v<Transform, T>) {
    auto t = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = t.get();
    ReplaceTransform(std::move(t));
    return raw;
  } else {
    return static_cast<T*>(AddComponentObject(std::make_unique<T>(std::forward<Args>(args)...)));
  }
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// Visits this object's components before its children, in list order, so results come out parent
// first. An inactive object ends the search of its branch unless inactive ones are included.
template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive,
                                   bool firstOnly) const {
  if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
  for (auto& c : components_)
    if (c->IsAlive())
      if (auto* t = dynamic_cast<T*>(c.get())) {
        out.push_back(t);
        if (firstOnly) return;
      }
  for (auto& child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    // Each level checks the shared list, so the first match ends the whole recursion.
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

// Starts at this object itself. Inactive ones are passed over rather than ending the climb, as an
// ancestor may still be active.
template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* g = this; g; g = g->parent_) {
    if (!includeInactive && !g->activeInHierarchy_) continue;
    if (auto* t = g->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace engine
