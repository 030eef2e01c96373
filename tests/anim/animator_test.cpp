/*
 * Drives Animator and Animation frame by frame in fixed steps and compares the events heard, the
 * values written to components and the current state. Controllers come from inline JSON; a
 * Listener on the animated object logs clip events, and Fader receives a curve through its
 * registered fields. Steps of 0.125 s and 0.25 s are exact in binary, so event times and clip ends
 * are hit exactly. A controller's default state is entered as soon as the controller is set, so a
 * test that needs another state calls Play before its first frame.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animated_properties.h"
#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "tests/support/runtime_fixture.h"

using namespace engine;

namespace {

// The controller shared by the AnimatorTest cases. "Close" appears twice among the clips on
// purpose of the lookup: the state uses the first, 0.25 s long, while the second stays in the clip
// list. "Open" names a clip, a state and a trigger at once, so the three must be kept in separate
// name spaces. Level starts at 2 and so already meets its "Greater than 1" condition; Shut alone
// holds the any-state transition back.
const char* kPanelController = R"({
  "clips": [
    {"name": "ShowUp", "length": 0.5,
     "events": [{"time": 0, "function": "ShowPopUp"}, {"time": 0.5, "function": "OnFinishShowUp"}],
     "curves": [{"path": "", "type": "Transform", "field": "localScale.x",
                 "keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]},
                {"path": "Body", "type": "Fader", "field": "alpha",
                 "keys": [{"time": 0, "value": 0.5}, {"time": 0.5, "value": 0.5}]}]},
    {"name": "Close", "length": 0.25, "events": [{"time": 0.25, "function": "OnFinishClose"}]},
    {"name": "Idle", "length": 1, "loop": true,
     "events": [{"time": 0.25, "function": "Tick", "parameter": "idle"}]},
    {"name": "Open", "length": 0.5},
    {"name": "Close", "length": 9}
  ],
  "parameters": [{"name": "Open", "type": "Trigger"}, {"name": "Shut", "type": "Bool"},
                 {"name": "Level", "type": "Int", "default": 2}],
  "layers": [{"name": "Base Layer", "defaultState": "ShowUp",
    "states": [{"name": "ShowUp", "clip": "ShowUp"}, {"name": "Close", "clip": "Close"},
               {"name": "Idle", "clip": "Idle"}, {"name": "Open", "clip": "Open", "speed": 2}],
    "transitions": [
      {"from": "ShowUp", "to": "Idle", "hasExitTime": true, "exitTime": 1},
      {"from": "Idle", "to": "Open", "conditions": [{"parameter": "Open", "mode": "If"}]},
      {"from": "Any", "to": "Close", "conditions": [{"parameter": "Shut", "mode": "If"},
                                                    {"parameter": "Level", "mode": "Greater", "threshold": 1}]}
    ]}]
})";

// Records every message it hears, with the frame it arrived in.
class Listener : public Component {
 public:
  // One entry for each message, "Tick" without an argument or "Tick:idle" with one.
  std::vector<std::string> heard;
  bool destroyOnClose = false;
  std::vector<std::string>* outside = nullptr;  // outlives the object

 protected:
  void Awake() override {
    // Each handler keeps the pointer m by value; it points to a string literal, so it stays valid
    // after the loop.
    for (const char* m : {"ShowPopUp", "OnFinishShowUp", "OnFinishClose", "Tick", "OnIdelFinish",
                          "OnFinishPlay", "OnMidPlay"})
      RegisterMessage(m, [this, m](const std::string& arg) {
        heard.push_back(std::string(m) + (arg.empty() ? "" : ":" + arg));
        // Both logs are written before the object is destroyed, since the listener itself goes
        // with it.
        if (outside) outside->push_back(heard.back());
        if (destroyOnClose && std::string(m) == "OnFinishClose") Destroy(gameObject());
      });
  }
};

// A component the engine does not know, used to show that a curve can drive a field of any
// registered type.
class Fader : public Component {
 public:
  float alpha = 1;
  int32_t untouched = 0;
  template <class V>
  void Fields(V& v) {
    // The string is the name a curve gives as its "field", so it has to match the controller's
    // JSON.
    v("alpha", alpha);
    v("untouched", untouched);
  }
};

class AnimatorTest : public testing_support::RuntimeTest {
 protected:
  static constexpr float kEighth = 0.125f;
  void SetUp() override {
    RuntimeTest::SetUp();
    // The name given here is what the curve's "type" is matched with; without it the "Body" curve
    // would have no target field.
    AnimatedProperties::RegisterFields<Fader>("Fader");
    controller = AnimatorController::FromJsonText(kPanelController, "Panel");
    ASSERT_TRUE(controller);
    panel = GameObject::Create("Panel");
    // The child's name has to equal the curve's path, "Body", for the alpha curve to reach this
    // Fader.
    fader = GameObject::Create("Body", panel)->AddComponent<Fader>();
    listener = panel->AddComponent<Listener>();
    animator = panel->AddComponent<Animator>();
    animator->SetController(controller);
  }
  void Eighths(int n) { Frames(n, kEighth); }
  std::string State() { return animator->GetCurrentAnimatorStateInfo().name; }

  std::shared_ptr<AnimatorController> controller;
  GameObject* panel = nullptr;
  Fader* fader = nullptr;
  Listener* listener = nullptr;
  Animator* animator = nullptr;
};

using Heard = std::vector<std::string>;

// Follows ShowUp from its first frame to its end. Events at time 0 count as passed in the first
// frame, and in the last frame the end event and the final curve value come before the new state
// is entered.
TEST_F(AnimatorTest, DefaultStateEventsCurvesAndExitTime) {
  EXPECT_EQ(State(), "ShowUp");
  Eighths(1);
  EXPECT_EQ(listener->heard, Heard{"ShowPopUp"});
  // The curve rises by 2 a second, so 0.125 s gives 0.25. Alpha is keyed at 0.5 throughout, which
  // differs from Fader's initial 1 and so proves the write.
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, 0.25f);
  EXPECT_FLOAT_EQ(fader->alpha, 0.5f);
  Eighths(2);
  EXPECT_EQ(listener->heard, Heard{"ShowPopUp"});
  // Three steps make 0.375 s of a 0.5 s clip, which is 0.75.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
  Eighths(1);  // reaches the end: the end event, then the exit transition
  EXPECT_EQ(listener->heard, (Heard{"ShowPopUp", "OnFinishShowUp"}));
  EXPECT_EQ(panel->transform()->localScale().x, 1);
  EXPECT_EQ(State(), "Idle");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().loop);
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerLoop) {
  animator->Play("Idle");
  // Tick sits at 0.25 s of a 1 s loop, so it is passed at 0.25, 1.25 and 2.25 s.
  Frames(24, kEighth);  // 3 s
  EXPECT_EQ(listener->heard, (Heard{"Tick:idle", "Tick:idle", "Tick:idle"}));
  listener->heard.clear();
  // Another 0.667 s leads from 3 s to about 3.667 s and passes only the Tick at 3.25 s, although
  // no step lands on it.
  Frames(40, 1.0f / 60);  // odd steps: still one a loop
  EXPECT_EQ(listener->heard.size(), 1u);
  // The normalized time keeps counting over the loops instead of wrapping to 0 to 1.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, 3 + 40.0f / 60, 1e-3f);
}

TEST_F(AnimatorTest, TriggersAreConsumedAndConditionsCombine) {
  animator->Play("Idle");
  Eighths(1);
  animator->SetTrigger("Open");
  Eighths(1);
  EXPECT_EQ(State(), "Open");
  // The frame that takes the transition also advances the new state: 0.125 s at speed 2 is 0.25 s
  // of a 0.5 s clip.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);  // speed 2
  animator->Play("Idle");
  // A trigger still set would lead to Open again in the first of these frames.
  Eighths(2);
  EXPECT_EQ(State(), "Idle");  // the trigger was used up

  animator->SetBool("Shut", true);
  // Level has to be lowered first, because its default of 2 would let the transition through
  // together with Shut.
  animator->SetInteger("Level", 1);
  Eighths(1);
  EXPECT_EQ(State(), "Idle");  // Level must be above 1
  animator->SetInteger("Level", 5);
  Eighths(1);
  EXPECT_EQ(State(), "Close");
  // Shut is a Bool and is not used up like a trigger, so the condition holds in each of these
  // frames while Close is already the current state.
  Eighths(4);
  EXPECT_EQ(State(), "Close");  // the any-state transition does not restart its own target
}

// Leaving a clip drops the events it has not reached yet, and entering one part way skips those
// before the entry point.
TEST_F(AnimatorTest, PlayingAnotherStateAbandonsTheClip) {
  animator->Play("Close");
  // Half of the 0.25 s clip has played, so its end event is still to come when Idle takes over.
  Eighths(1);
  animator->Play("Idle");
  Eighths(10);
  for (auto& h : listener->heard) EXPECT_NE(h, "OnFinishClose");
  animator->Play("ShowUp", 0, 0.5f);  // from half way: the start event is behind
  // The start offset is normalized: 0.5 means 0.25 s, and two steps reach the end at 0.5 s.
  Eighths(2);
  EXPECT_EQ(listener->heard.back(), "OnFinishShowUp");
  // The whole log is counted. ShowUp was the default state at first, but Play replaced it before a
  // frame could fire its start event.
  EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "ShowPopUp"), 0);
}

// Deactivating the object and disabling the component behave alike: time stands still, no events
// fire, and coming back enters the default state from its beginning.
TEST_F(AnimatorTest, NothingWhileInactiveAndEnablingRestartsTheDefaultState) {
  Eighths(2);
  panel->SetActive(false);
  listener->heard.clear();
  Eighths(10);
  EXPECT_TRUE(listener->heard.empty());
  animator->Play("Close");  // ignored while inactive
  panel->SetActive(true);
  // Had the Play above been remembered, this would be Close; had the old progress been kept, the
  // time below would be 0.5.
  EXPECT_EQ(State(), "ShowUp");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
  Eighths(1);
  // The restart is a full one, so the event at time 0 fires a second time.
  EXPECT_EQ(listener->heard, Heard{"ShowPopUp"});

  // Level 7 meets the any-state condition, but Shut is still false, so the state after enabling is
  // ShowUp and not Close.
  animator->SetInteger("Level", 7);
  animator->SetEnabled(false);
  listener->heard.clear();
  Eighths(8);
  EXPECT_TRUE(listener->heard.empty());
  animator->SetEnabled(true);
  EXPECT_EQ(State(), "ShowUp");
  EXPECT_EQ(animator->GetInteger("Level"), 7);  // parameters survive
}

// An exit time below 1 in a looping state is tested once a loop, when play crosses it. A condition
// that becomes true after the crossing waits for the next one. The JSON has no "layers": states
// and transitions at the top level form a single layer, and its first state is the default.
TEST_F(AnimatorTest, ExitTimeWithinALoopWaitsForTheNextCrossing) {
  auto c = AnimatorController::FromJsonText(R"({
    "clips": [{"name": "Spin", "length": 1, "loop": true,
               "events": [{"time": 0.5, "function": "Tick"}]},
              {"name": "Stop", "length": 1, "events": [{"time": 0, "function": "ShowPopUp"}]}],
    "parameters": [{"name": "Shut", "type": "Bool"}],
    "states": [{"name": "Spin", "clip": "Spin"}, {"name": "Stop", "clip": "Stop"}],
    "transitions": [{"from": "Spin", "to": "Stop", "hasExitTime": true, "exitTime": 0.25,
                     "conditions": [{"parameter": "Shut", "mode": "If"}]}]})",
                                            "Spinner");
  ASSERT_TRUE(c);
  animator->SetController(c);
  // The crossing at 0.25 s passes here with Shut still false, and Tick fires at 0.5 s.
  Eighths(4);  // half way through the first loop
  animator->SetBool("Shut", true);
  Eighths(5);  // 1.125 s: the next 0.25 crossing is at 1.25
  EXPECT_EQ(State(), "Spin");
  Eighths(1);
  EXPECT_EQ(State(), "Stop");
  Eighths(1);
  // One Tick, since the state is left at 1.25 s, before the second would come at 1.5 s. The
  // ShowPopUp is that of Stop, because the fixture's controller was replaced before it had a
  // frame.
  EXPECT_EQ(listener->heard, (Heard{"Tick", "ShowPopUp"}));
}

// The state's progress is the frame time multiplied by the animator's speed; updateMode decides
// whether the time scale counts as well.
TEST_F(AnimatorTest, SpeedAndUnscaledClock) {
  animator->SetSpeed(0.5f);
  // 0.5 s at half speed is 0.25 s of the 0.5 s clip.
  Eighths(4);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  Time::SetTimeScale(0);
  Eighths(4);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  // The unscaled clock ignores the scale of 0 but not the speed: 0.25 s at 0.5 adds 0.125 s, a
  // quarter of the clip.
  Eighths(2);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
  Time::SetTimeScale(1);
}

// The object is destroyed from within the animator's own event call. The log lives in the test,
// since neither the listener nor the animator may be touched afterwards.
TEST_F(AnimatorTest, AnEventMayDestroyItsObject) {
  Heard log;
  listener->outside = &log;
  listener->destroyOnClose = true;
  animator->Play("Close");
  // The event comes in the second frame, at 0.25 s; the third one runs after the destruction was
  // asked for.
  Eighths(3);
  EXPECT_EQ(log, Heard{"OnFinishClose"});
  Eighths(3);
  EXPECT_EQ(log, Heard{"OnFinishClose"});
}

// Clips keep the order of the JSON, and a repeated name is not merged: both "Close" clips are
// there, with 0.25 s at index 1 and 9 s at index 4.
TEST_F(AnimatorTest, ClipsInStoredOrderWithLengths) {
  ASSERT_EQ(controller->animationClips.size(), 5u);
  EXPECT_EQ(controller->animationClips[1]->name, "Close");
  EXPECT_EQ(controller->animationClips[1]->length, 0.25f);
  EXPECT_EQ(controller->animationClips[4]->length, 9);
  EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Open")));
  // State names are matched by hash and the case of the letters counts.
  EXPECT_FALSE(animator->HasState(0, Animator::StringToHash("open")));
}

// Each record breaks one rule, and loading must return no controller at all rather than a partly
// filled one. The reasons are matched as substrings, so the rest of the message may change.
TEST_F(AnimatorTest, BadDataIsRefusedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {"{not json", "not a JSON record"},
      {R"({"clips": [{"name": "A", "length": -1}]})", "negative length"},
      {R"({"clips": [{"name": "A", "length": "x"}]})", "not a number"},
      {R"({"states": [{"name": "S", "clip": "Nope"}]})", "missing clip"},
      {R"({"states": [{"name": "S"}], "defaultState": "T"})", "default state"},
      {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "Q", "hasExitTime": true}]})",
       "missing state"},
      {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S",
           "conditions": [{"parameter": "P", "mode": "If"}]}]})",
       "missing parameter"},
      {R"({"clips": [{"name": "A", "curves": [{"keys": []}]}]})", "no type or field"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJsonText(c.json, "Bad", &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Besides filling the error string, a refusal is written to the console with the controller's
  // name in front.
  EXPECT_TRUE(console->ContainsSubstring("AnimatorController \"Bad\": "));
}

// Values are not converted between kinds: 1 is no boolean and 0 is no Bool default. The messages
// carry the path to the value with indices from zero, so 'keys[0][1]' is the second number of the
// first key.
TEST_F(AnimatorTest, WrongKindsAndUnusableNumbersNameWhereTheyAre) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"clips": [{"name": "A", "loop": 1}]})", "expected boolean at 'clips[0].loop'"},
      {R"({"clips": [{"name": "A", "length": 1e12}]})", "out of range at 'clips[0].length'"},
      {R"({"clips": [{"name": "A", "curves": [{"type": "T", "field": "f", "keys": [[0, 1, 2, 3, 4]]}]}]})",
       "2 to 4 numbers at 'clips[0].curves[0].keys[0]'"},
      {R"({"clips": [{"name": "A", "curves": [{"type": "T", "field": "f", "keys": [[0, "x"]]}]}]})",
       "not a number at 'clips[0].curves[0].keys[0][1]'"},
      {R"({"parameters": [{"name": "P", "type": "Float", "default": true}]})",
       "parameter \"P\" has an unusable default"},
      {R"({"parameters": [{"name": "P", "type": "Bool", "default": 0}]})", "not true or false"},
      {R"({"states": [{"name": "S", "speed": "fast"}]})", "not a number at 'states[0].speed'"},
      {R"({"layers": []})", "not a list of layers"},
      {R"({"layers": [7]})", "expected object at 'layers[0]'"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJsonText(c.json, "Bad", &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // Keys as records, and defaults where members are missing.
  auto ok = AnimatorController::FromJsonText(R"({"clips": [{"name": "A", "length": 2, "curves": [
      {"type": "Transform", "field": "localScale.x", "keys": [{"time": 1, "value": 3}]}]}],
      "parameters": [{"name": "N", "type": "Int", "default": 4.7}],
      "states": [{"name": "S", "clip": "A"}]})",
                                             "Good");
  ASSERT_TRUE(ok);
  // A key given as a record may leave its tangents out, and they become 0.
  const auto& key = ok->animationClips[0]->curves[0].curve.keys().at(0);
  EXPECT_EQ(key.time, 1);
  EXPECT_EQ(key.value, 3);
  EXPECT_EQ(key.outTangent, 0);
  // A fractional default for an Int is accepted and cut to 4, not rounded to 5.
  EXPECT_EQ(ok->parameters[0].defaultInt, 4);
  EXPECT_EQ(ok->layers[0].states[0].speed, 1);
  EXPECT_FALSE(ok->layers[0].states[0].loop);
}

// One curve names a child that does not exist, the other a field that does not exist; each must
// give one error however long the clip runs.
TEST_F(AnimatorTest, MissingCurveTargetsAreReportedOnce) {
  auto c = AnimatorController::FromJsonText(R"({"clips": [{"name": "A", "length": 1, "loop": true,
      "curves": [{"path": "Nobody", "type": "Transform", "field": "localScale.x", "keys": [[0, 1]]},
                 {"path": "", "type": "Transform", "field": "nonsense", "keys": [[0, 1]]}]}],
      "states": [{"name": "A", "clip": "A"}]})",
                                            "Curves");
  ASSERT_TRUE(c);
  animator->SetController(c);
  // Clearing after SetController means that the errors counted below come from the frames that
  // follow.
  console->Clear();
  // 2.5 s are two and a half loops, so a report for each frame or each loop would exceed two.
  Eighths(20);
  EXPECT_EQ(console->Lines(LogChannel::Error).size(), 2u);
}

// A curve's path is looked up anew for each play. Keeping the object found the first time would
// move the wrong one once the names have changed.
TEST_F(AnimatorTest, CurvesFollowTheObjectThatBearsTheNameWhenPlayed) {
  auto c = AnimatorController::FromJsonText(R"({"clips": [{"name": "Cover", "length": 0.5,
      "curves": [{"path": "AnimaRoot", "type": "Transform", "field": "localPosition.x",
                  "keys": [[0, 0, 0, 0], [0.5, 100, 0, 0]]}]}],
      "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Cover", "clip": "Cover"}]})",
                                            "Cover");
  ASSERT_TRUE(c);
  GameObject* day = GameObject::Create("AnimaRoot", panel);
  GameObject* night = GameObject::Create("AnimaRoot1", panel);
  // The default state Idle has no clip, so neither child moves until Play is called.
  animator->SetController(c);
  animator->Play("Cover");
  Eighths(4);
  EXPECT_FLOAT_EQ(day->transform()->localPosition().x, 100);
  EXPECT_FLOAT_EQ(night->transform()->localPosition().x, 0);
  // The names swap: the next play moves the other one.
  day->SetName("AnimaRoot1");
  night->SetName("AnimaRoot");
  // It still stands at 100 from the first play; at 0, a write through an old binding would show.
  day->transform()->SetLocalPosition({});
  animator->Play("Cover");
  Eighths(4);
  EXPECT_FLOAT_EQ(night->transform()->localPosition().x, 100);
  EXPECT_FLOAT_EQ(day->transform()->localPosition().x, 0);
  // And again after the object was inactive and renamed meanwhile.
  panel->SetActive(false);
  day->SetName("AnimaRoot");
  night->SetName("AnimaRoot1");
  night->transform()->SetLocalPosition({});
  panel->SetActive(true);
  // 0.8 of 0.5 s is 0.4 s, so a single step goes past the end and the curve holds its last value,
  // 100.
  animator->Play("Cover", 0, 0.8f);
  Eighths(1);
  EXPECT_FLOAT_EQ(day->transform()->localPosition().x, 100);
  EXPECT_FLOAT_EQ(night->transform()->localPosition().x, 0);
}

// Fixture for the Animation component, which plays clips by name without a controller. The clip is
// built in code, with events at its start, middle and end and a height from 0 to 10, so that both
// directions can be told from the log and the position.
class ClipPlayerTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Open";
    clip->length = 1;
    clip->events = {{0, "OnIdelFinish", ""}, {0.5f, "OnMidPlay", ""}, {1, "OnFinishPlay", ""}};
    clip->curves.push_back(
        {"", "Transform", "localPosition.y", AnimationCurve::Linear(0, 0, 1, 10)});
    go = GameObject::Create("Box");
    listener = go->AddComponent<Listener>();
    anim = go->AddComponent<Animation>();
    anim->AddClip(clip);
  }
  GameObject* go = nullptr;
  Listener* listener = nullptr;
  Animation* anim = nullptr;
};

TEST_F(ClipPlayerTest, ForwardBackwardAndReverseMidPlay) {
  ASSERT_TRUE(anim->Play("Open"));
  EXPECT_FALSE(anim->Play("Missing"));
  // Four steps of 0.25 s cover the 1 s clip exactly; it does not loop, so it stops at its end and
  // leaves the last value in place.
  Frames(4, 0.25f);
  EXPECT_EQ(listener->heard, (Heard{"OnIdelFinish", "OnMidPlay", "OnFinishPlay"}));
  EXPECT_FALSE(anim->IsPlaying("Open"));
  EXPECT_EQ(go->transform()->localPosition().y, 10);

  listener->heard.clear();
  AnimationState* s = anim->GetState("Open");
  s->speed = -1;
  // Play goes on from the time stored in the state, so playing backward has to begin at the
  // length; from 0 it would have nothing left to run.
  s->time = s->length();
  anim->Play("Open");
  Frames(4, 0.25f);
  // Backward play fires the same events in the opposite order, those at both ends included.
  EXPECT_EQ(listener->heard, (Heard{"OnFinishPlay", "OnMidPlay", "OnIdelFinish"}));
  EXPECT_EQ(go->transform()->localPosition().y, 0);

  listener->heard.clear();
  s->speed = 1;
  s->time = 0;
  anim->Play("Open");
  Frames(1, 0.25f);
  (*anim)["Open"]->speed = -1;  // turn round before the middle
  // The first of these steps leads from 0.25 s back to 0, where the start event fires again and
  // play stops; the middle at 0.5 s is not reached.
  Frames(3, 0.25f);
  EXPECT_EQ(listener->heard, (Heard{"OnIdelFinish", "OnIdelFinish"}));
  EXPECT_FALSE(anim->isPlaying());
}

}  // namespace
