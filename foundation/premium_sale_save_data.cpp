#include "foundation/premium_sale_save_data.h"

#include "engine/data/format.h"

namespace game {

std::string PremiumSaleSaveData::GetDiscountStr() const { return engine::Format("{0}%", DisCount); }

float PremiumSaleSaveData::GetDiscountF() const {
  // Widened so that a hostile stored discount cannot overflow.
  return static_cast<float>(100 - static_cast<int64_t>(DisCount)) / 100.0f;
}

}  // namespace game
