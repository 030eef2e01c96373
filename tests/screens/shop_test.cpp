// The coin shop and the out-of-coin popup on the game scene's own templates with a scripted
// phone: a tool bought with exactly 150 coins and one coin short (nothing spent, the
// out-of-coin popup, the shop back behind it), and the daily video limit across 04:00.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/data/clock.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/user_infor.h"
#include "interface/ui_manager.h"
#include "menu/menu_controller.h"
#include "screens/ui_out_of_coin.h"
#include "screens/ui_store.h"
#include "tests/support/game_scene_boot.h"
#include "tests/support/host_events.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::UserInfor;

// Takes the stored format, day before month, as in "28/12/2026 10:00:00". There is no fallback, so
// the text must parse.
engine::DateTime At(const char* text) { return engine::DateTime::ParseStored(text).value(); }

class ShopTest : public WithStore<UiTest> {
 protected:
  // Pins the clock first, so every reset time in the tests counts from 28/12/2026 10:00, and
  // installs the host before the scene boots. A failed ASSERT here makes gtest skip the test body,
  // which is why the tests use manager and menu unchecked.
  void SetUp() override {
    WithStore::SetUp();
    engine::Clock::Set(At("28/12/2026 10:00:00"));
    UserInfor::SetLevel(2);
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
    host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("internalIsVideoAdsReady", 1);
    engine::Host::Install(host);
    manager = BootGameScene();
    ASSERT_NE(manager, nullptr);
    menu = game::MenuController::Instance();
    ASSERT_NE(menu, nullptr);
  }
  // Clears what is kept outside the fixture (input, loaded data, the pinned clock) before the base
  // class takes down its own part, the reverse of SetUp.
  void TearDown() override {
    engine::InputDriver::Clear();
    game::DataManager::ClearAllData();
    engine::Clock::Unset();
    WithStore::TearDown();
  }
  // False for a null component or one hidden in the hierarchy. A frame runs either way, so the
  // effects of a tap can be checked straight after it.
  bool Tap(engine::Component* c) {
    const bool tapped = c && c->gameObject()->activeInHierarchy() && ui.TapObject(c->gameObject());
    Frames(1);
    return tapped;
  }
  // Hands over Frames so the helper can run the scene itself while it plays out the video.
  void Answer(bool finished) {
    AnswerVideo(*host, finished, [this](int n) { Frames(n); });
  }
  // Matches part of an event, over everything the host has recorded: "coin" is also found in
  // "outofcoin".
  bool Sent(const std::string& text) const {
    auto events = AnalyticsEvents(*host);
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
  }
  // A null group counts as hidden, and a fade counts as shown once past half. Only the group's own
  // alpha is read, not that of its parents.
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.5f; }
  // Uses EXPECT because a gtest ASSERT cannot return from a function with a result; callers check
  // the pointer themselves.
  game::UIStore* OpenShop() {
    EXPECT_TRUE(Tap(menu->CoinBtn.Get()));  // the menu's coin counter
    Frames(20);
    return manager->CachedPanel<game::UIStore>("StorePanel");
  }
  // Null both when the panel is not cached and when it is cached but inactive, so a closed popup
  // reads the same either way.
  game::UIOutOfCoin* OutOfCoin() const {
    auto* p = manager->CachedPanel<game::UIOutOfCoin>("OutOfCoinPanel");
    return p && p->gameObject()->activeInHierarchy() ? p : nullptr;
  }
  // The default of -1 tells a key never written from a stored 0.
  int32_t Stored(const char* key) { return prefs().GetValueInt(key, -1); }

  std::shared_ptr<engine::ScriptedHost> host;
  game::UIManager* manager = nullptr;
  game::MenuController* menu = nullptr;
};

TEST_F(ShopTest, ExactlyThePriceBuysOneToolThenTheShopLooksUnaffordable) {
  UserInfor::SetCoin(150);
  // Three different counts, so a label showing another tool's count would fail. The shop's arrays
  // run magnifier, compass, extra time.
  UserInfor::SetMagnifier(2);
  UserInfor::SetCompass(0);
  UserInfor::SetTimeTool(1);
  game::UIStore* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(menu->IsShowTopCoin);  // the counter is lifted above the shop
  ASSERT_EQ(shop->CoinBtn.size(), 3u);
  for (auto& price : shop->CoinText) EXPECT_EQ(price->text(), "150");
  EXPECT_EQ(shop->RemainText[0]->text(), "Owned: 2");
  EXPECT_EQ(shop->RemainText[1]->text(), "Owned: 0");
  EXPECT_EQ(shop->RemainText[2]->text(), "Owned: 1");
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(Shown(shop->CoinGroup[i]));
    EXPECT_FALSE(Shown(shop->noCoinGroup[i]));
  }

  ASSERT_TRUE(Tap(shop->CoinBtn[1].Get()));  // compass
  EXPECT_EQ(UserInfor::Coin(), 0);
  EXPECT_EQ(UserInfor::Compass(), 1);
  EXPECT_EQ(UserInfor::Magnifier(), 2);
  EXPECT_EQ(shop->RemainText[1]->text(), "Owned: 1");
  EXPECT_EQ(menu->CoinLabel->text(), "0");
  EXPECT_TRUE(Sent("coin"));
  // 150 - 150 leaves 0, so all three tools change to the unaffordable look, not just the one
  // bought.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(Shown(shop->CoinGroup[i]));
    EXPECT_TRUE(Shown(shop->noCoinGroup[i]));
  }
  EXPECT_FALSE(OutOfCoin());

  ASSERT_TRUE(Tap(shop->CloseBtn.Get()));
  Frames(30);
  EXPECT_EQ(manager->CachedPanel<game::UIStore>("StorePanel"), nullptr);  // destroyed
  EXPECT_FALSE(menu->IsShowTopCoin);
}

TEST_F(ShopTest, OneCoinShortSpendsNothingAndGoesThroughTheOutOfCoinPopup) {
  UserInfor::SetCoin(149);
  UserInfor::SetTimeTool(0);
  game::UIStore* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(Shown(shop->noCoinGroup[2]));
  // The button still takes taps in its unaffordable look; that tap is what leads to the popup.
  ASSERT_TRUE(Tap(shop->CoinBtn[2].Get()));  // extra time
  EXPECT_EQ(UserInfor::Coin(), 149);
  EXPECT_EQ(UserInfor::TimeTool(), 0);
  Frames(30);
  EXPECT_EQ(manager->CachedPanel<game::UIStore>("StorePanel"), nullptr);
  game::UIOutOfCoin* popup = OutOfCoin();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->InfoText->text(), "you need 150 coins to buy this tool");
  EXPECT_EQ(popup->AddCoinText->text(), "+100");
  // The back key closes the popup; the shop comes back behind it.
  engine::InputDriver::KeyDown(engine::KeyCode::Escape);
  // The key stays down for one frame before its release, so the scene gets to see the press.
  Frames(1);
  engine::InputDriver::KeyUp(engine::KeyCode::Escape);
  Frames(30);
  EXPECT_FALSE(OutOfCoin());
  // Looked up again because the cache had dropped the shop while the popup was open; the earlier
  // pointer must not be reused.
  shop = manager->CachedPanel<game::UIStore>("StorePanel");
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->gameObject()->activeInHierarchy());
  EXPECT_EQ(UserInfor::Coin(), 149);
}

TEST_F(ShopTest, VideoCoinsAreLimitedPerDayUntilTheNextFourOClock) {
  UserInfor::SetCoin(0);
  // A first opening ever: the reset time becomes the next 04:00 and all three videos show.
  game::UIOutOfCoin* popup = game::ui_outofcoin();
  ASSERT_NE(popup, nullptr);
  popup->ShowUI(5000);
  Frames(20);
  EXPECT_EQ(popup->InfoText->text(), "you need 5000 \u2665 to unlock preminum maps");
  EXPECT_EQ(prefs().GetValueString("VideoLimitDay", ""), "29/12/2026 04:00:00");
  EXPECT_EQ(popup->LimitTimesText->text(), "3");
  EXPECT_TRUE(Shown(popup->AdGroup));

  // A skipped video changes no count and pays nothing.
  ASSERT_TRUE(Tap(popup->AdBtn.Get()));
  Answer(false);
  EXPECT_EQ(UserInfor::Coin(), 0);
  // 0 rather than -1: opening the popup has already written the count.
  EXPECT_EQ(Stored("VideoLimit"), 0);
  EXPECT_EQ(popup->LimitTimesText->text(), "3");

  // The stored number counts videos watched, upwards, while the label counts those left. Each pays
  // 100, so the third brings 300 coins and uses up the limit.
  for (int watched = 1; watched <= 3; ++watched) {
    ASSERT_TRUE(Tap(popup->AdBtn.Get())) << watched;
    Answer(true);
    EXPECT_EQ(UserInfor::Coin(), 100 * watched);
    EXPECT_EQ(Stored("VideoLimit"), watched);
  }
  EXPECT_TRUE(Sent("outofcoin"));
  EXPECT_FALSE(Shown(popup->AdGroup));
  EXPECT_TRUE(Shown(popup->NoAdGroup));
  ASSERT_TRUE(Tap(popup->CloseBtn.Get()));
  Frames(30);

  // Opened again before 04:00: still none; a popup opened after it offers three again.
  struct Case {
    const char* now;
    // Null means no video is offered, so there is no label to compare.
    const char* left;
  } cases[] = {{"29/12/2026 03:59:59", nullptr}, {"29/12/2026 04:00:00", "3"}};
  for (const Case& c : cases) {
    engine::Clock::Set(At(c.now));
    popup = game::ui_outofcoin();
    popup->ShowUI(5000);
    Frames(20);
    EXPECT_EQ(Shown(popup->AdGroup), c.left != nullptr) << c.now;
    if (c.left) EXPECT_EQ(popup->LimitTimesText->text(), c.left) << c.now;
    popup->CloseUI();
    Frames(30);
  }
  // Left by the second case: the count starts again and the reset moves on a day.
  EXPECT_EQ(Stored("VideoLimit"), 0);
  EXPECT_EQ(prefs().GetValueString("VideoLimitDay", ""), "30/12/2026 04:00:00");
}

TEST_F(ShopTest, AStoredResetTimeThatDoesNotReadCountsAsAbsent) {
  prefs().SetValueInt("VideoLimit", 3, false);
  // February has no 31st. Were this time honoured, the stored count of 3 would leave no videos.
  prefs().SetValueString("VideoLimitDay", "31/02/2026 04:00", false);
  // Before 04:00 the next reset falls on the same day, unlike the 10:00 start, which gives the
  // 29th.
  engine::Clock::Set(At("28/12/2026 02:30:00"));
  game::UIOutOfCoin* popup = game::ui_outofcoin();
  popup->ShowUI(100);
  Frames(20);
  EXPECT_TRUE(Shown(popup->AdGroup));
  EXPECT_EQ(popup->LimitTimesText->text(), "3");
  EXPECT_EQ(Stored("VideoLimit"), 0);
  EXPECT_EQ(prefs().GetValueString("VideoLimitDay", ""), "28/12/2026 04:00:00");
}

}  // namespace
}  // namespace testing_support
