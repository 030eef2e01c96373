#pragma once
// Fills a marked-up text once, when first started, with the localized string of its key (the
// default message when there is none), in the current language's font. Later language
// changes are not followed.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "interface/rich_text.h"

namespace game {

class SingleLocalizationRichText : public engine::Component {
 public:
  engine::Ref<RichText> richText;
  engine::Ref<engine::Text> text;
  std::string key;
  std::string defaultMessage;

  template <class V>
  void Fields(V& v) {
    v("richText", richText);
    v("text", text);
    v("key", key);
    v("defaultMessage", defaultMessage);
  }

 protected:
  void Start() override;
};

}  // namespace game
