#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// A bundle name held once however many records name it: a dependency file of a megabyte can
// name one long name a million times, and copies would ask for gigabytes. Reads as the text.
class SharedName {
 public:
  SharedName();
  explicit SharedName(std::string name);
  operator const std::string&() const { return *name_; }
  const std::string& str() const { return *name_; }
  bool SameAs(const SharedName& other) const { return name_ == other.name_; }
  friend bool operator==(const SharedName& a, const SharedName& b) { return a.str() == b.str(); }
  friend bool operator==(const SharedName& a, const std::string& b) { return a.str() == b; }

 private:
  std::shared_ptr<const std::string> name_;
};

enum class AssetBundleExportType : int32_t { Asset = 1, Root = 2, RootAsset = 3, Standalone = 4 };

// One record of the bundle dependency file.
struct AssetBundleData {
  std::string shortName;  // lower case; requests are lower-cased before the lookup
  std::string fullName;   // the index key and the bundle file's name
  std::string md5;
  std::string assetPath;
  std::string typePath;
  AssetBundleExportType compositeType = AssetBundleExportType::Asset;
  std::vector<SharedName> dependencies;  // full names, file order
  int32_t saveFlag = 0;                  // above 0: fetched on demand
  int64_t size = 0;
  bool isAnalyzed = false;
  std::vector<AssetBundleData*> dependList;  // records of `dependencies`; none for unknown names
  std::string FolderPathName;                // relative file path on the server and locally

  bool IsNeedDownload() const { return saveFlag > 0; }
  void Init();
  // The folder part of FolderPathName; empty when there is none.
  std::string GetMidFolderName() const;

  static constexpr size_t kMaxPathLength = 512;
  // Whether a name read from outside is a plain relative path (no absolute path, empty,
  // "." or ".." segment, back-slash, ':' or control character, and not too long).
  static bool IsPlainRelativePath(const std::string& path);
  // The record may be indexed: its names and its FolderPathName are plain relative paths.
  bool IsSafe() const;
};

}  // namespace game
