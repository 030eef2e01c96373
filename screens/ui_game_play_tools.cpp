// The level screen's tools, lives and combo: the magnifier and compass buttons with their
// counts and purchase, the time tool, tools paid during the level, the idle tool tip, the
// video offer of free magnifiers, the cat mode's lives and the combo of quick cat finds.

#include <utility>

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "engine/core/runtime.h"
#include "engine/ui/graphic_raycaster.h"
#include "features/mission_controller.h"
#include "foundation/game_setting_data.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/ui_effect_manager.h"
#include "screens/level_panels.h"
#include "screens/level_screen_part.h"
#include "screens/ui_buy_tool.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"

namespace game {

namespace {

using level_screen::Part;

// Missing groups are skipped, so callers can pass unassigned widget references straight through.
void Group(engine::CanvasGroup* g, bool show) {
  if (g) Tools::SetGroupState(g, show);
}
// Plays from time zero on layer 0, so a repeated call restarts the animation instead of letting
// the running one continue. An animator without a controller has no states to play and is skipped.
void Play(engine::Animator* a, const char* state) {
  if (a && a->runtimeAnimatorController()) a->Play(state, 0, 0);
}
void ButtonSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
}
void ToolGetSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayToolGetSound();
}
void RecordUse(GameType mode, ToolType tool) {
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordLevelTools(mode, tool);
}
void ReportMission(MissionType type) {
  if (MissionController* missions = MissionController::Instance())
    missions->OnMissionUpdate(type, 1);
}
// The map can only veto: with no map present the answer is yes.
bool MapCanUseTool() {
  MapController* map = MapController::Instance();
  return !map || map->CanUseTool();
}

// One tool count on its badge: the number, or a plus sign when there is none.
void ShowCount(engine::Text* text, engine::CanvasGroup* count, engine::CanvasGroup* plus,
               int32_t n) {
  if (text) text->SetText(n <= 0 ? "0" : std::to_string(n));
  // The number and the plus sign exclude each other: 3 shows the number and hides the plus, while
  // 0 or a negative count does the reverse.
  Group(count, n > 0);
  Group(plus, n <= 0);
}

}  // namespace

// The step checks are optional callbacks, and an unset one counts as "not in this step". The flag
// is tested first, so a step is not queried outside a tutorial.
bool UIGamePlay::InTutorialStep(const std::function<bool()>& step) const {
  return isInTutorial && step && step();
}

// ---- tool buttons ----

void UIGamePlay::OnClickMagnifier() {
  MapController* map = MapController::Instance();
  // Tutorial steps are settled before CanClickBtn is consulted, so neither that check nor the
  // purchase popup can interrupt the lesson.
  const bool tutorialStep = InTutorialStep(Parts->InMagnifierStep);
  if (tutorialStep || InTutorialStep(Parts->InCatMagnifierStep)) {
    ButtonSound();
    // The cat tutorial's magnifier is free; the first level's spends one.
    if (tutorialStep && UserInfor::Magnifier() <= 0) return;
    // The map has to accept the tool first. A refusal leaves the stock, the records and the
    // tutorial step as they were, so the player can press again.
    if (!map || !map->ShowMagnifierTool(true)) return;
    RecordUse(mode, ToolType::Magnifier);
    if (auto* next = Part(Parts->TutorialOnClickNextBtn, "tutorial overlay")) (*next)();
    if (tutorialStep) {
      UserInfor::SetMagnifier(UserInfor::Magnifier() - 1);
      UpdateToolsInfo();
    }
    ReportMission(MissionType::UseMagnifier);
    return;
  }
  // The tip is stopped before the click check, so even a press that is then refused restarts the
  // idle wait.
  StopShowToolTips();
  if (!CanClickBtn()) return;
  ButtonSound();
  // A free magnifier (the first cat level) never runs out.
  if (UserInfor::Magnifier() <= 0 && !isMagnifierNoLimit) {
    BuyTool(ToolType::Magnifier);
    return;
  }
  if (!map || !map->ShowMagnifierTool(false)) return;
  // Unlimited use leaves the stock alone but is still recorded and counted for the mission below.
  if (!isMagnifierNoLimit) UserInfor::SetMagnifier(UserInfor::Magnifier() - 1);
  UpdateToolsInfo();
  RecordUse(mode, ToolType::Magnifier);
  ReportMission(MissionType::UseMagnifier);
  // A successful use withdraws a visible video offer and starts its wait again.
  StopToolsVideo();
}

void UIGamePlay::OnClickCompass() {
  StopShowToolTips();
  if (!CanClickBtn()) return;
  ButtonSound();
  if (UserInfor::Compass() <= 0) {
    BuyTool(ToolType::Compass);
    return;
  }
  MapController* map = MapController::Instance();
  // As with the magnifier, nothing is spent unless the map accepts the tool.
  if (!map || !map->ShowCompassTool()) return;
  UserInfor::SetCompass(UserInfor::Compass() - 1);
  UpdateToolsInfo();
  RecordUse(mode, ToolType::Compass);
  ReportMission(MissionType::UseCompass);
  StopToolsVideo();
}

void UIGamePlay::BuyTool(ToolType tool) {
  // The game stays paused for the whole purchase. Each way out has to resume it: no popup, a
  // declined purchase, or the bought icon landing on its button.
  SetPauseState(true);
  UIBuyTool* popup = ui_buytool();
  if (!popup) {
    PVLog::LogError("Level screen: no tool purchase popup; play goes on");
    SetPauseState(false);
    return;
  }
  // The popup and the icon flight answer later, when the screen may be gone, so both callbacks
  // test this reference before touching members.
  engine::Ref<UIGamePlay> self(this);
  popup->ShowUI(tool, [self, tool](bool isbuy) {
    if (!self) return;
    if (!isbuy) {
      self->UpdateToolsInfo();
      self->SetPauseState(false);
      return;
    }
    ToolGetSound();
    // The badge is redrawn and play resumes only when the icon lands. This callback does not
    // change the stock itself.
    self->FlyToolToButton(tool, [self, tool] {
      if (!self) return;
      Play(tool == ToolType::Compass ? self->CompassAnima.Get() : self->MagnifierAnima.Get(),
           "Scale");
      self->UpdateToolsInfo();
      self->SetPauseState(false);
    });
  });
}

// Anything other than the compass flies to the magnifier button. The landed callback must not be
// empty, because the fallback calls it directly.
void UIGamePlay::FlyToolToButton(ToolType tool, std::function<void()> landed) {
  UIEffectManager* fx = UIEffectManager::Instance();
  engine::Transform* button = tool == ToolType::Compass ? compassTra.Get() : magniTra.Get();
  FlyItem* icon = !fx                         ? nullptr
                  : tool == ToolType::Compass ? fx->compassItem.Get()
                                              : fx->maginifierItem.Get();
  // Without the icon or its button nothing would call back: land at once.
  if (!icon || !button) return landed();
  fx->ShowCollectTools(tool, button->position(), std::move(landed), {0, 200, 0});
}

// The badges do not follow the stock by themselves, so this has to run after each change to a tool
// count.
void UIGamePlay::UpdateToolsInfo() {
  ShowCount(MagnifierText.Get(), MagnifierTextGroup.Get(), MagnifierAddGroup.Get(),
            UserInfor::Magnifier());
  ShowCount(CompassText.Get(), CompassTextGroup.Get(), CompassAddGroup.Get(), UserInfor::Compass());
}

void UIGamePlay::UseAddTimeTool(engine::Vec3 startpos) {
  ToolGetSound();
  GameManager* gm = GameManager::Instance();
  // The icon flies to the timer in use: the small one inside a folder if it exists, otherwise the
  // right-hand flag on a gray map, otherwise the normal flag.
  engine::Transform* to = isInFolder && smallTimeGroup ? smallTimeGroup->transform()
                          : gm && gm->IsGrayMap        ? RightLimitTimeFlagTra.Get()
                                                       : LimitTimeFlagTra.Get();
  engine::Ref<UIGamePlay> self(this);
  // The time is added on landing, together with the release of the pause, which this method does
  // not set itself.
  auto landed = [self] {
    if (!self) return;
    self->AddTime(GameDefine::ToolsAddTime);
    self->SetPauseState(false);
  };
  UIEffectManager* fx = UIEffectManager::Instance();
  // With no effect manager, icon or target the landing runs immediately, so the player still gets
  // the time.
  if (!fx || !fx->addtimeItem || !to) return landed();
  fx->ShowCollectTools(ToolType::AddTime, to->position(), landed, fx->GetUIPosByUICamera(startpos));
}

// Other tool types are ignored. Unlike a purchase this does not pause, so play goes on while the
// icon flies; the stock is only redrawn here, not increased.
void UIGamePlay::CollectTools(ToolType tooltype) {
  if (tooltype != ToolType::Magnifier && tooltype != ToolType::Compass) return;
  ToolGetSound();
  engine::Ref<UIGamePlay> self(this);
  FlyToolToButton(tooltype, [self, tooltype] {
    if (!self) return;
    Play(tooltype == ToolType::Compass ? self->CompassAnima.Get() : self->MagnifierAnima.Get(),
         "Scale");
    self->UpdateToolsInfo();
  });
}

void UIGamePlay::SetTutorialMagnifier(bool needTop) {
  if (!MagnifierBtn) return;
  engine::GameObject* button = MagnifierBtn->gameObject();
  auto* canvas = button->GetComponent<engine::Canvas>();
  auto* raycaster = button->GetComponent<engine::GraphicRaycaster>();
  // A canvas of its own lets the button sort above its surroundings, and the raycaster beside it
  // keeps the button clickable. Components already present are reused, so repeated calls do not
  // stack them.
  if (needTop) {
    if (!canvas) canvas = button->AddComponent<engine::Canvas>();
    if (!raycaster) button->AddComponent<engine::GraphicRaycaster>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 101;
    return;
  }
  // The raycaster works through the canvas, so it is removed first.
  if (raycaster) engine::Destroy(raycaster);
  if (canvas) engine::Destroy(canvas);
}

// ---- compass widget ----

void UIGamePlay::ShowCompassTarget(engine::Transform* target) {
  // The countdown and the idle flag swap places here, and StopCompass swaps them back.
  if (compassTool) compassTool->ShowCompass(target, compassTimeText.Get());
  Group(compassTimeGroup.Get(), true);
  Group(compassFlagGroup.Get(), false);
}

void UIGamePlay::UpdateCompassTarget(engine::Transform* target) {
  if (compassTool) compassTool->UpdateCompass(target);
}

void UIGamePlay::StopCompass(bool dir) {
  if (compassTool) compassTool->Hide(dir);
  Group(compassTimeGroup.Get(), false);
  Group(compassFlagGroup.Get(), true);
}

// ---- idle tool tip ----

void UIGamePlay::CheckShowToolTips(float dt) {
  if (isInTutorial || !*GameSettingData::IsShowToolTips) return;
  // Time also accumulates while clicks or tools are blocked, and it is cleared only when a tip
  // shows or is stopped. A tip that came due during a block therefore appears on the first call
  // after it ends.
  CalShowToolTime += dt;
  const float limit =
      isFirstToolTips ? *GameDefine::DeltaShowToolTipsTime : GameDefine::DeltaShowToolTipsTime2;
  if (!CanClickBtn() || !MapCanUseTool() || CalShowToolTime < limit) return;
  CalShowToolTime = 0;
  isFirstToolTips = false;
  ShowToolTips();
}

void UIGamePlay::ShowToolTips() {
  isShowToolTips = true;
  // The compass is suggested only when it is the sole tool in stock: 0 magnifiers and 2 compasses
  // pick it, while 0 and 0 still point to the magnifier.
  const bool compass = UserInfor::Magnifier() <= 0 && UserInfor::Compass() > 0;
  Play(compass ? CompassTipAnima.Get() : MagnifierTipAnima.Get(), "Show");
}

void UIGamePlay::StopShowToolTips() {
  // The wait is reset before the early return, so activity counts even when no tip is visible.
  CalShowToolTime = 0;
  isFirstToolTips = true;
  if (!isShowToolTips) return;
  isShowToolTips = false;
  // Both animators are stopped because the stock may have changed since the tip began, so it no
  // longer tells which one is playing.
  Play(MagnifierTipAnima.Get(), "Stop");
  Play(CompassTipAnima.Get(), "Stop");
}

// ---- video offer ----

void UIGamePlay::CheckShowToolVideo(float dt) {
  if (isInTutorial || !*GameSettingData::IsShowToolVideoTips || isMagnifierNoLimit) return;
  CalShowToolVideoTime += dt;
  Platform* platform = Platform::Instance();
  // The timer is not reset while a condition fails, so an overdue offer appears as soon as a video
  // is ready and clicks are allowed.
  if (!CanClickBtn() || !MapCanUseTool() ||
      CalShowToolVideoTime < GameDefine::DeltaShowToolVideoTime || !curToolVideoItem ||
      !curToolVideoItem->CanShow() || !platform || !platform->IsVideoAdsReady())
    return;
  CalShowToolVideoTime = 0;
  curToolVideoItem->ShowItem();
}

void UIGamePlay::StopToolsVideo() {
  CalShowToolVideoTime = 0;
  if (curToolVideoItem) curToolVideoItem->HideItem();
}

void UIGamePlay::OnClickToolVideoBtn() {
  if (!CanClickBtn() || !MapCanUseTool()) return;
  ButtonSound();
  Platform* platform = Platform::Instance();
  GameManager* gm = GameManager::Instance();
  if (!platform || !gm) return;
  // One answer for this offer, and only while this screen lives.
  engine::Ref<UIGamePlay> self(this);
  // If this click makes the serial 5, the handler keeps 5 and the first answer raises the member
  // to 6, so a second answer no longer matches. A later click makes older answers stale in the
  // same way.
  const uint64_t mine = ++toolVideoSerial_;
  // The handler is installed before the video is requested, so even an immediate answer finds it.
  platform->OnVideoAdsFinished = [self, mine](bool finished) {
    if (!self || self->toolVideoSerial_ != mine) return;
    ++self->toolVideoSerial_;
    self->ToolVideoFinish(finished);
  };
  SetPauseState(true);
  // This callback only lifts the pause; the reward goes through ToolVideoFinish.
  gm->ShowVideoAd([self] {
    if (self) self->SetPauseState(false);
  });
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordVideoAd("ToolsVideoBtn", 1);
}

void UIGamePlay::ToolVideoFinish(bool IsFinish) {
  FirebaseManager* fb = FirebaseManager::Instance();
  if (IsFinish) {
    // The reward is credited before the icon flies, so it does not depend on the screen surviving
    // until the landing. Only the badge waits.
    UserInfor::SetMagnifier(UserInfor::Magnifier() + GameDefine::ToolVideoRewardCount);
    if (fb) {
      fb->RecordToolsGet(ToolType::Magnifier, "ToolsVideoBtn", false);
      fb->RecordVideoAd("ToolsVideoBtn", 2);
    }
    ToolGetSound();
    engine::Ref<UIGamePlay> self(this);
    FlyToolToButton(ToolType::Magnifier, [self] {
      if (!self) return;
      Play(self->MagnifierAnima.Get(), "Scale");
      self->UpdateToolsInfo();
      self->SetPauseState(false);
    });
    // Only a finished video withdraws the offer; after an unfinished one it stays available.
    if (curToolVideoItem) curToolVideoItem->HideItem();
  } else {
    SetPauseState(false);
    if (fb) fb->RecordVideoAd("ToolsVideoBtn", 3);
  }
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(IsFinish);
}

// ---- lives and combo ----

void UIGamePlay::ReduceLife() {
  // At zero further calls do nothing, so the count cannot go negative and the popup is not opened
  // twice.
  if (curLife <= 0) return;
  --curLife;
  Play(LifeAnima.Get(), "Show");
  if (LifeText) LifeText->SetText(std::to_string(curLife));
  if (LevelController* progress = LevelController::Instance())
    progress->ReduceLife(curLife, mTotalUsedTime);
  if (curLife == 0) {
    // The lives tutorial waits for the next level: it would cover the out-of-lives popup.
    if (UILifeOut* popup = ui_lifeout()) popup->ShowUI(nullptr);
    return;
  }
  if (!NeedShowLifeTuto) return;
  // Without the tutorial overlay nothing starts and the lesson stays pending.
  const auto* show = Part(Parts->ShowLifeToturial, "tutorial overlay");
  if (!show) return;
  // Clearing the flag makes the lesson run once. Setting isInTutorial below also halts the tip and
  // video timers.
  NeedShowLifeTuto = false;
  (*show)();
  isInTutorial = true;
  if (CameraController* camera = CameraController::Instance()) camera->SetTutorialState(true);
}

void UIGamePlay::AddLife(int32_t lifevalue) {
  // The value replaces the count rather than adding to it: passing 3 with 1 life left gives 3.
  curLife = lifevalue;
  if (LifeText) LifeText->SetText(std::to_string(curLife));
}

void UIGamePlay::SetLifeOutState(bool isTop) {
  // The canvas is created on first need and then kept. Leaving the top state only turns off the
  // sorting override, so the stored layer and order stop applying.
  if (!LifeCanvas && TopCountGroup)
    LifeCanvas = TopCountGroup->gameObject()->AddComponent<engine::Canvas>();
  if (!LifeCanvas) return;
  LifeCanvas->overrideSorting = isTop;
  if (isTop) {
    LifeCanvas->sortingLayerName = "UI";
    LifeCanvas->sortingOrder = 301;
  }
}

bool UIGamePlay::CheckCombo() {
  // A counter of 0 means no find yet, so the first find always starts a chain at 1. Each find
  // clears ComboTime, so the limit, itself included, applies to the gap since the previous find
  // and not to the whole chain.
  if (ComboCounter != 0 && ComboTime <= GameDefine::ComboDeltaTime) {
    ++ComboCounter;
    ComboTime = 0;
    // The first two finds of a chain stay silent. A third quick one shows "x3" and returns true,
    // and a late one drops the counter back to 1.
    if (ComboCounter < 3) return false;
    const std::string label = "x" + std::to_string(ComboCounter);
    if (ComboText) ComboText->SetText(label);
    if (BlackComboText) BlackComboText->SetText(label);
    Play(ComboAnima.Get(), "Show");
    return true;
  }
  ComboCounter = 1;
  ComboTime = 0;
  return false;
}

}  // namespace game
