#pragma once
// The orthographic camera that looks at the map. While a level is open it turns gestures into
// camera moves (one finger or the mouse drags, two fingers pinch about their midpoint, the
// wheel scrolls and Ctrl with the wheel zooms about the pointer), keeps the view inside the
// open part of the map with room for the interface bands at the top and bottom, and keeps the
// zoom between the level's minimum and a maximum worked out from the map and the screen. The
// same frame handler runs the tap test (press and release must hit the same collider) and the
// component moves and zooms the camera under program control (area glides, hint glides, the
// cat level's opening zoom, the gray map's reveal).
//
// Contents: opening and state; limits; the interface test; gestures; the tap test; scripted
// moves; seams to the level screen and the map's areas and finds; fields.
//
// Limits are left as they are while the screen has no size (a minimised window), and a view
// wider or taller than the open rectangle sits at the rectangle's lower edge on that axis.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/world/camera.h"
#include "foundation/singleton.h"

namespace engine {
class Transform;
}

namespace game {

class Item;

class CameraController : public SingletonScene<CameraController> {
 public:
  // Opening and state
  // Sets the size, the minimum and the position from the level, then opens the camera.
  void OpenMapCamera();
  void SetMapCameraState(bool IsOpen);
  // Clears the gesture and tap state.
  void ResetState();
  // Freezes (true) or frees the gestures; freezing also ends a running drag or zoom.
  void SetStopState(bool isstop);
  void SetTutorialState(bool istuto);

  // Limits
  // The open rectangle changed: recompute the bands and the maximum zoom.
  void UpdateUnlockMap();
  void OnUpdateBottomAndTop();
  // A camera position kept inside the open rectangle, at the current size or a given one.
  engine::Vec3 CalCamPosByMap(engine::Vec3 campos) const;
  engine::Vec3 CalCamPosByMap(engine::Vec3 campos, float viewsize) const;
  // The largest view size that fits the map (classic maps also cap it by device class).
  float CalMaxViewSizeByMap();
  float CalMaxViewSizeByMapCat() const;

  // The interface test: whether the pointer (the mouse, or the first finger), a finger by id,
  // or a screen point is over an interface element.
  bool IsCurPointOverUI() const;
  bool IsCurPointOverUI(int32_t fingerid) const;
  bool IsCurPointOverUI(engine::Vec3 touchPos) const;

  // Gestures, every frame. MouseAndKeyBoardUpdate reports whether the wheel took the frame.
  bool MouseAndKeyBoardUpdate();
  void DragUpdate();
  void TouchDragUpdate();
  void ScaleUpdate();

  // The tap test
  // What the map camera's ray through a screen point hits first within 50 units, or none.
  engine::Transform* CameraRaycast(engine::Vec3 touchPos) const;
  void CheckOnClickMap(engine::Vec3 mousepos);
  void ShowMissClick(engine::Vec3 mousepos);
  void OnSelectItem(engine::Transform* item);

  // Scripted moves; each locks the gestures until it ends (the gray reveal the other way).
  void CameraMoveToNewArea(int32_t areaindex);
  void CameraMoveToPos(engine::Vec3 pos, bool viewmin, float movetime, float minviewsize);
  void ScaleViewAnima(float targetview, float timevalue);
  // How far the camera would move to centre `pos` (clamped) at the current size.
  engine::Vec3 GetTargetCamMovePosTo(engine::Vec3 pos) const;
  void ShowCatCameraStart(std::function<void()> oncomplete);
  void GrayMapScale(float timevalue, std::function<void()> OnComplete);
  // The screen point of a map position through the map camera (the two are the same).
  engine::Vec2 GetTraScreenPos(engine::Vec3 pos) const;
  engine::Vec2 GetMapWorldToScreenPoint(engine::Vec3 pos) const;

  bool MoveLerpFlag() const { return mMoveLerpFlag; }
  void SetMoveLerpFlag(bool value) { mMoveLerpFlag = value; }
  float MaxTimeSpeed() const { return mMaxTimeSpeed; }

  // Stand-ins a test or tool sets in place of the map's open rectangle and its find; unset,
  // the scene's MapController answers (without one: the whole map, and a tap finds nothing).
  static inline engine::Resettable<std::function<std::pair<engine::Vec3, engine::Vec3>()>>
      OpenAreaHook;
  static inline engine::Resettable<std::function<void(Item*)>> FindItemHook;
  // Seams to the level screen, which other work builds; each says once that it is missing and
  // falls back as written.
  // A tap on the background (`UIGamePlay.ShowMiss`): nothing.
  static inline engine::Resettable<std::function<void(engine::Vec3)>> ShowMissHook;
  // The level screen's bottom panel height (`UIGamePlay.BottomUIHeigh`): 340.
  static inline engine::Resettable<std::function<float()>> BottomUIHeighHook;

  // Fields, in the order the game declares them.
  engine::Ref<engine::Camera> MapCamera;
  engine::Ref<engine::Camera> UICamera;
  engine::Ref<engine::Transform> MapCameraTra;
  bool IsMapCanChange = false;
  std::vector<engine::Vec3> AreaPos;  // per area, the camera point shown when it opens
  float PosScrollSpeed = 16;
  float ScaleScrollSpeed = 10;
  float TimeSpeed = 0;
  float TimeRate = 5;
  float MinTimeSpeed = 0;
  float mMaxTimeSpeed = 0.35f;
  float ScaleStrength = 225;
  bool CanClick = true;
  bool isScrollDragging = false;
  bool isDragging = false;
  engine::Vec3 LastMousePos{0, -1, 0};
  engine::Vec3 deltaWorldPos{};
  engine::Vec3 curMousePos{};
  engine::Vec3 smoothedPosition{};
  bool IsScrollScaling = false;
  bool IsScaling = false;
  engine::Vec2 oldPosition1{}, oldPosition2{};
  float targetViewSize = 0, curViewSize = 0;
  float MinViewSize = 3;
  float MaxViewSize = 16;
  float CalMaxViewSize = 16;
  engine::Vec3 targetCamPos{};
  std::function<void()> OnChangeCamera;  // after every gesture step that moved or zoomed
  float TopAddHeight = 200;              // root-canvas units
  float BottomAddHeight = 150;
  engine::Ref<engine::Transform> DownRayHitTra;
  engine::Ref<engine::Transform> UpRayHitTra;
  double TempClickTime = -1000;  // unscaled seconds of the press
  engine::Vec2 TempClickPos{-10000, 0};
  bool isInTutorial = false;
  float ScreenDpi = 0;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float Size() const;
  void SetSize(float size);
  engine::Vec3 CameraPos() const;
  void SetCameraPos(engine::Vec3 pos);
  // Screen facts: width and height in pixels, and the root canvas's height.
  static float ScreenW();
  static float ScreenH();
  static float RootH();
  std::pair<engine::Vec3, engine::Vec3> OpenArea() const;
  bool IsCatLevel() const;
  void ZoomAbout(engine::Vec2 point, float newSize);
  void BeginDrag(engine::Vec3 pointer);
  void MoveDrag(engine::Vec3 pointer);
  void EndDrag(engine::Vec3 pointer);
  void KillMoves();

  bool mMoveLerpFlag = true;
  int bannerListener_ = 0;
  int32_t pinchFinger1_ = -1, pinchFinger2_ = -1;  // the pair pinching last frame
};

}  // namespace game
