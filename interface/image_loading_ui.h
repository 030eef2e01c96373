#pragma once
// A map picture from the picture cache with a spinner while it loads; used inside other
// screen templates. Only the answer for the picture asked last is shown, so asking for A and
// then B before A arrives shows B. It can grey the picture with the built-in gray materials.

#include <cstdint>
#include <string>

#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"

namespace game {

class ImageLoadingUI : public engine::Component {
 public:
  // Shows this part (uv rectangle) of the named picture; nothing when it is the one shown.
  void UpdateMapImage(const std::string& picname, engine::Rect picrect, bool isNativeSize);
  // Forgets the picture; both groups hidden.
  void Clear();
  // State 1 "Materials/ImageGray", 2 "Materials/ImageGray2"; not gray: the default look.
  void SetImageGray(bool IsGray, int32_t graystate);

  std::string mapPicName;
  engine::Ref<engine::RawImage> mapImage;
  engine::Ref<engine::CanvasGroup> PicGroup;
  engine::Ref<engine::CanvasGroup> LoadingGroup;
  engine::Ref<engine::Transform> LoadingTra;
  bool mIsGrayImage = false;
  int32_t mGrayState = -1;

  template <class V>
  void Fields(V& v) {
    v("mapImage", mapImage);
    v("PicGroup", PicGroup);
    v("LoadingGroup", LoadingGroup);
    v("LoadingTra", LoadingTra);
  }

 private:
  void Spin(bool on);

  engine::Tween spin_;
};

}  // namespace game
