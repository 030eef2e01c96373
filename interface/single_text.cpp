/*
 * An assigned text is kept; otherwise GetComponent supplies one before the string is set.
 */
#include "interface/single_text.h"

#include "engine/core/game_object.h"
#include "foundation/expand_method.h"

namespace game {

void SingleText::Start() {
  if (!text) text = GetComponent<engine::Text>();
  ExpandMethod::SetText(text.Get(), defaultMessage);
}

}  // namespace game
