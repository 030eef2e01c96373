#pragma once
// The premium page: the premium maps two to a row (played first, then bought, then the map on
// sale, then the other locked maps, each group in table order) and the timed sale that
// rotates through the locked maps and through the configured discounts ("PremiumDiscount",
// "30#60" by default). The sale's state is kept as JSON under "premiumSaleData".
//
// Bad stored or configured values never stop the page: a stored record that does not parse
// is removed and a new one starts; a stored end time that does not read ends the sale;
// discount parts that are not integers are skipped, and with no discount left no sale runs
// (nothing is written).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/data/date_time.h"
#include "foundation/premium_sale_save_data.h"
#include "foundation/table_rows_levels.h"
#include "interface/ui_base.h"
#include "interface/ui_wrap_controller.h"
#include "menu/map_ui_double_item.h"

namespace game {

class UIPremium : public UIBase {
 public:
  void ShowUI() override;
  void CloseUI() override;
  void OnCloseUI() override;
  // Refreshes the visible rows from the map states, without re-sorting.
  void UpdateMapInfo();
  // Re-sorts and refreshes the visible rows (after a purchase, on the way home).
  void ForceUpdateInfo();
  // A map was bought: a sale on it ends at once.
  void OnBuyMap(const LevelData& mapdata);
  // Queues a bought map's missing bundles on devices that show effects.
  void CheckDownloadLevelRes(const LevelData& unlockLevel);
  // The list scrolls past the bottom bar and the banner.
  void UpdateButtom();
  // The sale record: read, checked against the clock, a new sale when none runs.
  void CheckShowForSale();
  void RefreshNewSale();
  void SaveSaleData();
  void SortLevels();
  void SetScrollPos();
  void TimeEndSale();
  void HideSale();
  void InitDiscountList(const std::string& disstr);
  void OnWrapMapItem(int32_t index, int32_t realIndex);
  // The sale badge of a map: "30%" while that map is on sale, else empty.
  std::string SaleTextOf(const std::string& mapName) const;
  // The running sale's record for this map, or none.
  const PremiumSaleSaveData* SaleOf(const std::string& mapName) const;

  std::shared_ptr<PremiumSaleSaveData> curSaleData;
  engine::Ref<UIWrapController> curMapWrapCon;
  std::vector<MapUIDoubleItem*> MapItems;
  std::vector<std::shared_ptr<LevelData>> allPremiumLevelData;  // in list order
  int32_t MaxDoubelCount = 0;
  bool isShow = false;
  std::vector<int32_t> mDiscountList;
  engine::DateTime NextTime;
  bool IsShowTime = false;
  engine::TimeSpan remainingtime;
  int32_t curLevelUnLockLevel = 0;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("curMapWrapCon", curMapWrapCon);
  }

 protected:
  void Awake() override;  // answers the menu's, the tiles' and the director's slots
  void OnDestroy() override;

 private:
  engine::Routine SaleCountdown();
  void FillRows();

  bool discountsRead_ = false;
  int relayoutListener_ = 0;
  engine::RoutineHandle countdown_;
};

}  // namespace game
