#pragma once
// The upgrade prompt: its button opens the store page and leaves the prompt open. The
// optional prompt also has a close button (and takes the back key); a forced one has
// neither, so the player can only go to the store. Destroyed on every close.

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "interface/ui_base.h"

namespace game {

class UIUpgrade : public UIBase {
 public:
  void ShowUI(std::function<void()> _oncomplete, bool force);
  using UIBase::ShowUI;
  void ClickUpgrade(engine::GameObject* go);
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;

  engine::Ref<engine::GameObject> closeBtn;
  engine::Ref<engine::GameObject> upgradeBtn;
  std::function<void()> onComplete;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("closeBtn", closeBtn);
    v("upgradeBtn", upgradeBtn);
  }

 protected:
  void Start() override;  // binds the two buttons
};

}  // namespace game
