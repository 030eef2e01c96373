#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tools {

// One record of the bundle dependency file, as the packer writes it.
struct PackedRecord {
  std::string assetPath;
  std::string typePath;
  std::string fullName;
  std::string shortName;
  std::string md5;
  int32_t saveFlag = 0;  // above 0: fetched on demand
  int64_t size = 0;
  int32_t compositeType = 1;              // Asset 1, Root 2, RootAsset 3, Standalone 4
  std::vector<std::string> dependencies;  // full names
  std::string folderPathName;
};

enum class DepForm { Text, Binary };

// Encoders of the dependency file: text ("ABDT") and binary ("ABDB").
std::string WriteDepText(const std::vector<PackedRecord>& records);
std::vector<uint8_t> WriteDepBinary(const std::vector<PackedRecord>& records);

// Bundle names: '/', '\' to '.', ' ' to '_', lower case.
std::string ConvertToABName(const std::string& assetPath);
// The bundle's relative file path from its names (folder part of assetPath, then fullName).
std::string FolderPathNameOf(const std::string& fullName, const std::string& shortName,
                             const std::string& assetPath);

// Writes a zip with these entries in this order (fixed times, so packing is repeatable).
bool WriteZip(const std::string& path,
              const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
              std::string* error);

struct PackOptions {
  std::string assetsDir;    // holds bundles.json, Resources/, Packaged/, Server/
  std::string packagedDir;  // written afresh
  std::string serverDir;    // optional: a content server root written afresh
  DepForm depForm = DepForm::Binary;
  // Optional: drawn content (the art tool's output); a bundle asset missing from assetsDir is
  // looked up here, and the bundles its "generated.json" lists are packed after the manifest's.
  std::string generatedDir;
};

struct PackResult {
  std::vector<PackedRecord> records;
  std::string dataVersion;        // of the packaged folder
  std::string serverDataVersion;  // of the server tree (the manifest's "server", else the same)
};

// Packs assets into bundles, the dependency bundle and the packaged folder.
bool PackContent(const PackOptions& options, PackResult* result, std::string* error);

}  // namespace tools
