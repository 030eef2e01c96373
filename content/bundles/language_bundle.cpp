/*
 * Lets language loading read its config and font from a content bundle. LoadConfig works in
 * stages, from JSON text to font name to font bytes to the finished font. Its loads use one bundle
 * and one owner, and a stage that fails ends the call with null.
 */
#include "content/bundles/language_bundle.h"

#include <exception>

#include "engine/content/asset_bundle.h"
#include "engine/core/console.h"
#include "engine/data/json.h"

namespace game {
namespace {

// The config as stored: the font's entry name in the bundle.
struct StoredConfig {
  std::string font;
  template <class V>
  void Fields(V& v) {
    v("font", font);
  }
};

}  // namespace

std::shared_ptr<ILanguageBundle> LanguageBundle::Wrap(std::shared_ptr<AssetBundleInfo> info) {
  // Refusing a null bundle here is what lets the other methods use info_ without a check.
  if (!info) return nullptr;
  auto b = std::make_shared<LanguageBundle>();
  b->info_ = std::move(info);
  return b;
}

std::shared_ptr<LocalizationConfigData> LanguageBundle::LoadConfig(const std::string& assetName,
                                                                   const engine::Object* owner) {
  auto text = info_->LoadAsset<engine::TextAsset>(owner, assetName);
  // The name is tried as given first, then with the extension: "Fonts", then "Fonts.json".
  if (!text) text = info_->LoadAsset<engine::TextAsset>(owner, assetName + ".json");
  if (!text) {
    engine::Console::Error("Language config missing in " + info_->bundleName + ": " + assetName);
    return nullptr;
  }
  StoredConfig stored;
  try {
    engine::ReadJsonInto(text->text(), stored);
  } catch (const std::exception& e) {
    engine::Console::Error("Language config unreadable in " + info_->bundleName + ": " + e.what());
    return nullptr;
  }
  if (stored.font.empty()) {
    engine::Console::Error("Language config names no font in " + info_->bundleName);
    return nullptr;
  }
  auto bytes = info_->LoadAsset<engine::TextAsset>(owner, stored.font);
  if (!bytes) {
    engine::Console::Error("Language font missing in " + info_->bundleName + ": " + stored.font);
    return nullptr;
  }
  auto config = std::make_shared<LocalizationConfigData>();
  config->font = engine::Font::LoadFromMemory(stored.font, bytes->bytes);
  // A config is handed out only with a font in it, so a null result also covers bytes that gave no
  // font.
  return config->font ? config : nullptr;
}

}  // namespace game
