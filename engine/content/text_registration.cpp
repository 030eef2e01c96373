/*
 * Reads a template's JSON fields onto a Text. Small readers each return a value or none, and on
 * none the setter is not called, so the text keeps what it had. Int logs a value it refuses, while
 * Float and Bool return none quietly.
 */
#include "engine/content/text_registration.h"

#include <cmath>
#include <optional>

#include "engine/content/object_template.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Both bounds are inclusive. A missing key is normal and gives no message; a wrong type or a value
// outside the bounds does. With bounds 0 to 8, 8 is accepted, while 9 and 4.0 are refused, the
// latter because JSON holds it as a float.
std::optional<int64_t> Int(const nlohmann::json& f, const char* key, int64_t lo, int64_t hi,
                           const GameObject& o) {
  auto it = f.find(key);
  if (it == f.end()) return std::nullopt;
  if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
    Console::Error(std::string("Text field \"") + key + "\" out of range on \"" + o.name() + "\"");
    return std::nullopt;
  }
  return it->get<int64_t>();
}

std::optional<float> Float(const nlohmann::json& f, const char* key) {
  auto it = f.find(key);
  if (it == f.end() || !it->is_number()) return std::nullopt;
  double v = it->get<double>();
  // Tested as a double, before narrowing: 2e6 is refused, and a huge value never reaches the float
  // cast.
  if (!std::isfinite(v) || std::fabs(v) > 1e6) return std::nullopt;
  return static_cast<float>(v);
}

// Only JSON true and false count; 0 and 1 are numbers and give none.
std::optional<bool> Bool(const nlohmann::json& f, const char* key) {
  auto it = f.find(key);
  if (it == f.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// Text goes to the template's colour parser, and an array needs three or four finite numbers. One
// bad channel rejects the whole colour. Channels are not clamped here.
std::optional<Color> ColorField(const nlohmann::json& f, const char* key,
                                const TemplateContext& context) {
  auto it = f.find(key);
  if (it == f.end()) return std::nullopt;
  if (it->is_string()) return template_detail::ColorText(it->get<std::string>(), context);
  if (!it->is_array() || (it->size() != 3 && it->size() != 4)) return std::nullopt;
  // Starting at 1 makes a three-number array opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < it->size(); ++i) {
    if (!(*it)[i].is_number()) return std::nullopt;
    double v = (*it)[i].get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    c[i] = static_cast<float>(v);
  }
  return Color(c[0], c[1], c[2], c[3]);
}

}  // namespace

// The component must be a Text or derived from it, and must already sit on a game object, which is
// dereferenced for the messages. Setters run in the order written here, whatever the order in the
// JSON.
void BindTextFields(Component& c, const nlohmann::json& f, TemplateContext& context) {
  auto& t = static_cast<Text&>(c);
  const GameObject& o = *c.gameObject();
  if (auto it = f.find("text"); it != f.end() && it->is_string()) t.SetText(it->get<std::string>());
  if (auto it = f.find("font"); it != f.end() && it->is_string()) {
    if (auto font = Fonts::Find(it->get<std::string>())) {
      t.SetFont(font);
    } else {
      Console::Error("Font \"" + it->get<std::string>() + "\" not found for \"" + o.name() + "\"");
    }
  }
  if (auto v = Int(f, "fontSize", 0, Font::kMaxPixelSize, o))
    t.SetFontSize(static_cast<int32_t>(*v));
  // The bounds keep the casts to enums below within the values accepted here: a style of 3 is set,
  // 4 is logged and skipped.
  if (auto v = Int(f, "fontStyle", 0, 3, o)) t.SetFontStyle(static_cast<FontStyle>(*v));
  if (auto v = Int(f, "alignment", 0, 8, o)) t.SetAlignment(static_cast<TextAnchor>(*v));
  if (auto v = Float(f, "lineSpacing")) t.SetLineSpacing(*v);
  if (auto v = Bool(f, "richText")) t.SetSupportRichText(*v);
  if (auto v = Bool(f, "bestFit")) t.SetResizeTextForBestFit(*v);
  if (auto v = Int(f, "minSize", 0, Font::kMaxPixelSize, o))
    t.SetResizeTextMinSize(static_cast<int32_t>(*v));
  if (auto v = Int(f, "maxSize", 0, Font::kMaxPixelSize, o))
    t.SetResizeTextMaxSize(static_cast<int32_t>(*v));
  if (auto v = Int(f, "horizontalOverflow", 0, 1, o))
    t.SetHorizontalOverflow(static_cast<HorizontalWrapMode>(*v));
  if (auto v = Int(f, "verticalOverflow", 0, 1, o))
    t.SetVerticalOverflow(static_cast<VerticalWrapMode>(*v));
  if (auto v = ColorField(f, "color", context)) t.SetColor(*v);
  if (auto v = Bool(f, "raycastTarget")) t.raycastTarget = *v;
}

// Text has its own binder because its template keys, such as "minSize", go through setters.
void RegisterTextComponents() {
  ComponentRegistry::Register(
      "Text", [](GameObject& o) -> Component* { return o.AddComponent<Text>(); }, BindTextFields);
  RegisterFieldCloner<Text>();
}

}  // namespace engine
