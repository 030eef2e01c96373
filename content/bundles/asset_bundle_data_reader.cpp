/*
 * Builds the bundle index from a stream in text or binary form and answers lookups on it.
 * ReadDependencyFile picks the reader by the fourth byte; each Read loads the whole input, passes
 * its records to AddRecord, then calls Finish, which links dependencies once every record is
 * present. A parse error goes through Fail, which empties both maps, so no partial index survives.
 * Lookups by short name go through shortName2FullName to infoMap, which owns the records; pointers
 * handed out last only as long as their entry there.
 */
#include "content/bundles/asset_bundle_data_reader.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/console.h"
#include "engine/data/parse.h"

namespace game {
namespace {

// Reads at most `limit` bytes; false when the stream holds more.
bool Slurp(std::istream& fs, size_t limit, std::string* out) {
  out->clear();
  char buffer[64 * 1024];
  while (fs) {
    fs.read(buffer, sizeof buffer);
    const auto got = static_cast<size_t>(fs.gcount());
    // Tested before the append, so out never grows past the limit. The final short read ends the
    // loop only after its bytes are appended.
    if (out->size() + got > limit) return false;
    out->append(buffer, got);
  }
  return true;
}

// The whole text must be one number in the range of T: "12 " fails on the trailing space, "+5" on
// the sign, and an overflowing value on the error code.
template <class T>
bool ParseDecimal(std::string_view text, T* value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && ptr == end;
}

// One copy of each name of the text form, however often the file repeats it.
class NamePool {
 public:
  SharedName Get(std::string_view name) {
    auto it = names_.find(name);
    if (it != names_.end()) return it->second;
    SharedName shared{std::string(name)};
    // The key views the heap string that the stored SharedName keeps alive, so it stays valid when
    // the map rehashes. A key viewing a local string would dangle.
    names_.emplace(std::string_view(shared.str()), shared);
    return shared;
  }

 private:
  std::unordered_map<std::string_view, SharedName> names_;
};

// Lines of the text form: LF, CR or CR LF end a line.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The line excludes its ending, and a last line without one is still returned. "a\r\nb" gives a
  // then b, while "a\n\nb" gives an empty line between them, which the text reader takes as the
  // end of the records.
  bool Next(std::string_view* line) {
    if (AtEnd()) return false;
    size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r') ++end;
    *line = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < text_.size() && text_[pos_] == '\r') {
      ++pos_;
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else if (pos_ < text_.size()) {
      ++pos_;
    }
    return true;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Bounded reads of the binary form.
class ByteCursor {
 public:
  explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  size_t Remaining() const { return bytes_.size() - pos_; }
  bool Int32(int32_t* value) {
    uint32_t u = 0;
    if (!Raw(&u, 4)) return false;
    *value = static_cast<int32_t>(u);
    return true;
  }
  bool Int64(int64_t* value) {
    uint64_t u = 0;
    if (!Raw(&u, 8)) return false;
    *value = static_cast<int64_t>(u);
    return true;
  }
  // The length comes first, seven bits a byte with the low group first, and a set top bit means
  // another byte follows. Bytes AC 02 give 0x2C + (2 << 7) = 300. At most five bytes are read.
  bool String(std::string* out) {
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (AtEnd() || shift > 28) return false;  // lengths above 2^35 are not ours
      const auto byte = static_cast<uint8_t>(bytes_[pos_++]);
      length |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) break;
    }
    // Comparing with what is left before assigning keeps a false length from causing a large
    // allocation or a read past the end.
    if (length > Remaining()) return false;
    out->assign(bytes_.data() + pos_, static_cast<size_t>(length));
    pos_ += static_cast<size_t>(length);
    return true;
  }

 private:
  template <class U>
  bool Raw(U* value, size_t n) {
    // Bytes are combined low byte first, whatever the host's byte order. Too few bytes leave both
    // the position and the value untouched.
    if (Remaining() < n) return false;
    U v = 0;
    for (size_t i = 0; i < n; ++i)
      v |= static_cast<U>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += n;
    *value = v;
    return true;
  }
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace

bool AssetBundleDataReader::AddRecord(std::unique_ptr<AssetBundleData> data) {
  // Init fills FolderPathName, which IsSafe then checks; in the other order every record would be
  // refused.
  data->Init();
  if (!data->IsSafe()) {
    if (skipped_++ == 0) firstSkipped_ = data->fullName.substr(0, 100);
    return false;
  }
  // Duplicates are treated differently by the two maps: emplace keeps the first full name given
  // for a short name, while the assignment to infoMap replaces an earlier record of the same full
  // name.
  shortName2FullName.emplace(data->shortName, data->fullName);
  std::string key = data->fullName;
  infoMap[key] = std::move(data);
  return true;
}

// Linking waits until here because a record may depend on one that comes later, and a duplicate
// may still replace a record while reading goes on.
void AssetBundleDataReader::Finish() {
  if (skipped_ > 0) {
    engine::Console::Warning(
        "dependency file: skipped unsafe record " + firstSkipped_ +
        (skipped_ > 1 ? " and " + std::to_string(skipped_ - 1) + " more" : std::string()));
  }
  skipped_ = 0;
  firstSkipped_.clear();
  Analyze();
}

void AssetBundleDataReader::Fail(const std::string& why) {
  skipped_ = 0;
  firstSkipped_.clear();
  engine::Console::Error("dependency file unreadable: " + why);
  infoMap.clear();
  shortName2FullName.clear();
}

bool AssetBundleDataReader::Read(std::istream& fs) {
  std::string text;
  if (!Slurp(fs, kMaxFileBytes, &text)) {
    Fail("too large");
    return false;
  }
  // Six bytes are needed because the two after the magic are skipped without being checked.
  if (text.size() < 6 || text.compare(0, 4, "ABDT") != 0) {
    Fail("no text header");
    return false;
  }
  LineCursor lines(std::string_view(text).substr(6));
  NamePool pool;
  std::string_view line;
  // A record is its asset path, eight fixed lines, depCount dependency lines and one closing line
  // that is ignored. An empty line where a path is expected ends the file normally.
  while (lines.Next(&line) && !line.empty()) {
    auto data = std::make_unique<AssetBundleData>();
    data->assetPath = line;
    std::string_view field[8];
    for (auto& f : field) {
      if (!lines.Next(&f)) {
        Fail("record cut short: " + data->assetPath);
        return false;
      }
    }
    data->typePath = field[0];
    data->fullName = field[1];
    data->shortName = field[2];
    data->md5 = field[3];
    int32_t composite = 0;
    int32_t depCount = 0;
    if (!ParseDecimal(field[4], &data->saveFlag) || !ParseDecimal(field[5], &data->size) ||
        !ParseDecimal(field[6], &composite) || !ParseDecimal(field[7], &depCount) || depCount < 0) {
      Fail("bad number in record " + data->fullName);
      return false;
    }
    data->compositeType = static_cast<AssetBundleExportType>(composite);
    // No space is reserved from depCount, so an exaggerated count fails at the first missing line
    // instead of allocating for it.
    for (int32_t i = 0; i < depCount; ++i) {
      std::string_view dep;
      if (!lines.Next(&dep)) {
        Fail("dependencies cut short: " + data->fullName);
        return false;
      }
      data->dependencies.push_back(pool.Get(dep));
    }
    std::string_view ignored;
    if (!lines.Next(&ignored)) {
      Fail("record cut short: " + data->fullName);
      return false;
    }
    // The result is dropped on purpose: a refused record is counted for Finish to report, and
    // reading goes on with the next one.
    AddRecord(std::move(data));
  }
  Finish();
  return true;
}

bool AssetBundleDataBinaryReader::Read(std::istream& fs) {
  std::string bytes;
  if (!Slurp(fs, kMaxFileBytes, &bytes)) {
    Fail("too large");
    return false;
  }
  if (bytes.size() < 4 || bytes.compare(0, 4, "ABDB") != 0) {
    Fail("no binary header");
    return false;
  }
  ByteCursor in(std::string_view(bytes).substr(4));
  int32_t nameCount = 0;
  // Each name takes at least one byte, which bounds the table by the input.
  if (!in.Int32(&nameCount) || nameCount < 0 || static_cast<size_t>(nameCount) > in.Remaining()) {
    Fail("bad name count");
    return false;
  }
  // Records refer to the table by index and share its names.
  std::vector<SharedName> names(static_cast<size_t>(nameCount));
  for (SharedName& name : names) {
    std::string text;
    if (!in.String(&text)) {
      Fail("name table cut short");
      return false;
    }
    name = SharedName(std::move(text));
  }
  // Gives null for a negative or too large index, so callers can treat it as one more failed read.
  auto nameAt = [&](int32_t index) -> const SharedName* {
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return nullptr;
    return &names[static_cast<size_t>(index)];
  };
  while (!in.AtEnd()) {
    auto data = std::make_unique<AssetBundleData>();
    int32_t fullIndex = 0;
    int32_t composite = 0;
    int32_t depCount = 0;
    const SharedName* fullName = nullptr;
    // The reads run left to right in the order the fields are stored, and the first failure stops
    // the chain. Each dependency index takes four bytes, so with 10 bytes left a depCount above 2
    // is refused before the resize below.
    if (!in.String(&data->assetPath) || !in.String(&data->typePath) || !in.Int32(&fullIndex) ||
        (fullName = nameAt(fullIndex)) == nullptr || !in.String(&data->shortName) ||
        !in.String(&data->md5) || !in.Int32(&data->saveFlag) || !in.Int64(&data->size) ||
        !in.Int32(&composite) || !in.Int32(&depCount) || depCount < 0 ||
        static_cast<size_t>(depCount) > in.Remaining() / 4) {
      Fail("bad or cut-short record after " + std::to_string(infoMap.size()) + " records");
      return false;
    }
    // A name too long to be safe is not copied into every record that names it; the record
    // is skipped below.
    const std::string& full = fullName->str();
    // A cut name keeps 513 characters, one over the limit, so that IsSafe still refuses it.
    // Cutting at 512 could let a shortened name pass.
    data->fullName = full.size() <= AssetBundleData::kMaxPathLength
                         ? full
                         : full.substr(0, AssetBundleData::kMaxPathLength + 1);
    data->compositeType = static_cast<AssetBundleExportType>(composite);
    data->dependencies.resize(static_cast<size_t>(depCount));
    for (SharedName& dep : data->dependencies) {
      int32_t index = 0;
      const SharedName* depName = nullptr;
      if (!in.Int32(&index) || (depName = nameAt(index)) == nullptr) {
        Fail("bad dependency index in " + data->fullName);
        return false;
      }
      // Copies the handle and not the text, which lets Analyze recognise a repeated name by its
      // address.
      dep = *depName;
    }
    AddRecord(std::move(data));
  }
  Finish();
  return true;
}

AssetBundleData* AssetBundleDataReader::GetAssetBundleInfo(const std::string& fullName) const {
  auto it = infoMap.find(fullName);
  return it == infoMap.end() ? nullptr : it->second.get();
}

std::string AssetBundleDataReader::GetFullName(const std::string& shortName) const {
  auto it = shortName2FullName.find(shortName);
  return it == shortName2FullName.end() ? std::string() : it->second;
}

AssetBundleData* AssetBundleDataReader::GetAssetBundleInfoByShortName(
    const std::string& shortName) const {
  // Only the request is folded here; the stored short names are compared as the file gave them.
  const std::string fullName = GetFullName(engine::Lower(shortName));
  return fullName.empty() ? nullptr : GetAssetBundleInfo(fullName);
}

std::string AssetBundleDataReader::GetAssetBundleName(const std::string& shortName) const {
  AssetBundleData* data = GetAssetBundleInfoByShortName(shortName);
  return data == nullptr ? std::string() : data->fullName;
}

std::vector<AssetBundleData*> AssetBundleDataReader::GetAssetAndAllDep(
    const std::string& shortName) const {
  std::vector<AssetBundleData*> out;
  AssetBundleData* data = GetAssetBundleInfoByShortName(shortName);
  if (data == nullptr) return out;
  out.push_back(data);
  AddDependencies(data, out);
  return out;
}

// Depth first, pre-order, each record once: linear in what it lists, with an explicit stack
// so a long chain in a hostile file cannot exhaust the call stack.
void AssetBundleDataReader::AddDependencies(const AssetBundleData* data,
                                            std::vector<AssetBundleData*>& out) const {
  // Seeded with what is already in out, so a cycle leading back to the starting record does not
  // list it twice.
  std::unordered_set<const AssetBundleData*> listed(out.begin(), out.end());
  // Each entry holds a record and the index of its next dependency. If A needs B and C, and B
  // needs D, the list becomes A, B, D, C.
  std::vector<std::pair<const AssetBundleData*, size_t>> stack{{data, 0}};
  while (!stack.empty()) {
    auto& [current, next] = stack.back();
    if (next >= current->dependList.size()) {
      stack.pop_back();
      continue;
    }
    // The index advances before the push below, which may reallocate the stack and invalidate both
    // current and next.
    AssetBundleData* dep = current->dependList[next++];
    if (dep == nullptr || !listed.insert(dep).second) continue;
    out.push_back(dep);
    stack.emplace_back(dep, 0);
  }
}

// Resolving a record needs only lookups, so every record is resolved once in turn; a cycle
// resolves like any other link. Names are shared, so each is looked up once.
void AssetBundleDataReader::Analyze() {
  // Keyed by the address of the shared text, so a repeated name costs a pointer hash and not
  // another string search. Equal names held separately would just be looked up again.
  std::unordered_map<const std::string*, AssetBundleData*> resolved;
  for (auto& [name, data] : infoMap) {
    if (data->isAnalyzed) continue;
    data->isAnalyzed = true;
    // Keeps dependList parallel to dependencies: a name without a record leaves a null in its
    // slot, which AddDependencies skips.
    data->dependList.assign(data->dependencies.size(), nullptr);
    for (size_t i = 0; i < data->dependencies.size(); ++i) {
      const std::string& dep = data->dependencies[i];
      auto [it, added] = resolved.try_emplace(&dep, nullptr);
      if (added) it->second = GetAssetBundleInfo(dep);
      data->dependList[i] = it->second;
    }
  }
}

// The records come in ascending order of full name, the map's order, and not in file order.
std::vector<const AssetBundleData*> AssetBundleDataReader::Records() const {
  std::vector<const AssetBundleData*> out;
  for (const auto& [name, data] : infoMap) out.push_back(data.get());
  return out;
}

std::unique_ptr<AssetBundleDataReader> ReadDependencyFile(std::istream& fs) {
  char magic[5] = {0};
  fs.read(magic, 5);
  if (fs.gcount() < 5 || magic[0] != 'A' || magic[1] != 'B' || magic[2] != 'D') return nullptr;
  // Each reader checks the header again from the start, so the stream has to be seekable.
  fs.clear();
  fs.seekg(0);
  std::unique_ptr<AssetBundleDataReader> reader;
  // Any fourth byte other than T goes to the binary reader, whose own header check refuses all but
  // B.
  if (magic[3] == 'T') {
    reader = std::make_unique<AssetBundleDataReader>();
  } else {
    reader = std::make_unique<AssetBundleDataBinaryReader>();
  }
  if (!reader->Read(fs)) return nullptr;
  return reader;
}

}  // namespace game
