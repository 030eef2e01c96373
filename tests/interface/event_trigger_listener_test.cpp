/*
 * Sends simulated taps and drags to a row inside a larger list and checks which callbacks of the
 * event hub run, and in what order. The fixture centres both boxes on the screen, so a gesture at
 * the middle meets the row first and the list behind it. The tests attach callbacks that record
 * into a shared log or local lists, play a gesture, then compare what was recorded.
 */
#include "interface/event_trigger_listener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "interface/click_listener.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::EventTriggerListener;

class RelayTest : public UiTest {
 protected:
  engine::GameObject* canvas = nullptr;
  engine::GameObject* list = nullptr;
  engine::GameObject* row = nullptr;
  std::vector<std::string> log;
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    MakeEventSystem();
    list = MakeBox(canvas, "List", {0, 0}, {800, 800});
    row = MakeBox(list, "Row", {0, 0}, {400, 200});
    Frames(1);
  }
  // Screen centre (1080 x 1920 at scale 1).
  static engine::Vec2 Centre() { return {540, 960}; }
};

// Get creates the hub on first use and returns the same one afterwards. Each event holds a single
// callback, so assigning again replaces the first instead of adding to it. The name in the log
// shows that the hub passes its own object.
TEST_F(RelayTest, GetGivesOneHubAndTheLastCallbackWins) {
  EventTriggerListener* hub = EventTriggerListener::Get(row);
  EXPECT_EQ(EventTriggerListener::Get(row), hub);
  hub->onClick = [&](engine::GameObject*) { log.push_back("first"); };
  hub->onClick = [&](engine::GameObject* go) { log.push_back("second " + go->name()); };
  ui.Tap(Centre());
  EXPECT_EQ(log, (std::vector<std::string>{"second Row"}));
}

// The release is reported before the click it completes, and the exit comes last, when the tap is
// over.
TEST_F(RelayTest, TapRelaysPressEventsInOrder) {
  EventTriggerListener* hub = EventTriggerListener::Get(row);
  hub->onEnter = [&](engine::GameObject*) { log.push_back("enter"); };
  hub->onDown = [&](engine::GameObject*) { log.push_back("down"); };
  hub->onUp = [&](engine::GameObject*) { log.push_back("up"); };
  hub->onClick = [&](engine::GameObject*) { log.push_back("click"); };
  hub->onExit = [&](engine::GameObject*) { log.push_back("exit"); };
  ui.Tap(Centre());
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

// The callbacks ending in 2 receive the pointer's position, and must work without onDragStart or
// onDrag being set.
TEST_F(RelayTest, DragWithOnlyThePositionCallbackGetsPositions) {
  EventTriggerListener* hub = EventTriggerListener::Get(row);
  std::vector<engine::Vec2> starts, moves;
  hub->onDragStart2 = [&](engine::GameObject*, engine::Vec2 p) { starts.push_back(p); };
  hub->onDrag2 = [&](engine::GameObject*, engine::Vec2 p) { moves.push_back(p); };
  hub->onClick = [&](engine::GameObject*) { log.push_back("click"); };
  ui.Drag(Centre(), {540 + 150, 960}, 5);
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_FALSE(moves.empty());
  // 690 is 540 + 150, the end point on the screen. A movement could be 150 at most, so this tells
  // a position from a delta.
  EXPECT_NEAR(moves.back().x, 690, 0.01f);
  EXPECT_TRUE(log.empty());  // a drag is not a click
}

// A hub with only a click callback must not swallow drags, or a list could not be scrolled by its
// rows. The drag goes to the list and gives the row no click, while a plain tap still clicks the
// row.
TEST_F(RelayTest, ClickOnlyRowLetsTheDragReachTheListAbove) {
  EventTriggerListener::Get(row)->onClick = [&](engine::GameObject*) { log.push_back("row"); };
  std::vector<engine::Vec2> deltas;
  EventTriggerListener* outer = EventTriggerListener::Get(list);
  outer->onDragStart = [&](engine::GameObject*) { log.push_back("list start"); };
  outer->onDrag = [&](engine::GameObject*, engine::Vec2 d) { deltas.push_back(d); };
  outer->onDragEnd = [&](engine::GameObject*) { log.push_back("list end"); };
  ui.Drag(Centre(), {540, 960 + 200}, 4);
  EXPECT_EQ(log, (std::vector<std::string>{"list start", "list end"}));
  // onDrag delivers movement per step, so the steps are summed; only the upward direction is
  // checked, not the full 200.
  float total = 0;
  for (auto d : deltas) total += d.y;
  EXPECT_GT(total, 0);
  log.clear();
  ui.Tap(Centre());
  EXPECT_EQ(log, (std::vector<std::string>{"row"}));
}

// The group sits on the parent, so the hub must heed its ancestors. Switching the flag back takes
// effect on the next tap, with the same hub and callback.
TEST_F(RelayTest, NonInteractableGroupAboveSilencesTheHub) {
  EventTriggerListener::Get(row)->onClick = [&](engine::GameObject*) { log.push_back("click"); };
  auto* group = list->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  ui.Tap(Centre());
  EXPECT_TRUE(log.empty());
  group->interactable = true;
  ui.Tap(Centre());
  EXPECT_EQ(log.size(), 1u);
}

// With no callback set, a tap and a drag must pass without calling an empty one. AutoClick then
// needs no pointer input: it reaches the ClickListener on the same object at once, before another
// frame runs.
TEST_F(RelayTest, HubWithoutCallbacksDoesNothingAndAutoClickReachesClickListener) {
  EventTriggerListener::Get(row);
  ui.Tap(Centre());
  ui.Drag(Centre(), {700, 960}, 3);
  game::ClickListener* click = game::ClickListener::Get(row);
  EXPECT_EQ(game::ClickListener::Get(row), click);
  click->onClick = [&](engine::GameObject* go) { log.push_back("auto " + go->name()); };
  EventTriggerListener::AutoClick(row);
  EXPECT_EQ(log, (std::vector<std::string>{"auto Row"}));
}

}  // namespace
}  // namespace testing_support
