/*
 * Passes page registration, lookup, selection, updates and shutdown on to the root group, which
 * walks the path and holds the pages. The active flag stops updates alone: pages can be
 * registered, found or selected while it is off.
 */
#include "content/native/debugger_manager.h"

#include "engine/core/console.h"

namespace game {

void DebuggerManager::RegisterDebuggerWindow(const std::string& path,
                                             std::shared_ptr<IDebuggerWindow> window,
                                             const std::vector<std::any>& args) {
  if (path.empty()) {
    engine::Console::Error("Path is invalid.");
    return;
  }
  if (!window) {
    engine::Console::Error("Debugger window is invalid.");
    return;
  }
  // The pointer is copied in rather than moved, because the next line still calls the page through
  // it.
  m_DebuggerWindowRoot->RegisterDebuggerWindow(path, window);
  window->Initialize(args);
}

std::shared_ptr<IDebuggerWindow> DebuggerManager::GetDebuggerWindow(const std::string& path) const {
  return m_DebuggerWindowRoot->GetDebuggerWindow(path);
}

bool DebuggerManager::SelectDebuggerWindow(const std::string& path) {
  return m_DebuggerWindowRoot->SelectDebuggerWindow(path);
}

void DebuggerManager::Update(float elapseSeconds, float realElapseSeconds) {
  if (m_ActiveWindow) m_DebuggerWindowRoot->OnUpdate(elapseSeconds, realElapseSeconds);
}

void DebuggerManager::Shutdown() { m_DebuggerWindowRoot->Shutdown(); }

}  // namespace game
