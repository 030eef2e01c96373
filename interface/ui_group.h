#pragma once
// One interface layer: its root, the canvas group that shows or hides it whole, and the
// records of the panels made in it, kept in drawing order.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "interface/ui_data.h"

namespace game {

class UIGroup {
 public:
  explicit UIGroup(engine::Transform* parent);

  void SetGroupState(bool isShow);
  // Files the record in drawing order and answers the sibling position for its panel.
  int32_t GetSilbingIndex(const std::shared_ptr<UIData>& data);
  void RemoveIndex(const std::shared_ptr<UIData>& data);

  engine::Ref<engine::Transform> ParentTra;
  engine::Ref<engine::CanvasGroup> BaseGroup;
  std::vector<std::shared_ptr<UIData>> loadedUI;
};

}  // namespace game
