#pragma once
// Setters used everywhere: texts (with the player's language font once it is loaded) and
// single coordinates of a placement.

#include <string>

#include "engine/core/transform.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace game {

class ExpandMethod {
 public:
  // Sets the text; then, once the localization service has a language font, gives it that
  // font. Before that the template's font stays.
  static void SetText(engine::Text* text, const std::string& message);
  // Sets the text; then gives it curFont when that is set and differs from its font.
  static void SetText(engine::Text* text, const std::string& message,
                      const engine::FontPtr& curFont);

  // One coordinate of the local position; the other two stay.
  static void SetLocalPosX(engine::Transform* trans, float x);
  static void SetLocalPosY(engine::Transform* trans, float y);
  static void SetLocalPosZ(engine::Transform* trans, float z);
  // Under parent, at local position 0, no rotation, scale 1.
  static void ResetParent(engine::Transform* trans, engine::Transform* parent);
};

}  // namespace game
