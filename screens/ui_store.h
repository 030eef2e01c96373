#pragma once
// The coin shop: one magnifier, compass or extra-time tool for 150 coins each, opened by the
// menu's coin counter. Each slot shows its price, the tool's owned count and an affordable or
// not-affordable look. Coins are checked before anything is spent: with too few the shop
// closes into the out-of-coin popup, and comes back when that popup closes. Destroyed on every
// close.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/world/ui_particle.h"
#include "foundation/game_define.h"
#include "interface/ui_base.h"

namespace game {

class UIStore : public UIBase {
 public:
  static constexpr int32_t Price = 150;

  void ShowUI() override;
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void ClickSystemBackBtn() override;
  // Prices, looks and owned counts from the profile.
  void UpdateInfo();
  // The buttons.
  void OnClickCloseBtn();
  void OnClickMagBtn() { Buy(ToolType::Magnifier); }
  void OnClickComBtn() { Buy(ToolType::Compass); }
  void OnClickTimeBtn() { Buy(ToolType::AddTime); }

  // Template fields, three each: magnifier, compass, extra time.
  ToolType curToolType = ToolType::None;
  engine::Ref<engine::Button> CloseBtn;
  std::vector<engine::Ref<engine::Text>> CoinText;            // price labels
  std::vector<engine::Ref<engine::Text>> RemainText;          // owned counts
  std::vector<engine::Ref<engine::CanvasGroup>> CoinGroup;    // affordable look
  std::vector<engine::Ref<engine::CanvasGroup>> noCoinGroup;  // not affordable look
  std::vector<engine::Ref<engine::Button>> CoinBtn;
  std::vector<engine::Ref<engine::UIParticle>> BuyEffects;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("CloseBtn", CloseBtn);
    v("CoinText", CoinText);
    v("RemainText", RemainText);
    v("CoinGroup", CoinGroup);
    v("noCoinGroup", noCoinGroup);
    v("CoinBtn", CoinBtn);
    v("BuyEffects", BuyEffects);
  }

 protected:
  void Start() override;  // binds the buttons

 private:
  void Buy(ToolType tool);
  // After the close, the out-of-coin popup for a tool; the shop opens again behind it.
  bool outOfCoinOnClose_ = false;
};

class UIOutOfCoin;

// The shop and the out-of-coin popup by their panel records, made on first use.
UIStore* ui_store();
UIOutOfCoin* ui_outofcoin();
// Fills the menu's and the premium page's slots for the shop and the premium panels.
void InstallShopHooks();

}  // namespace game
