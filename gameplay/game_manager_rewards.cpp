// The director's reward payment, ad requests and pacing, the rating prompt and the focus
// changes (the store is flushed when the app goes to the background or quits).

#include <algorithm>
#include <string>

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "engine/core/time.h"
#include "engine/data/date_time.h"
#include "engine/data/kv_store.h"
#include "foundation/game_setting_data.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/reward_item.h"
#include "foundation/table_rows_levels.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "interface/ui_ad_loading.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_game_ad.h"
#include "interface/ui_manager.h"
#include "interface/ui_rate.h"

namespace game {

namespace {

constexpr float kCounterDelay = 1.5f;
constexpr float kCounterShorter = 1.3f;
// Seconds away from the app, on the real-time clock, from which a return may bring an
// interstitial.
constexpr double kBackgroundReturn = 120;
// Finds to collect before the rating prompt may open; the value below is the quiet time in seconds
// it keeps after an interstitial.
constexpr int32_t kRateFinds = 25;
constexpr float kRateAfterAd = 35;

float Unscaled() { return static_cast<float>(engine::Time::UnscaledTime()); }

}  // namespace

// ---- rewards ----

void GameManager::GetReward(const std::vector<RewardItem>& allRewards, engine::Vec3 startPos,
                            IRewardStrip* curRewardUI, std::function<void()> onComplete,
                            const std::string& sorce, bool isdouble, bool showeffect) {
  float longest = 0;
  for (const RewardItem& item : allRewards) {
    // An entry without its item is skipped, so the rest of the list is still paid.
    if (!item.curItem) continue;
    switch (item.curItem->getItemType()) {
      case ItemType::Coin: {
        const int64_t before = UserInfor::Coin();
        // The balance is credited before any animation starts. The two readings around it only
        // give the counters their span, so a missing effect manager costs no coins.
        UserInfor::SetCoin(UserInfor::Coin() + item.rewardCount);
        const int64_t after = UserInfor::Coin();
        const engine::Vec3 from = curRewardUI ? curRewardUI->GetTypePos(ItemType::Coin) : startPos;
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayCoinFlySound();
        float t = 0;
        if (UIEffectManager* fx = UIEffectManager::Instance())
          t = fx->ShowCoinCollect(from, GetCoinTargetPos(), nullptr);
        // A burst shorter than the counter's head start rolls the counters at once.
        const float roll = std::max(0.0f, t - kCounterShorter);
        // Both counters get the same span and roll value: a flight of 2.0 gives 2.0 - 1.3 = 0.7,
        // one of 1.0 gives 0.
        if (GamePlayExists())
          DirectorHooks::Run(DirectorHooks::GamePlayUpdateCoinWithTime,
                             "UIGamePlay.UpdateCoinWithTime", before, after, roll, kCounterDelay);
        DirectorHooks::Run(DirectorHooks::MenuUpdateCoinWithTime,
                           "MenuController.UpdateCoinWithTime", before, after, roll, kCounterDelay);
        if (showeffect)
          if (UIEffectManager* fx = UIEffectManager::Instance()) fx->ShowGetCoinEffect();
        DirectorHooks::Run(DirectorHooks::OnMissionUpdate, "MissionController.OnMissionUpdate",
                           MissionType::GetCoin, item.rewardCount);
        // The callback waits for the longest flight, not for the sum: flights of 1.2 and 1.8 give
        // 1.8.
        longest = std::max(longest, t);
        break;
      }
      case ItemType::Magnifier:
      case ItemType::Compass: {
        const bool magnifier = item.curItem->getItemType() == ItemType::Magnifier;
        if (magnifier)
          UserInfor::SetMagnifier(UserInfor::Magnifier() + item.rewardCount);
        else
          UserInfor::SetCompass(UserInfor::Compass() + item.rewardCount);
        const ToolType tool = magnifier ? ToolType::Magnifier : ToolType::Compass;
        // The stored count has already changed here; the hook runs only while a level is being
        // played.
        if (currentGameState == GameState::InGame && GamePlayExists())
          DirectorHooks::Run(DirectorHooks::GamePlayCollectTools, "UIGamePlay.CollectTools", tool);
        if (FirebaseManager* fb = FirebaseManager::Instance())
          fb->RecordToolsGet(tool, sorce, isdouble);
        break;
      }
      case ItemType::AddTime:
        UserInfor::SetTimeTool(UserInfor::TimeTool() + item.rewardCount);
        break;
      default:
        break;
    }
  }
  // With no coin flight the value stays 0 and the callback runs before this method returns, so
  // callers must cope with both an immediate and a delayed call.
  if (longest > 0) {
    Tools::StartDelayShow(this, longest, [onComplete = std::move(onComplete)] {
      if (onComplete) onComplete();
    });
  } else if (onComplete) {
    onComplete();
  }
}

// One entry that is not coins, or has no item, brings the factor down to 2. A list of coins alone
// gives 5, and so does an empty list.
int32_t GameManager::GetRewardDoubleNum(const std::vector<RewardItem>& allRewards) {
  for (const RewardItem& item : allRewards)
    if (!item.curItem || item.curItem->getItemType() != ItemType::Coin) return 2;
  return 5;
}

// The level's coin icon is the target only in play and with its hook set; otherwise the menu is
// asked, with a zero vector as the default.
engine::Vec3 GameManager::GetCoinTargetPos() const {
  if (currentGameState == GameState::InGame && DirectorHooks::GamePlayCoinIconPos)
    return (*DirectorHooks::GamePlayCoinIconPos)();
  return DirectorHooks::Ask(DirectorHooks::MenuCoinIconPos, "MenuController.coinIconTrans",
                            engine::Vec3{});
}

// ---- ads ----

bool GameManager::CanShowBanner() {
  // Banners start at level 10, or earlier when the stored flag is set.
  return UserInfor::ForceShowBanner() || UserInfor::CatLevel() > 9;
}

bool GameManager::CanShowInter() {
  // Interstitials start at level 11. DirShowInterAd sets the stored flag, so after a first request
  // the level no longer holds them back.
  return UserInfor::ForceShowInter() || UserInfor::CatLevel() > 10;
}

// Tries the in-level popup, then the loading overlay, then the platform directly. True means one
// of them took over, not that an ad has been seen. With no ad ready, the callback runs at once and
// the result is false.
bool GameManager::ShowInterstitialAds(std::function<void()> OnAdFinished, bool isInGame) {
  if (!Platform::IsShowInterstitialAdsReady()) {
    if (OnAdFinished) OnAdFinished();
    return false;
  }
  UIManager* ui = UIManager::Instance();
  if (isInGame && GameSettingData::IsInGameAdPopNew) {
    if (UIGameAd* popup = ui ? ui->ui_gamead() : nullptr) {
      popup->ShowUI();
      return true;
    }
  }
  if (UIAdLoading* overlay = ui ? ui->ui_ad() : nullptr) {
    overlay->ShowInter(std::move(OnAdFinished));
    return true;
  }
  // No overlay to wait behind: ask the host now.
  const bool shown = DirShowInterAd();
  // On this direct path the callback follows the request itself and does not wait for the ad to
  // end.
  if (OnAdFinished) OnAdFinished();
  return shown;
}

bool GameManager::DirShowInterAd() {
  if (!Platform::IsShowInterstitialAdsReady()) return false;
  if (!UserInfor::ForceShowInter()) UserInfor::SetForceShowInter(true);
  // Both times restart at the request; CheckRate measures its quiet time from the second one.
  lastInterstitialTime = Unscaled();
  LastInGameAdTime = Unscaled();
  // Set before the platform call, so that a focus change caused by the ad already finds it in
  // OnApplicationFocus.
  IsShowInterstitial = true;
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordInterAd(1);
  Platform::ShowAdsInterstitial();
  return true;
}

void GameManager::ShowVideoAd(std::function<void()> OnAdCancle) {
  UIManager* ui = UIManager::Instance();
  if (UIAdLoading* overlay = ui ? ui->ui_ad() : nullptr) {
    overlay->ShowVideo(std::move(OnAdCancle));
    return;
  }
  // Without an overlay, the cancel callback runs only when no video could be started.
  if (!ShowRewardVideo() && OnAdCancle) OnAdCancle();
}

bool GameManager::ShowRewardVideo() {
  Platform* platform = Platform::Instance();
  if (!platform || !platform->IsVideoAdsReady()) return false;
  // LastInGameAdTime is left alone here, so a video does not restart the quiet time of the rating
  // prompt.
  lastInterstitialTime = Unscaled();
  IsShowVideo = true;
  platform->ShowVideoAds();
  return true;
}

// The argument is ignored: the flag drops and the level's ad timer hook runs whatever the result
// was.
void GameManager::RewardedVideoDisplayed(bool) {
  IsShowVideo = false;
  if (GamePlayExists())
    DirectorHooks::Run(DirectorHooks::GamePlayResetInterAdTime, "UIGamePlay.ResetInterAdTime");
}

void GameManager::InterstitialDisplayed() {
  IsShowInterstitial = false;
  // Replaces the time DirShowInterAd stamped at the request, so pacing counts from this later
  // moment.
  lastInterstitialTime = Unscaled();
}

// Asks for an interstitial after a long absence, unless the level is too low, the tutorial is
// running, the setting is off or an ad panel is already open.
void GameManager::CheckShowBackInterAd() {
  if (!CanShowInter()) return;
  if (DirectorHooks::Ask(DirectorHooks::IsInToturial, "UITutorial.IsInToturial", false)) return;
  if (!GameSettingData::IsShowFindCat()) return;
  UIManager* ui = UIManager::Instance();
  if (ui) {
    if (auto* popup = ui->CachedPanel<UIGameAd>("GameAdsPanel"); popup && popup->isShow) return;
    if (auto* overlay = ui->CachedPanel<UIAdLoading>("AdsPanel"); overlay && overlay->isShow)
      return;
  }
  // False keeps the in-level popup out of this path, and nothing waits for the end. The record and
  // the timer reset below follow only when a request was taken over.
  if (!ShowInterstitialAds(nullptr, false)) return;
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordInterAd(3);
  if (GamePlayExists())
    DirectorHooks::Run(DirectorHooks::GamePlayResetInterAdNew, "UIGamePlay.ResetInterAdNew", true);
}

// ---- focus ----

void GameManager::OnApplicationFocus(bool hasFocus) {
  // Measured in double: a float of the real time loses the second at a long run's scale.
  const double now = engine::Time::RealtimeSinceStartup();
  if (!hasFocus) {
    focusChangedAt_ = now;
    TempFocusTime = static_cast<float>(now);
    // Written on leaving, because the system may end a background app without another call.
    engine::KeyValueStore::Shared().Flush();
    return;
  }
  // Coming back from an ad skips the absence test, so a long ad does not bring another one.
  if (IsShowInterstitial || IsShowVideo) {
    // The app was left for an ad; the video's own end clears its flag.
    IsShowInterstitial = false;
    lastInterstitialTime = Unscaled();
  } else if (now - focusChangedAt_ >= kBackgroundReturn) {
    // Left at 1000 s and back at 1120 s gives 120, which is enough; back at 1119 s is not.
    CheckShowBackInterAd();
  }
  focusChangedAt_ = now;
  TempFocusTime = static_cast<float>(now);
}

void GameManager::OnApplicationQuit() {
  // The level record first (its own quit hook may come later), then everything to disk.
  if (LevelController* progress = LevelController::Instance()) progress->ExitLevel();
  engine::KeyValueStore::Shared().Flush();
}

// ---- rating ----

void GameManager::InitRateState() {
  // Stays false when the player has rated or the stored time is still ahead, and CheckRate then
  // returns at once.
  NeedRate = false;
  if (UserInfor::HaveRate()) return;
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const std::string stored = prefs->GetValueString(PrefsConstantVar::NextShowRate, "");
  if (stored.empty()) {
    NeedRate = true;
    prefs->SetValueInt(PrefsConstantVar::RateFindItemNum, 0, true);
    RateItemNum = 0;
    return;
  }
  auto next = engine::DateTime::ParseStored(stored);
  if (!next) {
    // Unreadable: as if never set.
    PVLog::LogWarning("Unreadable NextShowRate \"" + stored + "\"; counted as not set");
    NeedRate = true;
    prefs->SetValueInt(PrefsConstantVar::RateFindItemNum, 0, true);
    RateItemNum = 0;
    return;
  }
  // The waiting time is over, so counting goes on from the stored number instead of from 0.
  if (*next <= TimeUtil::Now()) {
    NeedRate = true;
    RateItemNum = prefs->GetValueInt(PrefsConstantVar::RateFindItemNum, 0);
  }
}

void GameManager::CheckRate(int32_t addnum) {
  if (!GamePlayExists() || !NeedRate) return;
  RateItemNum += addnum;
  // The count is kept when this or a later test fails, so the next call tries again with the finds
  // so far.
  if (RateItemNum < kRateFinds) return;
  // The value -100 stands for no ad yet and counts as exactly 35 seconds, which passes the test
  // below.
  const float sinceAd = LastInGameAdTime == -100 ? kRateAfterAd : Unscaled() - LastInGameAdTime;
  if (sinceAd < kRateAfterAd) return;
  if (!DirectorHooks::Ask(DirectorHooks::GamePlayCanShowPopRate, "UIGamePlay.CanShowPopRate",
                          false))
    return;
  const engine::DateTime now = TimeUtil::Now();
  // The next prompt is due at the coming 4 o'clock: at 02:30 that is 04:00 the same day, at 04:00
  // or later it is midnight plus 28 hours, 04:00 the next day.
  const engine::DateTime next = now.Date().AddHours(now.Hour() < 4 ? 4 : 28);
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  // Stored before the panel opens, so the waiting time holds even when there is no panel to show.
  prefs->SetValueString(PrefsConstantVar::NextShowRate, next.ToStoredString(), true);
  RateItemNum = 0;
  prefs->SetValueInt(PrefsConstantVar::RateFindItemNum, 0, true);
  UIManager* ui = UIManager::Instance();
  if (UIRate* rate = ui ? ui->ui_rate() : nullptr) rate->ShowUI(nullptr);
  // Closes CheckRate until NeedRate is set again, as InitRateState does once the stored time has
  // passed.
  NeedRate = false;
}

}  // namespace game
