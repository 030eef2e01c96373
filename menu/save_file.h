#pragma once
// A menu model's whole-file save under the data folder ("LevelCacheData/Collect" and
// "CollectSaveData", say): read once at launch, written whole and atomically after a change.
//
// A file that cannot be read starts the model empty but is not lost: before the first write
// replaces it, it is copied aside as its name + ".bad". When that copy cannot be made, the
// write is refused (logged) so the damaged file stays; the model keeps its state in memory and
// the next change tries again.

#include <optional>
#include <string>
#include <utility>

#include "foundation/saved_record.h"

namespace game {

class SaveFile {
 public:
  SaveFile(std::string folder, std::string name)
      : folder_(std::move(folder)), name_(std::move(name)) {}

  // The record in the file; none when it is absent, empty or "null", and none with the
  // parser's line and `errorLine` + the reason when it does not parse.
  template <class T>
  std::optional<T> Load(const std::string& source, const std::string& errorLine) {
    const std::string path = Path();
    if (path.empty()) return std::nullopt;
    auto text = engine::Files::ReadText(path);
    auto read = SavedRecord::LoadFile<T>(path, source, errorLine);
    unreadable_ = text && !read && !text->empty() && *text != "null";
    return read;
  }

  // Replaces the file with `text`; on failure logs path + `errorLine` + the reason.
  bool Write(const std::string& text, const std::string& errorLine);

  // The folder (made on first use, remembered after) and the file; empty when the data folder
  // cannot hold them.
  std::string Folder();
  std::string Path();
  std::string BadCopyPath() { return Path().empty() ? std::string{} : Path() + ".bad"; }

 private:
  std::string folder_;
  std::string name_;
  std::string dir_;
  bool unreadable_ = false;  // the file on disk did not parse and is not copied aside yet
};

}  // namespace game
