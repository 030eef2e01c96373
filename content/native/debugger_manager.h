#pragma once
// The tree of the overlay's pages: a root group whose tabs are the first parts of the paths
// pages were registered under.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "content/native/debugger_window.h"

namespace game {

class DebuggerManager {
 public:
  // Logs "Path is invalid." for an empty path and "Debugger window is invalid." for no
  // window; otherwise registers the page and initialises it with `args`.
  void RegisterDebuggerWindow(const std::string& path, std::shared_ptr<IDebuggerWindow> window,
                              const std::vector<std::any>& args);
  std::shared_ptr<IDebuggerWindow> GetDebuggerWindow(const std::string& path) const;
  bool SelectDebuggerWindow(const std::string& path);
  // The root's selected page updates (through nested groups), while the overlay is open.
  void Update(float elapseSeconds, float realElapseSeconds);
  void Shutdown();

  DebuggerWindowGroup& DebuggerWindowRoot() { return *m_DebuggerWindowRoot; }
  bool ActiveWindow() const { return m_ActiveWindow; }
  void SetActiveWindow(bool value) { m_ActiveWindow = value; }

 private:
  std::shared_ptr<DebuggerWindowGroup> m_DebuggerWindowRoot =
      std::make_shared<DebuggerWindowGroup>();
  bool m_ActiveWindow = false;
};

}  // namespace game
