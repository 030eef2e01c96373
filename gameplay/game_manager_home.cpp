// The director's start-up pop-up chain (permission, upgrade, login bonus, missions, event
// invitation) and the new player's way straight into the first level.

#include <string>

#include "content/native/platform.h"
#include "content/update/file_update_helper.h"
#include "engine/data/date_time.h"
#include "features/event_controller.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/game_setting_data.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/pv_log.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "interface/ui_manager.h"
#include "interface/ui_upgrade.h"

namespace game {

namespace {

// A stored date in the fixed form; none when absent, empty or unreadable.
std::optional<engine::DateTime> StoredDate(const std::string& key) {
  // The empty default folds a missing key into the empty case, so only text that is there but
  // fails to parse is logged.
  const std::string text = PlayerprefsManager::Instance()->GetValueString(key, "");
  if (text.empty()) return std::nullopt;
  auto date = engine::DateTime::ParseStored(text);
  if (!date) PVLog::LogWarning("Unreadable " + key + " \"" + text + "\"; counted as not set");
  return date;
}

// The setting alone is not enough: with no cat table, or an empty one, GameStart treats the player
// as a classic one and takes the Find branch.
bool CatModeOn() {
  if (!GameSettingData::IsShowFindCat()) return false;
  const auto* cats = DataManager::GetCatLevelDataList();
  return cats && !cats->empty();
}

// These calls set the amounts and do not add to them, so a player with a balance would lose it.
// GameStart calls this only while the tutorial flag is still set and progress is below 2.
void GiveStarterTools() {
  UserInfor::SetMagnifier(3);
  UserInfor::SetCompass(1);
  UserInfor::SetCoin(0);
}

}  // namespace

void GameManager::GameStart() {
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  bool chain = false;
  if (prefs->GetValueBool(PrefsConstantVar::Tutorial, true)) {
    if (CatModeOn()) {
      if (prefs->GetValueBool(PrefsConstantVar::TutorialCat, true)) {
        if (UserInfor::CatLevel() >= 2) {
          // Progress is already past the first level, so the flag is cleared and the next
          // GameStart goes to the pop-up chain.
          prefs->SetValueBool(PrefsConstantVar::TutorialCat, false, true);
          Platform::RequestPermission();
        } else if (auto first = DataManager::GetCatLevelDataByID(1)) {
          GiveStarterTools();
          // Puts the permission question off: StartGameNextLevel or BackToHome, whichever comes
          // first, asks it and clears the flag.
          needShowPermission = true;
          curCatLevelData = first;
          // The saved progress must go before the reload, whose cloud middle calls InitLevelInfo
          // for this level.
          if (LevelController* progress = LevelController::Instance()) progress->DelCatLevel();
          ReStartGameCurLevel(GameType::FindCat, false, true);
        }
      } else {
        chain = true;
      }
    } else if (UserInfor::Level() >= 2) {
      prefs->SetValueBool(PrefsConstantVar::Tutorial, false, true);
      Platform::RequestPermission();
    } else if (auto first = DataManager::GetLevelDataByID(GetLevelID(1))) {
      GiveStarterTools();
      needShowPermission = true;
      curLevelData = first;
      // ReStartGameCurLevel adds the tutorial bundles only outside premium and at progress 1 or
      // below, so a flag left on would drop them from the fetch.
      IsInPremium = false;
      if (LevelController* progress = LevelController::Instance()) {
        progress->DelLevel(first->mFindDataAsset);
        progress->DelLevel(first->mMatchDataAsset);
      }
      ReStartGameCurLevel(GameType::Find, false, true);
    } else {
      PVLog::LogError("Director: no first level to start; showing the home");
      chain = true;
    }
  } else {
    chain = true;
  }
  if (chain) {
    if (Platform::GetPermissionState() == 1) {
      // The chain goes on straight after the request call; it does not wait here for the player's
      // answer.
      Tools::StartDelayShow(this, 0.2f, [this] {
        Platform::RequestPermission();
        CheckUpgradeApk();
      });
    } else {
      CheckUpgradeApk();
    }
  }
  InitRateState();
  // Says that the start-up choice was made, not that a level is open or a pop-up closed: the
  // reload and the delayed chain both go on after this.
  misFinishStart = true;
}

void GameManager::CheckUpgradeApk() {
  // From 2 up there is no prompt. At 1 the prompt gets false, at 0 or below true. A missing prompt
  // must still lead to the login bonus, or the chain would stop here.
  const int32_t state = FileUpdateHelper::versionUpdate;
  if (state >= 2) {
    CheckDailyBonus();
    return;
  }
  UIManager* ui = UIManager::Instance();
  UIUpgrade* prompt = ui ? ui->ui_upgrade() : nullptr;
  if (!prompt) {
    CheckDailyBonus();
    return;
  }
  prompt->ShowUI([this] { CheckDailyBonus(); }, state <= 0);
}

void GameManager::CheckDailyBonus() {
  // A missing or unreadable time counts as due. With 10:00 stored, 09:59 skips to the missions,
  // while 10:00 itself offers the bonus.
  if (auto next = StoredDate(PrefsConstantVar::BonusTime); next && *next > TimeUtil::Now()) {
    CheckMissionPop();
    return;
  }
  if (!DirectorHooks::Run(DirectorHooks::DailyBonusShowUI, "UIDailyBonus.ShowUI",
                          std::function<void()>([this] { CheckMissionPop(); })))
    CheckMissionPop();
}

void GameManager::CheckMissionPop() {
  const bool normalHome = DirectorHooks::Ask(DirectorHooks::HomeCurPage, "UIHome.curHomePage",
                                             HomePage::Normal) == HomePage::Normal;
  MissionController* missions = MissionController::Instance();
  if (missions && missions->isHaveMission() && missions->curSaveData &&
      missions->curSaveData->AutoShowPop == 1) {
    // The page is asked for again when the mission screen is done, because the player may have
    // left the normal home page meanwhile; the invitation belongs to that page.
    auto then = [this] {
      if (DirectorHooks::Ask(DirectorHooks::HomeCurPage, "UIHome.curHomePage", HomePage::Normal) ==
          HomePage::Normal)
        CheckEventPop(false);
    };
    if (!DirectorHooks::Run(DirectorHooks::ShowMissionUI, "MissionController.ShowMissionUI",
                            std::function<void()>(then)))
      then();
    return;
  }
  if (normalHome) CheckEventPop(false);
}

void GameManager::CheckEventPop(bool isInEvent) {
  EventController* events = EventController::Instance();
  // The page's rebuild chooses the page events; without the page they are chosen here.
  if (!DirectorHooks::Run(DirectorHooks::EventUpdateInfo, "UIEvent.UpdateInfo") && events)
    events->CheckStartEvent();
  // Comes after the event refresh above, so a player below level 2 still gets up-to-date events,
  // just no invitation.
  if (UserInfor::Level() < 2 || !events) return;
  auto curevent =
      GameSettingData::IsNewEvent ? events->GetFirstNewOpenEvent() : events->GetFirstOpenEvent();
  if (!curevent || !EventController::IsRunning(*curevent)) return;
  PlayerprefsManager* prefs = PlayerprefsManager::Instance();
  const engine::DateTime now = TimeUtil::Now();
  const std::string popName = curevent->popName();
  // Time and name must both match to hold the invitation back. Event A shown at noon stays quiet
  // until noon the next day, but event B passes at once and overwrites both keys.
  if (auto until = StoredDate(PrefsConstantVar::EventPopTime);
      until && prefs->HasKey(PrefsConstantVar::EventPopName) &&
      prefs->GetValueString(PrefsConstantVar::EventPopName, "") == popName && *until > now)
    return;  // invited less than 24 h ago
  prefs->SetValueString(PrefsConstantVar::EventPopTime, now.AddHours(24).ToStoredString(), true);
  prefs->SetValueString(PrefsConstantVar::EventPopName, popName, true);
  // On the event page the invitation is not shown, yet its 24 hours have already been stored
  // above.
  if (currentGameState != GameState::Event && !isInEvent)
    DirectorHooks::Run(DirectorHooks::EventPopShowUI, "UIEventPop.ShowUI", curevent);
}

}  // namespace game
