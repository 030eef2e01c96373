/*
 * Builds objects from JSON templates and checks that their components come up with the values and
 * assets the template asks for. Controllers, skeletons and sprites are referenced by name, so each
 * test fills the matching registry before it instantiates. One test then runs a single frame to
 * see curves write into other components; the other inspects the fields right after instantiation.
 */
#include <gtest/gtest.h>

#include "engine/anim/anim_assets.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/content/anim_registration.h"
#include "engine/content/object_template.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/assets.h"
#include "engine/world/particle_system.h"
#include "tests/support/runtime_fixture.h"

using namespace engine;

namespace {

class AnimComponentsTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // Templates name their component types as strings, so the types have to be registered before a
    // test body parses one.
    RegisterAnimComponents();
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  }
};

TEST_F(AnimComponentsTest, TemplateAnimatorFadesAndSlidesItsPanel) {
  auto controller = AnimatorController::FromJsonText(R"({
    "clips": [{"name": "ShowUp", "length": 1, "curves": [
      {"type": "CanvasGroup", "field": "alpha", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
      {"path": "Body", "type": "RectTransform", "field": "anchoredPosition.y",
       "keys": [[0, -100, 100, 100], [1, 0, 100, 100]]},
      {"path": "Body", "type": "RectTransform", "field": "localScale.x", "keys": [[0, 2], [1, 2]]}]}],
    "states": [{"name": "ShowUp", "clip": "ShowUp"}]})",
                                                     "PanelAnimator");
  ASSERT_TRUE(controller);
  AnimAssets::Controllers().Register("PanelAnimator", controller);
  auto tpl = ObjectTemplate::Parse("Panel", R"({"name": "Panel", "components": [
      {"type": "CanvasGroup", "fields": {"alpha": 1}},
      {"type": "Animator", "fields": {"controller": "PanelAnimator", "speed": 2}},
      {"type": "Animator", "fields": {"controller": "Nope"}}],
    "children": [{"name": "Body"}]})");
  ASSERT_TRUE(tpl);
  GameObject* panel = tpl->Instantiate(true);
  ASSERT_TRUE(panel);
  // An unknown controller name is reported but does not stop the instantiation: the panel still
  // exists and its first Animator still has a controller.
  EXPECT_TRUE(console->ContainsSubstring("Animator controller \"Nope\" not found"));
  auto* body = panel->Find("Body");
  // Body gets its RectTransform only after instantiation, and the curves with the path "Body" must
  // still find it in the first frame.
  auto* rect = body->AddComponent<RectTransform>();
  auto* animator = panel->GetComponent<Animator>();
  ASSERT_TRUE(animator && animator->runtimeAnimatorController());
  EXPECT_EQ(animator->speed(), 2);
  // One frame of 0.25 s at speed 2 brings the clip to 0.5 s of its 1 s, so alpha (0 to 1) reads
  // 0.5, y (-100 to 0) reads -50 and the constant scale stays 2.
  Frames(1, 0.25f);
  EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -50);
  EXPECT_EQ(rect->localScale().x, 2);
}

TEST_F(AnimComponentsTest, TemplateSkeletonAndParticles) {
  auto data = std::make_shared<SkeletonData>();
  data->AddAnimation("Idle", 1);
  AnimAssets::Skeletons().Register("cat", data);
  auto spark = Sprite::Create("spark", nullptr);
  Assets::Sprites().Register(spark);
  auto tpl = ObjectTemplate::Parse("Fx", R"({"name": "Fx", "components": [
      {"type": "SkeletonAnimation", "fields": {"skeletonData": "cat", "startingAnimation": "Idle",
                                               "startingLoop": true, "updateMode": 2}},
      {"type": "ParticleSystem", "fields": {"duration": 2, "loop": false, "startDelay": 0.5,
                                            "playOnAwake": false, "rateOverTime": 0,
                                            "bursts": [[0, 3], [1, -4], ["x", 1]],
                                            "startSize": 30, "startSpeed": 90,
                                            "startColor": [1, 0.5, 0, 0.8], "sprite": "spark"}},
      {"type": "UIParticle"}]})");
  ASSERT_TRUE(tpl);
  GameObject* fx = tpl->Instantiate(true);
  auto* skel = fx->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(skel && skel->AnimationState());
  EXPECT_EQ(skel->AnimationState()->GetCurrent(0)->animationName(), "Idle");
  // The template holds the plain number 2, which is read as this enum value.
  EXPECT_EQ(skel->updateMode, SkeletonUpdateMode::OnlyEventTimelines);
  auto* ps = fx->GetComponent<ParticleSystem>();
  EXPECT_FALSE(ps->isPlaying());  // the template's playOnAwake was read before activation
  EXPECT_EQ(ps->startDelay(), 0.5f);
  // Only [0, 3] is kept: [1, -4] has a negative count and the last one has a time that is not a
  // number.
  EXPECT_EQ(ps->emission.bursts.size(), 1u);  // the bad bursts are dropped
  // How the window draws them.
  EXPECT_EQ(ps->main.startSize, 30);
  EXPECT_EQ(ps->main.startSpeed, 90);
  EXPECT_FLOAT_EQ(ps->main.startColor.g, 0.5f);
  EXPECT_EQ(ps->sprite, spark);
}

}  // namespace
