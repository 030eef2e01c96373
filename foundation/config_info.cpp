/*
 * Turns the text values of the config table into typed settings and caches each converted value by
 * type. A getter looks in its own cache first, then fetches the text through the data manager,
 * parses it and stores the result. Cached values hide later changes of the table, so the caches
 * must be emptied when it is reloaded.
 */
#include "foundation/config_info.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/resettable.h"
#include "engine/data/parse.h"
#include "foundation/data_manager.h"

namespace game {
namespace {

// One map per type: a key read by both GetString and GetInt has an entry in each.
struct Caches {
  std::unordered_map<std::string, std::string> stringDic;
  std::unordered_map<std::string, int32_t> intDic;
  std::unordered_map<std::string, float> floatDic;
  std::unordered_map<std::string, bool> boolDic;
};

Caches& State() {
  static engine::Resettable<Caches> caches;
  return *caches;
}

// The table's value when it is there and not empty.
std::optional<std::string> TableValue(const std::string& key) {
  auto value = DataManager::GetConfigData(key);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string ConfigInfo::GetString(const std::string& key, const std::string& defaultValue) {
  auto& cache = State().stringDic;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto value = TableValue(key);
  // Returned without caching, so a value loaded later is still found and each caller keeps its own
  // default.
  if (!value) return defaultValue;
  cache.emplace(key, *value);
  return *value;
}

int ConfigInfo::GetInt(const std::string& key, int defaultValue) {
  auto& cache = State().intDic;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto value = TableValue(key);
  auto number = value ? engine::TryParseInt32(*value) : std::nullopt;
  if (!number) return defaultValue;
  cache.emplace(key, *number);
  return *number;
}

bool ConfigInfo::GetBool(const std::string& key, bool defaultValue) {
  auto& cache = State().boolDic;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto value = TableValue(key);
  auto number = value ? engine::TryParseInt32(*value) : std::nullopt;
  if (!number) return defaultValue;
  // Caches the flag, not the number: "2" and "-1" give true, "0" gives false.
  cache.emplace(key, *number != 0);
  return *number != 0;
}

float ConfigInfo::GetFloat(const std::string& key, float defaultValue) {
  auto& cache = State().floatDic;
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto value = TableValue(key);
  auto number = value ? engine::TryParseFloat(*value) : std::nullopt;
  if (!number) return defaultValue;
  cache.emplace(key, *number);
  return *number;
}

void ConfigInfo::ResetConfigData() {
  auto& s = State();
  s.stringDic.clear();
  s.intDic.clear();
  s.floatDic.clear();
  s.boolDic.clear();
}

}  // namespace game
