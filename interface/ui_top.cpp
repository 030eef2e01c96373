/*
 * Keeps one shared list of shown overlays, which ShowUI joins and OnCloseUI leaves. CloseUI either
 * waits for a close animation or finishes at once.
 */
#include "interface/ui_top.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/resettable.h"

namespace game {

std::vector<engine::Ref<UIBase>>& UITop::TopList() {
  static engine::Resettable<std::vector<engine::Ref<UIBase>>> list;
  // An overlay destroyed while shown must not block the back key for ever.
  std::erase_if(*list, [](const auto& r) { return !r; });
  return *list;
}

bool UITop::IsShow() { return !TopList().empty(); }

void UITop::Clear() { TopList().clear(); }

void UITop::ShowUI() {
  gameObject()->SetActive(true);
  PlayShowUpAnimation();
  InitInfo();
  SetGroupVisible(true);
  // Without this reset the next CloseUI would skip both onStartCloseUI and the animation.
  isPlayCloseAnima = false;
  MarkShowing();
  auto& list = TopList();
  // Showing an overlay twice must leave one entry.
  if (std::find(list.begin(), list.end(), engine::Ref<UIBase>(this)) == list.end())
    list.emplace_back(this);
}

void UITop::CloseUI() {
  if (CloseFinished()) return;
  if (!isPlayCloseAnima) {
    if (onStartCloseUI) onStartCloseUI();
    PlayCloseAnimation();
    // A flag still false here means that no animation started, so the close finishes now.
    if (isPlayCloseAnima) return;
  }
  FinishClose(false);
}

void UITop::OnCloseUI() {
  UIBase::OnCloseUI();
  auto& list = TopList();
  list.erase(std::remove(list.begin(), list.end(), engine::Ref<UIBase>(this)), list.end());
}

}  // namespace game
