/*
 * Shows a map picture from the picture manager by switching between two canvas groups, one with
 * the picture and one with a turning spinner. UpdateMapImage stores the wanted name and then asks
 * for the texture; the answer is checked against that name, so a newer request or Clear voids an
 * older answer. SetImageGray works apart from the loading and changes only the image's material.
 */
#include "interface/image_loading_ui.h"

#include "content/picture_manager.h"
#include "engine/anim/tweens.h"
#include "engine/content/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/assets.h"
#include "foundation/tools.h"

namespace game {

void ImageLoadingUI::Spin(bool on) {
  // The old tween ends before the angle is reset, so two turns never run on the spinner together
  // and each begins upright.
  spin_.Kill();
  if (!LoadingTra) return;
  LoadingTra->SetLocalEulerAngles({});
  if (on)
    spin_ = engine::Tweens::LocalRotate(LoadingTra.Get(), {0, 0, -360}, 1.2f)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
}

void ImageLoadingUI::UpdateMapImage(const std::string& picname, engine::Rect picrect,
                                    bool isNativeSize) {
  if (picname == mapPicName) return;
  // Stored before the request, because an answer that arrives during the call is already compared
  // with it.
  mapPicName = picname;
  Tools::SetGroupState(PicGroup.Get(), false);
  Tools::SetGroupState(LoadingGroup.Get(), true);
  Spin(true);
  engine::Ref<ImageLoadingUI> self(this);
  PictureManager::Instance()->LoadMapTexture(
      picname,
      [self, picrect, isNativeSize](PictureManager::TexturePtr tex, const std::string& name) {
        // A late answer for a picture no longer asked for is dropped.
        if (!tex || !self || self->mapPicName != name) return;
        self->Spin(false);
        if (engine::RawImage* image = self->mapImage.Get()) {
          // The image takes its texture by name, so a nameless texture gets the requested name and
          // is registered unless this same object is already found under it.
          if (tex->name.empty()) tex->name = name;
          if (engine::Assets::Textures().Find(tex->name) != tex)
            engine::Assets::Textures().Register(tex);
          image->SetTexture(tex->name);
          image->SetUVRect(picrect);
          // The native size is that of the shown part: a texture 2048 wide with a rectangle width
          // of 0.25 gives 512.
          if (isNativeSize)
            if (auto* rect = image->rectTransform())
              rect->SetSizeDelta({static_cast<float>(tex->width) * picrect.width,
                                  static_cast<float>(tex->height) * picrect.height});
        }
        Tools::SetGroupState(self->PicGroup.Get(), true);
        Tools::SetGroupState(self->LoadingGroup.Get(), false);
      });
}

void ImageLoadingUI::Clear() {
  mapPicName.clear();
  Tools::SetGroupState(PicGroup.Get(), false);
  Tools::SetGroupState(LoadingGroup.Get(), false);
  Spin(false);
}

void ImageLoadingUI::SetImageGray(bool IsGray, int32_t graystate) {
  if (IsGray == mIsGrayImage && graystate == mGrayState) return;
  mIsGrayImage = IsGray;
  mGrayState = graystate;
  engine::RawImage* image = mapImage.Get();
  if (!image) return;
  if (!IsGray) {
    image->SetMaterial(nullptr);
    return;
  }
  if (graystate == 1 || graystate == 2)
    image->SetMaterial(engine::Resources::Load<engine::Material>(
        graystate == 2 ? "Materials/ImageGray2" : "Materials/ImageGray"));
}

}  // namespace game
