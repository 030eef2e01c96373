/*
 * Switches a map's effects according to device quality and drives the "_Gray" value of its
 * materials. KeepsEffects decides for both paths: InitInfo hides the listed objects where it
 * fails, and SetState acts only where it holds. Gray changes reach the materials through SetGray,
 * either directly or from the callbacks of grayTween_.
 */
#include "content/effect_info.h"

#include <algorithm>
#include <string>

#include "engine/core/console.h"
#include "engine/world/sprite_renderer.h"
#include "foundation/tools.h"

namespace game {

// The comparison is strict, so a device exactly at the given class does not keep its effects.
bool EffectInfo::KeepsEffects(Quality above) const {
  return static_cast<int32_t>(QualityManager::CurrentQuality()) > static_cast<int32_t>(above) &&
         QualityManager::IsAntiAliasing();
}

void EffectInfo::InitInfo() {
  if (curEffectSource != EffectSource::Map) return;
  // Set before the checks below, so SetState later uses the same limit even if this call hides
  // nothing.
  CloseAllQuality = Quality::Low;
  if (KeepsEffects(Quality::Low) || !CloseParticle) return;
  for (auto& ps : ParticleList)
    if (ps) Tools::SetParticleState(ps.Get(), false);
  for (auto& player : TimeLineList)
    if (player) player->gameObject()->SetActive(false);
  for (auto& go : OtherObjList)
    if (go) go->SetActive(false);
}

void EffectInfo::SetState(bool IsShow) {
  if (!KeepsEffects(CloseAllQuality)) return;
  for (auto& ps : ParticleList)
    if (ps) Tools::SetParticleState(ps.Get(), IsShow);
  for (auto& player : TimeLineList)
    if (player) player->gameObject()->SetActive(IsShow);
  for (auto& go : OtherObjList)
    if (go) go->SetActive(IsShow);
}

void EffectInfo::SetGray(float value) {
  for (auto& m : MapMats)
    if (m) m->SetFloat("_Gray", value);
}

void EffectInfo::SetMapGray(bool isGray) {
  // A fade still running would overwrite the value set next, so it is stopped first.
  grayTween_.Kill();
  SetGray(isGray ? 1.0f : 0.0f);
  if (isGray) SetState(false);
}

void EffectInfo::SetMapGray(bool isGray, bool isanima, float animatime) {
  if (!isanima) {
    SetMapGray(isGray);
    return;
  }
  if (isGray) SetState(false);
  grayTween_.Kill();
  // Turning gray runs from 1 - 1 = 0 to 1, and turning back runs from 1 - 0 = 1 to 0.
  const float to = isGray ? 1.0f : 0.0f;
  // The callbacks test this reference each time, since they may run after the component is gone.
  engine::Ref<EffectInfo> self(this);
  grayTween_ = Tools::TimeValueLinerChange(
      [self](float v) {
        if (self) self->SetGray(v);
      },
      1 - to, to, std::max(animatime, 0.0f),
      [self, to] {
        if (self) self->SetGray(to);
      });
  grayTween_.SetTarget(this);  // ends with the map
}

void EffectInfo::Clear() {
  ParticleList.clear();
  TimeLineList.clear();
}

void EffectInfo::CollectMapMaterials() {
  const auto renderers = gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true);
  auto plain = [](const engine::MaterialPtr& m) {
    return !m || m->shaderName == "Sprites/Default";
  };
  for (engine::SpriteRenderer* r : renderers) {
    const engine::MaterialPtr& m = r->sharedMaterial();
    // Materials already listed are not added twice, so a repeated call does not fill the list with
    // duplicates.
    if (!plain(m) && std::find(MapMats.begin(), MapMats.end(), m) == MapMats.end())
      MapMats.push_back(m);
  }
  // Sharing the first map material, not a copy, lets SetGray reach these sprites too.
  if (!MapMats.empty())
    for (engine::SpriteRenderer* r : renderers)
      if (plain(r->sharedMaterial())) r->SetSharedMaterial(MapMats.front());
  for (const auto& m : MapMats)
    if (m) engine::Console::Info("EffectInfo shader: " + m->shaderName);
  engine::Console::Info("EffectInfo renderers: " + std::to_string(renderers.size()));
}

}  // namespace game
