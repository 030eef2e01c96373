#include "engine/core/instantiate.h"

#include <map>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

std::map<std::type_index, Cloning::Cloner>& Cloners() {
  static std::map<std::type_index, Cloning::Cloner> cloners;
  return cloners;
}

struct Copied {
  Component* copy;
  const Cloning::Cloner* cloner;
};

GameObject* CopyTree(const GameObject& original, GameObject* parent, CloneMap& map,
                     std::vector<Copied>& components,
                     std::vector<std::pair<GameObject*, bool>>& activeFlags) {
  GameObject* copy = GameObject::Create(original.name(), parent);
  // Inactive while it fills, so no hook sees a half-made copy.
  copy->SetActive(false);
  activeFlags.emplace_back(copy, original.activeSelf());
  copy->SetLayer(original.layer());
  copy->tag = original.tag;
  // A transform of its own kind (an interface object's rect transform) is made by the cloner
  // registered for it, which replaces the plain one; the placement is then copied as for any
  // other, so the copy keeps its rectangle and the layout it sits in.
  const Transform& placement = *original.transform();
  if (typeid(placement) != typeid(Transform)) {
    auto it = Cloners().find(std::type_index(typeid(placement)));
    if (it == Cloners().end())
      Console::Error("Instantiate " + original.name() + ": " + placement.TypeNameText() +
                     " cannot be copied; the copy keeps a plain transform");
    else
      it->second.copy(placement, *copy);
  }
  copy->transform()->CopyPlacementFrom(placement);
  map.Add(&original, copy);
  map.Add(original.transform(), copy->transform());
  for (const auto& component : original.components()) {
    if (component.get() == original.transform() || !component->IsAlive()) continue;
    auto it = Cloners().find(std::type_index(typeid(*component)));
    if (it == Cloners().end()) {
      Console::Error("Instantiate " + original.name() + ": " + component->TypeNameText() +
                     " cannot be copied; the copy goes without it");
      continue;
    }
    Component* made = it->second.copy(*component, *copy);
    if (made == nullptr) continue;
    made->SetEnabled(component->enabled());
    map.Add(component.get(), made);
    components.push_back({made, &it->second});
  }
  for (const auto& child : original.children()) {
    if (child->IsAlive()) CopyTree(*child, copy, map, components, activeFlags);
  }
  return copy;
}

}  // namespace

void Cloning::Register(std::type_index type, Cloner cloner) { Cloners()[type] = std::move(cloner); }

bool Cloning::Has(std::type_index type) { return Cloners().count(type) > 0; }

GameObject* Cloning::Instantiate(const GameObject& original, GameObject* parent,
                                 bool worldPositionStays) {
  Runtime& rt = Runtime::Get();
  rt.BeginBatch();
  CloneMap map;
  std::vector<Copied> components;
  std::vector<std::pair<GameObject*, bool>> activeFlags;
  GameObject* copy = CopyTree(original, nullptr, map, components, activeFlags);
  for (const Copied& c : components)
    if (c.cloner->remap) c.cloner->remap(*c.copy, map);
  for (size_t i = 1; i < activeFlags.size(); ++i)
    activeFlags[i].first->SetActive(activeFlags[i].second);
  if (worldPositionStays) {
    // At the root the local values are the world ones: take the original's world placement.
    copy->transform()->SetPosition(original.transform()->position());
    copy->transform()->SetEulerAngles(original.transform()->eulerAngles());
    copy->transform()->SetLocalScale(original.transform()->lossyScale());
  }
  if (parent != nullptr) copy->SetParent(parent, worldPositionStays);
  copy->SetActive(activeFlags.front().second);
  rt.EndBatch();
  return copy;
}

}  // namespace engine
