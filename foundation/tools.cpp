/*
 * Carries out the helpers' work in two ways: some act at once on the object handed in or just
 * compute a value, while others start something that runs over later frames. The later work is
 * either a routine started on a component, which ties its life to that component, or a tween run
 * by the engine. The private functions at the top build those routines and tweens, and the public
 * helpers check their pointers and pass callbacks on by move. A transform used across frames is
 * held through engine::Ref and tested before each use, because it may be destroyed in between.
 */
#include "foundation/tools.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/tweens.h"
#include "engine/core/component.h"
#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/utf8.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/text_generator.h"
#include "engine/world/particle_system.h"
#include "engine/world/sprite.h"
#include "engine/world/ui_particle.h"

namespace game {
namespace {

// The callback is taken by value so that the suspended routine owns it. A reference would dangle,
// since StartDelayShow returns before the wait is over. An empty callback is allowed and simply
// ends the routine.
engine::Routine DelayShow(float delayTime, std::function<void()> callback) {
  co_await engine::WaitForSeconds(delayTime);
  if (callback) callback();
}

// Takes its callback by value for the same reason as DelayShow: the caller's frame is gone when
// the routine resumes.
engine::Routine WaitForFrameShow(std::function<void()> callback) {
  co_await engine::WaitForNextFrame{};
  if (callback) callback();
}

// The one builder behind the three TimeValue helpers, which differ only in easing, delay and
// whether they hand the tween back. It returns the handle so that a caller can chain further
// settings, as the delayed form does.
engine::Tween FloatTween(std::function<void(float)> callback, float from, float to, float time,
                         engine::Ease ease, std::function<void()> onComplete) {
  return engine::Tweens::Value(from, to, time, std::move(callback))
      .SetEase(ease)
      .SetAutoKill(true)
      .OnComplete(std::move(onComplete));
}

// A rotation about the view axis that keeps the other two angles.
engine::Tween TurnZ(engine::Transform* t, float z, float time) {
  // The lambdas outlive this call, so they capture a Ref and not the bare pointer. If the
  // transform is destroyed mid-tween, the getter answers 0 and the setter does nothing.
  engine::Ref<engine::Transform> ref(t);
  return engine::Tweens::To([ref] { return ref ? ref->eulerAngles().z : 0.0f; },
                            [ref](float v) {
                              if (!ref) return;
                              // The angles are read afresh on each step, so x and y keep whatever
                              // other code has set since the tween began.
                              engine::Vec3 e = ref->eulerAngles();
                              e.z = v;
                              ref->SetEulerAngles(e);
                            },
                            z, time)
      .SetEase(engine::Ease::Linear)
      .SetTarget(static_cast<engine::Object*>(t));
}

// Each step pairs a z angle in degrees with the seconds taken to reach it, and the steps run one
// after another. The angles are absolute, not offsets from the current tilt, so the last step
// decides where the object comes to rest. Both callers end on 0.
void Wobble(engine::Transform* tra, const std::vector<std::pair<float, float>>& steps) {
  if (!tra) return;
  // Without this, a second call during a wobble would leave two sequences writing the same angle
  // in turn.
  engine::Tweens::Kill(tra);
  engine::Sequence s = engine::Tweens::MakeSequence();
  // The transform is set as the sequence's target so that the Kill above can find the whole
  // sequence on the next call, its opening pause included.
  s.SetTarget(static_cast<engine::Object*>(tra));
  s.AppendInterval(0.1f);
  for (auto [angle, time] : steps) s.Append(TurnZ(tra, angle, time));
}

// Accepts leading spaces, one optional sign and then digits up to the end of the string. " 12"
// gives 12 and "-3" gives -3, while "", "+", "1a" and "1 " all give 0.
int64_t ParseVersionPart(const std::string& s) {
  int64_t v = 0;
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = i < s.size() && s[i] == '-';
  if (negative || (i < s.size() && s[i] == '+')) ++i;
  if (i >= s.size()) return 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;  // not a number: counts as 0
    // Tested before the multiplication, because signed overflow is undefined. A v at or below this
    // bound leaves room for ten times itself plus any digit, so the largest number read is
    // 9223372036854775799 and a longer one counts as 0.
    if (v > (std::numeric_limits<int64_t>::max() - 9) / 10) return 0;
    v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

// Keeps empty pieces: "1..2" gives "1", "" and "2", and an empty string gives one empty piece, so
// the result has at least one element. ParseVersionPart turns the empty pieces into 0.
std::vector<std::string> SplitDots(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t dot = s.find('.', start);
    parts.push_back(s.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

}  // namespace

// All three fields are written on each call, so a group left half faded or with only one input
// flag set ends up fully shown or fully hidden.
void Tools::SetGroupState(engine::CanvasGroup* needgroup, bool IsShow) {
  if (!needgroup) return;
  needgroup->alpha = IsShow ? 1.0f : 0.0f;
  needgroup->interactable = IsShow;
  needgroup->blocksRaycasts = IsShow;
}

// The object is activated before Play so that the system starts on a live object. Hiding relies on
// the Clear and the deactivation alone, with no Stop, unlike the UI form below.
void Tools::SetParticleState(engine::ParticleSystem* curParticle, bool state) {
  if (!curParticle) return;
  curParticle->Clear();
  if (state) {
    curParticle->gameObject()->SetActive(true);
    curParticle->Play();
  } else {
    curParticle->gameObject()->SetActive(false);
  }
}

// Stop is issued while the object is still active, and deactivation comes last.
void Tools::SetUIParticle(engine::UIParticle* uip, bool state) {
  if (!uip) return;
  uip->Clear();
  if (state) {
    uip->gameObject()->SetActive(true);
    uip->Play();
  } else {
    uip->Stop();
    uip->gameObject()->SetActive(false);
  }
}

// Returns at once and gives back no handle, so a caller cannot cancel this one wait by itself.
void Tools::StartDelayShow(engine::Component* momo, float DelayTime,
                           std::function<void()> callback) {
  if (!momo) return;
  momo->StartRoutine(DelayShow(DelayTime, std::move(callback)));
}

void Tools::StartWaitForFrameShow(engine::Component* momo, std::function<void()> callback) {
  if (!momo) return;
  momo->StartRoutine(WaitForFrameShow(std::move(callback)));
}

// The only one of the three tween helpers that returns its handle. Use it when the tween may have
// to be stopped or adjusted before it finishes.
engine::Tween Tools::TimeValueLinerChange(std::function<void(float)> callback, float CurValue,
                                          float TarSliderValue, float timefill,
                                          std::function<void()> onComplete) {
  return FloatTween(std::move(callback), CurValue, TarSliderValue, timefill, engine::Ease::Linear,
                    std::move(onComplete));
}

void Tools::TimeValueLinerChangeDelay(std::function<void(float)> callback, float CurValue,
                                      float TarSliderValue, float timefill, float delaytime,
                                      std::function<void()> onComplete) {
  // The handle is used just to add the delay and is then dropped, so callers cannot stop this
  // tween on their own.
  FloatTween(std::move(callback), CurValue, TarSliderValue, timefill, engine::Ease::Linear,
             std::move(onComplete))
      .SetDelay(delaytime);
}

void Tools::TimeValueChange(std::function<void(float)> callback, float CurValue,
                            float TarSliderValue, float timefill, engine::Ease curease,
                            std::function<void()> onComplete) {
  FloatTween(std::move(callback), CurValue, TarSliderValue, timefill, curease,
             std::move(onComplete));
}

// Names are compared exactly, case included, and empty slots in the clip list are skipped. The
// result shares ownership, so the clip stays valid for a caller that keeps it. A null result
// covers a dead animator, a missing controller and an unknown name alike.
std::shared_ptr<const engine::AnimationClip> Tools::getAnimation(engine::Animator* animator,
                                                                 const std::string& name) {
  if (!animator || !animator->IsAlive() || !animator->runtimeAnimatorController()) return nullptr;
  for (auto& clip : animator->runtimeAnimatorController()->animationClips)
    if (clip && clip->name == name) return clip;
  return nullptr;
}

// A result of 0 can mean a missing clip as well as one of no length, so a caller that waits for
// this time does not wait at all when the name is wrong.
float Tools::getAnimationLength(engine::Animator* animator, const std::string& animationName) {
  auto clip = getAnimation(animator, animationName);
  return clip ? clip->length : 0.0f;
}

float Tools::getAnimationLength(engine::SkeletonAnimation* skeletonAnimation,
                                const std::string& AnimaName) {
  if (!skeletonAnimation || !skeletonAnimation->skeletonData()) return 0;
  const auto* anim = skeletonAnimation->skeletonData()->FindAnimation(AnimaName);
  return anim ? anim->Duration() : 0.0f;
}

// The pointer is borrowed: nothing here keeps the animation alive for the caller, and the caller
// must not delete it.
const engine::SkeletonAnimationData* Tools::GetCurrentAnimation(
    engine::SkeletonAnimationState* state, int layerIndex) {
  if (!state) return nullptr;
  auto entry = state->GetCurrent(layerIndex);
  return entry ? entry->animation() : nullptr;
}

std::vector<engine::Vec3> Tools::GetBeizerList(engine::Vec3 startPoint, engine::Vec3 controlPoint,
                                               engine::Vec3 endPoint, int segmentNum) {
  std::vector<engine::Vec3> points;
  // This must come before the reserve, because a negative count cast to size_t becomes a huge
  // number.
  if (segmentNum <= 0) return points;
  points.reserve(static_cast<size_t>(segmentNum));
  // Counting from 1 leaves out the start point: with 4 segments t is 0.25, 0.5, 0.75 and 1. On the
  // last pass i equals segmentNum, so t is exactly 1 and the start and control points get weight
  // 0.
  for (int i = 1; i <= segmentNum; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segmentNum);
    points.push_back(CalculateCubicBezierPoint(t, startPoint, controlPoint, endPoint));
  }
  return points;
}

// The three weights sum to 1 for any t; at t = 0.5 they are 0.25, 0.5 and 0.25. t is not clamped,
// so values outside 0 to 1 carry on along the parabola beyond its ends.
engine::Vec3 Tools::CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                              engine::Vec3 p2) {
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

engine::Vec3 Tools::GetBezierPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
  return CalculateCubicBezierPoint(t, p0, p1, p2);
}

// Reaches the same curve as CalculateCubicBezierPoint for t from 0 to 1, by blending along the two
// sides and then between the results. With 0, 10 and 0 at t = 0.5 the sides give 5 and 5, so the
// point is 5, as the formula's 0.5 * 10 does.
engine::Vec3 Tools::GetBezierCurvePos(engine::Vec3 start, engine::Vec3 middle, engine::Vec3 end,
                                      float t) {
  engine::Vec3 a = engine::Vec3::Lerp(start, middle, t);
  engine::Vec3 b = engine::Vec3::Lerp(middle, end, t);
  return engine::Vec3::Lerp(a, b, t);
}

// A true cubic: one round of blending turns the four points into three, and the three-point form
// finishes the work. At t = 0.5 the points weigh 1/8, 3/8, 3/8 and 1/8.
engine::Vec3 Tools::GetBezierCurvePos(engine::Vec3 start, engine::Vec3 middle,
                                      engine::Vec3 nextMiddle, engine::Vec3 end, float t) {
  engine::Vec3 a = engine::Vec3::Lerp(start, middle, t);
  engine::Vec3 b = engine::Vec3::Lerp(middle, nextMiddle, t);
  engine::Vec3 c = engine::Vec3::Lerp(nextMiddle, end, t);
  return GetBezierCurvePos(a, b, c, t);
}

engine::Routine Tools::MoveToPoint_Bezier_Cor(engine::Transform* tra, engine::Vec3 startPos,
                                              engine::Vec3 middlePos, engine::Vec3 endPos,
                                              float time, engine::AnimationCurve curve,
                                              std::function<void()> onComplete) {
  engine::Ref<engine::Transform> ref(tra);
  // Kept as a double and narrowed only after the subtraction and division, because a float clock
  // loses frame-sized steps once a session has run long.
  double begin = engine::Time::GameTime();
  // A time of 0 or less skips the loop, which also avoids dividing by zero. The transform then
  // jumps straight to the end point and onComplete runs without any wait.
  while (engine::Time::GameTime() - begin < time) {
    // Tested again after each wait, as the transform can be destroyed between frames. The routine
    // then ends without calling onComplete.
    if (!ref) co_return;
    float f = static_cast<float>((engine::Time::GameTime() - begin) / time);
    // f is the elapsed share of the time: 0.5 s into a 2 s move it is 0.25. The easing curve turns
    // it into the position along the path, and a curve that goes above 1 or below 0 overshoots the
    // end points.
    ref->SetLocalPosition(GetBezierPoint(startPos, middlePos, endPos, curve.Evaluate(f)));
    co_await engine::WaitForNextFrame{};
  }
  if (!ref) co_return;
  // The loop stops before f reaches 1, and the easing curve need not end at 1, so the end point is
  // set outright before onComplete can look at it.
  ref->SetLocalPosition(endPos);
  if (onComplete) onComplete();
}

// The owner may sit on a different object from the one that moves. If the owner's routines are
// stopped, the transform stays where it was and onComplete is not called.
void Tools::MoveToPoint_Bezier(engine::Transform* tra, engine::Component* owner,
                               engine::Vec3 startPos, engine::Vec3 middlePos, engine::Vec3 endPos,
                               float time, engine::AnimationCurve curve,
                               std::function<void()> onComplete) {
  if (!owner || !tra) return;
  owner->StartRoutine(MoveToPoint_Bezier_Cor(tra, startPos, middlePos, endPos, time,
                                             std::move(curve), std::move(onComplete)));
}

// Points exactly on the border count as outside. Depth is tested too, because a point behind the
// camera can still project to x and y between 0 and 1.
bool Tools::IsViewportPointInside(engine::Vec3 v) {
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}

// Without a centre the circle lies around the origin. The added 360 is a whole turn and does not
// move the point. With a centre turned by 90 degrees, angle 0 gives the point radius units along
// +x.
engine::Vec3 Tools::RandomCircle(engine::Transform* center, float radius, float angle) {
  if (!center) return RandomCircle(engine::Vec3{}, radius, angle);
  engine::Vec3 c = center->position();
  float a = (center->eulerAngles().y + 360 + angle) * engine::kDeg2Rad;
  return {c.x + std::sin(a) * radius, c.y, c.z + std::cos(a) * radius};
}

// Lies in the horizontal plane and keeps the centre's height. Angle 0 points along +z and 90 along
// +x, so radius 2 at 90 degrees around (1, 0, 1) gives (3, 0, 1).
engine::Vec3 Tools::RandomCircle(engine::Vec3 center, float radius, float angle) {
  float a = angle * engine::kDeg2Rad;
  return {center.x + std::sin(a) * radius, center.y, center.z + std::cos(a) * radius};
}

// The upright counterpart, in the x-y plane with z kept: angle 0 points along +y and 90 along +x.
engine::Vec3 Tools::CirclePos(engine::Vec3 center, float radius, float angle) {
  float a = angle * engine::kDeg2Rad;
  return {center.x + std::sin(a) * radius, center.y + std::cos(a) * radius, center.z};
}

// With the opening pause of 0.1 s the whole movement takes 0.4 s. The first swing covers half the
// distance of the second, so it gets half the time.
void Tools::ShowDisableAnima(engine::Transform* tra) {
  Wobble(tra, {{5, 0.05f}, {-5, 0.1f}, {3, 0.1f}, {0, 0.05f}});
}

// A wider and longer swing than ShowDisableAnima, lasting 0.6 s with the pause.
void Tools::ShowShakeTipsAnima(engine::Transform* tra) {
  Wobble(tra, {{15, 0.05f}, {-15, 0.1f}, {9, 0.1f}, {-9, 0.1f}, {9, 0.1f}, {0, 0.05f}});
}

// The subtraction is done in floating point because the difference of two 64-bit values can
// overflow. From 10 to 20 at 0.25 the sum is 12.5 and the result 12. value is not clamped, so the
// result can lie outside min and max.
int64_t Tools::longLerp(int64_t min, int64_t max, float value) {
  long double r = static_cast<long double>(min) +
                  (static_cast<long double>(max) - static_cast<long double>(min)) * value;
  // A NaN fails both range tests below and would reach the cast, where the conversion is
  // undefined.
  if (!(r == r)) return min;  // NaN
  constexpr long double lo = static_cast<long double>(std::numeric_limits<int64_t>::min());
  constexpr long double hi = static_cast<long double>(std::numeric_limits<int64_t>::max());
  // The limits are tested before the cast, since converting an out-of-range value is undefined.
  // Equality counts as out of range because, where long double is no wider than double, the upper
  // limit rounds up to 2^63, which does not fit.
  if (r <= lo) return std::numeric_limits<int64_t>::min();
  if (r >= hi) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(r);  // truncates toward zero
}

// The first differing part decides. "1.10" is above "1.9" because parts are compared as numbers,
// and "1.2" equals "1.2.0".
int Tools::CompareVersion(const std::string& versionA, const std::string& versionB) {
  auto a = SplitDots(versionA), b = SplitDots(versionB);
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int64_t x = i < a.size() ? ParseVersionPart(a[i]) : 0;
    int64_t y = i < b.size() ? ParseVersionPart(b[i]) : 0;
    if (x > y) return 1;
    if (x < y) return -1;
  }
  return 0;
}

// The screen's width-to-height ratio relative to 1080 by 1920, which gives 1. A 1080 by 2160
// screen gives about 0.89, and a height of 0 gives 0.
float Tools::GetWidthRadio() {
  float w = static_cast<float>(engine::Device::ScreenWidth());
  float h = static_cast<float>(engine::Device::ScreenHeight());
  return h > 0 ? (w / h) * 1920.0f / 1080.0f : 0.0f;
}

// The reciprocal of GetWidthRadio: 1080 by 2160 gives 1.125.
float Tools::GetHeightRadio() {
  float w = static_cast<float>(engine::Device::ScreenWidth());
  float h = static_cast<float>(engine::Device::ScreenHeight());
  return w > 0 ? (h / w) * 1080.0f / 1920.0f : 0.0f;
}

// The width the screen would have if scaled to a height of 1920, but at least 1080. A 1536 by 2048
// screen gives 1440. A 1080 by 2400 one works out at 864 and is raised to 1080.
float Tools::GetRealWidth() {
  float w = static_cast<float>(engine::Device::ScreenWidth());
  float h = static_cast<float>(engine::Device::ScreenHeight());
  return std::max(1080.0f, h > 0 ? 1920.0f * w / h : 0.0f);
}

// Squeezes 0 to 1 into startValue to 1, with a jump just above 0. With startValue 0.1, a value of
// 0.5 gives 0.55 and 1 stays 1.
float Tools::GetSliderValue(float value, float startValue) {
  if (value == 0) return 0;
  return startValue + (1 - startValue) * value;
}

namespace {
// Decodes the text first so that a multi-byte character counts once. Line breaks and markup tags
// are summed like any other character and nothing is wrapped, so this is the length of the raw
// string on a single line.
float AdvanceSum(engine::Text* text, int32_t size) {
  if (!text || !text->font()) return 0;
  float total = 0;
  for (char32_t c : engine::DecodeUtf8(text->text()))
    total += text->font()->Glyph(c, size, text->fontStyle()).advance;
  return total;
}
}  // namespace

float Tools::GetTextLength(engine::Text* text) {
  return text ? AdvanceSum(text, text->fontSize()) : 0.0f;
}

// Measures at the largest size best fit may choose, not the size in use, so the result can exceed
// the drawn width.
float Tools::GetAutoTextLength(engine::Text* text) {
  return text ? AdvanceSum(text, text->resizeTextMaxSize()) : 0.0f;
}

float Tools::GetTextHeight(engine::Text* text, engine::Vec2 rectSize) {
  if (!text || !text->font()) return 0;
  // The text's own settings are the starting point, and the fields below then replace some of
  // them. A text with wider line spacing is therefore still measured at spacing 1.
  engine::TextGenerationSettings settings = text->GetGenerationSettings(rectSize);
  settings.font = text->font();
  settings.fontSize = text->fontSize();
  settings.richText = text->supportRichText();
  settings.lineSpacing = 1;
  settings.scaleFactor = 1;
  engine::TextGenerator generator;
  return generator.GetPreferredHeight(text->text(), settings);
}

namespace {

// Basic-plane characters of the categories non-spacing mark, modifier symbol and other
// symbol, as sorted inclusive ranges (surrogates are refused apart).
constexpr std::pair<char32_t, char32_t> kRefusedRanges[] = {
    {0x005E, 0x005E}, {0x0060, 0x0060}, {0x00A6, 0x00A6}, {0x00A8, 0x00A9}, {0x00AE, 0x00B0},
    {0x00B4, 0x00B4}, {0x00B8, 0x00B8}, {0x02C2, 0x02C5}, {0x02D2, 0x02DF}, {0x02E5, 0x02EB},
    {0x02ED, 0x02ED}, {0x02EF, 0x036F}, {0x0375, 0x0375}, {0x0384, 0x0385}, {0x0482, 0x0487},
    {0x058D, 0x058E}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5},
    {0x05C7, 0x05C7}, {0x060E, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC},
    {0x06DE, 0x06E4}, {0x06E7, 0x06ED}, {0x06FD, 0x06FE}, {0x0711, 0x0711}, {0x0730, 0x074A},
    {0x07A6, 0x07B0}, {0x07EB, 0x07F3}, {0x07F6, 0x07F6}, {0x07FD, 0x07FD}, {0x0816, 0x0819},
    {0x081B, 0x0823}, {0x0825, 0x0827}, {0x0829, 0x082D}, {0x0859, 0x085B}, {0x0888, 0x0888},
    {0x0898, 0x089F}, {0x08CA, 0x08E1}, {0x08E3, 0x0902}, {0x093A, 0x093A}, {0x093C, 0x093C},
    {0x0941, 0x0948}, {0x094D, 0x094D}, {0x0951, 0x0957}, {0x0962, 0x0963}, {0x0981, 0x0981},
    {0x09BC, 0x09BC}, {0x09C1, 0x09C4}, {0x09CD, 0x09CD}, {0x09E2, 0x09E3}, {0x09FA, 0x09FA},
    {0x09FE, 0x09FE}, {0x0A01, 0x0A02}, {0x0A3C, 0x0A3C}, {0x0A41, 0x0A42}, {0x0A47, 0x0A48},
    {0x0A4B, 0x0A4D}, {0x0A51, 0x0A51}, {0x0A70, 0x0A71}, {0x0A75, 0x0A75}, {0x0A81, 0x0A82},
    {0x0ABC, 0x0ABC}, {0x0AC1, 0x0AC5}, {0x0AC7, 0x0AC8}, {0x0ACD, 0x0ACD}, {0x0AE2, 0x0AE3},
    {0x0AFA, 0x0AFF}, {0x0B01, 0x0B01}, {0x0B3C, 0x0B3C}, {0x0B3F, 0x0B3F}, {0x0B41, 0x0B44},
    {0x0B4D, 0x0B4D}, {0x0B55, 0x0B56}, {0x0B62, 0x0B63}, {0x0B70, 0x0B70}, {0x0B82, 0x0B82},
    {0x0BC0, 0x0BC0}, {0x0BCD, 0x0BCD}, {0x0BF3, 0x0BF8}, {0x0BFA, 0x0BFA}, {0x0C00, 0x0C00},
    {0x0C04, 0x0C04}, {0x0C3C, 0x0C3C}, {0x0C3E, 0x0C40}, {0x0C46, 0x0C48}, {0x0C4A, 0x0C4D},
    {0x0C55, 0x0C56}, {0x0C62, 0x0C63}, {0x0C7F, 0x0C7F}, {0x0C81, 0x0C81}, {0x0CBC, 0x0CBC},
    {0x0CBF, 0x0CBF}, {0x0CC6, 0x0CC6}, {0x0CCC, 0x0CCD}, {0x0CE2, 0x0CE3}, {0x0D00, 0x0D01},
    {0x0D3B, 0x0D3C}, {0x0D41, 0x0D44}, {0x0D4D, 0x0D4D}, {0x0D4F, 0x0D4F}, {0x0D62, 0x0D63},
    {0x0D79, 0x0D79}, {0x0D81, 0x0D81}, {0x0DCA, 0x0DCA}, {0x0DD2, 0x0DD4}, {0x0DD6, 0x0DD6},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x0EB1, 0x0EB1}, {0x0EB4, 0x0EBC},
    {0x0EC8, 0x0ECD}, {0x0F01, 0x0F03}, {0x0F13, 0x0F13}, {0x0F15, 0x0F1F}, {0x0F34, 0x0F39},
    {0x0F71, 0x0F7E}, {0x0F80, 0x0F84}, {0x0F86, 0x0F87}, {0x0F8D, 0x0F97}, {0x0F99, 0x0FBC},
    {0x0FBE, 0x0FCC}, {0x0FCE, 0x0FCF}, {0x0FD5, 0x0FD8}, {0x102D, 0x1030}, {0x1032, 0x1037},
    {0x1039, 0x103A}, {0x103D, 0x103E}, {0x1058, 0x1059}, {0x105E, 0x1060}, {0x1071, 0x1074},
    {0x1082, 0x1082}, {0x1085, 0x1086}, {0x108D, 0x108D}, {0x109D, 0x109F}, {0x135D, 0x135F},
    {0x1390, 0x1399}, {0x166D, 0x166D}, {0x1712, 0x1714}, {0x1732, 0x1733}, {0x1752, 0x1753},
    {0x1772, 0x1773}, {0x17B4, 0x17B5}, {0x17B7, 0x17BD}, {0x17C6, 0x17C6}, {0x17C9, 0x17D3},
    {0x17DD, 0x17DD}, {0x180B, 0x180D}, {0x180F, 0x180F}, {0x1885, 0x1886}, {0x18A9, 0x18A9},
    {0x1920, 0x1922}, {0x1927, 0x1928}, {0x1932, 0x1932}, {0x1939, 0x193B}, {0x1940, 0x1940},
    {0x19DE, 0x19FF}, {0x1A17, 0x1A18}, {0x1A1B, 0x1A1B}, {0x1A56, 0x1A56}, {0x1A58, 0x1A5E},
    {0x1A60, 0x1A60}, {0x1A62, 0x1A62}, {0x1A65, 0x1A6C}, {0x1A73, 0x1A7C}, {0x1A7F, 0x1A7F},
    {0x1AB0, 0x1ABD}, {0x1ABF, 0x1ACE}, {0x1B00, 0x1B03}, {0x1B34, 0x1B34}, {0x1B36, 0x1B3A},
    {0x1B3C, 0x1B3C}, {0x1B42, 0x1B42}, {0x1B61, 0x1B7C}, {0x1B80, 0x1B81}, {0x1BA2, 0x1BA5},
    {0x1BA8, 0x1BA9}, {0x1BAB, 0x1BAD}, {0x1BE6, 0x1BE6}, {0x1BE8, 0x1BE9}, {0x1BED, 0x1BED},
    {0x1BEF, 0x1BF1}, {0x1C2C, 0x1C33}, {0x1C36, 0x1C37}, {0x1CD0, 0x1CD2}, {0x1CD4, 0x1CE0},
    {0x1CE2, 0x1CE8}, {0x1CED, 0x1CED}, {0x1CF4, 0x1CF4}, {0x1CF8, 0x1CF9}, {0x1DC0, 0x1DFF},
    {0x1FBD, 0x1FBD}, {0x1FBF, 0x1FC1}, {0x1FCD, 0x1FCF}, {0x1FDD, 0x1FDF}, {0x1FED, 0x1FEF},
    {0x1FFD, 0x1FFE}, {0x20D0, 0x20DC}, {0x20E1, 0x20E1}, {0x20E5, 0x20F0}, {0x2100, 0x2101},
    {0x2103, 0x2106}, {0x2108, 0x2109}, {0x2114, 0x2114}, {0x2116, 0x2117}, {0x211E, 0x2123},
    {0x2125, 0x2125}, {0x2127, 0x2127}, {0x2129, 0x2129}, {0x212E, 0x212E}, {0x213A, 0x213B},
    {0x214A, 0x214A}, {0x214C, 0x214D}, {0x214F, 0x214F}, {0x218A, 0x218B}, {0x2195, 0x2199},
    {0x219C, 0x219F}, {0x21A1, 0x21A2}, {0x21A4, 0x21A5}, {0x21A7, 0x21AD}, {0x21AF, 0x21CD},
    {0x21D0, 0x21D1}, {0x21D3, 0x21D3}, {0x21D5, 0x21F3}, {0x2300, 0x2307}, {0x230C, 0x231F},
    {0x2322, 0x2328}, {0x232B, 0x237B}, {0x237D, 0x239A}, {0x23B4, 0x23DB}, {0x23E2, 0x2426},
    {0x2440, 0x244A}, {0x249C, 0x24E9}, {0x2500, 0x25B6}, {0x25B8, 0x25C0}, {0x25C2, 0x25F7},
    {0x2600, 0x266E}, {0x2670, 0x2767}, {0x2794, 0x27BF}, {0x2800, 0x28FF}, {0x2B00, 0x2B2F},
    {0x2B45, 0x2B46}, {0x2B4D, 0x2B73}, {0x2B76, 0x2B95}, {0x2B97, 0x2BFF}, {0x2CE5, 0x2CEA},
    {0x2CEF, 0x2CF1}, {0x2D7F, 0x2D7F}, {0x2DE0, 0x2DFF}, {0x2E50, 0x2E51}, {0x2E80, 0x2E99},
    {0x2E9B, 0x2EF3}, {0x2F00, 0x2FD5}, {0x2FF0, 0x2FFB}, {0x3004, 0x3004}, {0x3012, 0x3013},
    {0x3020, 0x3020}, {0x302A, 0x302D}, {0x3036, 0x3037}, {0x303E, 0x303F}, {0x3099, 0x309C},
    {0x3190, 0x3191}, {0x3196, 0x319F}, {0x31C0, 0x31E3}, {0x3200, 0x321E}, {0x322A, 0x3247},
    {0x3250, 0x3250}, {0x3260, 0x327F}, {0x328A, 0x32B0}, {0x32C0, 0x33FF}, {0x4DC0, 0x4DFF},
    {0xA490, 0xA4C6}, {0xA66F, 0xA66F}, {0xA674, 0xA67D}, {0xA69E, 0xA69F}, {0xA6F0, 0xA6F1},
    {0xA700, 0xA716}, {0xA720, 0xA721}, {0xA789, 0xA78A}, {0xA802, 0xA802}, {0xA806, 0xA806},
    {0xA80B, 0xA80B}, {0xA825, 0xA826}, {0xA828, 0xA82C}, {0xA836, 0xA837}, {0xA839, 0xA839},
    {0xA8C4, 0xA8C5}, {0xA8E0, 0xA8F1}, {0xA8FF, 0xA8FF}, {0xA926, 0xA92D}, {0xA947, 0xA951},
    {0xA980, 0xA982}, {0xA9B3, 0xA9B3}, {0xA9B6, 0xA9B9}, {0xA9BC, 0xA9BD}, {0xA9E5, 0xA9E5},
    {0xAA29, 0xAA2E}, {0xAA31, 0xAA32}, {0xAA35, 0xAA36}, {0xAA43, 0xAA43}, {0xAA4C, 0xAA4C},
    {0xAA77, 0xAA79}, {0xAA7C, 0xAA7C}, {0xAAB0, 0xAAB0}, {0xAAB2, 0xAAB4}, {0xAAB7, 0xAAB8},
    {0xAABE, 0xAABF}, {0xAAC1, 0xAAC1}, {0xAAEC, 0xAAED}, {0xAAF6, 0xAAF6}, {0xAB5B, 0xAB5B},
    {0xAB6A, 0xAB6B}, {0xABE5, 0xABE5}, {0xABE8, 0xABE8}, {0xABED, 0xABED}, {0xFB1E, 0xFB1E},
    {0xFBB2, 0xFBC2}, {0xFD40, 0xFD4F}, {0xFDCF, 0xFDCF}, {0xFDFD, 0xFE0F}, {0xFE20, 0xFE2F},
    {0xFF3E, 0xFF3E}, {0xFF40, 0xFF40}, {0xFFE3, 0xFFE4}, {0xFFE8, 0xFFE8}, {0xFFED, 0xFFEE},
    {0xFFFC, 0xFFFD},
};

bool IsRefusedCategory(char32_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) return true;  // surrogates
  if (c > 0xFFFF) return true;                  // arrives as two surrogates
  // Finds the first range that starts after c, so only the range before it can hold c. This needs
  // the table to stay sorted and free of overlaps. For 0x00A9 the range before ends at 0x00A9, so
  // it is refused; 0x00AA lies past that end and is accepted.
  auto it = std::upper_bound(
      std::begin(kRefusedRanges), std::end(kRefusedRanges), c,
      [](char32_t v, const std::pair<char32_t, char32_t>& r) { return v < r.first; });
  // A character below the first range, such as a Latin capital letter, yields the table's
  // beginning, where there is no previous entry to look at.
  return it != std::begin(kRefusedRanges) && c <= std::prev(it)->second;
}

}  // namespace

// The text and the index are unused and stand here only to fit the callback that SetInputField
// assigns. The dollar sign needs its own test because it lies below the first refused range.
char32_t Tools::ValidateInputChar(const std::string&, int32_t, char32_t addedChar) {
  if (addedChar == U'$' || IsRefusedCategory(addedChar)) return 0;
  return addedChar;
}

std::shared_ptr<engine::Sprite> Tools::GetSprite(std::shared_ptr<engine::Texture2D> texture) {
  if (!texture) return nullptr;
  engine::Rect rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
  // Copied before the call because arguments are evaluated in no fixed order, so reading
  // texture->name next to the move could go through an emptied pointer. The rectangle is computed
  // beforehand for the same reason.
  std::string name = texture->name;
  return engine::Sprite::Create(name, std::move(texture), rect, {0, 0});
}

}  // namespace game
