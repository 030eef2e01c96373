/*
 * Turns a level record into the look of a map tile and turns taps into level starts, a purchase
 * popup or a replay dialog. An update stores the record, index and premium flag, works out a state
 * from player progress, and writes groups, texts and fills from it. The click handlers decide
 * again from those stored values and the player's current level, so a tile has to be updated
 * before it can react. At most one of the two record pointers is set after an update, which is how
 * redraws and taps tell the lists apart.
 */
#include "menu/map_ui_item.h"

#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/quality_manager.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "interface/ui_manager.h"
#include "interface/ui_tips.h"

namespace game {

namespace {

void Group(const engine::Ref<engine::CanvasGroup>& group, bool show) {
  Tools::SetGroupState(group.Get(), show);
}

void Fill(const engine::Ref<engine::Image>& image, float value) {
  if (image) image->SetFillAmount(value);
}

// Found over total of a saved level, 0 without one or with no total.
float Share(const std::shared_ptr<SaveProgressLevelData>& save) {
  if (!save || save->AllCount <= 0) return 0;
  // A save without a list counts as nothing found. With 3 items found of 12 the share is 0.25.
  const size_t found = save->FindItemIndexList ? save->FindItemIndexList->size() : 0;
  return static_cast<float>(found) / static_cast<float>(save->AllCount);
}

void ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace

void MapUIItem::Start() {
  // These three buttons share one handler, which picks the action from the stored record, not from
  // the button pressed.
  for (engine::Button* button : {BgBtn.Get(), startBtn.Get(), UnlockBtn.Get()})
    if (button) button->onClick.AddListener([this] { OnClickMap(); });
  if (lockBtn) lockBtn->onClick.AddListener([this] { OnClickLock(); });
}

void MapUIItem::SetNames(const std::string& name) {
  if (mapNameText) ExpandMethod::SetText(mapNameText.Get(), name);
  if (lockNameText) ExpandMethod::SetText(lockNameText.Get(), name);
}

void MapUIItem::SetCoinBadge(bool lit) {
  Tools::SetUIParticle(CoinEffect.Get(), lit);
  Group(CoinGroup, lit);
  Group(GrayCoinGroup, !lit);
}

// Played and Locked share the normal frame and differ by the lock here; the callers add what sets
// a played tile apart. The button effect also depends on the quality setting.
void MapUIItem::ShowState(State state) {
  const bool current = state == State::Current;
  Group(lockGroup, state == State::Locked);
  Group(startGroup, current);
  Group(NormalGroup, !current);
  Group(SelectGroup, current);
  Tools::SetUIParticle(StartBtnEffect.Get(), current && QualityManager::WillShowFx());
}

void MapUIItem::UpdateInfo(std::shared_ptr<LevelData> level, int32_t index, bool premium) {
  curLevelData = std::move(level);
  // Clearing the other kind of record keeps a reused tile from acting on its earlier cat level.
  curCatLevelData = nullptr;
  levelindex = index;
  isPremium = premium;
  if (!curLevelData) {
    InitComingSoon();
    return;
  }
  LevelController* progress = LevelController::Instance();
  std::shared_ptr<SaveProgressLevelData> findSave, matchSave;
  if (progress) {
    findSave = progress->GetSaveLevelData(*curLevelData, GameType::Find);
    matchSave = progress->GetSaveLevelData(*curLevelData, GameType::Match);
    mapdata = progress->GetMapInfo(*curLevelData);
  } else {
    // Without a controller the levels are reset, otherwise a reused tile would show those of its
    // previous map.
    mapdata = SingleMapInfo{};
  }
  findslider = Share(findSave);
  matchslider = Share(matchSave);
  // The display name is both the dictionary key and the fallback text.
  SetNames(
      StrDictionary::GetDictionaryString(curLevelData->mDisplayName, curLevelData->mDisplayName));
  Group(ComingSoonGroup, false);
  Group(FinishedGroup, false);
  Group(HardGroup, false);
  Group(lockHardGroup, false);

  // Premium state ignores the list position: a find level above 0 is Played, even if isUnlocked is
  // false. In the normal list a player at level 5 sees index 4 as Played, 5 as Current and 6 as
  // Locked.
  State state;
  if (premium)
    state = mapdata.FindLevel > 0 ? State::Played
            : mapdata.isUnlocked  ? State::Current
                                  : State::Locked;
  else
    state = index < UserInfor::Level()    ? State::Played
            : index == UserInfor::Level() ? State::Current
                                          : State::Locked;
  // The text stays empty unless a premium map is locked, and an empty text hides the badge below.
  std::string sale;
  if (premium && state == State::Locked)
    sale = DirectorHooks::Ask(PremiumSaleText, "UIPremium.curSaleData", std::string(),
                              curLevelData->MapName);
  Group(SaleGroup, !sale.empty());
  if (SaleText) ExpandMethod::SetText(SaleText.Get(), sale);

  ShowState(state);
  const bool played = state == State::Played;
  Group(gameGroup, played);
  // Fills of a played map run between 0.15 and 0.85; the current map's from 0.1 to 1.
  Fill(findSliderimage, played && findslider > 0 ? 0.15f + 0.7f * findslider : 0);
  // A match share of 0.5 fills to 0.5 and a full one to 0.85, while zero stays at 0 instead of
  // jumping to 0.15.
  Fill(matchSliderimage, played && matchslider > 0 ? 0.15f + 0.7f * matchslider : 0);
  // Half of the current map found gives 0.55. Only the find share counts here.
  Fill(fillImage, state == State::Current && findslider > 0 ? 0.1f + 0.9f * findslider : 0);
  auto lv = [](int32_t level) { return "Lv." + std::to_string(level); };
  if (findLevelText) ExpandMethod::SetText(findLevelText.Get(), lv(mapdata.FindLevel));
  if (matchLevelText) ExpandMethod::SetText(matchLevelText.Get(), lv(mapdata.MatchLevel));
  if (coinLevelText) ExpandMethod::SetText(coinLevelText.Get(), lv(mapdata.CoinLevel));
  // The coin mode opens once a coin level is earned by a level of both other modes.
  SetCoinBadge(played && mapdata.CoinLevel < mapdata.FindLevel &&
               mapdata.CoinLevel < mapdata.MatchLevel);

  if (mapImageUI) {
    mapImageUI->SetImageGray(false, 0);
    const PicRect r = curLevelData->GetPicRect();
    mapImageUI->UpdateMapImage(curLevelData->MapPic(), engine::Rect(r.x, r.y, r.width, r.height),
                               false);
  }
  // Needed for a tile that Hide switched off earlier, since the other groups sit apart from this
  // one.
  Group(curGroup, true);
}

void MapUIItem::UpdateInfo(std::shared_ptr<CatLevelData> level, int32_t index, bool premium) {
  curCatLevelData = std::move(level);
  curLevelData = nullptr;
  levelindex = index;
  isPremium = premium;
  if (!curCatLevelData) {
    InitComingSoon();
    return;
  }
  // The title uses the record's ID, while the state below compares the list index with the
  // player's cat level; the two numbers are separate.
  SetNames(StrDictionary::GetDictionaryString("4000004", "Level {0}", curCatLevelData->ID));
  Group(ComingSoonGroup, false);
  Group(SaleGroup, false);
  const int32_t catLevel = UserInfor::CatLevel();
  const State state = index < catLevel    ? State::Played
                      : index == catLevel ? State::Current
                                          : State::Locked;
  ShowState(state);
  // A difficulty of 1 counts as hard. A played tile shows the finished mark and neither hard mark.
  const bool hard = curCatLevelData->mDiff == 1;
  Group(FinishedGroup, state == State::Played);
  Group(HardGroup, state == State::Current && hard);
  Group(lockHardGroup, state == State::Locked && hard);
  float share = 0;
  // Saved progress is looked up for the current level only; other tiles keep a share of 0 and an
  // empty fill.
  if (state == State::Current)
    if (LevelController* progress = LevelController::Instance())
      share = Share(progress->GetSaveLevelData(curCatLevelData.get()));
  Fill(fillImage, share > 0 ? 0.1f + 0.9f * share : 0);
  if (mapImageUI) {
    mapImageUI->SetImageGray(false, 0);
    const PicRect r = curCatLevelData->GetPicRect();
    mapImageUI->UpdateMapImage(curCatLevelData->MapPic(), engine::Rect(r.x, r.y, r.width, r.height),
                               false);
  }
  Group(curGroup, true);
}

void MapUIItem::UpdateInfo(bool premium) {
  // The pointer is passed by value, so the callee can move its copy back into the same member.
  // That call also leaves curCatLevelData null, so the next line does not run as well.
  if (curLevelData) UpdateInfo(curLevelData, levelindex, premium);
  if (curCatLevelData) UpdateInfo(curCatLevelData, levelindex, premium);
}

void MapUIItem::InitComingSoon() {
  // With both records dropped, OnClickMap finds nothing to start and a later UpdateInfo(bool) does
  // not bring the old level back.
  curLevelData = nullptr;
  curCatLevelData = nullptr;
  if (mapImageUI) {
    mapImageUI->Clear();
    mapImageUI->SetImageGray(false, 0);
  }
  Tools::SetUIParticle(CoinEffect.Get(), false);
  Group(curGroup, true);
  Group(ComingSoonGroup, true);
  Group(lockGroup, false);
  Group(startGroup, false);
  Tools::SetUIParticle(StartBtnEffect.Get(), false);
  Group(gameGroup, false);
  Group(NormalGroup, false);
  Group(SelectGroup, false);
  Group(HardGroup, false);
  Group(lockHardGroup, false);
  Group(SaleGroup, false);
  // The finished group is shown here too, not only on played cat levels.
  Group(FinishedGroup, true);
  Fill(fillImage, 0);
  SetNames("");
  StopAllRoutines();
}

void MapUIItem::Hide() {
  curLevelData = nullptr;
  curCatLevelData = nullptr;
  if (mapImageUI) mapImageUI->Clear();
  Tools::SetUIParticle(CoinEffect.Get(), false);
  StopAllRoutines();
  // Only the outer group is switched off; inner groups keep their last state until the next update
  // rewrites them.
  Group(curGroup, false);
}

void MapUIItem::HideSale() { Group(SaleGroup, false); }

void MapUIItem::OnClickMap() {
  GameManager* director = GameManager::Instance();
  if (!director) return;
  if (isPremium) {
    if (!curLevelData) return;
    ButtonSound();
    // mapdata is the copy taken at the last update, so after a purchase the tile must be redrawn
    // before a tap starts the level.
    if (!mapdata.isUnlocked)
      DirectorHooks::Run(PremiumBuyShowUI, "UIPremiumBuy.ShowUI", curLevelData);
    else
      director->StartLevel(curLevelData, true);
    return;
  }
  if (curLevelData) {
    // Locked tiles stop before the sound. At player level 5, indexes 4 and 5 start and 6 does
    // nothing.
    if (levelindex > UserInfor::Level()) return;
    ButtonSound();
    director->StartLevel(curLevelData, false);
    return;
  }
  if (!curCatLevelData) return;
  const int32_t catLevel = UserInfor::CatLevel();
  // The current cat level starts at once, an earlier one asks first, and a later one matches
  // neither branch.
  if (levelindex == catLevel) {
    ButtonSound();
    director->StartCatLevel(curCatLevelData, false);
  } else if (levelindex < catLevel) {
    UIManager* m = UIManager::Instance();
    UITips* tips = m ? m->ui_tips() : nullptr;
    if (!tips) return;
    // The dialog's callback holds its own pointer to the record, so the replay starts the tapped
    // level even if this tile is given another one meanwhile.
    std::shared_ptr<CatLevelData> level = curCatLevelData;
    // The dialog does not close itself: "No", its close button and the back key close it,
    // and the replay closes it before the level starts.
    engine::Ref<UITips> dialog(tips);
    tips->ShowUIDoubleButton(
        StrDictionary::GetDictionaryString("4000017", "4000017"),
        StrDictionary::GetDictionaryString("4000016", "4000016"),
        StrDictionary::GetDictionaryString("1700004", "No"),
        StrDictionary::GetDictionaryString("1700029", "1700029"), false,
        [dialog, level] {
          if (dialog) dialog->CloseUI();
          if (GameManager* d = GameManager::Instance()) d->StartBeforeCatLevel(level);
        },
        [dialog] {
          if (dialog) dialog->CloseUI();
        });
  }
}

void MapUIItem::OnClickLock() {
  if (isPremium) {
    // A locked premium tile treats its lock as a normal tap, which leads to the purchase popup.
    OnClickMap();
    return;
  }
  if (lockanima) lockanima->Play("Show", 0, 0);
}

}  // namespace game
