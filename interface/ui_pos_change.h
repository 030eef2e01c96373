#pragma once
// Keeps a layout element clear of the screen notch: measured once per run, applied once to
// each element when it is created.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/resettable.h"

namespace game {

enum class PosType : int32_t { Normal = 0, RectSize = 1, RectTop = 2, RectBottom = 3 };

class UIPosChange : public engine::Component {
 public:
  // Measures the notch the first time; later calls return at once.
  static void Init();
  void SetPos();
  // The offset rules with a given value, whatever its sign.
  void OffsetPos(float valueY);
  // Top margin under the notch for the map camera.
  static float GetTopDeltaY();
  // The interface size for the current screen (reference 1080 x 1920, expand).
  static engine::Vec2 GetUIScreenSize();
  float GetTopOffset();

  PosType CurPosType = PosType::Normal;
  float OffsetY = -30;
  static inline engine::Resettable<bool> IsInit = false;
  static inline engine::Resettable<int32_t> IsHaveFlag = -1;  // -1 not measured, 1 a notch, 0 none
  static inline engine::Resettable<float> NotchY = 0;

  template <class V>
  void Fields(V& v) {
    v("CurPosType", CurPosType);
    v("OffsetY", OffsetY);
  }

 protected:
  void Awake() override;

 private:
  void Apply(float value);
};

}  // namespace game
