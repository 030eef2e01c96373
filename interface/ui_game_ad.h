#pragma once
// The in-level ad notice: pauses the level, tells the player how many items (or pairs) are
// left before the next area or the end of the map, and plays the interstitial when the player
// taps OK. The back key does nothing here.

#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "interface/game_hooks.h"
#include "interface/ui_base.h"

namespace game {

class UIGameAd : public UIBase {
 public:
  void ShowUI() override;
  void OnClickOk();
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;

  // The count the notice tells and its text key, for a map at these counts in this mode;
  // false for a mode the notice says nothing about (the text is then left as it was).
  struct Notice {
    int32_t n = 0;
    std::string key;
    std::string defaultText;
  };
  static bool ChooseNotice(GameType mode, MapFindCounts counts, bool firstPlay, bool premium,
                           Notice* out);

  engine::Ref<engine::Text> InfoText;
  engine::Ref<engine::Button> OkBtn;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("InfoText", InfoText);
    v("OkBtn", OkBtn);
  }

 protected:
  void Start() override;  // binds the button

 private:
  engine::Routine PlayAd();
};

}  // namespace game
