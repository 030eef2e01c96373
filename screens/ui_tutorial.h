#pragma once
// The tutorial overlay inside the level screen: it darkens the screen except a round hole,
// brings the map camera to an item, draws a copy of the item above the darkening, points at it
// with a numbered tip and, when the player taps it, finds the item for them. Four lessons run on
// it: the first Find level (CollectItem .. ScaleMap), the first Match level with a tutorial
// item (MatchSelectItem .. MatchInfo), the first cat level (CatCollectItem .. CatScaleMap) and
// the one-step tip at the first life lost in a cat level (CatLifeTips).
//
// Contents: the step; starting and ending; the level screen's slots; template fields; state.
//
// Every step first sets up (hole, camera move) and binds its tap target only after its delay,
// so taps during the set-up do nothing. The step is program-wide (a new level screen reads the
// same one); an overlay destroyed mid-step clears it and leaves the screen-size event, while
// the stored flags stay as they were, so the lesson runs again at its next level.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/material.h"
#include "foundation/enum_names.h"

namespace game {

class UIGamePlay;

enum class TutorialType : int32_t {
  None = 0,
  CollectItem = 1,
  ItemsInfo = 2,
  MagnifierTool = 3,
  MagnifierSelectItem = 4,
  ScaleMap = 5,
  MatchSelectItem = 6,
  MatchSelectItem2 = 7,
  MatchInfo = 8,
  CatCollectItem = 9,
  CatMagnifierTool = 10,
  CatMagnifierSelectItem = 11,
  CatScaleMap = 12,
  CatLifeTips = 13,
  kCount
};
constexpr auto NamesOf(TutorialType) {
  return NameList<TutorialType::None>(
      "None", "CollectItem", "ItemsInfo", "MagnifierTool", "MagnifierSelectItem", "ScaleMap",
      "MatchSelectItem", "MatchSelectItem2", "MatchInfo", "CatCollectItem", "CatMagnifierTool",
      "CatMagnifierSelectItem", "CatScaleMap", "CatLifeTips");
}

class UITutorial : public engine::Component {
 public:
  // The step
  static bool IsInToturial() { return *CurTutorialType != TutorialType::None; }
  static inline engine::Resettable<TutorialType> CurTutorialType{TutorialType::None};

  // Starting and ending: the classic, match and cat lessons and the life tip.
  void ShowToturial();
  void ShowToturialMatch();
  void ShowCatToturial();
  void ShowLifeToturial();
  // Completes the current step (the tapped object is not used).
  void OnClickNextBtn(engine::GameObject* obj);
  // Hides the overlay and deactivates it.
  void HideToturial();

  // The level screen's slots
  static UITutorial* OfLevelScreen();
  // Fills the level screen's tutorial slots and the director's IsInToturial.
  static void InstallLevelScreenParts();

  // Template fields
  engine::Ref<engine::CanvasGroup> CurGroup;
  engine::Ref<engine::Image> MaskImage;  // its material cuts the hole ("_Center", "_Radius")
  engine::Ref<engine::GameObject> MaskClickBtn;
  engine::Ref<engine::CanvasGroup> DownAreaGroup;
  engine::Ref<engine::RectTransform> DownRect;
  std::vector<engine::Ref<engine::CanvasGroup>> TipsGroup;  // tips 0 to 8
  engine::Ref<engine::Image> FindImage;
  engine::Ref<engine::Image> itemShiny;  // the glow behind the copy

  // State
  engine::Ref<engine::Transform> TargetItemTra;
  bool isFinishCat = false;     // the classic lesson started after the cat one was done
  bool isFinishNormal = false;  // the cat lesson started after the classic one was done

  // The hole as drawn now, in the overlay's interface units (for tests and the re-layout).
  engine::Vec2 MaskCenter() const;
  float MaskRadius() const;

  template <class V>
  void Fields(V& v) {
    v("CurGroup", CurGroup);
    v("MaskImage", MaskImage);
    v("MaskClickBtn", MaskClickBtn);
    v("DownAreaGroup", DownAreaGroup);
    v("DownRect", DownRect);
    v("TipsGroup", TipsGroup);
    v("FindImage", FindImage);
    v("itemShiny", itemShiny);
  }

 protected:
  void Update() override;  // the pinch steps end at two fingers
  void OnDestroy() override;

 private:
  void Begin(TutorialType first);
  void ShowNextToturial(bool isRefresh);
  void ShowTips(int32_t index, engine::Vec3 pos);
  void UpdateMaskCircle(engine::Vec3 center, float circlesize);
  void UpdateMaskCircleWithTime(engine::Vec3 center, float animatime, float maxsize,
                                float circlesize);
  void ShowFindItem(engine::Transform* itemtra, engine::Vec3 uipos);
  void HideFindItem();
  void FinishToturial();
  // The lesson finishes as if it had reached its last step.
  void EndAt(TutorialType last);
  void ResetMat();
  void OnRectChange();
  engine::Material* MaskMaterial();

  // Step pieces.
  void PrepareFocus();
  void PrepareMagnifierSelect();
  void LayOutMagnifierTool(int32_t tip);
  void LayOutFocus(engine::GameObject* target, bool zoom, float time, float circle, int32_t tip,
                   bool predictHole);
  void LayOutInfo(int32_t tip, float delay);
  void LayOutScale(float delay);
  // Runs fn after `seconds` of game time on the overlay, or at once for no wait.
  void After(float seconds, std::function<void()> fn);
  void BindClick(engine::GameObject* go);
  void ClearHandlers(engine::GameObject* go);
  void SetActive(engine::GameObject* go, bool on);
  void ShowDownArea(bool show);
  void PlaceClickBtn(engine::Vec3 uipos);
  void ForcedFind();
  void Record(TutorialType step);
  // Interface points in the overlay's own space.
  engine::Vec3 UIPosOfWidget(const engine::Transform* t) const;
  engine::Vec3 UIPosOfScreen(engine::Vec2 screen) const;
  // Where the target stands on screen once the camera has moved to it (the camera stops at
  // the map's edges), in the overlay's space.
  engine::Vec3 UIPosAfterCameraMove(engine::Vec3 world) const;
  engine::Vec3 UIPosOfMapPoint(engine::Vec3 world) const;
  UIGamePlay* Screen() const;

  engine::MaterialPtr mat_;
  engine::Tween radiusTween_;
  int rectListener_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
