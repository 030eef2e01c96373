#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/field_cloner.h"
#include "engine/content/resources.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/data/fields.h"
#include "engine/world/assets.h"

namespace engine {

// While a template is instantiated: its objects by path from the template's root, and
// the references to resolve once every object exists.
class TemplateContext {
 public:
  GameObject* root = nullptr;
  GameObject* Find(const std::string& path) const;  // "" is the root itself
  std::vector<std::function<void()>> pending;
  // When a part of a template is copied (ObjectTemplate::Copy): the part's path in the
  // template, and the live root of the instance it was copied from. Paths inside the part
  // name objects of the copy; any other path names the object of that instance.
  std::string partPath;
  GameObject* instanceRoot = nullptr;
  // The template and the object whose components are being read, for content errors.
  std::string templateName;
  std::string objectPath;
};

// Components made by name from templates. Each folder registers its components in one
// registration function called at start.
class ComponentRegistry {
 public:
  using Factory = std::function<Component*(GameObject&)>;
  using Binder = std::function<void(Component&, const nlohmann::json&, TemplateContext&)>;

  static void Register(const std::string& type, Factory factory, Binder binder = nullptr);
  // A component whose listed fields (the field visitor) are read from the template: numbers,
#include "engine/content/field_cloner.h"
#include "engine/content/resources.h"
  template <class T>
  static void Register(const std::string& type);
  static bool Has(const std::string& type);
  static Component* Create(const std::string& type, GameObject& object,
                           const nlohmann::json& fields, TemplateContext& context);

 private:
  struct Entry {
    Factory factory;
    Binder binder;
  };
  static std::map<std::string, Entry>& Entries();
};

// A scene object tree from JSON:
//   {"name": "Panel", "active": true, "position": [0, 0, 0], "rotation": [0, 0, 0],
//    "scale": [1, 1, 1], "components": [{"type": "Button", "fields": {...}}],
//    "children": [ ...the same... ]}
class ObjectTemplate : public std::enable_shared_from_this<ObjectTemplate> {
 public:
  // None (with a console error) when the text is not such a tree.
  static std::shared_ptr<ObjectTemplate> Parse(const std::string& name, const std::string& text);

  // A copy under parent (or at the scene's root), active or not, named as the template.
  // worldPositionStays keeps the template's placement as world placement under the parent.
  GameObject* Instantiate(bool active, GameObject* parent = nullptr,
                          bool worldPositionStays = false) const;

  // A new copy of an object that a template made (the pooled icons copy their first one):
  // its part of the template built again under parent, as the template placed it, with the
  // original's name and active flag. References inside the part go to the copy's objects,
  // others to the original's instance. None (logged) for an object no template made.
  static GameObject* Copy(const GameObject* original, GameObject* parent);

  std::string name;
  nlohmann::json root;
};

namespace template_detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};

template <class T>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<std::vector<U>> : std::bool_constant<!std::is_same_v<U, bool>> {
  using Element = U;
};

// A number from content as an M: false (member untouched) when it is no number or does not
// fit, so a hostile 1e300 never reaches an integer cast nor becomes an infinite float.
template <class M>
bool NumberAs(const nlohmann::json& value, M* out) {
  if constexpr (std::is_floating_point_v<M>) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<M>::max())) return false;
    *out = static_cast<M>(v);
    return true;
  } else {
    using Limits = std::numeric_limits<M>;
    if (value.is_number_unsigned()) {
      const uint64_t v = value.get<uint64_t>();
      if (v > static_cast<uint64_t>(Limits::max())) return false;
      *out = static_cast<M>(v);
      return true;
    }
    if (value.is_number_integer()) {
      const int64_t v = value.get<int64_t>();
      if (v < static_cast<int64_t>(Limits::min()) ||
          (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(Limits::max())))
        return false;
      *out = static_cast<M>(v);
      return true;
    }
    if (value.is_number_float()) {
      // A float is cut to its whole part, once its range is checked in double.
      const double v = value.get<double>();
      if (!std::isfinite(v) || v < static_cast<double>(Limits::min()) ||
          v >= static_cast<double>(Limits::max()) + 1.0)
        return false;
      *out = static_cast<M>(v);
      return true;
    }
    return false;
  }
}

// Numbers of a fixed-size list of floats; false unless every entry is a number.
template <size_t N>
bool Floats(const nlohmann::json& value, float (&out)[N]) {
  if (!value.is_array() || value.size() != N) return false;
  for (size_t i = 0; i < N; ++i) {
    if (!NumberAs(value[i], &out[i])) return false;
  }
  return true;
}

// A colour written as text: "#RRGGBB" or "#RRGGBBAA" (also "#RGB", "#RGBA" and the colour
// names), read as interface texts read theirs. None, with a console error naming the template
// and the object, when the text is none of these; the field then keeps its default.
std::optional<Color> ColorText(const std::string& text, const TemplateContext& context);

template <class M>
void ReadField(M& member, const nlohmann::json& value, TemplateContext& context) {
  if constexpr (IsVector<M>::value) {
    // Sized first: references inside the elements resolve later, by address.
    if (!value.is_array() || value.size() > 4096) return;
    member.assign(value.size(), typename IsVector<M>::Element{});
    for (size_t i = 0; i < value.size(); ++i) ReadField(member[i], value[i], context);
  } else if constexpr (std::is_same_v<M, bool>) {
    if (value.is_boolean()) member = value.get<bool>();
  } else if constexpr (std::is_arithmetic_v<M>) {
    NumberAs(value, &member);
  } else if constexpr (std::is_enum_v<M>) {
    std::underlying_type_t<M> raw{};
    if (value.is_number_integer() && NumberAs(value, &raw)) member = static_cast<M>(raw);
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (value.is_string()) member = value.get<std::string>();
  } else if constexpr (std::is_same_v<M, Vec3>) {
    float f[3];
    if (Floats(value, f)) member = Vec3(f[0], f[1], f[2]);
  } else if constexpr (std::is_same_v<M, Vec2>) {
    float f[2];
    if (Floats(value, f)) member = Vec2(f[0], f[1]);
  } else if constexpr (std::is_same_v<M, Color> || std::is_same_v<M, Color32>) {
    if (value.is_string()) {
      if (auto c = ColorText(value.get<std::string>(), context)) {
        if constexpr (std::is_same_v<M, Color>) member = *c;
        else member = Color32::FromColor(*c);
      }
      return;
    }
    if constexpr (std::is_same_v<M, Color>) {
      // Three or four numbers (the alpha may be left out).
      if (!value.is_array() || value.size() < 3 || value.size() > 4) return;
      float f[4] = {0, 0, 0, 1};
      for (size_t i = 0; i < value.size(); ++i) {
        if (!NumberAs(value[i], &f[i])) return;
      }
      member = Color(f[0], f[1], f[2], f[3]);
    } else {
      // Three or four channels of 0..255.
      if (!value.is_array() || value.size() < 3 || value.size() > 4) return;
      uint8_t ch[4] = {255, 255, 255, 255};
      for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return;
        const double v = value[i].get<double>();
        if (!(v >= 0 && v <= 255)) return;
        ch[i] = static_cast<uint8_t>(v);
      }
      member = Color32(ch[0], ch[1], ch[2], ch[3]);
    }
  } else if constexpr (std::is_same_v<M, Vec4> || std::is_same_v<M, Rect>) {
    float f[4];
    if (!Floats(value, f)) return;
    if constexpr (std::is_same_v<M, Vec4>) member = Vec4{f[0], f[1], f[2], f[3]};
    if constexpr (std::is_same_v<M, Rect>) member = Rect(f[0], f[1], f[2], f[3]);
  } else if constexpr (std::is_same_v<M, std::shared_ptr<Texture2D>>) {
    if (value.is_string()) member = Assets::Textures().Find(value.get<std::string>());
  } else if constexpr (std::is_same_v<M, SpritePtr>) {
    if (value.is_string()) member = Assets::FindSprite(value.get<std::string>());
  } else if constexpr (std::is_same_v<M, std::shared_ptr<SpriteAtlas>>) {
    if (value.is_string()) member = Assets::Atlases().Find(value.get<std::string>());
  } else if constexpr (std::is_same_v<M, MaterialPtr>) {
    // A registered material, else a built-in one by path.
    if (!value.is_string()) return;
    member = Assets::Materials().Find(value.get<std::string>());
    if (!member) member = Resources::Load<Material>(value.get<std::string>());
  } else if constexpr (IsRef<M>::value) {
    if (!value.is_string()) return;
    using Target = typename IsRef<M>::Target;
    const std::string text = value.get<std::string>();
    context.pending.push_back([&member, text, &context] {
      const size_t colon = text.rfind(':');
      GameObject* object = context.Find(colon == std::string::npos ? text : text.substr(0, colon));
      if (object == nullptr) return;
      if constexpr (std::is_same_v<Target, GameObject>) {
        member = object;
      } else {
        for (const auto& component : object->components()) {
          // A transform replaced by an interface one stays listed until the frame ends.
          if (!component->IsAlive()) continue;
          auto* typed = dynamic_cast<Target*>(component.get());
          if (typed != nullptr &&
              (colon == std::string::npos || component->TypeNameText() == text.substr(colon + 1))) {
            member = typed;
            return;
          }
        }
      }
    });
  } else if constexpr (HasFields<M>) {
    // A nested record (padding, colour blocks): its own fields by name.
    if (!value.is_object()) return;
    ForEachField(member, [&](std::string_view fieldName, auto& sub) {
      auto it = value.find(std::string(fieldName));
      if (it != value.end()) ReadField(sub, *it, context);
    });
  } else if constexpr (requires { member.push_back(std::declval<typename M::value_type>()); }) {
    if (!value.is_array()) return;
    member.clear();
    member.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) ReadField(member[i], value[i], context);
  }
  // Other member kinds are not set from templates.
}

}  // namespace template_detail

template <class T>
void ComponentRegistry::Register(const std::string& type) {
  Register(
      type, [](GameObject& object) -> Component* { return object.AddComponent<T>(); },
      [](Component& component, const nlohmann::json& fields, TemplateContext& context) {
        if constexpr (HasFields<T>) {
          auto& typed = static_cast<T&>(component);
          ForEachField(typed, [&](std::string_view fieldName, auto& member) {
            auto it = fields.find(std::string(fieldName));
            if (it != fields.end()) template_detail::ReadField(member, *it, context);
          });
        }
      });
  RegisterFieldCloner<T>();
}

}  // namespace engine
