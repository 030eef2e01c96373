/*
 * Runs a reusable message dialog with one or two buttons. The ShowUISingleButton and
 * ShowUIDoubleButton overloads only fill a settings record; ShowUI keeps it in currSettings, adds
 * default close actions and binds the buttons, which look their action up in that record when
 * clicked. Closing ends in OnCloseUI, which runs either the right button's callback or the general
 * close callback, depending on a flag set by ClickRightBtn. isShow and isClose limit this to one
 * showing and one closing at a time.
 */
#include "interface/ui_tips.h"

#include "content/sound_manager.h"
#include "engine/anim/animator.h"
#include "foundation/expand_method.h"
#include "foundation/tools.h"
#include "interface/event_trigger_listener.h"

namespace game {

// Fields not set here or by the overloads keep the record's defaults; the single-button overloads
// leave the button-group flags that way, while the double-button ones set both.
PopUISettings UITips::Base(const std::string& tittle, const std::string& mainText) const {
  PopUISettings s;
  s.Text_Tittle = tittle;
  s.Text_Main = mainText;
  return s;
}

void UITips::ShowUISingleButton(const std::string& tittle, const std::string& mainText,
                                const std::string& singleBtnText, Callback onClose) {
  PopUISettings s = Base(tittle, mainText);
  s.Text_SingleBtn = singleBtnText;
  s.OnClose = std::move(onClose);
  ShowUI(std::move(s));
}

void UITips::ShowUISingleButton(const std::string& tittle, const std::string& mainText,
                                const std::string& singleBtnText, bool isShowTopCloseBtn,
                                Callback onClose) {
  PopUISettings s = Base(tittle, mainText);
  s.Text_SingleBtn = singleBtnText;
  s.IsShowTopCloseBtn = isShowTopCloseBtn;
  s.OnClose = std::move(onClose);
  ShowUI(std::move(s));
}

void UITips::ShowUISingleButton(const std::string& tittle, const std::string& mainText,
                                const std::string& singleBtnText, bool isShowTopCloseBtn,
                                bool isCanCloseUI, Callback onClose, Callback onClickCloseBtn) {
  PopUISettings s = Base(tittle, mainText);
  s.Text_SingleBtn = singleBtnText;
  s.IsShowTopCloseBtn = isShowTopCloseBtn;
  s.IsCanCloseUI = isCanCloseUI;
  s.OnClose = std::move(onClose);
  // The corner button and the single button share one action, copied here and moved on the next
  // line. If it is empty, ShowUI puts in the default close action, provided isCanCloseUI is true
  // and the button is shown.
  s.OnClick_TopCloseBtn = onClickCloseBtn;
  s.OnClick_SingleBtn = std::move(onClickCloseBtn);
  ShowUI(std::move(s));
}

void UITips::ShowUIDoubleButton(const std::string& tittle, const std::string& mainText,
                                const std::string& leftBtnText, const std::string& rightBtnText,
                                Callback onClose_RightBtn) {
  // The empty callback selects the overload below, so closing by any way other than the right
  // button reports nothing to the caller.
  ShowUIDoubleButton(tittle, mainText, leftBtnText, rightBtnText, std::move(onClose_RightBtn),
                     Callback{});
}

void UITips::ShowUIDoubleButton(const std::string& tittle, const std::string& mainText,
                                const std::string& leftBtnText, const std::string& rightBtnText,
                                Callback onClose_RightBtn, Callback onClose) {
  PopUISettings s = Base(tittle, mainText);
  s.Text_LeftBtn = leftBtnText;
  s.Text_RightBtn = rightBtnText;
  s.IsShowSingleBtn = false;
  s.IsShowDoubleBtn = true;
  s.OnClose = std::move(onClose);
  // The right button goes through ClickRightBtn instead of running the caller's callback directly:
  // the callback waits in OnClose_RightBtn until OnCloseUI, and onClose is then skipped.
  s.OnClick_RightBtn = [this] { ClickRightBtn(); };
  s.OnClose_RightBtn = std::move(onClose_RightBtn);
  ShowUI(std::move(s));
}

void UITips::ShowUIDoubleButton(const std::string& tittle, const std::string& mainText,
                                bool isShowTopClose, const std::string& leftBtnText,
                                const std::string& rightBtnText, Callback onClose_RightBtn,
                                Callback onClose) {
  PopUISettings s = Base(tittle, mainText);
  s.Text_LeftBtn = leftBtnText;
  s.Text_RightBtn = rightBtnText;
  s.IsShowSingleBtn = false;
  s.IsShowDoubleBtn = true;
  s.IsShowTopCloseBtn = isShowTopClose;
  s.OnClose = std::move(onClose);
  s.OnClick_RightBtn = [this] { ClickRightBtn(); };
  s.OnClose_RightBtn = std::move(onClose_RightBtn);
  ShowUI(std::move(s));
}

void UITips::ShowUIDoubleButton(const std::string& tittle, const std::string& mainText,
                                const std::string& leftBtnText, const std::string& rightBtnText,
                                bool isCanCloseUI, Callback onRightBtn, Callback onClose) {
  PopUISettings s = Base(tittle, mainText);
  s.Text_LeftBtn = leftBtnText;
  s.Text_RightBtn = rightBtnText;
  s.IsShowSingleBtn = false;
  s.IsShowDoubleBtn = true;
  if (isCanCloseUI) {
    s.OnClose = std::move(onClose);
    s.OnClick_RightBtn = [this] { ClickRightBtn(); };
    s.OnClose_RightBtn = std::move(onRightBtn);
  } else {
    // The buttons run the caller's actions and the caller closes the dialog.
    s.OnClick_TopCloseBtn = onClose;
    // Moved only here, because the corner button has already taken its copy.
    s.OnClick_LeftBtn = std::move(onClose);
    s.OnClick_RightBtn = std::move(onRightBtn);
  }
  ShowUI(std::move(s));
}

// Takes a pointer to a member of the record, not the callback itself, so one handler serves
// whichever settings are current. A missing button is skipped.
void UITips::Bind(engine::GameObject* button, Callback PopUISettings::*action) {
  if (!button) return;
  // Assigned, not added, so binding again at the next showing replaces the handler and a click
  // still runs one action.
  EventTriggerListener::Get(button)->onClick = [this, action](engine::GameObject*) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
    // Read at click time: the record is the one of the current showing.
    Callback cb = currSettings.*action;
    // cb is a copy, so it stays valid if the action replaces currSettings while running. An empty
    // action leaves just the click sound.
    if (cb) cb();
  };
}

void UITips::ShowUI(PopUISettings settings) {
  // A request made while a dialog is up is dropped whole: its texts are not shown and its
  // callbacks do not run.
  if (isShow) return;
  isShow = true;
  isClose = false;
  isClickRightBtn = false;
  // Each showing starts with the buttons at full scale, whatever scale the last one left them at.
  for (engine::Component* c : {static_cast<engine::Component*>(buttonSingle.Get()),
                               static_cast<engine::Component*>(buttonTopClose.Get())})
    if (c) c->transform()->SetLocalScale(engine::Vec3::One());
  for (engine::GameObject* go : {buttonDoubleLeft.Get(), buttonDoubleRight.Get()})
    if (go) go->transform()->SetLocalScale(engine::Vec3::One());
  if (popUpAnimator) {
    // Off and on again, so the show clip starts afresh.
    popUpAnimator->SetEnabled(false);
    popUpAnimator->SetEnabled(true);
  }
  UIBase::ShowUI();
  uiName = "TipsPopConfirmUI";
  currSettings = std::move(settings);
  PopUISettings& s = currSettings;
  Tools::SetGroupState(buttonTopClose.Get(), s.IsShowTopCloseBtn);
  Tools::SetGroupState(buttonSingle.Get(), s.IsShowSingleBtn);
  Tools::SetGroupState(buttonDouble.Get(), s.IsShowDoubleBtn);
  auto setText = [](engine::Text* text, const std::string& value) {
    if (text) ExpandMethod::SetText(text, value);
  };
  setText(tittleText.Get(), s.Text_Tittle);
  setText(mainText.Get(), s.Text_Main);
  setText(buttonSingleText.Get(), s.Text_SingleBtn);
  setText(buttonDoubleLeftText.Get(), s.Text_LeftBtn);
  setText(buttonDoubleRightText.Get(), s.Text_RightBtn);
  auto close = [this] { ClickCloseBtn(); };
  // Defaults fill only empty actions, and only for buttons that are shown in a closable dialog, so
  // a caller's own action wins. For example, a closable two-button dialog with no left action gets
  // ClickCloseBtn on the left; the right button has no default here and depends on its overload.
  if (!s.OnClick_TopCloseBtn && s.IsCanCloseUI && s.IsShowTopCloseBtn)
    s.OnClick_TopCloseBtn = close;
  if (!s.OnClick_LeftBtn && s.IsCanCloseUI && s.IsShowDoubleBtn) s.OnClick_LeftBtn = close;
  if (!s.OnClick_SingleBtn && s.IsCanCloseUI && s.IsShowSingleBtn) s.OnClick_SingleBtn = close;
  Bind(buttonTopClose ? buttonTopClose->gameObject() : nullptr,
       &PopUISettings::OnClick_TopCloseBtn);
  Bind(buttonSingle ? buttonSingle->gameObject() : nullptr, &PopUISettings::OnClick_SingleBtn);
  Bind(buttonDoubleLeft.Get(), &PopUISettings::OnClick_LeftBtn);
  Bind(buttonDoubleRight.Get(), &PopUISettings::OnClick_RightBtn);
  // Must follow the defaults above, so that the back key does the same as the corner button. It
  // stays empty, and the key does nothing, when that button is hidden and has no action of its
  // own.
  onClickSystemBtn = s.OnClick_TopCloseBtn;
}

// In a dialog that may not close, this still runs OnClose but leaves the dialog up.
void UITips::ClickCloseBtn() {
  if (currSettings.IsCanCloseUI) {
    CloseUI();
  } else if (currSettings.OnClose) {
    currSettings.OnClose();
  }
}

void UITips::ClickRightBtn() {
  if (!currSettings.IsCanCloseUI) return;
  // Set before CloseUI because OnCloseUI reads it to choose the callback.
  isClickRightBtn = true;
  CloseUI();
}

// Replaces the OnClose given at showing time, so OnFinish runs in its place.
void UITips::CloseUICallBack(Callback OnFinish) {
  currSettings.OnClose = std::move(OnFinish);
  CloseUI();
}

void UITips::CloseUI() {
  if (isClose) return;
  UIBase::CloseUI();
}

void UITips::OnCloseUI() {
  // isClose stays true until the next ShowUI, so a repeated call cannot run the callbacks twice.
  if (isClose) return;
  isShow = false;
  isClose = true;
  UIBase::OnCloseUI();
  // A click on "right" runs OnClose_RightBtn alone, even if that is empty; OnClose belongs to the
  // other ways of closing.
  if (isClickRightBtn) {
    isClickRightBtn = false;
    if (currSettings.OnClose_RightBtn) currSettings.OnClose_RightBtn();
  } else if (currSettings.OnClose) {
    currSettings.OnClose();
  }
}

void UITips::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn() && onClickSystemBtn) onClickSystemBtn();
}

}  // namespace game
