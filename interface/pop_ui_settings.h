#pragma once
// What one showing of the message dialog says and does.

#include <functional>
#include <string>

namespace game {

struct PopUISettings {
  bool IsShowSingleBtn = true;
  bool IsShowDoubleBtn = false;
  bool IsShowTopCloseBtn = true;
  bool IsCanCloseUI = true;  // the default actions close the dialog
  std::string Text_Tittle;
  std::string Text_Main;
  std::string Text_SingleBtn = "Close";
  std::string Text_LeftBtn = "Close";
  std::string Text_RightBtn = "Confirm";
  std::function<void()> OnClick_TopCloseBtn;  // also the back key
  std::function<void()> OnClick_LeftBtn;
  std::function<void()> OnClick_RightBtn;
  std::function<void()> OnClick_SingleBtn;
  std::function<void()> OnClose;           // after a close, unless by the right button
  std::function<void()> OnClose_RightBtn;  // after a close by the right button
};

}  // namespace game
