/*
 * Finds an item's collider and pictures on first use and changes how they look and react. The gray
 * state swaps shared materials by name, while the found and dark states only tint the renderers,
 * so the two can be combined.
 */
#include "gameplay/item.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "foundation/game_define.h"
#include "foundation/user_infor.h"

namespace game {

engine::BoxCollider* Item::curBoxCollider() {
  // A collider reference that has become null is searched for again on the next call.
  if (!colliderLooked_ || !collider_) {
    colliderLooked_ = true;
    collider_ = gameObject()->GetComponentInChildren<engine::BoxCollider>(true);
  }
  return collider_.Get();
}

const std::vector<engine::Ref<engine::SpriteRenderer>>& Item::Renders() {
  // Searched once only: renderers added below the item later are not picked up, and callers must
  // test each reference for null.
  if (!rendersLooked_) {
    rendersLooked_ = true;
    for (auto* r : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
      renders_.emplace_back(r);
  }
  return renders_;
}

void Item::SetCollider(bool closeColliser) {
  if (engine::BoxCollider* box = curBoxCollider()) box->SetEnabled(closeColliser);
}

void Item::SetGrayState(const std::map<std::string, engine::MaterialPtr>& matDic, bool isGray) {
  if (IsGray == isGray) return;
  const std::string suffix = engine::Material::kGraySuffix;
  for (const auto& ref : Renders()) {
    engine::SpriteRenderer* r = ref.Get();
    if (!r || !r->sharedMaterial()) continue;
    // Works on a copy of the name: "Map01_FindItems_Mat" looks up "Map01_FindItems_Mat_Gray" and
    // back, so the map must hold the materials of the wanted state.
    std::string name = r->sharedMaterial()->name;
    const bool twin = name.size() >= suffix.size() && name.ends_with(suffix);
    if (isGray && !twin) name += suffix;
    if (!isGray && twin) name.resize(name.size() - suffix.size());
    if (auto it = matDic.find(name); it != matDic.end() && it->second)
      r->SetSharedMaterial(it->second);
  }
  IsGray = isGray;
}

void Item::SetColorState(bool isFind) {
  // Found wins over dark mode.
  const engine::Color tint = isFind                  ? GameDefine::FindCatColor
                             : UserInfor::DarkMode() ? GameDefine::DarkColor
                                                     : engine::Color::White();
  for (const auto& ref : Renders())
    if (engine::SpriteRenderer* r = ref.Get()) r->color = tint;
}

engine::Vec3 Item::GetPos() const {
  if (engine::Transform* anchor = posPoint.Get()) return anchor->position();
  return transform()->position();
}

}  // namespace game
