#pragma once
// The pages of the debug overlay and the groups that hold them as tabs.
//
// A page is drawn only while it is the selected page of every group above it. A group's
// path "A/B/Page" names child groups by its parts; registering under a name that a plain
// page already holds is refused with a log line (the page stays).

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace game {

class IDebuggerWindow {
 public:
  virtual ~IDebuggerWindow() = default;
  virtual void Initialize(const std::vector<std::any>& args) = 0;
  virtual void Shutdown() = 0;
  virtual void OnEnter() = 0;
  virtual void OnLeave() = 0;
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds) = 0;
  virtual void OnDraw() = 0;
};

class IDebuggerWindowGroup : public IDebuggerWindow {
 public:
  virtual int32_t DebuggerWindowCount() const = 0;
  virtual int32_t SelectedIndex() const = 0;
  virtual void SetSelectedIndex(int32_t index) = 0;
  virtual std::shared_ptr<IDebuggerWindow> SelectedWindow() const = 0;
  virtual std::vector<std::string> GetDebuggerWindowNames() const = 0;
  virtual std::shared_ptr<IDebuggerWindow> GetDebuggerWindow(const std::string& path) const = 0;
  virtual void RegisterDebuggerWindow(const std::string& path,
                                      std::shared_ptr<IDebuggerWindow> debuggerWindow) = 0;
};

class DebuggerWindowGroup : public IDebuggerWindowGroup {
 public:
  void Initialize(const std::vector<std::any>&) override {}
  void Shutdown() override;
  void OnEnter() override;
  void OnLeave() override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnDraw() override {}

  int32_t DebuggerWindowCount() const override {
    return static_cast<int32_t>(m_DebuggerWindows.size());
  }
  int32_t SelectedIndex() const override { return m_SelectedIndex; }
  void SetSelectedIndex(int32_t index) override { m_SelectedIndex = index; }
  std::shared_ptr<IDebuggerWindow> SelectedWindow() const override;
  std::vector<std::string> GetDebuggerWindowNames() const override { return m_DebuggerWindowNames; }
  std::shared_ptr<IDebuggerWindow> GetDebuggerWindow(const std::string& path) const override;
  void RegisterDebuggerWindow(const std::string& path,
                              std::shared_ptr<IDebuggerWindow> debuggerWindow) override;
  // Selects by name at each level; false when a name is missing.
  bool SelectDebuggerWindow(const std::string& path);

 private:
  void RefreshDebuggerWindowNames();
  std::shared_ptr<DebuggerWindowGroup> ChildGroup(const std::string& name) const;

  std::vector<std::pair<std::string, std::shared_ptr<IDebuggerWindow>>> m_DebuggerWindows;
  int32_t m_SelectedIndex = 0;
  std::vector<std::string> m_DebuggerWindowNames;
};

// A page that scrolls, with rows of a title column and its content.
class ScrollableDebuggerWindowBase : public IDebuggerWindow {
 public:
  static constexpr float TitleWidth = 240;

  void Initialize(const std::vector<std::any>&) override {}
  void Shutdown() override {}
  void OnEnter() override {}
  void OnLeave() override {}
  void OnUpdate(float, float) override {}
  void OnDraw() override;

 protected:
  virtual void OnDrawScrollableWindow() = 0;
  static void DrawItem(const std::string& title, const std::string& content);

  engine::Vec2 m_ScrollPosition;
};

}  // namespace game
