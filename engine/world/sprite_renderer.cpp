/*
 * Keeps a list of the existing renderers and works out each one's world box, material, draw order
 * and visibility. The constructor and destructor maintain the list, so a renderer must not be
 * destroyed while a caller walks All().
 */
#include "engine/world/sprite_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
std::vector<SpriteRenderer*>& Live() {
  static std::vector<SpriteRenderer*> renderers;
  return renderers;
}
}  // namespace

SpriteRenderer::SpriteRenderer() { Live().push_back(this); }
SpriteRenderer::~SpriteRenderer() { std::erase(Live(), this); }
const std::vector<SpriteRenderer*>& SpriteRenderer::All() { return Live(); }

Bounds SpriteRenderer::bounds() const {
  const Transform* t = transform();
  if (!t) return {};
  if (!sprite) return Bounds(t->position(), {});
  Bounds local = sprite->bounds();
  Vec3 lo = local.min(), hi = local.max();
  // Mirroring flips the box about the pivot.
  if (flipX) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
  // A box from -0.2 to 0.8 becomes -0.8 to 0.2; the swap keeps lo below hi.
  if (flipY) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
  Mat4 m = t->LocalToWorldMatrix();
  // Grown from a real corner, so the world origin is not drawn in. A turned object can have any
  // corner at an extreme, hence all four.
  Bounds out(m.MultiplyPoint(lo), {});
  for (int i = 0; i < 4; ++i) {
    Vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, 0);
    out.Encapsulate(m.MultiplyPoint(corner));
  }
  return out;
}

void SpriteRenderer::SetSharedMaterial(MaterialPtr m) {
  sharedMaterial_ = std::move(m);
  ownsMaterial_ = false;
}

MaterialPtr SpriteRenderer::material() {
  // The copy is made once and then reused, until SetSharedMaterial clears the flag and the next
  // call copies again.
  if (!ownsMaterial_) {
    sharedMaterial_ = sharedMaterial_
                          ? Material::Copy(*sharedMaterial_)
                          : std::make_shared<Material>("Sprites-Default", "Sprites/Default");
    ownsMaterial_ = true;
  }
  return sharedMaterial_;
}

SortKey SpriteRenderer::EffectiveSortKey() const {
  if (const SortingGroup* g = SortingGroup::Enclosing(gameObject()))
    return {g->sortingLayerValue(), g->sortingOrder};
  return {sortingLayerValue(), sortingOrder};
}

bool SpriteRenderer::IsVisible() const {
  return isActiveAndEnabled() && sprite != nullptr && color.a > 0;
}

}  // namespace engine
