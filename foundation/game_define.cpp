/*
 * Answers map-area questions by scanning AreaUnlockItems, whose entries are find counts of 0, 20,
 * 50 and 100, and chooses a download count from API level and quality. The only state is the text
 * lookup, installed through SetTextLookup and read by GetNextAreaStr.
 */
#include "foundation/game_define.h"

#include "engine/core/resettable.h"
#include "foundation/api_level.h"
#include "foundation/quality_manager.h"

namespace game {

namespace {

// The function-local static is built on first use, so a lookup can be installed at any moment.
GameDefine::TextLookup& Lookup() {
  static engine::Resettable<GameDefine::TextLookup> lookup;
  return *lookup;
}

std::string AreaText(const std::string& key) { return Lookup() ? Lookup()(key) : key; }

}  // namespace

void GameDefine::SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }

std::string GameDefine::GetNextAreaStr(int32_t findcount) {
  const int32_t last = static_cast<int32_t>(AreaUnlockItems.size()) - 1;
  // Scans downwards for the highest open area: 25 finds stop at index 1 and give the first text,
  // 100 finds stop at the last index and give the second. A negative count gives empty text.
  for (int32_t i = last; i >= 0; --i) {
    if (AreaUnlockItems[i] <= findcount) return AreaText(i < last ? "300001" : "300002");
  }
  return {};
}

int32_t GameDefine::GetTargetCount(int32_t findcount, int32_t allcount) {
  for (int32_t threshold : AreaUnlockItems) {
    if (threshold > findcount) return threshold;
  }
  return allcount;
}

int32_t GameDefine::GetInArea(int32_t findcount) {
  const int32_t count = static_cast<int32_t>(AreaUnlockItems.size());
  for (int32_t i = 1; i < count; ++i) {
    if (AreaUnlockItems[i] > findcount) return i - 1;
  }
  return count - 1;
}

std::string GameDefine::GetUnlockArea(int32_t findcount) {
  std::string cells = LevelMapArea[0];
  for (size_t i = 1; i < AreaUnlockItems.size() && i < LevelMapArea.size(); ++i) {
    if (AreaUnlockItems[i] <= findcount) cells += "|" + LevelMapArea[i];
  }
  return cells;
}

int32_t GameDefine::GetUnlockAreaIndex(int32_t findcount) {
  for (size_t i = 1; i < AreaUnlockItems.size(); ++i) {
    if (AreaUnlockItems[i] == findcount) return static_cast<int32_t>(i);
  }
  return -1;
}

bool GameDefine::NeedShowRateCat(int32_t level) {
  for (int32_t l : CatRateLevel) {
    if (l == level) return true;
  }
  return false;
}

int32_t GameDefine::GetDownloadThread() {
  if (GetAPILevel() < 20) return 1;
  // The comparisons rely on Quality values rising from Low to Medium and beyond.
  const int32_t quality = static_cast<int32_t>(QualityManager::CurrentQuality());
  if (quality <= static_cast<int32_t>(Quality::Low)) return 3;
  if (quality <= static_cast<int32_t>(Quality::Medium)) return 5;
  return 10;
}

std::string GameDefine::GetMapSaveName(const std::string& map) { return "Map_" + map; }

void GameDefine::ConfigInitAdInfo(const ConfigData& /*data*/) {}

}  // namespace game
