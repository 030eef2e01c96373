#pragma once
// A self-timed text line: shows its text, plays "Show", and calls back when the clip is over.
// It does not hide itself; the callback decides.

#include <functional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class UIToastItem : public engine::Component {
 public:
  void ShowToast(const std::string& info, std::function<void(UIToastItem*)> onFinished);

  engine::Ref<engine::Animator> curAnima;
  engine::Ref<engine::Text> TextLabel;

  template <class V>
  void Fields(V& v) {
    v("curAnima", curAnima);
    v("TextLabel", TextLabel);
  }
};

}  // namespace game
