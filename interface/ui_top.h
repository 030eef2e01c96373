#pragma once
// Base of top overlays: shown above everything, never on the panel stack; while one shows,
// the panel manager ignores the back key.

#include <vector>

#include "engine/core/object.h"
#include "interface/ui_base.h"

namespace game {

class UITop : public UIBase {
 public:
  // An overlay shows now.
  static bool IsShow();
  static void Clear();

  void ShowUI() override;
  void CloseUI() override;
  void OnCloseUI() override;

  // The overlays shown now; dead entries are dropped when read.
  static std::vector<engine::Ref<UIBase>>& TopList();
};

}  // namespace game
