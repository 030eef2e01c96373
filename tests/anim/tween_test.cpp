/*
 * Checks the tween engine from its parts up: easing functions and animation curves as plain
 * functions first, then tweens, sequences, paths and shakes run on live objects. A test on the
 * fixture builds its tweens, steps the runtime by a fixed frame time and compares values, callback
 * counts and handle states with figures worked out by hand. Tweens read their start when they
 * begin to run, not when they are made, so the order of creating, moving and stepping matters
 * throughout. The manager's active count and the handles show whether a finished or killed tween
 * is really gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "tests/support/runtime_fixture.h"

using namespace engine;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// The table pins single points inside the range, and the loop checks the ends and the names for
// every ease. The loop counts from 0 to InOutBounce, so an ease declared after InOutBounce would
// go unchecked.
TEST(EaseTest, KeyPoints) {
  // Apart from the bounce, in-out eases are sampled at 0.25 or 0.75, because symmetry gives them
  // 0.5 in the middle whatever their shape. InOutQuad is 2 * 0.25² = 0.125 at 0.25 and 1 - 2 *
  // 0.25² = 0.875 at 0.75.
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f, 0.5f},          {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},   {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},       {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},     {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InCirc, 0.5f, 0.1339746f},
      {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    auto ease = static_cast<Ease>(e);
    // The ends are compared exactly, without a tolerance: a tween can land precisely on its target
    // only if its ease returns precisely 1.
    EXPECT_EQ(EaseValue(ease, 0), 0) << EaseName(ease);
    EXPECT_EQ(EaseValue(ease, 1), 1) << EaseName(ease);
    // Progress past the end is held at 1, even for eases that overshoot on the way, such as
    // OutBack.
    EXPECT_EQ(EaseValue(ease, 1.5f), 1) << EaseName(ease);
    Ease parsed;
    // An assertion, since `parsed` has no value to compare if the name is not recognised.
    ASSERT_TRUE(ParseEase(EaseName(ease), &parsed));
    EXPECT_EQ(parsed, ease);
  }
  Ease unused;
  // Names are matched with their letter case.
  EXPECT_FALSE(ParseEase("outquad", &unused));
}

TEST(AnimationCurveTest, HermiteAndClamping) {
  AnimationCurve flat = AnimationCurve::EaseInOut(0, 0, 1, 1);  // smoothstep
  // 3 * 0.25² - 2 * 0.25³ = 0.1875 - 0.03125 = 0.15625.
  EXPECT_NEAR(flat.Evaluate(0.25f), 0.15625f, 1e-6f);
  EXPECT_NEAR(flat.Evaluate(0.5f), 0.5f, 1e-6f);
  // Outside its keys a curve holds the value of the nearest one.
  EXPECT_EQ(flat.Evaluate(-1), 0);
  EXPECT_EQ(flat.Evaluate(2), 1);
  // From value 2 at time 0 to 6 at time 2 the slope is 2, so time 0.5 gives 3. Reading the
  // arguments in another order would not.
  EXPECT_NEAR(AnimationCurve::Linear(0, 2, 2, 6).Evaluate(0.5f), 3, 1e-6f);
  // The infinite tangent on the first key's outgoing side turns the segment into a step: the value
  // stays 1 until the next key instead of blending towards 5.
  AnimationCurve step({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
  EXPECT_EQ(step.Evaluate(0.9f), 1);
  // A curve without keys evaluates to 0 rather than failing.
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
  // Keys are put in time order on construction, so callers may pass them in any order.
  AnimationCurve unordered({{1, 10, 0, 0}, {0, 0, 0, 0}});
  EXPECT_EQ(unordered.keys().front().time, 0);
}

// Drives tweens in steps of a quarter second, which lets the tests below compare many results at
// exact moments of a tween's life.
class TweenTest : public testing_support::RuntimeTest {
 protected:
  static constexpr float kQuarter = 0.25f;  // exact in binary, so sums of steps are exact
  void Quarters(int n) { Frames(n, kQuarter); }
  Transform* MakeObject(const std::string& name = "Obj") {
    return GameObject::Create(name)->transform();
  }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
  Transform* t = MakeObject();
  Tween tw = Tweens::LocalMoveX(t, 10, 1);
  t->SetLocalPosition({2, 3, 4});  // before the first frame: the tween starts from here
  Quarters(2);
  // Out-quad has covered 1 - 0.5² = 0.75 of the way at half time, so x is 2 + 8 * 0.75 = 8. A
  // start read at creation, when x was 0, would give 7.5.
  EXPECT_FLOAT_EQ(t->localPosition().x, 2 + 8 * 0.75f);
  EXPECT_FLOAT_EQ(t->localPosition().y, 3);
  Quarters(2);
  // A tween on one axis leaves the other two as they were set.
  EXPECT_EQ(t->localPosition(), (Vec3{10, 3, 4}));
  EXPECT_FALSE(tw.IsActive());  // auto-killed
}

TEST_F(TweenTest, DelayHoldsTheStartThenRuns) {
  Transform* t = MakeObject();
  int completes = 0;
  Tweens::Scale(t, 3, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completes; });
  // These two frames use up the delay exactly, so the scale has not moved yet.
  Quarters(2);
  EXPECT_EQ(t->localScale(), Vec3::One());
  // At 1.0 s the tween itself has run 0.5 s: half way from 1 to 3 is 2.
  Quarters(2);
  EXPECT_FLOAT_EQ(t->localScale().x, 2);
  Quarters(2);
  EXPECT_FLOAT_EQ(t->localScale().z, 3);
  // Frames past the end show that completion is reported once and not again.
  Quarters(4);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LoopKinds) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> values;  // after each quarter second
  };
  // The kinds differ in what the frame at exactly 1 s shows and in where the next loop begins.
  // Yoyo shows the end and turns back, Restart already shows the start of the next loop, and
  // Incremental goes on from the end, so its second loop runs from 1 to 2. The last loop of each
  // kind stops on its own end.
  const Case cases[] = {
      {LoopType::Yoyo, 3, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0.25f, 0.5f, 0.75f, 1}},
      {LoopType::Restart, 2, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1}},
      {LoopType::Incremental, 2, {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 1.75f, 2}},
  };
  for (const auto& c : cases) {
    // Clears what the previous case left in the runtime, so that each case starts from an empty
    // one.
    rt().Reset();
    float value = -1;
    int steps = 0, completes = 0;
    std::vector<float> seen;
    // The update callback runs after the setter in the same frame, so `seen` records the value
    // just written.
    Tween tw = Tweens::Value(0, 1, 1, [&](float v) { value = v; })
                   .SetEase(Ease::Linear)
                   .SetLoops(c.loops, c.type)
                   .OnUpdate([&] { seen.push_back(value); })
                   .OnStepComplete([&] { ++steps; })
                   .OnComplete([&] { ++completes; });
    // The two extra frames would add entries to `seen` if a finished tween were still updated.
    Quarters(static_cast<int>(c.values.size()) + 2);
    // A restart loop shows its start on the frame that crosses into it.
    std::vector<float> expected = c.values;
    if (c.type == LoopType::Restart) expected[3] = 0;
    EXPECT_EQ(seen, expected) << static_cast<int>(c.type);
    // The last loop counts as a step too, so a tween of three loops reports three steps and one
    // completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, EndlessYoyoNeverCompletesAndCompleteEndsTheCurrentLoop) {
  float value = 0;
  int completes = 0;
  Tween tw = Tweens::Value(0, 4, 1, [&](float v) { value = v; })
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Yoyo)
                 .OnComplete([&] { ++completes; });
  // 200 quarters are 50 s, which is 50 whole loops numbered 0 to 49. Even loops run forwards and
  // odd ones backwards.
  Quarters(200);
  EXPECT_TRUE(tw.IsPlaying());
  // An endless tween has no total length and reports -1 for it.
  EXPECT_EQ(tw.Duration(), -1);
  EXPECT_EQ(completes, 0);
  Quarters(1);  // 50.25 s: loop 50 runs forwards
  tw.Complete();
  // Loop 50 runs forwards, so its end is 4. Complete() works on an endless tween by ending the
  // loop it is in.
  EXPECT_EQ(value, 4);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ValueEndsExactlyOnTargetWithOddSteps) {
  std::vector<float> values;
  Tweens::Value(0.1f, 0.3f, 0.8f, [&](float v) { values.push_back(v); });
  // 0.8 s is about 48 frames, so 60 leave room for the last step to pass the end.
  Frames(60);  // 1/60 s steps do not add up to 0.8 exactly
  ASSERT_FALSE(values.empty());
  // Exact on purpose: the last step must write the target itself, not a value computed from the
  // accumulated time.
  EXPECT_EQ(values.back(), 0.3f);
  // The default out-quad never turns back, so a falling value would mean that time or progress had
  // jumped.
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
}

TEST_F(TweenTest, SequenceTimingAppendJoinInsertIntervalCallback) {
  Transform* t = MakeObject();
  std::vector<std::string> log;
  Sequence s = Tweens::MakeSequence();
  // The timeline is: x from 0 to 1 s, a gap to 1.5 s, y from 1.5 to 2.5 s. Join starts the scale
  // together with the last appended tween, so it runs from 1.5 to 2 s. InsertCallback takes a time
  // from the sequence's start and does not lengthen it, and AppendCallback lands at the current
  // end, 2.5 s.
  s.Append(Tweens::LocalMoveX(t, 1, 1).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .Append(Tweens::LocalMoveY(t, 2, 1).SetEase(Ease::Linear))
      .Join(Tweens::Scale(t, 2, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        log.push_back("scaled");
      }))
      .InsertCallback(0.25f, [&] { log.push_back("cb@0.25"); })
      .AppendCallback([&] { log.push_back("end-callback"); });
  s.OnComplete([&] { log.push_back("complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  Quarters(1);
  EXPECT_EQ(log, std::vector<std::string>{"cb@0.25"});
  Quarters(4);  // 1.25 s: inside the interval
  EXPECT_EQ(t->localPosition(), (Vec3{1, 0, 0}));
  // The joined scale must not touch its target before its turn at 1.5 s.
  EXPECT_EQ(t->localScale(), Vec3::One());
  Quarters(2);  // 1.75 s
  // The y tween is a quarter through, 2 * 0.25 = 0.5, while the scale, half as long, is half way
  // from 1 to 2.
  EXPECT_FLOAT_EQ(t->localPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(t->localScale().x, 1.5f);
  Quarters(1);  // 2.0 s
  EXPECT_FLOAT_EQ(t->localPosition().y, 1);
  EXPECT_EQ(t->localScale(), (Vec3{2, 2, 2}));
  // A child's own completion callback fires at the child's end, not at the sequence's.
  EXPECT_EQ(log, (std::vector<std::string>{"cb@0.25", "scaled"}));
  Quarters(4);
  EXPECT_EQ(t->localPosition(), (Vec3{1, 2, 0}));
  // A callback placed at the very end still runs before the sequence reports its completion.
  EXPECT_EQ(log, (std::vector<std::string>{"cb@0.25", "scaled", "end-callback", "complete"}));
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceOfRotationsContinuesFromEachEnd) {
  Transform* t = MakeObject();
  Sequence s = Tweens::MakeSequence();
  // Rotation runs 0 to 10 between 0.5 and 1 s, 10 to -10 until 2 s, then back to 0 by 2.5 s. Each
  // child reads its start when its turn comes: had the second one read 0 at the beginning, it
  // would stand at -5 at 1.5 s, not at 0.
  s.AppendInterval(0.5f)
      .Append(Tweens::LocalRotate(t, {0, 0, 10}, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::LocalRotate(t, {0, 0, -10}, 1).SetEase(Ease::Linear))
      .Append(Tweens::LocalRotate(t, {0, 0, 0}, 0.5f).SetEase(Ease::Linear));
  Quarters(3);
  EXPECT_FLOAT_EQ(t->localEulerAngles().z, 5);
  Quarters(3);  // 1.5 s: half way from 10 to -10
  EXPECT_FLOAT_EQ(t->localEulerAngles().z, 0);
  Quarters(2);
  // The angle reads back as -10, not wrapped to 350, so negative targets can be compared as
  // written.
  EXPECT_FLOAT_EQ(t->localEulerAngles().z, -10);
  Quarters(2);
  EXPECT_FLOAT_EQ(t->localEulerAngles().z, 0);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, YoyoSequenceRunsBackwardsWithoutRepeatingCallbacks) {
  Transform* t = MakeObject();
  int callbacks = 0;
  Sequence s = Tweens::MakeSequence();
  s.Append(Tweens::LocalMoveX(t, 4, 1).SetEase(Ease::Linear))
      .InsertCallback(0.5f, [&] { ++callbacks; })
      .SetLoops(2, LoopType::Yoyo);
  Quarters(4);
  EXPECT_FLOAT_EQ(t->localPosition().x, 4);
  Quarters(1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 3);
  // Passes 1.5 s, where the way back crosses the callback's position again, and then the end at 2
  // s. The count below stays 1 because callbacks fire on the forward run.
  Quarters(4);
  EXPECT_FLOAT_EQ(t->localPosition().x, 0);
  EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTest, RestartingSequenceRewindsEveryChild) {
  Transform* t = MakeObject();
  int steps = 0;
  Sequence s = Tweens::MakeSequence();
  s.Append(Tweens::LocalMoveX(t, 2, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::Scale(t, 3, 0.5f).SetEase(Ease::Linear))
      .SetLoops(3, LoopType::Restart)
      .OnStepComplete([&] { ++steps; });
  // At 0.75 s the scale is half way through its own half second, from 1 to 3.
  Quarters(3);
  EXPECT_EQ(t->localScale(), (Vec3{2, 2, 2}));
  // At 1.25 s the move is half way again. Without a rewind of the later child, the scale would
  // still be 3 from the first loop.
  Quarters(2);  // the second loop: the scale is back at its start before its turn comes
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  EXPECT_EQ(t->localScale(), Vec3::One());
  Quarters(7);
  EXPECT_EQ(steps, 3);  // after 3 s
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(t->localScale(), (Vec3{3, 3, 3}));
}

TEST_F(TweenTest, KillRunsNoCompletionUnlessAsked) {
  Transform* t = MakeObject();
  int completes = 0;
  Tween a = Tweens::LocalMoveX(t, 8, 1).OnComplete([&] { ++completes; });
  Tween b = Tweens::Scale(t, 2, 1).OnComplete([&] { ++completes; });
  // Has no object as its target, so the kill by target below must pass it by.
  Tween other = Tweens::Value(0, 1, 1, [](float) {});
  Quarters(1);
  EXPECT_TRUE(Tweens::IsTweening(t));
  // Kill returns how many tweens it ended: the move and the scale.
  EXPECT_EQ(Tweens::Kill(t), 2);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(t));
  EXPECT_TRUE(other.IsActive());
  float x = t->localPosition().x;
  // After a plain kill the object stays where the last frame put it, neither sent on to 8 nor back
  // to the start.
  Quarters(4);
  EXPECT_EQ(t->localPosition().x, x);
  EXPECT_EQ(completes, 0);

  Tween c = Tweens::LocalMoveX(t, 8, 1).OnComplete([&] { ++completes; });
  Tweens::LocalMoveY(t, 5, 1).SetId("y").OnComplete([&] { ++completes; });
  Quarters(1);
  // With `true` the tween is completed before it is killed: the target gets its end value at once
  // and the completion callback runs.
  EXPECT_EQ(Tweens::KillById("y", true), 1);
  EXPECT_EQ(t->localPosition().y, 5);
  c.Kill(true);
  EXPECT_EQ(t->localPosition().x, 8);
  EXPECT_EQ(completes, 2);
  c.Kill(true);  // a second kill does nothing
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheTimeScale) {
  Time::SetTimeScale(0);
  float game = 0, real = 0;
  Tweens::Value(0, 1, 1, [&](float v) { game = v; }).SetEase(Ease::Linear);
  // SetUpdate(true) makes the tween advance by real frame time, so a time scale of 0 does not stop
  // it.
  Tweens::Value(0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
  Quarters(2);
  EXPECT_EQ(game, 0);
  EXPECT_FLOAT_EQ(real, 0.5f);
  // The other tween now goes on from where it stood. The half second spent at scale 0 is not made
  // up, so one quarter brings it to 0.25.
  Time::SetTimeScale(1);
  Quarters(1);
  EXPECT_FLOAT_EQ(game, 0.25f);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCompletion) {
  GameObject* go = GameObject::Create("Doomed");
  Transform* keep = MakeObject("Keep");
  int completes = 0;
  Tween tw = Tweens::LocalMove(go->transform(), {5, 5, 5}, 1).OnComplete([&] { ++completes; });
  Sequence s = Tweens::MakeSequence();
  // One child aims at the object to be destroyed and one at an object that stays, to show that
  // only the first is dropped.
  s.Append(Tweens::Scale(go->transform(), 3, 1)).Join(Tweens::LocalMoveX(keep, 2, 1));
  Quarters(1);
  // Destroyed after one frame, when the tweens are already running and have read their starts.
  Destroy(go);
  Quarters(5);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(keep->localPosition().x, 2);  // the rest of the sequence went on
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
}

TEST_F(TweenTest, PauseRestartAndKeptTweens) {
  float v = 0;
  int completes = 0;
  // SetAutoKill(false) keeps the tween after its end. That is what lets IsComplete() and Restart()
  // work on it below.
  Tween tw = Tweens::Value(0, 1, 1, [&](float x) { v = x; })
                 .SetEase(Ease::Linear)
                 .SetAutoKill(false)
                 .SetDelay(0.25f)
                 .OnComplete([&] { ++completes; });
  // 0.75 s less the delay of 0.25 s leaves half of the tween.
  Quarters(3);
  EXPECT_FLOAT_EQ(v, 0.5f);
  tw.Pause();
  Quarters(4);
  EXPECT_FLOAT_EQ(v, 0.5f);
  tw.Play();
  Quarters(2);
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(tw.IsActive());
  EXPECT_TRUE(tw.IsComplete());
  tw.Restart();
  // Restart writes the start value at once, without waiting for a frame.
  EXPECT_EQ(v, 0);
  Quarters(1);  // the delay again
  EXPECT_EQ(v, 0);
  // The completion callback survives the restart, so the second run brings the count to 2.
  Quarters(4);
  EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTween) {
  int updates = 0;
  // Declared before the tween is built so that the callback can capture the handle by reference.
  // By the first update it holds the tween.
  Tween tw;
  tw = Tweens::Value(0, 1, 1, [](float) {}).OnUpdate([&] {
    if (++updates == 2) tw.Kill();
  });
  Quarters(6);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(tw.IsActive());
}

// A callback may replace itself (it still finishes as it began, with what it holds) and may
// kill another target's tweens, whose completions may start new tweens for the next frame.
TEST_F(TweenTest, CallbacksReplaceThemselvesAndKillOtherTargetsMidPass) {
  Transform* other = MakeObject("Other");
  std::vector<std::string> log;
  int followUps = 0;
  Tweens::LocalMoveX(other, 5, 1).OnComplete([&] {
    log.push_back("other completed");
    Tweens::Value(0, 1, 1, [&](float) { ++followUps; });
  });
  Tween tw;
  // Only the callback's copy is left after the reset below, so the string lives exactly as long as
  // the callback does. If replacing the callback destroyed the running one, reading it afterwards
  // would fail.
  auto held = std::make_shared<std::string>("first");
  tw = Tweens::Value(0, 1, 1, [](float) {}).OnUpdate([&, held] {
    tw.OnUpdate([&] { log.push_back("second"); });
    log.push_back(*held);  // still alive: the replaced callback runs to its end
    // One tween is found because this callback runs a single time. On the next frame its
    // replacement runs instead.
    EXPECT_EQ(Tweens::Kill(other, true), 1);
  });
  held.reset();
  Quarters(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "other completed"}));
  EXPECT_EQ(other->localPosition().x, 5);
  EXPECT_EQ(followUps, 0);  // made during the pass: it starts with the next frame
  Quarters(1);
  EXPECT_EQ(log.back(), "second");
  EXPECT_EQ(followUps, 1);
}

TEST_F(TweenTest, CurveEaseDrivesTheProgress) {
  float v = 0;
  Tweens::Value(0, 10, 2, [&](float x) {
    v = x;
  }).SetEase(AnimationCurve::EaseInOut(0, 0, 4, 1));  // the curve's own span is 0..4
  // A quarter of the tween's 2 s is mapped to a quarter of the curve's span, time 1 of 4, where
  // the curve gives 0.15625.
  Quarters(2);
  EXPECT_NEAR(v, 10 * 0.15625f, 1e-4f);
}

TEST_F(TweenTest, PathGoesThroughThePointsAtSteadySpeed) {
  Transform* t = MakeObject();
  // The path begins at the object's own position, so its length is 1 + 1 + 2 = 4. Equal time per
  // segment would put the object at 1.5 at half time, where steady speed gives 2.
  Tween tw = Tweens::Path(t, {{1, 0, 0}, {2, 0, 0}, {4, 0, 0}}, 1).SetEase(Ease::Linear);
  Quarters(1);  // a quarter of the length 4
  EXPECT_NEAR(t->localPosition().x, 1, 0.05f);
  Quarters(1);
  EXPECT_NEAR(t->localPosition().x, 2, 0.05f);
  Quarters(2);
  EXPECT_EQ(t->position(), (Vec3{4, 0, 0}));

  Transform* curved = MakeObject("Curved");
  std::vector<Vec3> pts = {{1, 1, 0}, {2, 0, 0}};
  bool passed = false;
  // The path is a little under 3 units long and takes about 60 frames, so a frame moves about
  // 0.05. Some frame is then nearer than 0.06 to a point the path really goes through.
  Tweens::LocalPath(curved, pts, 1).SetEase(Ease::Linear).OnUpdate([&] {
    if (Vec3::Distance(curved->localPosition(), pts[0]) < 0.06f) passed = true;
  });
  Frames(70);
  EXPECT_TRUE(passed);
  EXPECT_EQ(curved->localPosition(), pts[1]);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthRepeatsWithASeedAndReturns) {
  auto run = [&](uint64_t seed) {
    // The seed follows the reset, so each run starts from the same state with the same random
    // numbers.
    rt().Reset();
    Random::Seed(seed);
    Transform* t = MakeObject();
    t->SetLocalPosition({10, 20, 0});
    std::vector<Vec3> path;
    Tweens::ShakePosition(t, 0.5f, 2.0f, 12, 90, false, true).OnUpdate([&] {
      path.push_back(t->localPosition());
    });
    // At 1/60 s each, 40 frames outlast the half second of shaking, so the exact return to the
    // start can be checked.
    Frames(40);
    EXPECT_EQ(t->localPosition(), (Vec3{10, 20, 0}));
    for (auto p : path) {
      EXPECT_LE(Vec3::Distance(p, {10, 20, 0}), 2.0001f);
      EXPECT_EQ(p.z, 0);
    }
    return path;
  };
  // Two runs with one seed must match, and a third with another seed must differ, which a shake
  // that ignored the seed would fail.
  auto a = run(7), b = run(7), c = run(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // A shake that never moved would pass the distance checks above, so some visible movement is
  // required as well.
  bool moved = false;
  for (auto p : a) moved |= Vec3::Distance(p, {10, 20, 0}) > 0.5f;
  EXPECT_TRUE(moved);
}

TEST_F(TweenTest, CanvasGroupFadeTargetsTheGroup) {
  auto* group = GameObject::Create("Panel")->AddComponent<CanvasGroup>();
  group->alpha = 0;
  Tweens::Fade(group, 1, 1).SetEase(Ease::Linear);
  Quarters(1);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  // The fade is registered under the group itself, so a kill by that object finds it, and the
  // alpha stays where it was.
  EXPECT_EQ(Tweens::Kill(group), 1);
  Quarters(1);
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

TEST_F(TweenTest, WorldMovesUseTheParentSpace) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalPosition({100, 0, 0});
  GameObject* child = GameObject::Create("Child", parent);
  Tweens::MoveY(child->transform(), 7, 0.5f);
  Tweens::Move(parent->transform(), {100, 0, 3}, 0.5f);
  Quarters(2);
  EXPECT_EQ(child->transform()->position().y, 7);
  // The child's world x is 100 while its local x is 0. Writing world coordinates straight into the
  // local position would show 100 here.
  EXPECT_EQ(child->transform()->localPosition().x, 0);
  EXPECT_EQ(parent->transform()->position(), (Vec3{100, 0, 3}));
}

}  // namespace
