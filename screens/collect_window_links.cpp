/*
 * Connects callers in the menu folder to panels of this folder by storing lambdas in slots they
 * can call. One slot belongs to the level screen's parts and the rest to CollectWindowLinks. The
 * lambdas keep no panel pointers: each call looks its panel up again or works on the object it is
 * given, so installation can come before the panels exist. It must come before the first call
 * through a slot.
 */
#include "screens/collect_window_links.h"

#include <memory>

#include "foundation/tools.h"
#include "interface/tips_info_popup.h"
#include "interface/ui_manager.h"
#include "menu/collect_window_calls.h"
#include "menu/ui_collect_tips.h"
#include "screens/ui_box.h"
#include "screens/ui_game_play.h"
#include "screens/ui_reward_tips_pop.h"

namespace game {

namespace {

// Null when there is no interface manager or it has no such panel cached, so each caller below
// checks the result.
UIGamePlay* LevelScreen() {
  UIManager* m = UIManager::Instance();
  return m ? m->CachedPanel<UIGamePlay>("GamePlayPanel") : nullptr;
}

UIRewardTipsPop* TipsOf(engine::GameObject* go) {
  return go ? go->GetComponent<UIRewardTipsPop>() : nullptr;
}

// Hidden at once, its full-screen background too: the template shows that background, which
// would take every tap meant for the album under it.
void HideTips(UIRewardTipsPop* pop) {
  if (!pop) return;
  if (pop->tipsInfoPopUp) pop->tipsInfoPopUp->InitHide();
  Tools::SetGroupState(pop->BgGroup.Get(), false);
}

}  // namespace

void InstallCollectWindowLinks() {
  UIGamePlay::Parts->CollectTipsShowUI = [](std::shared_ptr<CollectBoxData> box) {
    UICollectTips::ShowToast(std::move(box));
  };
  CollectWindowCalls& calls = CollectWindowLinks::Slots.get();
  calls.ShowTopBox = [](const std::string& source, engine::Image* boxImage,
                        const std::vector<RewardItem>& rewards, std::function<void()> onStartFly,
                        std::function<void(bool)> oncomplete, std::function<void(bool)> onPaid) {
    UIManager* m = UIManager::Instance();
    UIBox* box = m ? m->GetPanel<UIBox>("TopBoxPanel") : nullptr;
    // False tells the caller that no box opened, and in that case none of its callbacks will run.
    if (!box) return false;
    // Whether this opening paid, told to the caller once the box has closed.
    auto paid = std::make_shared<bool>(false);
    // The flag is shared by two callbacks that outlive this call. Payment sets it and closing
    // reads it, so a box closed without paying gives `oncomplete` false.
    box->ShowUI(
        source, boxImage, rewards, false, std::move(onStartFly),
        [paid, oncomplete = std::move(oncomplete)] {
          if (oncomplete) oncomplete(*paid);
        },
        [paid, onPaid = std::move(onPaid)](bool doubled) {
          *paid = true;
          if (onPaid) onPaid(doubled);
        });
    return true;
  };
  // The bubble is made once and kept hidden. The caller holds it as a plain object and passes it
  // back to the two slots below, which find the component on it again.
  calls.MakeRewardTips = [](engine::Transform* parent) -> engine::GameObject* {
    UIRewardTipsPop* pop = UIRewardTipsPop::GetShowRewardTipTop(parent);
    if (!pop) return nullptr;
    HideTips(pop);
    return pop->gameObject();
  };
  calls.ToggleRewardTips = [](engine::GameObject* go, engine::Transform* button,
                              const std::vector<RewardItem>& rewards) {
    UIRewardTipsPop* pop = TipsOf(go);
    if (!pop || !pop->tipsInfoPopUp) return;
    TipsInfoPopup* tips = pop->tipsInfoPopUp.Get();
    // A press while the bubble is open only closes it; the rewards passed with that press are not
    // used.
    if (tips->IsShowTips) {
      tips->CloseTips();
      return;
    }
    // The rewards go into the bubble before it opens at the button, and their number is passed on
    // to the opening call.
    pop->ShowTips(rewards, false, "");
    tips->ShowTips(button, {-30, 0}, DirType::Left, static_cast<int32_t>(rewards.size()), true, 3,
                   nullptr, nullptr);
  };
  calls.HideRewardTips = [](engine::GameObject* go) { HideTips(TipsOf(go)); };
  calls.GamePlayExists = [] { return LevelScreen() != nullptr; };
  // False both when there is no level screen and when the screen refuses; GamePlayExists tells the
  // two apart.
  calls.GamePlayCanClickBtn = [] {
    UIGamePlay* screen = LevelScreen();
    return screen && screen->CanClickBtn();
  };
  calls.GamePlaySetTopCoinState = [](bool isTop, bool animashow, float animatime) {
    if (UIGamePlay* screen = LevelScreen()) screen->SetTopCoinState(isTop, animashow, animatime);
  };
}

}  // namespace game
