#pragma once
// Setters used everywhere: texts (with the player's language font once it is loaded) and
// single coordinates of a placement.

#include <concepts>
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
  // A marked-up text (a component that drives a text): sets its source through its `Text`
  // property, then the same font rule on the text component it drives.
  template <class R>
  requires requires(R& r, const std::string& m) {
    r.SetText(m);
    { r.TextComponent() } -> std::convertible_to<engine::Text*>;
  }
  static void SetText(R* richText, const std::string& message) {
    if (!richText) return;
    richText->SetText(message);
    ApplyLanguageFont(richText->TextComponent());
  }
  // Sets the text; then gives it curFont when that is set and differs from its font.
  static void SetText(engine::Text* text, const std::string& message,
                      const engine::FontPtr& curFont);

  // Gives the text the language font once the localization service has one.
  static void ApplyLanguageFont(engine::Text* text);

  // One coordinate of the local position; the other two stay.
  static void SetLocalPosX(engine::Transform* trans, float x);
  static void SetLocalPosY(engine::Transform* trans, float y);
  static void SetLocalPosZ(engine::Transform* trans, float z);
  // Under parent, at local position 0, no rotation, scale 1.
  static void ResetParent(engine::Transform* trans, engine::Transform* parent);
};

}  // namespace game
