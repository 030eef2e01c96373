/*
 * Turns mouse, wheel, touch and pinch input into pans and zooms of the map camera, and sorts taps
 * into found items and misses. Update reads the input once a frame; drags, wheel pans and zooms
 * all pass their position through CalCamPosByMap, which keeps the view on the open area. The
 * limits depend on the bands computed in OnUpdateBottomAndTop, so that has to run before a
 * position or size is clamped. Scripted moves turn IsMapCanChange off while they run, GrayMapScale
 * excepted, and the same flag stops Update from competing with them.
 */
#include "gameplay/camera_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/tweens.h"
#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/world/physics.h"
#include "foundation/game_define.h"
#include "foundation/quality_manager.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/map_controller.h"
#include "interface/game_hooks.h"
#include "interface/ui_manager.h"
#include "interface/ui_pos_change.h"

namespace game {

namespace {

using engine::Clamp01;
using engine::Lerp;
using engine::Vec2;
using engine::Vec3;

// Marks a drag that has no earlier pointer position. MoveDrag then only records the pointer and
// takes the camera's position as its target, so a drag's first frame moves nothing.
const Vec3 kNoLastPos{0, -1, 0};
constexpr float kRayLength = 50;
constexpr float kMissPixels = 15;    // a background tap released nearer than this is a miss
constexpr float kItemPixels = 50;    // an item tap released this near selects it
constexpr double kTimeSlack = 1e-4;  // float frame steps may add up to a hair over the limit
// The whole map when no open rectangle is known.
const Vec3 kMapMax{43.2f, 67.2f, 0};
const Vec3 kCatMapMax{40.96f, 40.96f, 0};

// A clamp whose lower bound wins when the bounds cross (a view larger than the map).
float ClampLowFirst(float v, float lo, float hi) {
  // std::clamp is undefined for crossed bounds, hence this version: v = 5 with lo = 8 and hi = 3
  // gives 8. The camera then settles against the left or lower limit instead of flickering between
  // two.
  if (lo > hi) return lo;
  return v < lo ? lo : (v > hi ? hi : v);
}

Vec2 XY(Vec3 v) { return {v.x, v.y}; }

}  // namespace

// ---- creation ----

void CameraController::Awake() {
  SingletonScene<CameraController>::Awake();
  if (MapCamera) MapCameraTra = MapCamera->transform();
  SetMapCameraState(false);
  isInTutorial = false;
  ScreenDpi = engine::Device::Dpi();
  mMoveLerpFlag = true;
  // The lambda captures nothing and asks for the instance at each call, so the hook can stay
  // installed after this controller is gone; callers then get 0.
  GameHooks::MapOrthographicSize = [] {
    CameraController* c = Instance();
    return c && c->MapCamera ? c->MapCamera->orthographicSize : 0.0f;
  };
}

void CameraController::OnDestroy() {
  // The listener captures a bare this, so it has to be removed before the object goes away.
  if (bannerListener_) UIManager::OnBannerChanged().RemoveListener(bannerListener_);
  bannerListener_ = 0;
  KillMoves();
  SingletonScene<CameraController>::OnDestroy();
}

// ---- camera access ----

float CameraController::Size() const { return MapCamera ? MapCamera->orthographicSize : 0; }

// Writes the size without clamping it. Callers apply the limits where they want them;
// CameraMoveToPos may be given a size below MinViewSize.
void CameraController::SetSize(float size) {
  if (MapCamera) MapCamera->orthographicSize = size;
}

Vec3 CameraController::CameraPos() const {
  return MapCameraTra ? MapCameraTra->position() : Vec3{};
}

void CameraController::SetCameraPos(Vec3 pos) {
  if (MapCameraTra) MapCameraTra->SetPosition(pos);
}

float CameraController::ScreenW() { return static_cast<float>(engine::Device::ScreenWidth()); }
float CameraController::ScreenH() { return static_cast<float>(engine::Device::ScreenHeight()); }

// Canvas height, used as the divisor that turns interface heights into world units. The fallback
// keeps it above zero.
float CameraController::RootH() {
  UIManager* ui = UIManager::Instance();
  const float h = ui ? ui->RootSize().y : UIPosChange::GetUIScreenSize().y;
  return h > 0 ? h : 1920;
}

// Without a GameManager the level counts as an ordinary one, with the ordinary limits and bands.
bool CameraController::IsCatLevel() const {
  GameManager* director = GameManager::Instance();
  return director && director->curGameType == GameType::FindCat;
}

// Lower and upper corners of the ground the view may show. The hook wins over the loaded map, and
// the fixed sizes serve when there is neither.
std::pair<Vec3, Vec3> CameraController::OpenArea() const {
  if (OpenAreaHook) return OpenAreaHook();
  if (MapController* map = MapController::Instance()) return {map->MinAreaPos, map->MaxAreaPos};
  return {Vec3{}, IsCatLevel() ? kCatMapMax : kMapMax};
}

// ---- opening and state ----

void CameraController::OpenMapCamera() {
  MapController* map = MapController::Instance();
  const bool cat = IsCatLevel();
  // Has to be set before the limits are updated, because that call clamps the current size with
  // it.
  MinViewSize = cat ? 4.5f : 3.0f;
  // The bands and the largest size from the loaded map, whether or not the map told us yet.
  OnUpdateBottomAndTop();
  if (!map || !map->curMapAndCamInfo) {
    engine::Console::Error("The map camera opens without the level's camera record");
    SetMapCameraState(true);
    return;
  }
  const MapAndCameraInfo& info = *map->curMapAndCamInfo;
  // Runs after the clamp above, so an ordinary level opens at its recorded size even if that lies
  // outside the limits. A cat level opens at the widest view, which was computed just before.
  SetSize(cat ? CalMaxViewSize : info.CamSize);
  // The level's own opening point, as it is (the first gesture clamps it).
  SetCameraPos({info.CamPos.x, info.CamPos.y, CameraPos().z});
  SetMapCameraState(true);
}

// Opens or closes the map view as a whole: gesture state, input, banner listener and camera.
// Calling it twice with the same value is harmless to the listener, since a non-zero id means it
// is already registered.
void CameraController::SetMapCameraState(bool IsOpen) {
  ResetState();
  IsMapCanChange = IsOpen;
  // With the map visible the interface camera clears depth alone, so the map picture stays behind
  // the interface. With the map camera off it has to fill the background itself.
  if (UICamera)
    UICamera->clearFlags =
        IsOpen ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::SolidColor;
  if (IsOpen && !bannerListener_) {
    bannerListener_ = UIManager::OnBannerChanged().AddListener([this] { OnUpdateBottomAndTop(); });
  } else if (!IsOpen && bannerListener_) {
    UIManager::OnBannerChanged().RemoveListener(bannerListener_);
    bannerListener_ = 0;
  }
  if (MapCamera) {
    MapCamera->SetEnabled(IsOpen);
    MapCamera->gameObject()->SetActive(IsOpen);
  }
}

// Forgets the gesture in progress without touching IsMapCanChange. The press time and place are
// set far out of reach, so a later release cannot pair with them and pass as a tap.
void CameraController::ResetState() {
  isScrollDragging = false;
  isDragging = false;
  IsScrollScaling = false;
  IsScaling = false;
  DownRayHitTra.Reset();
  UpRayHitTra.Reset();
  TempClickTime = -1000;
  TempClickPos = {-10000, 0};
  CanClick = true;
}

// Pauses input while the camera stays visible. The motion flags are cleared here because Update
// returns early during a stop, and an old glide or drag would otherwise resume afterwards.
void CameraController::SetStopState(bool isstop) {
  IsMapCanChange = !isstop;
  if (isstop) {
    isScrollDragging = false;
    isDragging = false;
    IsScrollScaling = false;
    IsScaling = false;
  }
}

// Kept apart from IsMapCanChange, so a scripted move that ends during the tutorial does not hand
// the map back to the player.
void CameraController::SetTutorialState(bool istuto) { isInTutorial = istuto; }

// ---- limits ----

void CameraController::UpdateUnlockMap() { OnUpdateBottomAndTop(); }

void CameraController::OnUpdateBottomAndTop() {
  // A minimised window has no size; the limits wait for the next real one.
  if (engine::Device::ScreenWidth() <= 0 || engine::Device::ScreenHeight() <= 0) return;
  // The bands are heights in canvas units covered by the interface. They are set before the
  // largest size is computed, which depends on them, and the current size is clamped last. The
  // position is left for the next clamped move.
  const float banner = GameDefine::BannerHeight;
  if (IsCatLevel()) {
    BottomAddHeight = banner;
    TopAddHeight = UIPosChange::GetTopDeltaY() + 150;
    CalMaxViewSize = CalMaxViewSizeByMapCat();
  } else {
    float bottomUi = 340;
    if (BottomUIHeighHook)
      bottomUi = BottomUIHeighHook();
    else
      GameHooks::Missing("CameraController::BottomUIHeighHook");
    BottomAddHeight = banner + bottomUi;
    TopAddHeight = UIPosChange::GetTopDeltaY() + 200;
    CalMaxViewSize = CalMaxViewSizeByMap();
  }
  SetSize(ClampLowFirst(Size(), MinViewSize, CalMaxViewSize));
}

Vec3 CameraController::CalCamPosByMap(Vec3 campos) const { return CalCamPosByMap(campos, Size()); }

// The size is half the view's height in world units. On a 1080 x 1920 screen with a canvas height
// of 1920, size 10 and a bottom band of 480, hw is 5.625 and b is 5. For a map starting at (0, 0)
// the centre may go down to (5.625, 5): the view then reaches y = -5, but that strip lies under
// the band. The z of the argument is ignored and the camera's own is kept.
Vec3 CameraController::CalCamPosByMap(Vec3 campos, float viewsize) const {
  const float w = std::max(1.0f, ScreenW()), h = std::max(1.0f, ScreenH()), R = RootH();
  const float s = viewsize;
  const float hw = s * w / h;
  const float b = BottomAddHeight * s * 2 / R;
  const float t = TopAddHeight * s * 2 / R;
  const auto [minPos, maxPos] = OpenArea();
  const Vec2 lower{minPos.x + hw, minPos.y + s - b};
  const Vec2 upper{maxPos.x - hw, maxPos.y - s + t};
  return {ClampLowFirst(campos.x, lower.x, upper.x), ClampLowFirst(campos.y, lower.y, upper.y),
          CameraPos().z};
}

// Largest size at which the view still fits the open area. By width, 43.2 units on a 1080 x 1920
// screen allow 43.2 * 1920 * 0.5 / 1080 = 38.4. By height, bands totalling 720 on a 1920 canvas
// leave 2 - 0.75 = 1.25, so 67.2 units allow 53.76. The smaller one wins, here 38.4.
float CameraController::CalMaxViewSizeByMapCat() const {
  const float w = std::max(1.0f, ScreenW()), h = std::max(1.0f, ScreenH()), R = RootH();
  const auto [minPos, maxPos] = OpenArea();
  const float dx = std::fabs(maxPos.x - minPos.x);
  const float dy = maxPos.y - minPos.y;
  const float widthFit = dx * h * 0.5f / w;
  // Bands that reach the canvas height (a landscape window) would make the fit infinite or
  // negative; the view then gets what a sliver of screen allows.
  const float denominator = std::max(0.05f, 2 - (BottomAddHeight + TopAddHeight) * 2 / R);
  const float heightFit = dy / denominator;
  return std::min(widthFit, heightFit);
}

float CameraController::CalMaxViewSizeByMap() {
  // Stored as well as used: GrayMapScale later zooms to this cap itself, not to the fitted size
  // returned here.
  MaxViewSize = QualityManager::IsAntiAliasing() ? 16.0f : 13.0f;
  return std::min(CalMaxViewSizeByMapCat(), MaxViewSize);
}

// ---- the interface test ----

bool CameraController::IsCurPointOverUI() const {
  // Tests the first finger if there is one, else the mouse, at its present position. The drag code
  // relies on this and does not pass its own pointer.
  if (engine::Input::touchCount() > 0) return IsCurPointOverUI(engine::Input::GetTouch(0).fingerId);
  return IsCurPointOverUI(-1);
}

bool CameraController::IsCurPointOverUI(int32_t fingerid) const {
  // Where the finger is now, hit-tested as the event system does: a finger's own record is
  // gone in the frame it lifts, and the release must still see the interface under it.
  if (fingerid < 0) return IsCurPointOverUI(engine::Input::mousePosition());
  for (const engine::Touch& t : engine::Input::touches())
    if (t.fingerId == fingerid) return IsCurPointOverUI(Vec3(t.position));
  // A finger without a record counts as being off the interface.
  return false;
}

bool CameraController::IsCurPointOverUI(Vec3 touchPos) const {
  return !engine::GraphicRaycaster::RaycastAll(XY(touchPos)).empty();
}

// ---- every frame ----

void CameraController::Update() {
  if (!IsMapCanChange || isInTutorial) return;
  // True means the wheel moved the camera this frame; a drag or pinch in the same frame would pull
  // it elsewhere, so both are dropped.
  if (MouseAndKeyBoardUpdate()) {
    isDragging = false;
    IsScaling = false;
    return;
  }
  // Carries on the glide begun by the wheel. Each frame covers a share of what is left, so the
  // camera nears the target without quite landing on it; the 0.01 limit ends the glide.
  if (isScrollDragging) {
    const Vec3 pos = CameraPos();
    const Vec3 next = CalCamPosByMap(
        Vec3::Lerp(pos, targetCamPos, Clamp01(engine::Time::DeltaTime() * PosScrollSpeed)));
    SetCameraPos(next);
    if (Vec3::Distance(next, targetCamPos) < 0.01f) isScrollDragging = false;
  }
  const int32_t touches = engine::Input::touchCount();
  // Forgetting the pair makes the next pinch start from fresh positions. Going from three fingers
  // back to the same two would otherwise compare against old positions and make the zoom jump.
  if (touches != 2) pinchFinger1_ = pinchFinger2_ = -1;
  if (touches < 2) {
    IsScaling = false;
    if (touches == 1) {
      TouchDragUpdate();
    } else {
      // Taps come back only here, with no finger down. The finger left over from a pinch can pan,
      // but its release selects nothing.
      CanClick = true;
      DragUpdate();
    }
    return;
  }
  // A second finger: no tap can follow until every finger is lifted.
  isScrollDragging = false;
  isDragging = false;
  IsScrollScaling = false;
  TempClickTime = -1000;
  TempClickPos = {-10000, 0};
  CanClick = false;
  DownRayHitTra.Reset();
  UpRayHitTra.Reset();
  if (touches == 2)
    ScaleUpdate();
  else
    IsScaling = false;
}

bool CameraController::MouseAndKeyBoardUpdate() {
  // A held left button cancels the glide and the wheel zoom, leaving the camera to the drag code.
  if (engine::Input::GetMouseButton(0)) {
    isScrollDragging = false;
    IsScrollScaling = false;
    return false;
  }
  const float wheel = engine::Input::mouseScrollDelta().y;
  const float dt = engine::Time::DeltaTime();
  if (engine::Input::GetKey(engine::KeyCode::LeftControl)) {
    isScrollDragging = false;
    // Until a wheel zoom starts, both sizes follow the camera, which a pinch or a scripted move
    // may have changed since.
    if (!IsScrollScaling) targetViewSize = curViewSize = Size();
    if (wheel != 0) {
      // Turning the wheel up zooms in: from size 12, a delta of 0.1 aims at 11, while a delta of 1
      // aims at 2 and is raised to a MinViewSize of 3.
      targetViewSize = ClampLowFirst(targetViewSize + wheel * -10, MinViewSize, CalMaxViewSize);
      curMousePos = engine::Input::mousePosition();
      IsScrollScaling = true;
    }
    if (!IsScrollScaling) return false;
    // Runs on frames without wheel movement too, so the zoom eases out while Control is held,
    // about the mouse position of the last wheel step.
    curViewSize = Lerp(curViewSize, targetViewSize, Clamp01(dt * ScaleScrollSpeed));
    ZoomAbout(XY(curMousePos), curViewSize);
    return true;
  }
  if (wheel == 0) return false;
  const Vec3 pos = CameraPos();
  // A delta of 1 is one full view height: at size 10, a delta of 0.1 aims 2 units up. The target
  // is measured from where the camera is now, so quick wheel steps do not pile up. The first step
  // is taken here and Update continues it.
  targetCamPos = CalCamPosByMap(pos + Vec3{0, 1, 0} * (wheel * Size() * 2));
  SetCameraPos(Vec3::Lerp(pos, targetCamPos, Clamp01(dt * PosScrollSpeed)));
  isScrollDragging = true;
  return true;
}

// Changes the size while keeping the world point under the given pixel in place. On a screen 1000
// high, a point 250 pixels right of centre lies 5 units from the camera at size 10 and 2.5 at size
// 5, so the camera moves 2.5 right. The size is set before the clamp, which reads it; at the map's
// edge the clamp wins and the point shifts.
void CameraController::ZoomAbout(Vec2 point, float newSize) {
  const float h = std::max(1.0f, ScreenH());
  const Vec2 c{ScreenW() / 2, ScreenH() / 2};
  const Vec2 off = point - c;
  const float oldSize = Size();
  const Vec2 before = off / h * oldSize * 2;
  const Vec2 after = off / h * newSize * 2;
  SetSize(newSize);
  deltaWorldPos = Vec3(before - after);
  SetCameraPos(CalCamPosByMap(CameraPos() + deltaWorldPos));
  if (OnChangeCamera) OnChangeCamera();
}

// ---- drags ----

void CameraController::DragUpdate() {
  const Vec3 pointer = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0))
    BeginDrag(pointer);
  else if (engine::Input::GetMouseButton(0) && isDragging)
    MoveDrag(pointer);
  // Tested apart from the press, so a click that goes down and up within one frame still gets both
  // halves of the tap test.
  if (engine::Input::GetMouseButtonUp(0)) EndDrag(pointer);
  // A mouse that let go somewhere we did not see (outside the window) ends the drag too.
  if (engine::Input::touchCount() == 0 && !engine::Input::anyKey()) isDragging = false;
}

void CameraController::TouchDragUpdate() {
  const engine::Touch touch = engine::Input::GetTouch(0);
  const Vec3 pointer(touch.position);
  if (touch.phase == engine::TouchPhase::Began) {
    LastMousePos = pointer;
    BeginDrag(pointer);
  } else if (touch.phase == engine::TouchPhase::Moved && !isDragging) {
    // Starts a drag in mid-touch, for a finger that slid off the interface or stayed down after a
    // pinch.
    BeginDrag(pointer);
  }
  if (touch.phase == engine::TouchPhase::Moved && isDragging) MoveDrag(pointer);
  if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
    EndDrag(pointer);
}

void CameraController::BeginDrag(Vec3 pointer) {
  // Cleared before the interface test, so a press on the interface leaves no hit behind and its
  // release over the map selects nothing.
  DownRayHitTra.Reset();
  UpRayHitTra.Reset();
  if (IsCurPointOverUI()) return;
  // The press half of the tap test.
  DownRayHitTra = CameraRaycast(pointer);
  TempClickTime = engine::Time::UnscaledTime();
  TempClickPos = XY(pointer);
  // A drag already under way keeps its speed and last position; just the press record above is
  // renewed.
  if (isDragging) return;
  isScrollDragging = false;
  IsScrollScaling = false;
  TimeSpeed = MinTimeSpeed;
  LastMousePos = kNoLastPos;
  deltaWorldPos = {};
  isDragging = true;
  if (OnChangeCamera) OnChangeCamera();
}

void CameraController::MoveDrag(Vec3 pointer) {
  // Moving onto the interface ends the drag. A finger starts a new one when it moves off again,
  // while the mouse needs a new press.
  if (IsCurPointOverUI()) {
    isDragging = false;
    return;
  }
  if (LastMousePos == kNoLastPos) {
    targetCamPos = CameraPos();
  } else {
    // The speed climbs during the drag, and its share of the maximum is how much of the gap to the
    // target is closed per frame: 2 of 8 closes a quarter. The inner std::max keeps the bounds
    // from crossing, which std::clamp does not allow.
    TimeSpeed = std::clamp(TimeSpeed + engine::Time::DeltaTime() * TimeRate, MinTimeSpeed,
                           std::max(MinTimeSpeed, mMaxTimeSpeed));
    const float h = std::max(1.0f, ScreenH());
    // Pixels to world units: 96 pixels on a screen 1920 high at size 10 are 96 / 1920 * 20 = 1
    // unit.
    deltaWorldPos = (pointer - LastMousePos) / h * Size() * 2;
    deltaWorldPos.z = 0;
    // Subtracted so that the map follows the pointer. The sum builds on the previous target, not
    // on the lagging camera, so smoothing loses no movement; clamping at each step means a pull
    // past the edge is not stored up.
    targetCamPos = CalCamPosByMap(targetCamPos - deltaWorldPos);
    const Vec3 pos = mMoveLerpFlag && mMaxTimeSpeed > 0
                         ? Vec3::Lerp(CameraPos(), targetCamPos, Clamp01(TimeSpeed / mMaxTimeSpeed))
                         : targetCamPos;
    smoothedPosition = pos;
    SetCameraPos(pos);
    if (OnChangeCamera) OnChangeCamera();
  }
  LastMousePos = pointer;
}

void CameraController::EndDrag(Vec3 pointer) {
  // A release over the interface ends the drag without a tap.
  if (!IsCurPointOverUI()) {
    // The release half of the tap test.
    UpRayHitTra = CameraRaycast(pointer);
    CheckOnClickMap(pointer);
  }
  isDragging = false;
}

// ---- pinch ----

void CameraController::ScaleUpdate() {
  const engine::Touch a = engine::Input::GetTouch(0), b = engine::Input::GetTouch(1);
  // The pinch's first frame: a finger came down, or this pair was not pinching last frame.
  if (a.phase == engine::TouchPhase::Began || b.phase == engine::TouchPhase::Began ||
      a.fingerId != pinchFinger1_ || b.fingerId != pinchFinger2_) {
    pinchFinger1_ = a.fingerId;
    pinchFinger2_ = b.fingerId;
    oldPosition1 = a.position;
    oldPosition2 = b.position;
    targetViewSize = curViewSize = Size();
    TimeSpeed = MinTimeSpeed;
  }
  const bool moved = a.phase == engine::TouchPhase::Moved || b.phase == engine::TouchPhase::Moved;
  if (moved) {
    const float now = Vec2::Distance(a.position, b.position);
    const float before = Vec2::Distance(oldPosition1, oldPosition2);
    // Dividing by the pixel density makes the same finger travel zoom alike on different screens;
    // the fallback avoids dividing by zero when the density is unknown.
    const float dpi = ScreenDpi > 0 ? ScreenDpi : 160;
    // Spreading the fingers lowers the size, which zooms in. With a ScaleStrength of 100 and a
    // density of 480, 100 more pixels between the fingers give 1 * -1440 / 480 = -3.
    targetViewSize = ClampLowFirst(targetViewSize + (now - before) / ScaleStrength * -480 * 3 / dpi,
                                   MinViewSize, CalMaxViewSize);
    oldPosition1 = a.position;
    oldPosition2 = b.position;
    curMousePos = Vec3((a.position + b.position) * 0.5f);
    if (IsCurPointOverUI(curMousePos)) {
      IsScaling = false;
      return;
    }
    IsScaling = true;
  } else if (!IsScaling) {
    return;
  }
  TimeSpeed = std::clamp(TimeSpeed + engine::Time::DeltaTime() * TimeRate, MinTimeSpeed,
                         std::max(MinTimeSpeed, mMaxTimeSpeed));
  const float size = mMoveLerpFlag && mMaxTimeSpeed > 0
                         ? Lerp(curViewSize, targetViewSize, Clamp01(TimeSpeed / mMaxTimeSpeed))
                         : targetViewSize;
  curViewSize = size;
  ZoomAbout(XY(curMousePos), size);
}

// ---- the tap test ----

engine::Transform* CameraController::CameraRaycast(Vec3 touchPos) const {
  // Null means no camera or no collider within kRayLength, and CheckOnClickMap treats a null press
  // as no tap.
  if (!MapCamera) return nullptr;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(MapCamera->ScreenPointToRay(touchPos), hit, kRayLength))
    return nullptr;
  return hit.transform();
}

void CameraController::CheckOnClickMap(Vec3 mousepos) {
  // Press and release have to hit the same object, and no second finger may have joined. Since the
  // press hit is not null here, the equal release hit can be dereferenced below.
  if (!DownRayHitTra || !CanClick || UpRayHitTra.Get() != DownRayHitTra.Get()) return;
  const std::string& name = UpRayHitTra->gameObject()->name();
  const float moved = Vec2::Distance(XY(mousepos), TempClickPos);
  if (name == "BGCollider" || name == "CatBGCollider") {
    // A quick, short touch on the background is a miss; a longer or moving one was a pan.
    const double held = engine::Time::UnscaledTime() - TempClickTime;
    if (moved < kMissPixels && held <= GameDefine::ClickDeltaTime + kTimeSlack)
      ShowMissClick(mousepos);
    return;
  }
  // Matched by prefix, so numbered names count too. Such a collider takes the tap: nothing is
  // selected and no miss is shown.
  if (name.starts_with("MaskCollider")) return;
  // Items have no time limit, unlike the background, and exactly 50 pixels still counts.
  if (moved <= kItemPixels) OnSelectItem(UpRayHitTra.Get());
}

void CameraController::ShowMissClick(Vec3 mousepos) {
  if (ShowMissHook)
    ShowMissHook(mousepos);
  else
    GameHooks::Missing("CameraController::ShowMissHook");
}

void CameraController::OnSelectItem(engine::Transform* item) {
  if (!item) return;
  // The collider hit may sit on a child object, so the item is looked for up through the parents.
  Item* found = item->gameObject()->GetComponentInParent<Item>(true);
  if (!found) return;
  if (FindItemHook)
    FindItemHook(found);
  else if (MapController* map = MapController::Instance())
    map->FindItem(found);
}

// ---- scripted moves ----

void CameraController::KillMoves() {
  // Moves are registered on the transform and size changes on the camera, so both have to be
  // killed. A new tween needs one of these two targets, or it would go on running against the next
  // move.
  if (MapCameraTra) engine::Tweens::Kill(MapCameraTra.Get());
  if (MapCamera) engine::Tweens::Kill(MapCamera.Get());
}

void CameraController::CameraMoveToNewArea(int32_t areaindex) {
  ResetState();
  IsMapCanChange = false;
  KillMoves();
  if (areaindex < 0 || areaindex >= static_cast<int32_t>(AreaPos.size()) || !MapCameraTra) {
    engine::Console::Error("No camera point for map area " + std::to_string(areaindex));
    // Input was turned off above; without this a bad index would leave the map frozen.
    IsMapCanChange = true;
    return;
  }
  Vec3 point = AreaPos[static_cast<size_t>(areaindex)];
  point.z = CameraPos().z;
  const Vec3 target = CalCamPosByMap(point);
  // The tween may outlive the controller, so its callback holds a checked reference instead of a
  // bare this.
  engine::Ref<CameraController> self(this);
  engine::Tweens::Move(MapCameraTra.Get(), target, 1)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self] {
        if (self) self->IsMapCanChange = true;
      });
}

void CameraController::CameraMoveToPos(Vec3 pos, bool viewmin, float movetime, float minviewsize) {
  ResetState();
  IsMapCanChange = false;
  KillMoves();
  pos.z = CameraPos().z;
  Vec3 target = CalCamPosByMap(pos);
  if (viewmin) {
    const float size = minviewsize > 0 ? minviewsize : MinViewSize;
    // The clamp is redone for the final size, because a smaller view may go closer to the edge
    // than the present one.
    target = CalCamPosByMap(pos, size);
    // The zoom ends 0.05 seconds before the move, so the size is settled when input returns: a
    // move of 0.5 zooms for 0.45. Moves of 0.05 or less set the size at once.
    if (Size() != size) ScaleViewAnima(size, movetime - 0.05f);
  }
  if (movetime <= 0 || !MapCameraTra) {
    SetCameraPos(target);
    IsMapCanChange = true;
    return;
  }
  engine::Ref<CameraController> self(this);
  engine::Tweens::Move(MapCameraTra.Get(), target, movetime)
      .SetEase(engine::Ease::OutQuad)
      .OnComplete([self] {
        if (self) self->IsMapCanChange = true;
      });
}

void CameraController::ScaleViewAnima(float targetview, float timevalue) {
  if (!MapCamera) return;
  if (timevalue <= 0) {
    SetSize(targetview);
    return;
  }
  engine::Ref<CameraController> self(this);
  engine::Tweens::To([self] { return self ? self->Size() : 0.0f; },
                     [self](float v) {
                       if (self) self->SetSize(v);
                     },
                     targetview, timevalue)
      .SetEase(engine::Ease::OutCubic)
      .SetTarget(MapCamera.Get())
      .OnComplete([self, targetview] {
        if (self) self->SetSize(targetview);
      });
}

// Returns an offset, not a position: how far the camera would travel at its present size. Near the
// edge it is shorter than the distance to pos, and its z is 0.
Vec3 CameraController::GetTargetCamMovePosTo(Vec3 pos) const {
  const Vec3 cam = CameraPos();
  pos.z = cam.z;
  return CalCamPosByMap(pos) - cam;
}

void CameraController::ShowCatCameraStart(std::function<void()> oncomplete) {
  MapController* map = MapController::Instance();
  if (!map || !map->curMapAndCamInfo || !MapCamera) {
    engine::Console::Error("The cat level opens without the level's camera record");
    if (oncomplete) oncomplete();
    return;
  }
  const float target = map->curMapAndCamInfo->CamSize;
  // With nothing to animate the callback runs at once, so a caller waiting for it can go on. Input
  // is left as it was on this path.
  if (Size() == target) {
    if (oncomplete) oncomplete();
    return;
  }
  IsMapCanChange = false;
  engine::Ref<CameraController> self(this);
  engine::Tweens::To([self] { return self ? self->Size() : 0.0f; },
                     [self](float v) {
                       if (self) self->SetSize(v);
                     },
                     target, 0.5f)
      .SetEase(engine::Ease::OutSine)
      .SetTarget(MapCamera.Get())
      .OnComplete([self, target, oncomplete = std::move(oncomplete)] {
        // If the controller is gone by the end, the callback is dropped as well.
        if (!self) return;
        self->SetSize(target);
        self->IsMapCanChange = true;
        if (oncomplete) oncomplete();
      });
}

void CameraController::GrayMapScale(float timevalue, std::function<void()> OnComplete) {
  // The player may keep panning while the map zooms out; the end freezes it.
  IsMapCanChange = true;
  engine::Ref<CameraController> self(this);
  auto finish = [self, OnComplete = std::move(OnComplete)] {
    if (!self) return;
    self->IsMapCanChange = false;
    if (OnComplete) OnComplete();
  };
  // The position is clamped again at each step because a growing view narrows the limits. On a
  // 1080 x 1920 screen, going from size 13 to 16 raises the half width from 7.3 to 9, so a camera
  // at x = 8 on a map starting at 0 is pushed to 9.
  auto step = [self](float v) {
    if (!self) return;
    self->curViewSize = v;
    self->SetSize(v);
    self->SetCameraPos(self->CalCamPosByMap(self->CameraPos()));
  };
  // The immediate path uses the same step and finish as the tween, so both end with the same size,
  // clamped position and frozen input.
  if (!MapCamera || timevalue <= 0) {
    step(MaxViewSize);
    finish();
    return;
  }
  engine::Tweens::Value(Size(), MaxViewSize, timevalue, step)
      .SetEase(engine::Ease::OutCubic)
      .SetTarget(MapCamera.Get())
      .OnComplete(std::move(finish));
}

Vec2 CameraController::GetTraScreenPos(Vec3 pos) const { return GetMapWorldToScreenPoint(pos); }

Vec2 CameraController::GetMapWorldToScreenPoint(Vec3 pos) const {
  // The depth is dropped. Without a camera the result is (0, 0), which is also a real screen
  // position, so callers cannot tell the two apart.
  return MapCamera ? XY(MapCamera->WorldToScreenPoint(pos)) : Vec2{};
}

}  // namespace game
