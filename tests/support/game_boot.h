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
#include "interface/ui_manager.h"

namespace testing_support {

// Calls `frame` until `done` holds, at most maxFrames times; whether it holds.
inline bool FramesUntil(const std::function<void()>& frame, const std::function<bool()>& done,
                        int maxFrames = 3000) {
  for (int i = 0; i < maxFrames && !done(); ++i) frame();
  return done();
}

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
  return FramesUntil(
      frame, [&] { return ready; }, maxFrames);
}

// The cloud transition covers the screen.
inline bool CloudShown(const game::UIManager* manager) {
  const game::UIBase* cloud = manager ? manager->ui_cloud.Get() : nullptr;
  return cloud && cloud->gameObject()->activeInHierarchy() && cloud->CurGroup &&
         cloud->CurGroup->alpha > 0;
}

}  // namespace testing_support
