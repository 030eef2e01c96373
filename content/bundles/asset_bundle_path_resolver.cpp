/*
 * Builds file paths for bundles and update information under two roots, the packaged folder and
 * the data folder. Paths with a caller's file name go through Join, while the two cache folders
 * are made when asked for and remembered in members. The object constructed last can be reached
 * through the static instance pointer.
 */
#include "content/bundles/asset_bundle_path_resolver.h"

#include "engine/data/files.h"

namespace game {
namespace {

std::string Join(const std::filesystem::path& base, const std::string& path) {
  auto joined = engine::Files::SafeJoin(base, path);
  return joined ? joined->string() : std::string();
}

}  // namespace

AssetBundlePathResolver* AssetBundlePathResolver::instance = nullptr;

AssetBundlePathResolver::AssetBundlePathResolver() { instance = this; }

// Clears the pointer only if it still names this object, so destroying an older resolver leaves a
// newer one reachable.
AssetBundlePathResolver::~AssetBundlePathResolver() {
  if (instance == this) instance = nullptr;
}

std::string AssetBundlePathResolver::GetBundleStreamFile(const std::string& path) const {
  return Join(engine::Files::PackagedFolder() / BundleSaveDirName(), path);
}

std::string AssetBundlePathResolver::GetUpdateInfoStreamFile(const std::string& path) const {
  return Join(engine::Files::PackagedFolder() / UpdateFileSaveDirName(), path);
}

std::string AssetBundlePathResolver::BundleCacheDir() {
  // The data folder can be moved (tests), so the handle follows it.
  const std::string dir = (engine::Files::DataFolder() / BundleSaveDirName()).string();
  // The existence test also brings back a folder that was deleted while its name stayed the same.
  if (dir != bundleCacheDir_ || !engine::Files::Exists(dir)) {
    engine::Files::MakeFolders(dir);
    bundleCacheDir_ = dir;
  }
  return bundleCacheDir_;
}

std::string AssetBundlePathResolver::UpdateFileCacheDir() {
  const std::string dir = (engine::Files::DataFolder() / UpdateFileSaveDirName()).string();
  if (dir != updateFileCacheDir_ || !engine::Files::Exists(dir)) {
    engine::Files::MakeFolders(dir);
    updateFileCacheDir_ = dir;
  }
  return updateFileCacheDir_;
}

std::string AssetBundlePathResolver::BundleCacheFile(const std::string& path) {
  return Join(BundleCacheDir(), path);
}

}  // namespace game
