#include "content/effect_clip.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game {

void EffectClip::Start() {
  particleSystems.clear();
  m_materialList.clear();
  for (engine::ParticleSystem* ps :
       gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    particleSystems.emplace_back(ps);
    if (!ps->rendererEnabled || !ps->material) continue;
    if (ps->material->name == "Default-Material (Instance)") continue;
    // Each system clips through a material of its own, as a renderer's instance would, so a
    // shared material elsewhere keeps its look.
    ps->material = engine::Material::Copy(*ps->material);
    m_materialList.push_back(ps->material);
  }
  Refresh();
}

void EffectClip::LateUpdate() { Refresh(); }

void EffectClip::Refresh() {
  if (!ClipRect) return;
  corners = ClipRect->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  ClipArea = {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
  if (written_ && ClipArea == LastClipArea) return;
  written_ = true;
  LastClipArea = ClipArea;
  for (auto& m : m_materialList)
    if (m) m->SetVector("_ClipRect", ClipArea);
}

}  // namespace game
