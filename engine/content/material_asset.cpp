/*
 * Turns JSON text into a Material. The text is parsed without exceptions, the shader name is
 * settled first because the material is constructed with it, then floats, colours and vectors are
 * checked and set in that order. The first bad value drops the half-filled material and returns
 * null with the error set.
 */
#include "engine/content/material_asset.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

bool Number(const nlohmann::json& j, float* out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // The limit lies below the float maximum of about 3.4e38, so the cast cannot overflow to
  // infinity.
  if (!std::isfinite(v) || std::fabs(v) > 1e30) return false;
  *out = static_cast<float>(v);
  return true;
}

// Three or four numbers: a colour (alpha 1 when left out) or a vector.
bool Numbers(const nlohmann::json& j, size_t minCount, float (&out)[4]) {
  if (!j.is_array() || j.size() < minCount || j.size() > 4) return false;
  for (size_t i = 0; i < j.size(); ++i)
    if (!Number(j[i], &out[i])) return false;
  return true;
}

}  // namespace

std::shared_ptr<Material> ReadMaterial(const std::string& name, const std::string& text,
                                       std::string* error) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "material " + name + " is not a JSON object";
    return nullptr;
  }
  std::string shader = "UI/Default";
  if (auto it = j.find("shader"); it != j.end()) {
    if (!it->is_string()) {
      *error = "material " + name + ": \"shader\" is not text";
      return nullptr;
    }
    shader = it->get<std::string>();
  }
  auto m = std::make_shared<Material>(name, shader);
  // A section that is missing or is not an object gives null and is skipped without an error.
  auto section = [&](const char* key) -> const nlohmann::json* {
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? &*it : nullptr;
  };
  auto bad = [&](const std::string& property) {
    *error = "material " + name + ": bad value for " + property;
    return nullptr;
  };
  if (const auto* floats = section("floats"))
    for (const auto& [key, value] : floats->items()) {
      float f = 0;
      if (!Number(value, &f)) return bad(key);
      m->SetFloat(key, f);
    }
  if (const auto* colors = section("colors"))
    for (const auto& [key, value] : colors->items()) {
      // [0.5, 0, 0] overwrites three entries and becomes (0.5, 0, 0, 1).
      float c[4] = {1, 1, 1, 1};
      if (!Numbers(value, 3, c)) return bad(key);
      m->SetColor(key, Color(c[0], c[1], c[2], c[3]));
    }
  if (const auto* vectors = section("vectors"))
    for (const auto& [key, value] : vectors->items()) {
      float v[4] = {0, 0, 0, 0};
      // With the upper bound of 4 in Numbers this means exactly four, so the zeros never reach the
      // material.
      if (!Numbers(value, 4, v)) return bad(key);
      m->SetVector(key, {v[0], v[1], v[2], v[3]});
    }
  return m;
}

}  // namespace engine
