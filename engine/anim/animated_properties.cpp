/*
 * Maps a component type name and a field name to code that writes a float into that field. A
 * lookup tries the exact setters first, then the appliers, which search a component's own field
 * list. If both fail, the component is tried again under the name of its base kind. The registry
 * is shared by the whole process and fills in its built-in entries on first use.
 */
#include "engine/anim/animated_properties.h"

#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Setters are keyed by type and field together. Appliers are keyed by type alone and decide for
// themselves whether they know the field.
struct Registry {
  std::vector<std::pair<std::string, std::pair<std::string, AnimatedProperties::Setter>>> setters;
  std::vector<std::pair<std::string, AnimatedProperties::Applier>> appliers;
};

using VecGet = Vec3 (Transform::*)() const;
using VecSet = void (Transform::*)(Vec3);

// Adds three setters, one for each axis, named like "localScale.y". The getter and setter are
// member pointers, so one body serves position, scale and angles.
void AddAxes(Registry& r, const std::string& prefix, VecGet get, VecSet set) {
  const char* axes[] = {"x", "y", "z"};
  for (int a = 0; a < 3; ++a) {
    r.setters.push_back(
        {"Transform", {prefix + "." + axes[a], [a, get, set](Component& c, float v) {
                         auto* t = dynamic_cast<Transform*>(&c);
                         if (!t) return;
                         // The transform takes whole vectors only, so the other two axes are read
                         // back and written unchanged. Three curves on x, y and z therefore build
                         // on each other's results.
                         Vec3 value = (t->*get)();
                         (a == 0 ? value.x : a == 1 ? value.y : value.z) = v;
                         (t->*set)(value);
                       }}});
  }
}

// The built-ins are pushed straight into the new registry. Calling Register here would enter this
// function again while its static is still being initialized.
Registry& Get() {
  static Registry* r = [] {
    auto* reg = new Registry();
    AddAxes(*reg, "localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    AddAxes(*reg, "localScale", &Transform::localScale, &Transform::SetLocalScale);
    AddAxes(*reg, "localEulerAngles", &Transform::localEulerAngles,
            &Transform::SetLocalEulerAngles);
    // Builds a setter for one axis of either the size or the anchored position, keeping the other
    // axis as it is.
    auto rect = [reg](const char* name, bool size, int axis) {
      reg->setters.push_back({"RectTransform", {name, [size, axis](Component& c, float v) {
                                                  auto* r = dynamic_cast<RectTransform*>(&c);
                                                  if (!r) return;
                                                  Vec2 value =
                                                      size ? r->sizeDelta() : r->anchoredPosition();
                                                  (axis == 0 ? value.x : value.y) = v;
                                                  if (size)
                                                    r->SetSizeDelta(value);
                                                  else
                                                    r->SetAnchoredPosition(value);
                                                }}});
    };
    rect("anchoredPosition.x", false, 0);
    rect("anchoredPosition.y", false, 1);
    rect("sizeDelta.x", true, 0);
    rect("sizeDelta.y", true, 1);
    const char* channels[] = {"color.r", "color.g", "color.b", "color.a"};
    // The channel number is captured by value, so each setter keeps its own after the loop ends.
    for (int ch = 0; ch < 4; ++ch)
      reg->setters.push_back(
          {"Graphic", {channels[ch], [ch](Component& c, float v) {
                         auto* g = dynamic_cast<Graphic*>(&c);
                         if (!g) return;
                         Color col = g->color();
                         (ch == 0 ? col.r : ch == 1 ? col.g : ch == 2 ? col.b : col.a) = v;
                         g->SetColor(col);
                       }}});
    // The component passed in only leads to its game object, so any component on that object will
    // do; the curve binder passes the transform.
    reg->setters.push_back({"GameObject", {"active", [](Component& c, float v) {
                                             if (c.gameObject())
                                               c.gameObject()->SetActive(v > 0.5f);
                                           }}});
    reg->appliers.push_back({"CanvasGroup", AnimatedProperties::FieldsApplier<CanvasGroup>()});
    return reg;
  }();
  return *r;
}

}  // namespace

void AnimatedProperties::Register(const std::string& typeName, const std::string& field,
                                  Setter setter) {
  auto& r = Get();
  // A second registration of the same type and field replaces the first, including a built-in one,
  // so the list holds no duplicates.
  for (auto& [type, entry] : r.setters)
    if (type == typeName && entry.first == field) {
      entry.second = std::move(setter);
      return;
    }
  r.setters.push_back({typeName, {field, std::move(setter)}});
}

// Appliers are appended without a duplicate check; of several for one type, the earliest that
// accepts the field wins.
void AnimatedProperties::RegisterApplier(const std::string& typeName, Applier applier) {
  Get().appliers.push_back({typeName, std::move(applier)});
}

bool AnimatedProperties::Apply(Component& component, const std::string& typeName,
                               const std::string& field, float value) {
  auto& r = Get();
  // A match ends the search, so a setter hides any applier that knows the same field.
  for (auto& [type, entry] : r.setters)
    if (type == typeName && entry.first == field) {
      entry.second(component, value);
      return true;
    }
  for (auto& [type, applier] : r.appliers)
    if (type == typeName && applier(component, field, value)) return true;
  // An interface transform is a transform too.
  if (typeName != "Transform" && dynamic_cast<Transform*>(&component))
    return Apply(component, "Transform", field, value);
  // Lets a curve that names a derived graphic type use the color fields. The name test stops the
  // retry from repeating itself once the name is already "Graphic".
  if (typeName != "Graphic" && dynamic_cast<Graphic*>(&component))
    return Apply(component, "Graphic", field, value);
  return false;
}

}  // namespace engine
