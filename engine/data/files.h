#pragma once

// The game's two folders and whole-file access.
//
// The data folder is the player's (read and write): $XDG_DATA_HOME/spyglass, else
// ~/.local/share/spyglass. The packaged folder holds the built-in content (read only): the
// build's SPYGLASS_PACKAGED_DIR. The app's options override both at start; tests point them at
// temporary folders; the data folder's first use in a run removes what killed writes left
// there. Every path made from outside text (content, tables, the server) goes
// through SafeJoin, which never yields a path outside its base.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // Folders
  static std::filesystem::path DataFolder();
  static std::filesystem::path PackagedFolder();
  static void SetDataFolder(const std::filesystem::path& folder);
  static void SetPackagedFolder(const std::filesystem::path& folder);

  // Whole files. Reads give nothing when the file is missing, unreadable, not a regular file or
  // larger than maxBytes.
  static bool Exists(const std::filesystem::path& path);
  static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                             uint64_t maxBytes = kDefaultMaxRead);
  static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path,
                                                       uint64_t maxBytes = kDefaultMaxRead);
  // Writes a temporary file beside the target, syncs it, renames it over the target and syncs
  // the folder: a crash leaves either the old file or the new one, never a torn one. The folder
  // must exist. False (with a console error) on failure. The temporaries a killed write left
  // in the folder are removed the first time the folder is written in a run.
  static bool WriteAtomic(const std::filesystem::path& path, std::string_view data);
  // Removes the temporaries of killed atomic writes in a folder and every folder below it
  // (a warning says how many); the data folder is swept so when it is first used in a run.
  // Another process's write in progress is left alone.
  static size_t RemoveStaleTemporaries(const std::filesystem::path& folder);
  // True when the file is gone afterwards (also when it was never there).
  static bool Delete(const std::filesystem::path& path);
  static bool MakeFolders(const std::filesystem::path& folder);
  // Names of the entries of a folder, sorted; empty when it is missing.
  static std::vector<std::string> List(const std::filesystem::path& folder);

  // Checked paths
  // base / relative, where relative is "a/b/c" made of plain names only. Refused (nothing):
  // empty text, a leading "/", empty segments ("a//b", "a/"), "." and "..", back-slashes, NUL
  // and other control characters, and ':' (a drive or stream name elsewhere).
  static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base,
                                                       std::string_view relative);
  // A single plain file name by the same rules (no '/' either).
  static bool IsPlainFileName(std::string_view name);

  static constexpr uint64_t kDefaultMaxRead = 512ull << 20;
};

}  // namespace engine
