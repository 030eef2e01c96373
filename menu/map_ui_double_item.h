#pragma once
// A row of two map tiles. With one record the second tile reads "coming soon"; with none the
// first does and the second is hidden, so every list ends on a "coming soon" tile.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "foundation/table_rows_levels.h"
#include "menu/map_ui_item.h"

namespace game {

class MapUIDoubleItem : public engine::Component {
 public:
  void UpdateInfo(std::shared_ptr<LevelData> level1, std::shared_ptr<LevelData> level2,
                  int32_t index1, int32_t index2, bool premium);
  void UpdateInfo(std::shared_ptr<CatLevelData> level1, std::shared_ptr<CatLevelData> level2,
                  int32_t index1, int32_t index2, bool premium);
  // Both tiles redraw their records.
  void UpdateInfo(bool premium);
  void HideSale();

  engine::Ref<MapUIItem> MapItem1, MapItem2;
  int32_t realindex1 = 0;
  int32_t realindex2 = 0;

  template <class V>
  void Fields(V& v) {
    v("MapItem1", MapItem1);
    v("MapItem2", MapItem2);
  }

 private:
  template <class L>
  void Fill(std::shared_ptr<L> level1, std::shared_ptr<L> level2, int32_t index1, int32_t index2,
            bool premium);
};

}  // namespace game
