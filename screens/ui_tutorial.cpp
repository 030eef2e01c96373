/*
 * Runs the guided lessons over the level screen as a chain of steps held in the shared
 * CurTutorialType. Begin sets the first step, ShowNextToturial lays it out, a press on the target
 * or a slot call reaches OnClickNextBtn, and that does the step's action and picks the next.
 * FinishToturial stores the lesson's flag and clears the step. Layouts can darken the screen
 * through a mask with a round hole, and their later parts run through After, so they must expect
 * the item or the step to have changed meanwhile.
 */
#include "screens/ui_tutorial.h"

#include <algorithm>

#include "content/native/firebase_manager.h"
#include "engine/anim/tweens.h"
#include "engine/content/resources.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/screen_camera.h"
#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/quality_manager.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/map_controller.h"
#include "interface/event_trigger_listener.h"
#include "interface/ui_manager.h"
#include "menu/ui_home.h"
#include "screens/level_popups.h"
#include "screens/ui_game_play.h"

namespace game {

namespace {

constexpr const char* kCenter = "_Center";
constexpr const char* kRadius = "_Radius";
// At rest the hole is larger than any screen.
constexpr float kRestRadius = 1500;

PlayerprefsManager& Prefs() { return *PlayerprefsManager::Instance(); }

// Shifts a point within the interface plane; z is dropped, so {10, 20, 5} with 0 and 150 gives
// {10, 170, 0}.
engine::Vec3 Offset(engine::Vec3 p, float dx, float dy) { return {p.x + dx, p.y + dy, 0}; }

}  // namespace

// ---- starting ----

void UITutorial::ShowToturial() {
  // The stored flag is true while a lesson is owed and defaults to true, so isFinishCat becomes
  // true only after FinishToturial has written false for the cat lesson. OnClickNextBtn reads it
  // to cut this lesson short after ItemsInfo.
  isFinishCat = !Prefs().GetValueBool(PrefsConstantVar::TutorialCat, true);
  Begin(TutorialType::CollectItem);
}

void UITutorial::ShowToturialMatch() { Begin(TutorialType::MatchSelectItem); }

void UITutorial::ShowCatToturial() {
  isFinishNormal = !Prefs().GetValueBool(PrefsConstantVar::Tutorial, true);
  Begin(TutorialType::CatCollectItem);
}

void UITutorial::ShowLifeToturial() { Begin(TutorialType::CatLifeTips); }

void UITutorial::Begin(TutorialType first) {
  // Starting again while subscribed would leave the old listener behind, and each size change
  // would then lay the step out twice.
  if (subscribed_) UIManager::OnRectChanged().RemoveListener(rectListener_);
  rectListener_ = UIManager::OnRectChanged().AddListener([this] { OnRectChange(); });
  subscribed_ = true;
  gameObject()->SetActive(true);
  Tools::SetGroupState(CurGroup.Get(), true);
  CurTutorialType = first;
  ShowNextToturial(false);
}

void UITutorial::HideToturial() {
  // A lesson hidden before its end (the level screen opened again over it) is over: nothing
  // may go on thinking it runs, and its flag stays owed.
  if (subscribed_) {
    UIManager::OnRectChanged().RemoveListener(rectListener_);
    subscribed_ = false;
  }
  // FinishToturial clears the step before it calls this method, so the block runs only for a
  // lesson broken off midway; a finished one resets the mask itself.
  if (IsInToturial()) {
    CurTutorialType = TutorialType::None;
    if (UIGamePlay* screen = Screen()) screen->SetTutorialMagnifier(false);
    HideFindItem();
    ResetMat();
  }
  Tools::SetGroupState(CurGroup.Get(), false);
  gameObject()->SetActive(false);
}

// ---- the hole ----

engine::Material* UITutorial::MaskMaterial() {
  // Made on first use and kept in mat_. A null result means there is no mask image, and callers
  // then skip the hole.
  if (mat_) return mat_.get();
  if (!MaskImage) return nullptr;
  // Our own copy: the template's material is shared with every level screen made from it.
  engine::MaterialPtr shared = MaskImage->material();
  if (!shared) {
    PVLog::LogError("Tutorial: the mask image has no hole material; the screen darkens whole");
    shared = std::make_shared<engine::Material>("TutorialMask", "UI/HoleMask");
  }
  mat_ = engine::Material::Copy(*shared);
  MaskImage->SetMaterial(mat_);
  return mat_.get();
}

void UITutorial::UpdateMaskCircle(engine::Vec3 center, float circlesize) {
  // A closing animation still running would overwrite the new radius on its next tick, so it is
  // stopped first.
  radiusTween_.Kill();
  engine::Material* m = MaskMaterial();
  if (!m) return;
  m->SetVector(kCenter, {center.x, center.y, 0, 0});
  m->SetFloat(kRadius, circlesize);
}

void UITutorial::UpdateMaskCircleWithTime(engine::Vec3 center, float animatime, float maxsize,
                                          float circlesize) {
  // A refresh passes 0 and gets the final hole at once. Otherwise the hole opens at maxsize and
  // shrinks, for example from 1200 to 170 in 0.8 seconds, fast at first and slowing towards the
  // end.
  if (animatime <= 0) {
    UpdateMaskCircle(center, circlesize);
    return;
  }
  UpdateMaskCircle(center, maxsize);
  engine::Ref<UITutorial> self(this);
  radiusTween_ =
      engine::Tweens::To([self] { return self ? self->MaskRadius() : 0.0f; },
                         [self](float v) {
                           if (engine::Material* m = self ? self->MaskMaterial() : nullptr)
                             m->SetFloat(kRadius, v);
                         },
                         circlesize, animatime)
          .SetEase(engine::Ease::OutQuad)
          .SetTarget(this);
}

void UITutorial::ResetMat() { UpdateMaskCircle({0, 0, 0}, kRestRadius); }

engine::Vec2 UITutorial::MaskCenter() const {
  if (!mat_) return {0, 0};
  const engine::Vec4 c = mat_->GetVector(kCenter);
  return {c.x, c.y};
}

float UITutorial::MaskRadius() const { return mat_ ? mat_->GetFloat(kRadius) : kRestRadius; }

// ---- tips, the copy, the tap targets ----

void UITutorial::ShowTips(int32_t index, engine::Vec3 pos) {
  // At most one tip is shown at a time, and an index outside the list, such as -1, hides them all.
  // Only the shown tip is moved.
  for (size_t i = 0; i < TipsGroup.size(); ++i) {
    engine::CanvasGroup* g = TipsGroup[i].Get();
    if (!g) continue;
    const bool on = static_cast<int32_t>(i) == index;
    Tools::SetGroupState(g, on);
    if (on) g->transform()->SetLocalPosition(pos);
  }
}

void UITutorial::ShowFindItem(engine::Transform* itemtra, engine::Vec3 uipos) {
  MapController* map = MapController::Instance();
  CameraController* camera = CameraController::Instance();
  if (!FindImage || !itemtra || !map) return;
  // The object's name serves as the item id. Without a record under that id the name itself is
  // tried as the sprite name.
  const MapItemInfo* info = map->GetItemByID(itemtra->gameObject()->name());
  engine::SpritePtr sprite =
      map->GetItemSprite(info ? info->itemName : itemtra->gameObject()->name());
  if (!sprite) {
    PVLog::LogWarning("Tutorial: no picture for " + itemtra->gameObject()->name());
    return;
  }
  FindImage->SetSprite(sprite);
  const float w = std::max(1.0f, sprite->width()), h = std::max(1.0f, sprite->height());
  FindImage->rectTransform()->SetSizeDelta({w, h});
  FindImage->transform()->SetLocalPosition(uipos);
  // The copy covers the item as the camera shows it: half the picture's world height above
  // the screen's middle, taken to interface units, is half the copy's height.
  float scale = 1;
  if (camera && camera->MapCamera) {
    const float s = std::max(0.01f, camera->MapCamera->orthographicSize);
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    const engine::Vec2 screen{
        0, (0.5f + h / ppu / s * 0.5f) * static_cast<float>(engine::Device::ScreenHeight())};
    const engine::Vec2 mid{0, 0.5f * static_cast<float>(engine::Device::ScreenHeight())};
    scale = (UIPosOfScreen(screen).y - UIPosOfScreen(mid).y) * 2 / h;
  }
  FindImage->transform()->SetLocalScale({scale, scale, 1});
  GameManager* gm = GameManager::Instance();
  const bool cat = gm && gm->curGameType == GameType::FindCat;
  if (itemShiny) {
    itemShiny->transform()->SetLocalPosition(uipos);
    itemShiny->gameObject()->SetActive(!cat && QualityManager::IsAntiAliasing());
  }
  SetActive(FindImage->gameObject(), true);
}

void UITutorial::HideFindItem() {
  if (FindImage) {
    SetActive(FindImage->gameObject(), false);
    FindImage->SetSprite(nullptr);
  }
  if (itemShiny) itemShiny->gameObject()->SetActive(false);
}

void UITutorial::SetActive(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

void UITutorial::BindClick(engine::GameObject* go) {
  if (!go) return;
  engine::Ref<UITutorial> self(this);
  // Assigned, not added: the target has one tap handler, so laying the same step out again on a
  // size change does not make one tap count twice.
  EventTriggerListener::Get(go)->onClick = [self](engine::GameObject* tapped) {
    if (self) self->OnClickNextBtn(tapped);
  };
}

void UITutorial::ClearHandlers(engine::GameObject* go) {
  if (!go) return;
  // Both events are cleared because the mask gets onDown from LayOutScale and onClick from the cat
  // life step.
  EventTriggerListener* hub = EventTriggerListener::Get(go);
  hub->onClick = nullptr;
  hub->onDown = nullptr;
}

void UITutorial::ShowDownArea(bool show) { Tools::SetGroupState(DownAreaGroup.Get(), show); }

void UITutorial::PlaceClickBtn(engine::Vec3 uipos) {
  if (!MaskClickBtn) return;
  MaskClickBtn->transform()->SetLocalPosition(uipos);
  MaskClickBtn->SetActive(true);
}

// ---- positions ----

engine::Vec3 UITutorial::UIPosOfScreen(engine::Vec2 screen) const {
  // Turns a screen pixel into this overlay's own coordinates, in which the tips, the hole and the
  // tap target are placed. The origin is returned when the overlay has no rectangle.
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>(true);
  engine::Vec2 local{};
  if (rect)
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        rect, screen, canvas ? canvas->eventCamera() : nullptr, local);
  return {local.x, local.y, 0};
}

engine::Vec3 UITutorial::UIPosOfWidget(const engine::Transform* t) const {
  // A widget reaches the overlay by way of the screen: world position to pixel with the canvas
  // camera, then pixel to local position. A null widget gives the origin.
  if (!t) return {};
  engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>(true);
  return UIPosOfScreen(engine::RectTransformUtility::WorldToScreenPoint(
      canvas ? canvas->eventCamera() : nullptr, t->position()));
}

engine::Vec3 UITutorial::UIPosOfMapPoint(engine::Vec3 world) const {
  CameraController* camera = CameraController::Instance();
  return camera ? UIPosOfScreen(camera->GetTraScreenPos(world)) : engine::Vec3{};
}

engine::Vec3 UITutorial::UIPosAfterCameraMove(engine::Vec3 world) const {
  CameraController* camera = CameraController::Instance();
  if (!camera) return {};
  // The view is the same whether the camera moves right or the world moves left, so the move is
  // taken from the point. An item at x 5 with a coming move of 3 is projected at x 2 through the
  // camera as it stands. This holds only while the zoom stays the same.
  const engine::Vec3 move = camera->GetTargetCamMovePosTo(world);
  return UIPosOfMapPoint({world.x - move.x, world.y - move.y, world.z});
}

UIGamePlay* UITutorial::Screen() const { return LevelPopups::LevelScreen(); }

// ---- the steps ----

void UITutorial::After(float seconds, std::function<void()> fn) {
  // With no delay the work runs inside this call, which lets a refresh finish before
  // ShowNextToturial returns. Otherwise it is a routine of this component that OnRectChange can
  // stop, and it is skipped once the overlay is gone; that is why the callers' functions may
  // capture plain this.
  if (seconds <= 0) {
    fn();
    return;
  }
  engine::Ref<UITutorial> self(this);
  Tools::StartDelayShow(this, seconds, [self, fn = std::move(fn)] {
    if (self) fn();
  });
}

// Clears away the previous step before an item step: copy, tips, tap target and the handlers.
// Presses on the dark mask then do nothing, and the tap target comes back only when LayOutFocus
// places it.
void UITutorial::PrepareFocus() {
  HideFindItem();
  ShowTips(-1, {});
  SetActive(MaskClickBtn.Get(), false);
  ClearHandlers(MaskImage ? MaskImage->gameObject() : nullptr);
  ClearHandlers(MaskClickBtn.Get());
  SetActive(MaskImage ? MaskImage->gameObject() : nullptr, true);
}

void UITutorial::PrepareMagnifierSelect() {
  HideFindItem();
  ShowTips(-1, {});
  SetActive(MaskClickBtn.Get(), false);
  ClearHandlers(MaskClickBtn.Get());
  SetActive(MaskImage ? MaskImage->gameObject() : nullptr, true);
  if (UIGamePlay* screen = Screen()) screen->SetTutorialMagnifier(false);
}

// The item steps: the hole closes on the target while the camera brings it in; then the copy,
// the tap target and the tip stand where the item really is.
void UITutorial::LayOutFocus(engine::GameObject* target, bool zoom, float time, float circle,
                             int32_t tip, bool predictHole) {
  // ForcedFind later collects the item kept here, so it must be set before the player can tap.
  TargetItemTra = target ? target->transform() : nullptr;
  if (!target) {
    PVLog::LogError(std::string("Tutorial: no item for the step ") +
                    std::string(ToString(*CurTutorialType)) + "; the lesson ends here");
    // None of the steps laid out here has a flag in FinishToturial, so a lesson ended this way
    // stays owed.
    FinishToturial();
    return;
  }
  const engine::Vec3 at = target->transform()->position();
  // Moving the camera with zoom changes where the item lands; the hole then starts at the
  // middle and follows the item at the end.
  const engine::Vec3 hole = predictHole && !zoom ? UIPosAfterCameraMove(at) : engine::Vec3{};
  UpdateMaskCircleWithTime(hole, time, 1200, circle);
  if (CameraController* camera = CameraController::Instance())
    camera->CameraMoveToPos(at, zoom, time, zoom ? 7.0f : 0.0f);
  engine::Ref<engine::GameObject> ref(target);
  // Positions are taken again once the camera has arrived, since the first hole was a forecast or
  // just the middle. The item is held by a Ref because it may be gone by then.
  After(time, [this, ref, circle, tip] {
    if (!ref) return;
    const engine::Vec3 p = UIPosOfMapPoint(ref->transform()->position());
    UpdateMaskCircle(p, circle);
    ShowFindItem(ref->transform(), p);
    PlaceClickBtn(p);
    BindClick(MaskClickBtn.Get());
    if (tip >= 0) ShowTips(tip, Offset(p, 0, 150));
  });
}

void UITutorial::LayOutInfo(int32_t tip, float delay) {
  ShowTips(-1, {});
  SetActive(MaskImage ? MaskImage->gameObject() : nullptr, false);
  // The handler is removed now and bound again after the delay, so a press before the tip is up
  // does not skip the step.
  ClearHandlers(DownRect ? DownRect->gameObject() : nullptr);
  ShowDownArea(false);
  After(delay, [this, tip] {
    // The press area is kept clear of the banner and the 304 units above it: a banner of 100 puts
    // its lower edge at 404.
    if (DownRect) DownRect->SetOffsetMin({0, *GameDefine::BannerHeight + 304});
    ShowDownArea(true);
    BindClick(DownRect ? DownRect->gameObject() : nullptr);
    UIGamePlay* screen = Screen();
    ShowTips(tip, Offset(UIPosOfWidget(screen && screen->smallInfoGroup
                                           ? screen->smallInfoGroup->transform()
                                           : nullptr),
                         0, -110));
  });
}

// Binds no handler of its own: the press is meant for the level screen's magnifier button, and the
// step moves on through the TutorialOnClickNextBtn slot.
void UITutorial::LayOutMagnifierTool(int32_t tip) {
  ClearHandlers(MaskClickBtn.Get());
  ClearHandlers(MaskImage ? MaskImage->gameObject() : nullptr);
  SetActive(MaskImage ? MaskImage->gameObject() : nullptr, true);
  SetActive(MaskClickBtn.Get(), false);
  UIGamePlay* screen = Screen();
  const engine::Vec3 button = UIPosOfWidget(screen ? screen->magniTra.Get() : nullptr);
  UpdateMaskCircle(button, 112);
  ShowDownArea(false);
  if (screen) screen->SetTutorialMagnifier(true);
  ShowTips(tip, Offset(button, -100, 60));
}

void UITutorial::LayOutScale(float delay) {
  ShowTips(-1, {});
  SetActive(MaskClickBtn.Get(), false);
  SetActive(MaskImage ? MaskImage->gameObject() : nullptr, false);
  ShowDownArea(false);
  const TutorialType step = *CurTutorialType;
  After(delay, [this, step, delay] {
    engine::GameObject* mask = MaskImage ? MaskImage->gameObject() : nullptr;
    SetActive(mask, true);
    ClearHandlers(mask);
    UpdateMaskCircle({0, 0, 0}, 0);
    ShowTips(3, {0, 0, 0});
    // A single finger counts only after a while: the lesson is about two.
    After(delay > 0 ? 2.0f : 0.0f, [this, step] {
      // Two fingers can end the step in Update during the two seconds; binding onDown after that
      // would leave a handler for a lesson that is over.
      if (*CurTutorialType != step || !MaskImage) return;
      engine::Ref<UITutorial> self(this);
      EventTriggerListener::Get(MaskImage->gameObject())->onDown =
          [self](engine::GameObject* tapped) {
            if (self) self->OnClickNextBtn(tapped);
          };
    });
  });
}

void UITutorial::ShowNextToturial(bool isRefresh) {
  // The waits below are multiplied by k. A first layout keeps 0.8 seconds as it is, a refresh
  // turns it into 0, so the step snaps to its final state at the new size.
  const float k = isRefresh ? 0.0f : 1.0f;
  GameManager* gm = GameManager::Instance();
  MapController* map = MapController::Instance();
  engine::GameObject* mask = MaskImage ? MaskImage->gameObject() : nullptr;
  switch (*CurTutorialType) {
    case TutorialType::CollectItem: {
      PrepareFocus();
      ShowDownArea(false);
      const int32_t index = gm && gm->curLevelData ? gm->curLevelData->TutorialItemIndex : 0;
      LayOutFocus(map ? map->GetTutorialItem(index) : nullptr, false, 0.8f * k, 170, 0, true);
      break;
    }
    case TutorialType::ItemsInfo:
      LayOutInfo(1, 0.86f * k);
      break;
    case TutorialType::MagnifierTool:
      LayOutMagnifierTool(2);
      break;
    case TutorialType::MagnifierSelectItem:
    case TutorialType::CatMagnifierSelectItem: {
      const bool cat = *CurTutorialType == TutorialType::CatMagnifierSelectItem;
      PrepareMagnifierSelect();
      ShowDownArea(false);
      // The magnifier has moved the camera to its item already: no move of our own.
      engine::GameObject* target = map ? map->magnifierTargetItem.Get() : nullptr;
      TargetItemTra = target ? target->transform() : nullptr;
      if (!target) {
        PVLog::LogError("Tutorial: the magnifier shows no item; the lesson ends here");
        FinishToturial();
        break;
      }
      const float time = (cat ? 0.5f : 1.0f) * k;
      const float circle = cat ? 150.0f : 170.0f;
      engine::Transform* point =
          map->magnifierTargetTra ? map->magnifierTargetTra.Get() : target->transform();
      UpdateMaskCircleWithTime(UIPosAfterCameraMove(point->position()), time, 1200, circle);
      engine::Ref<engine::GameObject> ref(target);
      After(time, [this, ref, circle] {
        if (!ref) return;
        const engine::Vec3 p = UIPosOfMapPoint(ref->transform()->position());
        UpdateMaskCircle(p, circle);
        ShowFindItem(ref->transform(), p);
        PlaceClickBtn(p);
        BindClick(MaskClickBtn.Get());
      });
      break;
    }
    case TutorialType::ScaleMap:
    case TutorialType::CatScaleMap:
      LayOutScale(0.86f * k);
      break;
    case TutorialType::MatchSelectItem:
    case TutorialType::MatchSelectItem2: {
      PrepareFocus();
      ShowDownArea(false);
      engine::GameObject* target = nullptr;
      if (map && *CurTutorialType == TutorialType::MatchSelectItem)
        target = map->GetTutorialItemByMatch(
            gm && gm->curLevelData ? gm->curLevelData->TutorialMatchName.str() : std::string());
      else if (map)
        target = map->GetTutorialNextItemByMatch();
      // Zoom is on here, so no position is predicted: the hole closes at the middle and jumps to
      // the item when the camera's time is up.
      LayOutFocus(target, true, 0.8f * k, 170, 4, false);
      break;
    }
    case TutorialType::MatchInfo:
      LayOutInfo(5, 0.86f * k);
      break;
    case TutorialType::CatCollectItem: {
      PrepareFocus();
      ShowDownArea(false);
      const int32_t index = gm && gm->curCatLevelData ? gm->curCatLevelData->TutorialItemIndex : 0;
      LayOutFocus(map ? map->GetTutorialItem(index) : nullptr, false, 0.5f * k, 170, 6, true);
      break;
    }
    case TutorialType::CatMagnifierTool:
      ShowTips(-1, {});
      SetActive(mask, false);
      ClearHandlers(DownRect ? DownRect->gameObject() : nullptr);
      ClearHandlers(MaskClickBtn.Get());
      // With the mask, the tap target and the press area all cleared, the overlay has no handler
      // to act on a press in the half second before the magnifier is pointed out.
      ClearHandlers(mask);
      ShowDownArea(false);
      After(0.5f * k, [this] { LayOutMagnifierTool(7); });
      break;
    case TutorialType::CatLifeTips: {
      HideFindItem();
      ShowTips(-1, {});
      SetActive(MaskClickBtn.Get(), false);
      SetActive(mask, true);
      ShowDownArea(false);
      UIGamePlay* screen = Screen();
      const engine::Vec3 lives = UIPosOfWidget(screen ? screen->LifeCenter.Get() : nullptr);
      UpdateMaskCircle(lives, 150);
      ClearHandlers(mask);
      BindClick(mask);
      ShowTips(8, Offset(lives, -80, -80));
      break;
    }
    case TutorialType::None:
    case TutorialType::kCount:
      break;
  }
}

// ---- completing a step ----

void UITutorial::ForcedFind() {
  // Completes the step for the player: the copy goes first so that it does not cover the real item
  // while FindItem collects it. A target that is gone or has no Item is skipped, and the lesson
  // goes on.
  HideFindItem();
  MapController* map = MapController::Instance();
  Item* item = TargetItemTra ? TargetItemTra->gameObject()->GetComponent<Item>() : nullptr;
  if (map && item) map->FindItem(item);
}

void UITutorial::Record(TutorialType step) {
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordTutorial(step);
}

void UITutorial::OnClickNextBtn(engine::GameObject* /*obj*/) {
  // The step is read once, so that a change made during the forced find can be noticed at the end
  // by comparing.
  const TutorialType step = *CurTutorialType;
  TutorialType next = TutorialType::None;
  switch (step) {
    case TutorialType::CollectItem:
      ForcedFind();
      Record(step);
      next = TutorialType::ItemsInfo;
      break;
    case TutorialType::ItemsInfo:
      Record(step);
      // The cat lesson has taught the magnifier and the pinch already.
      if (isFinishCat) return EndAt(TutorialType::ScaleMap);
      next = TutorialType::MagnifierTool;
      break;
    case TutorialType::MagnifierTool:
    case TutorialType::CatMagnifierTool:
      Record(step);
      next = step == TutorialType::MagnifierTool ? TutorialType::MagnifierSelectItem
                                                 : TutorialType::CatMagnifierSelectItem;
      break;
    case TutorialType::MagnifierSelectItem:
    case TutorialType::CatMagnifierSelectItem:
      Record(step);
      ForcedFind();
      next = step == TutorialType::MagnifierSelectItem ? TutorialType::ScaleMap
                                                       : TutorialType::CatScaleMap;
      break;
    case TutorialType::MatchSelectItem: {
      Record(step);
      ForcedFind();
      // The second match step becomes current at once but is laid out a second later. Handlers are
      // cleared for that second, so a quick further tap cannot count for an item not yet shown.
      // Returning here avoids the immediate layout below.
      CurTutorialType = TutorialType::MatchSelectItem2;
      ShowTips(-1, {});
      SetActive(MaskClickBtn.Get(), false);
      ClearHandlers(MaskImage ? MaskImage->gameObject() : nullptr);
      ClearHandlers(MaskClickBtn.Get());
      engine::Ref<UITutorial> self(this);
      Tools::StartDelayShow(this, 1.0f, [self] {
        if (self) self->ShowNextToturial(false);
      });
      return;
    }
    case TutorialType::MatchSelectItem2:
      ForcedFind();
      Record(step);
      next = TutorialType::MatchInfo;
      break;
    case TutorialType::CatCollectItem:
      ForcedFind();
      Record(step);
      // The classic lesson has taught the magnifier and the pinch already.
      if (isFinishNormal) return EndAt(TutorialType::CatScaleMap);
      next = TutorialType::CatMagnifierTool;
      break;
    case TutorialType::ScaleMap:
    case TutorialType::MatchInfo:
    case TutorialType::CatScaleMap:
    case TutorialType::CatLifeTips:
      // These are last steps, and FinishToturial records them along with writing the flag; a
      // Record call here would count the step twice.
      FinishToturial();
      return;
    case TutorialType::None:
    case TutorialType::kCount:
      return;
  }
  // A forced find may have ended the level and with it this overlay's step.
  if (*CurTutorialType != step) return;
  CurTutorialType = next;
  ShowNextToturial(false);
}

// Takes over the lesson's last step without showing it, because FinishToturial finds the flag by
// step. With the cat lesson done, ItemsInfo ends as ScaleMap and so stores the classic lesson's
// flag.
void UITutorial::EndAt(TutorialType last) {
  CurTutorialType = last;
  FinishToturial();
}

void UITutorial::FinishToturial() {
  const TutorialType step = *CurTutorialType;
  // Stays null for a step in the middle of a lesson; nothing is then stored or recorded, and the
  // lesson remains owed.
  const char* flag = nullptr;
  switch (step) {
    case TutorialType::ScaleMap:
      flag = PrefsConstantVar::Tutorial.c_str();
      if (UIManager* ui = UIManager::Instance()) {
        auto* home = dynamic_cast<UIHome*>(ui->ui_home.Get());
        FirebaseManager* fb = FirebaseManager::Instance();
        if (home && home->IsShowCat && fb) fb->RecordModeSwitch(UserInfor::CatLevel());
      }
      break;
    case TutorialType::MatchInfo:
      flag = PrefsConstantVar::TutorialMatch.c_str();
      break;
    case TutorialType::CatScaleMap:
      flag = PrefsConstantVar::TutorialCat.c_str();
      break;
    case TutorialType::CatLifeTips:
      flag = PrefsConstantVar::TutorialLife.c_str();
      break;
    default:
      break;
  }
  if (flag) {
    Prefs().SetValueBool(flag, false, true);
    Record(step);
  }
  if (subscribed_) UIManager::OnRectChanged().RemoveListener(rectListener_);
  subscribed_ = false;
  // Cleared before HideToturial, whose clean-up for broken-off lessons is then skipped; the mask
  // reset is done at the end of this method instead.
  CurTutorialType = TutorialType::None;
  // The press that ended the lesson lands on the map once the darkening is gone; it must not
  // count as a tap there (a miss costs a cat level a life).
  if (CameraController* camera = CameraController::Instance();
      camera && engine::Input::touchCount() > 0)
    camera->CanClick = false;
  SetActive(MaskImage ? MaskImage->gameObject() : nullptr, false);
  HideToturial();
  if (UIGamePlay* screen = Screen()) screen->FinishTutorial();
  ResetMat();
}

// ---- every frame, screen size, destroy ----

void UITutorial::Update() {
  // Two touches end either scale step at once, even before its tip has appeared or a single finger
  // counts.
  const TutorialType step = *CurTutorialType;
  if ((step == TutorialType::ScaleMap || step == TutorialType::CatScaleMap) &&
      engine::Input::touchCount() >= 2)
    FinishToturial();
}

void UITutorial::OnRectChange() {
  if (!IsAlive() || !IsInToturial() || !gameObject()->activeInHierarchy()) return;
  // Delayed parts still waiting belong to the old size and would lay the step out again later, so
  // they are dropped before the refresh. The wait between two match items is cut short too.
  StopAllRoutines();
  ShowNextToturial(true);
}

void UITutorial::OnDestroy() {
  // The listener captures this, so it must go before the object does. Only an overlay that has
  // begun a lesson is subscribed, hence destroying an idle one leaves the shared step alone.
  if (subscribed_) {
    UIManager::OnRectChanged().RemoveListener(rectListener_);
    subscribed_ = false;
    // Nothing may think a lesson runs on an overlay that is gone; the flags stay pending.
    CurTutorialType = TutorialType::None;
  }
  engine::Component::OnDestroy();
}

// ---- the level screen's slots ----

UITutorial* UITutorial::OfLevelScreen() {
  UIGamePlay* screen = LevelPopups::LevelScreen();
  if (!screen || !screen->curTutorial) return nullptr;
  return screen->curTutorial->gameObject()->GetComponent<UITutorial>();
}

void UITutorial::InstallLevelScreenParts() {
  auto& parts = *UIGamePlay::Parts;
  // Wraps a method as a slot that looks the overlay up at each call, so the slots stay valid when
  // the level screen is made anew, and do nothing without one.
  auto call = [](void (UITutorial::*op)()) {
    return [op] {
      if (UITutorial* t = OfLevelScreen()) (t->*op)();
    };
  };
  parts.HideToturial = call(&UITutorial::HideToturial);
  parts.ShowToturial = call(&UITutorial::ShowToturial);
  parts.ShowToturialMatch = call(&UITutorial::ShowToturialMatch);
  parts.ShowCatToturial = call(&UITutorial::ShowCatToturial);
  parts.ShowLifeToturial = call(&UITutorial::ShowLifeToturial);
  parts.InMagnifierStep = [] { return *CurTutorialType == TutorialType::MagnifierTool; };
  parts.InCatMagnifierStep = [] { return *CurTutorialType == TutorialType::CatMagnifierTool; };
  parts.TutorialOnClickNextBtn = [] {
    if (UITutorial* t = OfLevelScreen()) t->OnClickNextBtn(nullptr);
  };
  DirectorHooks::IsInToturial = [] { return IsInToturial(); };
}

}  // namespace game
