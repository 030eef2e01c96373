#include "interface/ui_toast_item.h"

#include "engine/core/game_object.h"
#include "foundation/expand_method.h"
#include "foundation/game_utils.h"
#include "foundation/tools.h"

namespace game {

void UIToastItem::ShowToast(const std::string& info, std::function<void(UIToastItem*)> onFinished) {
  if (TextLabel) ExpandMethod::SetText(TextLabel.Get(), info);
  gameObject()->SetActive(true);
  if (curAnima) curAnima->Play("Show");
  float length = Tools::getAnimationLength(curAnima.Get(), "Show");
  // The delay outlives the toast; a toast destroyed meanwhile is not handed back.
  engine::Ref<UIToastItem> self(this);
  GameUtils::Instance()->DelayShowFun(
      [self, onFinished = std::move(onFinished)] {
        if (self && onFinished) onFinished(self.Get());
      },
      length);
}

}  // namespace game
