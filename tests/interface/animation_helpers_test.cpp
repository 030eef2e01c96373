/*
 * Checks the small components that drive interface animation: skeleton cyclers, skeleton event
 * hooks, clip marker relays, canvas fades and particle scaling. The skeleton tests build an
 * inactive object, set its fields and then activate it, because the cyclers read their set-up on
 * activation. Time advances only through Frames, mostly in steps of an eighth of a second, so
 * waits can be checked as exact frame counts. Callbacks and counters record what the components
 * did.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/world/particle_system.h"
#include "engine/world/ui_particle.h"
#include "interface/anima_item.h"
#include "interface/animation_tool.h"
#include "interface/skeletal_anima_controller.h"
#include "interface/skeletal_anima_item.h"
#include "interface/skeletal_event_controller.h"
#include "interface/skeletal_event_v2_controller.h"
#include "interface/ui_particle_scale.h"
#include "tests/ui/ui_fixture.h"

namespace {

constexpr float kEighth = 0.125f;  // exact in binary, so timings come out whole

// At eight frames a second, Idle lasts 8 frames, A 16, B 24, and Show and Hide 4 each. The events
// of A and B come 0.5 s in, on the fourth frame.
const char* kSkeleton = R"({"name": "cat", "animations": [
  {"name": "Idle", "duration": 1},
  {"name": "A", "duration": 2, "events": [{"time": 0.5, "name": "spark"}]},
  {"name": "B", "duration": 3, "events": [{"time": 0.5, "name": "other"}]},
  {"name": "Show", "duration": 0.5},
  {"name": "Hide", "duration": 0.5}]})";

// Adds a test skeleton and a way to read which animation plays on track 0, for the tests of both
// cyclers and the event hooks.
class AnimationHelpersTest : public testing_support::UiTest {
 protected:
  // Inactive, as a template makes it: the cyclers are set up when it is first activated.
  engine::SkeletonAnimation* MakeSkeleton() {
    auto* go = engine::GameObject::Create("Cat");
    go->SetActive(false);
    auto* graphic = go->AddComponent<engine::SkeletonAnimation>();
    graphic->SetSkeletonData(engine::SkeletonData::FromJsonText(kSkeleton, "cat"));
    return graphic;
  }
  // Gives an empty string when track 0 has no entry, so callers can compare names without a null
  // check.
  static std::string Current(engine::SkeletonAnimation* g) {
    auto e = g->AnimationState()->GetCurrent(0);
    return e ? e->animationName() : "";
  }
  // Frames of an eighth of a second; the frame numbers at which a stand animation began.
  std::vector<std::pair<int, std::string>> Starts(engine::SkeletonAnimation* g, int frames) {
    std::vector<std::pair<int, std::string>> starts;
    // An animation already playing at the start is not counted, because only a change of name is.
    // That is why the Show at the start of the item test is missing from its list.
    std::string last = Current(g);
    for (int f = 1; f <= frames; ++f) {
      Frames(1, kEighth);
      const std::string now = Current(g);
      // Show and Hide would be listed too, since only Idle and an empty track are left out. Idle
      // has to come between two runs of the same animation for the second to be counted.
      if (now != last && now != "Idle" && !now.empty()) starts.push_back({f, now});
      last = now;
    }
    return starts;
  }
};

TEST_F(AnimationHelpersTest, ControllerWaitsForTheNextStandAnimationsOwnLength) {
  engine::SkeletonAnimation* g = MakeSkeleton();
  auto* c = g->gameObject()->AddComponent<game::SkeletalAnimaController>();
  c->StandAnimationNames = {"A", "B"};
  g->gameObject()->SetActive(true);
  Frames(1, kEighth);  // the cycle begins at the end of the enabling frame
  EXPECT_EQ(Current(g), "Idle");
  EXPECT_TRUE(c->IsPlaying);
  // Blending is one-sided: 0.25 s from idle into a stand animation, and none on the way back.
  EXPECT_FLOAT_EQ(g->stateData()->GetMix("Idle", "A"), 0.25f);
  EXPECT_FLOAT_EQ(g->stateData()->GetMix("A", "Idle"), 0);
  // 160 frames are 20 s. The starts fall on frames 20, 80 and 132, which is enough to see both
  // waits.
  const auto starts = Starts(g, 160);
  ASSERT_GE(starts.size(), 3u);
  // 2.5 s at 8 frames a second is frame 20.
  EXPECT_EQ(starts[0], (std::pair<int, std::string>{20, "A"}));  // idle 1 s + 1.5 s
  // 7.5 s is 60 frames. The wait uses the length of B, the animation about to start, not that of
  // A, which has just played.
  EXPECT_EQ(starts[1].first - starts[0].first, 60);              // B's 3 s + 4.5 s
  EXPECT_EQ(starts[1].second, "B");
  EXPECT_EQ(starts[2].first - starts[1].first, 52);  // A's 2 s + 4.5 s
  // Nothing is queued behind the current animation, so the next start depends on the component's
  // timer alone.
  EXPECT_EQ(g->AnimationState()->GetCurrent(0)->next, nullptr);
}

TEST_F(AnimationHelpersTest, ItemShowsFirstAndSpacesItsStandsEvenly) {
  engine::SkeletonAnimation* g = MakeSkeleton();
  auto* item = g->gameObject()->AddComponent<game::SkeletalAnimaItem>();
  item->StandAnimationNames = {"A", "B"};
  item->ShowAnimationName = "Show";
  item->HideAnimationName = "Hide";
  g->gameObject()->SetActive(true);
  Frames(1, kEighth);
  EXPECT_EQ(Current(g), "Show");  // once, idle queued after it
  EXPECT_EQ(g->AnimationState()->GetCurrent(0)->next->animationName(), "Idle");
  EXPECT_FLOAT_EQ(g->stateData()->GetMix("Hide", "Idle"), 0.2f);
  const auto starts = Starts(g, 120);
  ASSERT_GE(starts.size(), 2u);
  EXPECT_EQ(starts[0], (std::pair<int, std::string>{16, "A"}));  // show 0.5 s + 1.5 s
  // 6 s is 48 frames whichever animation comes next, unlike the controller above, whose gap
  // changes with the animation's length.
  EXPECT_EQ(starts[1].first - starts[0].first, 48);              // DeltaTime 6 s
  item->SetEnabled(false);
  // Hide starts inside SetEnabled, with no frame run in between, and the cycle stops with it.
  EXPECT_EQ(Current(g), "Hide");
  EXPECT_FALSE(item->IsPlaying);
  // A delayed show waits on the idle loop first.
  item->DelayShowTime = 1;
  item->SetEnabled(true);
  Frames(1, kEighth);
  EXPECT_EQ(Current(g), "Idle");
  // The 1 s delay is 8 frames, counted from the frame in which idle began, so Show starts on the
  // eighth.
  EXPECT_EQ(Starts(g, 9), (std::vector<std::pair<int, std::string>>{{8, "Show"}}));
}

TEST_F(AnimationHelpersTest, AFrozenOrPartlyUpdatingGraphicHoldsTheTimer) {
  engine::SkeletonAnimation* g = MakeSkeleton();
  auto* c = g->gameObject()->AddComponent<game::SkeletalAnimaController>();
  c->StandAnimationNames = {"A"};
  g->gameObject()->SetActive(true);
  Frames(1, kEighth);
  g->freeze = true;
  // 40 frames are 5 s, twice the 2.5 s after which A would start, so an empty list means the timer
  // stood still.
  EXPECT_TRUE(Starts(g, 40).empty());
  g->freeze = false;
  g->updateMode = engine::SkeletonUpdateMode::OnlyEventTimelines;
  EXPECT_TRUE(Starts(g, 40).empty());
  g->updateMode = engine::SkeletonUpdateMode::FullUpdate;
  // 20 frames are exactly the 2.5 s of the first wait. The start comes only because the timer goes
  // on from where it was held.
  EXPECT_EQ(Starts(g, 20).size(), 1u);
  // No stand animations: idle loops on, the timer stops.
  c->StandAnimationNames.clear();
  // The state is set by hand and the step called directly, to reach the empty list without waiting
  // for the timer.
  c->nextSkeletalState = game::SkeletalState::StandTime;
  c->DoNextSkeletal();
  EXPECT_FALSE(c->IsPlaying);
}

TEST_F(AnimationHelpersTest, EventHooksStartTheirEffectsByIndex) {
  engine::SkeletonAnimation* g = MakeSkeleton();
  auto* hook = g->gameObject()->AddComponent<game::SkeletalEventController>();
  auto* burst = engine::GameObject::Create("Burst")->AddComponent<engine::ParticleSystem>();
  // With playOnAwake off, activating the object does not start the effect, so isPlaying below
  // proves that the hook played it.
  burst->main.playOnAwake = false;
  burst->gameObject()->SetActive(false);
  auto* uiBurst = engine::GameObject::Create("UiBurst")->AddComponent<engine::UIParticle>();
  uiBurst->gameObject()->SetActive(false);
  g->gameObject()->SetActive(true);
  // The position of a name in this list picks the effect at the same position in the particle
  // lists. "spark" is 0 and has one in both lists, while "other" is 1 and lies past their ends.
  hook->eventName = {"spark", "other"};  // "other" has no particles
  hook->ParticleList = {burst};
  hook->uiParticleList = {uiBurst};
  auto* v2 = g->gameObject()->AddComponent<game::SkeletalEventV2Controller>();
  auto* receiver = engine::GameObject::Create("Receiver");
  auto* probe = receiver->AddComponent<engine::UIParticle>();  // any component takes messages
  std::vector<std::string> heard;
  probe->RegisterMessage("OnSpark", [&](const std::string& arg) { heard.push_back(arg); });
  v2->eventName = {"spark", "other"};
  // One handler entry for two names, so index 1 is out of range here as well.
  v2->events.resize(1);
  // A bound call holds the target object, the message name and the argument to send.
  v2->events[0].boundHandler.calls.push_back({receiver, "OnSpark", "fire"});
  Frames(1);
  // B raises "other" at 0.5 s, well inside the 5 s that follow. An index without an entry has to
  // be skipped quietly.
  g->AnimationState()->SetAnimation(0, "B", false);
  Frames(40, kEighth);
  EXPECT_FALSE(burst->gameObject()->activeSelf());
  EXPECT_TRUE(heard.empty());  // "other" has no handler entry
  g->AnimationState()->SetAnimation(0, "A", false);
  // Six frames are 0.75 s, past the event at 0.5 s.
  Frames(6, kEighth);
  EXPECT_TRUE(burst->gameObject()->activeSelf());
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_TRUE(uiBurst->gameObject()->activeSelf());
  EXPECT_EQ(heard, (std::vector<std::string>{"fire"}));
  // Destroyed hooks hear nothing more.
  engine::Destroy(v2);
  // Destruction takes effect with the frame, so one must run before A plays again.
  Frames(1);
  g->AnimationState()->SetAnimation(0, "A", false);
  Frames(6, kEighth);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnimationHelpersTest, AnimationToolRelaysClipMarkersOncePerMarker) {
  auto* go = engine::GameObject::Create("Box");
  auto* animator = go->AddComponent<engine::Animator>();
  animator->SetController(engine::AnimatorController::FromJsonText(R"({"clips": [
      {"name": "Open", "length": 0.5, "events": [{"time": 0.25, "function": "OnMidPlay"},
                                                  {"time": 0.5, "function": "OnFinishPlay"}]}],
    "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Open", "clip": "Open"}]})",
                                                                   "box"));
  auto* tool = go->AddComponent<game::AnimationTool>();
  int mids = 0, finishes = 0;
  // The two callbacks answer the clip's OnMidPlay and OnFinishPlay markers, at 0.25 s and 0.5 s.
  tool->PlayAnimator(
      "Open", [&] { ++mids; }, [&] { ++finishes; }, 1);
  Frames(40);
  EXPECT_EQ(mids, 1);
  EXPECT_EQ(finishes, 1);
  EXPECT_FLOAT_EQ(tool->GetAnimaTime("Open"), 0.5f);
  // A clip player playing forward beside the animator: a marker still pays once.
  auto* player = go->AddComponent<engine::Animation>();
  // This clip has no markers of its own, so the test calls the marker methods by hand.
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Open";
  clip->length = 0.5f;
  player->AddClip(clip);
  tool->PlayAnima("Open", true, [&] { ++finishes; });
  tool->OnFinishPlay();
  EXPECT_EQ(finishes, 2);
  tool->OnFinishPlay();  // callbacks are kept: every later marker calls again
  EXPECT_EQ(finishes, 3);
  // Backwards from the end; the start marker calls the finish callback.
  tool->PlayAnima("Open", false, [&] { finishes += 10; });
  EXPECT_FLOAT_EQ(player->GetState("Open")->speed, -1);
  EXPECT_FLOAT_EQ(player->GetState("Open")->time, 0.5f);
  tool->OnIdelFinish();
  EXPECT_EQ(finishes, 13);
  // Continue only turns a playing clip round.
  player->GetState("Open")->time = 0.2f;
  // Unlike PlayAnima, which moves the time to the clip's end when going backwards, this keeps the
  // time at 0.2 and changes only the speed.
  tool->PlayAnimaContinue("Open", true, nullptr);
  EXPECT_FLOAT_EQ(player->GetState("Open")->time, 0.2f);
  EXPECT_FLOAT_EQ(player->GetState("Open")->speed, 1);
  // Without an animator, the animator forms do nothing.
  auto* bare = engine::GameObject::Create("Bare")->AddComponent<game::AnimationTool>();
  bare->PlayAnimator(
      "Open", nullptr, [&] { ++finishes; }, 1);
  // The callback given to PlayAnimator was not kept either, so a later marker has nothing to call.
  bare->OnFinishPlay();
  EXPECT_EQ(finishes, 13);
}

TEST_F(AnimationHelpersTest, AnimaItemFadesAndTurnsInputWithIt) {
  auto* go = engine::GameObject::Create("Panel");
  auto* group = go->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  group->interactable = group->blocksRaycasts = false;
  game::AnimaItem* item = game::AnimaItem::Get(go);
  // Get returns the component already on the object and does not add a second one.
  EXPECT_EQ(game::AnimaItem::Get(go), item);
  int done = 0;
  item->PlayAlhpaAnima(group, true, 0.5f, [&] { ++done; });
  EXPECT_TRUE(group->interactable);  // at once for a show
  Frames(40);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  item->PlayAlhpaAnima(group, false, 0.5f, [&] { ++done; });
  // A panel being hidden keeps taking input until its fade is over, while one being shown takes it
  // from the first moment.
  EXPECT_TRUE(group->interactable);  // only at the end for a hide
  Frames(40);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->interactable || group->blocksRaycasts);
  EXPECT_EQ(done, 2);
  item->PlayAlhpaAnima(group, true, 0.5f, [&] { ++done; });
  item->StopAnima();
  Frames(40);
  // Stopping drops the completion callback: the count stays at 2 even after the time a full fade
  // would have taken.
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(AnimationHelpersTest, ParticleScaleShrinksEffectsOnNarrowScreens) {
  // The expected factor is the screen's width-to-height ratio over that of 1080 x 1920: 0.45 /
  // 0.5625 = 0.8 for the tall screen and 1 for the reference one.
  for (auto [w, h, want] : {std::tuple{1080, 2400, 0.8f}, std::tuple{1080, 1920, 1.0f}}) {
    SetScreen(w, h);
    auto* root = engine::GameObject::Create("Effect");
    auto* hidden = engine::GameObject::Create("Sparks", root);
    hidden->transform()->SetLocalScale({2, 2, 2});
    hidden->AddComponent<engine::ParticleSystem>();
    // Inactive children must be scaled as well, or an effect switched on later would appear at
    // full size.
    hidden->SetActive(false);
    root->AddComponent<engine::ParticleSystem>();
    // Added last, when the child effect already exists for it to find.
    root->AddComponent<game::UIParticleScale>();
    Frames(1);
    EXPECT_NEAR(root->transform()->localScale().x, want, 1e-5) << h;
    // The factor multiplies the scale set before, so 2 becomes 1.6 on the tall screen.
    EXPECT_NEAR(hidden->transform()->localScale().x, 2 * want, 1e-5) << h;
    engine::Destroy(root);
    Frames(1);
  }
}

}  // namespace
