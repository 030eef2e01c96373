#pragma once
// Draws a sprite at its object's placement, tinted, optionally mirrored, in a sorting layer
// and order. Nothing is drawn headless; the state is what ray tests and the window read.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/world/bounds.h"
#include "engine/world/material.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sorting_layer.h"
#include "engine/world/sprite.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;
  // Every live renderer, in creation order (what the window draws from).
  static const std::vector<SpriteRenderer*>& All();

  // World-space box of the sprite under the object's transform (zero size at the object's
  // position without a sprite).
  Bounds bounds() const;

  // Materials: shared until material() is asked for, which makes and keeps a copy of its own
  // so that parameter changes touch this renderer only.
  const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(MaterialPtr m);
  MaterialPtr material();
  void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

  int32_t sortingLayerValue() const {
    return SortingLayer::GetLayerValueFromName(sortingLayerName);
  }
  // The draw order: an enclosing sorting group's layer and order, else the renderer's own.
  SortKey EffectiveSortKey() const;
  // Drawn when enabled, active, with a sprite and a visible tint.
  bool IsVisible() const;

  SpritePtr sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  std::string sortingLayerName = SortingLayer::kDefault;
  int32_t sortingOrder = 0;

 private:
  MaterialPtr sharedMaterial_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
