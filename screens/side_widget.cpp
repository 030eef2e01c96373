/*
 * Puts a widget at local x 0, sliding or at once; both ways reset y and z to 0 too.
 */
#include "screens/side_widget.h"

#include "engine/anim/tweens.h"

namespace game {

void SlideInSideWidget(engine::Transform* animaRoot, bool animate) {
  if (!animaRoot) return;
  engine::Tweens::Kill(animaRoot);
  if (animate) {
    animaRoot->SetLocalPosition({250, 0, 0});
    engine::Tweens::LocalMoveX(animaRoot, 0, 0.8f).SetEase(engine::Ease::OutBack);
  } else {
    animaRoot->SetLocalPosition({0, 0, 0});
  }
}

}  // namespace game
