/*
 * Runs the coin shop: InstallShopHooks gives the menu its way in, ShowUI shows prices and counts,
 * and the tool buttons end in Buy. A purchase changes the profile first and then refreshes the
 * level screen, the menu counter and the shop itself. When coins are short, Buy only sets
 * outOfCoinOnClose_ and closes; OnCloseUI then opens the out-of-coin popup, whose callback opens a
 * shop again.
 */
#include "screens/ui_store.h"

#include <string>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "foundation/quality_manager.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "interface/ui_manager.h"
#include "menu/menu_controller.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"
#include "screens/ui_out_of_coin.h"

namespace game {

namespace {

void PlayButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

// Gives null when there is no UIManager, so callers test the panel before using it.
template <class T>
T* Make(const char* name) {
  UIManager* manager = UIManager::Instance();
  return manager ? manager->GetPanel<T>(name) : nullptr;
}

}  // namespace

UIStore* ui_store() { return Make<UIStore>("StorePanel"); }
UIOutOfCoin* ui_outofcoin() { return Make<UIOutOfCoin>("OutOfCoinPanel"); }

void InstallShopHooks() {
  MenuController::OpenStore = [] {
    if (UIStore* shop = ui_store()) shop->ShowUI();
  };
}

void UIStore::Start() {
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { OnClickCloseBtn(); });
  // The order follows the template's button slots: magnifier, compass, extra time. Buy and
  // UpdateInfo rely on the same slot numbers 0, 1 and 2.
  void (UIStore::*actions[])() = {&UIStore::OnClickMagBtn, &UIStore::OnClickComBtn,
                                  &UIStore::OnClickTimeBtn};
  for (size_t i = 0; i < CoinBtn.size() && i < 3; ++i)
    if (CoinBtn[i]) CoinBtn[i]->onClick.AddListener([this, a = actions[i]] { (this->*a)(); });
}

void UIStore::ShowUI() {
  outOfCoinOnClose_ = false;
  UIBase::ShowUI();
  if (MenuController* menu = MenuController::Instance()) menu->SetTopCoinState(true, true);
  for (const auto& label : CoinText)
    if (label) label->SetText(std::to_string(Price));
  for (const auto& fx : BuyEffects) Tools::SetUIParticle(fx.Get(), false);
  UpdateInfo();
}

void UIStore::UpdateInfo() {
  // Exactly the price is enough: 150 coins show the affordable look and 149 the other. Buy tests
  // the same limit, so look and outcome agree.
  const bool affordable = UserInfor::Coin() >= Price;
  for (const auto& g : CoinGroup) Tools::SetGroupState(g.Get(), affordable);
  for (const auto& g : noCoinGroup) Tools::SetGroupState(g.Get(), !affordable);
  const std::string owned = StrDictionary::GetDictionaryString("2200002", "2200002");
  const int32_t counts[] = {UserInfor::Magnifier(), UserInfor::Compass(), UserInfor::TimeTool()};
  for (size_t i = 0; i < RemainText.size() && i < 3; ++i)
    if (RemainText[i]) RemainText[i]->SetText(owned + std::to_string(counts[i]));
}

void UIStore::Buy(ToolType tool) {
  PlayButton();
  // Once a purchase has failed the shop is on its way out, and further presses during the close
  // must neither spend coins nor start a second close.
  if (outOfCoinOnClose_ || CloseFinished()) return;
  if (UserInfor::Coin() < Price) {
    // Nothing is spent; the out-of-coin popup opens once the shop has closed.
    outOfCoinOnClose_ = true;
    CloseUI();
    return;
  }
  // Coins and the tool are written in the same call: one store commit.
  UserInfor::SetCoin(UserInfor::Coin() - Price);
  size_t slot = 0;
  switch (tool) {
    case ToolType::Magnifier:
      UserInfor::SetMagnifier(UserInfor::Magnifier() + 1);
      break;
    case ToolType::Compass:
      UserInfor::SetCompass(UserInfor::Compass() + 1);
      slot = 1;
      break;
    default:
      UserInfor::SetTimeTool(UserInfor::TimeTool() + 1);
      slot = 2;
      break;
  }
  if (UIGamePlay* screen = m_gameplay()) screen->UpdateCoin();
  if (MenuController* menu = MenuController::Instance()) menu->UpdateCoin();
  if (QualityManager::WillShowFx() && slot < BuyEffects.size())
    Tools::SetUIParticle(BuyEffects[slot].Get(), true);
  // Runs after the coins are written, so a purchase that leaves fewer than 150 turns the slots to
  // the not-affordable look.
  UpdateInfo();
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordToolsGet(tool, "coin", false);
}

void UIStore::OnClickCloseBtn() {
  PlayButton();
  CloseUI();
}

void UIStore::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) OnClickCloseBtn();
}

void UIStore::OnCloseUI() {
  UIBase::OnCloseUI();
  if (MenuController* menu = MenuController::Instance()) menu->SetTopCoinState(false, true);
  // DestroyUI takes this object down, so the flag is copied first and nothing after that call may
  // touch a member.
  const bool outOfCoin = outOfCoinOnClose_;
  DestroyUI();
  if (!outOfCoin) return;
  if (UIOutOfCoin* popup = ui_outofcoin())
    popup->ShowUIForTool(Price, [] {
      if (UIStore* shop = ui_store()) shop->ShowUI();
    });
}

}  // namespace game
