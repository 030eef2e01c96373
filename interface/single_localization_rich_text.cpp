/*
 * Fills component references left empty from its own object, then hands the looked-up string to
 * the marked-up text through ExpandMethod.
 */
#include "interface/single_localization_rich_text.h"

#include "engine/core/game_object.h"
#include "foundation/expand_method.h"
#include "foundation/str_dictionary.h"

namespace game {

void SingleLocalizationRichText::Start() {
  if (!richText) richText = GetComponent<RichText>();
  if (!text) text = GetComponent<engine::Text>();
  ExpandMethod::SetText(richText.Get(), StrDictionary::GetDictionaryString(key, defaultMessage));
}

}  // namespace game
