#pragma once
// The state of the premium-map sale, kept as JSON under "premiumSaleData".

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct PremiumSaleSaveData {
  bool IsShowSale = false;            // a sale is running
  std::string curSaleMap;             // the map on sale
  std::vector<std::string> SaleList;  // locked premium maps in sale rotation, next first
  std::string TimeStr;                // the sale's end, a stored time
  int32_t DisCountIndex = 0;          // index into the configured discounts; the owner sets -1
  int32_t DisCount = 0;               // the current discount in percent

  template <class V>
  void Fields(V& v) {
    v("IsShowSale", IsShowSale);
    v("curSaleMap", curSaleMap);
    v("SaleList", SaleList);
    v("TimeStr", TimeStr);
    v("DisCountIndex", DisCountIndex);
    v("DisCount", DisCount);
  }

  // "30%" for 30.
  std::string GetDiscountStr() const;
  // The price factor: 0.7 for 30.
  float GetDiscountF() const;
};

}  // namespace game
