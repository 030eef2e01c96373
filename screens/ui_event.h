#pragma once
// The single-event page ("EventPanel"), the page used when the list page is switched off: one
// card with the first running event (else the first page event), scaled down on screens wider
// than 9:16 so that it stays clear of the banner.

#include <memory>

#include "engine/core/object.h"
#include "features/event_controller.h"
#include "interface/ui_base.h"
#include "screens/event_ui_item.h"

namespace game {

class UIEvent : public UIBase {
 public:
  void ShowUI() override;
  void CloseUI() override { UIBase::CloseUI(); }
  // Fills the card from the page events the clock gives now; with refresh the event's
  // sub-levels are drawn anew. No page event: logged, the card keeps what it showed.
  void UpdateInfo(bool RefreshSublevel);
  void UpdateRect();
  void OnEventEnd(std::shared_ptr<EventData> curdata);
  void OnClickPlayEvent(std::shared_ptr<EventData> eventdata);
  void RefreshSubLevel(std::shared_ptr<EventData> curData);

  // The card's scale for a screen of this size with this banner height.
  static float CardScale(float width, float height, float bannerHeight);
  static constexpr float kCardHeight = 836;

  engine::Ref<EventUIItem> curEvent;
  bool isShow = false;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("curEvent", curEvent);
  }

 protected:
  void Awake() override;  // answers the director's event slots, follows relayouts
  void OnDestroy() override;

 private:
  int relayoutListener_ = 0;
};

}  // namespace game
