// The premium page and its purchase popup on the game scene's own templates: the order of the
// list, its rows and opening row, the sale rotating through the locked maps and the discounts
// as time passes, the purchase at the sale price (and one coin short), and stored or configured
// values that do not read.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/data/clock.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "foundation/config_info.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/user_infor.h"
#include "gameplay/level_controller.h"
#include "interface/ui_manager.h"
#include "menu/ui_premium.h"
#include "screens/ui_out_of_coin.h"
#include "screens/ui_premium_buy.h"
#include "tests/support/game_scene_boot.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::UserInfor;

engine::DateTime At(const char* text) { return engine::DateTime::ParseStored(text).value(); }

// Maps "<prefix>1" to "<prefix><count>".
std::string PremiumRows(int count, const std::string& prefix) {
  std::string text =
      "*,ID,MapName,mDisplayName,mMapPic,mPicRect,mMapAsset,mSceneAsset,mFindItemsAsset,"
      "mFindDataAsset\n";
  for (int i = 1; i <= count; ++i)
    text += "*," + std::to_string(100 + i) + "," + prefix + std::to_string(i) + ",Premium " +
            std::to_string(i) +
            ",Map07_Pic,0#100#1000#600,Map07_Map,Map07_Scene,Map07_FindItems,"
            "Map07_Find_A\n";
  return text;
}

class PremiumTest : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    WithStore::SetUp();
    engine::Clock::Set(At("28/12/2026 10:00:00"));
    engine::Random::Seed(3);
    UserInfor::SetLevel(5);
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    game::DataReader::SetBundleTableLoader(nullptr);
    game::DataManager::ClearAllData();
    game::ConfigInfo::ResetConfigData();
    engine::Clock::Unset();
    WithStore::TearDown();
  }
  // The game scene with `maps` premium maps and these sale settings.
  void Boot(int maps, const std::string& sale = "*,ShowPremiumSale,1\n*,PremiumDiscount,30#60\n",
            const std::string& prefix = "P") {
    static std::string rows, config;
    rows = PremiumRows(maps, prefix);
    this->prefix = prefix;
    config = "*,key,value\n*,PremiumPrice,5000\n*,PremiumSaleTime,10\n" + sale;
    game::DataReader::SetBundleTableLoader(
        [](const std::string& name) -> std::optional<std::string> {
          if (name == "PremiumLevelData") return rows;
          if (name == "ConfigData") return config;
          return std::nullopt;
        });
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
    host = std::make_shared<engine::ScriptedHost>();
    engine::Host::Install(host);
    manager = BootGameScene();
    ASSERT_NE(manager, nullptr);
    page = dynamic_cast<game::UIPremium*>(manager->ui_premium.Get());
    ASSERT_NE(page, nullptr);
    progress = game::LevelController::Instance();
    ASSERT_NE(progress, nullptr);
  }
  std::shared_ptr<game::LevelData> Map(int i) {
    return game::DataManager::GetPremiumLevelDataByID(100 + i);
  }
  void SetMap(int i, bool bought, int32_t findLevel) {
    game::SingleMapInfo info = progress->GetMapInfo(*Map(i));
    info.isUnlocked = bought;
    info.FindLevel = findLevel;
    progress->SaveMapInfo(*Map(i), info);
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (const auto& m : page->allPremiumLevelData) names.push_back(m->MapName);
    return names;
  }
  std::optional<game::PremiumSaleSaveData> Stored() {
    const std::string text = prefs().GetValueString("premiumSaleData", "");
    if (text.empty()) return std::nullopt;
    return game::MessageParser::ParseMessage<game::PremiumSaleSaveData>(text, "test");
  }
  // Shows the page and lets its rows fill.
  void ShowPage() {
    page->ShowUI();
    Frames(2);
  }
  game::UIPremiumBuy* OpenPopup(int i) {
    game::UIPremiumBuy* popup = game::ui_premiumbuy();
    EXPECT_NE(popup, nullptr);
    popup->ShowUI(Map(i));
    Frames(20);
    return popup;
  }
  int SaleIndex() const {  // 1-based number of the map on sale
    return std::stoi(page->curSaleData->curSaleMap.substr(prefix.size()));
  }
  bool Tap(engine::Component* c) {
    const bool tapped = c && ui.TapObject(c->gameObject());
    Frames(1);
    return tapped;
  }
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.5f; }
  // The sale badges lit on the rows alive, by map name.
  std::vector<std::string> Badges() const {
    std::vector<std::string> lit;
    for (game::MapUIDoubleItem* row : page->MapItems)
      for (game::MapUIItem* tile : {row->MapItem1.Get(), row->MapItem2.Get()})
        if (tile && tile->curLevelData && Shown(tile->SaleGroup))
          lit.push_back(tile->curLevelData->MapName + " " + tile->SaleText->text());
    return lit;
  }

  std::shared_ptr<engine::ScriptedHost> host;
  game::UIManager* manager = nullptr;
  game::UIPremium* page = nullptr;
  game::LevelController* progress = nullptr;
  std::string prefix = "P";
};

TEST_F(PremiumTest, ListOrderRowsAndOpeningRow) {
  // Each case has maps of its own names (map records outlive a case).
  struct Case {
    const char* prefix;
    int maps;
    std::vector<int> played, bought;
    int rows, openRow;
  } cases[] = {
      {"A", 5, {4}, {2, 5}, 3, 0},        // three played or bought: row 0
      {"B", 5, {1, 3, 5}, {2, 4}, 3, 1},  // five: row 1
      {"C", 4, {}, {}, 3, 0},             // an even count ends on an empty row
      {"D", 1, {}, {1}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    prefs().RemoveKey("premiumSaleData");  // the store outlives a case
    Boot(c.maps, "*,ShowPremiumSale,1\n*,PremiumDiscount,30#60\n", c.prefix);
    for (int i : c.played) SetMap(i, true, 1);
    for (int i : c.bought) SetMap(i, true, 0);
    ShowPage();
    std::vector<std::string> want;
    for (int i : c.played) want.push_back(c.prefix + std::to_string(i));
    for (int i : c.bought) want.push_back(c.prefix + std::to_string(i));
    const bool sale = page->curSaleData->IsShowSale;
    if (sale) want.push_back(page->curSaleData->curSaleMap);
    for (int i = 1; i <= c.maps; ++i) {
      const std::string name = c.prefix + std::to_string(i);
      if (std::find(want.begin(), want.end(), name) == want.end()) want.push_back(name);
    }
    EXPECT_EQ(Order(), want);
    EXPECT_EQ(page->MaxDoubelCount, c.rows);
    EXPECT_EQ(page->curLevelUnLockLevel, static_cast<int32_t>(c.played.size() + c.bought.size()));
    const float y = page->curMapWrapCon->AreaRect->transform()->localPosition().y;
    EXPECT_NEAR(y, c.openRow * page->curMapWrapCon->ItemSize, 1.0f);
    // Row r holds positions 2r+1 and 2r+2; past the end a "coming soon" tile.
    game::MapUIDoubleItem* first = page->MapItems[0];
    EXPECT_EQ(first->MapItem1->levelindex, 1);
    if (c.maps == 4) {
      game::MapUIDoubleItem* last = page->MapItems[2];
      EXPECT_EQ(last->MapItem1->curLevelData, nullptr);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(PremiumTest, TheSaleRotatesThroughLockedMapsAndDiscountsAsTimePasses) {
  Boot(3);
  SetMap(2, true, 0);  // bought: never on sale
  ShowPage();
  ASSERT_TRUE(page->curSaleData->IsShowSale);
  const int first = SaleIndex();
  EXPECT_NE(first, 2);
  auto stored = Stored();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->DisCountIndex, 0);  // a new record's first sale
  EXPECT_EQ(stored->DisCount, 30);
  EXPECT_EQ(stored->TimeStr, "28/12/2026 20:00:00");
  EXPECT_EQ(stored->SaleList.size(), 2u);
  EXPECT_EQ(Badges(), std::vector<std::string>{"P" + std::to_string(first) + " 30%"});

  game::UIPremiumBuy* popup = OpenPopup(first);
  EXPECT_TRUE(popup->isForSale);
  EXPECT_EQ(popup->SalePriceText->text(), "3500");
  EXPECT_EQ(popup->SaleText->text(), "30%");
  EXPECT_EQ(popup->NormalPriceTexts[0]->text(), "5000");
  EXPECT_TRUE(Shown(popup->SaleGroup));
  EXPECT_FALSE(Shown(popup->NormalGroup));
  EXPECT_TRUE(Shown(popup->TimeGroup));
  EXPECT_EQ(popup->timeText->text().rfind("9h 59m", 0), 0u) << popup->timeText->text();
  ASSERT_TRUE(Tap(popup->CloseBtn.Get()));
  Frames(30);

  // Ten hours later the page's countdown ends the sale and hides the badge; no new sale yet.
  engine::Clock::Set(At("28/12/2026 19:59:58"));
  Frames(60);
  EXPECT_TRUE(page->curSaleData->IsShowSale);
  engine::Clock::Set(At("28/12/2026 20:00:01"));
  Frames(150);
  EXPECT_FALSE(page->curSaleData->IsShowSale);
  EXPECT_FALSE(Stored()->IsShowSale);
  EXPECT_TRUE(Badges().empty());

  // The next showing starts a sale on the other locked map at the next discount.
  ShowPage();
  const int second = SaleIndex();
  EXPECT_NE(second, first);
  EXPECT_NE(second, 2);
  EXPECT_EQ(Stored()->DisCountIndex, 1);
  popup = OpenPopup(second);
  EXPECT_EQ(popup->SalePriceText->text(), "2000");
  EXPECT_EQ(popup->SaleText->text(), "60%");
  popup->CloseUI();
  Frames(30);
  // A map not on sale shows the normal price.
  popup = OpenPopup(first);
  EXPECT_FALSE(popup->isForSale);
  EXPECT_TRUE(Shown(popup->NormalGroup));
  EXPECT_FALSE(Shown(popup->ForSaleGroup));
  popup->CloseUI();
  Frames(30);

  // And back to the first map at 30 %.
  engine::Clock::Set(At("29/12/2026 07:00:00"));
  ShowPage();
  EXPECT_EQ(SaleIndex(), first);
  EXPECT_EQ(Stored()->DisCount, 30);
}

TEST_F(PremiumTest, BuyingTheSaleMapAtItsPriceEndsTheSaleAndOneCoinShortChangesNothing) {
  Boot(3);
  ShowPage();
  const int sale = SaleIndex();
  UserInfor::SetCoin(3499);
  game::UIPremiumBuy* popup = OpenPopup(sale);
  ASSERT_TRUE(Tap(popup->BuyBtn.Get()));
  Frames(20);
  EXPECT_EQ(UserInfor::Coin(), 3499);
  EXPECT_FALSE(progress->GetMapInfo(*Map(sale)).isUnlocked);
  auto* outOfCoin = manager->CachedPanel<game::UIOutOfCoin>("OutOfCoinPanel");
  ASSERT_NE(outOfCoin, nullptr);
  EXPECT_EQ(outOfCoin->InfoText->text(), "you need 3500 \u2665 to unlock preminum maps");
  ASSERT_TRUE(Tap(outOfCoin->CloseBtn.Get()));
  Frames(30);
  EXPECT_TRUE(popup->isShow);  // the purchase popup stayed open

  UserInfor::SetCoin(3500);
  ASSERT_TRUE(Tap(popup->BuyBtn.Get()));
  EXPECT_EQ(UserInfor::Coin(), 0);
  EXPECT_TRUE(progress->GetMapInfo(*Map(sale)).isUnlocked);
  EXPECT_TRUE(Shown(popup->StartGroup));
  EXPECT_FALSE(Shown(popup->BuyGroup));
  EXPECT_FALSE(page->curSaleData->IsShowSale);
  EXPECT_FALSE(Stored()->IsShowSale);
  EXPECT_EQ(Order().front(), "P" + std::to_string(sale));  // bought maps come first
  ASSERT_TRUE(Tap(popup->CloseBtn.Get()));
  Frames(30);

  // The next showing puts another map on sale and drops the bought one from the rotation.
  ShowPage();
  EXPECT_NE(SaleIndex(), sale);
  const auto stored = Stored();  // kept: the loop must not run over a destroyed temporary
  ASSERT_TRUE(stored);
  for (const std::string& name : stored->SaleList) EXPECT_NE(name, "P" + std::to_string(sale));
}

TEST_F(PremiumTest, StoredAndConfiguredValuesThatDoNotRead) {
  struct Case {
    const char* name;
    std::string stored;  // "premiumSaleData" before the page shows
    std::string config;
    bool sale;
    int discount;
  } cases[] = {
      {"record that does not parse", "{not json", "*,ShowPremiumSale,1\n*,PremiumDiscount,30#60\n",
       true, 30},
      {"end time that does not read",
       R"({"IsShowSale":true,"curSaleMap":"P1","SaleList":["P2","P1"],"TimeStr":"99/99/2026",)"
       R"("DisCountIndex":0,"DisCount":30})",
       "*,ShowPremiumSale,1\n*,PremiumDiscount,30#60\n", true, 60},
      {"bad discount parts skipped", "", "*,ShowPremiumSale,1\n*,PremiumDiscount,abc#40#\n", true,
       40},
      {"no discount left", "", "*,ShowPremiumSale,1\n*,PremiumDiscount,x#y\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().RemoveKey("premiumSaleData");  // the store outlives a case
    if (!c.stored.empty()) prefs().SetValueString("premiumSaleData", c.stored, false);
    Boot(2, c.config);
    ShowPage();
    EXPECT_EQ(page->curSaleData->IsShowSale, c.sale);
    auto stored = Stored();
    if (c.sale) {
      ASSERT_TRUE(stored);
      EXPECT_EQ(stored->DisCount, c.discount);
      EXPECT_EQ(Badges().size(), 1u);
    } else {
      EXPECT_FALSE(stored);  // nothing written
      EXPECT_TRUE(Badges().empty());
    }
    TearDown();
    SetUp();
  }
}

TEST_F(PremiumTest, SaleSwitchedOffHidesItWithoutTouchingTheStoredRecord) {
  const std::string running = R"({"IsShowSale":true,"curSaleMap":"P1","SaleList":["P2","P1"],)"
                              R"("TimeStr":"28/12/2026 12:00:00","DisCountIndex":0,"DisCount":30})";
  prefs().SetValueString("premiumSaleData", running, false);
  Boot(2, "*,ShowPremiumSale,0\n");
  ShowPage();
  EXPECT_TRUE(Badges().empty());
  game::UIPremiumBuy* popup = OpenPopup(1);
  EXPECT_FALSE(popup->isForSale);
  EXPECT_EQ(popup->curPrice, 5000);
  EXPECT_EQ(prefs().GetValueString("premiumSaleData", ""), running);
}

}  // namespace
}  // namespace testing_support
