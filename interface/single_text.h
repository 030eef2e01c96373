#pragma once
// Fills a text once, when first started, with a fixed string in the current language's font.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class SingleText : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  std::string defaultMessage;

  template <class V>
  void Fields(V& v) {
    v("text", text);
    v("defaultMessage", defaultMessage);
  }

 protected:
  void Start() override;
};

}  // namespace game
