/*
 * Fills one challenge card and turns its taps into a level list or a level start. UpdateInfo
 * stores the kind, and the other methods work from that pointer, so after Hide has cleared it taps
 * do nothing. Progress is read from the player's stored values, keyed by kind. One number serves
 * both as the count of levels won and as the zero-based index of the next level. The play button
 * falls back to the card's own tap when it has no level to start.
 */
#include "menu/challenge_game_item.h"

#include "content/picture_manager.h"
#include "content/sound_manager.h"
#include "foundation/data_manager.h"
#include "foundation/expand_method.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"

namespace game {

int32_t ChallengeGameItem::StoredProgress(const ChallengeTypeData& data) {
  return PlayerprefsManager::Instance()->GetValueInt(
      PrefsConstantVar::GetChallangeName(data.mChallengeType), 0);
}

// With 10 levels, progress 0 reads "1/10" and progress 9 reads "10/10"; progress 10 also stays at
// "10/10", because nothing is added once the count is reached.
std::string ChallengeGameItem::ProgressText(int32_t progress, int32_t count) {
  const int32_t shown = progress < count ? progress + 1 : progress;
  return std::to_string(shown) + "/" + std::to_string(count);
}

void ChallengeGameItem::Start() {
  if (BgBtn) BgBtn->onClick.AddListener([this] { OnClickItem(); });
  if (PlayBtn) PlayBtn->onClick.AddListener([this] { OnClickPlay(); });
}

void ChallengeGameItem::UpdateInfo(std::shared_ptr<ChallengeTypeData> data) {
  curChallangeTypeData = std::move(data);
  if (!curChallangeTypeData) {
    Hide();
    return;
  }
  const ChallengeTypeData& kind = *curChallangeTypeData;
  if (NameText)
    ExpandMethod::SetText(NameText.Get(),
                          StrDictionary::GetDictionaryString(kind.mTitle, kind.mTitle));
  if (DecText)
    ExpandMethod::SetText(DecText.Get(), StrDictionary::GetDictionaryString(kind.mDec, kind.mDec));
  UpdateLevelInfo();
  if (mapImageUI) mapImageUI->UpdateMapImage(kind.MapPic(), engine::Rect(0, 0, 1, 1), true);
  Tools::SetGroupState(curGroup.Get(), true);
  // The level list's header pictures, so that they are ready when it opens.
  if (PictureManager* pictures = PictureManager::Instance()) {
    pictures->LoadMapTexture(kind.TitleIcon(), nullptr);
    pictures->LoadMapTexture(kind.Topbg(), nullptr);
  }
}

void ChallengeGameItem::UpdateLevelInfo() {
  if (!curChallangeTypeData) return;
  // A kind never played has no stored value and counts as 0.
  curLevel = StoredProgress(*curChallangeTypeData);
  if (LevelText)
    ExpandMethod::SetText(LevelText.Get(),
                          ProgressText(curLevel, curChallangeTypeData->mLevelCount));
}

void ChallengeGameItem::Hide() {
  curChallangeTypeData = nullptr;
  if (mapImageUI) mapImageUI->Clear();
  Tools::SetGroupState(curGroup.Get(), false);
}

void ChallengeGameItem::OnClickItem() {
  if (!curChallangeTypeData) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  if (GameManager* director = GameManager::Instance())
    director->EnterChallange(curChallangeTypeData, true);
}

void ChallengeGameItem::OnClickPlay() {
  if (!curChallangeTypeData) return;
  GameManager* director = GameManager::Instance();
  if (!director) return;
  // Read afresh instead of using curLevel, which is only as new as the last UpdateLevelInfo.
  // Progress 3 starts (*levels)[3], the level shown as 4.
  const int32_t p = StoredProgress(*curChallangeTypeData);
  const RowList<ChallengeData>* levels =
      DataManager::GetChallengeDataByGroupId(curChallangeTypeData->mChallengeType);
  // A level the table lacks cannot start: the list shows it as "coming soon".
  if (p < curChallangeTypeData->mLevelCount && levels && p >= 0 &&
      p < static_cast<int32_t>(levels->size())) {
    // The sound belongs to this branch only, since the fallback to OnClickItem plays its own.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
    director->curChallengeTypeData = curChallangeTypeData;
    director->BeforeChallengeStart((*levels)[static_cast<size_t>(p)], p, false);
    return;
  }
  OnClickItem();
}

}  // namespace game
