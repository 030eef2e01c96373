/*
 * Counts a level's find in the collection model and shows a toast when the model answers with a
 * box. ShowUI resets the close flags and starts the show, whose end starts the shine and the
 * delayed CloseUI. With a close clip, CloseUI runs twice: first to start the clip, then from
 * OnFinishClose to destroy the panel.
 */
#include "menu/ui_collect_tips.h"

#include "content/sound_manager.h"
#include "foundation/data_manager.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "interface/game_hooks.h"
#include "interface/ui_manager.h"
#include "menu/collect_controller.h"
#include "menu/collect_window_calls.h"
#include "menu/ui_collect.h"

namespace game {

void UICollectTips::Start() {
  if (ClickBtn) ClickBtn->onClick.AddListener([this] { OnClickBtn(); });
}

void UICollectTips::OnLevelFind(const std::string& itemName) {
  CollectController* model = CollectController::Instance();
  if (!model) return;
  if (std::shared_ptr<CollectBoxData> box =
          model->OnCollect(DataManager::GetItemDataById(itemName).get()))
    ShowToast(std::move(box));
}

void UICollectTips::ShowToast(std::shared_ptr<CollectBoxData> box) {
  UIManager* m = UIManager::Instance();
  if (auto* toast = m ? m->GetPanel<UICollectTips>("CollectTipsPanel") : nullptr)
    toast->ShowUI(box);
  else
    PVLog::LogError("Collection toast: the panel cannot be made");
}

void UICollectTips::ShowUI(std::shared_ptr<CollectBoxData>) {
  Tools::SetUIParticle(TitleShinyEffec.Get(), false);
  gameObject()->SetActive(true);
  // A delay left from an earlier showing would close this one too soon.
  StopAllRoutines();
  isPlayCloseAnima = false;
  closeClipDone_ = false;
  closed_ = false;
  MarkShowing();
  InitInfo();
  SetGroupVisible(true);
  PlayShowUpAnimation();
  // A toast without a show clip would never shine or close: its show ends on the next frame.
  if (!isPlayShowAnima) Tools::StartWaitForFrameShow(this, [this] { OnFinishShowUp(); });
}

void UICollectTips::OnFinishShowUp() {
  UIBase::OnFinishShowUp();
  Tools::SetUIParticle(TitleShinyEffec.Get(), true);
  engine::Ref<UICollectTips> self(this);
  Tools::StartDelayShow(this, 2, [self] {
    if (self) self->CloseUI();
  });
}

// Calls made while the close clip plays are dropped, and closed_ lets the teardown run only once.
// Without a clip the panel goes at once.
void UICollectTips::CloseUI() {
  if (closed_) return;
  if (isPlayCloseAnima) {
    if (!closeClipDone_) return;  // its end closes again
  } else if (StartCloseClip()) {
    return;
  }
  closed_ = true;
  SetGroupVisible(false);
  gameObject()->SetActive(false);
  DestroyUI();
}

void UICollectTips::OnFinishClose() {
  // Set before CloseUI, which would otherwise return early because isPlayCloseAnima is still true.
  closeClipDone_ = true;
  CloseUI();
  isPlayCloseAnima = false;
}

void UICollectTips::OnClickBtn() {
  const CollectWindowCalls& calls = *CollectWindowLinks::Slots;
  if (!calls.GamePlayExists || !calls.GamePlayExists()) return;
  if (!calls.GamePlayCanClickBtn) {
    CollectWindowLinks::Missing("GamePlayCanClickBtn");
    return;
  }
  if (!calls.GamePlayCanClickBtn()) return;
  // Stops the pending delayed close, since this tap closes the toast itself.
  StopAllRoutines();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // The pause needs a release on both paths: the album's closing callback, or the branch without
  // an album.
  GameHooks::SetGamePlayPause(true);
  UIManager* m = UIManager::Instance();
  if (auto* album = m ? m->GetPanel<UICollect>("CollectPanel") : nullptr)
    album->ShowUI([] { GameHooks::SetGamePlayPause(false); });
  else
    GameHooks::SetGamePlayPause(false);  // no album: the level goes on
  CloseUI();
}

}  // namespace game
