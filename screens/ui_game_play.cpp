#include "screens/ui_game_play.h"

#include <algorithm>
#include <cmath>

#include "content/sound_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/time.h"
#include "engine/data/format.h"
#include "foundation/data_manager.h"
#include "foundation/game_setting_data.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"
#include "interface/game_hooks.h"
#include "interface/ui_manager.h"

namespace game {

namespace {

void SetText(engine::Text* t, const std::string& s) {
  if (t) t->SetText(s);
}
void SetFill(engine::Image* img, float v) {
  if (img) img->SetFillAmount(v);
}
void SetColor(engine::Image* img, engine::Color c) {
  if (img) img->SetColor(c);
}
void Group(engine::CanvasGroup* g, bool show) {
  if (g) Tools::SetGroupState(g, show);
}
// A share that stays 0 when there is nothing to divide by, so no NaN reaches a fill.
float Share(float part, float whole) { return whole > 0 ? part / whole : 0.0f; }

std::string Localized(const std::string& key) {
  return StrDictionary::GetDictionaryString(key, key);
}

}  // namespace

void UIGamePlay::Start() {
  UIBase::Start();
  if (HomeBtn) HomeBtn->onClick.AddListener([this] { ClickHome(); });
  if (SettingBtn) SettingBtn->onClick.AddListener([this] { ClickSetting(); });
  if (FolderBtn) FolderBtn->onClick.AddListener([this] { ClickFolder(); });
  if (TimeTra) TimelocalPos = TimeTra->localPosition();
  if (RightLimitTimeTra) RightLimitTimelocalPos = RightLimitTimeTra->localPosition();
}

void UIGamePlay::ShowUI() {
  UIBase::ShowUI();
  GameManager* gm = GameManager::Instance();
  MapController* map = MapController::Instance();
  mode = gm ? gm->curGameType : GameType::None;

  isInFolder = IsTimeShake = isMagnifierNoLimit = false;
  const bool findOrMatch = mode == GameType::Find || mode == GameType::Match;
  isCalAdTime = false;
  AdTime = AdBufferTime = LastAdTime = 0;
  AdDelayShow = false;
  isNewAdRule = findOrMatch;
  isNewAdRule2 = findOrMatch && *GameSettingData::IsNewAdRule;

  curItemNameList = map ? map->SortItemNameList : std::vector<std::string>{};
  AllItemNameCount = static_cast<int32_t>(curItemNameList.size());
  TempTypeFindDic = map ? map->AllTypeFindDic : std::map<std::string, int32_t>{};
  AllCount = map ? map->AllCount : 0;

  IsShowLimitTime = IsCalUsedTime = isInTutorial = IsShowUsedTime = isShowBoxReward = false;
  mTotalUsedTime = 0;
  TotalLimitTime = mTotalLimitTime = 0;
  TotalSliderTime = tempLimitTime = 0;
  StarUpdateTime = -1;
  isFirstMiss = true;
  CoinCounting = false;

  for (auto* g :
       {CoinGroup.Get(), FolderGroup.Get(), MagnifierCountGroup.Get(), BottomInfoGroup.Get()})
    Group(g, true);
  for (auto* g : {levelsGroup.Get(), StarGroup.Get(), RightTimeGroup.Get(),
                  RightLimitTimeGroup.Get(), OtherCoinGroup.Get(), MatchGroup.Get(),
                  LifeGroup.Get(), smallInfoGroup.Get(), TopCountGroup.Get()})
    Group(g, false);
  Group(HomeGroup.Get(), mode != GameType::LimitMission);
  Group(BackGroup.Get(), mode == GameType::LimitMission);

  SetModeTitle();
  switch (mode) {
    case GameType::Find:
      Group(ItemsGroup.Get(), true);
      Group(TimeGroup.Get(), false);
      break;
    case GameType::Match:
      Group(ItemsGroup.Get(), true);
      Group(MatchGroup.Get(), true);
      UpdateMatchInfo(0);
      Group(TimeGroup.Get(), false);
      break;
    case GameType::Coin:
      Group(ItemsGroup.Get(), false);
      AllCount = map ? map->AllCoinCount : 0;
      StartCountdown(map && map->curMapLevelData ? map->curMapLevelData->limitTime : 0);
      break;
    case GameType::Event: {
      Group(ItemsGroup.Get(), true);
      Group(levelsGroup.Get(), true);
      Group(StarGroup.Get(), true);
      Group(RightTimeGroup.Get(), true);
      Group(TimeGroup.Get(), false);
      IsShowUsedTime = true;
      if (EventInfoHook) {
        EventInfo info = (*EventInfoHook)();
        curSubLevel = info.subLevel;
        mTotalUsedTime = info.usedTime;
      }
      updateUsedTime(true);
      UpdateStarInfo();
      break;
    }
    case GameType::Challenge:
    case GameType::LimitMission:
      Group(ItemsGroup.Get(), false);
      StartCountdown(map ? map->limitTime : 0);
      break;
    case GameType::Daily: {
      const bool gray = gm && gm->IsGrayMap;
      Group(ItemsGroup.Get(), gray);
      Group(RightLimitTimeGroup.Get(), gray);
      Group(TimeGroup.Get(), !gray);
      StartCountdown(map ? map->limitTime : 0);
      break;
    }
    case GameType::FindCat:
      for (auto* g : {CoinGroup.Get(), ItemsGroup.Get(), TimeGroup.Get(), CompassBtnGroup.Get()})
        Group(g, false);
      Group(LifeGroup.Get(), true);
      Group(TopCountGroup.Get(), true);
      Group(FolderGroup.Get(), false);
      Group(BottomInfoGroup.Get(), false);
      isInFolder = true;
      curLife = GameDefine::MaxLife;
      SetText(LifeText.Get(), std::to_string(curLife));
      break;
    default:
      break;
  }

  UpdateAllCount();
  if (map && (mode == GameType::Find || mode == GameType::Match || mode == GameType::Event ||
              (gm && gm->IsGrayMap))) {
    const auto& done = map->FinishedItemNames;
    std::erase_if(curItemNameList, [&](const std::string& n) {
      return std::find(done.begin(), done.end(), n) != done.end();
    });
  }
  UpdateCoin();
  InstallHooks(true);
}

void UIGamePlay::OnCloseUI() {
  InstallHooks(false);
  SetTimeShake(false);
  UIBase::OnCloseUI();
}

void UIGamePlay::InstallHooks(bool on) {
  if (!on) {
    DirectorHooks::GamePlayStartPlay = nullptr;
    DirectorHooks::GamePlayTotalUsedTime = nullptr;
    DirectorHooks::GamePlayUpdateCoinWithTime = nullptr;
    DirectorHooks::GamePlayResetInterAdTime = nullptr;
    DirectorHooks::GamePlayResetInterAdNew = nullptr;
    DirectorHooks::GamePlayCanShowPopRate = nullptr;
    DirectorHooks::GamePlayCoinIconPos = nullptr;
    GameHooks::SetPauseState = nullptr;
    CameraController::BottomUIHeighHook = nullptr;
    MapLinks::LevelScreen->SetPauseState = nullptr;
    MapLinks::LevelScreen->UpdateMatchInfo = nullptr;
    MapLinks::LevelScreen->CanShowPopMissingFinish = nullptr;
    return;
  }
  // Weak reference: a late call after the panel is gone does nothing.
  engine::Ref<UIGamePlay> self(this);
  DirectorHooks::GamePlayStartPlay = [self] {
    if (self) self->StartPlay();
  };
  DirectorHooks::GamePlayTotalUsedTime = [self] { return self ? self->TotalUsedTime() : 0.0f; };
  DirectorHooks::GamePlayUpdateCoinWithTime = [self](int64_t a, int64_t b, float t, float d) {
    if (self) self->UpdateCoinWithTime(a, b, t, d);
  };
  DirectorHooks::GamePlayResetInterAdTime = [self] {
    if (self) self->ResetInterAdTime();
  };
  DirectorHooks::GamePlayResetInterAdNew = [self](bool timed) {
    if (self) self->ResetInterAdNew(timed);
  };
  DirectorHooks::GamePlayCanShowPopRate = [self] { return self && self->CanShowPopRate(); };
  DirectorHooks::GamePlayCoinIconPos = [self] {
    return self && self->coinIconTrans ? self->coinIconTrans->position() : engine::Vec3{};
  };
  GameHooks::SetPauseState = [self](bool p) {
    if (self) self->SetPauseState(p);
  };
  CameraController::BottomUIHeighHook = [self] { return self ? self->BottomUIHeigh : 340.0f; };
  MapLinks::LevelScreen->SetPauseState = [self](bool p) {
    if (self) self->SetPauseState(p);
  };
  MapLinks::LevelScreen->UpdateMatchInfo = [self](int32_t n) {
    if (self) self->UpdateMatchInfo(n);
  };
  MapLinks::LevelScreen->CanShowPopMissingFinish = [self] {
    return self && self->CanShowPopMissingFinish();
  };
}

void UIGamePlay::SetModeTitle() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !NameLabel) return;
  auto displayName = [&](const std::shared_ptr<LevelData>& level) {
    if (!level) {
      PVLog::LogInfo("Level screen title: no level record");
      return std::string();
    }
    return Localized(level->mDisplayName);
  };
  std::string title;
  switch (mode) {
    case GameType::Find:
      title = displayName(gm->curLevelData);
      break;
    case GameType::Match:
      title = engine::Format("<color=#5c9fd7>{0}</color>-{1}", Localized("200002"),
                             displayName(gm->curLevelData));
      break;
    case GameType::Coin:
      title = engine::Format("<color=#5fc86a>{0}</color>-{1}", Localized("200003"),
                             displayName(gm->curLevelData));
      break;
    case GameType::Event: {
      std::string name;
      if (EventInfoHook && (*EventInfoHook)().event)
        name = Localized((*EventInfoHook)().event->mTitle);
      else
        PVLog::LogInfo("Level screen title: no event record");
      title =
          engine::Format("<color=#9562e4>{0}</color>-{1}", name,
                         StrDictionary::GetDictionaryString("700007", "700007", curSubLevel + 1));
      break;
    }
    case GameType::Challenge: {
      std::string name;
      if (gm->curChallengeTypeData)
        name = Localized(gm->curChallengeTypeData->mTitle);
      else
        PVLog::LogInfo("Level screen title: no challenge record");
      title = engine::Format("<color=#6868B5>{0} - {1}</color>", name, gm->curChallengeLevel + 1);
      break;
    }
    case GameType::Daily: {
      std::string name;
      if (gm->curDailyData)
        name = Localized(gm->curDailyData->mTitle);
      else
        PVLog::LogInfo("Level screen title: no daily record");
      title = engine::Format("<color=#6868B5>{0}</color>", name);
      break;
    }
    case GameType::LimitMission: {
      std::string level, find;
      if (const auto& m = gm->curLimitMissionData) {
        level = displayName(DataManager::GetLevelDataByID(m->Group));
        find = Localized(m->mFindName);
      } else {
        PVLog::LogInfo("Level screen title: no limit mission record");
      }
      title = engine::Format("<color=#6868B5>{0} - {1}</color>", level, find);
      break;
    }
    default:
      return;  // the cat mode has no title
  }
  NameLabel->SetText(title);
}

void UIGamePlay::StartCountdown(int32_t seconds) {
  Group(TimeGroup.Get(), mode != GameType::Daily ||
                             !(GameManager::Instance() && GameManager::Instance()->IsGrayMap));
  TotalLimitTime = mTotalLimitTime = seconds;
  TotalSliderTime = static_cast<float>(seconds);
  const std::string t = TimeUtil::GetTimerString(seconds, true);
  SetText(TimeText.Get(), t);
  SetText(smallTimeText.Get(), t);
  SetText(RightLimitTimeText.Get(), t);
  if (TimeSlider) TimeSlider->SetValueWithoutNotify(1);
  if (RightLimitTimeSlider) RightLimitTimeSlider->SetValueWithoutNotify(1);
}

void UIGamePlay::StartLimitTime() {
  // Once every item is found (or the level has ended) the clocks stay stopped, so a popup that
  // closes after the last find cannot restart them under the result window.
  GameManager* gm = GameManager::Instance();
  if (!ItemsRemain() || (gm && gm->CurrentGameState() == GameState::FinishGame)) return;
  if (mode == GameType::Coin || mode == GameType::Challenge || mode == GameType::Daily ||
      mode == GameType::LimitMission)
    IsShowLimitTime = true;
  tempLimitTime = 0;
  IsCalUsedTime = true;
}

void UIGamePlay::StartPlay() {
  IsCalUsedTime = true;
  if (GameManager* gm = GameManager::Instance()) gm->LastInGameAdTime = -100;
}

bool UIGamePlay::ItemsRemain() const { return FoundCount() < AllCount; }

int32_t UIGamePlay::FoundCount() const {
  MapController* map = MapController::Instance();
  if (!map) return 0;
  return mode == GameType::Coin ? map->AllCoinFindCount : map->AllFindCount;
}

void UIGamePlay::WriteCount(const std::string& text, float fill, bool raised,
                            const std::string& next) {
  SetText(CountLabel.Get(), text);
  SetText(smallCountLabel.Get(), text);
  if (CountLabel) {
    auto* rt = CountLabel->rectTransform();
    if (rt) rt->SetAnchoredPosition({0, raised ? 22.0f : 0.0f});
  }
  SetText(NextLabel.Get(), next);
  SetFill(CountFillImage.Get(), fill);
  SetFill(smallCountFillImage.Get(), fill);
}

void UIGamePlay::UpdateAllCount() {
  GameManager* gm = GameManager::Instance();
  const int32_t found = FoundCount();
  const float share = Share(static_cast<float>(found), static_cast<float>(AllCount));
  switch (mode) {
    case GameType::Find:
      if (gm && gm->FirstPlayLevel() && !gm->IsInPremium) {
        const int32_t target = GameDefine::GetTargetCount(found, AllCount);
        WriteCount(engine::Format("<color=#933b69>{0}</color>/{1}", found, target),
                   Share(static_cast<float>(found), static_cast<float>(target)), true,
                   GameDefine::GetNextAreaStr(found));
      } else {
        WriteCount(engine::Format("<color=#933b69>{0}</color>/{1}", found, AllCount), share, false,
                   "");
      }
      break;
    case GameType::Match:
      WriteCount(engine::Format("<color=#5c9fd7>{0}</color>/{1}", found / 2, AllCount / 2), share,
                 true, StrDictionary::GetDictionaryString("400005", "Pairs"));
      break;
    case GameType::Coin:
      WriteCount(engine::Format("<color=#5fc86a>{0}</color>/{1}", found, AllCount), share, true,
                 StrDictionary::GetDictionaryString("500004", "500004"));
      break;
    case GameType::Event:
      WriteCount(engine::Format("<color=#9562e4>{0}</color>/{1}", found, AllCount), share, false,
                 "");
      break;
    case GameType::Challenge:
    case GameType::LimitMission:
    case GameType::Daily:
      WriteCount(engine::Format("<color=#6868B5>{0}</color>/{1}", found, AllCount), share, false,
                 "");
      break;
    case GameType::FindCat:
      SetText(TopCountLabel.Get(),
              engine::Format("<color=#933b69>{0}</color>/{1}", found, AllCount));
      SetFill(TopCountFillImage.Get(), share);
      break;
    default:
      return;
  }
  // A level with no items is not a won level: it only ends when something was there to find.
  if (AllCount <= 0 || found < AllCount || !gm) return;
  switch (mode) {
    case GameType::Find:
    case GameType::Match:
      IsCalUsedTime = false;
      if (!(BoxClaimingHook && (*BoxClaimingHook)())) gm->GameFinished(0);
      break;
    case GameType::Event:
      IsCalUsedTime = false;
      gm->GameFinished(AdTime);
      break;
    case GameType::Coin:
    case GameType::Challenge:
    case GameType::LimitMission:
      EndLevel(true, 0);
      break;
    case GameType::Daily:
      IsShowLimitTime = IsCalUsedTime = false;
      if (gm->IsGrayMap) {
        Tools::StartDelayShow(this, 0.5f, [] {
          if (MapController* m = MapController::Instance()) m->ShowGrayToLightAllMap();
        });
      } else {
        gm->GameFinished(0);
      }
      break;
    case GameType::FindCat:
      IsCalUsedTime = false;
      Tools::StartDelayShow(this, 0.5f, [] {
        if (GameManager* g = GameManager::Instance()) g->GameFinished(0);
      });
      break;
    default:
      break;
  }
}

void UIGamePlay::EndLevel(bool stopCountdown, float adtime) {
  if (stopCountdown) IsShowLimitTime = false;
  IsCalUsedTime = false;
  if (GameManager* gm = GameManager::Instance()) gm->GameFinished(adtime);
}

void UIGamePlay::CheckDelayFinishGame() {
  MapController* map = MapController::Instance();
  if ((mode == GameType::Find || mode == GameType::Match) && map && AllCount > 0 &&
      map->AllFindCount >= AllCount)
    EndLevel(false, 0);
}

void UIGamePlay::TestPassLevel() {
  if (!IsCalUsedTime) return;
  IsShowLimitTime = IsCalUsedTime = false;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->IsGrayMap) {
    if (MapController* m = MapController::Instance()) m->ShowGrayToLightAllMap();
  } else if (gm) {
    gm->GameFinished(0);
  }
}

void UIGamePlay::UpdateMatchInfo(int32_t matchcount) {
  for (size_t i = 0; i < MatchFillGroups.size(); ++i)
    Group(MatchFillGroups[i].Get(), static_cast<int32_t>(i) < matchcount);
}

void UIGamePlay::SetPauseState(bool ispause) {
  if (ispause) {
    IsShowLimitTime = false;
    IsCalUsedTime = false;
  } else {
    StartLimitTime();
  }
}

void UIGamePlay::AddTime(int32_t addseconds) {
  IsShowLimitTime = IsCalUsedTime = true;
  tempLimitTime = 0;
  TotalLimitTime = std::min(TotalLimitTime + addseconds, mTotalLimitTime);
  TotalSliderTime = static_cast<float>(TotalLimitTime);
  updateLimitTime();
  SetBars();
}

void UIGamePlay::SetBars() {
  const float v = Share(TotalSliderTime, static_cast<float>(mTotalLimitTime));
  if (TimeSlider) TimeSlider->SetValueWithoutNotify(v);
  if (RightLimitTimeSlider) RightLimitTimeSlider->SetValueWithoutNotify(v);
}

void UIGamePlay::updateLimitTime() {
  const std::string t = TimeUtil::GetTimerString(TotalLimitTime, true);
  const bool red = TotalLimitTime < GameDefine::RedTime;
  const std::string shown =
      engine::Format(red ? "<color=#ff0000>{0}</color>" : "<color=#474a4f>{0}</color>", t);
  SetText(TimeText.Get(), shown);
  SetText(smallTimeText.Get(), shown);
  SetText(RightLimitTimeText.Get(), shown);
  const engine::Color bar =
      red ? engine::Color{1, 0, 0, 1} : engine::Color{95 / 255.0f, 200 / 255.0f, 106 / 255.0f, 1};
  SetColor(TimeSliderFillImage.Get(), bar);
  SetColor(RightLimitTimeSliderFillImage.Get(), bar);
  if (!red) {
    SetTimeShake(false);
    return;
  }
  SetTimeShake(true);
  if (TotalLimitTime > 0) {
    if (SoundManager* s = SoundManager::Instance()) s->PlayCountDownSound();
    return;
  }
  IsShowLimitTime = false;
  SetTimeShake(false);
  if (CanShowPopTimeout()) {
    SetPauseState(true);
    if (GameManager* gm = GameManager::Instance()) gm->GameTimeOut();
  }
}

void UIGamePlay::SetTimeShake(bool shake) {
  if (IsTimeShake == shake) return;
  IsTimeShake = shake;
  timeShake.Kill();
  rightTimeShake.Kill();
  if (shake) {
    if (TimeTra)
      timeShake = engine::Tweens::ShakePosition(TimeTra.Get(), 10, 3, 10, 90, false, false)
                      .SetLoops(-1, engine::LoopType::Yoyo);
    if (RightLimitTimeTra)
      rightTimeShake =
          engine::Tweens::ShakePosition(RightLimitTimeTra.Get(), 10, 3, 10, 90, false, false)
              .SetLoops(-1, engine::LoopType::Yoyo);
  } else {
    if (TimeTra) TimeTra->SetLocalPosition(TimelocalPos);
    if (RightLimitTimeTra) RightLimitTimeTra->SetLocalPosition(RightLimitTimelocalPos);
  }
}

void UIGamePlay::updateUsedTime(bool isinit) {
  if (!IsShowUsedTime && !isinit) return;
  const int32_t s = static_cast<int32_t>(mTotalUsedTime);
  const std::string t = TimeUtil::GetTimerString(s, true);
  SetText(RightTimeText.Get(), t);
  SetText(smallTimeText.Get(), t);
  if (s != StarUpdateTime) {
    StarUpdateTime = s;
    UpdateStarInfo();
  }
}

void UIGamePlay::UpdateStarInfo() {
  StarCount = 1;
  if (mode == GameType::Event && EventInfoHook) {
    if (const EventData* e = (*EventInfoHook)().event) {
      const int32_t s = static_cast<int32_t>(mTotalUsedTime);
      StarCount = s <= e->Param1 * 60 ? 3 : s <= e->Param2 * 60 ? 2 : 1;
    }
  }
  for (size_t i = 0; i < StarFillGroups.size(); ++i)
    Group(StarFillGroups[i].Get(), static_cast<int32_t>(i) < StarCount);
}

void UIGamePlay::UpdateCoin() {
  const std::string c = std::to_string(UserInfor::Coin());
  SetText(CoinText.Get(), c);
  SetText(OtherCoinText.Get(), c);
}

void UIGamePlay::UpdateCoinWithTime(int64_t currentCoin, int64_t targetCoin, float time,
                                    float delaytime) {
  StartCoinNum = currentCoin;
  TargetCoinNum = targetCoin;
  CoinSlipMaxTime = time;
  CoinElapsed = 0;
  CoinCounting = false;
  // A count over no time writes its target at once.
  if (time <= 0) {
    SetText(CoinText.Get(), std::to_string(TargetCoinNum));
    SetText(OtherCoinText.Get(), std::to_string(TargetCoinNum));
    return;
  }
  if (delaytime > 0) {
    engine::Ref<UIGamePlay> self(this);
    Tools::StartDelayShow(this, delaytime, [self] {
      if (self) self->CoinCounting = true;
    });
  } else {
    CoinCounting = true;
  }
}

void UIGamePlay::CoinTick(float dt) {
  if (!CoinCounting) return;
  CoinElapsed += dt;
  if (CoinElapsed >= CoinSlipMaxTime) {
    CoinCounting = false;
    SetText(CoinText.Get(), std::to_string(TargetCoinNum));
    SetText(OtherCoinText.Get(), std::to_string(TargetCoinNum));
    return;
  }
  const double k = std::clamp(CoinElapsed / CoinSlipMaxTime, 0.0f, 1.0f);
  const auto shown = static_cast<int64_t>(static_cast<double>(StartCoinNum) +
                                          (static_cast<double>(TargetCoinNum - StartCoinNum)) * k);
  SetText(CoinText.Get(), std::to_string(shown));
  SetText(OtherCoinText.Get(), std::to_string(UserInfor::Coin()));
}

bool UIGamePlay::CanClickBtn() const {
  if (isInTutorial || !ItemsRemain() || !IsCalUsedTime) return false;
  return mode != GameType::FindCat || curLife > 0;
}

bool UIGamePlay::CanShowPopMissingStart() const {
  UIManager* ui = UIManager::Instance();
  return !isInTutorial && ItemsRemain() && (!ui || ui->CanClickBtnInGamePlay()) && !isShowBoxReward;
}

bool UIGamePlay::CanShowPopAds() const {
  MapController* map = MapController::Instance();
  UIManager* ui = UIManager::Instance();
  return !isInTutorial && ItemsRemain() && !isShowBoxReward && !(map && map->isShowCompass) &&
         (!ui || ui->CanClickBtnInGamePlay());
}

void UIGamePlay::ResetInterAdTime() {
  if (isCalAdTime) AdTime = 0;
  AdBufferTime = 0;
  AdDelayShow = false;
}

void UIGamePlay::ResetInterAdNew(bool) {
  AdBufferTime = 0;
  AdDelayShow = false;
}

void UIGamePlay::OnStripEntered() {
  if (mode == GameType::Find || mode == GameType::Match) {
    AdTime = 0;
    isCalAdTime = true;
    ResetInterAdNew(true);
  } else if (mode == GameType::Event) {
    AdTime = 0;
    isCalAdTime = true;
  }
}

void UIGamePlay::CheckUpdateAdInfo(int32_t, bool) {
  const float min = isNewAdRule2 ? GameDefine::AdsMinDeltaTime2 : GameDefine::AdsMinDeltaTime;
  if (AdTime >= min) {
    AdDelayShow = true;
    AdBufferTime = 0.6f;
  }
}

void UIGamePlay::CheckShowInterAd(float max, float min, float dt) {
  AdBufferTime = std::max(0.0f, AdBufferTime - dt);
  GameManager* gm = GameManager::Instance();
  auto show = [&] { return CanShowPopAds() && gm && gm->ShowInterstitialAds(nullptr, true); };
  if (AdTime >= max) {
    if (show()) {
      LastAdTime = AdTime;
      AdTime = -1.2f;
      AdBufferTime = 0;
      AdDelayShow = false;
      if (RecordInterShowHook) (*RecordInterShowHook)(true, static_cast<int32_t>(max));
    } else {
      AdTime = max - 1;
    }
  } else if (AdTime >= min && AdBufferTime <= 0 && AdDelayShow) {
    if (show()) {
      if (RecordInterShowHook) (*RecordInterShowHook)(false, static_cast<int32_t>(AdTime));
      LastAdTime = AdTime;
      AdTime = -1.2f;
      AdBufferTime = 0;
    }
    AdDelayShow = false;
  }
}

std::string UIGamePlay::GetAdInfo() const {
  if (!isNewAdRule) return engine::Format("AdTime:{0:F2}", AdTime);
  return engine::Format("AdTime:{0:F2}\nLastAdTime:{1:F2}", AdTime, LastAdTime);
}

void UIGamePlay::Tick(float dt) {
  CoinTick(dt);
  if (isCalAdTime && IsCalUsedTime && !isInTutorial) {
    AdTime += dt;
    if (isNewAdRule) {
      if (isNewAdRule2)
        CheckShowInterAd(GameDefine::AdsMaxDeltaTime2, GameDefine::AdsMinDeltaTime2, dt);
      else
        CheckShowInterAd(GameDefine::AdsMaxDeltaTime, GameDefine::AdsMinDeltaTime, dt);
    }
  }
  if (IsShowLimitTime && TotalLimitTime > 0) {
    tempLimitTime += dt;
    if (tempLimitTime >= 1) {
      tempLimitTime -= 1;  // at most one second a frame; a long frame catches up later
      --TotalLimitTime;
      updateLimitTime();
    }
    TotalSliderTime -= dt;
    SetBars();
  }
  if (IsCalUsedTime) {
    ComboTime += dt;
    mTotalUsedTime += dt;
    updateUsedTime(false);
  }
}

void UIGamePlay::Update() { Tick(engine::Time::DeltaTime()); }

void UIGamePlay::ClickHome() {
  if (!CanClickBtn()) return;
  SetPauseState(true);
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (mode == GameType::Find || mode == GameType::Match || mode == GameType::FindCat) {
    gm->BackToHome(mode);
    return;
  }
  // The confirmation dialogs are a later piece; until then leave at once the documented way.
  PVLog::LogInfo("Level screen: home dialog not built, leaving at once");
  if (mode == GameType::Coin)
    gm->GameFinished(0);
  else
    gm->BackToHome(mode);
}

void UIGamePlay::ClickSetting() {
  if (!CanClickBtn()) return;
  SetPauseState(true);
  if (SoundManager* s = SoundManager::Instance()) s->PlayButtonSound();
  engine::Ref<UIGamePlay> self(this);
  if (SettingHook) {
    (*SettingHook)([self] {
      if (self) self->SetPauseState(false);
    });
  } else {
    SetPauseState(false);
  }
}

void UIGamePlay::ClickFolder() {
  isInFolder = !isInFolder;
  Group(smallInfoGroup.Get(), isInFolder);
  Group(smallTimeGroup.Get(), isInFolder && (IsShowLimitTime || IsShowUsedTime));
}

}  // namespace game
