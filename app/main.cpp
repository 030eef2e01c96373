// spyglass: runs the game's frames in a window when a display is there, headless otherwise.
//   --headless         never open a window
//   --frames N         stop after N frames
//   --data DIR         the player's data folder
//   --packaged DIR     the packaged content folder
//   --screenshot PATH  after the last frame, write what the screen shows as a PNG

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/content/anim_registration.h"
#include "engine/content/register_ui.h"
#include "engine/content/text_registration.h"
#include "engine/content/world_registration.h"
#include "engine/core/console.h"
#include "engine/core/parse_args.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"
#include "engine/present/window.h"
#include "foundation/data_manager.h"
#include "interface/interface_registration.h"
#include "scenes/game_scene.h"

int main(int argc, char** argv) {
  engine::AppOptions options;
  std::string error;
  if (!engine::ParseAppOptions(argc, argv, options, error)) {
    engine::Console::Error(error);
    return 2;
  }
  if (!options.dataDir.empty()) engine::Files::SetDataFolder(options.dataDir);
  if (!options.packagedDir.empty()) engine::Files::SetPackagedFolder(options.packagedDir);
  auto& rt = engine::Runtime::Get();
  engine::DesktopWindow window;
  bool windowed = !options.headless && engine::DesktopWindow::DisplayAvailable() &&
                  window.Open(540, 960, "Spyglass");
  if (!windowed && !options.screenshot.empty()) window.OpenOffscreen(540, 960);

  // Components are registered once, before any template or scene is built.
  engine::RegisterUiComponents();
  engine::RegisterTextComponents();
  engine::RegisterWorldComponents();
  engine::RegisterAnimComponents();
  game::RegisterInterfaceComponents();
  // Until the start-up scene exists, the tables are read here and the game scene is entered
  // directly.
  game::DataManager::InitData(nullptr);
  game::GameScene::Register();
  rt.LoadSceneNow("GameScene");

  constexpr float kStep = 1.0f / 60.0f;
  for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    if (windowed) {
      auto start = std::chrono::steady_clock::now();
      window.PumpEvents();
      rt.RunFrame();
      window.Present();
      auto spent = std::chrono::steady_clock::now() - start;
      auto budget = std::chrono::microseconds(16667);
      if (spent < budget) std::this_thread::sleep_for(budget - spent);
    } else {
      rt.Step(kStep);
    }
    if (rt.QuitRequested()) break;
  }
  int rc = 0;
  if (!options.screenshot.empty()) {
    if (!windowed) window.Present();
    if (!window.SaveScreenshot(options.screenshot)) rc = 1;
  }
  rt.Quit();
  rt.Reset();
  engine::KeyValueStore::CloseShared();
  return rc;
}
