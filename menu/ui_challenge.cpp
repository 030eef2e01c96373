/*
 * Fills the list of challenge kinds and answers the director's hooks for it. ShowUI takes the rows
 * from DataManager and sets up the recycling list, which calls OnInitItem for its cards;
 * BeforeUpdateInfo refreshes the progress on the existing cards. Awake installs the hooks and the
 * relayout listener, and OnDestroy removes them.
 */
#include "menu/ui_challenge.h"

#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "interface/ui_manager.h"
#include "menu/ui_challenge_level.h"

namespace game {

void UIChallenge::Awake() {
  UIBase::Awake();
  relayoutListener_ = UIManager::OnRelayout().AddListener([this](engine::Vec2) {
    if (isShow) UpdateButtom();
  });
  DirectorHooks::ChallengeUpdateMapInfo = [this] { UpdateMapInfo(); };
  // The level list is made for each opening, so the page that stays answers for it.
  DirectorHooks::ChallengeLevelShowUI = [](const ChallengeTypeData& kind) {
    UIManager* m = UIManager::Instance();
    auto* list = m ? m->GetPanel<UIChallengeLevel>("ChallengeLevelPanel") : nullptr;
    if (!list) return;
    GameManager* director = GameManager::Instance();
    // The hook gets only a reference, while the list needs shared ownership. If it is the
    // director's current kind, that pointer is shared; otherwise the list gets its own copy.
    std::shared_ptr<ChallengeTypeData> shared =
        director && director->curChallengeTypeData && director->curChallengeTypeData.get() == &kind
            ? director->curChallengeTypeData
            : std::make_shared<ChallengeTypeData>(kind);
    list->ShowUI(std::move(shared));
  };
}

void UIChallenge::OnDestroy() {
  // The listener and the refresh hook capture this page, so they must go with it or a later call
  // would reach a destroyed object.
  UIManager::OnRelayout().RemoveListener(relayoutListener_);
  DirectorHooks::ChallengeUpdateMapInfo = nullptr;
  DirectorHooks::ChallengeLevelShowUI = nullptr;
}

void UIChallenge::ShowUI() {
  UIBase::ShowUI();
  isShow = true;
  const auto& rows = DataManager::GetChallengeTypeDataList();
  allChallangeData.assign(rows.begin(), rows.end());
  MaxCount = static_cast<int32_t>(allChallangeData.size());
  if (!curChallangeWrapCon) return;
  ChallangeItems = curChallangeWrapCon->InitWarp<ChallengeGameItem>(
      MaxCount, [this](int32_t w, int32_t r) { OnInitItem(w, r); }, false);
  curChallangeWrapCon->ResetPos(true);
  UpdateButtom();
}

void UIChallenge::OnInitItem(int32_t wrapIndex, int32_t realIndex) {
  // realIndex picks the data row and wrapIndex the reused card; a pair outside either list is
  // ignored.
  if (realIndex < 0 || realIndex >= MaxCount) return;
  if (wrapIndex < 0 || wrapIndex >= static_cast<int32_t>(ChallangeItems.size())) return;
  if (ChallengeGameItem* card = ChallangeItems[static_cast<size_t>(wrapIndex)])
    card->UpdateInfo(allChallangeData[static_cast<size_t>(realIndex)]);
}

void UIChallenge::BeforeUpdateInfo() {
  for (ChallengeGameItem* card : ChallangeItems)
    if (card) card->UpdateLevelInfo();
}

void UIChallenge::UpdateButtom() {
  if (curChallangeWrapCon)
    curChallangeWrapCon->SetMaxAreaSize(curChallangeWrapCon->MaxAreaSize + 200 +
                                        GameDefine::BannerHeight);
}

}  // namespace game
