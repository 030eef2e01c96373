#pragma once
// The rules of a limit mission's bonus map, shown once the map is on screen: its title, how
// many items to find in how many seconds, and the map's rules picture. Closing it starts the
// clock and play; it is made again for every bonus map.

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "screens/ui_start_popup.h"

namespace game {

class UILimitMissionStartInfo : public UIStartPopup {
 public:
  // Fills itself from GameManager's current limit mission and the loaded map.
  void ShowUI() override;

  engine::Ref<engine::Image> OtherImage;

  template <class V>
  void Fields(V& v) {
    UIStartPopup::Fields(v);
    v("OtherImage", OtherImage);
  }
};

}  // namespace game
