#pragma once
// Fills a text once, when first started, with the localized string of its key (the default
// message when there is none), in the current language's font.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class SingleLocalizationText : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  std::string key;
  std::string defaultMessage;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("key", key);
    v("defaultMessage", defaultMessage);
  }

 protected:
  void Start() override;
};

}  // namespace game
