#pragma once
// What the two event cards share (the single card of "EventPanel" and the list card of
// "EventNewPanel"): an event's picture, title, three reward boxes, Play, and a countdown
// recomputed from the clock every second of game time. A waiting card counts to the window's
// next start and then refills itself as running; a running card counts to the window's end,
// then ends and asks its page to rebuild. The page decides what Play and the boxes do.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/data/date_time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/game_define.h"
#include "foundation/table_rows_modes.h"
#include "interface/image_loading_ui.h"
#include "interface/tips_info_popup.h"
#include "screens/ui_reward_tips_pop.h"

namespace game {

class EventCard : public engine::Component {
 public:
  // Fills the card for an event (none hides it) and restarts its countdown.
  virtual void UpdateInfo(std::shared_ptr<EventData> curdata);
  // Until the moment the countdown counts to; zero once past it or ended.
  engine::TimeSpan GetRemainingTime() const;
  void OnTimeFinished();
  void OnEndInfo();
  void OnClickPlay();
  virtual void OnClickBox(int32_t boxindex) = 0;
  // Box i (from 0) is claimed in the event's stored record.
  bool IsBoxClaimed(int32_t boxindex) const;

  // What both pages do for Play (button sound, then the director's start) and for a redraw of
  // an event's sub-levels (drawn anew and the first one predownloaded).
  static void PlayEvent(std::shared_ptr<EventData> eventdata);
  static void RefreshSubLevelOf(const std::shared_ptr<EventData>& eventdata);

  // The director's event slots, answered by the page in use: its rebuild, the sub-level redraw
  // and the invitation.
  static void AnswerDirector(std::function<void()> updateInfo);
  static void LeaveDirector();

  // The box bubble both pages toggle: made under `parent` on first use; a tap on the box it
  // shows (`same`) closes it, another box moves it. The bubble to fill and open, or none when
  // this tap only closed it (or it cannot be made).
  // Fills it with the rewards of box i; their count, or -1 (logged) without such a box.
  static int32_t FillBoxTips(UIRewardTipsPop& pop, EventData& e, int32_t boxindex);

  // The page's answers: an ended event and the Play button.
  std::function<void(std::shared_ptr<EventData>)> onEventEnd, onClickPlay;

  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::Text> eventNameText, eventInfoText, timeText;
  engine::Ref<engine::Button> PlayBtn;
  std::shared_ptr<EventData> curData;
  EventState curState = EventState::None;
  engine::DateTime endTime;
  bool IsShowTime = false;
  engine::TimeSpan remainingtime;
  std::string timerText_;  // the countdown's text, rewritten in place every second
  std::vector<engine::Ref<engine::CanvasGroup>> BoxNormalGroups, BoxCompleteGroups;
  engine::Ref<ImageLoadingUI> mapImageUI;
  engine::Ref<engine::CanvasGroup> StartGroup, WaitGroup;
  engine::Ref<engine::Text> WaitTimeText;
  std::vector<engine::Ref<engine::Button>> BoxBtns;
  std::vector<bool> boxStateList;

  template <class V>
  void Fields(V& v) {
    v("curGroup", curGroup);
    v("eventNameText", eventNameText);
    v("eventInfoText", eventInfoText);
    v("timeText", timeText);
    v("PlayBtn", PlayBtn);
    v("BoxNormalGroups", BoxNormalGroups);
    v("BoxCompleteGroups", BoxCompleteGroups);
    v("mapImageUI", mapImageUI);
    v("StartGroup", StartGroup);
    v("WaitGroup", WaitGroup);
    v("WaitTimeText", WaitTimeText);
    v("BoxBtns", BoxBtns);
  }

 protected:
  void Start() override;  // binds Play and the three boxes
  // The card's own look for the state just chosen (title height, picture, grey).
  virtual void ShowState(bool running) = 0;
  // The card's own texts and picture after the boxes are set.
  virtual void FillTexts() = 0;
  // The last step of a fill.
  virtual void AfterFill() {}
  static void ButtonSound();

 private:
  engine::Routine updateTimer();
  void SetTimeTexts(const std::string& text);
};

}  // namespace game
