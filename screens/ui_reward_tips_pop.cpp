/*
 * Builds a reward bubble from a template and fills it with a reward list, over an optional
 * background whose press closes both. ToggleForBox decides what a tap on a box does: it creates
 * the pop on first use, closes a bubble already open for that box, or hands back a bubble to open.
 * It neither fills nor opens that bubble; this is left to the caller, with ShowTips supplying the
 * name and rewards.
 */
#include "screens/ui_reward_tips_pop.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "foundation/expand_method.h"
#include "foundation/pv_log.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "interface/event_trigger_listener.h"
#include "interface/panel_templates.h"

namespace game {

UIRewardTipsPop* UIRewardTipsPop::GetShowRewardTipTop(engine::Transform* parent) {
  engine::GameObject* go = PanelTemplates::Instantiate(TemplatePath, parent);
  UIRewardTipsPop* tips = go ? go->GetComponent<UIRewardTipsPop>() : nullptr;
  if (!tips) {
    PVLog::LogError("Reward tips: no template " + TemplatePath);
    // An instance without the component is destroyed, so a failed call leaves no stray object
    // under the parent.
    if (go) engine::Destroy(go);
    return nullptr;
  }
  ExpandMethod::ResetParent(go->transform(), parent);
  go->transform()->SetAsLastSibling();
  return tips;
}

void UIRewardTipsPop::Awake() {
  if (!BgGroup) return;
  // The handler tests this Ref first, because a press could arrive after the pop is gone.
  engine::Ref<UIRewardTipsPop> self(this);
  EventTriggerListener::Get(BgGroup->gameObject())->onDown = [self](engine::GameObject*) {
    if (!self) return;
    if (self->tipsInfoPopUp && self->tipsInfoPopUp->IsShowTips) self->tipsInfoPopUp->CloseTips();
    // The background covers the whole screen: left up, it would take every later press.
    Tools::SetGroupState(self->BgGroup.Get(), false);
  };
}

void UIRewardTipsPop::ShowTips(const std::vector<RewardItem>& rewards, bool showbg,
                               const std::string& name) {
  // An empty name clears the label, so a reused pop does not keep its previous title.
  if (NameText)
    ExpandMethod::SetText(NameText.Get(), name.empty()
                                              ? std::string()
                                              : StrDictionary::GetDictionaryString(name, name));
  if (BgGroup) Tools::SetGroupState(BgGroup.Get(), showbg);
  currRewardItemsCount = static_cast<int32_t>(rewards.size());
  if (curRewardUI) {
    curRewardUI->SetState(false);
    curRewardUI->ShowRewards(rewards);
  }
}

engine::Vec2 UIRewardTipsPop::GetTipsSize() const {
  if (!tipsInfoPopUp || !tipsInfoPopUp->AreaRectTra) return {};
  return tipsInfoPopUp->AreaRectTra->rect().size();
}

void UIRewardTipsPop::CloseAllTips() {
  if (tipsInfoPopUp) tipsInfoPopUp->CloseTips();
  if (BgGroup) Tools::SetGroupState(BgGroup.Get(), false);
}

// Null means "open nothing": the bubble was just closed, or none could be had. For example, a
// first tap on box A returns the bubble; a second, with same true while it shows, closes it and
// returns null; a tap on box B, with same false, hides it and returns it for reuse.
TipsInfoPopup* UIRewardTipsPop::ToggleForBox(UIRewardTipsPop*& pop, engine::Transform* parent,
                                             bool same) {
  if (!pop) {
    pop = UIRewardTipsPop::GetShowRewardTipTop(parent);
    // A pop without a bubble stays set, so later calls do not instantiate another and stop at the
    // null test below.
    if (!pop || !pop->tipsInfoPopUp) return nullptr;
    pop->tipsInfoPopUp->InitHide();
  }
  TipsInfoPopup* bubble = pop->tipsInfoPopUp.Get();
  if (!bubble) return nullptr;
  if (!same) {
    bubble->InitHide();
  } else if (bubble->IsShowTips) {
    bubble->CloseTips();
    return nullptr;
  }
  return bubble;
}

TipsInfoPopup* UIRewardTipsPop::ToggleForBox(engine::Ref<UIRewardTipsPop>& pop,
                                             engine::Transform* parent, bool same) {
  UIRewardTipsPop* made = pop.Get();
  TipsInfoPopup* bubble = ToggleForBox(made, parent, same);
  // Written back even when bubble is null, since the call may have created the pop.
  pop = engine::Ref<UIRewardTipsPop>(made);
  return bubble;
}

}  // namespace game
