#pragma once
// The band at the bottom of the screen kept for the ad banner: its height in interface
// units goes to GameDefine::BannerHeight, which every bottom bar reads.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/ui/rect_transform.h"
#include "interface/ui_base.h"

namespace game {

class UIBanner : public UIBase {
 public:
  void ShowUI() override;
  void ShowNoBanner();
  void RefreshBanner();
  void CloseUI() override { UIBase::CloseUI(); }
  void InitBannerPlatform();
  void InitSafeAreaNoBanner();
  void InitBanner();
  void ForceBanner();

  engine::Vec2 localPoint;
  engine::Ref<engine::Component> UICamera;  // the interface camera; the canvas's when unset
  engine::Ref<engine::RectTransform> bannerBg;
  static inline engine::Resettable<int32_t> state = 0;  // 0 fixed margin, 1 ad banner

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("UICamera", UICamera);
    v("bannerBg", bannerBg);
  }

 private:
  void TakeCamera();
  void SetHeight(float h);
};

}  // namespace game
