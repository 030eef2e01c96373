/*
 * Runs a panel from loading through showing to closing, with or without animation clips. ShowUI
 * opens a new showing and CloseUI ends it, either directly through FinishClose or by way of the
 * close clip and OnFinishClose. isPlayCloseAnima tells the two entries of an animated close apart,
 * closeFinished_ stops a further one, and closeSerial_ lets a waiting CloseFallback see that its
 * close is over. Subclasses hook in through the virtual methods, above all OnCloseUI, which runs
 * last in FinishClose.
 */
#include "interface/ui_base.h"

#include <algorithm>

#include "content/sound_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "foundation/tools.h"
#include "interface/ui_manager.h"

namespace game {

// The lambdas call virtual methods, so a clip event reaches the subclass's override.
UIBase::UIBase() {
  // Clip events placed in the templates' show and close clips.
  RegisterMessage("OnFinishShowUp", [this](const std::string&) { OnFinishShowUp(); });
  RegisterMessage("OnFinishClose", [this](const std::string&) { OnFinishClose(); });
  RegisterMessage("ShowPopUp", [this](const std::string&) { ShowPopUp(); });
  RegisterMessage("ShowPopClose", [this](const std::string&) { ShowPopClose(); });
  RegisterMessage("ShowTitleRibbon", [this](const std::string&) { ShowTitleRibbon(); });
}

void UIBase::InitInfo() {
  if (!CurGroup) CurGroup = gameObject()->GetComponent<engine::CanvasGroup>();
}

void UIBase::SetGroupVisible(bool show) {
  if (CurGroup) Tools::SetGroupState(CurGroup.Get(), show);
}

void UIBase::ShowUI() {
  gameObject()->SetActive(true);
  InitInfo();
  SetGroupVisible(true);
  // Must follow SetGroupVisible(true): a show clip switches interactable off again until
  // OnFinishShowUp.
  PlayShowUpAnimation();
  if (UIManager* manager = UIManager::Instance()) manager->HandleShowUI(this);
  isPlayCloseAnima = false;
  safeClose = false;
  MarkShowing();  // a pending close fallback belongs to the earlier showing
  if (onShow) onShow();
}

void UIBase::CloseUI() {
  // One close per showing, however often this is entered.
  if (closeFinished_) return;
  if (!isPlayCloseAnima) {
    if (onStartCloseUI) onStartCloseUI();
    PlayCloseAnimation();
    // While the clip runs, another CloseUI call skips this block and finishes the close at once.
    if (isPlayCloseAnima) return;  // the clip's end event finishes the close
  }
  FinishClose(true);
}

void UIBase::FinishClose(bool popFromStack) {
  InitInfo();
  SetGroupVisible(false);
  if (popFromStack) {
    if (UIManager* manager = UIManager::Instance()) manager->HandleCloseUI(this, safeClose);
  }
  closeFinished_ = true;
  // Outdates a fallback still waiting: one started with serial 5 finds 6 here and does nothing.
  ++closeSerial_;
  OnCloseUI();
}

void UIBase::OnCloseUI() { gameObject()->SetActive(false); }

// Acts only when the panel's record allows it on this device; otherwise the hidden panel stays for
// the next showing. The manager drops its index before the object goes.
void UIBase::DestroyUI() {
  if (!curdata || !curdata->IsDestroy()) return;
  if (UIManager* manager = UIManager::Instance()) manager->removeGroupIndex(curdata);
  if (gameObject()->IsAlive()) engine::Destroy(gameObject());
}

void UIBase::OnloadUI(std::shared_ptr<UIData> data) {
  curdata = std::move(data);
  InitInfo();
  SetGroupVisible(false);
  gameObject()->SetActive(false);
}

void UIBase::OnFinishShowUp() {
  if (CurGroup) CurGroup->interactable = true;
  if (onShowUp) onShowUp();
  isPlayShowAnima = false;
}

void UIBase::OnFinishClose() {
  // isPlayCloseAnima must still be set here, or CloseUI would start the clip again instead of
  // finishing.
  CloseUI();
  isPlayCloseAnima = false;
  if (onCloseUI) onCloseUI();
}

bool UIBase::CanPlay(const std::string& state) const {
  engine::Animator* a = popUpAnimator.Get();
  // An animator that cannot play the state counts as none, so the panel never waits for
  // an event that cannot come.
  return a && a->isActiveAndEnabled() && a->runtimeAnimatorController() &&
         a->HasState(0, engine::Animator::StringToHash(state));
}

// Input comes back in OnFinishShowUp, so a show clip needs that event.
void UIBase::PlayShowUpAnimation() {
  InitInfo();
  if (!CanPlay(showUpAnimationName)) return;
  if (CurGroup) CurGroup->interactable = false;
  popUpAnimator->Play(showUpAnimationName, 0, 0);
  isPlayShowAnima = true;
}

void UIBase::PlayCloseAnimation() { StartCloseClip(); }

bool UIBase::StartCloseClip() {
  if (!CanPlay(closeAnimationName)) return false;
  isPlayCloseAnima = true;
  if (CurGroup) CurGroup->interactable = false;
  popUpAnimator->Play(closeAnimationName, 0, 0);
  engine::AnimatorStateInfo info = popUpAnimator->GetCurrentAnimatorStateInfo(0);
  float rate = info.speed * popUpAnimator->speed();
  // The wait is the clip's length in played time: 0.5 s at state speed 1 and animator speed 2
  // lasts 0.25 s. A rate of zero or below falls back to the plain length, which avoids dividing by
  // zero.
  float seconds = rate > 0 ? info.length / rate : info.length;
  StartRoutine(CloseFallback(++closeSerial_, std::max(seconds, 0.0f)));
  return true;
}

engine::Routine UIBase::CloseFallback(uint64_t serial, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // One frame more: a clip that ends with its event has delivered it by now.
  co_await engine::WaitForNextFrame{};
  if (serial == closeSerial_ && isPlayCloseAnima && !closeFinished_) OnFinishClose();
}

bool UIBase::CanClickSystemBackBtn() const {
  return canClickSystemBack_ && !isPlayShowAnima && !isPlayCloseAnima;
}

// Goes past the clip and past onStartCloseUI.
void UIBase::DirCloseUI() { FinishClose(true); }

void UIBase::CloseUISafe() {
  // Handed to the manager's HandleCloseUI when the close finishes, and kept until the next ShowUI
  // clears it.
  safeClose = true;
  CloseUI();
}

void UIBase::ShowPopUp() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayPopUpSound();
}

}  // namespace game
