// A returning player with a few coins: buying tools in the coin shop runs them out, the
// out-of-coin popup pays for a video, the shop comes back and the tool is bought; then the
// premium page shows a map on sale, its purchase popup asks for more coins than there are,
// and once the coins are there the map is bought at the sale price and played.

#include <gtest/gtest.h>

#include <string>

#include "engine/data/clock.h"
#include "engine/input/input_driver.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "menu/menu_btn_item.h"
#include "menu/menu_controller.h"
#include "menu/ui_premium.h"
#include "screens/ui_out_of_coin.h"
#include "screens/ui_premium_buy.h"
#include "screens/ui_store.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/video_answers.h"

namespace testing_support {
namespace {

using game::MENUBTN;
using game::UserInfor;

class ShopPremiumScenario : public GameSceneScenario {
 protected:
  bool Tap(engine::Component* c) {
    if (!c || !c->gameObject()->activeInHierarchy()) return false;
    const bool tapped = ui.TapObject(c->gameObject());
    Frames(2);
    return tapped;
  }
  template <class T>
  T* Open(const char* name) const {
    auto* p = manager->CachedPanel<T>(name);
    return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
  }
  void WatchVideo() {
    AnswerVideo(*host, true);
    Frames(58);  // the coins fly to the counter
  }
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.5f; }
};

TEST_F(ShopPremiumScenario, OutOfCoinsBuyingAToolThenAVideoThenAPremiumMapOnSale) {
  engine::Clock::Set(engine::DateTime::ParseStored("28/12/2026 10:00:00").value());
  host->SetAnswer("internalIsVideoAdsReady", 1);
  game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> done) {
    if (done) done();
  };
  Returning(4);
  UserInfor::SetCoin(200);
  UserInfor::SetMagnifier(0);
  Boot();
  game::MenuController* menu = game::MenuController::Instance();
  ASSERT_TRUE(Pump([&] { return MenuShown() && !CloudUp(); }, 300));
  Frames(30);
  DeclineEventInvitation();

  // The coin counter opens the shop; the first magnifier costs 150 of the 200 coins.
  ASSERT_TRUE(Tap(menu->CoinBtn.Get()));
  Frames(20);
  auto* shop = Open<game::UIStore>("StorePanel");
  ASSERT_NE(shop, nullptr);
  Shot("shop");
  ASSERT_TRUE(Tap(shop->CoinBtn[0].Get()));
  EXPECT_EQ(UserInfor::Coin(), 50);
  EXPECT_EQ(UserInfor::Magnifier(), 1);
  EXPECT_EQ(menu->CoinLabel->text(), "50");

  // The second is 100 coins short: the shop gives way to the out-of-coin popup.
  ASSERT_TRUE(Tap(shop->CoinBtn[0].Get()));
  ASSERT_TRUE(Pump([&] { return Open<game::UIOutOfCoin>("OutOfCoinPanel") != nullptr; }, 60));
  Frames(20);
  auto* popup = Open<game::UIOutOfCoin>("OutOfCoinPanel");
  EXPECT_EQ(UserInfor::Coin(), 50);
  EXPECT_EQ(UserInfor::Magnifier(), 1);
  Shot("out_of_coin");
  ASSERT_TRUE(Tap(popup->AdBtn.Get()));
  WatchVideo();
  EXPECT_EQ(UserInfor::Coin(), 150);
  EXPECT_EQ(popup->LimitTimesText->text(), "2");
  EXPECT_EQ(game::PlayerprefsManager::Instance()->GetValueInt("VideoLimit", 0), 1);

  // Closing the popup brings the shop back, where the magnifier is bought now.
  ASSERT_TRUE(Tap(popup->CloseBtn.Get()));
  ASSERT_TRUE(Pump([&] { return Open<game::UIStore>("StorePanel") != nullptr; }, 60));
  Frames(20);
  shop = Open<game::UIStore>("StorePanel");
  ASSERT_TRUE(Tap(shop->CoinBtn[0].Get()));
  EXPECT_EQ(UserInfor::Coin(), 0);
  EXPECT_EQ(UserInfor::Magnifier(), 2);
  EXPECT_EQ(shop->RemainText[0]->text(), "Owned: 2");
  ASSERT_TRUE(Tap(shop->CloseBtn.Get()));
  Frames(30);
  EXPECT_EQ(Open<game::UIStore>("StorePanel"), nullptr);

  // The premium page: one map carries the sale badge.
  ASSERT_TRUE(Tap(menu->BtmBtnList[static_cast<size_t>(MENUBTN::Premium) - 1].Get()));
  ASSERT_TRUE(Pump([&] { return !menu->IsMoveing(); }, 120));
  Frames(30);
  auto* page = dynamic_cast<game::UIPremium*>(manager->ui_premium.Get());
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->curSaleData && page->curSaleData->IsShowSale);
  game::MapUIItem* saleTile = nullptr;
  for (game::MapUIDoubleItem* row : page->MapItems)
    for (game::MapUIItem* tile : {row->MapItem1.Get(), row->MapItem2.Get()})
      if (tile && tile->curLevelData &&
          tile->curLevelData->MapName == page->curSaleData->curSaleMap)
        saleTile = tile;
  ASSERT_NE(saleTile, nullptr);
  EXPECT_TRUE(Shown(saleTile->SaleGroup));
  EXPECT_EQ(saleTile->SaleText->text(), "30%");
  Shot("premium_sale");

  // Its purchase popup asks 3500 coins; with none the out-of-coin popup opens over it.
  ASSERT_TRUE(Tap(saleTile->lockBtn.Get()));
  ASSERT_TRUE(Pump([&] { return Open<game::UIPremiumBuy>("PremiumBuyPanel") != nullptr; }, 60));
  Frames(40);
  auto* buy = Open<game::UIPremiumBuy>("PremiumBuyPanel");
  EXPECT_EQ(buy->SalePriceText->text(), "3500");
  Shot("premium_buy");
  ASSERT_TRUE(Tap(buy->BuyBtn.Get()));
  Frames(20);
  popup = Open<game::UIOutOfCoin>("OutOfCoinPanel");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->InfoText->text(), "you need 3500 \u2665 to unlock preminum maps");
  ASSERT_TRUE(Tap(popup->CloseBtn.Get()));
  Frames(30);
  EXPECT_EQ(UserInfor::Coin(), 0);
  EXPECT_FALSE(game::LevelController::Instance()->GetMapInfo(*saleTile->curLevelData).isUnlocked);

  // Later, with the coins saved up, the map is bought at the sale price and played.
  UserInfor::SetCoin(3600);
  menu->UpdateCoin();
  auto map = saleTile->curLevelData;
  ASSERT_TRUE(Tap(buy->BuyBtn.Get()));
  EXPECT_EQ(UserInfor::Coin(), 100);
  EXPECT_TRUE(game::LevelController::Instance()->GetMapInfo(*map).isUnlocked);
  EXPECT_FALSE(page->curSaleData->IsShowSale);
  Frames(30);
  EXPECT_TRUE(Shown(buy->StartGroup));
  Shot("premium_bought");
  ASSERT_TRUE(Tap(buy->StartBtn.Get()));
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  EXPECT_TRUE(director->IsInPremium);
  EXPECT_EQ(director->curLevelData->MapName, map->MapName);
  EXPECT_EQ(Open<game::UIPremiumBuy>("PremiumBuyPanel"), nullptr);
}

}  // namespace
}  // namespace testing_support
