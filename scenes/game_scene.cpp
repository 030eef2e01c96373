#include "scenes/game_scene.h"

#include <string>

#include "engine/anim/animation_curve.h"
#include "engine/content/anim_registration.h"
#include "engine/content/text_registration.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/camera.h"
#include "foundation/game_define.h"
#include "gameplay/gameplay_registration.h"
#include "interface/panel_templates.h"
#include "interface/ui_art.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_fake_loading.h"
#include "interface/ui_manager.h"
#include "menu/menu_controller.h"
#include "menu/menu_registration.h"
#include "screens/screens_registration.h"
#include "scenes/game_table.h"

namespace game {

engine::GameObject* GameScene::BuildInterface(bool finishStartUp) {
  engine::Runtime& rt = engine::Runtime::Get();
  UIArt::Load();
  rt.BeginBatch();
  engine::GameObject* root = engine::GameObject::Create("UIRoot");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::GraphicRaycaster>();
  // With the map's cameras placed, the interface draws through its own camera (depth only
  // over an open map), and the banner and the effects convert through it.
  engine::Camera* uiCamera = nullptr;
  if (engine::GameObject* go = engine::GameObject::FindInScenes("CameraController/UICamera"))
    uiCamera = go->GetComponent<engine::Camera>();
  if (uiCamera) {
    auto* canvas = root->GetComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = uiCamera;
  }
  auto* manager = root->AddComponent<UIManager>();
  manager->panelDefs = GameTable::Panels();
  manager->startSteps = GameTable::StartSteps();
  manager->canShowBanner = GameTable::CanShowBanner;
  manager->gameStart = GameTable::GameStart;
  UIFakeLoading::waitForCaller = !finishStartUp;
  for (int i = 0; i < 6; ++i) {
    std::string name(ToString(static_cast<UIGroupType>(i)));
    engine::GameObject* layer = PanelTemplates::MakeFullRect(name, root);
    layer->AddComponent<engine::CanvasGroup>();
    manager->uiGroups.emplace_back(layer->transform());
  }
  // The interface effects (flying icons, coin bursts, particles) fill the effect layer.
  engine::GameObject* effects =
      PanelTemplates::Instantiate("Prefabs/UIEffects", manager->uiGroups[2].Get());
  if (uiCamera && effects)
    if (auto* fx = effects->GetComponentInChildren<UIEffectManager>(true)) fx->UICamera = uiCamera;
  // The sliding menu: one strip of five page cells (Daily, Premium, Main, Event, Challenge),
  // laid out by the menu for the canvas size, and the bottom band above the banner.
  engine::GameObject* menuGo = PanelTemplates::MakeFullRect("Menu", root->GetChild(0));
  auto* menu = menuGo->AddComponent<MenuController>();
  menu->CurGroup = menuGo->AddComponent<engine::CanvasGroup>();
  menu->MoveCurve = engine::AnimationCurve::EaseInOut(0, 0, 0.4f, 1);  // the page slide's easing
  engine::GameObject* strip =
      PanelTemplates::MakeRect("ScrollContent", menuGo, {0, 0}, {0, 1}, {0, 0});
  auto* stripRect = dynamic_cast<engine::RectTransform*>(strip->transform());
  stripRect->SetPivot({0, 0.5f});
  menu->m_ScrollContent = stripRect;
  for (int cell = 1; cell <= 5; ++cell) {
    engine::GameObject* page = PanelTemplates::MakeRect("Page" + std::to_string(cell), strip,
                                                        {0, 0.5f}, {0, 0.5f}, {1080, 1920});
    auto* group = page->AddComponent<engine::CanvasGroup>();
    manager->BaseRectGroups.emplace_back(group);
    menu->BaseRectGroups.emplace_back(group);
  }
  engine::GameObject* bottom = PanelTemplates::MakeRect("Bottom", menuGo, {0, 0}, {1, 0}, {0, 190});
  auto* bottomRect = dynamic_cast<engine::RectTransform*>(bottom->transform());
  bottomRect->SetPivot({0.5f, 0});
  menu->BottomRect = bottomRect;
  // The bars' buttons and counters come from their templates, over the pages.
  engine::GameObject* topBar = PanelTemplates::Instantiate("Prefabs/MenuTop", menuGo->transform());
  engine::GameObject* bottomBar =
      PanelTemplates::Instantiate("Prefabs/MenuBottom", bottom->transform());
  menu->BindBars(topBar, bottomBar);
  engine::GameObject* events = engine::GameObject::Create("EventSystem");
  events->AddComponent<engine::EventSystem>();
  rt.EndBatch();
  return root;
}

void GameScene::BuildScene(bool finishStartUp) {
  engine::Runtime& rt = engine::Runtime::Get();
  // The map's shared objects take their pictures from the interface art.
  UIArt::Load();
  rt.BeginBatch();
  for (const ControllerDef& def : GameTable::Controllers())
    if (def.place) def.place(*engine::GameObject::Create(def.name));
  BuildInterface(finishStartUp);
  rt.EndBatch();
}

void GameScene::Register() {
  PanelTemplates::RegisterGamePanels();
  engine::RegisterTextComponents();
  engine::RegisterAnimComponents();
  RegisterMenuComponents();
  RegisterScreensComponents();
  RegisterGameplayComponents();
  engine::Runtime::Get().RegisterScene("GameScene", [] { BuildScene(); });
}

}  // namespace game
