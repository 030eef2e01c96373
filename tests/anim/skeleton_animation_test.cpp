/*
 * Plays named animations on the tracks of a skeleton's animation state and compares the log of
 * start, interrupt, end, complete and timed events with the expected order. The fixture loads the
 * data from JSON, gives it to the component and subscribes one logger to each kind of notice.
 * Tests then set or queue animations and let frames pass. Time reaches a track through the
 * component, which can hold it back or scale it.
 */
#include "engine/anim/skeleton_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/runtime_fixture.h"

using namespace engine;

namespace {

// The second "A" is there to be ignored; if it won, its 99 s would change the results of the queue
// and completion tests.
const char* kCat = R"({"name": "cat", "animations": [
  {"name": "Idle", "duration": 1, "events": [{"time": 0.5, "name": "blink"}]},
  {"name": "A", "duration": 2, "events": [{"time": 1, "name": "hit", "int": 3, "float": 1.5, "string": "paw"}]},
  {"name": "B", "duration": 3},
  {"name": "A", "duration": 99}
]})";

class SkeletonTest : public testing_support::RuntimeTest {
 protected:
  static constexpr float kEighth = 0.125f;
  void SetUp() override {
    RuntimeTest::SetUp();
    data = SkeletonData::FromJsonText(kCat, "cat");
    ASSERT_TRUE(data);
    graphic = GameObject::Create("Cat")->AddComponent<SkeletonAnimation>();
    graphic->SetSkeletonData(data);
    state = graphic->AnimationState();
    state->SubscribeEvent([this](TrackEntry& e, const SkeletonEvent& ev) {
      log.push_back(e.animationName() + ":" + ev.name);
      // Joins the string and integer of the event, "paw" and 3, into "paw3".
      if (ev.name == "hit") payload = ev.stringValue + std::to_string(ev.intValue);
    });
    state->SubscribeStart([this](TrackEntry& e) { log.push_back("start " + e.animationName()); });
    state->SubscribeEnd([this](TrackEntry& e) { log.push_back("end " + e.animationName()); });
    state->SubscribeInterrupt(
        [this](TrackEntry& e) { log.push_back("interrupt " + e.animationName()); });
    state->SubscribeComplete(
        [this](TrackEntry& e) { log.push_back("complete " + e.animationName()); });
  }
  void Eighths(int n) { Frames(n, kEighth); }
  std::string Current() {
    // An empty track has no entry, which is reported as an empty name.
    auto e = state->GetCurrent(0);
    return e ? e->animationName() : "";
  }

  std::shared_ptr<SkeletonData> data;
  SkeletonAnimation* graphic = nullptr;
  SkeletonAnimationState* state = nullptr;
  std::vector<std::string> log;
  std::string payload;
};

using Log = std::vector<std::string>;

TEST_F(SkeletonTest, DurationsFromDataFirstNameWins) {
  ASSERT_TRUE(data->FindAnimation("A"));
  EXPECT_EQ(data->FindAnimation("A")->Duration(), 2);
  EXPECT_EQ(data->FindAnimation("B")->Duration(), 3);
  // Names are matched with their case.
  EXPECT_EQ(data->FindAnimation("b"), nullptr);
  // An unknown animation gives a null entry and a console message, and the track stays as it was.
  EXPECT_EQ(state->SetAnimation(0, "Nope", true), nullptr);
  EXPECT_TRUE(console->ContainsSubstring("\"Nope\" not found"));
  std::string error;
  EXPECT_FALSE(SkeletonData::FromJsonText(R"({"animations": [{"name": "X", "duration": -2}]})",
                                          "bad", &error));
  EXPECT_FALSE(SkeletonData::FromJsonText("[]", "bad", &error));
}

// Data with a faulty event is refused as a whole. Values that can be brought into range are
// adjusted instead, as the last part shows.
TEST_F(SkeletonTest, UnusableNumbersAndNamelessEventsRefuseTheData) {
  std::string error;
  EXPECT_FALSE(SkeletonData::FromJsonText(
      R"({"animations": [{"name": "X", "duration": 1, "events": [{"time": "soon", "name": "e"}]}]})",
      "bad", &error));
  EXPECT_NE(error.find("not a number at 'animations[0].events[0].time'"), std::string::npos)
      << error;
  EXPECT_FALSE(SkeletonData::FromJsonText(
      R"({"animations": [{"name": "X", "duration": 1, "events": [{"time": 0.5}]}]})", "bad",
      &error));
  EXPECT_NE(error.find("has no name"), std::string::npos) << error;
  EXPECT_FALSE(SkeletonData::FromJsonText(R"({"name": "cat"})", "bad", &error));
  EXPECT_NE(error.find("no \"animations\" list"), std::string::npos) << error;
  auto named = SkeletonData::FromJsonText(R"({"animations": [{"name": "Y", "duration": 2,
      "events": [{"time": 9, "name": "late", "int": -3.9}]}]})",
                                          "fallback");
  ASSERT_TRUE(named);
  // Without a name of its own the data takes the one passed to the loader.
  EXPECT_EQ(named->name, "fallback");
  const SkeletonAnimationData* y = named->FindAnimation("Y");
  ASSERT_TRUE(y);
  EXPECT_EQ(y->clip.events.at(0).time, 2);  // kept inside the animation
  // Fractions are cut toward zero, so -3.9 becomes -3.
  EXPECT_EQ(y->payloads.at(0).intValue, -3);
}

TEST_F(SkeletonTest, QueueWithMixStartsTheNextSoTheFadeEndsWithThePrevious) {
  state->Data()->SetMix("A", "Idle", 0.25f);
  auto a = state->SetAnimation(0, "A", false);
  auto idle = state->AddAnimation(0, "Idle", true, 0);
  ASSERT_TRUE(a && idle);
  // A delay of 0 asks for a computed one: the 2 s of A less the 0.25 s mix, so that the fade is
  // over just when A ends.
  EXPECT_EQ(idle->delay, 1.75f);
  // Play stands exactly at 1 s, the time of "hit", which does not count as passed yet.
  Eighths(8);  // an event fires once play has passed its time
  EXPECT_EQ(log, (Log{"start A"}));
  Eighths(1);
  EXPECT_EQ(log, (Log{"start A", "A:hit"}));
  EXPECT_EQ(payload, "paw3");
  Eighths(4);  // 1.625 s
  EXPECT_EQ(Current(), "A");
  Eighths(1);  // 1.75 s
  EXPECT_EQ(Current(), "Idle");
  EXPECT_EQ(idle->mixingFrom, a);
  EXPECT_EQ(idle->mixDuration, 0.25f);
  // The 0.25 s fade is complete, and the entry lets go of the one it came from.
  Eighths(2);
  EXPECT_EQ(idle->mixingFrom, nullptr);
  log.clear();
  // Idle goes from 0.25 s to 2.25 s and so passes its blink and its end twice each.
  Eighths(16);  // two idle loops
  EXPECT_EQ(log, (Log{"Idle:blink", "complete Idle", "Idle:blink", "complete Idle"}));
}

TEST_F(SkeletonTest, SetAnimationInterruptsAndDropsTheQueue) {
  state->SetAnimation(0, "B", false);
  state->AddAnimation(0, "Idle", true, 0);
  Eighths(2);
  state->SetAnimation(0, "A", false);
  // No mix is set for B and A, so B ends at once, before A starts.
  EXPECT_EQ(log, (Log{"start B", "interrupt B", "end B", "start A"}));
  Eighths(24);  // 3 s: A completes, holds its last pose, nothing queued
  // Idle would be current by now if SetAnimation had left it in the queue, as A lasts only 2 s.
  EXPECT_EQ(Current(), "A");
  EXPECT_TRUE(state->GetCurrent(0)->IsComplete());
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete A"), 1);
  state->ClearTracks();
  EXPECT_EQ(Current(), "");
  EXPECT_EQ(log.back(), "end A");
}

TEST_F(SkeletonTest, DelayedStartOnAnEmptyTrackAndEventsOncePerLoop) {
  // With nothing playing on the track, the delay counts from now: the start comes with the fourth
  // step, at 0.5 s.
  state->AddAnimation(1, "Idle", true, 0.5f);
  Eighths(3);
  EXPECT_TRUE(log.empty());
  Eighths(1);
  EXPECT_EQ(log, (Log{"start Idle"}));
  Frames(180, 1.0f / 60);  // 3 s in odd steps
  // The blinks are at 0.5, 1.5 and 2.5 s of the 3 s played.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Idle:blink"), 3);
}

// Four things hold or change a track's time: freeze, the update mode, the time scale and the
// object being inactive. Held time is not made up for later, so the single step at scale 2 gives
// just 0.25 s.
TEST_F(SkeletonTest, FrozenOrNotUpdatingHoldsTime) {
  auto e = state->SetAnimation(0, "Idle", true);
  graphic->freeze = true;
  Eighths(4);
  EXPECT_EQ(e->trackTime, 0);
  graphic->freeze = false;
  graphic->updateMode = SkeletonUpdateMode::Nothing;
  Eighths(4);
  EXPECT_EQ(e->trackTime, 0);
  graphic->updateMode = SkeletonUpdateMode::FullUpdate;
  graphic->timeScale = 2;
  Eighths(1);
  EXPECT_EQ(e->trackTime, 0.25f);
  graphic->gameObject()->SetActive(false);
  Eighths(4);
  EXPECT_EQ(e->trackTime, 0.25f);
}

// The listener replaces the current entry while that entry's event is being delivered, so the
// state has to cope with a change in the middle of its update.
TEST_F(SkeletonTest, ListenersMayChangeTheTrackAndUnsubscribe) {
  int id = state->SubscribeEvent([this](TrackEntry&, const SkeletonEvent& ev) {
    if (ev.name == "hit") state->SetAnimation(0, "B", true);
  });
  state->SetAnimation(0, "A", false);
  Eighths(16);
  EXPECT_EQ(Current(), "B");
  state->Unsubscribe(id);
  state->SetAnimation(0, "A", false);
  // 1.125 s passes "hit" again, and A stays current because the listener is gone.
  Eighths(9);
  EXPECT_EQ(Current(), "A");
  graphic->skeleton().SetToSetupPose();
  EXPECT_EQ(graphic->skeleton().setupPoseCount(), 1);
}

}  // namespace
