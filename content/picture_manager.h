#pragma once
// The cache of the large map pictures that screens show outside the map, by name: a picture
// seen once shows again at once. Missing ones come through the resource facade (downloading
// their bundle when needed) and are retried until they arrive. Bounded by a count that
// follows the device class; the engine's sweep that frees evicted pictures waits until the
// player is outside a level.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/resettable.h"
#include "engine/data/ordered_map.h"
#include "engine/world/texture2d.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"

namespace game {

class PictureManager : public SingletonDontDestory<PictureManager> {
 public:
  using TexturePtr = std::shared_ptr<engine::Texture2D>;

  // The one-time set-up: limits by device class, built-in preloads.
  void InitAtlasDic();
  // From the cache at once, or after loading (retried every 1-2 s while the content has the
  // name; given up with a logged line when it has not).
  void LoadMapTexture(const std::string& mapname,
                      std::function<void(TexturePtr, const std::string&)> OnComplete);
  TexturePtr GetTexture(const std::string& texname) const;
  bool IsHaveTexture(const std::string& texname) const;
  void AddTexture(const std::string& mapname, TexturePtr retTex);
  void ClearCache();
  void ClearData() { isInit = false; }

  // The game director's state, none while there is no director; the director sets it.
  static inline engine::Resettable<std::function<std::optional<GameState>()>> CurrentGameState;

  std::vector<std::string> TextureSortNames;
  engine::OrderedMap<std::string, TexturePtr> TextureDic;
  bool isInit = false;
  std::vector<std::string> PreLoadTexture = {"jiesuan_newyork.jpg"};
  int32_t MaxTextureCount = 150;
  int32_t MaxCacheTextureCount = 200;
  int32_t CacheTexture = 0;

 protected:
  void Update() override;

 private:
  engine::Routine RetryLater(std::string mapname,
                             std::function<void(TexturePtr, const std::string&)> OnComplete,
                             float delay);
};

}  // namespace game
