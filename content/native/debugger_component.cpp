/*
 * Runs the debug overlay, shown either as a small icon with the frame rate or as a full window of
 * tabbed pages, and supplies its system and settings pages. Awake creates the manager that Start
 * needs to register those pages. Update then feeds the frame counter and the manager, while the
 * GUI drawer calls OnGUI. The component's rectangles and scale are the shared layout state:
 * drawing changes them, and the settings page compares them with its own copies to save what
 * moved. InstallDebugOverlay only provides the function that attaches the overlay to an object.
 */
#include "content/native/debugger_component.h"

#include <algorithm>
#include <cmath>

#include "content/native/custom_debugger.h"
#include "content/native/platform.h"
#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/device_info.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/format.h"
#include "engine/debug/immediate_gui.h"
#include "engine/host/host.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/user_infor.h"

namespace game {

using engine::ImmediateGui;

namespace {

// Initialize reads these keys and OnUpdate writes them; changing one makes the value saved under
// the old key go unread.
constexpr const char* kIconX = "Debugger.Icon.X";
constexpr const char* kIconY = "Debugger.Icon.Y";
constexpr const char* kWindowX = "Debugger.Window.X";
constexpr const char* kWindowY = "Debugger.Window.Y";
constexpr const char* kWindowWidth = "Debugger.Window.Width";
constexpr const char* kWindowHeight = "Debugger.Window.Height";
constexpr const char* kWindowScale = "Debugger.Window.Scale";

constexpr int kWindowId = 0;  // the icon and the full window are one window
// The settings rows' titles, wide enough for "Height:" so that their controls line up.
constexpr float kRowTitleWidth = 90;

bool installed = false;  // set once at start-up by builds that carry the overlay

std::string YesNo(bool value) { return value ? "True" : "False"; }

void AddOverlayTo(engine::GameObject& object) {
  // Finding either component is enough to stop, so a second call on the same object adds no second
  // overlay.
  if (object.GetComponent<CustomDebugger>() || object.GetComponent<DebuggerComponent>()) return;
  // The overlay first: its own pages come before the cheat page in the tabs.
  auto* overlay = object.AddComponent<DebuggerComponent>();
  // The link must be in place before CustomDebugger::Start runs, because Start skips registering
  // the cheat page when it is null.
  object.AddComponent<CustomDebugger>()->debugerComponent = overlay;
}

}  // namespace

void InstallDebugOverlay() {
  installed = true;
  // Nothing is attached yet; the platform code gets the function and decides on which object to
  // call it.
  Platform::AddDebugOverlay = AddOverlayTo;
}

bool DebugOverlayInstalled() { return installed; }

// ---- frame counter ----

DebuggerComponent::FpsCounter::FpsCounter(float updateInterval) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(updateInterval > 0)) {
    engine::Console::Error("Update interval is invalid.");
    return;
  }
  m_UpdateInterval = updateInterval;
}

// The first, scaled time is ignored: counting real seconds keeps the rate meaningful when the game
// is slowed or paused.
void DebuggerComponent::FpsCounter::Update(float, float realElapseSeconds) {
  ++m_Frames;
  m_Accumulator += realElapseSeconds;
  m_TimeLeft -= realElapseSeconds;
  if (m_TimeLeft <= 0) {
    // The rate is an average over the whole interval: 30 frames in 0.51 s give about 58.8. The
    // test for zero time avoids a division by zero.
    m_CurrentFps = m_Accumulator > 0 ? static_cast<float>(m_Frames) / m_Accumulator : 0;
    m_Frames = 0;
    m_Accumulator = 0;
    // Adding the interval instead of assigning it carries the overshoot over. With 0.5 s left and
    // 0.51 s spent, -0.01 + 0.5 leaves 0.49 s for the next round, so the updates do not drift.
    m_TimeLeft += m_UpdateInterval;
  }
}

// ---- the component ----

void DebuggerComponent::Awake() {
  m_DebuggerManager = std::make_unique<DebuggerManager>();
  if (!m_DebuggerManager) {
    engine::Console::Error("Debugger manager is invalid.");
    return;
  }
  // Auto opens the overlay in development builds alone; for other settings, only Open does.
  const bool open = m_ActiveWindow == DebuggerActiveWindowType::Auto
                        ? engine::Host::DevelopmentBuild()
                        : m_ActiveWindow == DebuggerActiveWindowType::Open;
  // Needs the manager made above, since SetActiveWindow passes the value on to it.
  SetActiveWindow(open);
  m_FpsCounter = std::make_unique<FpsCounter>(0.5f);
}

void DebuggerComponent::Start() {
  RegisterDebuggerWindow("Information/System", m_SystemInformationWindow);
  // The settings page receives this component as its argument and expects exactly the type
  // DebuggerComponent*.
  RegisterDebuggerWindow("Other/Settings", m_SettingsWindow, {this});
}

void DebuggerComponent::OnEnable() {
  // The drawer captures this component, so the handle is kept for OnDisable to remove it again.
  drawer_ = ImmediateGui::AddDrawer([this] { OnGUI(); });
}

void DebuggerComponent::OnDisable() {
  ImmediateGui::RemoveDrawer(drawer_);
  drawer_ = 0;
}

void DebuggerComponent::OnDestroy() {
  // Awake may not have run, so the manager can still be null here.
  if (m_DebuggerManager) m_DebuggerManager->Shutdown();
}

bool DebuggerComponent::ActiveWindow() const {
  return m_DebuggerManager && m_DebuggerManager->ActiveWindow();
}

void DebuggerComponent::SetActiveWindow(bool value) {
  if (m_DebuggerManager) m_DebuggerManager->SetActiveWindow(value);
  // The component's enabled state follows the window's, and with it the drawer that OnEnable adds
  // and OnDisable removes.
  SetEnabled(value);
}

void DebuggerComponent::RegisterDebuggerWindow(const std::string& path,
                                               std::shared_ptr<IDebuggerWindow> window,
                                               const std::vector<std::any>& args) {
  // Without a manager the request is dropped silently, so pages have to be registered after Awake.
  if (m_DebuggerManager) m_DebuggerManager->RegisterDebuggerWindow(path, std::move(window), args);
}

std::shared_ptr<IDebuggerWindow> DebuggerComponent::GetDebuggerWindow(
    const std::string& path) const {
  return m_DebuggerManager ? m_DebuggerManager->GetDebuggerWindow(path) : nullptr;
}

bool DebuggerComponent::SelectDebuggerWindow(const std::string& path) {
  return m_DebuggerManager && m_DebuggerManager->SelectDebuggerWindow(path);
}

// Changes only the values in memory; the settings page's OnUpdate notices the difference and saves
// it.
void DebuggerComponent::ResetLayout() {
  m_IconRect = DefaultIconRect;
  m_WindowRect = DefaultWindowRect;
  m_WindowScale = DefaultWindowScale;
}

void DebuggerComponent::Update() {
  const float dt = engine::Time::DeltaTime(), real = engine::Time::UnscaledDeltaTime();
  if (m_FpsCounter) m_FpsCounter->Update(dt, real);
  if (m_DebuggerManager) m_DebuggerManager->Update(dt, real);
}

void DebuggerComponent::OnGUI() {
  // The manager is tested here once, which is why DrawWindow can use it without a check.
  if (!m_DebuggerManager || !m_DebuggerManager->ActiveWindow()) return;
  if (m_ShowFullWindow) {
    // The returned rectangle is stored back, or a window dragged by the user would return to its
    // old place on the next draw.
    m_WindowRect = ImmediateGui::Window(kWindowId, m_WindowRect, "<b>GAME FRAMEWORK DEBUGGER</b>",
                                        m_WindowScale, [this] { DrawWindow(); });
  } else {
    m_IconRect = ImmediateGui::Window(
        kWindowId, m_IconRect, "<b>DEBUGGER</b>", m_WindowScale, [this] { DrawIcon(); }, true);
  }
}

void DebuggerComponent::DrawIcon() {
  ImmediateGui::Space(5);
  // The letter tells the two local test variants apart: data version 12 shows as "12B" or "12A".
  std::string version = UserInfor::DataVersion() + (UserInfor::IsLocalVersionB() ? "B" : "A");
  if (CheatActions::AdInfo)
    if (std::string ad = (*CheatActions::AdInfo)(); !ad.empty()) version += "\n " + ad;
  // The four "ff" parts join into the colour #ffffffff, opaque white, and F2 gives the rate two
  // decimals.
  const std::string caption = engine::Format("<color=#{0}{1}{2}{3}><b>FPS: {4:F2}\n{5}</b></color>",
                                             "ff", "ff", "ff", "ff", CurrentFps(), version);
  // The full window replaces the icon from the next OnGUI call on.
  if (ImmediateGui::Button(caption, 120, 120)) m_ShowFullWindow = true;
}

void DebuggerComponent::DrawWindow() {
  DrawDebuggerWindowGroup(m_DebuggerManager->DebuggerWindowRoot(), true, "root");
}

// Draws one row of tabs and the chosen page below it, calling itself for a page that is a group of
// its own. The id grows with the depth, as in "root/1", which keeps the tab rows of different
// levels apart.
void DebuggerComponent::DrawDebuggerWindowGroup(IDebuggerWindowGroup& group, bool root,
                                                const std::string& id) {
  std::vector<std::string> names;
  for (const std::string& n : group.GetDebuggerWindowNames())
    names.push_back(engine::Format("<b>{0}</b>", n));
  // Close goes after the real pages, so its index equals the page count. With three pages the tabs
  // are 0 to 2 and Close is 3, which the test on the chosen index below catches.
  if (root) names.push_back("<b>Close</b>");
  // The screen's width in the window's own points (it may be drawn smaller than asked).
  const float screenWidth = ImmediateGui::ScreenSize().x / ImmediateGui::WindowScale(kWindowId);
  const int chosen = ImmediateGui::Toolbar(id, group.SelectedIndex(), names, 30, screenWidth);
  if (chosen >= group.DebuggerWindowCount()) {
    m_ShowFullWindow = false;  // the close tab: back to the icon
    return;
  }
  if (chosen != group.SelectedIndex()) {
    // The old page is told before the index changes and the new one after, because SelectedWindow
    // follows the index.
    if (auto w = group.SelectedWindow()) w->OnLeave();
    group.SetSelectedIndex(chosen);
    if (auto w = group.SelectedWindow()) w->OnEnter();
  }
  // The shared pointer keeps the page alive until this call is done with it.
  std::shared_ptr<IDebuggerWindow> selected = group.SelectedWindow();
  if (!selected) return;
  if (auto* child = dynamic_cast<IDebuggerWindowGroup*>(selected.get()))
    DrawDebuggerWindowGroup(*child, false, id + "/" + std::to_string(chosen));
  // Also reached for groups, after their tabs and inner page have been drawn.
  selected->OnDraw();
}

// ---- system page ----

void DebuggerComponent::SystemInformationWindow::OnDrawScrollableWindow() {
  const engine::DeviceInfo& d = engine::DeviceInfo::Current();
  ImmediateGui::Label("<b>System Information</b>");
  ImmediateGui::BeginBox("system");
  DrawItem("Device Unique ID", d.deviceUniqueId);
  DrawItem("Device Name", d.deviceName);
  DrawItem("Device Type", d.deviceType);
  DrawItem("Device Model", d.deviceModel);
  DrawItem("Processor Type", d.processorType);
  DrawItem("Processor Count", std::to_string(d.processorCount));
  DrawItem("System Memory Size", engine::Format("{0} MB", engine::Device::SystemMemoryMB()));
  DrawItem("Operating System Family", d.operatingSystemFamily);
  DrawItem("Operating System", d.operatingSystem);
  DrawItem("Battery Status", d.batteryStatus);
  // A negative level means that none is known; otherwise the fraction becomes a percentage, so
  // 0.87 shows as "87%".
  DrawItem("Battery Level", d.batteryLevel >= 0 ? engine::Format("{0:F0}%", d.batteryLevel * 100.0f)
                                                : std::string("Unavailable"));
  DrawItem("Supports Audio", YesNo(d.supportsAudio));
  DrawItem("Supports Location Service", YesNo(d.supportsLocationService));
  DrawItem("Supports Accelerometer", YesNo(d.supportsAccelerometer));
  DrawItem("Supports Gyroscope", YesNo(d.supportsGyroscope));
  DrawItem("Supports Vibration", YesNo(d.supportsVibration));
  ImmediateGui::EndBox();
}

// ---- settings page ----

void DebuggerComponent::SettingsWindow::Initialize(const std::vector<std::any>& args) {
  // The pointer form of any_cast gives null for a wrong type instead of throwing, so a missing,
  // mistyped or null argument ends in the same error below.
  DebuggerComponent* const* component =
      args.empty() ? nullptr : std::any_cast<DebuggerComponent*>(&args[0]);
  if (!component || !*component) {
    engine::Console::Error("Debugger component is invalid.");
    return;
  }
  // Set only after the checks; OnUpdate and the drawing method return at once while it is null.
  m_DebuggerComponent = *component;
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  // The values read here are both the layout to restore and the baseline that OnUpdate compares
  // against. The defaults passed along cover a first run with nothing saved.
  m_LastIconX = prefs->GetValueFloat(kIconX, DefaultIconRect.x);
  m_LastIconY = prefs->GetValueFloat(kIconY, DefaultIconRect.y);
  m_LastWindowX = prefs->GetValueFloat(kWindowX, DefaultWindowRect.x);
  m_LastWindowY = prefs->GetValueFloat(kWindowY, DefaultWindowRect.y);
  m_LastWindowWidth = prefs->GetValueFloat(kWindowWidth, DefaultWindowRect.width);
  m_LastWindowHeight = prefs->GetValueFloat(kWindowHeight, DefaultWindowRect.height);
  m_LastWindowScale = prefs->GetValueFloat(kWindowScale, DefaultWindowScale);
  m_DebuggerComponent->SetWindowScale(m_LastWindowScale);
  // Only the icon's position is restored from the settings; its size comes from the default
  // rectangle.
  m_DebuggerComponent->SetIconRect(
      engine::Rect(m_LastIconX, m_LastIconY, DefaultIconRect.width, DefaultIconRect.height));
  m_DebuggerComponent->SetWindowRect(
      engine::Rect(m_LastWindowX, m_LastWindowY, m_LastWindowWidth, m_LastWindowHeight));
}

void DebuggerComponent::SettingsWindow::OnUpdate(float, float) {
  if (!m_DebuggerComponent) return;
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const engine::Rect icon = m_DebuggerComponent->IconRect();
  const engine::Rect window = m_DebuggerComponent->WindowRect();
  const float scale = m_DebuggerComponent->WindowScale();
  // Writes a setting only when its value differs from the last one seen, so an overlay at rest
  // causes no writes. The exact float comparison is enough because the values are copied, not
  // computed again.
  auto keep = [prefs](const char* key, float& last, float now) {
    if (last == now) return;
    last = now;
    prefs->SetValueFloat(key, now, false);
  };
  keep(kIconX, m_LastIconX, icon.x);
  keep(kIconY, m_LastIconY, icon.y);
  keep(kWindowX, m_LastWindowX, window.x);
  keep(kWindowY, m_LastWindowY, window.y);
  keep(kWindowWidth, m_LastWindowWidth, window.width);
  keep(kWindowHeight, m_LastWindowHeight, window.height);
  keep(kWindowScale, m_LastWindowScale, scale);
}

void DebuggerComponent::SettingsWindow::OnDrawScrollableWindow() {
  if (!m_DebuggerComponent) return;
  DebuggerComponent& c = *m_DebuggerComponent;
  const engine::Vec2 screen = ImmediateGui::ScreenSize();
  ImmediateGui::Label("<b>Window Settings</b>");
  ImmediateGui::BeginBox("settings");
  ImmediateGui::BeginHorizontal();
  ImmediateGui::Label("Position:", 60);
  ImmediateGui::Label("Drag window caption to move position.");
  ImmediateGui::EndHorizontal();

  // Width and height: a held "-", a slider, a held "+", clamped to the screen.
  auto sizeRow = [](const char* title, float value, float max) {
    ImmediateGui::BeginHorizontal();
    ImmediateGui::Label(title, kRowTitleWidth);
    float v = value;
    // A held button moves the value by one point per draw.
    if (ImmediateGui::RepeatButton("-", 30)) --v;
    v = ImmediateGui::HorizontalSlider(title, v, 100, max, 300);
    if (ImmediateGui::RepeatButton("+", 30)) ++v;
    ImmediateGui::EndHorizontal();
    // The buttons can step past the slider's range, so the result is clamped. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow: on a
    // screen 110 wide the limit would be 90, so 100 is used.
    return std::clamp(v, 100.0f, std::max(100.0f, max));
  };
  engine::Rect window = c.WindowRect();
  const float width = sizeRow("Width:", window.width, screen.x - 20);
  const float height = sizeRow("Height:", window.height, screen.y - 20);
  // The rectangle was read in full above, so writing it back changes the size and leaves the
  // position alone.
  if (width != window.width || height != window.height) {
    window.width = width;
    window.height = height;
    c.SetWindowRect(window);
  }

  ImmediateGui::BeginHorizontal();
  ImmediateGui::Label("Scale:", kRowTitleWidth);
  float scale = c.WindowScale();
  if (ImmediateGui::RepeatButton("-##scale", 30)) scale -= 0.01f;
  scale = ImmediateGui::HorizontalSlider("Scale:", scale, 0.5f, 4.0f, 300);
  if (ImmediateGui::RepeatButton("+##scale", 30)) scale += 0.01f;
  ImmediateGui::EndHorizontal();
  // The plus button may have gone beyond the slider's end: 4.0 + 0.01 is brought back to 4.0.
  scale = std::clamp(scale, 0.5f, 4.0f);
  if (scale != c.WindowScale()) c.SetWindowScale(scale);
  // A scale too large for this screen is drawn smaller; say so, or the slider seems dead.
  if (const float drawn = ImmediateGui::WindowScale(kWindowId); drawn < c.WindowScale() - 0.005f)
    ImmediateGui::Label(engine::Format("Shown at {0:F2}x to fit the screen.", drawn));

  ImmediateGui::BeginHorizontal();
  for (const char* preset : {"0.5x", "1.0x", "1.5x", "2.0x", "2.5x", "3.0x", "3.5x", "4.0x"}) {
    // std::stof reads the leading number and stops at the "x", so "1.5x" gives 1.5. The presets
    // lie within the slider's range of 0.5 to 4.
    if (ImmediateGui::Button(preset, 0, 60)) c.SetWindowScale(std::stof(preset));
  }
  ImmediateGui::EndHorizontal();
  if (ImmediateGui::Button("Reset Layout", 0, 30)) c.ResetLayout();
  ImmediateGui::EndBox();
}

}  // namespace game
