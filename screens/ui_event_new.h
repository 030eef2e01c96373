#pragma once
// The event page of the menu ("EventNewPanel"): one card per event page in a recycling list,
// running and waiting events alike. The list is rebuilt from the clock on every showing, at
// every invitation check of the director and whenever a running card's event ends. One reward
// bubble serves every card.
//
// Cards are ordered by a pairwise rule (two running: the higher ID first; two waiting: the
// sooner start first; mixed: the longer time to the next start first) that can form a cycle,
// so the order is made by insertion, which ends and stays in bounds for any rule; cards the
// rule cannot tell apart keep no particular order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/date_time.h"
#include "foundation/table_rows_modes.h"
#include "interface/ui_base.h"
#include "interface/ui_wrap_controller.h"
#include "screens/event_ui_item_new.h"
#include "screens/ui_reward_tips_pop.h"

namespace game {

class UIEventNew : public UIBase {
 public:
  void ShowUI() override;
  void CloseUI() override;
  // Rebuilds the list from the page events the clock gives now.
  void UpdateInfo();
  // The list's length plus room for the bottom bar and the banner.
  void UpdateButtom();
  void OnWrapMapItem(int32_t index, int32_t realIndex);
  void OnEventEnd(std::shared_ptr<EventData> curdata);
  // Toggles the bubble of (event, box): the same pair twice closes it, another moves it.
  void OnClickBox(std::shared_ptr<EventData> curData, engine::Transform* boxtra, int32_t boxindex);
  void HideTips();
  void OnClickPlayEvent(std::shared_ptr<EventData> eventdata);
  void RefreshSubLevel(std::shared_ptr<EventData> curData);

  // The page order: what the pairwise rule reads of one event at one moment.
  struct OrderKey {
    bool running = false;
    int64_t id = 0;              // the numeric ID (0 for one that is no number)
    engine::TimeSpan untilNext;  // to the window's next start
  };
  static OrderKey KeyOf(const EventData& e, engine::DateTime now);
  static bool ComesBefore(const OrderKey& a, const OrderKey& b);
  // Orders `events` by the rule; always a permutation of what was given.
  static void SortEvents(std::vector<std::shared_ptr<EventData>>& events, engine::DateTime now);

  // The bubble, once a box was tapped.
  UIRewardTipsPop* RewardTips() const { return uiRewardTipsPop; }

  engine::Ref<UIWrapController> curEventsWrapCon;
  std::vector<std::shared_ptr<EventData>> EventList;
  engine::Ref<engine::Transform> TipsPoint;
  int32_t MaxCount = 0;
  std::vector<EventUIItemNew*> ItemList;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("curEventsWrapCon", curEventsWrapCon);
    v("TipsPoint", TipsPoint);
  }

 protected:
  void Awake() override;  // answers the director's event slots, follows relayouts
  void OnDestroy() override;

 private:
  UIRewardTipsPop* uiRewardTipsPop = nullptr;
  int32_t curTipShowIndex = -1;
  std::string curTipID;
  int relayoutListener_ = 0;
};

}  // namespace game
