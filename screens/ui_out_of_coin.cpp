/*
 * Offers coins for a rewarded video to a player who is short of them, up to a limit per refresh
 * period. Both ways of opening end in Open, which sets the texts and chooses between the offer and
 * the no-more group by the stored count. A finished video raises that count, redraws the offer and
 * pays. Closing disarms a pending video answer, then destroys the popup and runs the tool caller's
 * callback.
 */
#include "screens/ui_out_of_coin.h"

#include <string>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "engine/data/date_time.h"
#include "engine/data/format.h"
#include "foundation/config_info.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/reward_item.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "menu/menu_controller.h"

namespace game {

namespace {

// The two values belong together: the count holds only until the time stored under kVideoLimitDay,
// which is the next refresh and not the current day.
constexpr const char* kVideoLimit = "VideoLimit";
constexpr const char* kVideoLimitDay = "VideoLimitDay";

void PlayButton() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

// Used for both the label and the payment, so the two follow the same setting; 100 applies when
// none is configured.
int32_t CoinsPerVideo() { return ConfigInfo::GetInt("VideoCoinAdd", 100); }

}  // namespace

void UIOutOfCoin::Start() {
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { OnClickCloseBtn(); });
  if (AdBtn) AdBtn->onClick.AddListener([this] { OnClickAdBtn(); });
}

void UIOutOfCoin::ShowUI(int32_t price) {
  onClosed_ = nullptr;
  Open(price, "2800004", "you need {0} \u2665 to unlock preminum maps");
}

void UIOutOfCoin::ShowUIForTool(int32_t price, std::function<void()> onClosed) {
  onClosed_ = std::move(onClosed);
  Open(price, "2800005", "you need {0} coins to buy this tool");
}

void UIOutOfCoin::Open(int32_t price, const std::string& infoKey, const std::string& infoDefault) {
  UIBase::ShowUI();
  if (MenuController* menu = MenuController::Instance()) menu->SetTopCoinState(true, false);
  if (AddCoinText) AddCoinText->SetText(engine::Format("+{0}", CoinsPerVideo()));
  if (InfoText) InfoText->SetText(StrDictionary::GetDictionaryString(infoKey, infoDefault, price));
  // Has to be set before ShowOffer, which compares the count with it.
  VideoMaxTime = ConfigInfo::GetInt("VideoCoinMaxTimes", 3);
  ShowOffer(VideosToday());
}

// A missing, unreadable or expired refresh time starts a new period: the count is stored as 0 and
// the next refresh time is written. Otherwise the stored count stands.
int32_t UIOutOfCoin::VideosToday() {
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const std::string day = prefs->GetValueString(kVideoLimitDay, "");
  const auto reset = engine::DateTime::ParseStored(day);
  if (day.empty() || !reset || *reset <= TimeUtil::Now()) {
    RefreshLimitDate();
    return 0;
  }
  return prefs->GetValueInt(kVideoLimit, 0);
}

void UIOutOfCoin::RefreshLimitDate() {
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  prefs->SetValueString(kVideoLimitDay, TimeUtil::GetNextRefreshTime().ToStoredString(), false);
  prefs->SetValueInt(kVideoLimit, 0, false);
}

// With a limit of 3 and one video watched the text shows 2; at 3 watched the offer gives way to
// NoAdGroup.
void UIOutOfCoin::ShowOffer(int32_t watched) {
  const bool more = watched < VideoMaxTime;
  if (more && LimitTimesText) LimitTimesText->SetText(std::to_string(VideoMaxTime - watched));
  Tools::SetGroupState(AdGroup.Get(), more);
  Tools::SetGroupState(NoAdGroup.Get(), !more);
}

void UIOutOfCoin::OnClickAdBtn() {
  PlayButton();
  // The answer arrives later through video_, and OnCloseUI disarms it so that it does not reach a
  // closed popup.
  VideoAnswer::Show(video_.Arm<UIOutOfCoin>(
                        this, [](UIOutOfCoin& p, bool finished) { p.DoubleVideoFinish(finished); }),
                    "outofcoin");
}

void UIOutOfCoin::DoubleVideoFinish(bool IsFinish) {
  FirebaseManager* fb = FirebaseManager::Instance();
  GameManager* gm = GameManager::Instance();
  if (IsFinish) {
    if (fb) fb->RecordVideoAd("outofcoin", 2);
    // The count and the coins are written in the same call: one store commit.
    PlayerprefsManager* prefs = PlayerprefsManager::Instance();
    const int32_t watched = prefs->GetValueInt(kVideoLimit, 0) + 1;
    prefs->SetValueInt(kVideoLimit, watched, false);
    ShowOffer(watched);
    if (gm)
      gm->GetReward({RewardItem("1001", CoinsPerVideo())}, transform()->position(), nullptr,
                    nullptr, "outofcoin", false, true);
  } else if (fb) {
    fb->RecordVideoAd("outofcoin", 3);
  }
  // Reported for finished and unfinished videos alike, after any payment.
  if (gm) gm->RewardedVideoDisplayed(IsFinish);
}

void UIOutOfCoin::OnClickCloseBtn() {
  PlayButton();
  CloseUI();
}

void UIOutOfCoin::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) OnClickCloseBtn();
}

void UIOutOfCoin::OnCloseUI() {
  video_.Disarm();
  UIBase::OnCloseUI();
  if (MenuController* menu = MenuController::Instance()) menu->SetTopCoinState(false, false);
  // Taken out of the member before DestroyUI, so the callback runs from a local and needs nothing
  // from the popup.
  std::function<void()> done = std::move(onClosed_);
  onClosed_ = nullptr;
  DestroyUI();
  if (done) done();
}

}  // namespace game
