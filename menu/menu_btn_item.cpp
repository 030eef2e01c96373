/*
 * Runs one button of the menu bar: its selected look, its unlock hint and its red dot. A tap on an
 * unlocked button goes to MenuController, while a locked one shows the hint and returns to the
 * main page. UpdateSelect also clears the dot of the selected button, storing a time until which
 * it stays away.
 */
#include "menu/menu_btn_item.h"

#include "engine/anim/tweens.h"
#include "engine/data/date_time.h"
#include "foundation/data_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/str_dictionary.h"
#include "foundation/time_util.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "menu/menu_controller.h"

namespace game {

void MenuBtnItem::Start() {
  if (MenuBtn) MenuBtn->onClick.AddListener([this] { OnClickMenuItem(); });
  if (UnlockGroup) {
    Tools::SetGroupState(UnlockGroup.Get(), false);
    IsShowUnlockTips = false;
  }
  // Has to come before UpdateSelect: if this button is already selected, ClickRedPoint clears the
  // dot only when isShowRedPoint is set.
  CheckShowRedPoint();
  if (MenuController* menu = MenuController::Instance()) UpdateSelect(menu->CurSelectMenuBtn());
}

// Three button types stay locked until the player reaches level 2; the others are open from the
// start.
bool MenuBtnItem::Locked() const {
  return UserInfor::Level() < 2 &&
         (curType == MENUBTN::Event || curType == MENUBTN::Challenge || curType == MENUBTN::Daily);
}

void MenuBtnItem::OnClickMenuItem() {
  MenuController* menu = MenuController::Instance();
  if (!menu) return;
  if (!Locked()) {
    menu->OnClickMenuBtmBtn(curType, nullptr);
    return;
  }
  SetUnlockState(true);
  menu->UpdateUnlockMenu(curType);
  menu->SwitchToMainPlay();
}

void MenuBtnItem::UpdateSelect(MENUBTN type) {
  const bool selected = type == curType;
  if (FlagTra) {
    // The running tween is stopped first, so that quick switching does not leave two tweens
    // pulling at one scale.
    engine::Tweens::Kill(FlagTra.Get());
    engine::Tweens::Scale(FlagTra.Get(), selected ? 1.0f : MinScaleValue, AnimaTime);
  }
  if (selected) {
    Tools::SetGroupState(SelectBGGroup.Get(), true);
    if (SelectBG) {
      engine::Tweens::Kill(SelectBG.Get());
      engine::Tweens::Scale(SelectBG.Get(), 1.0f, AnimaTime);
    }
    ClickRedPoint();
  } else if (SelectBG) {
    engine::Tweens::Kill(SelectBG.Get());
    // The background is hidden only once it has shrunk. The callback holds its own reference to
    // the group instead of using this button.
    engine::Ref<engine::CanvasGroup> group = SelectBGGroup;
    engine::Tweens::Scale(SelectBG.Get(), 0.01f, AnimaTime).OnComplete([group] {
      Tools::SetGroupState(group.Get(), false);
    });
  }
}

void MenuBtnItem::UpdateUnlockInfo(MENUBTN type) {
  // Closes the hint on buttons of other types and leaves the one of the given type alone.
  if (type != curType) SetUnlockState(false);
}

void MenuBtnItem::SetUnlockState(bool shown) {
  // A repeated tap while the hint is up returns here, so it neither replays the animation nor
  // extends the wait.
  if (!UnlockGroup || shown == IsShowUnlockTips) return;
  IsShowUnlockTips = shown;
  engine::Transform* hint = UnlockGroup->transform();
  engine::Tweens::Kill(hint);
  if (shown) {
    hint->SetLocalScale({0.01f, 0.01f, 1});
    if (UnlockText) {
      std::string name;
      // The hint names the level that GetLevelID(1) gives; without a director or a record the name
      // stays empty.
      if (GameManager* director = GameManager::Instance())
        if (auto level = DataManager::GetLevelDataByID(director->GetLevelID(1)))
          name = StrDictionary::GetDictionaryString(level->mDisplayName, level->mDisplayName);
      UnlockText->SetText(
          StrDictionary::GetDictionaryString("2100006", "Complete {0} to unlock", name));
    }
    Tools::SetGroupState(UnlockGroup.Get(), true);
    const float to = UserInfor::Localization() == LocalizationType::en ? 1.0f : 0.6f;
    // The hint grows for 0.5 seconds, then waits 3 more before closing itself.
    engine::Tweens::Scale(hint, to, 0.5f).SetEase(engine::Ease::OutBack).OnComplete([this] {
      Tools::StartDelayShow(this, 3.0f, [this] { SetUnlockState(false); });
    });
  } else {
    // Drops the pending delayed close, which could otherwise cut short a hint opened again soon
    // after.
    StopAllRoutines();
    engine::Ref<engine::CanvasGroup> group = UnlockGroup;
    engine::Tweens::Scale(hint, 0.01f, 0.3f).OnComplete([group] {
      Tools::SetGroupState(group.Get(), false);
    });
  }
}

const char* MenuBtnItem::RedPointKey() const {
  if (curType == MENUBTN::Daily) return "MenuDailyTipsTime";
  if (curType == MENUBTN::Challenge) return "MenuChallengeTipsTime";
  // Null marks a type without a red dot, and both the check and the click stop on it.
  return nullptr;
}

void MenuBtnItem::CheckShowRedPoint() {
  Tools::SetGroupState(RedPointGroup.Get(), false);
  isShowRedPoint = false;
  const char* key = RedPointKey();
  if (!key || UserInfor::Level() < 2) return;
  if (curType == MENUBTN::Challenge) {
    // The Challenge dot needs at least one challenge type whose saved progress is below its level
    // count; with all finished it stays off.
    bool unfinished = false;
    for (const auto& row : DataManager::GetChallengeTypeDataList()) {
      const int32_t progress = PlayerprefsManager::Instance()->GetValueInt(
          "Challange_" + std::to_string(row->mChallengeType), 0);
      if (progress < row->mLevelCount) {
        unfinished = true;
        break;
      }
    }
    if (!unfinished) return;
  }
  const std::string stored = PlayerprefsManager::Instance()->GetValueString(key, "");
  const auto until = engine::DateTime::ParseStored(stored);
  // A missing, unreadable or past time shows the dot; only a time still ahead keeps it hidden.
  if (stored.empty() || !until || *until <= TimeUtil::Now()) {
    Tools::SetGroupState(RedPointGroup.Get(), true);
    isShowRedPoint = true;
  }
}

void MenuBtnItem::ClickRedPoint() {
  const char* key = RedPointKey();
  if (!isShowRedPoint || !key || UserInfor::Level() < 2) return;
  const engine::DateTime now = TimeUtil::Now();
  // The dot stays away until the next 4 o'clock: at 02:00 that is 04:00 the same day, at 10:00 the
  // 28 hours from midnight give 04:00 tomorrow.
  const engine::DateTime next = now.Date().AddHours(now.Hour() < 4 ? 4 : 28);
  PlayerprefsManager::Instance()->SetValueString(key, next.ToStoredString(), false);
  Tools::SetGroupState(RedPointGroup.Get(), false);
  isShowRedPoint = false;
}

}  // namespace game
