#pragma once
// The root of an interface tree. A root canvas covers the screen: its rectangle is the screen
// size over the scale factor of its CanvasScaler, in front of its camera (or in screen pixels
// for an overlay). A nested canvas with overrideSorting sorts its subtree on its own.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class IScreenCamera;
class RectTransform;

class Canvas : public Component {
 public:
  enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // A component that implements IScreenCamera (screen-space camera mode).
  Ref<Component> worldCamera;
  float planeDistance = 100;
  std::string sortingLayerName = "Default";
  int32_t sortingOrder = 0;
  bool overrideSorting = false;
  bool pixelPerfect = false;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas whose sorting applies here: this one when it overrides or is a root.
  const Canvas* sortingCanvas() const;
  int32_t sortingLayerValue() const;
  // Screen pixels per interface unit (the root's, for a nested canvas).
  float scaleFactor() const;
  // The camera that events and conversions go through; null for overlay.
  IScreenCamera* eventCamera() const;
  RectTransform* rectTransform() const;

  // Sizes and places a root canvas for the current screen (also done every frame).
  void UpdateRootRect();
  // Runs the canvas pass now: root rects, layout rebuilds, mesh rebuilds.
  static void ForceUpdateCanvases();

  template <class V>
  void Fields(V& v) {
    v("renderMode", renderMode);
    v("worldCamera", worldCamera);
    v("planeDistance", planeDistance);
    v("sortingLayerName", sortingLayerName);
    v("sortingOrder", sortingOrder);
    v("overrideSorting", overrideSorting);
    v("pixelPerfect", pixelPerfect);
  }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  float scale_ = 1;
  bool registered_ = false;  // in the canvas pass's registry
  friend class UISystem;
};

}  // namespace engine
