#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A read-only zip file (from disk or from memory). Entry names keep the archive's
// order; folders are left out. Damaged or hostile input gives an error, never a crash.
class ZipArchive {
 public:
  static std::unique_ptr<ZipArchive> OpenFile(const std::string& path,
                                              std::string* error = nullptr);
  static std::unique_ptr<ZipArchive> OpenMemory(std::vector<uint8_t> bytes,
                                                std::string* error = nullptr);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  const std::vector<std::string>& Entries() const { return entries_; }
  bool Has(const std::string& name) const;
  // Uncompressed size, or -1 for no such entry.
  int64_t SizeOf(const std::string& name) const;
  // The entry's bytes; none (with *error) when absent, too large or damaged.
  std::optional<std::vector<uint8_t>> Read(const std::string& name,
                                           std::string* error = nullptr) const;

  // Entries above this size are refused, so a crafted size cannot exhaust memory.
  static constexpr int64_t kMaxEntryBytes = int64_t{256} * 1024 * 1024;

 private:
  ZipArchive() = default;
  bool Load(std::string* error);

  void* zip_ = nullptr;  // zip_t*
  std::vector<uint8_t> memory_;
  std::vector<std::string> entries_;
  std::vector<int64_t> indices_;
};

}  // namespace engine
