/*
 * Connects the world components to templates and to copying. The binders write optional JSON
 * values onto a component, and a missing key leaves the present value. A sprite or material name
 * is different: its lookup result is assigned even when nothing was found. Copying adds a fresh
 * component to the target and then runs a function that lists the state to carry over.
 */
#include "engine/content/world_registration.h"

#include <cmath>

#include "engine/content/resources.h"
#include "engine/content/object_template.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/instantiate.h"
#include "engine/world/assets.h"
#include "engine/world/box_collider.h"
#include "engine/world/camera.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sprite_renderer.h"

namespace engine {
namespace {

// Shared by the renderer and the group. The order is read as 64 bits and checked before narrowing:
// 3000000000 is above INT32_MAX, so the old order stays instead of wrapping.
void ReadSorting(const nlohmann::json& f, std::string& layer, int32_t& order) {
  if (auto it = f.find("sortingLayerName"); it != f.end() && it->is_string())
    layer = it->get<std::string>();
  if (auto it = f.find("sortingOrder"); it != f.end() && it->is_number_integer()) {
    int64_t v = it->get<int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) order = static_cast<int32_t>(v);
  }
}

void ReadFlag(const nlohmann::json& f, const char* key, bool& out) {
  if (auto it = f.find(key); it != f.end() && it->is_boolean()) out = it->get<bool>();
}

// Starts with the quote that closes the name the caller has opened, giving: Sprite "coin" not
// found for "Shop".
std::string Where(const Component& c) {
  return "\" not found for \"" + c.gameObject()->name() + "\"";
}

void BindRenderer(Component& c, const nlohmann::json& f, TemplateContext&) {
  auto& r = static_cast<SpriteRenderer&>(c);
  if (auto it = f.find("sprite"); it != f.end() && it->is_string()) {
    // Assigned before the check, so an unknown name clears a sprite set earlier.
    r.sprite = Assets::FindSprite(it->get<std::string>());
    if (!r.sprite) Console::Error("Sprite \"" + it->get<std::string>() + Where(c));
  }
  if (auto it = f.find("material"); it != f.end() && it->is_string()) {
    // A registered material, else a built-in one by path.
    auto m = Assets::Materials().Find(it->get<std::string>());
    if (!m) m = Resources::Load<Material>(it->get<std::string>());
    if (!m) Console::Error("Material \"" + it->get<std::string>() + Where(c));
    // Runs after the error message too, passing null. The check has to come first because the move
    // empties m.
    r.SetSharedMaterial(std::move(m));
  }
  if (auto it = f.find("color");
      it != f.end() && it->is_array() && (it->size() == 3 || it->size() == 4)) {
    // Alpha stays 1 when only three numbers are given.
    float ch[4] = {1, 1, 1, 1};
    bool ok = true;
    for (size_t i = 0; i < it->size(); ++i) {
      // Once false, ok stays false, and the short circuit keeps get<double>() from throwing on a
      // non-number. For [1, "x", 0] it turns false at the second element and the renderer's colour
      // is left unchanged.
      ok = ok && (*it)[i].is_number() && std::isfinite((*it)[i].get<double>());
      if (ok) ch[i] = static_cast<float>((*it)[i].get<double>());
    }
    if (ok) r.color = Color(ch[0], ch[1], ch[2], ch[3]);
  }
  ReadFlag(f, "flipX", r.flipX);
  ReadFlag(f, "flipY", r.flipY);
  ReadSorting(f, r.sortingLayerName, r.sortingOrder);
}

void BindGroup(Component& c, const nlohmann::json& f, TemplateContext&) {
  auto& g = static_cast<SortingGroup&>(c);
  ReadSorting(f, g.sortingLayerName, g.sortingOrder);
}

// A copy that starts as a new component and takes the original's public state.
template <class T>
void RegisterCopy(void (*copyState)(const T&, T&)) {
  // The entry is keyed by T's type id, which is what makes the cast of the source to T valid.
  Cloning::Register(typeid(T), {[copyState](const Component& source, GameObject& target) {
                      T* copy = target.AddComponent<T>();
                      copyState(static_cast<const T&>(source), *copy);
                      return static_cast<Component*>(copy);
                    }});
}

}  // namespace

void RegisterWorldComponents() {
  ComponentRegistry::Register(
      "SpriteRenderer",
      [](GameObject& o) -> Component* { return o.AddComponent<SpriteRenderer>(); }, BindRenderer);
  ComponentRegistry::Register(
      "SortingGroup", [](GameObject& o) -> Component* { return o.AddComponent<SortingGroup>(); },
      BindGroup);
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<Camera>("Camera");
  // The plus turns the lambda into the plain function pointer RegisterCopy takes. A field added to
  // the renderer is copied only if it is listed here.
  RegisterCopy<SpriteRenderer>(+[](const SpriteRenderer& from, SpriteRenderer& to) {
    to.sprite = from.sprite;
    to.color = from.color;
    to.flipX = from.flipX;
    to.flipY = from.flipY;
    to.sortingLayerName = from.sortingLayerName;
    to.sortingOrder = from.sortingOrder;
    to.SetSharedMaterial(from.sharedMaterial());
  });
  // The group has just these two values to carry, the same pair ReadSorting fills.
  RegisterCopy<SortingGroup>(+[](const SortingGroup& from, SortingGroup& to) {
    to.sortingLayerName = from.sortingLayerName;
    to.sortingOrder = from.sortingOrder;
  });
}

}  // namespace engine
