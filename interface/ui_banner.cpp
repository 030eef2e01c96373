/*
 * Works out how much of the bottom of the screen stays free. A height in pixels is turned through
 * the interface camera into a local point of this panel, and the gap between that point and the
 * rect's edge becomes the band. ShowUI and ShowNoBanner pick the ad or the fixed margin and leave
 * the choice in the static state, from which RefreshBanner repeats it.
 */
#include "interface/ui_banner.h"

#include <algorithm>
#include <cmath>

#include "content/native/platform.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/screen_camera.h"
#include "foundation/game_define.h"

namespace game {

void UIBanner::ShowUI() {
  uiName = "BannerPanel";
  UIBase::ShowUI();
  InitBannerPlatform();
}

void UIBanner::ShowNoBanner() {
  uiName = "BannerPanel";
  UIBase::ShowUI();
  InitSafeAreaNoBanner();
}

void UIBanner::RefreshBanner() {
  if (state == 0)
    InitSafeAreaNoBanner();
  else if (state == 1)
    InitBannerPlatform();
}

// A camera already set is kept. Otherwise the root canvas decides, because nested canvases follow
// its render mode; an overlay canvas draws without a camera, so UICamera stays unset.
void UIBanner::TakeCamera() {
  if (UICamera) return;
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>(true);
  if (!canvas) return;
  if (engine::Canvas* root = canvas->rootCanvas()) canvas = root;
  if (canvas->renderMode != engine::Canvas::RenderMode::ScreenSpaceOverlay)
    UICamera = canvas->worldCamera;
}

void UIBanner::SetHeight(float h) {
  localPoint.y = h;
  if (bannerBg) bannerBg->SetSizeDelta({0, 2 * h});
  GameDefine::BannerHeight = h;
}

void UIBanner::InitBannerPlatform() {
  state = 1;
  TakeCamera();
  int32_t h = Platform::GetBannerHeight();
  if (h < 0) h = 56;
  // 160 dpi is one pixel per unit: 56 units at 320 dpi give 112 pixels. In a rect 1920 high, a
  // point landing at y = -848 leaves a band of 960 - 848 = 112.
  float p = static_cast<float>(h) * (engine::Device::Dpi() / 160.0f);
  localPoint = {0, 70};
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      rect, {0, p}, engine::AsScreenCamera(UICamera.Get()), localPoint);
  float half = rect->rect().height * 0.5f;
  // A banner above the middle, or a bad density, must not give a negative band.
  float bannerH = std::clamp(half - std::fabs(localPoint.y), 0.0f, std::max(half, 0.0f));
  SetHeight(bannerH);
}

void UIBanner::InitSafeAreaNoBanner() {
  state = 0;
  TakeCamera();
  localPoint.y = 30;
  if (bannerBg) bannerBg->SetSizeDelta({0, 0});
  GameDefine::BannerHeight = 30;
}

void UIBanner::InitBanner() {
  TakeCamera();
  float screenH = static_cast<float>(engine::Device::ScreenHeight());
  float scale = std::min(engine::Device::Dpi() / 160.0f, 1.7778f);
  // The density factor stops at 1.7778, so the banner part is at most about 89 pixels, and on a
  // screen 500 high the 15% limit cuts it to 75.
  float p = std::min(50.0f * scale, screenH * 0.15f) + engine::Device::Facts().safeBottom;
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!rect) return;
  localPoint = {0, 70};
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
      rect, {0, p}, engine::AsScreenCamera(UICamera.Get()), localPoint);
  float h = rect->rect().height * 0.5f - std::fabs(localPoint.y);
  SetHeight(h < 0 ? 30 : h);
}

void UIBanner::ForceBanner() {
  // Works on the height SetHeight last left in localPoint.y: 30 becomes 80 or, after the floor, 0.
  float h = localPoint.y + (engine::Random::Range(0, 100) > 50 ? 50.0f : -50.0f);
  SetHeight(std::max(h, 0.0f));
}

}  // namespace game
