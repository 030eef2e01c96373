#pragma once
// An overlay canvas on a set screen, an event system, and helpers to place boxes on it.

#include <string>

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/runtime_fixture.h"
#include "tests/support/ui_driver.h"

namespace testing_support {

class UiTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    SetScreen(1080, 1920);
  }

  static void SetScreen(int w, int h) {
    engine::Device::Facts().screenWidth = w;
    engine::Device::Facts().screenHeight = h;
  }

  // A root canvas with the game's scaler.
  engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int32_t order = 0) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::CanvasScaler>();
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = order;
    return go;
  }

  engine::EventSystem* MakeEventSystem() {
    auto* go = engine::GameObject::Create("EventSystem");
    return go->AddComponent<engine::EventSystem>();
  }

  // A box of this size centred at pos (anchors and pivot in the middle of the parent).
  static engine::RectTransform* MakeRect(engine::GameObject* parent, const std::string& name,
                                         engine::Vec2 pos, engine::Vec2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  // The same with a ray-target graphic on it.
  static engine::GameObject* MakeBox(engine::GameObject* parent, const std::string& name,
                                     engine::Vec2 pos, engine::Vec2 size) {
    auto* rt = MakeRect(parent, name, pos, size);
    rt->gameObject()->AddComponent<engine::RawImage>();
    return rt->gameObject();
  }

  UiDriver ui;
};

}  // namespace testing_support
