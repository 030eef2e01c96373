#pragma once
// The compass widget of the level screen: for 15 s its needle turns toward the item the
// compass tool chose, its countdown label reads the whole seconds left, and it changes look
// while the map camera is over the target. At the end it hides and tells the map, which makes
// the level screen stop it.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"

namespace game {

class CompassTool : public engine::Component {
 public:
  static constexpr float ShowTime = 15;

  // Starts pointing at the target for 15 s, writing the seconds into timeText.
  void ShowCompass(engine::Transform* target, engine::Text* timeText);
  // Points at another target (the same one changes nothing).
  void UpdateCompass(engine::Transform* target);
  void SetPause(bool paused) { isPause = paused; }
  // Hides (at once when direct), stops and forgets the target.
  void Hide(bool direct);
  // One frame of the running compass; public so a test can step it.
  void Tick(float dt);

  // Template fields
  engine::Ref<engine::Transform> dirTra;
  engine::Ref<engine::Transform> centerDirTra;
  engine::Ref<engine::Animator> curAnimator;
  float CenterAddAngle = 0;
  float angleSpeed = 6;
  float centerSpeed = 3;

  // State
  engine::Ref<engine::Camera> MapCam;
  engine::Ref<engine::Transform> CamTra;
  engine::Ref<engine::Transform> targetTra;
  bool isShow = false;
  float allTime = 0;
  engine::Vec3 DirVec;
  float targetAngle = 0;
  float centertargetAngle = 0;
  bool isPause = false;
  engine::Ref<engine::Text> TimeText;
  float CoverItemDis = 0;
  bool IsCoverOnItem = false;

  template <class V>
  void Fields(V& v) {
    v("dirTra", dirTra);
    v("centerDirTra", centerDirTra);
    v("curAnimator", curAnimator);
    v("CenterAddAngle", CenterAddAngle);
    v("angleSpeed", angleSpeed);
    v("centerSpeed", centerSpeed);
  }

 protected:
  void Update() override;

 private:
  void Play(const char* state, float normalizedTime);
  void SetToNormal(bool value);
  void Aim(float dt);
};

}  // namespace game
