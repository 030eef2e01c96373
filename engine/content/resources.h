#pragma once

#include <string>

#include "engine/content/asset_bundle.h"

namespace engine {

// Built-in resources: the "Resources" folder of the packaged folder, loaded by path without
// extension ("UI/LoadingPanel", "Textures/jiesuan_newyork", "Data/LevelData"). Templates
// (.prefab), pictures (.png, .jpg), materials (.mat, also registered among the shared
// materials under their path), animator controllers (.controller) and text (.txt, .csv,
// .json, .bytes) are tried in that order. Loaded resources are kept until Runtime::Reset.
class Resources {
 public:
  static LoadedAsset Load(const std::string& path);
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return Load(path).As<T>();
  }
  static void UnloadAll();
};

}  // namespace engine
