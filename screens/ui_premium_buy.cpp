/*
 * Sells one premium map and, once it is owned, launches it. ShowUI reads the map's saved record
 * and chooses between two faces, price and buy button or start button; onClickBuy moves the popup
 * from the first to the second without reopening it. The page behind the popup supplies the sale,
 * if there is one, and is told of the purchase afterwards. mapdata and curPrice, filled at
 * opening, are what the button handlers act on, so ShowUI has to come first. Closing stops the
 * countdown and destroys the panel.
 */
#include "screens/ui_premium_buy.h"

#include <cmath>
#include <string>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "foundation/config_info.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/quality_manager.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "interface/ui_manager.h"
#include "menu/map_ui_item.h"
#include "menu/menu_controller.h"
#include "menu/ui_premium.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"
#include "screens/ui_out_of_coin.h"
#include "screens/ui_store.h"

namespace game {

namespace {

void PlayButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

UIPremium* Page() {
  UIManager* manager = UIManager::Instance();
  return manager ? dynamic_cast<UIPremium*>(manager->ui_premium.Get()) : nullptr;
}

}  // namespace

UIPremiumBuy* ui_premiumbuy() {
  UIManager* manager = UIManager::Instance();
  return manager ? manager->GetPanel<UIPremiumBuy>("PremiumBuyPanel") : nullptr;
}

void InstallPremiumBuyHooks() {
  // The popup is looked up at each tap instead of being captured, because closing it destroys it.
  MapUIItem::PremiumBuyShowUI = [](std::shared_ptr<LevelData> level) {
    if (UIPremiumBuy* popup = ui_premiumbuy()) popup->ShowUI(std::move(level));
  };
}

void UIPremiumBuy::Start() {
  if (BuyBtn) BuyBtn->onClick.AddListener([this] { onClickBuy(); });
  if (StartBtn) StartBtn->onClick.AddListener([this] { onClickStart(); });
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { onClickClose(); });
}

void UIPremiumBuy::ShowUI(std::shared_ptr<LevelData> data) {
  curLevelData = std::move(data);
  isShow = true;
  UIBase::ShowUI();
  // A countdown from an earlier opening ends before NextTime is set again, so two routines never
  // write the same clock.
  StopRoutine(countdown_);
  IsShowTime = false;
  SetBuyEffect(false);
  // Tested after UIBase::ShowUI because CloseUI returns early while the object is inactive.
  if (!curLevelData) {
    PVLog::LogError("Premium purchase opened without a map");
    CloseUI();
    return;
  }
  LevelController* progress = LevelController::Instance();
  mapdata = progress ? progress->GetMapInfo(*curLevelData) : SingleMapInfo{};
  UIPremium* page = Page();
  const PremiumSaleSaveData* sale = page ? page->SaleOf(curLevelData->MapName) : nullptr;
  if (!mapdata.isUnlocked) {
    Tools::SetGroupState(TimeGroup.Get(), false);
    const int32_t price = ConfigInfo::GetInt("PremiumPrice", 5000);
    for (const auto& label : NormalPriceTexts)
      if (label) label->SetText(std::to_string(price));
    isForSale = sale != nullptr;
    if (isForSale) {
      // GetDiscountF is the share that is paid, and the result is rounded down: 0.75 of 4999 is
      // 3749.25, so the price is 3749.
      curPrice = static_cast<int32_t>(std::floor(sale->GetDiscountF() * static_cast<float>(price)));
      if (SalePriceText) SalePriceText->SetText(std::to_string(curPrice));
      if (SaleText) SaleText->SetText(sale->GetDiscountStr());
      Tools::SetGroupState(NormalGroup.Get(), false);
      Tools::SetGroupState(SaleGroup.Get(), true);
      const auto end = engine::DateTime::ParseStored(sale->TimeStr);
      // An end time that does not parse becomes the present, which leaves nothing remaining: the
      // clock stays hidden while the sale price still holds.
      NextTime = end ? *end : TimeUtil::Now();
      remainingtime = NextTime - TimeUtil::Now();
      if (remainingtime.Ticks() > 0) {
        IsShowTime = true;
        Tools::SetGroupState(TimeGroup.Get(), true);
        countdown_ = StartRoutine(Countdown());
      }
    } else {
      curPrice = price;
      Tools::SetGroupState(NormalGroup.Get(), true);
      Tools::SetGroupState(SaleGroup.Get(), false);
    }
    Tools::SetGroupState(ForSaleGroup.Get(), isForSale);
    Tools::SetGroupState(BuyGroup.Get(), true);
    Tools::SetGroupState(StartGroup.Get(), false);
  } else {
    Tools::SetGroupState(BuyGroup.Get(), false);
    Tools::SetGroupState(StartGroup.Get(), true);
    Tools::SetGroupState(ForSaleGroup.Get(), false);
    Tools::SetGroupState(TimeGroup.Get(), false);
  }
  if (MapNameText)
    ExpandMethod::SetText(
        MapNameText.Get(),
        StrDictionary::GetDictionaryString(curLevelData->mDisplayName, curLevelData->mDisplayName));
  if (mapImageUI) {
    mapImageUI->SetImageGray(false, 0);
    mapImageUI->UpdateMapImage(curLevelData->MapPic(), engine::Rect(0, 0, 1, 1), false);
  }
}

// Works out the time left from the clock on each turn, so waits that run long do not add up. The
// turn that finds the time over leaves the text alone, waits one more second and then hides the
// clock.
engine::Routine UIPremiumBuy::Countdown() {
  while (true) {
    remainingtime = NextTime - TimeUtil::Now();
    const bool over = remainingtime.Ticks() <= 0;
    if (!over && timeText) timeText->SetText(TimeUtil::GetTimerString1(remainingtime));
    co_await engine::WaitForSeconds(1.0f);
    if (over) break;
  }
  // The sale price stays shown and buyable; only the clock goes.
  IsShowTime = false;
  Tools::SetGroupState(TimeGroup.Get(), false);
}

void UIPremiumBuy::onClickBuy() {
  // The isUnlocked test is what stops a second tap from charging again, since the flag is set
  // below within the first purchase.
  if (!curLevelData || mapdata.isUnlocked || !isShow) return;
  PlayButton();
  // An exact amount is enough: 3749 coins buy a map at 3749 and leave 0.
  if (UserInfor::Coin() < curPrice) {
    if (UIOutOfCoin* popup = ui_outofcoin()) popup->ShowUI(curPrice);
    return;
  }
  // The coins and the bought mark in the same call: one store commit.
  UserInfor::SetCoin(UserInfor::Coin() - curPrice);
  if (UIGamePlay* screen = m_gameplay()) screen->UpdateCoin();
  if (MenuController* menu = MenuController::Instance()) menu->UpdateCoin();
  // Set before the save, which writes this record, and also what lets onClickStart through.
  mapdata.isUnlocked = true;
  if (LevelController* progress = LevelController::Instance())
    progress->SaveMapInfo(*curLevelData, mapdata);
  Tools::SetGroupState(BuyGroup.Get(), false);
  Tools::SetGroupState(StartGroup.Get(), true);
  Tools::SetGroupState(ForSaleGroup.Get(), false);
  StopRoutine(countdown_);
  Tools::SetGroupState(TimeGroup.Get(), false);
  if (popUpAnimator) popUpAnimator->Play("RefreshPop", 0, 0);
  SetBuyEffect(true);
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordBuyPremiumMap(curLevelData->ID);
  if (UIPremium* page = Page()) {
    page->OnBuyMap(*curLevelData);
    page->CheckDownloadLevelRes(*curLevelData);
  }
}

void UIPremiumBuy::onClickStart() {
  if (!curLevelData || !mapdata.isUnlocked || !isShow) return;
  PlayButton();
  if (GameManager* director = GameManager::Instance()) director->StartLevel(curLevelData, true);
}

void UIPremiumBuy::SetBuyEffect(bool isshow) {
  // Switching on depends on the quality setting; switching off works at any setting.
  const bool on = isshow && QualityManager::IsAntiAliasing();
  for (const auto& fx : BuyEffects) Tools::SetUIParticle(fx.Get(), on);
}

void UIPremiumBuy::onClickClose() {
  if (!isShow) return;
  PlayButton();
  CloseUI();
}

void UIPremiumBuy::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) onClickClose();
}

void UIPremiumBuy::CloseUI() {
  // A second close on a popup already hidden does nothing.
  if (!gameObject()->activeInHierarchy()) return;
  UIBase::CloseUI();
}

void UIPremiumBuy::OnCloseUI() {
  // Cleared first so that the button handlers ignore taps from here on; DestroyUI comes last
  // because the steps before it still use the panel.
  isShow = false;
  StopRoutine(countdown_);
  UIBase::OnCloseUI();
  DestroyUI();
}

}  // namespace game
