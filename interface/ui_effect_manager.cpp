/*
 * Plays the flying icons and coin effects of the interface and converts positions for them. Start
 * fills two pools of FlyItem by copying their first icon, and the Show methods take icons from
 * them in turn through Next. Coin particle effects are handed to GameHooks, which passes them to
 * the level or the menu. The GetUIPos methods bring world, view and screen positions down to one
 * screen point and then to local coordinates, by default those of ParentRect.
 */
#include "interface/ui_effect_manager.h"

#include "engine/content/object_template.h"
#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform_utility.h"
#include "foundation/tools.h"
#include "interface/game_hooks.h"
#include "interface/ui_manager.h"

namespace game {

// The flag keeps the pools from being grown twice. Both particle effects are switched off here, so
// the methods that show them must activate their objects first.
void UIEffectManager::Start() {
  if (!IsInitFlag) {
    IsInitFlag = true;
    Grow(FlyItemsList, maxitemAmount);
    Grow(FlyCoinItemsList, maxCoinitemAmount);
  }
  Tools::SetParticleState(getCoinEffect.Get(), false);
  Tools::SetParticleState(getFindCoinEffect.Get(), false);
}

void UIEffectManager::Grow(std::vector<engine::Ref<FlyItem>>& pool, int32_t max) {
  // The first icon is the template; without one the pool stays empty.
  if (pool.empty() || !pool.front()) {
    engine::Console::Error("UIEffectManager: a pool has no icon to copy");
    pool.clear();
    return;
  }
  FlyItem* first = pool.front().Get();
  first->InitState();
  engine::Transform* parentTra = first->transform()->parent();
  engine::GameObject* parent = parentTra ? parentTra->gameObject() : nullptr;
  // Counts the icons already in the list: with one icon and a max of 10, nine copies are made.
  while (static_cast<int32_t>(pool.size()) < max) {
    engine::GameObject* copy = engine::ObjectTemplate::Copy(first->gameObject(), parent);
    FlyItem* item = copy ? copy->GetComponent<FlyItem>() : nullptr;
    // A failed copy ends the growth and leaves a shorter pool, which Next handles by using the
    // real size.
    if (!item) break;
    copy->transform()->SetAsLastSibling();  // drawn over the earlier ones
    item->InitState();
    pool.emplace_back(item);
  }
}

// Walks the pool as a ring, with max as an upper limit on its size. For a size of 3, index 2 is
// followed by 0. Whether an icon is still flying is not checked, so with more flights than icons
// the one used longest ago is taken over. The result is null for an empty pool or a reference that
// no longer holds an icon, which is why callers test it.
FlyItem* UIEffectManager::Next(std::vector<engine::Ref<FlyItem>>& pool, int32_t max,
                               int32_t& index) {
  const int32_t size = std::min<int32_t>(max, static_cast<int32_t>(pool.size()));
  if (size <= 0) return nullptr;
  index = (index + 1) % size;
  return pool[static_cast<size_t>(index)].Get();
}

FlyItem* UIEffectManager::ShowItemScale(engine::SpritePtr cursp, engine::Vec3 startpos,
                                        bool isDir) {
  FlyItem* item = Next(FlyItemsList, maxitemAmount, curitemIndex);
  if (item) item->PlayScale(std::move(cursp), startpos, false, isDir);
  return item;
}

FlyItem* UIEffectManager::ShowCoinItemScale(engine::SpritePtr cursp, engine::Vec3 startpos,
                                            bool iscoin) {
  FlyItem* item = Next(FlyCoinItemsList, maxCoinitemAmount, curCoinitemIndex);
  if (item) item->PlayScale(std::move(cursp), startpos, iscoin, false);
  return item;
}

FlyItem* UIEffectManager::ShowFindCoinScale(engine::SpritePtr cursp, engine::Vec3 startpos) {
  // Shares the pool and index of ShowItemScale, so both kinds of flight use up the same ring.
  FlyItem* item = Next(FlyItemsList, maxitemAmount, curitemIndex);
  if (item) item->PlayFindCoinScale(std::move(cursp), startpos);
  return item;
}

void UIEffectManager::ShowCollectTools(ToolType curtool, engine::Vec3 endpos,
                                       std::function<void()> oncomplete, engine::Vec3 startPos) {
  // Only the end point is converted; startPos goes to the item unchanged, so the caller must
  // already give it in the item's coordinates.
  const engine::Vec3 end = GetUIPosByUICamera(endpos);
  switch (curtool) {
    case ToolType::Magnifier:
      if (maginifierItem)
        maginifierItem->PlayToolsFly(startPos, end, std::move(oncomplete), ToolGetEffect.Get());
      break;
    case ToolType::Compass:
      if (compassItem)
        compassItem->PlayToolsFly(startPos, end, std::move(oncomplete), ToolGetEffect.Get());
      break;
    case ToolType::AddTime:
      if (addtimeItem)
        addtimeItem->PlayToolsFlyAdd(startPos, end, std::move(oncomplete), ToolGetEffect.Get());
      break;
    default:
      break;
  }
}

bool UIEffectManager::LevelScreenShows() const {
  UIManager* manager = UIManager::Instance();
  // Looks for a cached GamePlayPanel and does not ask whether it is visible.
  return manager && manager->CachedPanel<UIBase>("GamePlayPanel") != nullptr;
}

void UIEffectManager::ShowGetCoinEffect() {
  // Switched off since start-up: the receiver places and plays a live system.
  if (getCoinEffect) getCoinEffect->gameObject()->SetActive(true);
  if (LevelScreenShows())
    GameHooks::RunEffect(GameHooks::GamePlayShowGetCoinEffect, "GamePlayShowGetCoinEffect",
                         getCoinEffect.Get());
  else
    GameHooks::RunEffect(GameHooks::MenuShowGetCoinEffect, "MenuShowGetCoinEffect",
                         getCoinEffect.Get());
}

void UIEffectManager::ShowGetFindCoinEffect() {
  // This effect has only a level receiver, so without the level panel nothing is activated.
  if (!LevelScreenShows()) return;
  if (getFindCoinEffect) getFindCoinEffect->gameObject()->SetActive(true);
  GameHooks::RunEffect(GameHooks::GamePlayShowFindCoinEffect, "GamePlayShowFindCoinEffect",
                       getFindCoinEffect.Get());
}

// Returns how long the burst takes, so a caller can time what follows. onComplete is moved into
// Show, or called before returning 0 when there is no burst.
float UIEffectManager::ShowCoinCollect(engine::Vec3 startPoint, engine::Vec3 target,
                                       std::function<void()> onComplete) {
  ItemEffectMove* burst = CoinEffectMove.Get();
  if (!burst) {
    // Nothing to show: the payment goes on at once.
    if (onComplete) onComplete();
    return 0;
  }
  burst->gameObject()->SetActive(true);
  // Init comes before Show, and TotalTime is read only once Show has been given the path.
  burst->Init();
  burst->Show(startPoint, target, std::move(onComplete), -1);
  return burst->TotalTime();
}

void UIEffectManager::ClearEffects() {
  // Pooled icons are cleared but stay in their lists, so the next Show call can use them again.
  for (auto* pool : {&FlyItemsList, &FlyCoinItemsList})
    for (auto& item : *pool)
      if (item) item->HideAndClear();
  if (maginifierItem) maginifierItem->Hide();
  if (compassItem) compassItem->Hide();
}

// ---- conversions ----

const engine::IScreenCamera* UIEffectManager::Camera() const {
  return engine::AsScreenCamera(UICamera.Get());
}

// The last step of most conversions here. Without a ParentRect the result is the zero vector, and
// z is zero in either case.
engine::Vec3 UIEffectManager::GetUIPosByScreen(engine::Vec2 screenpoint) const {
  engine::Vec2 local{};
  if (ParentRect)
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(ParentRect.Get(), screenpoint,
                                                                     Camera(), local);
  return {local.x, local.y, 0};
}

// Projects through the interface camera and back into ParentRect, so EndPos must be a world
// position that this camera sees.
engine::Vec3 UIEffectManager::GetUIPosByUICamera(engine::Vec3 EndPos) const {
  return GetUIPosByScreen(engine::RectTransformUtility::WorldToScreenPoint(Camera(), EndPos));
}

// Same route, but the result is local to the given rect, for an item that does not sit under
// ParentRect. A null rect gives zero.
engine::Vec3 UIEffectManager::GetUIPosByUICamera(engine::Vec3 EndPos,
                                                 const engine::RectTransform* rect) const {
  engine::Vec2 local{};
  const engine::Vec2 screen = engine::RectTransformUtility::WorldToScreenPoint(Camera(), EndPos);
  if (rect)
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, Camera(), local);
  return {local.x, local.y, 0};
}

// Takes fractions of the screen: (0.5, 0.5) on a 1080 by 1920 screen becomes the point (540, 960).
engine::Vec3 UIEffectManager::GetUIPosByView(engine::Vec2 viewpoint) const {
  // The interface camera fills the screen.
  return GetUIPosByScreen({viewpoint.x * static_cast<float>(engine::Device::ScreenWidth()),
                           viewpoint.y * static_cast<float>(engine::Device::ScreenHeight())});
}

engine::Vec3 UIEffectManager::GetUIPosByWorldCamera(engine::Vec3 StartPos,
                                                    const engine::IScreenCamera* cam) const {
  // Without a camera, StartPos is taken as a screen point already: (300, 400, 5) is used as (300,
  // 400).
  const engine::Vec3 screen = cam ? cam->WorldToScreenPoint(StartPos) : StartPos;
  return GetUIPosByScreen({screen.x, screen.y});
}

engine::Vec3 UIEffectManager::GetUIPosByWorldCamera(engine::Vec3 StartPos) const {
  const engine::IScreenCamera* cam = MainCamera ? (*MainCamera)() : nullptr;
  // A missing hook is reported, and the conversion still goes on with a null camera, which treats
  // StartPos as screen coordinates.
  if (!MainCamera) GameHooks::Missing("UIEffectManager::MainCamera");
  return GetUIPosByWorldCamera(StartPos, cam);
}

}  // namespace game
