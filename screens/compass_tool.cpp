/*
 * Runs a timed pointer from the map camera toward a target. ShowCompass takes the camera and
 * starts the countdown; after that each Update passes the frame time to Tick, which lowers the
 * time, writes the label and calls Aim. Aim compares the distance on the map with a zoom-dependent
 * limit to choose the look, then eases the needle and the centre toward their angles. Hide ends
 * the run and forgets the target.
 */
#include "screens/compass_tool.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"

namespace game {

namespace {

// fmod keeps the sign of its input, so a negative rest is lifted by a full turn: -30 becomes 330,
// and 750 becomes 30.
float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360 : a;
}

// The shortest turn from a toward b by the share t, kept within 0 to 360.
float LerpAngle(float a, float b, float t) {
  // From 350 to 10 the difference wraps to 20, so half the share lands on 0 instead of swinging
  // back through 180. The share is clamped, so a long frame stops at the target angle and can't
  // overshoot.
  float delta = Wrap360(b - a);
  if (delta > 180) delta -= 360;
  return Wrap360(a + delta * engine::Clamp01(t));
}

// The angle from up to v, signed by the turn's side (0 and left of up count as positive).
float SignedAngleFromUp(engine::Vec3 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Directly over the target there is no direction to measure, and dividing by this length would
  // fail.
  if (len < 1e-6f) return 0;
  // Clamped because rounding could push the ratio past 1, where acos gives no number. A target
  // straight to the right gives -90, one to the left 90.
  const float cosine = engine::Clamp(v.y / len, -1.0f, 1.0f);
  const float unsignedAngle = std::acos(cosine) * engine::kRad2Deg;
  // (up × v).z = -v.x
  return -v.x >= 0 ? unsignedAngle : -unsignedAngle;
}

// The interface root's height in interface units (the canvas's reference height without it).
float RootHeight() {
  if (UIManager* manager = UIManager::Instance()) return manager->RootSize().y;
  return 1920;
}

}  // namespace

void CompassTool::ShowCompass(engine::Transform* target, engine::Text* timeText) {
  targetTra = target;
  TimeText = timeText;
  MapCam = nullptr;
  CamTra = nullptr;
  if (CameraController* camera = CameraController::Instance()) {
    MapCam = camera->MapCamera;
    CamTra = camera->MapCameraTra;
    // Falls back to the camera's own transform when the controller names none.
    if (!CamTra && MapCam) CamTra = MapCam->transform();
  }
  IsCoverOnItem = false;
  SetToNormal(false);
  Play("Show", 0);
  isShow = true;
  allTime = ShowTime;
}

void CompassTool::UpdateCompass(engine::Transform* target) {
  if (target != targetTra.Get()) targetTra = target;
}

void CompassTool::Hide(bool direct) {
  // A start at 1 enters the state at its end, so a direct hide skips the animation.
  Play("Hide", direct ? 1.0f : 0.0f);
  SetToNormal(false);
  isShow = false;
  IsCoverOnItem = false;
  targetTra = nullptr;
}

void CompassTool::Update() { Tick(engine::Time::DeltaTime()); }

void CompassTool::Tick(float dt) {
  // A pause freezes the countdown and the needle together.
  if (!isShow || isPause) return;
  allTime -= dt;
  if (allTime <= 0) {
    if (TimeText) TimeText->SetText("");
    // Hidden before the map is told, so the compass has already stopped when the map reacts. The
    // return keeps Aim from running for the ended compass.
    Hide(false);
    if (MapController* map = MapController::Instance()) map->HideCompassTool();
    return;
  }
  // Rounded down: 14.98 reads "14s", and the last second reads "0s".
  if (TimeText) TimeText->SetText(std::to_string(static_cast<int32_t>(std::floor(allTime))) + "s");
  Aim(dt);
}

void CompassTool::Aim(float dt) {
  engine::Transform* target = targetTra.Get();
  engine::Transform* cam = CamTra.Get();
  if (!target || !cam) return;
  DirVec = target->position() - cam->position();
  // The camera's depth must not count toward the distance on the map.
  DirVec.z = 0;

  // The map distance that 150 interface units cover at the camera's zoom.
  const float height = RootHeight();
  const float size = MapCam ? MapCam->orthographicSize : 0;
  // An orthographic size is half the visible height, hence the 2. With a root height of 1920 and a
  // size of 5 the limit is about 0.78, and it grows as the camera zooms out.
  CoverItemDis = height > 0 ? 150 / height * size * 2 : 0;
  if (DirVec.Length() <= CoverItemDis) {
    // The flag lets the look change only on crossing the limit; otherwise "Change" would restart
    // every frame.
    if (!IsCoverOnItem) {
      IsCoverOnItem = true;
      SetToNormal(false);
      Play("Change", 0);
    }
  } else if (IsCoverOnItem) {
    IsCoverOnItem = false;
    SetToNormal(true);
  }

  const float a = SignedAngleFromUp(DirVec);
  targetAngle = Wrap360(a + 360);
  centertargetAngle = Wrap360(a + 360 + CenterAddAngle);
  if (engine::Transform* needle = dirTra.Get()) {
    engine::Vec3 e = needle->localEulerAngles();
    // The share is of the turn still left, so the needle slows as it nears: at 60 frames a second
    // and a speed of 6 it covers a tenth of the rest each frame.
    e.z = LerpAngle(e.z, targetAngle, dt * angleSpeed);
    needle->SetLocalEulerAngles(e);
  }
  if (engine::Transform* centre = centerDirTra.Get()) {
    engine::Vec3 e = centre->localEulerAngles();
    e.z = LerpAngle(e.z, centertargetAngle, dt * centerSpeed);
    centre->SetLocalEulerAngles(e);
  }
}

void CompassTool::Play(const char* state, float normalizedTime) {
  // Without an animator or its controller the look stays as it is, while the countdown and the
  // aiming still work.
  if (engine::Animator* a = curAnimator.Get(); a && a->runtimeAnimatorController())
    a->Play(state, 0, normalizedTime);
}

void CompassTool::SetToNormal(bool value) {
  if (engine::Animator* a = curAnimator.Get(); a && a->runtimeAnimatorController())
    a->SetBool("ToNormal", value);
}

}  // namespace game
