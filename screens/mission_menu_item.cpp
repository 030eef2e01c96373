/*
 * Shows and hides the level screen's mission button and keeps its hint badge in step with the
 * mission controller. UpdateTips asks the controller whether a hint is due and then shows the
 * badge plainly, with an effect, or with a slide that brings the button out of the folded panel.
 * The level screen's slots look the button up at the moment of the call, so they do nothing while
 * there is no button.
 */
#include "screens/mission_menu_item.h"

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "features/mission_controller.h"
#include "foundation/quality_manager.h"
#include "foundation/tools.h"
#include "screens/level_popups.h"
#include "screens/side_widget.h"
#include "screens/ui_game_play.h"

namespace game {

void MissionMenuItem::Start() {
  if (!curBtn) return;
  curBtn->onClick.AddListener([this] { OnClickMissionBtn(); });
}

void MissionMenuItem::OnClickMissionBtn() {
  UIGamePlay* screen = LevelPopups::LevelScreen();
  if (!IsShow || !screen || !screen->CanClickBtn()) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  if (MissionController* missions = MissionController::Instance()) missions->ShowMissionUI(nullptr);
}

void MissionMenuItem::ShowItem(bool isAnimaShow) {
  IsShow = true;
  Tools::SetGroupState(curGroup.Get(), true);
  if (curLayoutEle) curLayoutEle->SetIgnoreLayout(false);
  SlideInSideWidget(AnimaRoot.Get(), isAnimaShow);
  // The badge is brought up to date without its effect, and an effect left from before is stopped,
  // so showing the button does not look like a new completion.
  UpdateTips(false, false);
  if (CompleteEffect) CompleteEffect->Stop();
}

void MissionMenuItem::UpdateTips(bool showeffect, bool isinfolder) {
  MissionController* missions = MissionController::Instance();
  // This comes before the effect flags: with no hint due, even a call asking for the effect just
  // hides the badge.
  if (!missions || !missions->IsShowMissionTips()) {
    Tools::SetGroupState(TipsGroup.Get(), false);
    return;
  }
  if (!showeffect) {
    Tools::SetGroupState(TipsGroup.Get(), true);
    return;
  }
  if (!isinfolder || !PosAnimaRoot) {
    PlayEffect();
    Tools::SetGroupState(TipsGroup.Get(), true);
    return;
  }
  // The folded panel hides the button: it slides out, shows the badge, and slides back.
  engine::Transform* root = PosAnimaRoot.Get();
  // A second completion during the hint starts the slide afresh from the current position, so two
  // slides do not pull at the same root.
  engine::Tweens::Kill(root);
  engine::Ref<MissionMenuItem> self(this);
  // The hint moves PosAnimaRoot while showing the button moves AnimaRoot, so the two slides can
  // overlap.
  engine::Tweens::LocalMoveX(root, hintOffsetX, 0.5f).OnComplete([self, root] {
    if (!self) return;
    self->PlayEffect();
    Tools::SetGroupState(self->TipsGroup.Get(), true);
    // Half a second out, one second held and half a second back make two seconds in all; the
    // effect runs for the last one and a half.
    engine::Tweens::LocalMoveX(root, 0, 0.5f).SetDelay(1).OnComplete([self] {
      if (self && self->CompleteEffect) self->CompleteEffect->Stop();
    });
  });
}

void MissionMenuItem::HideItem() {
  IsShow = false;
  Tools::SetGroupState(curGroup.Get(), false);
  if (curLayoutEle) curLayoutEle->SetIgnoreLayout(true);
  if (CompleteEffect) CompleteEffect->Stop();
}

void MissionMenuItem::OnMissionClaim() {
  MissionController* missions = MissionController::Instance();
  // Without a controller the button is hidden as well, since there is no mission to open.
  if (!missions || missions->IsMissionFinished()) HideItem();
  if (missions && missions->isHaveMission()) UpdateTips(false, false);
}

void MissionMenuItem::PlayEffect() {
  // When the quality settings turn effects off, the badge still appears, just without particles.
  if (CompleteEffect && QualityManager::WillShowFx()) {
    CompleteEffect->gameObject()->SetActive(true);
    CompleteEffect->Play();
  }
}

MissionMenuItem* MissionMenuItem::OfLevelScreen() {
  UIGamePlay* screen = LevelPopups::LevelScreen();
  if (!screen || !screen->curMissionItem) return nullptr;
  return screen->curMissionItem->gameObject()->GetComponent<MissionMenuItem>();
}

void MissionMenuItem::InstallLevelScreenParts() {
  UIGamePlay::Parts->MissionShowItem = [](bool isAnimaShow) {
    if (MissionMenuItem* b = OfLevelScreen()) b->ShowItem(isAnimaShow);
  };
  UIGamePlay::Parts->MissionHideItem = [] {
    if (MissionMenuItem* b = OfLevelScreen()) b->HideItem();
  };
  UIGamePlay::Parts->MissionUpdateTips = [](bool showeffect, bool isinfolder) {
    if (MissionMenuItem* b = OfLevelScreen()) b->UpdateTips(showeffect, isinfolder);
  };
}

}  // namespace game
