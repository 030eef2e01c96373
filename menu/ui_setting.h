#pragma once
// The settings popup: sound, music, vibration and dark-mode switches that act at once, each
// shown by an "on" and an "off" face that are also its tap areas. Opened from the menu and
// from the level screen; the close callback runs once it has closed.

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "interface/ui_base.h"

namespace game {

class UISetting : public UIBase {
 public:
  void ShowUI(std::function<void()> callback);
  void ShowUI() override { ShowUI(nullptr); }
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;  // as the close button

  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::CanvasGroup> SoundOpenGroup, SoundCloseGroup;
  engine::Ref<engine::CanvasGroup> MusicOpenGroup, MusicCloseGroup;
  engine::Ref<engine::CanvasGroup> VibrateOpenGroup, VibrateCloseGroup;
  engine::Ref<engine::CanvasGroup> DarkOpenGroup, DarkCloseGroup;
  std::function<void()> OnCloseCallback;
  std::vector<engine::Ref<engine::GameObject>> DarkObjs;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("CloseBtn", CloseBtn);
    v("SoundOpenGroup", SoundOpenGroup);
    v("SoundCloseGroup", SoundCloseGroup);
    v("MusicOpenGroup", MusicOpenGroup);
    v("MusicCloseGroup", MusicCloseGroup);
    v("VibrateOpenGroup", VibrateOpenGroup);
    v("VibrateCloseGroup", VibrateCloseGroup);
    v("DarkOpenGroup", DarkOpenGroup);
    v("DarkCloseGroup", DarkCloseGroup);
    v("DarkObjs", DarkObjs);
  }

 protected:
  void Start() override;  // binds the close button and the eight faces

 private:
  void ClickClose();
  void ClickSound();
  void ClickMusic();
  void ClickVibrate();
  void ClickDark();
  void UpdateFaces();
};

}  // namespace game
