#pragma once
// Fields that animation curves can drive, by component type name and field name.
//
// Built in: "Transform" with "localPosition.x" (y, z), "localScale.x" (y, z),
// "localEulerAngles.x" (y, z); "RectTransform" with "anchoredPosition.x" (y) and
// "sizeDelta.x" (y); "Graphic" (any image or text) with "color.r" (g, b, a); "CanvasGroup"
// with "alpha"; "GameObject" with "active" (above 0.5 is active). A rect transform also takes
// the transform fields, and every graphic the graphic fields.
// A component kind adds its own with Register, or all its numeric and bool fields at once
// with RegisterFields<T>() when it lists them through `template <class V> void Fields(V& v)`.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/type_name.h"

namespace engine {

class AnimatedProperties {
 public:
  using Setter = std::function<void(Component&, float)>;
  // Writes `field` when the component has it; false when it does not.
  using Applier = std::function<bool(Component&, const std::string& field, float)>;

  static void Register(const std::string& typeName, const std::string& field, Setter setter);
  static void RegisterApplier(const std::string& typeName, Applier applier);
  template <class T>
  static void RegisterFields(const std::string& typeName = TypeName<T>());
  template <class T>
  static Applier FieldsApplier();

  // Writes the value; false when the type has no such field.
  static bool Apply(Component& component, const std::string& typeName, const std::string& field,
                    float value);
};

template <class T>
void AnimatedProperties::RegisterFields(const std::string& typeName) {
  RegisterApplier(typeName, FieldsApplier<T>());
}

template <class T>
AnimatedProperties::Applier AnimatedProperties::FieldsApplier() {
  return [](Component& c, const std::string& field, float value) {
    auto* t = dynamic_cast<T*>(&c);
    if (!t) return false;
    bool done = false;
    auto visit = [&](std::string_view name, auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      if (done || name != field) return;
      if constexpr (std::is_same_v<M, bool>) {
        member = value > 0.5f;
        done = true;
      } else if constexpr (std::is_arithmetic_v<M>) {
        member = static_cast<M>(value);
        done = true;
      }
    };
    t->Fields(visit);
    return done;
  };
}

}  // namespace engine
