/*
 * Sells one unit of a tool for coins or for a watched video, in a popup that serves a single
 * opening. ShowUI stores the tool and the callback and fills in the texts. The coin button then
 * pays at once, while the video button waits for OnVideoResult. Both ways end in AddTool and set
 * IsBuy before closing, because OnCloseUI hands IsBuy to the callback.
 */
#include "screens/ui_buy_tool.h"

#include <string>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "menu/menu_controller.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"

namespace game {

namespace {

struct ToolTexts {
  const char* titleKey;
  const char* title;
  const char* infoKey;
  const char* info;
};

// The default covers the magnifier, which is also what ShowUI puts in place of an unsupported
// tool.
ToolTexts TextsOf(ToolType tool) {
  switch (tool) {
    case ToolType::Compass:
      return {"1400004", "Compass", "1400005", "Use the Compass to find hidden items on the map"};
    case ToolType::AddTime:
      return {"1400006", "AddTime", "1400007", "Use the tool to add Time"};
    default:
      return {"1400001", "Magnifier", "1400002",
              "Use the Magnifier to find hidden items on the map"};
  }
}

void PlayButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

// Turns on the group at `shown` and turns off the others. Empty entries are skipped, and an index
// past the end leaves no group on.
void Show(const std::vector<engine::Ref<engine::CanvasGroup>>& groups, size_t shown) {
  for (size_t i = 0; i < groups.size(); ++i)
    if (engine::CanvasGroup* g = groups[i].Get()) Tools::SetGroupState(g, i == shown);
}

}  // namespace

void UIBuyTool::Start() {
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { OnClickClose(); });
  if (CoinBtn) CoinBtn->onClick.AddListener([this] { OnClickCoin(); });
  if (AdBtn) AdBtn->onClick.AddListener([this] { OnClickAd(); });
}

void UIBuyTool::ShowUI(ToolType tool, std::function<void(bool)> callback) {
  IsBuy = false;
  OnFinishedCallBack = std::move(callback);
  UIBase::ShowUI();
  // Must come before the index below: a tool value of 0 would wrap around to a huge index and
  // match no group.
  if (tool != ToolType::Magnifier && tool != ToolType::Compass && tool != ToolType::AddTime) {
    PVLog::LogError("Tool purchase opened for no tool; offering the magnifier");
    tool = ToolType::Magnifier;
  }
  curToolType = tool;
  for (const auto& label : CoinText)
    if (label) label->SetText(std::to_string(Price));
  // Exactly the price is enough: 150 coins turn on the coin group, 149 the other one.
  const bool affordable = UserInfor::Coin() >= Price;
  if (CoinGroup) Tools::SetGroupState(CoinGroup.Get(), affordable);
  if (noCoinGroup) Tools::SetGroupState(noCoinGroup.Get(), !affordable);
  const ToolTexts texts = TextsOf(tool);
  if (TitleText)
    TitleText->SetText(StrDictionary::GetDictionaryString(texts.titleKey, texts.title));
  if (InfoText) InfoText->SetText(StrDictionary::GetDictionaryString(texts.infoKey, texts.info));
  // The group lists run Magnifier, Compass, AddTime, so the enum must number them 1, 2, 3: Compass
  // at 2 gives index 1.
  const size_t index = static_cast<size_t>(tool) - 1;
  Show(AdToolsGroup, index);
  Show(ToolsGroup, index);
}

void UIBuyTool::OnClickCoin() {
  PlayButton();
  // The balance is read again here, since it may have changed after ShowUI chose the group. IsBuy
  // stops a second tap from buying twice.
  if (IsBuy || UserInfor::Coin() < Price) return;
  // Coins and the tool are written together, in one frame's store commit.
  UserInfor::SetCoin(UserInfor::Coin() - Price);
  AddTool();
  if (UIGamePlay* screen = m_gameplay()) screen->UpdateCoin();
  if (MenuController* menu = MenuController::Instance())
    menu->UpdateCoinWithTime(UserInfor::Coin(), UserInfor::Coin(), 0, 0);
  if (FirebaseManager* fb = FirebaseManager::Instance())
    fb->RecordToolsGet(curToolType, "coin", false);
  IsBuy = true;
  CloseUI();
}

void UIBuyTool::OnClickAd() {
  PlayButton();
  if (IsBuy) return;
  VideoAnswer::Show(
      video_.Arm<UIBuyTool>(this, [](UIBuyTool& p, bool finished) { p.OnVideoResult(finished); }),
      "Boosts");
}

// A finished video gives the tool and closes the popup. Otherwise IsBuy stays false and the popup
// stays open, so the player can still pay or try again.
void UIBuyTool::OnVideoResult(bool finished) {
  FirebaseManager* fb = FirebaseManager::Instance();
  if (finished) {
    AddTool();
    if (fb) fb->RecordToolsGet(curToolType, "", true);
    IsBuy = true;
    if (fb) fb->RecordVideoAd("Boosts", 2);
    CloseUI();
  } else if (fb) {
    fb->RecordVideoAd("Boosts", 3);
  }
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
}

void UIBuyTool::AddTool() {
  switch (curToolType) {
    case ToolType::Magnifier:
      UserInfor::SetMagnifier(UserInfor::Magnifier() + 1);
      break;
    case ToolType::Compass:
      UserInfor::SetCompass(UserInfor::Compass() + 1);
      break;
    case ToolType::AddTime:
      UserInfor::SetTimeTool(UserInfor::TimeTool() + 1);
      break;
    default:
      break;
  }
}

void UIBuyTool::OnClickClose() {
  PlayButton();
  CloseUI();
}

void UIBuyTool::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) OnClickClose();
}

// The video is disarmed first, so a late answer can't give a tool after the callback has reported
// the result.
void UIBuyTool::OnCloseUI() {
  video_.Disarm();
  UIBase::OnCloseUI();
  // Moved out and cleared before the call, so a repeated close can't report twice.
  std::function<void(bool)> done = std::move(OnFinishedCallBack);
  OnFinishedCallBack = nullptr;
  if (done) done(IsBuy);
  DestroyUI();
}

}  // namespace game
