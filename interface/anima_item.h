#pragma once
// Fades a canvas group in or out; nothing in the game uses it yet.

#include <functional>

#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace game {

class AnimaItem : public engine::Component {
 public:
  // The object's AnimaItem, added when it has none.
  static AnimaItem* Get(engine::GameObject* go);
  // Stops the running fade; a show turns the group's input on first, a hide turns it off at
  // the end; then the callback.
  void PlayAlhpaAnima(engine::CanvasGroup* curGroup, bool IsShow, float time,
                      std::function<void()> callback);
  // Stops the object's tweens and the fade, and deactivates the object.
  void StopAnima();

  engine::Tween Groupalphatween;
};

}  // namespace game
