/*
 * Closes a finished level: records the win, pays coins and sends the player on to the next level,
 * home or another mode. ShowUI resets the state, prepares the reward slider for Find and Match,
 * and then hands over to one Show method per game type, which saves progress and sets the next
 * button's meaning through NextState. Rewards go through PayCoins, either after a rewarded video
 * or directly. Three flags tie it together: CanClick opens the window for taps, paid_ marks a
 * reward as taken, and videoPending_ admits a single video answer. Leaving goes through GoHome,
 * GoNext or Restart.
 */
#include "screens/ui_result.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/picture_manager.h"
#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/data/format.h"
#include "engine/world/assets.h"
#include "features/limit_mission_controller.h"
#include "features/mission_controller.h"
#include "foundation/config_info.h"
#include "foundation/expand_method.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/reward_item.h"
#include "foundation/str_dictionary.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "gameplay/map_controller.h"
#include "interface/event_trigger_listener.h"
#include "interface/ui_manager.h"
#include "menu/daily_controller.h"
#include "menu/menu_btn_item.h"
#include "menu/menu_controller.h"
#include "screens/box_offer_steps.h"
#include "screens/level_panels.h"
#include "screens/ui_time_out.h"

namespace game {

namespace {

constexpr float kRevealDelay = 2.6f;  // the continue or no-thanks control
constexpr float kUnlockDelay = 0.8f;  // the mode buttons' unlock looks
// Seconds the coin group stays up after the bonus is declined.
constexpr float kNoThanksHide = 0.1f;

void Sound(void (SoundManager::*play)()) {
  if (SoundManager* sound = SoundManager::Instance()) (sound->*play)();
}

void Show(const engine::Ref<engine::CanvasGroup>& group, bool show) {
  if (group) Tools::SetGroupState(group.Get(), show);
}

// A group still fading in, below full alpha, counts as not shown, and so does a missing one.
bool FullyShown(const engine::Ref<engine::CanvasGroup>& group) {
  return group && group->alpha >= 1.0f;
}

void Place(const engine::Ref<engine::Transform>& tra, engine::Vec3 pos) {
  if (tra) tra->SetLocalPosition(pos);
}

void Place(const engine::Ref<engine::CanvasGroup>& group, engine::Vec3 pos) {
  if (group) group->transform()->SetLocalPosition(pos);
}

// Restarts the state from its beginning; an animator that is missing or inactive is passed over.
void PlayState(const engine::Ref<engine::Animator>& animator, const char* state) {
  if (animator && animator->isActiveAndEnabled()) animator->Play(state, 0, 0);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) ExpandMethod::SetText(text.Get(), value);
}

void Report(MissionType type) {
  if (MissionController* missions = MissionController::Instance())
    missions->OnMissionUpdate(type, 1);
  else
    PVLog::LogWarning("Result: no mission controller for the mission report");
}

FirebaseManager* Analytics() { return FirebaseManager::Instance(); }

void LiftCoinCounter(bool isTop) { GamePlayCalls::SetTopCoinState(isTop); }

}  // namespace

void InstallResultHooks() {
  DirectorHooks::ShowResult = [](const LevelData* level, GameType type) {
    UIManager* ui = UIManager::Instance();
    UIResult* result = ui ? ui->GetPanel<UIResult>("ResultPanel") : nullptr;
    // Going home keeps the player from being left on a finished level with no window to leave it
    // by.
    if (!result) {
      PVLog::LogError("Result window could not be opened; going home");
      if (GameManager* gm = GameManager::Instance()) gm->BackToHome(type);
      return;
    }
    result->ShowUI(level, type);
  };
}

void UIResult::Start() {
  UIBase::Start();
  // Each handler tests this reference before use, because the panel is destroyed when it closes
  // and a late click must then do nothing.
  engine::Ref<UIResult> self(this);
  auto bind = [&](const engine::Ref<engine::Button>& button, void (UIResult::*click)()) {
    if (button)
      button->onClick.AddListener([self, click] {
        if (self) (self.Get()->*click)();
      });
  };
  bind(NextBtn, &UIResult::onClickNextBtn);
  bind(CloseBtn, &UIResult::onClickCloseBtn);
  bind(FingBtn, &UIResult::onClickFindBtn);
  bind(MatchBtn, &UIResult::onClickMatchBtn);
  bind(CoinBtn, &UIResult::onClickCoinBtn);
  bind(VideoBtn, &UIResult::OnClickVideoBtn);
  bind(NothsBtn, &UIResult::OnClickNoThsBtn);
  // The premium home button shares the next handler, which goes home whenever NextState is 0.
  bind(PremiumHomeBtn, &UIResult::onClickNextBtn);
  auto tap = [&](const engine::Ref<engine::CanvasGroup>& area, void (UIResult::*click)()) {
    if (!area) return;
    // These areas are canvas groups, not buttons, so they take clicks through a listener whose
    // single onClick is assigned, not added to.
    EventTriggerListener::Get(area->gameObject())->onClick = [self, click](engine::GameObject*) {
      if (self) (self.Get()->*click)();
    };
  };
  tap(VideoBtnGroup, &UIResult::OnClickSliderVideoBtn);
  tap(PremiumVideoBtnGroup, &UIResult::OnClickSliderVideoBtn);
  tap(ContinueTextBtnGroup, &UIResult::OnClickContinueTextBtn);
}

// ---- opening ----

void UIResult::ShowUI(const LevelData* leveldata, GameType gametype) {
  UIBase::ShowUI();
  // A copy of its own, so the window does not depend on the caller's record staying alive or
  // unchanged.
  curLevelData = leveldata ? std::make_shared<const LevelData>(*leveldata) : nullptr;
  curGameType = gametype;
  // These marks describe one result and start afresh at each opening. CanClick stays false until
  // OnFinishShowUp.
  NextState = 0;
  addCoin = 0;
  CanClick = false;
  IsWatchVideo = false;
  paid_ = videoPending_ = false;
  if (imageshiny) imageshiny->gameObject()->SetActive(false);

  // The time-out popup may still be up when the last find landed in its closing frame.
  if (UITimeOut* timeout = m_timeout(); timeout && timeout->isShow) timeout->DirCloseUI();

  Sound(&SoundManager::PlayResultSound);
  Tools::SetUIParticle(ColoredRibbonEffect.Get(), true);
  Show(CloseGroup, false);
  Show(PremiumBg, false);
  // Needs curGameType from above, and sets deltaSliderOffset, which the coin group's place below
  // is computed from.
  UpdateSliderPos();
  GameManager* gm = GameManager::Instance();
  const bool premium = gm && gm->IsInPremium;
  Show(PremiumHomeGroup, premium);
  Show(NextGroup, !premium);
  Place(CoinGroup, {0, 0, 0});
  Show(CoinGroup, false);
  Show(NoThsGroup, false);
  Show(ContinueTextBtnGroup, false);
  Show(ModeGroup,
       gametype == GameType::Find || gametype == GameType::Match || gametype == GameType::Coin);

  if (gametype == GameType::Find || gametype == GameType::Match) {
    // The level is won: its progress record and file go, its play time kept for analytics.
    if (LevelController* progress = LevelController::Instance()) {
      // Read before DelLevel, since the time belongs to the progress record being removed. No
      // record, or a negative time, gives 0.
      playTime_ = progress->curProgressData ? std::max(progress->curProgressData->AllTime, 0) : 0;
      progress->DelLevel();
    }
    SetTitle();
    // The coin group rises by half of the slider's shift: a shift of 70 puts it at 145, no shift
    // at 110.
    Place(CoinGroup, {0, deltaSliderOffset * 0.5f + 110, 0});
    InitSliderReward();
  }

  switch (gametype) {
    case GameType::Find:
      ShowFind();
      break;
    case GameType::Match:
      ShowMatch();
      break;
    case GameType::Coin:
      ShowCoin();
      break;
    case GameType::Challenge:
      ShowChallenge();
      break;
    case GameType::Daily:
      ShowDaily();
      break;
    default:
      break;
  }
  // A template without a show-up clip never sends its end: the window opens for taps in the
  // next frame instead of never.
  if (!isPlayShowAnima) {
    engine::Ref<UIResult> self(this);
    Tools::StartWaitForFrameShow(this, [self] {
      // The tests keep this from running after the window has already opened for taps or paid.
      if (self && !self->CanClick && !self->paid_) self->OnFinishShowUp();
    });
  }
}

void UIResult::UpdateSliderPos() {
  if (curGameType == GameType::Find || curGameType == GameType::Match) {
    UIManager* ui = UIManager::Instance();
    const float height = ui ? ui->RootSize().y : 1920.0f;
    // Raises the slider just enough to clear the banner, by 70 at most. At a height of 1920 the
    // free space is 960 - 780 = 180, so a banner of 200 gives a shift of 20 and a slider at -500,
    // while one of 150 gives no shift and leaves it at -520.
    const float offset = GameDefine::BannerHeight - (height * 0.5f - 520 - 260);
    deltaSliderOffset = std::clamp(offset, 0.0f, 70.0f);
    Place(SliderTra, {0, -(520 - deltaSliderOffset), 0});
  } else {
    deltaSliderOffset = 0;
    Place(SliderTra, {0, -520, 0});
  }
}

void UIResult::SetTitle() {
  GameManager* gm = GameManager::Instance();
  const bool premium = gm && gm->IsInPremium;
  Show(NormalTitle, !premium);
  Show(PremiumTitle, premium);
  // Only switched on here; ShowUI has already hidden it for a result outside premium.
  if (premium) Show(PremiumBg, true);
}

void UIResult::SetNextLabel(const std::string& key, const std::string& fallback) {
  GameManager* gm = GameManager::Instance();
  const bool premium = gm && gm->IsInPremium;
  // The premium and normal layouts each have a label of their own, and only the one in use is
  // written.
  SetText(premium ? PremiumNextText : NextText, StrDictionary::GetDictionaryString(key, fallback));
}

void UIResult::ShowCompletion(const std::string& key, const std::string& fallback,
                              const std::string& a0, int32_t a1) {
  SetText(InfoText, StrDictionary::GetDictionaryString(key, fallback, a0, a1));
}

namespace {

std::string DisplayName(const LevelData& level) {
  return StrDictionary::GetDictionaryString(level.mDisplayName, level.mDisplayName);
}

}  // namespace

// Records the win in the map's own count first, then decides whether the player's overall level
// moves. That decision sets the label and NextState together, and onClickNextBtn relies on the two
// agreeing: "Next Map" goes with 1, "Home" with 0.
void UIResult::ShowFind() {
  GameManager* gm = GameManager::Instance();
  LevelController* progress = LevelController::Instance();
  if (!gm || !progress || !curLevelData) {
    // The window still opens and can be left through the home button.
    PVLog::LogError("Result: a Find level without its map or director; nothing recorded");
    SetNextLabel("400003", "Home");
    return;
  }
  const LevelData& level = *curLevelData;
  Place(nextBtnTra, {0, -500, 0});
  Place(MidTra, {0, 325, 0});
  LiftCoinCounter(true);
  SingleMapInfo record = progress->GetMapInfo(level);
  record.FindLevel += 1;
  progress->SaveMapInfo(level, record);
  if (FirebaseManager* fb = Analytics())
    fb->RecordLevelComplete(GameType::Find, level.ID, record.FindLevel, playTime_);
  // Only the map that stands at the player's current level advances it. A premium map or a replay
  // of an earlier map raises the map's count and nothing more.
  if (!gm->IsInPremium && gm->GetLevelID(UserInfor::Level()) == level.ID) {
    UserInfor::SetLevel(UserInfor::Level() + 1);
    if (UserInfor::Level() == 2) {
      if (MenuController* menu = MenuController::Instance()) {
        // The calendar and challenge buttons open at level 2; so does the mission button.
        for (size_t slot : {size_t{3}, size_t{2}})
          if (slot < menu->BtmBtnList.size() && menu->BtmBtnList[slot])
            menu->BtmBtnList[slot]->CheckShowRedPoint();
        menu->CheckShowMissionBtn();
      }
    }
    // Tested after the increase: finishing level MaxLevel moves the player to MaxLevel + 1, where
    // no next map is offered.
    if (UserInfor::Level() > GameDefine::MaxLevel) {
      SetNextLabel("400003", "Home");
    } else {
      SetNextLabel("300005", "Next Map");
      NextState = 1;
    }
  } else {
    SetNextLabel("400003", "Home");
  }
  SetText(LvText, engine::Format("Lv.{0}", record.FindLevel));
  Show(LvGroup, true);
  ShowCompletion("400004", "Classic-{0} Completed!", DisplayName(level), record.FindLevel);
  UpdateMapImage(level.MapPic());
  gm->ClearLevelSave();
  if (LimitMissionController* limits = LimitMissionController::Instance())
    limits->ClearLimitMission(level.ID);
  // Takes the record with the new count, so the mode buttons show this win.
  UpdateGameInfo(record);
}

// Raises the map's match count but not the player's level, and leaves NextState at 0, so the next
// button leads home.
void UIResult::ShowMatch() {
  GameManager* gm = GameManager::Instance();
  LevelController* progress = LevelController::Instance();
  SetNextLabel("400003", "Home");
  if (!gm || !progress || !curLevelData) {
    PVLog::LogError("Result: a Match level without its map or director; nothing recorded");
    return;
  }
  const LevelData& level = *curLevelData;
  Place(nextBtnTra, {0, -500, 0});
  Place(MidTra, {0, 325, 0});
  LiftCoinCounter(true);
  SingleMapInfo record = progress->GetMapInfo(level);
  record.MatchLevel += 1;
  SetText(LvText, engine::Format("Lv.{0}", record.MatchLevel));
  Show(LvGroup, true);
  progress->SaveMapInfo(level, record);
  if (FirebaseManager* fb = Analytics())
    fb->RecordLevelComplete(GameType::Match, level.ID, record.MatchLevel, playTime_);
  ShowCompletion("400002", "Match-{0} Completed!", DisplayName(level), record.MatchLevel);
  gm->ClearLevelSave();
  UpdateGameInfo(record);
  UpdateMapImage(level.MapPic());
}

void UIResult::ShowCoin() {
  LevelController* progress = LevelController::Instance();
  SetNextLabel("500010", "Claim");
  if (!progress || !curLevelData) {
    PVLog::LogError("Result: a Coin level without its map; nothing recorded");
    return;
  }
  const LevelData& level = *curLevelData;
  Place(nextBtnTra, {0, -500, 0});
  Place(MidTra, {0, 275, 0});
  // Its coin level was counted when the level's start popup opened.
  const SingleMapInfo record = progress->GetMapInfo(level);
  if (FirebaseManager* fb = Analytics())
    fb->RecordLevelComplete(GameType::Coin, level.ID, record.CoinLevel, 0);
  SetText(LvText, engine::Format("Lv.{0}", record.CoinLevel));
  Show(LvGroup, true);
  MapController* map = MapController::Instance();
  // A missing map or a negative count is taken as no coins, and onClickNextBtn then goes straight
  // home.
  addCoin = map ? std::max(map->AllCoinFindCount, 0) : 0;
  if (addCoin > 0) {
    // Credited now, with the opening's records; the claim only flies them in.
    UserInfor::SetCoin(UserInfor::Coin() + addCoin);
    LiftCoinCounter(true);
  }
  SetText(CoinText, engine::Format("x{0}", addCoin));
  ShowCompletion("500009", "Bonus-{0} Completed!", DisplayName(level), record.CoinLevel);
  UpdateGameInfo(record);
  Show(CoinGroup, true);
  PlayState(BtnAnimator, "ShowNextAndCoin");
  // Find and Match get their title in ShowUI; the coin mode sets its own.
  SetTitle();
  UpdateMapImage(level.MapPic());
  Report(MissionType::FinishCoin);
}

// Sets the home label as the default, so ShowChallenge calls it before it may change the label to
// "Continue".
void UIResult::PlaceBonusLayout() {
  Place(nextBtnTra, {0, -415, 0});
  Place(MidTra, {0, 220, 0});
  Show(LvGroup, false);
  SetNextLabel("400003", "Home");
}

void UIResult::OfferBonus(const char* configKey, const char* source) {
  // The amount and the source name are stored because the video answer, which comes later, pays
  // and reports with them.
  VideoAddCoin = ConfigInfo::GetInt(configKey, 40);
  VideoSorceStr = source;
  SetText(CoinText, engine::Format("x{0}", VideoAddCoin));
  Show(CoinGroup, true);
  PlayState(BtnAnimator, "ShowCoinAndVideo");
  engine::Ref<UIResult> self(this);
  Tools::StartDelayShow(this, kRevealDelay, [self] {
    if (self) Show(self->NoThsGroup, true);
  });
}

void UIResult::ShowChallenge() {
  GameManager* gm = GameManager::Instance();
  PlaceBonusLayout();
  if (!gm || !gm->curChallengeTypeData) {
    PVLog::LogError("Result: a Challenge level without its series; nothing recorded");
    return;
  }
  LiftCoinCounter(true);
  curChallengeData = gm->curChallengeTypeData;
  const ChallengeTypeData& series = *curChallengeData;
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const std::string key = PrefsConstantVar::GetChallangeName(series.mChallengeType);
  const int32_t p = prefs->GetValueInt(key, 0);
  FirebaseManager* fb = Analytics();
  // p counts the finished levels of the series, and levels are numbered from 0, so only the first
  // unfinished one moves it. In a series of 5 with p at 3, finishing level 3 stores 4 and offers
  // "Continue"; finishing level 4 stores 5 and leads home. Replaying level 1 changes nothing and
  // is reported with false.
  if (p == gm->curChallengeLevel && p < series.mLevelCount) {
    prefs->SetValueInt(key, p + 1, true);
    if (fb) fb->RecordOtherLevelComplete(GameType::Challenge, true);
    if (p + 1 < series.mLevelCount) {
      SetNextLabel("800012", "Continue");
      NextState = 1;
    }
  } else if (fb) {
    fb->RecordOtherLevelComplete(GameType::Challenge, false);
  }
  const std::string title = StrDictionary::GetDictionaryString(series.mTitle, series.mTitle);
  // The stored level counts from 0 and the title from 1, so level 3 reads as 4.
  SetText(InfoText, StrDictionary::GetDictionaryString(
                        "700008", "{0} Completed",
                        engine::Format("{0} - {1}", title, gm->curChallengeLevel + 1)));
  OfferBonus("ChallengeResultAddCoin", "Cha_result");
  if (gm->curChallengeData) UpdateMapImage(gm->curChallengeData->MapPic());
  Report(MissionType::FinishChallenge);
}

void UIResult::ShowDaily() {
  GameManager* gm = GameManager::Instance();
  PlaceBonusLayout();
  if (!gm || !gm->curDailyData) {
    PVLog::LogError("Result: a Daily level without its calendar row; nothing recorded");
    return;
  }
  LiftCoinCounter(true);
  curDailyData = gm->curDailyData;
  // Marks the day that was played, which need not be today.
  if (DailyController* daily = DailyController::Instance())
    daily->OnFinishDaily(gm->curDay);
  else
    PVLog::LogError("Result: no calendar to mark the day finished");
  SetText(InfoText,
          StrDictionary::GetDictionaryString(
              "700008", "{0} Completed",
              StrDictionary::GetDictionaryString(curDailyData->mTitle, curDailyData->mTitle)));
  OfferBonus("DailyResultAddCoin", "Daily_result");
  UpdateMapImage(curDailyData->MapPic());
  if (FirebaseManager* fb = Analytics()) fb->RecordOtherLevelComplete(GameType::Daily, false);
  // A past day from the calendar is marked finished but does not count for the mission.
  if (gm->IsToday) Report(MissionType::FinishDaily);
}

// ---- the slider reward of Find and Match ----

void UIResult::InitSliderReward() {
  Show(ContinueTextBtnGroup, false);
  VideoSorceStr = std::string(ToString(curGameType)) + "_result";
  // Set before the slider starts, because UpdateCoinNum multiplies by it.
  BaseCoinNum = ConfigInfo::GetInt("ClassResultAddCoin", 20);
  engine::Ref<UIResult> self(this);
  DoubleNum =
      BoxOfferSteps::StartVideoSlider(this, curVideoSlider.Get(), {}, &UIResult::UpdateCoinNum);
  SetText(CoinText, engine::Format("x{0}", BaseCoinNum));
  Show(CoinGroup, true);
  GameManager* gm = GameManager::Instance();
  const bool premium = gm && gm->IsInPremium;
  Show(VideoBtnGroup, !premium);
  Show(PremiumVideoBtnGroup, premium);
  PlayState(BtnAnimator, "ShowSliderCoin");
  Tools::StartDelayShow(this, kRevealDelay, [self] {
    // A reward taken within the delay must not bring the continue control back.
    if (self && !self->paid_) Show(self->ContinueTextBtnGroup, true);
  });
}

// Receives the slider's multiplier and shows the amount a video would pay: 3 at a base of 20 reads
// 60. DoubleNum keeps it for the payment.
void UIResult::UpdateCoinNum(int32_t num) {
  DoubleNum = num;
  const std::string amount = engine::Format("{0}", num * BaseCoinNum);
  SetText(DoubleCoinText, amount);
  SetText(PreDoubleCoinText, amount);
}

void UIResult::OnClickSliderVideoBtn() {
  if (!CanClick || paid_) return;
  // Stopped before the video is asked for, so the multiplier paid later is the one that was on
  // show at the tap.
  if (curVideoSlider) curVideoSlider->StopAnima();
  Sound(&SoundManager::PlayButtonSound);
  // CanClick is left true while the video runs, since TakeVideoAnswer requires it before it allows
  // payment.
  AskVideo(&UIResult::DoubleSliderVideoFinish);
}

// Registers the answer before asking for the video, so an answer that comes at once finds its
// handler. If the window is gone by then, nothing is paid, but the director is still told that the
// video ended. The numbers given to RecordVideoAd follow the offer: 1 when asked, 2 when paid, 3
// when not finished.
void UIResult::AskVideo(void (UIResult::*answer)(bool)) {
  engine::Ref<UIResult> self(this);
  videoPending_ = true;
  if (Platform* platform = Platform::Instance()) {
    platform->OnVideoAdsFinished = [self, answer](bool finished) {
      if (self) {
        (self.Get()->*answer)(finished);
        return;
      }
      PVLog::LogWarning("Result: a video answer for a closed result pays nothing");
      if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
    };
  }
  if (FirebaseManager* fb = Analytics()) fb->RecordVideoAd(VideoSorceStr, 1);
  if (GameManager* gm = GameManager::Instance()) gm->ShowVideoAd(nullptr);
}

// Handles an answer that may not pay: a finished one is only logged, while an unfinished one gives
// the taps back and is recorded.
void UIResult::UnpaidAnswer(bool finished) {
  if (finished) {
    PVLog::LogWarning("Result: a late or second video answer pays nothing");
    return;
  }
  // Skipped: the offers are back, unless the reward was taken meanwhile.
  if (!paid_) CanClick = true;
  if (FirebaseManager* fb = Analytics()) fb->RecordVideoAd(VideoSorceStr, 3);
}

// Uses up the pending mark whatever the outcome, so a second answer to the same request gets
// false. It must be called once per answer, before CanClick or paid_ is changed.
bool UIResult::TakeVideoAnswer() {
  const bool pending = videoPending_;
  videoPending_ = false;
  return pending && CanClick && !paid_;
}

void UIResult::DoubleSliderVideoFinish(bool finished) {
  const bool mayPay = TakeVideoAnswer();
  FirebaseManager* fb = Analytics();
  if (finished && mayPay) {
    // Taps stay off through the count-up and the coins' flight, until AfterSliderReward turns them
    // on.
    CanClick = false;
    IsWatchVideo = true;
    LiftCoinCounter(true);
    // Fixed at this point and handed to the callback by value: 3 times 20 pays 60 whatever happens
    // to DoubleNum afterwards.
    const int32_t coins = DoubleNum * BaseCoinNum;
    engine::Ref<UIResult> self(this);
    // Taken now: an answer or a tap during the count-up finds the reward gone.
    paid_ = true;
    ShowAddCoin([self, coins] {
      if (!self) return;
      self->PayCoins(coins, self->VideoSorceStr, [self] {
        if (self) self->AfterSliderReward();
      });
      Show(self->CoinGroup, false);
    });
    if (fb) fb->RecordVideoAd(VideoSorceStr, 2);
  } else {
    UnpaidAnswer(finished);
  }
  // Called for both outcomes, after the payment has been decided.
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
}

void UIResult::ShowAddCoin(std::function<void()> completion) {
  BoxOfferSteps::CountUpCoins(this, CoinText, BaseCoinNum, DoubleNum, std::move(completion));
}

void UIResult::OnClickContinueTextBtn() {
  if (!CanClick || paid_) return;
  if (curVideoSlider) curVideoSlider->StopAnima();
  // Both marks are set before paying, so a second tap, or a video answer that arrives during the
  // flight, finds the reward taken.
  CanClick = false;
  paid_ = true;
  Sound(&SoundManager::PlayButtonSound);
  IsWatchVideo = false;
  LiftCoinCounter(true);
  engine::Ref<UIResult> self(this);
  PayCoins(BaseCoinNum, VideoSorceStr, [self] {
    if (self) self->AfterSliderReward();
  });
  Show(CoinGroup, false);
}

// Both ways of taking the slider reward end here once the coins have landed. It swaps the reward
// controls for the next button and lets the player leave.
void UIResult::AfterSliderReward() {
  LiftCoinCounter(false);
  // With NextState at 1 the next button starts another level, so a separate way home is needed; at
  // 0 the next button itself goes home.
  if (NextState == 1) Show(CloseGroup, true);
  Show(ContinueTextBtnGroup, false);
  PlayState(BtnAnimator, "ShowSliderCoinToNext");
  engine::Ref<UIResult> self(this);
  // Waits for the switch to the mode buttons before playing their unlock effects.
  Tools::StartDelayShow(this, kUnlockDelay, [self] {
    if (self) self->CheckShowGameEffect();
  });
  CanClick = true;
}

void UIResult::PayCoins(int32_t count, const std::string& source, std::function<void()> onLanded) {
  GameManager* gm = GameManager::Instance();
  if (!gm) {
    PVLog::LogError("Result: no game director to pay the coins");
    // Nothing is paid here, but the callback still runs, because it is what turns taps back on or
    // leaves the window.
    if (onLanded) onLanded();
    return;
  }
  // The coins start from the coin group, or from the origin if the template has none.
  const engine::Vec3 from = CoinGroup ? CoinGroup->transform()->position() : engine::Vec3{};
  gm->GetReward({RewardItem("1001", count)}, from, nullptr, std::move(onLanded), source, false,
                true);
}

// ---- the bonus of Challenge and Daily ----

void UIResult::OnClickVideoBtn() {
  // CanClick is left on here too, for the same check in TakeVideoAnswer.
  if (!CanClick || paid_) return;
  Sound(&SoundManager::PlayButtonSound);
  AskVideo(&UIResult::DoubleVideoFinish);
}

// Works like the slider's answer but pays the fixed VideoAddCoin at once, with no count-up, and
// goes on through ToNextStep when the coins have landed.
void UIResult::DoubleVideoFinish(bool finished) {
  const bool mayPay = TakeVideoAnswer();
  FirebaseManager* fb = Analytics();
  if (finished && mayPay) {
    // Blocks leaving while the coins are in flight; the landing callback lifts it.
    CanClick = false;
    IsWatchVideo = true;
    LiftCoinCounter(true);
    Show(CoinGroup, false);
    paid_ = true;
    engine::Ref<UIResult> self(this);
    PayCoins(VideoAddCoin, VideoSorceStr, [self] {
      if (!self) return;
      LiftCoinCounter(false);
      self->ToNextStep();
      self->CanClick = true;
    });
    if (fb) fb->RecordVideoAd(VideoSorceStr, 2);
  } else {
    UnpaidAnswer(finished);
  }
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(finished);
}

void UIResult::OnClickNoThsBtn() {
  if (!CanClick) return;
  // Tells the leaving steps that no video was watched, so an interstitial may be shown.
  IsWatchVideo = false;
  // A video still playing is declined with the bonus: its answer pays nothing.
  videoPending_ = false;
  LiftCoinCounter(false);
  ToNextStep();
  Show(NoThsGroup, false);
  engine::Ref<UIResult> self(this);
  Tools::StartDelayShow(this, kNoThanksHide, [self] {
    if (self) Show(self->CoinGroup, false);
  });
}

void UIResult::ToNextStep() {
  if (NextState == 1) Show(CloseGroup, true);
  PlayState(BtnAnimator, "ChangeToNext");
}

// ---- leaving ----

bool UIResult::TakeClick() {
  if (!CanClick) return false;
  // The first tap to leave wins: with CanClick off, a second tap on this or another button is
  // dropped while the window closes or an ad plays.
  CanClick = false;
  Sound(&SoundManager::PlayButtonSound);
  return true;
}

// Leaves at once, or passes the same step to the interstitial as its continuation. The mode is
// copied because the window may be gone when that runs; going home still happens then, and only
// the closing is skipped.
void UIResult::GoHome(bool interstitial) {
  GameManager* gm = GameManager::Instance();
  engine::Ref<UIResult> self(this);
  const GameType mode = curGameType;
  auto home = [self, mode] {
    if (GameManager* director = GameManager::Instance()) director->BackToHome(mode);
    if (self) self->CloseUI();
  };
  if (interstitial && gm)
    gm->ShowInterstitialAds(home, false);
  else
    home();
}

void UIResult::GoNext(bool interstitial) {
  GameManager* gm = GameManager::Instance();
  engine::Ref<UIResult> self(this);
  // The director is looked up again when this runs, which may be after an ad.
  auto next = [self] {
    if (GameManager* director = GameManager::Instance()) director->StartGameNextLevel();
    if (self) self->CloseUI();
  };
  if (interstitial && gm)
    gm->ShowInterstitialAds(next, false);
  else
    next();
}

void UIResult::Restart(GameType mode) {
  if (GameManager* gm = GameManager::Instance()) gm->ReStartGameCurLevel(mode, false, false);
  CloseUI();
}

// Where the tap leads depends on the mode and NextState. With NextState 1, Challenge and Find
// start the next level; otherwise Challenge, Daily, Find and Match go home. Challenge and Daily
// show an interstitial unless a bonus video was watched, and Find and Match show none. Coin first
// flies in what was found, then goes home with an interstitial.
void UIResult::onClickNextBtn() {
  if (!TakeClick()) return;
  const bool bonusMode = curGameType == GameType::Challenge || curGameType == GameType::Daily;
  if (NextState == 1) {
    if (curGameType == GameType::Challenge) {
      GoNext(!IsWatchVideo);
      return;
    }
    if (curGameType == GameType::Find) {
      GoNext(false);
      return;
    }
  }
  if (bonusMode) {
    GoHome(!IsWatchVideo);
    return;
  }
  if (curGameType == GameType::Coin) {
    // With nothing found, or the coins already flown in, there is no payment to wait for.
    if (addCoin <= 0 || paid_) {
      GoHome(true);
      return;
    }
    // The coins credited at opening are taken off and paid again as they fly in: one call,
    // so the counter never holds them twice.
    Show(CoinGroup, false);
    paid_ = true;
    // Following the example of 112 coins with 12 found: the store drops to 100 and PayCoins brings
    // it back to 112.
    UserInfor::SetCoin(UserInfor::Coin() - addCoin);
    engine::Ref<UIResult> self(this);
    // Leaves only after the coins have landed. CanClick stays false until then, so the claim
    // cannot be repeated.
    PayCoins(addCoin, "", [self] {
      LiftCoinCounter(false);
      if (self) self->GoHome(true);
    });
    return;
  }
  GoHome(false);
}

void UIResult::onClickCloseBtn() {
  if (!TakeClick()) return;
  // Only a Challenge without a watched video shows an interstitial on this way out.
  GoHome(curGameType == GameType::Challenge && !IsWatchVideo);
}

void UIResult::onClickFindBtn() {
  if (!TakeClick()) return;
  Restart(GameType::Find);
}

void UIResult::onClickMatchBtn() {
  if (!TakeClick()) return;
  Restart(GameType::Match);
}

void UIResult::onClickCoinBtn() {
  if (!CanClick) return;
  // The info panel opens over this window, which stays, so CanClick is not used up on this branch.
  if (NoCoinPlay) {
    Sound(&SoundManager::PlayButtonSound);
    if (UIManager* ui = UIManager::Instance())
      if (UIBase* info = ui->GetPanel<UIBase>("CoinInfoPanel")) info->ShowUI();
    return;
  }
  CanClick = false;
  Sound(&SoundManager::PlayButtonSound);
  Restart(GameType::Coin);
}

void UIResult::ClickSystemBackBtn() {
  if (!CanClick) return;
  UIBase::ClickSystemBackBtn();
  if (FullyShown(CoinGroup)) return;  // a reward is still waiting
  // The back key follows what is on show: the close button if it is up, otherwise the next button,
  // with the same rules as a tap.
  if (FullyShown(CloseGroup))
    onClickCloseBtn();
  else
    onClickNextBtn();
}

// ---- mode buttons ----

void UIResult::UpdateGameInfo(const SingleMapInfo& record) {
  // Kept for CheckShowGameEffect, which runs later and compares the same counts.
  MapInfo = record;
  SetText(FindLevelText, std::to_string(record.FindLevel));
  SetText(MatchLevelText, std::to_string(record.MatchLevel));
  SetText(CoinLevelText, std::to_string(record.CoinLevel));
  // A coin level is open while both other counts are above the coin count. Find 2, Match 1, Coin 1
  // is closed; Find 3, Match 2, Coin 1 is open. Find 2, Match 2, Coin 1 has just opened: it is
  // playable, but keeps the closed look until CheckShowGameEffect plays the unlock.
  if (record.CoinLevel < record.FindLevel && record.CoinLevel < record.MatchLevel) {
    NoCoinPlay = false;
    const bool justOpened =
        record.FindLevel == record.CoinLevel + 1 && record.MatchLevel == record.FindLevel;
    PlayState(CoinAnima, justOpened ? "NoCoin" : "Coin");
  } else {
    PlayState(CoinAnima, "NoCoin");
    NoCoinPlay = true;
  }
  // After the very first Find win the match button likewise starts in the closed look and is
  // opened by the later effect.
  PlayState(MatchAnima, record.FindLevel == 1 && record.MatchLevel == 0 ? "NoCoin" : "Coin");
}

// Repeats the just-opened tests of UpdateGameInfo, so an unlock is played only on a button that
// was left in the closed look. The two sets of conditions have to change together.
void UIResult::CheckShowGameEffect() {
  const SingleMapInfo& r = MapInfo;
  if (r.FindLevel == r.CoinLevel + 1 && r.MatchLevel == r.CoinLevel + 1)
    PlayState(CoinAnima, "PlayToCoin");
  if (r.FindLevel == 1 && r.MatchLevel == 0) PlayState(MatchAnima, "PlayToCoin");
}

// ---- map picture and shine ----

void UIResult::UpdateMapImage(const std::string& picname) {
  needShowShiny = false;
  // Hidden until the texture arrives, so an earlier picture is not shown for this map.
  Show(MapPicGroup, false);
  PictureManager* pictures = PictureManager::Instance();
  if (!pictures) return;
  engine::Ref<UIResult> self(this);
  pictures->LoadMapTexture(picname,
                           [self](PictureManager::TexturePtr tex, const std::string& name) {
                             if (!tex || !self || !self->MapImage) return;
                             // The image is set by name, so the texture needs one and must be the
                             // one registered under it; another texture held under that name is
                             // replaced first.
                             if (tex->name.empty()) tex->name = name;
                             if (engine::Assets::Textures().Find(tex->name) != tex)
                               engine::Assets::Textures().Register(tex);
                             self->MapImage->SetTexture(tex->name);
                             Show(self->MapPicGroup, true);
                             // The window finished opening before the picture came, so the shine
                             // put off in OnFinishShowUp is played now.
                             if (self->needShowShiny) self->PlayShine();
                           });
}

void UIResult::PlayShine() {
  if (!imageshiny) return;
  imageshiny->gameObject()->SetActive(true);
  imageshiny->Play("Shine", 0, 0);
}

void UIResult::OnFinishShowUp() {
  UIBase::OnFinishShowUp();
  // The shine needs both the picture and the end of the opening, in either order. If the picture
  // is already up it plays here; otherwise the flag leaves it to the loader's callback.
  if (!FullyShown(MapPicGroup))
    needShowShiny = true;
  else
    PlayShine();
  CanClick = true;
}

void UIResult::OnCloseUI() {
  UIBase::OnCloseUI();
  // A video still running when the window closes has lost its claim to pay.
  videoPending_ = false;
  // Tweens tied to this window are ended before DestroyUI removes what they work on.
  engine::Tweens::Kill(this);
  DestroyUI();
}

}  // namespace game
