/*
 * Builds the game scene in code: the GameManager object, then the interface root with its canvas,
 * six group layers, five menu pages and an event system. Register ties the builder to the scene's
 * name, so the objects are made when that scene is loaded. Layers and pages reach UIManager in
 * creation order, which ties a layer's place in the list to its UIGroupType value and a page's
 * place to its cell number less one.
 */
#include "interface/game_scene.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "foundation/game_define.h"
#include "gameplay/game_manager.h"
#include "interface/panel_templates.h"
#include "interface/ui_manager.h"

namespace game {

engine::GameObject* GameScene::BuildInterface() {
  engine::Runtime& rt = engine::Runtime::Get();
  // This batch nests inside the one BuildScene opens, so each Begin must keep its own End.
  rt.BeginBatch();
  engine::GameObject* root = engine::GameObject::Create("UIRoot");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::GraphicRaycaster>();
  auto* manager = root->AddComponent<UIManager>();
  for (int i = 0; i < 6; ++i) {
    std::string name(ToString(static_cast<UIGroupType>(i)));
    engine::GameObject* layer = PanelTemplates::MakeFullRect(name, root);
    layer->AddComponent<engine::CanvasGroup>();
    manager->uiGroups.emplace_back(layer->transform());
  }
  // The sliding menu: five page cells side by side, the main page (cell 3) in the middle.
  engine::GameObject* menu = PanelTemplates::MakeFullRect("MenuPages", root->GetChild(0));
  for (int cell = 1; cell <= 5; ++cell) {
    engine::GameObject* page = PanelTemplates::MakeFullRect("Page" + std::to_string(cell), menu);
    auto* rect = dynamic_cast<engine::RectTransform*>(page->transform());
    // Anchors are fractions of the parent's width: cell 1 spans -2 to -1, cell 3 spans 0 to 1 and
    // fills the view, cell 5 spans 2 to 3. The pages thus keep their places at any screen width.
    rect->SetAnchorMin({static_cast<float>(cell - 3), 0});
    rect->SetAnchorMax({static_cast<float>(cell - 2), 1});
    manager->BaseRectGroups.emplace_back(page->AddComponent<engine::CanvasGroup>());
  }
  engine::GameObject* events = engine::GameObject::Create("EventSystem");
  events->AddComponent<engine::EventSystem>();
  rt.EndBatch();
  return root;
}

void GameScene::BuildScene() {
  engine::Runtime& rt = engine::Runtime::Get();
  rt.BeginBatch();
  engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
  BuildInterface();
  rt.EndBatch();
}

void GameScene::Register() {
  PanelTemplates::RegisterGamePanels();
  engine::Runtime::Get().RegisterScene("GameScene", [] { BuildScene(); });
}

}  // namespace game
