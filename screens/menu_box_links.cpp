/*
 * Fills two menu slots: one opens a reward box panel, the other builds a reward preview bubble.
 * Both report failure through their result, false for the box and an unfilled bubble for the
 * preview.
 */
#include "screens/menu_box_links.h"

#include <utility>

#include "foundation/pv_log.h"
#include "foundation/tools.h"
#include "interface/ui_manager.h"
#include "menu/menu_box_calls.h"
#include "screens/ui_box.h"
#include "screens/ui_reward_tips_pop.h"

namespace game {

void MenuBoxLinks::Install() {
  MenuBoxCalls::ShowBox = [](BoxOpening o) {
    UIManager* ui = UIManager::Instance();
    const char* name = o.top ? "TopBoxPanel" : "BoxPanel";
    auto* box = ui ? ui->GetPanel<UIBox>(name) : nullptr;
    if (!box) {
      PVLog::LogError(std::string("No panel ") + name);
      // The callbacks in the opening are dropped here without being called, so the caller has to
      // go by the result.
      return false;
    }
    box->ShowUI(o.source, o.boxImage, o.rewards, o.showDouble, std::move(o.onStartFly),
                std::move(o.oncomplete), std::move(o.onPaid));
    return true;
  };
  MenuBoxCalls::MakeRewardTips = [](engine::Transform* parent) {
    RewardTipsBubble bubble;
    UIRewardTipsPop* pop = UIRewardTipsPop::GetShowRewardTipTop(parent);
    if (!pop) return bubble;
    // Its full-screen background would catch every tap under the panel while hidden.
    Tools::SetGroupState(pop->BgGroup.Get(), false);
    bubble.popup = pop->tipsInfoPopUp;
    // The bubble may be kept longer than the popup lives; fill then does nothing.
    engine::Ref<UIRewardTipsPop> ref(pop);
    bubble.fill = [ref](const std::vector<RewardItem>& rewards) {
      if (ref) ref->ShowTips(rewards, false, "");
    };
    return bubble;
  };
}

}  // namespace game
