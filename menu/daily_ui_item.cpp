/*
 * Shows one calendar day and turns taps into play or a rewarded video. UpdateInfo takes the level
 * and state from DailyController, and ShowLook turns them into the visible groups. OnClickItem
 * starts a day whose state is 0 or more and sends the rest to OnClickAdBtn. That method leaves a
 * callback with Platform, which unlocks the day and starts it once the video is finished.
 */
#include "menu/daily_ui_item.h"

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"
#include "interface/ui_manager.h"
#include "menu/daily_controller.h"
#include "menu/ui_daily.h"

namespace game {

void DailyUIItem::Start() {
  for (engine::Button* button : {BgBtn.Get(), passBtn.Get(), PlayBtn.Get()})
    if (button) button->onClick.AddListener([this] { OnClickItem(); });
  if (ADBtn) ADBtn->onClick.AddListener([this] { OnClickAdBtn(); });
}

// Looks up the hierarchy first, then falls back to the page UIManager holds; null when neither has
// one.
UIDaily* DailyUIItem::Page() const {
  if (auto* page = gameObject()->GetComponentInParent<UIDaily>(true)) return page;
  UIManager* m = UIManager::Instance();
  return m ? dynamic_cast<UIDaily*>(m->ui_daily.Get()) : nullptr;
}

void DailyUIItem::UpdateInfo(engine::DateTime day, engine::DateTime curday) {
  if (day == engine::DateTime::MinValue()) {
    Hide();
    return;
  }
  curDateDay = day.Date();
  DailyController* model = DailyController::Instance();
  curLevelData = model ? model->GetDailyLevelData(curDateDay) : nullptr;
  if (curDayText) ExpandMethod::SetText(curDayText.Get(), std::to_string(curDateDay.Day()));
  // A missing model reads as no record.
  curState = model ? model->GetDayState(curDateDay) : -1;
  // Today without a record is playable; only the cell says so, nothing is stored.
  if (curState < 0 && curDateDay == curday.Date()) curState = 0;
  ShowLook();
  if (mapImageUI) {
    if (curLevelData)
      mapImageUI->UpdateMapImage(curLevelData->MapPic(), engine::Rect(0, 0, 1, 1), false);
    else
      mapImageUI->Clear();
  }
  Tools::SetGroupState(curGroup.Get(), true);
}

void DailyUIItem::ShowLook() {
  // A day past its month's rows has nothing to play: gray, without a button.
  const bool playable = curLevelData != nullptr;
  const bool missed = curState < 0 || !playable;
  // For a playable day exactly one of the three groups shows: finished at 1 or more, play at 0,
  // video below 0.
  Tools::SetGroupState(passGroup.Get(), playable && curState >= 1);
  Tools::SetGroupState(playGroup.Get(), playable && curState == 0);
  Tools::SetGroupState(ADGroup.Get(), playable && curState < 0);
  Tools::SetGroupState(GrayDayBg.Get(), missed);
  if (mapImageUI) mapImageUI->SetImageGray(missed, 1);
}

void DailyUIItem::RefreshInfo(engine::DateTime day, engine::DateTime curday) {
  // Hide leaves curDateDay as it was but clears the level, so the level check keeps a hidden cell
  // from coming back.
  if (curLevelData && curDateDay == day.Date()) UpdateInfo(curDateDay, curday);
}

void DailyUIItem::Hide() {
  curLevelData = nullptr;
  curState = -1;
  if (mapImageUI) mapImageUI->Clear();
  Tools::SetGroupState(curGroup.Get(), false);
}

void DailyUIItem::OnClickItem() {
  // A cell without a level also goes this way, and OnClickAdBtn returns at once for it.
  if (!curLevelData || curState < 0) {
    OnClickAdBtn();
    return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  if (UIDaily* page = Page()) page->StartPlay(curLevelData, curDateDay);
}

void DailyUIItem::OnClickAdBtn() {
  // A day past its month's rows has no level: the cell stays inert.
  if (!curLevelData || curState >= 0) return;
  Platform* platform = Platform::Instance();
  if (!platform) {
    PVLog::LogError("Rewarded video: no host bridge for Daily");
    return;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // The offer's day and level, whatever the cell shows when the answer comes.
  const engine::DateTime day = curDateDay;
  const std::shared_ptr<DailyLevelData> level = curLevelData;
  // Shared through a pointer so that copies of the callback see the same flag; a second answer
  // does nothing.
  auto answered = std::make_shared<bool>(false);
  // Set before ShowVideoAd, so an answer given during that call is not lost. It captures no this,
  // so the cell may be gone by then.
  platform->OnVideoAdsFinished = [day, level, answered](bool IsFinish) {
    if (*answered) return;
    *answered = true;
    FirebaseManager* fb = FirebaseManager::Instance();
    if (IsFinish) {
      // The unlock is stored before the page refreshes, so a cell that asks the model again finds
      // state 0 and not a missed day.
      if (DailyController* model = DailyController::Instance()) model->OnAdUnlockDay(day);
      UIManager* m = UIManager::Instance();
      if (auto* page = m ? dynamic_cast<UIDaily*>(m->ui_daily.Get()) : nullptr) {
        page->RefreshDay(day);
        page->StartPlay(level, day);
      } else if (GameManager* gm = GameManager::Instance()) {
        // Without the page the level is started through GameManager directly.
        gm->BeforeDailyStart(level, day, false);
      }
      if (fb) fb->RecordVideoAd("Daily", 2);
    } else if (fb) {
      fb->RecordVideoAd("Daily", 3);
    }
    if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(IsFinish);
  };
  // The event carries 1 when the video is requested, 2 when it was finished and 3 when it was not.
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordVideoAd("Daily", 1);
  if (GameManager* gm = GameManager::Instance()) gm->ShowVideoAd(nullptr);
}

}  // namespace game
