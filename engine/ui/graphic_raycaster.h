#pragma once
// Finds the graphics under a screen point across every canvas, topmost first: overlay
// canvases above camera canvases, then higher sorting layer, higher sorting order, and
// later in drawing (hierarchy) order. Only active ray-target graphics count, and only where
// the canvas groups above block rays and the masks above contain the point.
//
// Every canvas is ray-cast; a GraphicRaycaster component on a canvas, when disabled, takes
// that canvas out.

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class GraphicRaycaster : public Component {
 public:
  // Hits at a screen point, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
  // Only the hits on this raycaster's canvas (and the canvases under it).
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

  template <class V>
  void Fields(V&) {}
};

}  // namespace engine
