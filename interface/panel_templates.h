#pragma once
// The screen templates by built-in path ("UI/" + panel name): a builder registered here
// (tests put their panels in this way), else the template among the built-in resources,
// else the game's stand-in builder. A builder makes the object tree with its components and
// fields and wakes it whole.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {
class AnimatorController;
class RectTransform;
}  // namespace engine

namespace game {

class PanelTemplates {
 public:
  using Builder = std::function<engine::GameObject*(engine::GameObject* parent)>;

  // Replaces any earlier template of that path, until the runtime's next reset.
  static void Register(const std::string& path, Builder builder);
  static bool Has(const std::string& path);
  // None when the path has no template.
  static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent);
  // The component names templates use, and stand-ins for every record of the panel table.
  static void RegisterGamePanels();

  // The show and close clips of the popups ("PopUp" in the screen templates).
  static std::shared_ptr<engine::AnimatorController> PopUpController();

  // Building blocks for templates.
  static engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent,
                                      engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                      engine::Vec2 sizeDelta, engine::Vec2 position = {});
  static engine::GameObject* MakeFullRect(const std::string& name, engine::GameObject* parent);
};

}  // namespace game
