/*
 * Keeps one event card in step with the event controller. Showing the page, the end of an event
 * and the director's request all go through UpdateInfo, which has the controller update its events
 * before the first open one is handed to the card. Play presses and sub-level redraws are
 * forwarded to EventCard. A relayout changes just the card's scale, and only once the page has
 * been shown.
 */
#include "screens/ui_event.h"

#include <algorithm>

#include "engine/core/device.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "interface/ui_manager.h"

namespace game {

void UIEvent::Awake() {
  UIBase::Awake();
  relayoutListener_ = UIManager::OnRelayout().AddListener([this](engine::Vec2) {
    if (isShow) UpdateRect();
  });
  EventCard::AnswerDirector([this] { UpdateInfo(true); });
  if (curEvent) {
    engine::Ref<UIEvent> self(this);
    curEvent->onEventEnd = [self](std::shared_ptr<EventData> e) {
      if (self) self->OnEventEnd(std::move(e));
    };
    curEvent->onClickPlay = [self](std::shared_ptr<EventData> e) {
      if (self) self->OnClickPlayEvent(std::move(e));
    };
  }
}

void UIEvent::OnDestroy() {
  // The listener holds a bare this, so it must be gone before the page is.
  UIManager::OnRelayout().RemoveListener(relayoutListener_);
  EventCard::LeaveDirector();
}

void UIEvent::ShowUI() {
  UIBase::ShowUI();
  isShow = true;
  UpdateInfo(true);
  UpdateRect();
}

void UIEvent::UpdateInfo(bool RefreshSublevel) {
  EventController* events = EventController::Instance();
  if (!events) return;
  events->CheckStartEvent();
  std::shared_ptr<EventData> e = events->GetFirstOpenEvent();
  if (!e) {
    PVLog::LogError("No Event Can Show");
    return;
  }
  if (curEvent) curEvent->UpdateInfo(e);
  if (RefreshSublevel) RefreshSubLevel(e);
}

// The height is tested first so the division never meets zero. With a 3:4 screen and a banner of
// 200, (960 - 200) / 836 gives about 0.91.
float UIEvent::CardScale(float width, float height, float bannerHeight) {
  if (!(height > 0) || width / height <= 0.5625f) return 1;
  return std::clamp((960 - bannerHeight) / kCardHeight, 0.0f, 1.0f);
}

void UIEvent::UpdateRect() {
  if (!curEvent) return;
  const float s =
      CardScale(static_cast<float>(engine::Device::ScreenWidth()),
                static_cast<float>(engine::Device::ScreenHeight()), GameDefine::BannerHeight);
  curEvent->transform()->SetLocalScale({s, s, 1});
}

void UIEvent::OnEventEnd(std::shared_ptr<EventData>) { UpdateInfo(true); }

void UIEvent::OnClickPlayEvent(std::shared_ptr<EventData> eventdata) {
  EventCard::PlayEvent(std::move(eventdata));
}

void UIEvent::RefreshSubLevel(std::shared_ptr<EventData> curData) {
  EventCard::RefreshSubLevelOf(curData);
}

}  // namespace game
