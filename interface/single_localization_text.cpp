/*
 * Looks for a text with GetComponent only when none was assigned, then writes the looked-up
 * dictionary string into it.
 */
#include "interface/single_localization_text.h"

#include "engine/core/game_object.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"

namespace game {

void SingleLocalizationText::Start() {
  if (!text) text = GetComponent<engine::Text>();
  ExpandMethod::SetText(text.Get(), StrDictionary::GetDictionaryString(key, defaultMessage));
}

}  // namespace game
