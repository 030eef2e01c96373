#pragma once
// Typed, cached values of the key/value design table "ConfigData". Every caller states its own
// default, used while the table lacks the key or its value cannot be read (never cached).

#include <string>
#include "foundation/table_text.h"

namespace game {

// Row of "ConfigData".
struct ConfigInfoData {
  TableText key;
  TableText value;

  template <class V>
  void Fields(V& v) {
    v("key", key);
    v("value", value);
  }
};

class ConfigInfo {
 public:
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  // A decimal integer in the 32-bit range, white space allowed around it.
  static int GetInt(const std::string& key, int defaultValue);
  // An integer as in GetInt; non-zero is true ("true" is not a number: the default).
  static bool GetBool(const std::string& key, bool defaultValue);
  static float GetFloat(const std::string& key, float defaultValue);
  // Empties the caches; the data manager calls it right before it reads "ConfigData".
  static void ResetConfigData();
};

}  // namespace game
