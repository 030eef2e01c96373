#pragma once
// The time-out popup of a countdown level: 30 more seconds for one time tool (the purchase
// popup when the player has none), or give up. It shows the level's map picture and, outside
// Coin levels, an item still to find. It never resumes the level itself: the added time does
// when its flight lands, and giving up leaves the level. Destroyed on every close.

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "interface/ui_base.h"

namespace game {

class GameManager;

class UITimeOut : public UIBase {
 public:
  void ShowUI() override;
  void CloseUI() override;
  void OnCloseUI() override;
  void ShowPopUp() override {}  // this popup makes no pop-up sound
  void UpdateToolCount();
  void OnClickAddTime();
  void OnClickNo();
  // Gives the level up: a Coin level ends with its result; other modes ask for an
  // interstitial, then go back to the Find level (limit mission) or home.
  static void GiveUp(GameManager& gm);

  // Template fields
  engine::Ref<engine::RawImage> MapBG;
  engine::Ref<engine::CanvasGroup> CoinGroup;
  engine::Ref<engine::CanvasGroup> OtherGroup;
  engine::Ref<engine::Image> FindImage;
  engine::Ref<engine::Button> addTimeBtn;
  engine::Ref<engine::Text> TimeAddText;
  engine::Ref<engine::Button> NoBtn;
  engine::Ref<engine::CanvasGroup> timeAddFlag;
  engine::Ref<engine::CanvasGroup> timeToolcountGroup;
  engine::Ref<engine::Text> TimeToolCountText;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("MapBG", MapBG);
    v("CoinGroup", CoinGroup);
    v("OtherGroup", OtherGroup);
    v("FindImage", FindImage);
    v("addTimeBtn", addTimeBtn);
    v("TimeAddText", TimeAddText);
    v("NoBtn", NoBtn);
    v("timeAddFlag", timeAddFlag);
    v("timeToolcountGroup", timeToolcountGroup);
    v("TimeToolCountText", TimeToolCountText);
  }

 protected:
  void Start() override;  // binds the two buttons

 private:
  void ShowGroups(bool coin);
  // The first item still to find, else the find icon (none: the image is left as it is).
  void ShowFindImage(const std::string& fallbackIcon);
  void LoadMapPicture(const std::string& mapPic);
};

}  // namespace game
