#pragma once
// What the start-up scene leaves behind for a test that boots the game scene on the packaged
// demo content: a scripted host with a network, an up-to-date app, the design tables read and
// the bundle index loaded.

#include <functional>
#include <memory>

#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "foundation/data_manager.h"

namespace testing_support {

// False when the bundle index did not load within maxFrames calls of `frame`.
inline bool StartUpDone(const std::shared_ptr<engine::ScriptedHost>& host,
                        const std::function<void()>& frame, int maxFrames = 600) {
  host->SetAnswer("CheckNetworkAccess", 1);
  engine::Host::Install(host);
  game::FileUpdateHelper::versionUpdate = 2;
  game::DataManager::ClearAllData();
  game::DataManager::InitData(nullptr);
  bool ready = false;
  game::ResourcesManager::Instance()->InitInfo([&](bool) { ready = true; });
  for (int i = 0; i < maxFrames && !ready; ++i) frame();
  return ready;
}

}  // namespace testing_support
