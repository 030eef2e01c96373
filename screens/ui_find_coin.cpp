/*
 * Runs one coin offer from opening to close. ShowUI pauses the level and lifts the coin counter, a
 * tap asks for the video, and OnVideoResult counts and pays it. paying_ is set when payment starts
 * and blocks both buttons until OnCloseUI clears it.
 */
#include "screens/ui_find_coin.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "foundation/config_info.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/reward_item.h"
#include "gameplay/game_manager.h"
#include "screens/level_panels.h"

namespace game {

// A setting of -5 gives 0, so the popup never offers or pays a negative amount.
int32_t UIFindCoin::Reward() { return std::max(0, ConfigInfo::GetInt("FindVideoCoinReward", 50)); }

void UIFindCoin::ShowUI(std::function<void()> callback) {
  paying_ = false;
  Open(std::move(callback));
  GamePlayCalls::SetPauseState(true);
  GamePlayCalls::SetTopCoinState(true);
  if (RewardText) RewardText->SetText("x" + std::to_string(Reward()));
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordVideoAd("FindCoin", 0);
}

void UIFindCoin::OnClickVideo() {
  if (CanTap() && !paying_) AskVideo("FindCoin");
}

void UIFindCoin::OnVideoResult(bool finished) {
  FirebaseManager* fb = FirebaseManager::Instance();
  if (finished) {
    paying_ = true;
    if (CurGroup) CurGroup->interactable = false;
    // The count and the coins land in the same frame's store commit.
    if (PlayerprefsManager* prefs = PlayerprefsManager::Instance())
      prefs->SetValueInt(PrefsConstantVar::FindCoinTimes,
                         prefs->GetValueInt(PrefsConstantVar::FindCoinTimes, 0) + 1, false);
    if (popUpAnimator && popUpAnimator->runtimeAnimatorController())
      popUpAnimator->Play("HidePop", 0, 0);
    // The popup stays open while GetReward runs and closes from its callback. Closing earlier
    // would drop the counter and resume the level too soon.
    if (GameManager* gm = GameManager::Instance()) {
      engine::Ref<UIFindCoin> self(this);
      gm->GetReward(
          {RewardItem("1001", Reward())}, transform()->position(), nullptr,
          [self] {
            if (self) self->CloseUI();
          },
          "FindCoin", false, true);
    } else {
      // With no manager there is no callback to wait for, so the popup closes here and does not
      // stay with locked buttons.
      CloseUI();
    }
    if (fb) fb->RecordVideoAd("FindCoin", 2);
  } else if (fb) {
    fb->RecordVideoAd("FindCoin", 3);
  }
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
}

void UIFindCoin::OnClickGiveUp() {
  if (!CanTap() || paying_) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
}

void UIFindCoin::OnCloseUI() {
  CloseOffer();
  paying_ = false;
  // The counter and the pause are undone before Complete, so what follows finds the level running
  // again.
  GamePlayCalls::SetTopCoinState(false);
  GamePlayCalls::SetPauseState(false);
  Complete();
}

}  // namespace game
