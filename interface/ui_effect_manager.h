#pragma once
// The interface effects of the game scene: two pools of flying icons used in turn (found
// items and coins), one flying icon per tool, the coin burst of payments and the coin
// particles, and the conversions from world, screen and viewport points into the effect
// layer's coordinates. The pools grow from the one icon the scene places in each, once, when
// the manager starts; no icon is made after that.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_camera.h"
#include "engine/world/particle_system.h"
#include "engine/world/sprite.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"
#include "interface/fly_item.h"
#include "interface/item_effect_move.h"

namespace game {

class UIEffectManager : public SingletonScene<UIEffectManager> {
 public:
  // The next icon of the item pool grows at startpos; the caller then flies it.
  FlyItem* ShowItemScale(engine::SpritePtr cursp, engine::Vec3 startpos, bool isDir);
  // The same from the coin pool.
  FlyItem* ShowCoinItemScale(engine::SpritePtr cursp, engine::Vec3 startpos, bool iscoin);
  FlyItem* ShowFindCoinScale(engine::SpritePtr cursp, engine::Vec3 startpos);
  // A tool's icon from startPos (effect layer) to the world point endpos; any other tool does
  // nothing and never calls back.
  void ShowCollectTools(ToolType curtool, engine::Vec3 endpos, std::function<void()> oncomplete,
                        engine::Vec3 startPos);
  // Coin particles at the level screen's counter, or at the menu's outside a level.
  void ShowGetCoinEffect();
  void ShowGetFindCoinEffect();
  // The coin burst from startPoint to target (world points); returns its length.
  float ShowCoinCollect(engine::Vec3 startPoint, engine::Vec3 target,
                        std::function<void()> onComplete);
  // Every pooled icon hidden without its picture, and the magnifier and compass icons hidden.
  void ClearEffects();

  // Points in ParentRect's local space (or rect's).
  engine::Vec3 GetUIPosByUICamera(engine::Vec3 EndPos) const;
  engine::Vec3 GetUIPosByUICamera(engine::Vec3 EndPos, const engine::RectTransform* rect) const;
  engine::Vec3 GetUIPosByScreen(engine::Vec2 screenpoint) const;
  engine::Vec3 GetUIPosByView(engine::Vec2 viewpoint) const;
  engine::Vec3 GetUIPosByWorldCamera(engine::Vec3 StartPos) const;
  engine::Vec3 GetUIPosByWorldCamera(engine::Vec3 StartPos, const engine::IScreenCamera* cam) const;

  // The scene's main (map) camera for GetUIPosByWorldCamera; set by whoever places it.
  static inline engine::Resettable<std::function<const engine::IScreenCamera*()>> MainCamera;

  engine::Ref<engine::RectTransform> ParentRect;
  // The interface camera; none for the overlay canvas, where world units are pixels.
  engine::Ref<engine::Component> UICamera;
  std::vector<engine::Ref<FlyItem>> FlyItemsList;
  int32_t maxitemAmount = 10;
  std::vector<engine::Ref<FlyItem>> FlyCoinItemsList;
  int32_t maxCoinitemAmount = 10;
  bool IsInitFlag = false;
  int32_t curitemIndex = 0;
  int32_t curCoinitemIndex = 0;
  engine::Ref<FlyItem> maginifierItem;
  engine::Ref<FlyItem> compassItem;
  engine::Ref<FlyItem> addtimeItem;
  engine::Ref<ItemEffectMove> CoinEffectMove;
  engine::Ref<engine::ParticleSystem> getCoinEffect;
  engine::Ref<engine::ParticleSystem> ToolGetEffect;
  engine::Ref<engine::ParticleSystem> getFindCoinEffect;

  template <class V>
  void Fields(V& v) {
    v("ParentRect", ParentRect);
    v("UICamera", UICamera);
    v("FlyItemsList", FlyItemsList);
    v("maxitemAmount", maxitemAmount);
    v("FlyCoinItemsList", FlyCoinItemsList);
    v("maxCoinitemAmount", maxCoinitemAmount);
    v("maginifierItem", maginifierItem);
    v("compassItem", compassItem);
    v("addtimeItem", addtimeItem);
    v("CoinEffectMove", CoinEffectMove);
    v("getCoinEffect", getCoinEffect);
    v("ToolGetEffect", ToolGetEffect);
    v("getFindCoinEffect", getFindCoinEffect);
  }

 protected:
  void Start() override;  // grows the pools

 private:
  static void Grow(std::vector<engine::Ref<FlyItem>>& pool, int32_t max);
  static FlyItem* Next(std::vector<engine::Ref<FlyItem>>& pool, int32_t max, int32_t& index);
  const engine::IScreenCamera* Camera() const;
  bool LevelScreenShows() const;
};

}  // namespace game
