/*
 * Keeps pages in a tree of named groups and passes enter, leave and update calls down the selected
 * branch. Registering, finding and selecting each take the first part of a path at one level and
 * hand the rest to the child group, until a plain name is left. A group stores its entries in
 * registration order and its selection as an index into them. Scrolling pages supply their own
 * content, which is drawn between the opening and closing calls of a scroll view.
 */
#include "content/native/debugger_window.h"

#include "engine/core/console.h"
#include "engine/debug/immediate_gui.h"

namespace game {

using engine::ImmediateGui;

namespace {

// "A/B" -> "A" and "B"; a path with no "/" before its last character is a plain name.
bool SplitPath(const std::string& path, std::string& head, std::string& rest) {
  // Only the first slash splits: "A/B/Page" gives "A" and "B/Page", and the next group splits the
  // rest. "A/" has nothing after the slash, so it stays whole as a name.
  const size_t slash = path.find('/');
  if (slash == std::string::npos || slash + 1 >= path.size()) return false;
  head = path.substr(0, slash);
  rest = path.substr(slash + 1);
  return true;
}

}  // namespace

void DebuggerWindowGroup::Shutdown() {
  for (auto& [name, window] : m_DebuggerWindows)
    if (window) window->Shutdown();
  // The selected index is left as it was; the range check in SelectedWindow makes it harmless on
  // the emptied list.
  m_DebuggerWindows.clear();
  RefreshDebuggerWindowNames();
}

void DebuggerWindowGroup::OnEnter() {
  if (auto w = SelectedWindow()) w->OnEnter();
}

void DebuggerWindowGroup::OnLeave() {
  if (auto w = SelectedWindow()) w->OnLeave();
}

void DebuggerWindowGroup::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  if (auto w = SelectedWindow()) w->OnUpdate(elapseSeconds, realElapseSeconds);
}

std::shared_ptr<IDebuggerWindow> DebuggerWindowGroup::SelectedWindow() const {
  // The setter stores whatever index it is given, so the range is checked here. An empty group, or
  // an index past the last page, yields null, which the forwarding methods above test for.
  if (m_SelectedIndex < 0 || m_SelectedIndex >= DebuggerWindowCount()) return nullptr;
  return m_DebuggerWindows[static_cast<size_t>(m_SelectedIndex)].second;
}

std::shared_ptr<DebuggerWindowGroup> DebuggerWindowGroup::ChildGroup(
    const std::string& name) const {
  // Null means either that no entry has this name or that the entry is a plain page, since the
  // cast fails for anything but a group.
  for (const auto& [n, window] : m_DebuggerWindows)
    if (n == name) return std::dynamic_pointer_cast<DebuggerWindowGroup>(window);
  return nullptr;
}

// A path that ends at a group returns the group itself. A path that leads through a missing name
// or through a plain page returns null.
std::shared_ptr<IDebuggerWindow> DebuggerWindowGroup::GetDebuggerWindow(
    const std::string& path) const {
  std::string head, rest;
  if (SplitPath(path, head, rest)) {
    auto child = ChildGroup(head);
    return child ? child->GetDebuggerWindow(rest) : nullptr;
  }
  for (const auto& [n, window] : m_DebuggerWindows)
    if (n == path) return window;
  return nullptr;
}

void DebuggerWindowGroup::RegisterDebuggerWindow(const std::string& path,
                                                 std::shared_ptr<IDebuggerWindow> debuggerWindow) {
  std::string head, rest;
  if (SplitPath(path, head, rest)) {
    std::shared_ptr<DebuggerWindowGroup> child = ChildGroup(head);
    // ChildGroup gives null in two cases, so the names are searched again: a plain page under this
    // name ends the registration, while a free name gets a new group. For "A/B/Page" in an empty
    // tree, this level creates "A" and the recursive call creates "B" inside it.
    if (!child) {
      for (const auto& [n, window] : m_DebuggerWindows)
        if (n == head) {
          engine::Console::Error("Debugger window has been registered.");
          return;  // a plain page holds the name: it stays
        }
      child = std::make_shared<DebuggerWindowGroup>();
      m_DebuggerWindows.emplace_back(head, child);
      RefreshDebuggerWindowNames();
    }
    child->RegisterDebuggerWindow(rest, std::move(debuggerWindow));
    return;
  }
  for (const auto& [n, window] : m_DebuggerWindows)
    if (n == path) {
      engine::Console::Error("Debugger window has been registered.");
      break;
    }
  m_DebuggerWindows.emplace_back(path, std::move(debuggerWindow));
  RefreshDebuggerWindowNames();
}

bool DebuggerWindowGroup::SelectDebuggerWindow(const std::string& path) {
  std::string head, rest;
  const bool nested = SplitPath(path, head, rest);
  const std::string& name = nested ? head : path;
  for (size_t i = 0; i < m_DebuggerWindows.size(); ++i) {
    if (m_DebuggerWindows[i].first != name) continue;
    if (nested) {
      auto child = std::dynamic_pointer_cast<DebuggerWindowGroup>(m_DebuggerWindows[i].second);
      // The child selects first, and this level's index changes only after it succeeds. A path
      // that fails at any depth therefore leaves the selection unchanged at every level.
      if (!child || !child->SelectDebuggerWindow(rest)) return false;
    }
    m_SelectedIndex = static_cast<int32_t>(i);
    return true;
  }
  return false;
}

// Rebuilds the names in the order of the entries, so that a position in the name list is also a
// valid selected index. It must run after each change to the entries.
void DebuggerWindowGroup::RefreshDebuggerWindowNames() {
  m_DebuggerWindowNames.clear();
  for (const auto& [n, window] : m_DebuggerWindows) m_DebuggerWindowNames.push_back(n);
}

void ScrollableDebuggerWindowBase::OnDraw() {
  ImmediateGui::BeginScrollView("scroll", m_ScrollPosition);
  OnDrawScrollableWindow();
  ImmediateGui::EndScrollView();
}

void ScrollableDebuggerWindowBase::DrawItem(const std::string& title, const std::string& content) {
  ImmediateGui::BeginHorizontal();
  ImmediateGui::Label(title, TitleWidth);
  ImmediateGui::Label(content);
  ImmediateGui::EndHorizontal();
}

}  // namespace game
