/*
 * Caches pictures by name and bounds how many it holds. LoadMapTexture answers from TextureDic or
 * loads through ResourcesManager, then AddTexture stores the result and evicts the oldest names in
 * TextureSortNames. Eviction only drops this cache's reference; Update has the engine free unused
 * pictures once CacheTexture has grown past its limit and the player is outside a level.
 */
#include "content/picture_manager.h"

#include <algorithm>

#include "content/bundles/asset_bundle_info.h"
#include "content/resources_manager.h"
#include "engine/content/resources.h"
#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/world/assets.h"
#include "foundation/quality_manager.h"

namespace game {

void PictureManager::InitAtlasDic() {
  if (isInit) return;
  isInit = true;
  if (QualityManager::IsAntiAliasing()) {
    MaxTextureCount = 150;
    MaxCacheTextureCount = 200;
  } else {
    MaxTextureCount = 100;
    MaxCacheTextureCount = 130;
  }
  for (const std::string& entry : PreLoadTexture) {
    // "jiesuan_newyork.jpg" loads from "Textures/jiesuan_newyork" but keeps its extension in the
    // key. Preloads do not enter TextureSortNames here, so eviction passes them over until
    // AddTexture stores the same name.
    std::string path = "Textures/" + entry.substr(0, entry.find('.'));
    // A missing preload is kept with no picture.
    TextureDic.insert_or_assign(entry, engine::Resources::Load<engine::Texture2D>(path));
  }
}

PictureManager::TexturePtr PictureManager::GetTexture(const std::string& texname) const {
  const TexturePtr* t = TextureDic.get(texname);
  return t ? *t : nullptr;
}

// True also for a preload kept with no picture, for which GetTexture gives null.
bool PictureManager::IsHaveTexture(const std::string& texname) const {
  return TextureDic.contains(texname);
}

void PictureManager::LoadMapTexture(
    const std::string& mapname, std::function<void(TexturePtr, const std::string&)> OnComplete) {
  if (TexturePtr cached = GetTexture(mapname)) {
    if (OnComplete) OnComplete(cached, mapname);
    return;
  }
  engine::Ref<PictureManager> self(this);
  ResourcesManager::Instance()->LoadAssetAsyncAndDownload(
      mapname, true, [self, mapname, OnComplete](std::shared_ptr<AssetBundleInfo> info) {
        // A manager that is gone by then drops the request without calling OnComplete.
        if (!self) return;
        if (!info) {
          // Retry only what the content has; a name it does not know never arrives.
          if (!ResourcesManager::Instance()->GetAssetData(mapname)) {
            engine::Console::Warning("Picture " + mapname + " is not in the content, not retried");
            return;
          }
          self->StartRoutine(
              self->RetryLater(mapname, OnComplete, engine::Random::Range(1.0f, 2.0f)));
          return;
        }
        TexturePtr tex = info->RequireNoRetain<engine::Texture2D>();
        self->AddTexture(mapname, tex);
        if (OnComplete) OnComplete(tex, mapname);
      });
}

engine::Routine PictureManager::RetryLater(
    std::string mapname, std::function<void(TexturePtr, const std::string&)> OnComplete,
    float delay) {
  co_await engine::WaitForSeconds(delay);
  LoadMapTexture(mapname, OnComplete);
}

void PictureManager::AddTexture(const std::string& mapname, TexturePtr retTex) {
  // Storing a name again makes it the newest; reading through GetTexture does not, so eviction
  // follows the order of adding.
  TextureSortNames.erase(std::remove(TextureSortNames.begin(), TextureSortNames.end(), mapname),
                         TextureSortNames.end());
  TextureSortNames.push_back(mapname);
  if (TexturePtr* held = TextureDic.get(mapname)) {
    *held = std::move(retTex);
    return;
  }
  TextureDic.insert_or_assign(mapname, std::move(retTex));
  // Evictions do not lower this count. With limits 100 and 130, the 131st new picture lets Update
  // sweep and set it back to the 100 still listed.
  ++CacheTexture;
  if (static_cast<int32_t>(TextureSortNames.size()) > MaxTextureCount) {
    size_t surplus = TextureSortNames.size() - static_cast<size_t>(std::max(0, MaxTextureCount));
    for (size_t i = 0; i < surplus; ++i) TextureDic.erase(TextureSortNames[i]);
    TextureSortNames.erase(TextureSortNames.begin(), TextureSortNames.begin() + surplus);
  }
}

// Resets only the count; held pictures stay.
void PictureManager::ClearCache() { CacheTexture = static_cast<int32_t>(TextureSortNames.size()); }

void PictureManager::Update() {
  if (CacheTexture <= MaxCacheTextureCount || !CurrentGameState) return;
  std::optional<GameState> state = CurrentGameState();
  if (!state || *state == GameState::InGame || *state == GameState::FinishGame) return;
  CacheTexture = static_cast<int32_t>(TextureSortNames.size());
  engine::Assets::UnloadUnusedAssets();
}

}  // namespace game
