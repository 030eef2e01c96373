#pragma once
// The debug overlay of local-test builds: a small draggable icon with the frame rate and the
// data version, which opens a draggable, scalable window with tabbed pages (system facts,
// window settings, and the pages others register, such as the cheat page). Drawn with the
// engine's immediate-mode interface while the component is enabled and the overlay open;
// a closed overlay neither updates nor draws. Window place, size and scale persist in seven
// stored floats, written only while the settings page is selected.
//
// The overlay is compiled into the game only when it is built for local tests: Platform adds
// it through InstallDebugOverlay(), which only such builds (and the tests) call.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "content/native/debugger_manager.h"
#include "content/native/debugger_window.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

enum class DebuggerActiveWindowType : int32_t { Auto = 0, Close = 1, Open = 2 };

class DebuggerComponent : public engine::Component {
 public:
  static constexpr engine::Rect DefaultIconRect{10, 10, 60, 60};
  static constexpr engine::Rect DefaultWindowRect{10, 10, 640, 480};
  static constexpr float DefaultWindowScale = 1.5f;

  // Open (drawing and updating) or closed.
  bool ActiveWindow() const;
  void SetActiveWindow(bool value);
  // Pages, forwarded to the manager.
  void RegisterDebuggerWindow(const std::string& path, std::shared_ptr<IDebuggerWindow> window,
                              const std::vector<std::any>& args = {});
  std::shared_ptr<IDebuggerWindow> GetDebuggerWindow(const std::string& path) const;
  bool SelectDebuggerWindow(const std::string& path);
  // Layout.
  bool ShowFullWindow() const { return m_ShowFullWindow; }
  void SetShowFullWindow(bool value) { m_ShowFullWindow = value; }
  engine::Rect IconRect() const { return m_IconRect; }
  void SetIconRect(engine::Rect value) { m_IconRect = value; }
  engine::Rect WindowRect() const { return m_WindowRect; }
  void SetWindowRect(engine::Rect value) { m_WindowRect = value; }
  float WindowScale() const { return m_WindowScale; }
  void SetWindowScale(float value) { m_WindowScale = value; }
  void ResetLayout();
  float CurrentFps() const { return m_FpsCounter ? m_FpsCounter->CurrentFps() : 0; }
  DebuggerManager* Manager() const { return m_DebuggerManager.get(); }

  // The frame rate over an interval of unscaled time.
  class FpsCounter {
   public:
    explicit FpsCounter(float updateInterval);
    void Update(float elapseSeconds, float realElapseSeconds);
    float CurrentFps() const { return m_CurrentFps; }

   private:
    float m_UpdateInterval = 0.5f;
    float m_CurrentFps = 0;
    int32_t m_Frames = 0;
    float m_Accumulator = 0;
    float m_TimeLeft = 0;
  };

  // The device's facts.
  class SystemInformationWindow : public ScrollableDebuggerWindowBase {
   protected:
    void OnDrawScrollableWindow() override;
  };

  // The window's place, size and scale, stored when changed while this page is selected.
  class SettingsWindow : public ScrollableDebuggerWindowBase {
   public:
    void Initialize(const std::vector<std::any>& args) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

   protected:
    void OnDrawScrollableWindow() override;

   private:
    DebuggerComponent* m_DebuggerComponent = nullptr;
    float m_LastIconX = 0, m_LastIconY = 0;
    float m_LastWindowX = 0, m_LastWindowY = 0;
    float m_LastWindowWidth = 0, m_LastWindowHeight = 0;
    float m_LastWindowScale = 0;
  };

  DebuggerActiveWindowType m_ActiveWindow = DebuggerActiveWindowType::Open;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnGUI();
  void DrawWindow();
  void DrawIcon();
  // The tabs of a group and its selected page; the root adds the close tab.
  void DrawDebuggerWindowGroup(IDebuggerWindowGroup& group, bool root, const std::string& id);

  std::unique_ptr<DebuggerManager> m_DebuggerManager;
  engine::Rect m_DragRect{0, 0, 3.4e38f, 25};
  engine::Rect m_IconRect = DefaultIconRect;
  engine::Rect m_WindowRect = DefaultWindowRect;
  float m_WindowScale = DefaultWindowScale;
  bool m_ShowFullWindow = false;
  std::shared_ptr<SystemInformationWindow> m_SystemInformationWindow =
      std::make_shared<SystemInformationWindow>();
  std::shared_ptr<SettingsWindow> m_SettingsWindow = std::make_shared<SettingsWindow>();
  std::unique_ptr<FpsCounter> m_FpsCounter;
  int drawer_ = 0;
};

// Lets Platform add the overlay (and its cheat page); called only by builds for local tests.
void InstallDebugOverlay();
// Whether InstallDebugOverlay ran.
bool DebugOverlayInstalled();

}  // namespace game
