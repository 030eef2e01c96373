/*
 * Offers a move from the current level to the Match game and holds the level paused meanwhile.
 * ShowUI clears leaving_, accepting sets it, and OnCloseUI reads it to decide whether to lift the
 * pause before destroying the popup.
 */
#include "screens/ui_match_pop.h"

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "gameplay/game_manager.h"
#include "screens/level_panels.h"

namespace game {

namespace {

void Record(const char* action) {
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordMatchPop(action);
}

void PlayButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

void UIMatchPop::Start() {
  if (startBtn) startBtn->onClick.AddListener([this] { OnClickStart(); });
  if (NotNowBtn) NotNowBtn->onClick.AddListener([this] { OnClickNotNow(); });
}

void UIMatchPop::ShowUI() {
  leaving_ = false;
  UIBase::ShowUI();
  GamePlayCalls::SetPauseState(true);
  Record("Show");
}

void UIMatchPop::OnClickStart() {
  if (isPlayCloseAnima || leaving_) return;
  PlayButton();
  // Set before GoMatchLevel, so a close during that call does not resume the level; it also blocks
  // a second press.
  leaving_ = true;
  engine::Ref<UIMatchPop> self(this);
  if (GameManager* gm = GameManager::Instance()) gm->GoMatchLevel(1);
  Record("ClickGo");
  // The Match game replaces this level: the invitation must not stay over it.
  if (self) self->DirCloseUI();
}

void UIMatchPop::OnClickNotNow() {
  if (isPlayCloseAnima) return;
  PlayButton();
  Record("ClickNotNow");
  CloseUI();
}

void UIMatchPop::ClickSystemBackBtn() {
  // The system back button counts as Not now, including its sound and record.
  if (CanClickSystemBackBtn()) OnClickNotNow();
}

void UIMatchPop::OnCloseUI() {
  UIBase::OnCloseUI();
  if (!leaving_) GamePlayCalls::SetPauseState(false);
  DestroyUI();
}

}  // namespace game
