/*
 * Shows one level cell in one of three states: a level, "coming soon" or hidden. UpdateInfo keeps
 * the level, its index and the player's progress, which the tap handler later checks; the other
 * two states drop the level, so a tap on them starts nothing. Each state sets the groups it
 * depends on again, so a cell can go from one state to another.
 */
#include "menu/challenge_ui_item.h"

#include "content/sound_manager.h"
#include "foundation/expand_method.h"
#include "foundation/tools.h"
#include "gameplay/game_manager.h"

namespace game {

size_t ChallengeUIItem::FrameOf(int32_t group) {
  if (group == static_cast<int32_t>(ChallengeType::Cat)) return 0;
  if (group == static_cast<int32_t>(ChallengeType::Ghost)) return 2;
  return 1;
}

void ChallengeUIItem::Start() {
  if (BgBtn) BgBtn->onClick.AddListener([this] { OnClickItem(); });
  if (lockBtn) lockBtn->onClick.AddListener([this] { OnClickLock(); });
}

void ChallengeUIItem::UpdateInfo(std::shared_ptr<ChallengeData> level, int32_t index,
                                 int32_t progress) {
  if (!level) {
    InitComingSoon();
    return;
  }
  curChallengeData = std::move(level);
  RealIndex = index;
  curLevel = progress;
  for (auto& text : LevelText)
    if (text) ExpandMethod::SetText(text.Get(), std::to_string(index + 1));
  // The same frame index picks from the open and the locked set; a group at any other position is
  // switched off.
  const size_t frame = FrameOf(curChallengeData->Group);
  for (size_t i = 0; i < LevelGroups.size(); ++i)
    Tools::SetGroupState(LevelGroups[i].Get(), i == frame);
  for (size_t i = 0; i < LockLevelGroups.size(); ++i)
    Tools::SetGroupState(LockLevelGroups[i].Get(), i == frame);
  Tools::SetGroupState(ComingSoonGroup.Get(), false);
  // A won level and the next one are open.
  Tools::SetGroupState(lockGroup.Get(), index > progress);
  if (mapImageUI) {
    mapImageUI->SetImageGray(false, 0);
    mapImageUI->UpdateMapImage(curChallengeData->MapPic(), engine::Rect(0, 0, 1, 1), false);
  }
  Tools::SetGroupState(curGroup.Get(), true);
}

void ChallengeUIItem::InitComingSoon() {
  // Dropping the level is what disables the tap here, because the lock is switched off below.
  curChallengeData = nullptr;
  if (mapImageUI) {
    mapImageUI->Clear();
    mapImageUI->SetImageGray(false, 0);
  }
  for (auto& text : LevelText)
    if (text) ExpandMethod::SetText(text.Get(), "");
  Tools::SetGroupState(curGroup.Get(), true);
  Tools::SetGroupState(ComingSoonGroup.Get(), true);
  Tools::SetGroupState(lockGroup.Get(), false);
}

void ChallengeUIItem::Hide() {
  curChallengeData = nullptr;
  if (mapImageUI) mapImageUI->Clear();
  Tools::SetGroupState(curGroup.Get(), false);
}

void ChallengeUIItem::OnClickItem() {
  // The same limit as the lock: with progress 3, indexes 0 to 3 start and index 4 does not. Both
  // values date from the last UpdateInfo.
  if (!curChallengeData || RealIndex > curLevel) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  if (GameManager* director = GameManager::Instance())
    director->BeforeChallengeStart(curChallengeData, RealIndex, true);
}

void ChallengeUIItem::OnClickLock() {
  if (lockanima) lockanima->Play("Show", 0, 0);
}

}  // namespace game
