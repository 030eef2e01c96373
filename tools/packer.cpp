/*
 * Packs a content tree into a packaged folder and, when asked, a content server folder, each with
 * a dependency index that describes the bundles. PackContent drives it: it turns manifest items
 * into bundles, zips each one, records the zip's hash and size in its PackedRecord, and only then
 * writes the index through WriteDepText or WriteDepBinary. The output grows in staging folders
 * beside the targets, and ReplaceFolder swaps them in at the end, so an error before that leaves
 * the earlier output in place. Refusals return false with a message in *error.
 */
#include "tools/packer.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/data/hash.h"
#include "engine/data/parse.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00. The shifts work on
// the unsigned value so that negative numbers keep their bit pattern.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutInt64(std::vector<uint8_t>& out, int64_t value) {
  const auto u = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// The length goes first, seven bits per byte from the low end, with the top bit set while more
// follow: 300 becomes AC 02. The loop tests at its end so that an empty string still writes its
// one zero byte.
void PutString(std::vector<uint8_t>& out, const std::string& text) {
  uint64_t length = text.size();
  do {
    uint8_t byte = length & 0x7F;
    length >>= 7;
    if (length != 0) byte |= 0x80;
    out.push_back(byte);
  } while (length != 0);
  out.insert(out.end(), text.begin(), text.end());
}

bool ReadFile(const fs::path& path, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Our own content must already be a plain relative path; the game checks again.
bool PlainRelative(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  std::stringstream parts(path);
  std::string part;
  // An empty part refuses "a//b", but getline yields nothing after a final slash, so "a/b/"
  // passes.
  while (std::getline(parts, part, '/')) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  // Control characters include the line break, which would split a path over two lines of the text
  // index and shift the fields after it.
  for (unsigned char c : path) {
    if (c < 0x20) return false;
  }
  return true;
}

// The extension is compared in lower case, so ".PNG" counts as a picture too; an extension not
// listed here becomes "TextAsset".
std::string TypeOf(const fs::path& path) {
  const std::string ext = engine::Lower(path.extension().string());
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return "Texture2D";
  if (ext == ".prefab") return "GameObject";
  if (ext == ".spriteatlas") return "SpriteAtlas";
  if (ext == ".wav" || ext == ".ogg") return "AudioClip";
  return "TextAsset";
}

// An unknown name falls through to 1, the same value as the default "Asset" gets.
int32_t CompositeOf(const std::string& name) {
  if (name == "Root") return 2;
  if (name == "RootAsset") return 3;
  if (name == "Standalone") return 4;
  return 1;
}

// Copies a folder's files (sorted, for a repeatable result) into another.
bool CopyTree(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  // A folder that is not there is no error, which makes each source folder of PackContent
  // optional.
  if (!fs::is_directory(from, ec)) return true;
  fs::create_directories(to, ec);
  // Files already present are overwritten, so when two trees bring the same path the later copy
  // wins.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) {
    *error = "cannot copy " + from.string() + ": " + ec.message();
    return false;
  }
  return true;
}

bool ReplaceFolder(const fs::path& staged, const fs::path& target, std::string* error) {
  std::error_code ec;
  // The target has to go first because a rename cannot replace a folder that has content. The
  // error code of the removal is overwritten on the next line; a target that could not be cleared
  // shows up as a failed rename.
  fs::remove_all(target, ec);
  fs::rename(staged, target, ec);
  if (ec) {
    *error = "cannot move " + staged.string() + " to " + target.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// The configuration document the folder ships, if any, must name only data versions that are
// packed beside it ("Base" of the packaged copy is the packaged version; every version of the
// server's copy is on the server).
bool CheckConfigVersions(const fs::path& config, const std::set<std::string>& packed, bool onlyBase,
                         std::string* error) {
  std::error_code ec;
  if (!fs::exists(config, ec)) return true;
  std::ifstream in(config);
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    *error = "bad configuration document " + config.string();
    return false;
  }
  const nlohmann::json versions = doc.value("versionDic", nlohmann::json::object());
  // A "versionDic" that is not an object ends the loop at once and counts as naming no version.
  for (auto it = versions.begin(); versions.is_object() && it != versions.end(); ++it) {
    // In the packaged copy only "Base" has to match; the other keys may name versions that are not
    // packed there.
    if (onlyBase && it.key() != "Base") continue;
    if (!it->is_string() || packed.count(it->get<std::string>()) == 0) {
      *error = config.string() + " names data version " + it->dump() + " for \"" + it.key() +
               "\", which is not packed there";
      return false;
    }
  }
  return true;
}

std::vector<uint8_t> DependencyFile(const std::vector<PackedRecord>& records, DepForm form) {
  if (form == DepForm::Binary) return WriteDepBinary(records);
  const std::string text = WriteDepText(records);
  return {text.begin(), text.end()};
}

}  // namespace

// Fields are told apart by line position alone, so their order is part of the format and no value
// may hold a line break. A record is nine lines, one per dependency and the separator: with two
// dependencies, 12 lines. The count stands before the dependencies so that a reader knows how many
// follow.
std::string WriteDepText(const std::vector<PackedRecord>& records) {
  std::string out = "ABDT1\n";
  for (const PackedRecord& r : records) {
    out += r.assetPath + "\n" + r.typePath + "\n" + r.fullName + "\n" + r.shortName + "\n" + r.md5 +
           "\n" + std::to_string(r.saveFlag) + "\n" + std::to_string(r.size) + "\n" +
           std::to_string(r.compositeType) + "\n" + std::to_string(r.dependencies.size()) + "\n";
    for (const std::string& dep : r.dependencies) out += dep + "\n";
    out += "<\n";  // record separator, read and ignored
  }
  return out;
}

// Full names are stored once in a table and referred to by position, so the file holds a repeated
// dependency as four bytes. The table is gathered in a first pass because it is written ahead of
// the records.
std::vector<uint8_t> WriteDepBinary(const std::vector<PackedRecord>& records) {
  std::vector<std::string> names;
  std::map<std::string, int32_t> index;
  auto nameIndex = [&](const std::string& name) {
    // The size before insertion is the new name's index; for a known name emplace changes nothing
    // and the old index comes back.
    auto [it, added] = index.emplace(name, static_cast<int32_t>(names.size()));
    if (added) names.push_back(name);
    return it->second;
  };
  for (const PackedRecord& r : records) {
    nameIndex(r.fullName);
    for (const std::string& dep : r.dependencies) nameIndex(dep);
  }
  std::vector<uint8_t> out = {'A', 'B', 'D', 'B'};
  PutInt32(out, static_cast<int32_t>(names.size()));
  for (const std::string& name : names) PutString(out, name);
  for (const PackedRecord& r : records) {
    PutString(out, r.assetPath);
    PutString(out, r.typePath);
    PutInt32(out, index.at(r.fullName));
    PutString(out, r.shortName);
    PutString(out, r.md5);
    PutInt32(out, r.saveFlag);
    PutInt64(out, r.size);
    PutInt32(out, r.compositeType);
    PutInt32(out, static_cast<int32_t>(r.dependencies.size()));
    // The first pass entered every dependency, so at() finds them all, even a name that no record
    // carries.
    for (const std::string& dep : r.dependencies) PutInt32(out, index.at(dep));
  }
  return out;
}

// "Assets/Res/My Map.png" becomes "assets.res.my_map.png". Characters are swapped one for one, so
// offsets in the result also fit the path, which FolderPathNameOf builds on.
std::string ConvertToABName(const std::string& assetPath) {
  std::string name = assetPath;
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '.';
    if (c == ' ') c = '_';
  }
  return engine::Lower(name);
}

// Puts the asset's own folder, in its original case, before the bundle file name. For
// "Assets/Res/Maps/M0/m0.png" the full name is "assets.res.maps.m0.m0.png.ab": the dot after "res"
// is p = 10 and the short name starts at q = 19, so 7 characters from 11 give "Maps/M0".
std::string FolderPathNameOf(const std::string& fullName, const std::string& shortName,
                             const std::string& assetPath) {
  std::string file = fullName;
  std::replace(file.begin(), file.end(), '\\', '/');
  // The search starts behind "assets.", the seven characters that PackContent's names begin with,
  // to find the end of the next folder.
  const size_t p = fullName.size() > 7 ? fullName.find('.', 7) : std::string::npos;
  const size_t q = shortName.empty() ? std::string::npos : fullName.rfind(shortName);
  // Below p + 3 no folder lies between the two, and q - p - 2 would be zero or wrap around.
  // "assets.res.m0.png.ab" has p = 10 and q = 11, so the file name is returned alone.
  if (p == std::string::npos || q == std::string::npos || q < p + 3) return file;
  const size_t start = p + 1;
  const size_t length = q - p - 2;
  if (start + length > assetPath.size()) return file;
  return assetPath.substr(start, length) + "/" + file;
}

bool WriteZip(const std::string& path,
              const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries,
              std::string* error) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (zip == nullptr) {
    *error = "cannot create " + path;
    return false;
  }
  for (const auto& [name, bytes] : entries) {
    // libzip does not copy the bytes and reads them only in zip_close, so the entries must stay
    // alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t at =
        source == nullptr ? -1 : zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (at < 0) {
      // zip_file_add takes over the source only when it succeeds; after a failure it is still ours
      // to free.
      if (source != nullptr) zip_source_free(source);
      *error = "cannot add " + name + " to " + path + ": " + zip_strerror(zip);
      zip_discard(zip);
      return false;
    }
    // A fixed time keeps the clock out of the archive; otherwise unchanged content would get a new
    // MD5 on each run.
    zip_file_set_mtime(zip, static_cast<zip_uint64_t>(at), 315532800, 0);  // 1980-01-01
  }
  if (zip_close(zip) != 0) {
    *error = "cannot write " + path + ": " + zip_strerror(zip);
    // A failed zip_close leaves the archive open, so it still has to be discarded. The message is
    // built first because it reads from the archive.
    zip_discard(zip);
    return false;
  }
  return true;
}

// Adds to result->records without clearing them, and the index is written from that list, so pass
// an empty result.
bool PackContent(const PackOptions& options, PackResult* result, std::string* error) {
  const fs::path assets(options.assetsDir);
  const fs::path packaged(options.packagedDir);
  const fs::path stagedPackaged = packaged.string() + ".staging";
  std::error_code ec;
  // An earlier run that failed leaves its staging folder behind; without this its files would end
  // up in the new output.
  fs::remove_all(stagedPackaged, ec);
  fs::create_directories(stagedPackaged, ec);

  // The manifest is optional: with none there are no bundles, only an empty index.
  nlohmann::json manifest = nlohmann::json::object();
  const fs::path manifestPath = assets / "bundles.json";
  if (fs::exists(manifestPath, ec)) {
    std::ifstream in(manifestPath);
    manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
      *error = "bad manifest " + manifestPath.string();
      return false;
    }
  }
  result->dataVersion = manifest.value("dataVersion", std::string("1"));
  // The server may serve another data version than the packaged one, with its own index form.
  DepForm serverForm = options.depForm;
  result->serverDataVersion = result->dataVersion;
  if (manifest.contains("server")) {
    const nlohmann::json& server = manifest["server"];
    if (!server.is_object()) {
      *error = "\"server\" must be an object";
      return false;
    }
    result->serverDataVersion = server.value("dataVersion", result->dataVersion);
    const std::string form = server.value("depForm", std::string());
    // With no form given, the server uses the packaged one; a form other than "text" selects
    // binary.
    if (!form.empty()) serverForm = form == "text" ? DepForm::Text : DepForm::Binary;
  }
  for (const std::string& version : {result->dataVersion, result->serverDataVersion}) {
    // The server's version becomes part of one folder name, "RES_<version>", so a slash is refused
    // on top of the path rules.
    if (!PlainRelative(version) || version.find('/') != std::string::npos) {
      *error = "bad data version " + version;
      return false;
    }
  }
  if (!CheckConfigVersions(assets / "Packaged" / "GameConfig.json", {result->dataVersion}, true,
                           error) ||
      !CheckConfigVersions(assets / "Server" / "Android" / "GameConfig.json",
                           {result->serverDataVersion}, false, error)) {
    return false;
  }

  struct Bundle {
    PackedRecord record;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  };
  std::vector<Bundle> bundles;
  // Keyed by the path as the manifest writes it, without the "Assets/" prefix, since "deps" name
  // assets in that form.
  std::map<std::string, std::string> fullNameOfAsset;
  const nlohmann::json list = manifest.value("bundles", nlohmann::json::array());
  if (!list.is_array()) {
    *error = "\"bundles\" must be a list";
    return false;
  }
  // The drawn world lists its own bundles beside the drawings.
  nlohmann::json entries = list;
  if (!options.generatedDir.empty()) {
    const fs::path generated = fs::path(options.generatedDir) / "generated.json";
    if (fs::exists(generated, ec)) {
      std::ifstream in(generated);
      const nlohmann::json more = nlohmann::json::parse(in, nullptr, false);
      if (more.is_discarded() || !more.is_object() ||
          !more.value("bundles", nlohmann::json::array()).is_array()) {
        *error = "bad list of drawn bundles " + generated.string();
        return false;
      }
      for (const nlohmann::json& item : more["bundles"]) entries.push_back(item);
    }
  }
  for (const nlohmann::json& item : entries) {
    if (!item.is_object() || !item.contains("asset") || !item["asset"].is_string()) {
      *error = "every bundle needs an \"asset\" path";
      return false;
    }
    const std::string asset = item["asset"].get<std::string>();
    fs::path source = assets / asset;
    // The asset folder has precedence; the generated folder is tried only for a path not found
    // there.
    if (PlainRelative(asset) && !fs::exists(source, ec) && !options.generatedDir.empty())
      source = fs::path(options.generatedDir) / asset;
    if (!PlainRelative(asset) || !fs::exists(source, ec)) {
      *error = "bundle asset missing or not a plain relative path: " + asset;
      return false;
    }
    Bundle bundle;
    PackedRecord& r = bundle.record;
    r.assetPath = "Assets/" + asset;
    r.fullName = ConvertToABName(r.assetPath) + ".ab";
    // Lower case, because FolderPathNameOf looks for it inside the lower-case full name. A file
    // name with a space is not found there, as the full name has "_" instead, and the bundle then
    // gets no folder.
    r.shortName = engine::Lower(item.value("short", source.filename().string()));
    r.compositeType = CompositeOf(item.value("type", std::string("Asset")));
    // A set flag keeps the bundle out of the packaged folder below; it still appears in both
    // indexes and on the server.
    r.saveFlag = item.value("onDemand", false) ? 1 : 0;
    r.typePath = fs::is_directory(source, ec) ? "Folder" : TypeOf(source);
    if (fs::is_directory(source, ec)) {
      std::vector<std::string> names;
      for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (entry.is_regular_file()) {
          names.push_back(fs::relative(entry.path(), source).generic_string());
        }
      }
      // Directory order is unspecified, and the entry order shapes the zip and so its MD5.
      std::sort(names.begin(), names.end());
      const std::string main = item.value("main", std::string());
      if (!main.empty()) {
        auto it = std::find(names.begin(), names.end(), main);
        if (it == names.end()) {
          *error = "main asset " + main + " not in " + asset;
          return false;
        }
        // Moves the main asset to the front and keeps the rest sorted: a, b, c, d with main c
        // becomes c, a, b, d.
        std::rotate(names.begin(), it, it + 1);
      }
      for (const std::string& name : names) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(source / name, &bytes)) {
          *error = "cannot read " + (source / name).string();
          return false;
        }
        bundle.entries.emplace_back(name, std::move(bytes));
      }
    } else {
      std::vector<uint8_t> bytes;
      if (!ReadFile(source, &bytes)) {
        *error = "cannot read " + source.string();
        return false;
      }
      bundle.entries.emplace_back(source.filename().string(), std::move(bytes));
    }
    r.folderPathName = FolderPathNameOf(r.fullName, r.shortName, r.assetPath);
    // This path is joined to the output folders below, so it must not lead out of them.
    if (!PlainRelative(r.folderPathName)) {
      *error = "bad bundle path " + r.folderPathName;
      return false;
    }
    if (!fullNameOfAsset.emplace(asset, r.fullName).second) {
      *error = "bundle listed twice: " + asset;
      return false;
    }
    for (const auto& dep : item.value("deps", nlohmann::json::array())) {
      if (dep.is_string()) r.dependencies.push_back(dep.get<std::string>());
    }
    bundles.push_back(std::move(bundle));
  }

  // Write each bundle once (into the staging folder), then name dependencies by full name.
  const fs::path zips = stagedPackaged.string() + ".zips";
  fs::remove_all(zips, ec);
  // A second pass, since a bundle may depend on one listed after it and the full names are all
  // known only now. Cycles are fine, as dependencies are only looked up, not followed.
  for (Bundle& bundle : bundles) {
    for (std::string& dep : bundle.record.dependencies) {
      auto it = fullNameOfAsset.find(dep);
      if (it == fullNameOfAsset.end()) {
        *error = "unknown dependency " + dep + " of " + bundle.record.assetPath;
        return false;
      }
      dep = it->second;
    }
    const fs::path zipPath = zips / bundle.record.folderPathName;
    if (!WriteZip(zipPath.string(), bundle.entries, error)) return false;
    std::string hashError;
    // Hashed from the finished file. Both outputs receive plain copies of it, so the MD5 and size
    // in the index hold for each.
    bundle.record.md5 = engine::Hash::Md5File(zipPath.string(), &hashError);
    bundle.record.size = static_cast<int64_t>(fs::file_size(zipPath, ec));
    if (bundle.record.md5.empty()) {
      *error = "cannot hash " + zipPath.string() + ": " + hashError;
      return false;
    }
    result->records.push_back(bundle.record);
  }

  // Written after the loop because the index contains every bundle's MD5 and size. There are two
  // because the server may use another form; neither index lists itself.
  const fs::path depBundle = zips / "UpdateInfo" / "updatefilesbin.txt.ab";
  const fs::path serverDepBundle = zips / "UpdateInfo" / "server" / "updatefilesbin.txt.ab";
  if (!WriteZip(depBundle.string(),
                {{"updatefilesbin.txt", DependencyFile(result->records, options.depForm)}},
                error) ||
      !WriteZip(serverDepBundle.string(),
                {{"updatefilesbin.txt", DependencyFile(result->records, serverForm)}}, error)) {
    return false;
  }

  // Packaged folder: extra files, built-in resources, the index and the packaged bundles.
  if (!CopyTree(assets / "Packaged", stagedPackaged, error) ||
      !CopyTree(assets / "Resources", stagedPackaged / "Resources", error) ||
      !CopyTree(assets / "Data", stagedPackaged / "Resources" / "Data", error)) {
    return false;
  }
  fs::create_directories(stagedPackaged / "UpdateInfo", ec);
  fs::copy_file(depBundle, stagedPackaged / "UpdateInfo" / "updatefilesbin.txt.ab",
                fs::copy_options::overwrite_existing, ec);
  fs::create_directories(stagedPackaged / "AssetBundles", ec);
  for (const PackedRecord& r : result->records) {
    if (r.saveFlag > 0) continue;
    const fs::path target = stagedPackaged / "AssetBundles" / r.folderPathName;
    fs::create_directories(target.parent_path(), ec);
    fs::copy_file(zips / r.folderPathName, target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      *error = "cannot copy bundle " + r.folderPathName + ": " + ec.message();
      return false;
    }
  }

  // Content server: every bundle and the index under Android/RES_<version>.
  if (!options.serverDir.empty()) {
    // Built only when a server folder is asked for. Unlike the packaged folder, it gets the
    // on-demand bundles as well.
    const fs::path server(options.serverDir);
    const fs::path stagedServer = server.string() + ".staging";
    fs::remove_all(stagedServer, ec);
    fs::create_directories(stagedServer, ec);
    if (!CopyTree(assets / "Server", stagedServer, error)) return false;
    const fs::path res = stagedServer / "Android" / ("RES_" + result->serverDataVersion);
    fs::create_directories(res / "UpdateInfo", ec);
    fs::copy_file(serverDepBundle, res / "UpdateInfo" / "updatefilesbin.txt.ab",
                  fs::copy_options::overwrite_existing, ec);
    for (const PackedRecord& r : result->records) {
      const fs::path target = res / "AssetBundles" / r.folderPathName;
      fs::create_directories(target.parent_path(), ec);
      fs::copy_file(zips / r.folderPathName, target, fs::copy_options::overwrite_existing, ec);
    }
    if (!ReplaceFolder(stagedServer, server, error)) return false;
  }
  // The zips are the source of both copies, so they go only after the server folder is done. The
  // packaged folder is swapped in last.
  fs::remove_all(zips, ec);
  return ReplaceFolder(stagedPackaged, packaged, error);
}

}  // namespace tools
