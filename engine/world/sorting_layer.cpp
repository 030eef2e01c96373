/*
 * Keeps one process-wide list of layer names in which a name's position is its draw value, so
 * putting a name in front of others raises their values.
 */
#include "engine/world/sorting_layer.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::string>& List() {
  static std::vector<std::string> layers{SortingLayer::kDefault};
  return layers;
}

}  // namespace

void SortingLayer::Add(const std::string& name) {
  if (!Exists(name)) List().push_back(name);
}

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names)
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  // Names A and B without the default become Default, A, B, so A gets value 1.
  // GetLayerValueFromName relies on this entry for its fallback.
  if (std::find(out.begin(), out.end(), kDefault) == out.end()) out.insert(out.begin(), kDefault);
  List() = std::move(out);
}

const std::vector<std::string>& SortingLayer::Layers() { return List(); }

bool SortingLayer::Exists(const std::string& name) {
  const auto& l = List();
  return std::find(l.begin(), l.end(), name) != l.end();
}

int32_t SortingLayer::GetLayerValueFromName(const std::string& name) {
  const auto& l = List();
  auto it = std::find(l.begin(), l.end(), name);
  if (it == l.end()) it = std::find(l.begin(), l.end(), kDefault);
  return static_cast<int32_t>(it - l.begin());
}

void SortingLayer::Reset() { List() = {kDefault}; }

}  // namespace engine
