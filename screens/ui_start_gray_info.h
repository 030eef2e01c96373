#pragma once
// The rules of a Daily level on a gray map (its items light up when found).

#include "screens/ui_start_popup.h"

namespace game {

class UIStartGrayInfo : public UIStartPopup {
 public:
  void ShowUI() override;
};

}  // namespace game
