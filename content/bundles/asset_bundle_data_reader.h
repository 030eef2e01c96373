#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_data.h"

namespace game {

// The bundle dependency index, read from the text form ("ABDT"). Reading checks every
// bound: a malformed file reads as unreadable (Read gives false, the index stays empty)
// and records whose names are not plain relative paths are skipped with one log line.
// Memory follows the input's size (names repeated by the file are held once) and the walks
// are linear in what they list.
class AssetBundleDataReader {
 public:
  virtual ~AssetBundleDataReader() = default;

  virtual bool Read(std::istream& fs);

  // Lookups
  AssetBundleData* GetAssetBundleInfo(const std::string& fullName) const;
  // Exactly this short name (no case folding); empty when unknown.
  std::string GetFullName(const std::string& shortName) const;
  AssetBundleData* GetAssetBundleInfoByShortName(const std::string& shortName) const;
  std::string GetAssetBundleName(const std::string& shortName) const;
  // The record of the short name, then everything it depends on (depth first, each once).
  // The caller gets its own list.
  std::vector<AssetBundleData*> GetAssetAndAllDep(const std::string& shortName) const;
  void Analyze();

  size_t Count() const { return infoMap.size(); }
  std::vector<const AssetBundleData*> Records() const;

  // Inputs above this size are refused unread.
  static constexpr size_t kMaxFileBytes = size_t{64} * 1024 * 1024;

  std::map<std::string, std::unique_ptr<AssetBundleData>> infoMap;
  std::map<std::string, std::string> shortName2FullName;

 protected:
  // Enters a record as both forms do; false when it was skipped as unsafe.
  bool AddRecord(std::unique_ptr<AssetBundleData> data);
  // After the last record: the skipped records' line, then Analyze.
  void Finish();
  void Fail(const std::string& why);

 private:
  size_t skipped_ = 0;
  std::string firstSkipped_;
  void AddDependencies(const AssetBundleData* data, std::vector<AssetBundleData*>& out) const;
};

// The same index, read from the binary form ("ABDB").
class AssetBundleDataBinaryReader : public AssetBundleDataReader {
 public:
  bool Read(std::istream& fs) override;
};

// Reads whichever form the stream holds (nothing when shorter than 5 bytes or without the
// "ABD" magic). None when there is no reader or it could not read the file.
std::unique_ptr<AssetBundleDataReader> ReadDependencyFile(std::istream& fs);

}  // namespace game
