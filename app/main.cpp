// spyglass: plays the game in a window when a display is there, headless otherwise.
// `spyglass --help` lists the options.

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "content/update/file_update_helper.h"
#include "engine/content/anim_registration.h"
#include "engine/content/register_ui.h"
#include "engine/content/text_registration.h"
#include "engine/content/world_registration.h"
#include "engine/core/app_settings.h"
#include "engine/core/console.h"
#include "engine/core/parse_args.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/host/desktop_host.h"
#include "engine/host/host.h"
#include "engine/net/http_request.h"
#include "engine/present/audio_output.h"
#include "engine/present/window.h"
#include "interface/interface_registration.h"
#include "scenes/map_preview.h"
#include "scenes/start_scene.h"
#ifdef SPYGLASS_DEBUG_OVERLAY
#include "content/native/debugger_component.h"
#include "foundation/game_setting_data.h"
#include "screens/debug_cheats.h"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: spyglass [options]\n"
    "Plays Spyglass in a window when a display is there, headless otherwise.\n"
    "\n"
    "  --headless         never open a window (runs at 60 frames a second until stopped)\n"
    "  --frames N         stop after N frames (headless: as fast as possible)\n"
    "  --data DIR         the folder that keeps your progress\n"
    "  --packaged DIR     the game's packaged content (default: the build's)\n"
    "  --screenshot PATH  after the last frame, write what the screen shows as a PNG\n"
    "  --content URL      the content server to update from (default: the game's own)\n"
    "  --map ID           once started, open the Find map of classic level ID to look at it\n"
    "  --glide X,Y,SIZE   with --map: then glide the camera to map point X,Y at view size SIZE\n"
    "  --help             show this text\n"
    "\n"
    "In the window the mouse is your finger; Escape or Backspace is the phone's back key.\n"
    "On a map, drag to move it, turn the wheel to scroll, hold Ctrl and turn the wheel to zoom,\n"
    "or hold Ctrl and drag to pinch (two fingers mirrored about the window's middle).\n";

volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }

// The packaged folder must hold the content; a wrong --packaged is the player's to fix.
bool CheckPackagedFolder() {
  namespace fs = std::filesystem;
  const fs::path folder = engine::Files::PackagedFolder();
  std::error_code ec;
  if (!fs::is_directory(folder / "Resources", ec)) {
    std::fprintf(stderr,
                 "spyglass: no game content in %s (the folder needs Resources/ from the build's "
                 "packaged folder)\n",
                 folder.string().c_str());
    return false;
  }
  return true;
}

// Progress lives in the data folder; when it cannot be written the game still plays.
void CheckDataFolder() {
  namespace fs = std::filesystem;
  const fs::path folder = engine::Files::DataFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path probe = folder / ".spyglass-write-check";
  bool writable = false;
  {
    std::ofstream out(probe);
    writable = static_cast<bool>(out << "ok");
  }
  fs::remove(probe, ec);
  if (!writable)
    std::fprintf(stderr,
                 "spyglass: cannot write to the data folder %s; you can play, but your progress "
                 "will not be saved.\n",
                 folder.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  engine::AppOptions options;
  std::string error;
  if (!engine::ParseAppOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "spyglass: %s\n", error.c_str());
    return 2;
  }
  if (!options.dataDir.empty()) engine::Files::SetDataFolder(options.dataDir);
  if (!options.packagedDir.empty()) engine::Files::SetPackagedFolder(options.packagedDir);
  if (!CheckPackagedFolder()) return 2;
  CheckDataFolder();

  auto& rt = engine::Runtime::Get();
  engine::DesktopWindow window;
  bool windowed = !options.headless && engine::DesktopWindow::DisplayAvailable() &&
                  window.Open(540, 960, "Spyglass");
  if (!windowed && !options.screenshot.empty()) window.OpenOffscreen(540, 960);
  engine::AudioOutput audio;
  if (windowed) audio.Open();
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);

  // Components are registered once, before any template or scene is built.
  engine::RegisterUiComponents();
  engine::RegisterTextComponents();
  engine::RegisterWorldComponents();
  engine::RegisterAnimComponents();
  game::RegisterInterfaceComponents();
#ifdef SPYGLASS_DEBUG_OVERLAY
  // A build for local tests: full logs, the debug overlay and its cheat page.
  game::GameSettingData::IsLocalTest = true;
  game::InstallDebugOverlay();
  game::InstallDebugCheats();
#endif
  // The window plays against a host that answers like a phone; headless keeps the null host.
  if (windowed) engine::Host::Install(std::make_shared<engine::DesktopHost>());
  if (!options.contentHost.empty()) game::FileUpdateHelper::ContentHost = options.contentHost;
  // The start-up scene updates the content, reads the tables and switches to the game scene.
  game::StartScene::Register();
  rt.LoadSceneNow("StartScene");
  if (options.mapLevel > 0 && options.glide)
    game::MapPreview::Open(options.mapLevel, options.glideX, options.glideY, options.glideSize);
  else if (options.mapLevel > 0)
    game::MapPreview::Open(options.mapLevel);

  // Headless without a frame count plays in real time, like the window, until stopped.
  const bool paced = windowed || options.frames < 0;
  if (!windowed && options.frames < 0)
    std::printf(
        "spyglass: running headless (no window) at 60 frames a second; "
        "press Ctrl+C to stop.\n");
  std::fflush(stdout);
  auto next = std::chrono::steady_clock::now();
  for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (windowed) {
      window.PumpEvents();
      rt.RunFrame();
      window.Present();
      audio.Update();
    } else {
      rt.Step(engine::Application::FrameStep());
    }
    if (rt.QuitRequested() || stopRequested) break;
    // A counted run steps as fast as it can, but not past requests in flight: their answers
    // come in real time, so a download takes as many frames here as it would on a phone.
    if (paced || engine::HttpPoller::Shared().InFlight() > 0) {
      // The frame rate the start-up chose for the device class.
      next +=
          std::chrono::microseconds(static_cast<int64_t>(engine::Application::FrameStep() * 1e6f));
      const auto now = std::chrono::steady_clock::now();
      if (next > now)
        std::this_thread::sleep_until(next);
      else
        next = now;  // a slow frame is not caught up with a burst
    } else {
      next = std::chrono::steady_clock::now();
    }
  }
  int rc = 0;
  if (game::MapPreview::Failed()) {
    std::fprintf(stderr, "spyglass: no classic level %d\n", options.mapLevel);
    rc = 2;
  } else if (!options.screenshot.empty()) {
    if (!windowed) window.Present();
    if (!window.SaveScreenshot(options.screenshot)) rc = 1;
  }
  rt.Quit();
  rt.Reset();
  engine::KeyValueStore::CloseShared();
  return rc;
}
