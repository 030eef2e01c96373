#include "engine/ui/layout_element.h"

#include "engine/core/game_object.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void LayoutElement::SetDirty() {
  // The parent decides where this goes, so it is the parent's layout that rebuilds.
  if (!gameObject()) return;
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (rt) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

}  // namespace engine
