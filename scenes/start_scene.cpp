/*
 * Registers the start-up scene and builds its objects in code when the runtime runs the registered
 * builder. The build loads the interface art, then opens a batch in which the sound service, the
 * host bridge, the load driver and the canvas root are created. The loading screen goes under that
 * root last, as an edited copy of a packaged template, or as a bare object when the template can't
 * be loaded.
 */
#include "scenes/start_scene.h"

#include <string>

#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "engine/anim/audio_source.h"
#include "engine/content/object_template.h"
#include "engine/content/resources.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/data/files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "interface/game_load_manager.h"
#include "interface/panel_templates.h"
#include "interface/ui_art.h"
#include "interface/ui_loading.h"
#include "scenes/game_scene.h"

namespace game {

namespace {

constexpr const char* kLoadingTemplate = "UI/LoadingPanel";

// The sound service with the packaged clips ("Resources/Sounds/<field>.wav"); a missing clip
// stays none and plays nothing.
void PlaceSoundManager() {
  auto* sound = engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
  const auto dir = engine::Files::PackagedFolder() / "Resources" / "Sounds";
  // Each name becomes a file name as it stands: "MissClip" reads Resources/Sounds/MissClip.wav.
  // The file is looked for first, so LoadWav is called only for a path that exists.
  auto clip = [&](const char* name) {
    const auto path = dir / (std::string(name) + ".wav");
    return engine::Files::Exists(path) ? engine::AudioClip::LoadWav(path.string()) : nullptr;
  };
  sound->bgm_main = clip("bgm_main");
  sound->ButtonClip = clip("ButtonClip");
  sound->PopUpClip = clip("PopUpClip");
  sound->MissClip = clip("MissClip");
  sound->FindClip = clip("FindClip");
  sound->FlyCollectClip = clip("FlyCollectClip");
  sound->NewAreaClip = clip("NewAreaClip");
  sound->MagnifierClip = clip("MagnifierClip");
  sound->ResultClip = clip("ResultClip");
  sound->OpenEventBoxClip = clip("OpenEventBoxClip");
  sound->EventResultClip = clip("EventResultClip");
  sound->CountDownClip = clip("CountDownClip");
  sound->TimeOutClip = clip("TimeOutClip");
  sound->CoinFlyClip = clip("CoinFlyClip");
  sound->ToolsGetClip = clip("ToolsGetClip");
  sound->GetBoxClip = clip("GetBoxClip");
  sound->BoxFlyClip = clip("BoxFlyClip");
  sound->OpenBoxClip = clip("OpenBoxClip");
  // The position in this list follows the digit in the file name. A missing file leaves a null
  // entry in its place instead of shortening the list, so code that picks from it must accept
  // null.
  sound->FindCatClips = {clip("FindCatClip0"), clip("FindCatClip1"), clip("FindCatClip2")};
  sound->MissCatClip = clip("MissCatClip");
  sound->SliderCatClip = clip("SliderCatClip");
  sound->BoxSliderClip = clip("BoxSliderClip");
}

}  // namespace

engine::GameObject* StartScene::BuildLoadingScreen(engine::GameObject* parent) {
  auto overlay = engine::Resources::Load<engine::ObjectTemplate>(kLoadingTemplate);
  if (!overlay) {
    // Without the picture the start-up still runs; it only shows nothing.
    engine::Console::Error("Loading screen template missing: " + std::string(kLoadingTemplate));
    // The bare object still carries UILoading, with no slider fields filled in, so the caller gets
    // an object with that component on this path too.
    engine::GameObject* bare = engine::GameObject::Create("LoadingScreen", parent);
    bare->AddComponent<UILoading>();
    return bare;
  }
  // The edits below go to this copy, so the loaded template keeps its own name and its
  // UIFakeLoading.
  engine::ObjectTemplate screen = *overlay;
  screen.name = "LoadingScreen";
  // The name is held both in the struct and in the JSON root; the two are set together so that
  // they agree.
  screen.root["name"] = screen.name;
  for (auto& component : screen.root["components"]) {
    if (component.value("type", "") != "UIFakeLoading") continue;
    // The bar's group is the slider's first folder ("SliderGroup/Bar").
    const auto& fields = component["fields"];
    // "SliderGroup/Bar" has its slash at index 11, so the group becomes "SliderGroup". A path
    // without a slash is used whole as the group. `fields` refers into the component being
    // replaced, so the values are copied into the new object before the assignment overwrites it.
    const std::string slider = fields.value("slider", "");
    component = {{"type", "UILoading"},
                 {"fields",
                  {{"LoadSlider", slider},
                   {"LoadSliderLabel", fields.value("LoadSliderLabel", "")},
                   {"LoadSliderGroup", slider.substr(0, slider.find('/'))}}}};
  }
  return screen.Instantiate(true, parent);
}

void StartScene::BuildScene() {
  engine::Runtime& rt = engine::Runtime::Get();
  UIArt::Load();
  // Must be paired with the EndBatch below; an early return added between the two would leave the
  // batch open.
  rt.BeginBatch();
  PlaceSoundManager();
  engine::GameObject::Create("Platform")->AddComponent<Platform>();
  engine::GameObject::Create("GameLoadManager")->AddComponent<GameLoadManager>();
  engine::GameObject* root = engine::GameObject::Create("UIRoot");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::GraphicRaycaster>();
  BuildLoadingScreen(root);
  rt.EndBatch();
}

void StartScene::Register() {
  // The game scene and the panels are registered ahead of StartScene, so they are known before its
  // builder can run. Nothing is built here.
  GameScene::Register();
  PanelTemplates::RegisterGamePanels();
  engine::Runtime::Get().RegisterScene("StartScene", [] { BuildScene(); });
}

}  // namespace game
