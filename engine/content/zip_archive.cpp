/*
 * Reads zip archives through libzip. OpenFile and OpenMemory each get a handle, store it in the
 * archive and call Load, which lists the entries in two parallel vectors: names and libzip
 * indices. Has, SizeOf and Read search the names in order, and the latter two use the matching
 * index to ask libzip. Failures come back as null, false, -1 or none, with a text where the caller
 * passed an error pointer.
 */
#include "engine/content/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>

namespace engine {
namespace {

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

// The text is copied into a string before zip_error_fini, which frees what zip_error_strerror
// returned.
std::string ZipErrorText(int code) {
  zip_error_t ze;
  zip_error_init_with_code(&ze, code);
  std::string text = zip_error_strerror(&ze);
  zip_error_fini(&ze);
  return text;
}

}  // namespace

// The smallest zip (an empty one) is its 22-byte end record; libzip would take an empty
// file for an empty archive, but for us that is damaged content.
constexpr size_t kMinZipBytes = 22;

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::string& path, std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // ec is tested first: on failure file_size returns the largest possible value, which would pass
  // the length test.
  if (ec || size < kMinZipBytes) {
    SetError(error, "cannot open zip " + path + ": " + (ec ? ec.message() : "too short"));
    return nullptr;
  }
  int code = 0;
  // ZIP_CHECKCONS makes libzip compare the archive's records with each other and refuse to open it
  // when they disagree.
  zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (zip == nullptr) {
    SetError(error, "cannot open zip " + path + ": " + ZipErrorText(code));
    return nullptr;
  }
  // The constructor is private, so make_unique cannot be used.
  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  // Set before Load, so that a failing Load still closes the handle through the destructor.
  archive->zip_ = zip;
  if (!archive->Load(error)) return nullptr;
  return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::OpenMemory(std::vector<uint8_t> bytes, std::string* error) {
  if (bytes.size() < kMinZipBytes) {
    SetError(error, "cannot read zip: too short");
    return nullptr;
  }
  std::unique_ptr<ZipArchive> archive(new ZipArchive());
  // libzip reads from this buffer for as long as the handle is open, so the bytes must be in the
  // member before the source is made and must not change afterwards. The 0 passed below tells
  // libzip not to free them.
  archive->memory_ = std::move(bytes);
  zip_error_t ze;
  zip_error_init(&ze);
  zip_source_t* source =
      zip_source_buffer_create(archive->memory_.empty() ? nullptr : archive->memory_.data(),
                               archive->memory_.size(), 0, &ze);
  if (source == nullptr) {
    SetError(error, std::string("cannot read zip: ") + zip_error_strerror(&ze));
    zip_error_fini(&ze);
    return nullptr;
  }
  zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
  if (zip == nullptr) {
    SetError(error, std::string("cannot read zip: ") + zip_error_strerror(&ze));
    // libzip takes over the source only when opening succeeds; on failure it is still ours to
    // free.
    zip_source_free(source);
    zip_error_fini(&ze);
    return nullptr;
  }
  zip_error_fini(&ze);
  archive->zip_ = zip;
  if (!archive->Load(error)) return nullptr;
  return archive;
}

ZipArchive::~ZipArchive() {
  // Closes without writing anything. The destructor body runs before members are destroyed, so
  // memory_ is still there for libzip.
  if (zip_ != nullptr) zip_discard(static_cast<zip_t*>(zip_));
}

// Needs zip_ to be set, and runs once per archive because it appends. Name and index are pushed
// together, so position k means the same entry in both vectors. For "a/", "a/x.txt", "b.txt" the
// names are "a/x.txt" and "b.txt", and the indices 1 and 2.
bool ZipArchive::Load(std::string* error) {
  zip_t* zip = static_cast<zip_t*>(zip_);
  const zip_int64_t count = zip_get_num_entries(zip, 0);
  if (count < 0) {
    SetError(error, "cannot list zip entries");
    return false;
  }
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (name == nullptr) continue;
    std::string entry(name);
    if (entry.empty() || entry.back() == '/') continue;
    entries_.push_back(std::move(entry));
    indices_.push_back(i);
  }
  return true;
}

bool ZipArchive::Has(const std::string& name) const {
  return std::find(entries_.begin(), entries_.end(), name) != entries_.end();
}

int64_t ZipArchive::SizeOf(const std::string& name) const {
  auto it = std::find(entries_.begin(), entries_.end(), name);
  if (it == entries_.end()) return -1;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(static_cast<zip_t*>(zip_),
                     static_cast<zip_uint64_t>(indices_[it - entries_.begin()]), 0, &st) != 0 ||
      (st.valid & ZIP_STAT_SIZE) == 0) {
    return -1;
  }
  // The cap keeps a size above INT64_MAX from turning negative and looking like a failure.
  return static_cast<int64_t>(std::min<zip_uint64_t>(st.size, INT64_MAX));
}

std::optional<std::vector<uint8_t>> ZipArchive::Read(const std::string& name,
                                                     std::string* error) const {
  auto it = std::find(entries_.begin(), entries_.end(), name);
  if (it == entries_.end()) {
    SetError(error, "no entry " + name);
    return std::nullopt;
  }
  zip_t* zip = static_cast<zip_t*>(zip_);
  const auto index = static_cast<zip_uint64_t>(indices_[it - entries_.begin()]);
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip, index, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
    SetError(error, "cannot read entry " + name);
    return std::nullopt;
  }
  // Checked before the buffer is allocated, since the size is only what the archive claims.
  // Exactly 256 MiB is still accepted.
  if (st.size > static_cast<zip_uint64_t>(kMaxEntryBytes)) {
    SetError(error, "entry too large: " + name);
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(zip, index, 0);
  if (file == nullptr) {
    SetError(error, "cannot open entry " + name + ": " + zip_strerror(zip));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
  zip_uint64_t done = 0;
  // zip_fread may return fewer bytes than asked for, so it is repeated. An early end or an error
  // leaves done short, which is caught below.
  while (done < st.size) {
    const zip_int64_t got = zip_fread(file, bytes.data() + done, st.size - done);
    if (got <= 0) break;
    done += static_cast<zip_uint64_t>(got);
  }
  // One more read checks that the data ends where the header says (and the checksum).
  uint8_t extra = 0;
  // 0 is a proper end, 1 means more data than declared, and -1 is a read error or a loop that
  // stopped early.
  const zip_int64_t tail = done == st.size ? zip_fread(file, &extra, 1) : -1;
  // Copied before zip_fclose, because the text belongs to the open file.
  std::string fileError = zip_file_strerror(file);
  zip_fclose(file);
  if (done != st.size || tail != 0) {
    SetError(error, "damaged entry " + name + ": " + fileError);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace engine
