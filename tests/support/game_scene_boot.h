#pragma once
// The game scene's interface with its own templates, as a level shows them: built, its start
// hooks run, and the loading overlay dropped. None when the panel manager did not come up.

#include "engine/core/runtime.h"
#include "interface/ui_manager.h"
#include "scenes/game_scene.h"

namespace testing_support {

inline game::UIManager* BootGameScene() {
  game::GameScene::Register();
  game::GameScene::BuildScene(false);
  engine::Runtime::Get().Step(1.0f / 60.0f);
  game::UIManager* manager = game::UIManager::Instance();
  if (manager && manager->uifakeloading) manager->uifakeloading->DirCloseUI();
  return manager;
}

}  // namespace testing_support
