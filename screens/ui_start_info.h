#pragma once
// The rules of a timed level before its clock runs: every Coin level, every Challenge level
// and a Daily level on a normal map. The level screen is up but its clocks wait; closing the
// popup starts the countdown and play, then the popup is destroyed.

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"

namespace game {

class UIStartInfo : public UIBase {
 public:
  // Opens and fills itself from the level GameManager has just set up; a Coin opening counts
  // one more coin level on the map.
  void ShowUI() override;
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void onClickStart();

  engine::Ref<engine::Button> startBtn;
  engine::Ref<engine::Text> titleText, infoText;
  engine::Ref<engine::CanvasGroup> CoinGroup, OtherGroup, OtherInfoGroup;
  engine::Ref<engine::Image> OtherImage, FindItemImage;
  engine::Ref<engine::Text> FindItemText;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("startBtn", startBtn);
    v("titleText", titleText);
    v("infoText", infoText);
    v("CoinGroup", CoinGroup);
    v("OtherGroup", OtherGroup);
    v("OtherInfoGroup", OtherInfoGroup);
    v("OtherImage", OtherImage);
    v("FindItemImage", FindItemImage);
    v("FindItemText", FindItemText);
  }

 protected:
  void Start() override;  // binds the start button

 private:
  void ShowCoin();
  void ShowChallenge();
  void ShowDaily();
  // The item picture of that name at its native size: the level's own, else the interface art
  // (logged when neither has it).
  static void SetItemPicture(engine::Image* image, const std::string& name);
};

}  // namespace game
