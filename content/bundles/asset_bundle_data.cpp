/*
 * Turns the names in a dependency record into its relative file path and decides whether that path
 * may be used. Init has to run before IsSafe, since an empty FolderPathName is refused. The folder
 * is cut from assetPath at offsets measured in fullName, so the two must line up character for
 * character.
 */
#include "content/bundles/asset_bundle_data.h"

#include <algorithm>

namespace game {

SharedName::SharedName() {
  static const auto empty = std::make_shared<const std::string>();
  name_ = empty;
}

SharedName::SharedName(std::string name)
    : name_(std::make_shared<const std::string>(std::move(name))) {}

std::string AssetBundleData::GetMidFolderName() const {
  const size_t p = fullName.size() > 7 ? fullName.find('.', 7) : std::string::npos;
  if (p == std::string::npos || shortName.empty()) return {};
  const size_t q = fullName.rfind(shortName);
  // With fullName assets.art.ui.home and shortName home, p is 10 and q is 14, so two characters
  // are taken from index 11: Assets/Art/UI/home gives UI. A q below p + 3 would leave an empty
  // folder or wrap the unsigned length.
  if (q == std::string::npos || q < p + 3) return {};
  const size_t start = p + 1;
  const size_t length = q - p - 2;
  // Positions come from fullName; an assetPath shorter than they reach has no folder part.
  if (start + length > assetPath.size()) return {};
  return assetPath.substr(start, length);
}

void AssetBundleData::Init() {
  std::string file = fullName;
  std::replace(file.begin(), file.end(), '\\', '/');
  const std::string folder = GetMidFolderName();
  FolderPathName = folder.empty() ? file : folder + "/" + file;
}

bool AssetBundleData::IsPlainRelativePath(const std::string& path) {
  if (path.empty() || path.size() > kMaxPathLength || path.front() == '/') return false;
  size_t segmentStart = 0;
  // Running one step past the end checks the last segment too, so "a/" fails for its empty tail.
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string_view segment(path.data() + segmentStart, i - segmentStart);
      if (segment.empty() || segment == "." || segment == "..") return false;
      segmentStart = i + 1;
      continue;
    }
    const auto c = static_cast<unsigned char>(path[i]);
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
  }
  return true;
}

bool AssetBundleData::IsSafe() const {
  return IsPlainRelativePath(fullName) && fullName.find('/') == std::string::npos &&
         (shortName.empty() || IsPlainRelativePath(shortName)) &&
         IsPlainRelativePath(FolderPathName);
}

}  // namespace game
