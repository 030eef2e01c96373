#pragma once

#include <string>

namespace game {

// Fixed folder and file names of the bundle system. Paths built from record names go
// through the checked join: a name that would leave its folder gives empty text.
class AssetBundlePathResolver {
 public:
  AssetBundlePathResolver();
  virtual ~AssetBundlePathResolver();

  static AssetBundlePathResolver* instance;

  virtual std::string BundleSaveDirName() const { return "AssetBundles"; }
  virtual std::string UpdateFileSaveDirName() const { return "UpdateInfo"; }
  // Packaged folder / "AssetBundles" / path.
  virtual std::string GetBundleStreamFile(const std::string& path) const;
  // Packaged folder / "UpdateInfo" / path.
  virtual std::string GetUpdateInfoStreamFile(const std::string& path) const;
  virtual std::string DependFileName() const { return "updatefilesbin.txt"; }
  virtual std::string DependFileCompareName() const { return "updatefiles.txt"; }
  virtual std::string DependFileNameBundle() const { return "updatefilesbin.txt.ab"; }
  virtual std::string ConfigFileName() const { return "GameConfig.json"; }
  // Data folder / "AssetBundles", made on first request.
  virtual std::string BundleCacheDir();
  // Data folder / "UpdateInfo", made on first request.
  virtual std::string UpdateFileCacheDir();

  // BundleCacheDir() / path, or empty text for a path that is not plain.
  std::string BundleCacheFile(const std::string& path);

 private:
  std::string bundleCacheDir_;
  std::string updateFileCacheDir_;
};

}  // namespace game
