/*
 * Builds and maintains the object tree: creation, reparenting, sibling order, active state,
 * lookups and message delivery. A parent owns its children and a scene owns its roots through
 * lists of unique pointers, so moving an object means moving that pointer between lists. Each
 * object caches whether it is active in the hierarchy and mirrors the flag into its components;
 * creation, SetActive and SetParent keep both current. Hooks run in the middle of these operations
 * and may change the tree, which is why the links and flags are settled before the hooks are
 * called.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_internal.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  components_.reserve(4);  // a transform and a few more: one allocation, not three
}

GameObject::~GameObject() {
  // Children first, so nothing points at a freed parent while it goes.
  children_.clear();
  components_.clear();
}

// A parent that is no longer alive counts as none, so the object becomes a root instead. Either
// way it is linked and its active flag set before the transform is added, because adding a
// component copies that flag and notifies the runtime.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject* g = owned.get();
  if (parent && parent->IsAlive()) {
    g->parent_ = parent;
    g->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->children_.push_back(std::move(owned));
  } else {
    Scene* s = RuntimeInternal::SceneForNewRoot();
    g->scene_ = s;
    g->activeInHierarchy_ = true;
    s->roots_.push_back(std::move(owned));
  }
  g->ReplaceTransform(std::make_unique<Transform>());
  if (parent && parent->IsAlive()) {
    for (auto& c : parent->components_)
      if (c->IsAlive()) c->OnTransformChildrenChanged();
  }
  return g;
}

// Gives the object its first transform, or swaps in another kind that takes over the old one's
// placement. transform_ points at the new one before the old is queued for destruction, so the
// object is not left without a live transform.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform* raw = t.get();
  Transform* old = transform_;
  if (old) raw->CopyPlacementFrom(*old);
  transform_ = raw;
  AddComponentObject(std::move(t));
  if (!old) return;
  // The old transform only ever held placement; it goes at the end of the frame.
  Runtime::Get().Destroy(old);
  auto it =
      std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == old; });
  // Keep the live transform where the old one stood.
  std::rotate(it + 1, components_.end() - 1, components_.end());
}

Component* GameObject::AddComponentObject(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->objectActive_ = activeInHierarchy_;
  components_.push_back(std::move(component));
  // Comes last, so the runtime sees a component that already has its owner, its active flag and
  // its place in the list.
  RuntimeInternal::OnComponentAdded(c);
  return c;
}

Scene* GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

// Under an inactive parent only the object's own flag changes; the update then finds the same
// hierarchy state and runs no hooks.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && IsAlive();
  // Stops the descent too: if the state here is unchanged, nothing below can change because of it.
  // A child switched off by its own flag therefore stays off when its parent is turned on.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // All mirrored flags change before the first hook runs, so a hook that looks at a sibling
  // component sees the new state.
  for (auto& c : components_) c->objectActive_ = now;
  // Index loops: hooks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->IsAlive()) continue;
    if (now)
      RuntimeInternal::ActivateComponent(c);
    else
      RuntimeInternal::DeactivateComponent(c);
    if (activeInHierarchy_ != now) return;  // a hook flipped us back; it already recursed
  }
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) {
    Console::Error("SetParent: an object cannot become a child of its own descendant");
    return;
  }
  // World values are read before relinking, while the old chain of parents still defines them.
  Vec3 worldPos = transform_->position();
  Vec3 worldEuler = transform_->eulerAngles();
  Vec3 worldScale = transform_->lossyScale();

  std::unique_ptr<GameObject> self;
  GameObject* oldParent = parent_;
  // Moves ownership out before erasing the emptied slot; erasing the slot with its pointer still
  // inside would free this object.
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) {
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == this; });
    if (it != v.end()) {
      self = std::move(*it);
      v.erase(it);
    }
  };
  Scene* oldScene = scene();
  if (parent_)
    take(parent_->children_);
  else if (scene_)
    take(scene_->roots_);
  if (!self) return;
  if (newParent) {
    parent_ = newParent;
    scene_ = nullptr;
    newParent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    scene_ = oldScene ? oldScene : RuntimeInternal::SceneForNewRoot();
    scene_->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    Transform* pt = newParent ? newParent->transform_ : nullptr;
    Vec3 ps = pt ? pt->lossyScale() : Vec3::One();
    Vec3 pe = pt ? pt->eulerAngles() : Vec3{};
    transform_->localEuler_ = worldEuler - pe;
    // World scale divided by the parent's, per axis: 6 under a parent of 2 gives a local 3. An
    // axis where the parent's scale is 0 gets 0 instead of a division by zero.
    transform_->localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0,
                               ps.y != 0 ? worldScale.y / ps.y : 0,
                               ps.z != 0 ? worldScale.z / ps.z : 0};
    transform_->localPosition_ = pt ? pt->InverseTransformPoint(worldPos) : worldPos;
  }
  // The new parent may be active where the old one was not, or the reverse, so the state is
  // recomputed and enable or disable hooks run before the parent-changed hooks below.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  // Tells the living components of this object and of all its descendants, using an explicit stack
  // instead of recursion, since a new ancestor affects the whole subtree.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < g->components_.size(); ++i)
      if (g->components_[i]->IsAlive()) g->components_[i]->OnTransformParentChanged();
    for (auto& ch : g->children_) stack.push_back(ch.get());
  }
  transform_->OnPlacementChanged();
  for (GameObject* p : {oldParent, newParent})
    if (p)
      for (size_t i = 0; i < p->components_.size(); ++i)
        if (p->components_[i]->IsAlive()) p->components_[i]->OnTransformChildrenChanged();
}

GameObject* GameObject::GetChild(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

int32_t GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int32_t>(i);
  return 0;
}

// The index is the final position, clamped to the list. Moving A to 2 in [A, B, C, D] erases it
// first, leaving [B, C, D], then inserts it at 2 to give [B, C, A, D]. Negative values mean first,
// and INT32_MAX means last.
void GameObject::SetSiblingIndex(int32_t index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list || list->empty()) return;
  int32_t from = GetSiblingIndex();
  int32_t last = static_cast<int32_t>(list->size()) - 1;
  int32_t to = std::clamp(index, 0, last);
  if (from == to) return;
  auto self = std::move((*list)[static_cast<size_t>(from)]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(self));
  if (parent_)
    for (size_t i = 0; i < parent_->components_.size(); ++i)
      if (parent_->components_[i]->IsAlive()) parent_->components_[i]->OnTransformChildrenChanged();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

// The walk starts at the object itself, so an object counts as a child of itself.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g == ancestor) return true;
  return false;
}

// Takes one name per level and skips empty parts, so "a//b/" finds the same object as "a/b". Among
// siblings of equal name the first living one is taken without backtracking. A path with no names
// in it gives null, not this object.
GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* cur = this;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string part =
        path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!part.empty()) {
      const GameObject* next = nullptr;
      for (auto& ch : cur->children_)
        if (ch->IsAlive() && ch->name_ == part) {
          next = ch.get();
          break;
        }
      if (!next) return nullptr;
      cur = next;
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

// A child is tested before its own descendants, and its whole subtree before the next sibling, so
// a deep match under the first child beats a direct second child.
GameObject* GameObject::FindDeep(const std::string& name) const {
  for (auto& ch : children_) {
    if (!ch->IsAlive()) continue;
    if (ch->name_ == name) return ch.get();
    if (auto* f = ch->FindDeep(name)) return f;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

namespace {
GameObject* FindActiveByName(const std::vector<std::unique_ptr<GameObject>>& list,
                             const std::string& name) {
  for (auto& g : list) {
    // Skipping an inactive object skips its subtree as well, since nothing below it can be active
    // in the hierarchy.
    if (!g->IsAlive() || !g->activeInHierarchy()) continue;
    if (g->name() == name) return g.get();
    if (auto* f = FindActiveByName(g->children(), name)) return f;
  }
  return nullptr;
}
}  // namespace

// Searches the active scene, then the persistent one. One leading slash is dropped; a name without
// further slashes matches at any depth, while "Root/A/B" must start at a root. Several roots may
// share that name, and each is tried until one yields an active object.
GameObject* GameObject::FindInScenes(const std::string& nameOrPath) {
  auto& rt = Runtime::Get();
  std::vector<Scene*> scenes;
  if (rt.ActiveScene()) scenes.push_back(rt.ActiveScene());
  if (rt.PersistentScene()) scenes.push_back(rt.PersistentScene());
  std::string path = nameOrPath;
  if (!path.empty() && path[0] == '/') path = path.substr(1);
  size_t slash = path.find('/');
  for (Scene* s : scenes) {
    if (slash == std::string::npos) {
      if (auto* f = FindActiveByName(s->roots(), path)) return f;
      continue;
    }
    std::string rootName = path.substr(0, slash);
    for (auto& r : s->roots())
      if (r->IsAlive() && r->name() == rootName) {
        GameObject* f = r->Find(path.substr(slash + 1));
        // Find also returns inactive objects, so the active state has to be checked here.
        if (f && f->activeInHierarchy()) return f;
      }
  }
  return nullptr;
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
  bool handled = false;
  // Goes on after a component has handled the message, so several can answer. Indexing keeps the
  // loop valid if a handler adds components and the list reallocates.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsAlive() && c->HandleMessage(method, arg)) handled = true;
  }
  return handled;
}

bool GameObject::BroadcastMessage(const std::string& method, const std::string& arg) {
  bool handled = SendMessage(method, arg);
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->IsAlive() && children_[i]->BroadcastMessage(method, arg)) handled = true;
  return handled;
}

}  // namespace engine
