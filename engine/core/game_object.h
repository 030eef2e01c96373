#pragma once
// Scene objects: a tree of named objects, each with a transform and components.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
 public:
  // Makes an active object at the root of the active scene, or under parent. An interface
  // object swaps in its rect transform with AddComponent.
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  int32_t layer() const { return layer_; }
  void SetLayer(int32_t l) { layer_ = l; }
  std::string tag;

  // Active flags: its own, and whether it and all its parents are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform* transform() const { return transform_; }
  Scene* scene() const;

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  // worldPositionStays keeps the world placement (else the local values are kept).
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t index) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int32_t GetSiblingIndex() const;
  void SetSiblingIndex(int32_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  GameObject* root();
  bool IsChildOf(const GameObject* ancestor) const;

  // Finds a descendant by path "a/b/c" of child names (inactive ones included).
  GameObject* Find(const std::string& path) const;
  // Finds a descendant with this name anywhere below, depth first.
  GameObject* FindDeep(const std::string& name) const;
  // Path from the root, "Root/Child/Leaf".
  std::string Path() const;
  // The active object with this name or root-anchored path in any loaded scene.
  static GameObject* FindInScenes(const std::string& nameOrPath);

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Adds an already made component (used by the template loader).
  Component* AddComponentObject(std::unique_ptr<Component> component);

  // Calls the named message on every live component of this object that handles it.
  bool SendMessage(const std::string& method, const std::string& arg = "");
  // The same on this object and every descendant.
  bool BroadcastMessage(const std::string& method, const std::string& arg = "");

 private:
  friend class Runtime;
  friend class Transform;
  friend class Scene;
  explicit GameObject(std::string name);
  void ReplaceTransform(std::unique_ptr<Transform> t);
  void UpdateActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  std::string name_;
  int32_t layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/game_object_inl.h"
