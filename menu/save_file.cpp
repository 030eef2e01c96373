/*
 * Writes a model's text to its file, creating the folder on first need and keeping a copy of a
 * damaged file before replacing it. Each step that fails logs its reason and returns false.
 */
#include "menu/save_file.h"

#include "engine/data/files.h"
#include "foundation/pv_log.h"

namespace game {

bool SaveFile::Write(const std::string& text, const std::string& errorLine) {
  const std::string path = Path();
  if (path.empty()) {
    PVLog::LogError(folder_ + "/" + name_ + errorLine + "the save folder could not be made");
    return false;
  }
  if (unreadable_) {
    auto old = engine::Files::ReadText(path);
    if (old && !engine::Files::WriteAtomic(BadCopyPath(), *old)) {
      PVLog::LogError(path + errorLine + "the unreadable file could not be copied aside");
      return false;
    }
    // Cleared only once the copy step has passed, so a refused write meets the same check on the
    // next call.
    unreadable_ = false;
  }
  if (!engine::Files::WriteAtomic(path, text)) {
    PVLog::LogError(path + errorLine + "the file could not be written");
    return false;
  }
  return true;
}

std::string SaveFile::Folder() {
  // dir_ is set only on success, so a folder that could not be made is tried again next time.
  if (dir_.empty()) {
    auto folder = engine::Files::SafeJoin(engine::Files::DataFolder(), folder_);
    if (folder && engine::Files::MakeFolders(*folder)) dir_ = folder->string();
  }
  return dir_;
}

std::string SaveFile::Path() {
  const std::string dir = Folder();
  if (dir.empty()) return {};
  auto file = engine::Files::SafeJoin(dir, name_);
  return file ? file->string() : std::string{};
}

}  // namespace game
