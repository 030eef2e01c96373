#pragma once
// Rows of the text tables: "LocalizationData" (one text per language for a key) and
// "LocalizationResources" (per language: may it be used, and the bundle of its font).

#include <cstdint>
#include <string>

#include "foundation/game_define.h"
#include "foundation/table_text.h"

namespace game {

struct LocalizationData {
  TableText KEY;
  TableText ChineseCN;
  TableText Chinese;
  TableText English;
  TableText Spanish;
  TableText German;
  TableText French;
  TableText Italian;
  TableText Portuguese;
  TableText Indonesian;
  TableText Thai;
  TableText Japanese;
  TableText Malay;
  TableText Russian;
  TableText Polish;
  TableText Turkish;
  TableText Korean;

  template <class V>
  void Fields(V& v) {
    v("KEY", KEY);
    v("ChineseCN", ChineseCN);
    v("Chinese", Chinese);
    v("English", English);
    v("Spanish", Spanish);
    v("German", German);
    v("French", French);
    v("Italian", Italian);
    v("Portuguese", Portuguese);
    v("Indonesian", Indonesian);
    v("Thai", Thai);
    v("Japanese", Japanese);
    v("Malay", Malay);
    v("Russian", Russian);
    v("Polish", Polish);
    v("Turkish", Turkish);
    v("Korean", Korean);
  }
};

struct LocalizationResources {
  TableText id;          // the language's number in decimal ("1001" is English)
  TableText name;        // not read
  TableText bundleName;  // "en" and "es_Font" mean the built-in font
  int32_t valid = 0;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("bundleName", bundleName);
    v("valid", valid);
  }

  bool IsValid() const { return valid != 0; }
  // The language of `id`, read once (en, with a warning, when it is none); its display order.
  LocalizationType GetLocalizationType();
  int32_t GetSortIndex();

  LocalizationType currType = LocalizationType::en;
  bool isInitType = false;
};

}  // namespace game
