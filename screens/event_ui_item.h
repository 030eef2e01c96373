#pragma once
// The one card of the single-event page ("EventPanel"): besides the shared card, the three
// box conditions and its own reward bubble. Its title sits higher while the event runs.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "screens/event_card.h"
#include "screens/ui_reward_tips_pop.h"

namespace game {

class EventUIItem : public EventCard {
 public:
  void UpdateInfo(std::shared_ptr<EventData> curdata) override;
  // Toggles the bubble of box i: nothing on a claimed box; the same box twice closes it.
  void OnClickBox(int32_t boxindex) override;

  // The title's height on the card while running and while waiting.
  static constexpr float kRunningTitleY = 767, kWaitingTitleY = 700;

  std::vector<engine::Ref<engine::Text>> boxInfoText;
  UIRewardTipsPop* uiRewardTipsPop = nullptr;
  int32_t curTipShowIndex = -1;

  template <class V>
  void Fields(V& v) {
    EventCard::Fields(v);
    v("boxInfoText", boxInfoText);
  }

 protected:
  void ShowState(bool running) override;
  void FillTexts() override;

 private:
  void HideTips();
};

}  // namespace game
