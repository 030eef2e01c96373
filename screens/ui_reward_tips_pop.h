#pragma once
// The small bubble that previews a box's rewards next to its button. Callers make one on first
// use under their panel (GetShowRewardTipTop), hide it (tipsInfoPopUp->InitHide()), and on
// each box tap either close it or fill it (ShowTips) and open it beside the button with the
// TipsInfoPopup operations. A press on its background closes it.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/reward_item.h"
#include "interface/tips_info_popup.h"
#include "screens/show_reward_ui.h"

namespace game {

class UIRewardTipsPop : public engine::Component {
 public:
  // The built-in template of the bubble.
  static inline const std::string TemplatePath = "UI/BoxTips/RewardTipsPop";

  // A new bubble under `parent`: unit scale, no turn, at the parent's origin, last of its
  // siblings. None (logged) when the template cannot be made.
  static UIRewardTipsPop* GetShowRewardTipTop(engine::Transform* parent);
  // A tap on a box that previews its rewards: makes the bubble under `parent` on first use
  // (kept in `pop`), and gives the bubble to fill and show; a tap on the box whose bubble is
  // open (`same`) closes it and gives none.
  static TipsInfoPopup* ToggleForBox(UIRewardTipsPop*& pop, engine::Transform* parent, bool same);
  static TipsInfoPopup* ToggleForBox(engine::Ref<UIRewardTipsPop>& pop, engine::Transform* parent,
                                     bool same);
  // Fills the bubble: the name (text of the key, the key its own default; empty without one),
  // the background shown or not, and the strip with the rewards.
  void ShowTips(const std::vector<RewardItem>& rewards, bool showbg, const std::string& name);
  // The size of the bubble's area rectangle.
  engine::Vec2 GetTipsSize() const;
  void CloseAllTips();

  engine::Ref<engine::CanvasGroup> BgGroup;
  engine::Ref<engine::Text> NameText;
  engine::Ref<TipsInfoPopup> tipsInfoPopUp;
  int32_t currRewardItemsCount = 0;
  engine::Ref<ShowRewardUI> curRewardUI;

  template <class V>
  void Fields(V& v) {
    v("BgGroup", BgGroup);
    v("NameText", NameText);
    v("tipsInfoPopUp", tipsInfoPopUp);
    v("curRewardUI", curRewardUI);
  }

 protected:
  void Awake() override;  // a press on the background closes an open bubble
};

}  // namespace game
