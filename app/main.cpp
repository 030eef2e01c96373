// spyglass: runs the game's frames headless, or in a window when a display is there.
//   --headless       never open a window
//   --frames N       stop after N frames
//   --data DIR       the player's data folder
//   --packaged DIR   the packaged content folder

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/console.h"
#include "engine/core/parse_args.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/data/kv_store.h"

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
  constexpr float kStep = 1.0f / 60.0f;
  for (int64_t frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    rt.Step(kStep);
    if (rt.QuitRequested()) break;
  }
  rt.Quit();
  rt.Reset();
  engine::KeyValueStore::CloseShared();
  return 0;
}
