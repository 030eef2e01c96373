#pragma once
// A row of two challenge level cells; a missing second level reads "coming soon", a row with
// no level at all shows "coming soon" and a hidden cell.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "menu/challenge_ui_item.h"

namespace game {

class ChallengeUIDoubleItem : public engine::Component {
 public:
  void UpdateInfo(std::shared_ptr<ChallengeData> level1, std::shared_ptr<ChallengeData> level2,
                  int32_t startIndex, int32_t progress);

  engine::Ref<ChallengeUIItem> MapItem1, MapItem2;

  template <class V>
  void Fields(V& v) {
    v("MapItem1", MapItem1);
    v("MapItem2", MapItem2);
  }
};

}  // namespace game
