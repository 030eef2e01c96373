#pragma once
// A content bundle seen as a language bundle: "LocalizationConfigData" is a JSON asset whose
// `font` names a font file in the same bundle. The resource facade hands these to language
// loading (LocalizationManager::SetBundleSource).

#include <memory>
#include <string>

#include "content/bundles/asset_bundle_info.h"
#include "foundation/localization_manager.h"

namespace game {

class LanguageBundle : public ILanguageBundle {
 public:
  // None for no bundle.
  static std::shared_ptr<ILanguageBundle> Wrap(std::shared_ptr<AssetBundleInfo> info);

  void Retain(const engine::Object* owner) override { info_->Retain(owner); }
  void Release(const engine::Object* owner) override { info_->Release(owner); }
  // The config and its font; none (with a console error) when either is missing or unreadable.
  std::shared_ptr<LocalizationConfigData> LoadConfig(const std::string& assetName,
                                                     const engine::Object* owner) override;
  const std::shared_ptr<AssetBundleInfo>& info() const { return info_; }

 private:
  std::shared_ptr<AssetBundleInfo> info_;
};

}  // namespace game
