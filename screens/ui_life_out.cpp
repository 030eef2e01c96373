/*
 * Carries one revive offer from opening to close. ShowUI stops the level and takes its progress
 * record into curSaveData; a watched video or Give up then settles the outcome, and OnCloseUI
 * reads isClaimLife to decide whether the level resumes. A revive hands the record back before the
 * popup closes, while giving up clears the save and restarts the cat level.
 */
#include "screens/ui_life_out.h"

#include <string>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "screens/level_panels.h"

namespace game {

int32_t UILifeOut::CatLevelId() const {
  GameManager* gm = GameManager::Instance();
  // 0 is reported when there is no game manager or no current cat level.
  return gm && gm->curCatLevelData ? gm->curCatLevelData->ID : 0;
}

void UILifeOut::ShowUI(std::function<void()> callback) {
  isClaimLife = false;
  Open(std::move(callback));
  GamePlayCalls::RunSetLifeOutState(true);
  GamePlayCalls::SetPauseState(true);
  LevelController* levels = LevelController::Instance();
  curSaveData = levels ? levels->DelCatLevelByLifeOut() : nullptr;
  if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM(0.5f, 0);
  if (CameraController* camera = CameraController::Instance()) camera->SetStopState(true);
  if (RewardText) RewardText->SetText("x" + std::to_string(ReviveLives));
  if (InfoText)
    InfoText->SetText(StrDictionary::GetDictionaryString("4000011", "4000011", ReviveLives));
  if (FirebaseManager* fb = FirebaseManager::Instance()) {
    fb->RecordCatOver(CatLevelId());
    fb->RecordVideoAd("LifeOut", 0);
  }
}

void UILifeOut::OnClickVideo() {
  if (CanTap()) AskVideo("LifeOut");
}

void UILifeOut::OnVideoResult(bool finished) {
  FirebaseManager* fb = FirebaseManager::Instance();
  if (finished) {
    if (LevelController* levels = LevelController::Instance())
      levels->ReviveCatLevel(curSaveData, ReviveLives);
    // Must be set before CloseUI: OnCloseUI lifts the pause and the camera lock on this flag.
    isClaimLife = true;
    GamePlayCalls::RunAddLife(ReviveLives);
    if (popUpAnimator && popUpAnimator->runtimeAnimatorController())
      popUpAnimator->Play("HidePop", 0, 0);
    CloseUI();
    if (fb) {
      fb->RecordCatRevive(CatLevelId());
      fb->RecordVideoAd("LifeOut", 2);
    }
  } else if (fb) {
    // An unfinished video leaves curSaveData held, isClaimLife false and the popup open.
    fb->RecordVideoAd("LifeOut", 3);
  }
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
}

void UILifeOut::OnClickGiveUp() {
  if (!CanTap()) return;
  isClaimLife = false;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  engine::Ref<UILifeOut> self(this);
  if (GameManager* gm = GameManager::Instance()) {
    gm->ClearLevelSave();
    gm->ReStartGameCurLevel(GameType::FindCat, false, false);
  }
  // The restart may take this popup with it, so the reference is tested before closing.
  if (self) CloseUI();
}

void UILifeOut::OnCloseUI() {
  CloseOffer();
  // After Give up this block is skipped, so the pause and camera lock stay as ShowUI set them; the
  // music returns either way.
  if (isClaimLife) {
    GamePlayCalls::RunSetLifeOutState(false);
    GamePlayCalls::SetPauseState(false);
    if (CameraController* camera = CameraController::Instance()) camera->SetStopState(false);
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMainMusic();
  Complete();
}

}  // namespace game
