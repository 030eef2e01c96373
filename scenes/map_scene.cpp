/*
 * Builds the map's shared objects and the two cameras in code, and connects the map to the
 * controllers it talks to. The controller table calls PlaceMap and then PlaceCameras; PlaceMap
 * first runs LinkMap, whose functions look up their target at each call, so the map may be placed
 * before the camera controller exists. Small helpers create the children, pictures, colliders and
 * animators, and the results are stored in the fields of MapController and CameraController.
 * Pictures come from the interface atlas, which BuildScene loads before any placing.
 */
#include "scenes/map_scene.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/world/assets.h"
#include "engine/world/box_collider.h"
#include "engine/world/camera.h"
#include "engine/world/particle_system.h"
#include "engine/world/sprite_renderer.h"
#include "features/limit_mission_controller.h"
#include "features/mission_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"
#include "gameplay/select_circle_item.h"
#include "interface/ui_effect_manager.h"

namespace game {

namespace {

// One cell of the 4 by 4 tap grid, in world units. Four cells make the normal map, 43.2 by 67.2,
// and two by two cells make one area, 21.6 by 33.6. The map's lower left corner is at the origin.
// Several positions below are written as plain numbers derived from these, so a change here must
// be carried over to them.
constexpr float kCellW = 10.8f, kCellH = 16.8f;
constexpr int32_t kCloudOrder = 1000;  // clouds over every item
constexpr int32_t kUiLayer = 5;        // the interface's object layer

// The position is local to the parent. Callers add components afterwards, so with active false
// those components join an object that is already inactive.
engine::GameObject* Child(const std::string& name, engine::GameObject* parent, engine::Vec3 pos,
                          bool active = true) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(pos);
  go->SetActive(active);
  return go;
}

// The scale goes on the object itself and so also affects its children; where that matters, the
// picture sits on a child of its own.
engine::SpriteRenderer* Picture(engine::GameObject* go, const std::string& sprite, int32_t order,
                                engine::Vec3 scale) {
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  r->sprite = engine::Assets::FindSprite("UIAtlas/" + sprite);
  r->sortingOrder = order;
  go->transform()->SetLocalScale(scale);
  return r;
}

// The size is the full extent, not half: the 43.2 wide background box is centred at x 21.6 to
// cover 0 to 43.2.
engine::BoxCollider* Box(engine::GameObject* go, engine::Vec3 size) {
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = size;
  return box;
}

// A controller whose states play clips of the given lengths (the clips move nothing; the map
// waits for their length).
std::shared_ptr<engine::AnimatorController> States(const std::string& name,
                                                   const std::string& json) {
  std::string error;
  auto controller = engine::AnimatorController::FromJsonText(json, name, &error);
  return controller;
}

// Parsed once and then shared. DisAppear scales the animated object from 1 to 1.6 in 0.6 seconds;
// since the puffs are its children they also spread, the outer ones from 11.5 to 18.4 units off
// centre. Idle has no clip, so the cloud rests until another state is played.
std::shared_ptr<engine::AnimatorController> CloudController() {
  static auto c = States("MapCloud", R"({"clips": [{"name": "DisAppear", "length": 0.6,
      "curves": [{"path": "", "type": "Transform", "field": "localScale.x",
                  "keys": [[0, 1, 0, 0], [0.6, 1.6, 0, 0]]},
                 {"path": "", "type": "Transform", "field": "localScale.y",
                  "keys": [[0, 1, 0, 0], [0.6, 1.6, 0, 0]]}]}],
      "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "DisAppear", "clip": "DisAppear"}]})");
  return c;
}

// Both clips loop for one second and have no curves, so the states can be switched without
// changing the sign's transform.
std::shared_ptr<engine::AnimatorController> MagnifierController() {
  static auto c = States("MapMagnifier", R"({"clips": [{"name": "Idle", "length": 1, "loop": true},
      {"name": "CatIdle", "length": 1, "loop": true}],
      "defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"},
                                         {"name": "CatIdle", "clip": "CatIdle"}]})");
  return c;
}

// Show pops the tip from half size to 1.1 at 0.3 seconds, then settles it at 1 by 0.8. The default
// Hide state has no clip. One controller serves the good tip and the three nice tips, each with
// its own Animator.
std::shared_ptr<engine::AnimatorController> TipController() {
  static auto c = States("MapTip", R"({"clips": [{"name": "Show", "length": 0.8,
      "curves": [{"path": "", "type": "Transform", "field": "localScale.x",
                  "keys": [[0, 0.5, 0, 0], [0.3, 1.1, 0, 0], [0.8, 1, 0, 0]]},
                 {"path": "", "type": "Transform", "field": "localScale.y",
                  "keys": [[0, 0.5, 0, 0], [0.3, 1.1, 0, 0], [0.8, 1, 0, 0]]}]}],
      "defaultState": "Hide", "states": [{"name": "Hide"}, {"name": "Show", "clip": "Show"}]})");
  return c;
}

// Without a controller the Animator is still added and returned, so callers can store the pointer
// either way.
engine::Animator* Animated(engine::GameObject* go,
                           const std::shared_ptr<engine::AnimatorController>& controller) {
  auto* a = go->AddComponent<engine::Animator>();
  if (controller) a->SetController(controller);
  return a;
}

// A single burst: 12 particles at time 0 and none over time, each living 0.6 seconds. It neither
// loops nor starts by itself, so it stays dark until something plays it.
engine::ParticleSystem* Sparkles(engine::GameObject* go, const std::string& sprite) {
  auto* p = go->AddComponent<engine::ParticleSystem>();
  p->main.playOnAwake = false;
  p->main.loop = false;
  p->main.duration = 0.6f;
  p->main.startLifetime = 0.6f;
  p->main.startSize = 0.5f;
  p->main.startSpeed = 3;
  p->emission.rateOverTime = 0;
  p->emission.bursts.push_back({0, 12});
  p->sprite = engine::Assets::FindSprite("UIAtlas/" + sprite);
  return p;
}

// A cloud over one area: three puffs stacked over its 21.6 by 33.6 units.
engine::GameObject* AreaCloud(engine::GameObject* parent) {
  // The puffs sit at y -11.5, 0 and 11.5 around the parent, and at z -0.5, towards the camera. The
  // parent starts inactive and hides all three.
  engine::GameObject* cloud = Child("AreaCloud", parent, {}, false);
  for (int i = 0; i < 3; ++i)
    Picture(
        Child("Puff" + std::to_string(i), cloud, {0, (static_cast<float>(i) - 1) * 11.5f, -0.5f}),
        "map_cloud", kCloudOrder, {4.6f, 4.6f, 1});
  return cloud;
}

// A band of cloud along a map edge; its transform sits at x 0, the band spans the map.
engine::GameObject* EdgeCloud(const std::string& name, engine::GameObject* parent, float y,
                              float rise, const std::string& sprite, float width, bool active) {
  // The parent's y stays exactly on the map edge while the band is shifted by rise: 2 for a top
  // edge and -2 for a bottom one, so its centre lies just outside the map. For width 43.2 the band
  // is centred at x 21.6 with an x scale of 8.8375. Its order, 1005, draws it over the area
  // cloud's puffs.
  engine::GameObject* edge = Child(name, parent, {0, y, 0}, active);
  Picture(Child("Band", edge, {width / 2, rise, -0.5f}), sprite, kCloudOrder + 5,
          {width / 5.12f + 0.4f, 4, 1});
  return edge;
}

}  // namespace

// Fills the call tables through which the map reaches other controllers. The functions capture
// nothing and check Instance() on every call, so they hold no pointer to a scene object, and a
// report with no receiver is dropped. Both MapLinks tables must exist before this runs, since they
// are dereferenced at once.
void MapScene::LinkMap() {
  MapReportCalls& reports = *MapLinks::Reports;
  reports.OnMissionUpdate = [](MissionType type, int32_t count) {
    if (MissionController* missions = MissionController::Instance())
      missions->OnMissionUpdate(type, count);
  };
  reports.GameFinished = [](float adtime) {
    if (GameManager* director = GameManager::Instance()) director->GameFinished(adtime);
  };
  reports.FindMissionItem = [](int32_t levelid) {
    if (LimitMissionController* limits = LimitMissionController::Instance())
      limits->FindMissionItem(levelid);
  };
  // This link runs the other way: the limited missions ask the map to show or hide their items.
  LimitMissionController::SetAllLimitMissionItems = [](bool isshow, bool CheckInView) {
    if (MapController* map = MapController::Instance())
      map->SetAllLimitMissionItems(isshow, CheckInView);
  };
  // The map moves and asks the scene's camera controller.
  MapCameraCalls& camera = *MapLinks::Camera;
  camera.CameraMoveToPos = [](engine::Vec3 pos, bool viewmin, float movetime, float minviewsize) {
    if (CameraController* c = CameraController::Instance())
      c->CameraMoveToPos(pos, viewmin, movetime, minviewsize);
  };
  camera.UpdateUnlockMap = [] {
    if (CameraController* c = CameraController::Instance()) c->UpdateUnlockMap();
  };
  // With no camera controller the completion runs at once, so a caller that continues from it is
  // not left waiting.
  camera.GrayMapScale = [](float timevalue, std::function<void()> OnComplete) {
    if (CameraController* c = CameraController::Instance())
      c->GrayMapScale(timevalue, std::move(OnComplete));
    else if (OnComplete)
      OnComplete();
  };
  // Gives null when no camera controller is placed, so callers must check the result.
  camera.MapCamera = []() -> engine::Camera* {
    CameraController* c = CameraController::Instance();
    return c ? c->MapCamera.Get() : nullptr;
  };
}

// Links first, so the call tables are filled before the MapController is added. It opens no batch
// of its own and relies on the one BuildScene holds while the fields are being filled.
void MapScene::PlaceMap(engine::GameObject& object) {
  LinkMap();
  engine::GameObject* root = &object;
  auto* map = root->AddComponent<MapController>();

  // Tap masks in front of the items (nearer the camera), cell by cell, bottom row first.
  engine::GameObject* masks = Child("Masks", root, {});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The number c + 4 * r is also the mask's index in MaskColliderList, so the loop order must
      // stay row by row. For r 1 and c 2 the mask is number 6, centred at (27, 25.2). Masks start
      // inactive.
      engine::GameObject* mask = Child(
          "MaskCollider" + std::to_string(c + 4 * r), masks,
          {(static_cast<float>(c) + 0.5f) * kCellW, (static_cast<float>(r) + 0.5f) * kCellH, -1},
          false);
      Box(mask, {kCellW, kCellH, 0.1f});
      map->MaskColliderList.emplace_back(mask);
    }
  // Background catchers behind everything: a tap there is a miss.
  engine::GameObject* bg = Child("BGCollider", root, {21.6f, 33.6f, 1});
  Box(bg, {43.2f, 67.2f, 0.1f});
  map->NormalBgCollider = bg;
  // Cat maps are square, 40.96 a side, and have their own catcher. It starts inactive, so at first
  // the normal one alone takes the misses.
  engine::GameObject* catBg = Child("CatBGCollider", root, {20.48f, 20.48f, 1}, false);
  Box(catBg, {40.96f, 40.96f, 0.1f});
  map->CatBgCollider = catBg;

  engine::GameObject* clouds = Child("Clouds", root, {});
  engine::GameObject* areaCloud = AreaCloud(clouds);
  map->AreaCloudAnima.emplace_back(Animated(areaCloud, CloudController()));
  // The light pair lies on the normal map's edges, y 67.2 and 0, and starts visible. The dark pair
  // below uses the cat map's edges, y 40.96 and 0, and starts hidden.
  map->TopCloudTra =
      EdgeCloud("TopCloud", clouds, 67.2f, 2, "map_edge_cloud", 43.2f, true)->transform();
  map->BottomCloudTra =
      EdgeCloud("BottomCloud", clouds, 0, -2, "map_edge_cloud", 43.2f, true)->transform();
  map->TopBlackCloudTra =
      EdgeCloud("TopBlackCloud", clouds, 40.96f, 2, "map_dark_cloud", 40.96f, false)->transform();
  map->BottomBlackCloudTra =
      EdgeCloud("BottomBlackCloud", clouds, 0, -2, "map_dark_cloud", 40.96f, false)->transform();

  // The magnifier sign; the controller moves it into the selection layer and hides it.
  engine::GameObject* magnifier = Child("MagnifierTool", root, {});
  Picture(magnifier, "map_magnifier", 5, {2, 2, 1});
  Animated(magnifier, MagnifierController());
  // A child of the sign, so it moves with it. The sign's scale of 2 doubles the offset: the lens
  // centre ends up 0.2 left of and 0.2 above the sign's centre.
  engine::GameObject* lens = Child("Circle", magnifier, {-0.1f, 0.1f, 0});
  map->magnifierToolObj = magnifier;
  map->magnifierCircleTra = lens->transform();

  // One selection circle; the controller makes the other two.
  engine::GameObject* select = Child("SelectCircle", root, {});
  auto* circle = select->AddComponent<SelectCircleItem>();
  engine::GameObject* ring = Child("Circle", select, {});
  // The picture has its own object under the ring, so its scale of 1.6 leaves the ring and the
  // outer object at scale 1.
  engine::GameObject* size = Child("Size", ring, {0, 0, 0.05f});
  Picture(size, "map_circle", -1, {1.6f, 1.6f, 1});
  circle->selectCircleObj = ring;
  circle->selectCircleTra = ring->transform();
  circle->selectSizeObj = size->transform();
  map->CircleItems.emplace_back(circle);

  // Light where an item was found (the controller makes four more), over the whole map, and
  // the cats' find effect.
  engine::GameObject* effects = Child("Effects", root, {});
  map->LightItemEffectList.emplace_back(Sparkles(Child("LightItemEffect", effects, {}), "fx_star"));
  // Set at the centre of the normal map, half of 43.2 by 67.2.
  map->LightMapEffect = Sparkles(Child("LightMapEffect", effects, {21.6f, 33.6f, 0}), "fx_glow");
  // A still picture that starts inactive, unlike the particle effects above. Its order 900 and the
  // tips' 950 keep them below the clouds at 1000.
  engine::GameObject* catEffect = Child("CatEffect", effects, {}, false);
  Picture(catEffect, "fx_glow", 900, {3, 3, 1});
  map->CatEffectObj = catEffect;
  engine::GameObject* good = Child("GoodTip", effects, {}, false);
  Picture(good, "map_tip", 950, {1.2f, 1.2f, 1});
  map->GoodTipAnima = Animated(good, TipController());
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* nice = Child("NiceTip" + std::to_string(i), effects, {}, false);
    Picture(nice, "map_tip", 950, {1, 1, 1});
    map->NiceTipsAnimaList.emplace_back(Animated(nice, TipController()));
  }
}

// Creates both cameras before adding the CameraController that refers to them. It must run before
// BuildInterface, which finds the interface camera by its path under this object.
void MapScene::PlaceCameras(engine::GameObject& object) {
  engine::Runtime& rt = engine::Runtime::Get();
  // The controller wakes with its cameras in place.
  rt.BeginBatch();
  // Starts over the middle of the lower left area, the same point as the first AreaPos entry, and
  // 10 units in front of the map plane.
  engine::GameObject* mapGo = Child("MapCamera", &object, {10.8f, 16.8f, -10});
  auto* mapCamera = mapGo->AddComponent<engine::Camera>();
  // The interface effects place things over the map through it.
  UIEffectManager::MainCamera = [camera = engine::Ref<engine::Camera>(mapCamera)]() {
    return static_cast<const engine::IScreenCamera*>(camera.Get());
  };
  mapCamera->orthographicSize = 9;
  mapCamera->depth = 0;
  mapCamera->clearFlags = engine::CameraClearFlags::SolidColor;
  mapCamera->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  // Bit 5 is cleared here and is the sole bit set in the interface camera's mask, so no object is
  // drawn by both. An interface object left on another layer would show up in the map camera
  // instead.
  mapCamera->cullingMask = ~(1 << kUiLayer);
  engine::GameObject* uiGo = Child("UICamera", &object, {0, 0, -10});
  uiGo->SetLayer(kUiLayer);
  auto* uiCamera = uiGo->AddComponent<engine::Camera>();
  // Higher than the map camera's 0, so the interface is drawn after the map and over it.
  uiCamera->depth = 1;
  // Over the home pages nothing of the map shows; an open level switches it to depth only.
  uiCamera->clearFlags = engine::CameraClearFlags::SolidColor;
  uiCamera->backgroundColor = {0.09f, 0.11f, 0.14f, 1};
  uiCamera->cullingMask = 1 << kUiLayer;
  auto* controller = object.AddComponent<CameraController>();
  controller->MapCamera = mapCamera;
  controller->UICamera = uiCamera;
  // Where the camera goes when an area opens: the middle of each quadrant (0 bottom left,
  // 1 bottom right, 2 top left, 3 top right).
  for (int q = 0; q < 4; ++q)
    controller->AreaPos.push_back({(static_cast<float>(q % 2) + 0.5f) * 2 * kCellW,
                                   (static_cast<float>(q / 2) + 0.5f) * 2 * kCellH, 0});
  // The batch ends after the cameras and AreaPos are set. The remainder q % 2 picks the column and
  // the whole-number quotient q / 2 the row: q 3 gives column 1, row 1 and the point (32.4, 50.4).
  rt.EndBatch();
}

}  // namespace game
