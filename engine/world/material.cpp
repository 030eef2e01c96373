/*
 * Reads parameters with find rather than operator[], so asking for a missing name does not add it
 * and the Has checks still tell what was set.
 */
#include "engine/world/material.h"

namespace engine {

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::Clear() : it->second;
}

Vec4 Material::GetVector(const std::string& property) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? Vec4{} : it->second;
}

}  // namespace engine
