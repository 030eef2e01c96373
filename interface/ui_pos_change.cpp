/*
 * Shifts or resizes a layout element by the notch height in interface units. The first Init stores
 * that height in static state shared by the elements; SetPos adds the element's own OffsetY and
 * hands a positive sum to Apply, which changes the rectangle as CurPosType says.
 */
#include "interface/ui_pos_change.h"

#include <algorithm>

#include "content/native/platform.h"
#include "engine/core/device.h"
#include "engine/ui/rect_transform.h"

namespace game {

void UIPosChange::Awake() {
  Init();
  if (IsHaveFlag == 1) SetPos();
}

void UIPosChange::Init() {
  if (IsInit) return;
  IsInit = true;
  int32_t top = Platform::GetTopSafe();
  int32_t screenHeight = engine::Device::ScreenHeight();
  if (top >= 1 && screenHeight > 0) {
    // Converts pixels to interface units: a 60 pixel inset on a 720 x 1600 screen, 2400 units
    // high, gives 2400 * 60 / 1600 = 90.
    NotchY = GetUIScreenSize().y * static_cast<float>(top) / static_cast<float>(screenHeight);
    IsHaveFlag = 1;
  } else {
    NotchY = 0;
    IsHaveFlag = 0;
  }
}

engine::Vec2 UIPosChange::GetUIScreenSize() {
  float w = static_cast<float>(engine::Device::ScreenWidth());
  float h = static_cast<float>(std::max(engine::Device::ScreenHeight(), 1));
  float a = w / h;
  if (a < 0.5625f) return {1080.0f, 1080.0f / a};
  return {a * 1920.0f, 1920.0f};
}

void UIPosChange::SetPos() {
  float v = NotchY + OffsetY;
  // NotchY 90 with the default OffsetY of -30 shifts by 60; a notch of 30 units or less then moves
  // nothing.
  if (v > 0) Apply(v);
}

void UIPosChange::OffsetPos(float valueY) { Apply(valueY); }

// Works relative to the current rectangle, so a second call adds to the first.
void UIPosChange::Apply(float value) {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  switch (CurPosType) {
    case PosType::Normal: {
      engine::Vec2 p = rect->anchoredPosition();
      rect->SetAnchoredPosition({p.x, p.y - value});
      break;
    }
    case PosType::RectSize: {
      engine::Vec2 s = rect->sizeDelta();
      rect->SetSizeDelta({s.x, s.y + value});
      break;
    }
    case PosType::RectTop: {
      engine::Vec2 o = rect->offsetMax();
      rect->SetOffsetMax({o.x, o.y - value});
      break;
    }
    case PosType::RectBottom: {
      engine::Vec2 o = rect->offsetMin();
      rect->SetOffsetMin({o.x, o.y - value});
      break;
    }
  }
}

float UIPosChange::GetTopDeltaY() { return std::max(NotchY - 30.0f, 0.0f); }

float UIPosChange::GetTopOffset() {
  Init();
  float v = NotchY + OffsetY;
  return IsHaveFlag == 1 && v > 0 ? v : 0;
}

}  // namespace game
