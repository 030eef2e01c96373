/*
 * Lets callers raise the dialog either with a filled PopUISettings or through overloads that take
 * texts, flags and callbacks as plain arguments. Callbacks are held by value as void() functions,
 * so whatever a lambda captures must still be usable when a button is pressed later. The widgets
 * are named to a visitor through Fields, while the settings, the three state flags and the system
 * button callback are runtime data kept beside them.
 */
#pragma once
// The generic message dialog: a title, a message, one button or a pair, and an optional
// corner close button, configured afresh for each showing. While it shows, further requests
// are dropped.

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "interface/pop_ui_settings.h"
#include "interface/ui_base.h"

namespace game {

class UITips : public UIBase {
 public:
  using Callback = std::function<void()>;

  // Declaring this overload hides the inherited ShowUI() for calls made through a UITips, because
  // no using declaration brings it back. The settings come by value, so the caller's own object is
  // not tied to the dialog.
  void ShowUI(PopUISettings settings);
  void ShowUISingleButton(const std::string& tittle, const std::string& mainText,
                          const std::string& singleBtnText, Callback onClose);
  void ShowUISingleButton(const std::string& tittle, const std::string& mainText,
                          const std::string& singleBtnText, bool isShowTopCloseBtn,
                          Callback onClose);
  void ShowUISingleButton(const std::string& tittle, const std::string& mainText,
                          const std::string& singleBtnText, bool isShowTopCloseBtn,
                          bool isCanCloseUI, Callback onClose, Callback onClickCloseBtn);
  void ShowUIDoubleButton(const std::string& tittle, const std::string& mainText,
                          const std::string& leftBtnText, const std::string& rightBtnText,
                          Callback onClose_RightBtn);
  void ShowUIDoubleButton(const std::string& tittle, const std::string& mainText,
                          const std::string& leftBtnText, const std::string& rightBtnText,
                          Callback onClose_RightBtn, Callback onClose);
  void ShowUIDoubleButton(const std::string& tittle, const std::string& mainText,
                          bool isShowTopClose, const std::string& leftBtnText,
                          const std::string& rightBtnText, Callback onClose_RightBtn,
                          Callback onClose);
  // Two overloads take seven arguments and the place of the bool tells them apart: as the third
  // argument it is isShowTopClose, as the fifth it is isCanCloseUI.
  void ShowUIDoubleButton(const std::string& tittle, const std::string& mainText,
                          const std::string& leftBtnText, const std::string& rightBtnText,
                          bool isCanCloseUI, Callback onRightBtn, Callback onClose);

  void ClickCloseBtn();
  void ClickRightBtn();
  void CloseUICallBack(Callback OnFinish);
  void CloseUI() override;
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;

  engine::Ref<engine::CanvasGroup> buttonTopClose;
  engine::Ref<engine::CanvasGroup> buttonSingle;
  engine::Ref<engine::CanvasGroup> buttonDouble;
  engine::Ref<engine::GameObject> buttonDoubleLeft;
  engine::Ref<engine::GameObject> buttonDoubleRight;
  engine::Ref<engine::Text> tittleText;
  engine::Ref<engine::Text> mainText;
  engine::Ref<engine::Text> buttonSingleText;
  engine::Ref<engine::Text> buttonDoubleLeftText;
  engine::Ref<engine::Text> buttonDoubleRightText;
  PopUISettings currSettings;
  bool isShow = false;
  bool isClose = false;
  bool isClickRightBtn = false;
  // Empty until assigned; calling an empty std::function throws std::bad_function_call, so test it
  // first.
  Callback onClickSystemBtn;

  template <class V>
  void Fields(V& v) {
    // The base visits its own fields first, so a visitor meets them before the dialog's. A new
    // widget reference must be added below, or the visitor never meets it.
    UIBase::Fields(v);
    v("buttonTopClose", buttonTopClose);
    v("buttonSingle", buttonSingle);
    v("buttonDouble", buttonDouble);
    v("buttonDoubleLeft", buttonDoubleLeft);
    v("buttonDoubleRight", buttonDoubleRight);
    v("tittleText", tittleText);
    v("mainText", mainText);
    v("buttonSingleText", buttonSingleText);
    v("buttonDoubleLeftText", buttonDoubleLeftText);
    v("buttonDoubleRightText", buttonDoubleRightText);
  }

 private:
  // The action is a pointer to a member, not a callback: it selects one Callback slot inside a
  // PopUISettings, so the same routine can serve different buttons.
  void Bind(engine::GameObject* button, Callback PopUISettings::*action);
  // Being const, it leaves the dialog untouched and returns a new settings object for the caller
  // to complete.
  PopUISettings Base(const std::string& tittle, const std::string& mainText) const;
};

}  // namespace game
