#pragma once
// The interface's once-a-frame pass in the layout phase: root canvases follow the screen,
// marked layouts rebuild, selectables show their state, dirty graphics rebuild their meshes.
//
// The pass does work for what changed only. Setters, hierarchy changes and size changes mark
// what they touch (layout rebuilder, dirty graphics); what can change through plain public
// fields (a group's padding or spacing, a fitter's modes, a canvas group above a control) is
// compared with what the last pass saw, per group or control, never per element below it.

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class Component;

class UISystem {
 public:
  // Registers the pass with the runtime (idempotent).
  static void Install();
  static void RunCanvasPass();

  // Registries; entries leave by themselves when their component is destroyed.
  static void AddCanvas(Canvas* c);
  static std::vector<Canvas*> Canvases();
  static void MarkGraphicDirty(Graphic* g);
  // Layout groups, fitters and selectables checked each pass.
  static void AddWatched(Component* c);
  static std::vector<Component*> Watched();
};

}  // namespace engine
