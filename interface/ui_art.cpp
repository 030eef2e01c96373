#include "interface/ui_art.h"

#include <map>
#include <memory>
#include <string>

#include "engine/anim/anim_assets.h"
#include "engine/content/asset_bundle.h"
#include "engine/core/console.h"
#include "engine/data/files.h"
#include "engine/world/assets.h"
#include "foundation/localization_manager.h"
#include "interface/panel_templates.h"

namespace game {

namespace {

// Bundle file names as the packer writes them for the art folders of assets/bundles.json.
constexpr const char* kArtBundles[] = {"assets.art.ui.ab", "assets.art.items.ab",
                                       "assets.art.backgrounds.ab", "assets.art.collect.ab"};

// Opened bundles by path, kept for the process: their pictures decode once.
std::map<std::string, std::shared_ptr<engine::AssetBundle>>& Opened() {
  static std::map<std::string, std::shared_ptr<engine::AssetBundle>> bundles;
  return bundles;
}

}  // namespace

bool UIArt::Load() {
  LocalizationManager::BuiltinFont();
  engine::AnimAssets::Controllers().Register("PopUp", PanelTemplates::PopUpController());
  bool ok = true;
  for (const char* name : kArtBundles) {
    const auto path = engine::Files::PackagedFolder() / "AssetBundles" / name;
    auto& bundle = Opened()[path.string()];
    if (!bundle) {
      if (!engine::Files::Exists(path)) {
        engine::Console::Error("Interface art missing: " + path.string());
        ok = false;
        continue;
      }
      bundle = engine::AssetBundle::LoadFromFile(path.string());
      if (!bundle) {
        ok = false;
        continue;
      }
    }
    // Pictures first, so that atlases find theirs; registering again after a reset.
    for (const std::string& asset : bundle->GetAllAssetNames()) {
      engine::LoadedAsset loaded = bundle->LoadAsset(asset);
      if (auto texture = loaded.As<engine::Texture2D>())
        engine::Assets::Textures().Register(texture);
      else if (auto atlas = loaded.As<engine::SpriteAtlas>())
        engine::Assets::Atlases().Register(atlas);
    }
  }
  return ok;
}

}  // namespace game
