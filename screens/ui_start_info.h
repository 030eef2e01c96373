#pragma once
// The rules of a timed level before its clock runs: every Coin level, every Challenge level
// and a Daily level on a normal map.

#include <string>

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens/ui_start_popup.h"

namespace game {

class UIStartInfo : public UIStartPopup {
 public:
  // Opens and fills itself from the level GameManager has just set up; a Coin opening counts
  // one more coin level on the map.
  void ShowUI() override;

  engine::Ref<engine::CanvasGroup> CoinGroup, OtherGroup, OtherInfoGroup;
  engine::Ref<engine::Image> OtherImage, FindItemImage;
  engine::Ref<engine::Text> FindItemText;

  template <class V>
  void Fields(V& v) {
    UIStartPopup::Fields(v);
    v("CoinGroup", CoinGroup);
    v("OtherGroup", OtherGroup);
    v("OtherInfoGroup", OtherInfoGroup);
    v("OtherImage", OtherImage);
    v("FindItemImage", FindItemImage);
    v("FindItemText", FindItemText);
  }

  // The item picture of that name at its native size: the level's own, else the interface art
  // (logged when neither has it).
  static void SetItemPicture(engine::Image* image, const std::string& name);

 private:
  void ShowCoin();
  void ShowChallenge();
  void ShowDaily();
};

}  // namespace game
