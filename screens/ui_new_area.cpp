/*
 * Announces a newly opened map area and hands the unlock to the map controller. The two buttons
 * take different paths: onClickStart requests the unlock itself before closing, while onClickClose
 * sets isClickClose and leaves the unlock and the resume to OnCloseUI. isShow lets one press
 * through per opening, so the area is not unlocked twice.
 */
#include "screens/ui_new_area.h"

#include <string>

#include "content/sound_manager.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_controller.h"
#include "screens/level_popups.h"

namespace game {

namespace {

void ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

void UINewArea::Start() {
  engine::Ref<UINewArea> self(this);
  if (playBtn)
    playBtn->onClick.AddListener([self] {
      if (self) self->onClickStart();
    });
  if (closeBtn)
    closeBtn->onClick.AddListener([self] {
      if (self) self->onClickClose();
    });
}

void UINewArea::ShowUI(int32_t areaindex) {
  isShow = true;
  isClickClose = false;
  unlockAreaIndex = areaindex;
  UIBase::ShowUI();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayNewAreaSound();
  if (!AreaImage) return;
  const auto& names = GameDefine::MapAreaNames;
  // Index 0 is refused along with negative ones and those past the end. unlockAreaIndex is already
  // stored, so both buttons still work without a picture.
  if (areaindex < 1 || areaindex >= static_cast<int32_t>(names.size())) {
    PVLog::LogError("New-area popup: no area " + std::to_string(areaindex));
    AreaImage->SetSprite(nullptr);
    AreaImage->SetEnabled(false);
    return;
  }
  MapController* map = MapController::Instance();
  const std::string& name = names[static_cast<size_t>(areaindex)];
  engine::SpritePtr sprite = map ? map->GetItemSprite(name) : nullptr;
  if (!sprite) PVLog::LogWarning("New-area popup: the level has no picture " + name);
  AreaImage->SetSprite(sprite);
  // The image is switched off when there is no sprite, so no empty graphic is drawn.
  AreaImage->SetEnabled(static_cast<bool>(sprite));
  if (sprite) AreaImage->SetNativeSize();
}

void UINewArea::onClickStart() {
  if (!isShow) return;
  isShow = false;
  // Must be false before CloseUI, or OnCloseUI would unlock the area again and resume play before
  // the cloud has gone.
  isClickClose = false;
  ButtonSound();
  // Play stays paused until the area's cloud has gone; the popup is destroyed by then.
  if (MapController* map = MapController::Instance())
    map->UnlockNewArea(unlockAreaIndex, [] { LevelPopups::ResumePlay(); });
  else
    LevelPopups::ResumePlay();
  if (CameraController* camera = CameraController::Instance())
    camera->CameraMoveToNewArea(unlockAreaIndex);
  CloseUI();
}

void UINewArea::onClickClose() {
  if (!isShow) return;
  isShow = false;
  ButtonSound();
  isClickClose = true;
  CloseUI();
}

void UINewArea::ClickSystemBackBtn() {
  UIBase::ClickSystemBackBtn();
  onClickClose();
}

// The start path passes through here too, but then only the base close and the destruction run.
void UINewArea::OnCloseUI() {
  UIBase::OnCloseUI();
  if (isClickClose) {
    if (MapController* map = MapController::Instance())
      map->UnlockNewArea(unlockAreaIndex, nullptr);
    LevelPopups::ResumePlay();
  }
  DestroyUI();
}

}  // namespace game
