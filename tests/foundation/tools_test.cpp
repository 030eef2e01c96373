/*
 * Checks the Tools helpers through what they visibly do to engine objects, numbers and callbacks.
 * Timed helpers are started first and then driven by stepping frames by hand, so a test decides
 * how much time has passed before it looks. Callbacks write into locals captured by reference,
 * which therefore have to outlive the frames stepped after the call. Where a helper needs just one
 * member of a camera or an input field, a small fake struct supplies it. The rest feeds plain
 * values in and compares the answers, with a tolerance where float rounding may differ.
 */
#include "foundation/tools.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/tween_manager.h"
#include "engine/anim/tweens.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/screen_camera.h"
#include "engine/ui/text.h"
#include "engine/world/particle_system.h"
#include "engine/world/sprite.h"
#include "engine/world/ui_particle.h"
#include "tests/support/runtime_fixture.h"

using namespace engine;
using game::Tools;

namespace {

class ToolsTest : public testing_support::RuntimeTest {
 protected:
  // Quarter-second frames are exact in binary, so sums such as 0.25 + 0.25 carry no rounding and
  // the tests can compare tweened values with plain equality.
  void Quarters(int n) { Frames(n, 0.25f); }
};

// Has no behaviour of its own: it is a component for delayed calls and moves to run on, so that
// deactivating or destroying its object can be tested.
class Owner : public Component {};

TEST_F(ToolsTest, GroupStateHidesWithoutDeactivating) {
  GameObject* go = GameObject::Create("Panel");
  auto* g = go->AddComponent<CanvasGroup>();
  Tools::SetGroupState(g, false);
  EXPECT_EQ(g->alpha, 0);
  EXPECT_FALSE(g->interactable);
  EXPECT_FALSE(g->blocksRaycasts);
  EXPECT_TRUE(go->activeSelf());
  Tools::SetGroupState(g, true);
  EXPECT_EQ(g->alpha, 1);
  EXPECT_TRUE(g->interactable);
  EXPECT_TRUE(g->blocksRaycasts);
}

TEST_F(ToolsTest, DelayedCallsFireLaterAndEndWithTheirOwner) {
  auto* a = GameObject::Create("A")->AddComponent<Owner>();
  auto* b = GameObject::Create("B")->AddComponent<Owner>();
  auto* c = GameObject::Create("C")->AddComponent<Owner>();
  std::vector<std::string> fired;
  // A delay of 0 still waits for the next frame. It then fires before the wait-for-frame call
  // below, which was started later, hence the order zero, frame.
  Tools::StartDelayShow(a, 0, [&] { fired.push_back("zero"); });
  Tools::StartDelayShow(a, 0.5f, [&] { fired.push_back("half"); });
  Tools::StartDelayShow(b, 0.5f, [&] { fired.push_back("deactivated"); });
  Tools::StartDelayShow(c, 0.5f, [&] { fired.push_back("destroyed"); });
  Tools::StartDelayShow(a, 0.25f, nullptr);  // no callback: nothing to call
  Tools::StartWaitForFrameShow(a, [&] { fired.push_back("frame"); });
  EXPECT_TRUE(fired.empty());  // never within the call
  Quarters(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"zero", "frame"}));
  // At this point 0.25 s of the 0.5 s delay has run. One owner is deactivated and the other
  // destroyed, and the next full second lets only the call on the untouched owner fire.
  b->gameObject()->SetActive(false);
  Destroy(c->gameObject());
  Quarters(4);
  EXPECT_EQ(fired, (std::vector<std::string>{"zero", "frame", "half"}));
  // Reactivating the owner does not resume its call: deactivation ended it for good, so the count
  // stays at three after another second.
  b->gameObject()->SetActive(true);
  Quarters(4);
  EXPECT_EQ(fired.size(), 3u);
}

TEST_F(ToolsTest, ValueTweensLinearDelayedAndEased) {
  std::vector<float> values;
  int completes = 0;
  Tween tw = Tools::TimeValueLinerChange([&](float v) { values.push_back(v); }, 10, 20, 1,
                                         [&] { ++completes; });
  Quarters(2);
  // One value per frame: 10 + 10 * 0.25 = 12.5, then 10 + 10 * 0.5 = 15. The start value 10 itself
  // is not reported.
  EXPECT_EQ(values, (std::vector<float>{12.5f, 15}));
  tw.Kill();  // the coin counter stops it early: no completion
  Quarters(4);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(values.size(), 2u);

  values.clear();
  // The last two numbers are the duration, 0.2 s, and then the delay, 1.1 s. Swapping them would
  // make the early check below fail.
  Tools::TimeValueLinerChangeDelay([&](float v) { values.push_back(v); }, 0, 1, 0.2f, 1.1f,
                                   [&] { ++completes; });
  Frames(66);  // 1.1 s of 1/60 steps
  // Sixty-six rounded steps may land on either side of 1.1 s, so one early value is tolerated. The
  // next 14 frames bring the total to about 1.33 s, past the end at 1.3 s.
  EXPECT_LE(values.size(), 1u);
  Frames(14);
  EXPECT_EQ(values.back(), 1);
  EXPECT_EQ(completes, 1);

  float eased = -1;
  Tools::TimeValueChange([&](float v) { eased = v; }, 0, 100, 1, Ease::OutQuad, nullptr);
  Quarters(2);
  // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, so 75 of 100, where a linear tween would
  // give 50. The null completion callback is accepted.
  EXPECT_FLOAT_EQ(eased, 75);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 1u);
  Quarters(2);
  EXPECT_EQ(eased, 100);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);  // discarded when done

  // No time at all: the target still arrives, on a later frame, then the completion.
  values.clear();
  completes = 0;
  Tools::TimeValueLinerChange([&](float v) { values.push_back(v); }, 3, 8, 0, [&] { ++completes; });
  EXPECT_TRUE(values.empty());
  Frames(1);
  ASSERT_FALSE(values.empty());
  EXPECT_EQ(values.back(), 8);
  EXPECT_EQ(completes, 1);
}

TEST_F(ToolsTest, ClipLengthsFirstClipOfTheNameWins) {
  auto controller = AnimatorController::FromJsonText(
      R"({"clips": [{"name": "Idle", "length": 2}, {"name": "Show", "length": 0.4},
                    {"name": "Show", "length": 7}]})",
      "Fly");
  ASSERT_TRUE(controller);
  auto* animator = GameObject::Create("Fly")->AddComponent<Animator>();
  EXPECT_EQ(Tools::getAnimationLength(animator, "Show"), 0);  // no controller yet
  animator->SetController(controller);
  EXPECT_FLOAT_EQ(Tools::getAnimationLength(animator, "Show"), 0.4f);
  // Clip names are matched with their case; a name that isn't found gives length 0, the same
  // answer as a missing controller or a null animator.
  EXPECT_EQ(Tools::getAnimationLength(animator, "show"), 0);
  // The cast gives the null pointer a type, since the helper is called with both Animator and
  // SkeletonAnimation pointers and a bare nullptr names neither.
  EXPECT_EQ(Tools::getAnimationLength(static_cast<Animator*>(nullptr), "Show"), 0);
  EXPECT_EQ(Tools::getAnimation(animator, "Idle"), controller->animationClips[0]);
  EXPECT_EQ(Tools::getAnimation(animator, "Open"), nullptr);
  EXPECT_TRUE(console->Lines().empty());  // missing pieces are not logged

  auto* skeletal = GameObject::Create("Cat")->AddComponent<SkeletonAnimation>();
  EXPECT_EQ(Tools::getAnimationLength(skeletal, "Idle"), 0);
  auto data = std::make_shared<SkeletonData>();
  data->AddAnimation("Idle", 1.25f);
  skeletal->SetSkeletonData(data);
  EXPECT_EQ(Tools::getAnimationLength(skeletal, "Idle"), 1.25f);
  EXPECT_EQ(Tools::getAnimationLength(skeletal, "Stand"), 0);
  // Holding animation data is not enough: the track reports null until SetAnimation puts something
  // on it, and a track that was never used, such as 3 below, also gives null.
  EXPECT_EQ(Tools::GetCurrentAnimation(skeletal->AnimationState(), 0), nullptr);
  skeletal->AnimationState()->SetAnimation(0, "Idle", true);
  EXPECT_EQ(Tools::GetCurrentAnimation(skeletal->AnimationState(), 0), data->FindAnimation("Idle"));
  EXPECT_EQ(Tools::GetCurrentAnimation(skeletal->AnimationState(), 3), nullptr);
}

TEST_F(ToolsTest, BezierListSkipsTheStartAndEndsOnTheEnd) {
  Vec3 a{0, 0, 0}, b{3, 9, 1}, c{0.3f, 0.7f, 0.1f};
  auto points = Tools::GetBeizerList(a, b, c, 30);
  ASSERT_EQ(points.size(), 30u);
  // The samples run over t = 1/30, 2/30 up to 30/30, which is why 30 points come back without the
  // start point. Count and step have to agree for the last one to land on c.
  Vec3 first = Tools::CalculateCubicBezierPoint(1.0f / 30, a, b, c);
  EXPECT_EQ(points.front(), first);
  EXPECT_NE(points.front(), a);
  EXPECT_EQ(points.back(), c);
  EXPECT_TRUE(Tools::GetBeizerList(a, b, c, 0).empty());
  EXPECT_TRUE(Tools::GetBeizerList(a, b, c, -4).empty());
  // Two routes to the same curve need not round alike, so they are compared within a tolerance and
  // not with equality.
  Vec3 nested = Tools::GetBezierCurvePos(a, b, c, 0.3f);
  Vec3 formula = Tools::GetBezierPoint(a, b, c, 0.3f);
  EXPECT_NEAR(nested.x, formula.x, 1e-5f);
  EXPECT_NEAR(nested.y, formula.y, 1e-5f);
  Vec3 cubicEnd = Tools::GetBezierCurvePos(a, b, b, c, 1);
  EXPECT_NEAR(Vec3::Distance(cubicEnd, c), 0, 1e-6f);
}

// IsPosInCamera accepts a pointer to this because it has WorldToViewportPoint. Returning the point
// unchanged lets the cases hit the limits 0 and 1 and the depth 0 exactly, without projection
// rounding.
struct FakeCamera {
  Vec3 WorldToViewportPoint(Vec3 w) const { return w; }  // the world is the viewport here
};

TEST_F(ToolsTest, OnScreenTestIsStrict) {
  FakeCamera cam;
  EXPECT_TRUE(Tools::IsPosInCamera(&cam, {0.5f, 0.5f, 1}));
  EXPECT_FALSE(Tools::IsPosInCamera(&cam, {0, 0.5f, 1}));
  EXPECT_FALSE(Tools::IsPosInCamera(&cam, {0.5f, 1, 1}));
  EXPECT_FALSE(Tools::IsPosInCamera(&cam, {0.5f, 0.5f, 0}));
  EXPECT_FALSE(Tools::IsPosInCamera(&cam, {0.5f, 0.5f, -3}));

  // The interface camera: 10 world units across a square screen, looking along +z.
  Device::Facts().screenWidth = 1000;
  Device::Facts().screenHeight = 1000;
  auto* ui = GameObject::Create("UICamera")->AddComponent<Camera>();
  ui->transform()->SetPosition({0, 0, -10});
  // With 10 units across, 4.99 maps to (4.99 + 5) / 10 = 0.999 and -4.99 to 0.001, both just
  // inside. At 5 and -5 the results are 1 and 0, which count as outside.
  EXPECT_TRUE(Tools::IsPosInCamera(ui, {4.99f, -4.99f, 0}));
  EXPECT_FALSE(Tools::IsPosInCamera(ui, {5, 0, 0}));    // on the right edge
  EXPECT_FALSE(Tools::IsPosInCamera(ui, {0, -5, 0}));   // on the bottom edge
  EXPECT_FALSE(Tools::IsPosInCamera(ui, {0, 0, -10}));  // in the camera's plane
  EXPECT_FALSE(Tools::IsPosInCamera(ui, {0, 0, -12}));  // behind it
}

TEST_F(ToolsTest, ShuffleWithASeedGivesTheExactOrderAndDrawsOncePerElement) {
  Random::Seed(2024);
  std::vector<int> list(10);
  std::iota(list.begin(), list.end(), 0);
  Tools::Shuffle(list);
  // The exact order pins both the generator and the way Shuffle uses it: another range, direction
  // or number of draws would give a different list from the same seed.
  EXPECT_EQ(list, (std::vector<int>{5, 4, 6, 0, 2, 9, 7, 1, 3, 8}));

  // One element: unchanged, but the generator still moves on by one draw.
  Random::Seed(77);
  std::vector<std::string> one{"only"};
  Tools::Shuffle(one);
  int32_t afterShuffle = Random::Range(0, 1000000);
  // Replays the same seed with one draw thrown away. The next value matches only if Shuffle used
  // up exactly one draw, which keeps later random results in step.
  Random::Seed(77);
  (void)Random::Range(0, 1);
  EXPECT_EQ(Random::Range(0, 1000000), afterShuffle);
  EXPECT_EQ(one, std::vector<std::string>{"only"});

  std::vector<int> empty;
  Tools::Shuffle(empty);
  EXPECT_TRUE(empty.empty());
}

TEST_F(ToolsTest, VersionsAndNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // Parts are compared as numbers, so 10 beats 9 where a text comparison would not. A missing or
  // empty part counts as 0, and so does one that isn't a number or is too large to hold, which
  // puts the twenty-digit version below 1.
  const Case cases[] = {{"1.2", "1.2.0", 0}, {"1.10", "1.9", 1}, {"1.9", "1.10", -1},
                        {"2", "1.99.99", 1}, {"1.0.1", "1", 1},  {"", "0", 0},
                        {"1.x", "1.0", 0},   {"1.2.", "1.2", 0}, {"99999999999999999999", "1", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(Tools::CompareVersion(c.a, c.b), c.expected) << c.a << " vs " << c.b;

  // The fraction is cut towards zero on both sides: about 25.5 gives 25 and about -25.5 gives -25,
  // where rounding down would give -26.
  EXPECT_EQ(Tools::longLerp(0, 100, 0.255f), 25);
  EXPECT_EQ(Tools::longLerp(0, -100, 0.255f), -25);
  // A factor beyond 1 stops at the end value instead of overflowing the 64-bit range.
  EXPECT_EQ(Tools::longLerp(0, INT64_MAX, 4), INT64_MAX);
  EXPECT_EQ(Tools::Max(-3, 2), 2);
  EXPECT_TRUE(Tools::InRange(5, 5, 6));
  EXPECT_FALSE(Tools::InRange(7, 5, 6));
  EXPECT_EQ(Tools::GetSliderValue(0, 0.2f), 0);
  // The value is squeezed into the part above the minimum: 0.2 + 0.5 * (1 - 0.2) = 0.6. Zero is
  // the exception and stays 0, so an empty slider shows nothing.
  EXPECT_FLOAT_EQ(Tools::GetSliderValue(0.5f, 0.2f), 0.6f);

  Device::Facts().screenWidth = 1080;
  Device::Facts().screenHeight = 2400;
  // The results fit a 1080 by 1920 layout: 1080 / 2400 = 0.45 against 0.5625 gives 0.8, and 2400 /
  // 1920 gives 1.25. On the wider screen below, 1920 * 1600 / 2000 = 1536.
  EXPECT_FLOAT_EQ(Tools::GetWidthRadio(), 0.8f);
  EXPECT_FLOAT_EQ(Tools::GetHeightRadio(), 1.25f);
  EXPECT_EQ(Tools::GetRealWidth(), 1080);
  Device::Facts().screenWidth = 1600;
  Device::Facts().screenHeight = 2000;
  EXPECT_FLOAT_EQ(Tools::GetRealWidth(), 1536);

  Vec3 p = Tools::CirclePos({1, 1, 5}, 2, 90);
  // The angle is measured from +y towards +x: x = 1 + 2 * sin 90 = 3 and y = 1 + 2 * cos 90 = 1.
  EXPECT_NEAR(p.x, 3, 1e-5f);
  EXPECT_NEAR(p.y, 1, 1e-5f);
  Transform* centre = GameObject::Create("Centre")->transform();
  centre->SetEulerAngles({0, 90, 0});
  Vec3 q = Tools::RandomCircle(centre, 1, 0);
  // Turning the centre 90 degrees about y carries its forward axis from +z to +x, so a point one
  // unit ahead lies at x 1, z 0.
  EXPECT_NEAR(q.x, 1, 1e-5f);
  EXPECT_NEAR(q.z, 0, 1e-5f);

  auto tex = std::make_shared<Texture2D>();
  tex->name = "pic";
  tex->width = 64;
  tex->height = 32;
  auto sprite = Tools::GetSprite(tex);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->pivot, (Vec2{0, 0}));
  EXPECT_EQ(sprite->width(), 64);
}

TEST_F(ToolsTest, ParticleSwitchesClearFirst) {
  auto* ps = GameObject::Create("Coins")->AddComponent<ParticleSystem>();
  // With playOnAwake off, the later isPlaying check shows that SetParticleState starts the system
  // itself and doesn't rely on activation.
  ps->main.playOnAwake = false;
  ps->Emit(4);
  Tools::SetParticleState(ps, false);
  EXPECT_FALSE(ps->gameObject()->activeSelf());
  EXPECT_EQ(ps->particleCount(), 0);
  Tools::SetParticleState(ps, true);
  EXPECT_TRUE(ps->gameObject()->activeSelf());
  EXPECT_TRUE(ps->isPlaying());

  GameObject* ui = GameObject::Create("UIFx");
  auto* uip = ui->AddComponent<UIParticle>();
  // The particle system sits on a child, so the checks below show that SetUIParticle reaches
  // systems under the UIParticle object, clearing and stopping them before it hides the object.
  auto* inner = GameObject::Create("Inner", ui)->AddComponent<ParticleSystem>();
  inner->Emit(3);
  Tools::SetUIParticle(uip, false);
  EXPECT_FALSE(ui->activeSelf());
  EXPECT_FALSE(inner->isPlaying());
  EXPECT_EQ(inner->particleCount(), 0);
  Tools::SetUIParticle(uip, true);
  EXPECT_TRUE(ui->activeSelf());
  EXPECT_TRUE(inner->isPlaying());
}

TEST_F(ToolsTest, BezierMoveAndWobbles) {
  auto* owner = GameObject::Create("Owner")->AddComponent<Owner>();
  Transform* icon = GameObject::Create("Icon")->transform();
  int done = 0;
  Tools::MoveToPoint_Bezier(icon, owner, {0, 0, 0}, {0, 4, 0}, {4, 0, 0}, 1,
                            AnimationCurve::Linear(0, 0, 1, 1), [&] { ++done; });
  EXPECT_EQ(icon->localPosition(), (Vec3{0, 0, 0}));  // the first step runs at once
  Quarters(2);
  // Halfway along, the curve is at 0.5 * (0, 4, 0) + 0.25 * (4, 0, 0) = (1, 2, 0), off the
  // straight line between the ends.
  EXPECT_EQ(icon->localPosition(), Tools::GetBezierPoint({0, 0, 0}, {0, 4, 0}, {4, 0, 0}, 0.5f));
  Quarters(2);
  EXPECT_EQ(icon->localPosition(), (Vec3{4, 0, 0}));
  EXPECT_EQ(done, 1);

  Transform* tip = GameObject::Create("Tip")->transform();
  // Leaves a long move running so the test can tell that ShowDisableAnima cancels existing tweens
  // on the transform before it starts its own turns.
  Tweens::LocalMoveX(tip, 100, 5);
  Tools::ShowDisableAnima(tip);
  Frames(9, 0.0125f);  // 0.1125 s: a quarter into the turn to 5 degrees
  // Sampling partway through a turn, here a quarter of 5 degrees, catches a wrong duration or
  // order that a check of the final angle alone would miss.
  EXPECT_NEAR(tip->eulerAngles().z, 1.25f, 1e-3f);
  Frames(20, 0.0125f);  // 0.3625 s: a quarter of the way from 3 back to 0
  EXPECT_NEAR(tip->eulerAngles().z, 2.25f, 1e-3f);
  Frames(10, 0.0125f);
  EXPECT_NEAR(tip->eulerAngles().z, 0, 1e-5f);
  EXPECT_EQ(tip->localPosition().x, 0);  // the move was stopped
  EXPECT_FALSE(Tweens::IsTweening(tip));
  Tools::ShowShakeTipsAnima(tip);
  Frames(48, 0.0125f);
  EXPECT_NEAR(tip->eulerAngles().z, 0, 1e-5f);
}

}  // namespace

namespace {

TEST_F(ToolsTest, TextMeasures) {
  auto* text = GameObject::Create("Label")->AddComponent<Text>();
  text->SetText("Find");
  text->SetFont(nullptr);
  EXPECT_EQ(Tools::GetTextLength(text), 0);
  EXPECT_EQ(Tools::GetTextHeight(text, {100, 100}), 0);
  text->SetFont(Fonts::Default());
  ASSERT_TRUE(text->font());
  text->SetFontSize(20);
  // The maximum is twice the font size because GetAutoTextLength measures at the maximum. Glyph
  // advances need not scale exactly with size, hence the 15 percent tolerance.
  text->SetResizeTextMaxSize(40);
  float at20 = Tools::GetTextLength(text);
  float sum = 0;
  for (char c : std::string("Find"))
    sum += text->font()->Glyph(static_cast<char32_t>(c), 20).advance;
  EXPECT_FLOAT_EQ(at20, sum);
  EXPECT_NEAR(Tools::GetAutoTextLength(text), 2 * at20, at20 * 0.15f);
  text->SetText("");
  EXPECT_EQ(Tools::GetTextLength(text), 0);

  text->SetText("one");
  float one = Tools::GetTextHeight(text, {400, 100});
  text->SetText("one\ntwo");
  float two = Tools::GetTextHeight(text, {400, 100});
  EXPECT_GT(one, 0);
  // The explicit line break doubles the height only roughly, as line spacing need not equal the
  // height of a single line.
  EXPECT_NEAR(two, 2 * one, one * 0.3f);
}

}  // namespace

namespace {

// Stands for an input field: the callback it asks before inserting a character.
struct FakeInputField {
  // Takes the text so far, the insert position and the new character; it returns the character to
  // insert, or 0 to insert nothing.
  std::function<char32_t(const std::string&, int32_t, char32_t)> onValidateInput;
};

TEST(ToolsInputTest, InputFieldRefusesDollarMarksAndSymbols) {
  FakeInputField field;
  Tools::SetInputField(&field);
  ASSERT_TRUE(field.onValidateInput);
  struct Case {
    char32_t c;
    bool refused;
  };
  // Letters of several scripts, digits, space and underscore pass, while symbols and combining
  // marks don't. An accented letter in one code point (00E9) is kept, but a separate accent (0301)
  // is refused. Surrogates and code points above FFFF are refused too.
  const Case cases[] = {
      {U'a', false},
      {U'Z', false},
      {U'7', false},
      {U' ', false},
      {U'_', false},
      {U'\u00E9', false},
      {U'\u4E2D', false},
      {U'\u0410', false},
      {U'\u200D', false},
      {U'\uFFFF', false},
      {U'$', true},
      {U'^', true},
      {U'`', true},
      {U'\u0301', true},
      {U'\u02C2', true},
      {U'\u00A9', true},
      {U'\u2600', true},
      {U'\uFFFD', true},
      {U'\U0001F600', true},                  // emoji
      {U'\U00020000', true},                  // beyond the plane
      {static_cast<char32_t>(0xD800), true},  // a lone surrogate
  };
  for (const Case& c : cases) {
    char32_t got = field.onValidateInput("name", 4, c.c);
    EXPECT_EQ(got, c.refused ? U'\0' : c.c) << std::hex << static_cast<uint32_t>(c.c);
  }
  // A null field has to be accepted quietly; reaching the end of the test is the check.
  Tools::SetInputField(static_cast<FakeInputField*>(nullptr));
}

}  // namespace
