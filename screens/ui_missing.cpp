/*
 * Shows the missing-item quest in two views and links MissingController with the level screen.
 * InstallHooks fills both sets of callbacks; ShowUI then builds either the search view, which may
 * lead to another level, or the found view, which offers rewards for a video. decided_ is the
 * shared latch: a choice sets it, and a finished video pays just while it is clear. OnCloseUI
 * restores the level screen before completing the opening.
 */
#include "screens/ui_missing.h"

#include <algorithm>
#include <utility>

#include "content/native/firebase_manager.h"
#include "content/sound_manager.h"
#include "features/missing_controller.h"
#include "features/mission_controller.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/items_res_info.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (text) ExpandMethod::SetText(text.Get(), value);
}

// The classic Find level on screen, or none.
std::shared_ptr<LevelData> PlayedFindLevel() {
  GameManager* gm = GameManager::Instance();
  // Other game types and premium play count as no Find level, even if curLevelData is set.
  if (!gm || gm->curGameType != GameType::Find || gm->IsInPremium) return nullptr;
  return gm->curLevelData;
}

}  // namespace

void UIMissing::InstallHooks() {
  MissingLinks& links = *MissingController::Links;
  links.ReadItemSet = [](engine::GameObject* root) -> std::optional<MissingItemSet> {
    ItemsResInfo* info = root ? root->GetComponent<ItemsResInfo>() : nullptr;
    if (!info) return std::nullopt;
    engine::Ref<ItemsResInfo> ref(info);
    // The sprite getter may be called long after this hook returns, so it keeps a reference and
    // gives null once the item set or its atlas is gone.
    return MissingItemSet{info->ItemsList, [ref](const std::string& name) -> engine::SpritePtr {
                            ItemsResInfo* set = ref.Get();
                            return set && set->ItemsAtlas ? set->ItemsAtlas->GetSprite(name)
                                                          : nullptr;
                          }};
  };
  links.PlayingLevel = []() -> int32_t {
    GameManager* gm = GameManager::Instance();
    UIGamePlay* screen = m_gameplay();
    auto level = PlayedFindLevel();
    // gm needs no test of its own: a non-null level proves that PlayedFindLevel found the game
    // manager. Keep the level test first. 0 means the quest has no level it can use now.
    if (!level || !screen || gm->CurrentGameState() != GameState::InGame) return 0;
    return screen->CanShowPopMissingStart() ? level->ID : 0;
  };
  links.ReachedLevels = [] {
    std::vector<int32_t> ids;
    GameManager* gm = GameManager::Instance();
    if (!gm) return ids;
    // Level numbers run from 1 to the player's level, capped at MaxLevel: level 12 with a cap of
    // 10 gives 1 to 10, and level 0 gives an empty list. Each number is turned into an ID, and IDs
    // without a data row are dropped.
    const int32_t last = std::min<int32_t>(UserInfor::Level(), GameDefine::MaxLevel);
    for (int32_t k = 1; k <= last; ++k) {
      const int32_t id = gm->GetLevelID(k);
      if (DataManager::GetLevelDataByID(id)) ids.push_back(id);
    }
    return ids;
  };
  links.PlaceItem = [](engine::GameObject* item, int32_t posindex) {
    MapController* map = MapController::Instance();
    return map ? map->InitMissingItem(item, posindex) : 0;
  };
  links.ShowButton = [] {
    if (UIGamePlay* screen = m_gameplay()) screen->ShowMissingItem();
  };
  links.MatchPopExists = [] {
    UIManager* ui = UIManager::Instance();
    return ui && ui->CachedPanel<UIBase>("MatchPopPanel") != nullptr;
  };
  links.ShowPanel = [](engine::SpritePtr sp, const SaveMissingData& save,
                       std::shared_ptr<MissingData> row, const std::string& itemName, bool isFind,
                       std::function<void()> onComplete) {
    UIManager* ui = UIManager::Instance();
    UIMissing* panel = ui ? ui->GetPanel<UIMissing>("MissingPanel") : nullptr;
    if (!panel) {
      PVLog::LogError("MissingPanel could not be made");
      // The callback still runs when no panel can be made, so whatever waits for the popup to
      // close can go on.
      if (onComplete) onComplete();
      return;
    }
    panel->ShowUI(std::move(sp), save, std::move(row), itemName, isFind, std::move(onComplete));
  };

  LevelScreenParts& parts = *UIGamePlay::Parts;
  // These callbacks look the controller up at call time, so they may be installed before it exists
  // and keep working if it is replaced.
  parts.MissingStartLevel = [] {
    if (MissingController* quest = MissingController::Instance()) quest->StartLevel();
  };
  parts.MissingOnClickMissBtn = [] {
    if (MissingController* quest = MissingController::Instance()) quest->OnClickMissBtn();
  };
  parts.MissingCurSp = []() -> engine::SpritePtr {
    MissingController* quest = MissingController::Instance();
    return quest ? quest->CurSp : nullptr;
  };
  parts.MissingOnAddDeltaNum = [](int32_t count) {
    if (MissingController* quest = MissingController::Instance()) quest->OnAddDeltaNum(count);
  };
  parts.MissingGetItemSprite = [](const std::string& name) -> engine::SpritePtr {
    MissingController* quest = MissingController::Instance();
    return quest ? quest->GetItemSprite(name) : nullptr;
  };
  parts.MissingOnFindItem = [](const std::string& name, std::function<void()> done) {
    if (MissingController* quest = MissingController::Instance())
      quest->OnFindItem(name, std::move(done));
    else if (done)
      done();
  };
}

void UIMissing::Start() {
  // The guard also covers the base class's Start, so a repeated call binds nothing twice.
  if (bound_) return;
  bound_ = true;
  VideoOfferPopup::Start();
  if (StartBtn) StartBtn->onClick.AddListener([this] { OnClickStartBtn(); });
  if (NotNowBtn) NotNowBtn->onClick.AddListener([this] { OnClickNotNow(); });
}

void UIMissing::ShowUI(engine::SpritePtr curSp, const SaveMissingData& curSaveData,
                       std::shared_ptr<MissingData> curData, const std::string& itemName,
                       bool isFind, std::function<void()> mOnComplete) {
  // Cleared for the new opening; left true, it would stop a finished video from paying.
  decided_ = false;
  IsFound = isFind;
  Open(std::move(mOnComplete));
  GamePlayCalls::SetPauseState(true);

  auto level = DataManager::GetLevelDataByID(curSaveData.curInLevel);
  if (FindImage) {
    FindImage->SetSprite(curSp);
    // Disabled without a sprite, so that no empty image is drawn.
    FindImage->SetEnabled(curSp != nullptr);
  }
  if (mapImageUI) {
    if (level) {
      const PicRect r = level->GetMissingPicRect();
      mapImageUI->UpdateMapImage(level->MapPic(), engine::Rect(r.x, r.y, r.width, r.height), false);
    } else {
      // With no level row the picture is cleared, so one from an earlier opening cannot stay.
      mapImageUI->Clear();
    }
  }

  if (!isFind) {
    if (curRewardUI) curRewardUI->SetState(false);
    // Stays 0 unless the item lies in a different level from the one being played. If the item is
    // in level 12 and 12 is on screen, Start just closes the popup; if level 8 is on screen,
    // GotoLevel becomes 12 and Start goes there.
    GotoLevel = 0;
    const std::string levelName =
        level ? StrDictionary::GetDictionaryString(level->mDisplayName, level->mDisplayName)
              : std::string();
    auto item = DataManager::GetItemDataById(itemName);
    const std::string name =
        item ? StrDictionary::GetDictionaryString(item->NameID, item->NameID) : "xxx";
    const std::string info = curData ? curData->mInfoDec.str() : std::string();
    SetText(InfoText, StrDictionary::GetDictionaryString(info, info, name, levelName));
    auto here = PlayedFindLevel();
    if (here && here->ID == curSaveData.curInLevel) {
      SetText(StartText, StrDictionary::GetDictionaryString("1600009", "1600009"));
    } else {
      GotoLevel = curSaveData.curInLevel;
      SetText(StartText, StrDictionary::GetDictionaryString("1600004", "1600004", levelName));
    }
    Tools::SetGroupState(MissGroup.Get(), true);
    Tools::SetGroupState(FindGroup.Get(), false);
    return;
  }

  GamePlayCalls::SetTopCoinState(true);
  // Emptied first, so a missing quest or reward row shows no rewards rather than old ones. The row
  // is chosen by how many quests the save has finished.
  Rewards.clear();
  if (curData) {
    auto reward =
        DataManager::GetMissingRewardDataById(curData->GetRewardID(curSaveData.curFinishedCount));
    if (reward) Rewards = reward->GetRewards();
  }
  if (curRewardUI) curRewardUI->ShowRewards(Rewards);
  Tools::SetGroupState(MissGroup.Get(), false);
  Tools::SetGroupState(FindGroup.Get(), true);
  // The mission progress counts when the found view opens, so it does not depend on the video
  // being watched.
  if (MissionController* missions = MissionController::Instance())
    missions->OnMissionUpdate(MissionType::FinishMissing, 1);
}

void UIMissing::OnClickStartBtn() {
  if (!CanPress()) return;
  // Besides marking the choice, this makes DoubleVideoFinish refuse to pay for a video answer that
  // arrives later.
  decided_ = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  GameManager* gm = GameManager::Instance();
  if (GotoLevel <= 0) {
    // 0 means the item is in the level on screen, so closing the popup is enough to go on
    // searching.
    CloseUI();
    return;
  }
  // The switch closes this popup at the cloud's middle; when it cannot start, close now.
  if (!gm || !gm->IsClassGame() || !DataManager::GetLevelDataByID(GotoLevel)) {
    PVLog::LogError("Missing quest: cannot go to level " + std::to_string(GotoLevel));
    CloseUI();
    return;
  }
  gm->GoMissingItemLevel(GotoLevel);
}

void UIMissing::OnClickNotNow() {
  if (!CanPress()) return;
  decided_ = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  CloseUI();
}

void UIMissing::OnClickGiveUp() {
  if (!CanPress()) return;
  decided_ = true;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // Closes without calling GetReward, so the rewards shown are not paid.
  CloseUI();
}

void UIMissing::OnClickVideo() {
  if (CanPress() && IsFound) AskVideo("Miss");
}

void UIMissing::DoubleVideoFinish(bool IsFinish) {
  FirebaseManager* fb = FirebaseManager::Instance();
  // A second finished answer finds decided_ set, so it neither pays nor records again, though the
  // game manager is still told below.
  if (IsFinish && !decided_) {
    decided_ = true;
    if (popUpAnimator && popUpAnimator->runtimeAnimatorController())
      popUpAnimator->Play("HidePop", 0, 0);
    engine::Ref<UIMissing> self(this);
    if (GameManager* gm = GameManager::Instance())
      gm->GetReward(
          Rewards, engine::Vec3{}, curRewardUI.Get(),
          [self] {
            // The popup stays until GetReward calls back; with no game manager there is nothing to
            // wait for and it closes at once.
            if (self) self->CloseUI();
          },
          "missing", false, true);
    else
      CloseUI();
    if (fb) fb->RecordVideoAd("Miss", 2);
  } else if (!IsFinish && fb) {
    fb->RecordVideoAd("Miss", 3);
  }
  if (GameManager* gm = GameManager::Instance()) gm->RewardedVideoDisplayed(IsFinish);
}

void UIMissing::CloseUI() { VideoOfferPopup::CloseUI(); }

void UIMissing::OnCloseUI() {
  CloseOffer();
  // With no level screen there is no pause or coin display to restore, and the opening is
  // completed directly.
  if (m_gameplay()) {
    GamePlayCalls::SetPauseState(false);
    if (IsFound) {
      // The found item's display is hidden here, at closing, whether the rewards were paid or
      // given up.
      if (UIGamePlay* screen = m_gameplay(); screen && screen->curPeoItem)
        screen->curPeoItem->HidePeoItem();
      GamePlayCalls::SetTopCoinState(false);
    }
  }
  // Last, so that the level screen is already restored when the opening completes.
  Complete();
}

}  // namespace game
