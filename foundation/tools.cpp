#include "foundation/tools.h"

#include <algorithm>
#include <cmath>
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

engine::Routine DelayShow(float delayTime, std::function<void()> callback) {
  co_await engine::WaitForSeconds(delayTime);
  if (callback) callback();
}

engine::Routine WaitForFrameShow(std::function<void()> callback) {
  co_await engine::WaitForNextFrame{};
  if (callback) callback();
}

engine::Tween FloatTween(std::function<void(float)> callback, float from, float to, float time,
                         engine::Ease ease, std::function<void()> onComplete) {
  return engine::Tweens::Value(from, to, time, std::move(callback))
      .SetEase(ease)
      .SetAutoKill(true)
      .OnComplete(std::move(onComplete));
}

// A rotation about the view axis that keeps the other two angles.
engine::Tween TurnZ(engine::Transform* t, float z, float time) {
  engine::Ref<engine::Transform> ref(t);
  return engine::Tweens::To([ref] { return ref ? ref->eulerAngles().z : 0.0f; },
                            [ref](float v) {
                              if (!ref) return;
                              engine::Vec3 e = ref->eulerAngles();
                              e.z = v;
                              ref->SetEulerAngles(e);
                            },
                            z, time)
      .SetEase(engine::Ease::Linear)
      .SetTarget(static_cast<engine::Object*>(t));
}

void Wobble(engine::Transform* tra, const std::vector<std::pair<float, float>>& steps) {
  if (!tra) return;
  engine::Tweens::Kill(tra);
  engine::Sequence s = engine::Tweens::MakeSequence();
  s.SetTarget(static_cast<engine::Object*>(tra));
  s.AppendInterval(0.1f);
  for (auto [angle, time] : steps) s.Append(TurnZ(tra, angle, time));
}

int64_t ParseVersionPart(const std::string& s) {
  int64_t v = 0;
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = i < s.size() && s[i] == '-';
  if (negative || (i < s.size() && s[i] == '+')) ++i;
  if (i >= s.size()) return 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;  // not a number: counts as 0
    if (v > (std::numeric_limits<int64_t>::max() - 9) / 10) return 0;
    v = v * 10 + (s[i] - '0');
  }
  return negative ? -v : v;
}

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

void Tools::SetGroupState(engine::CanvasGroup* needgroup, bool IsShow) {
  if (!needgroup) return;
  needgroup->alpha = IsShow ? 1.0f : 0.0f;
  needgroup->interactable = IsShow;
  needgroup->blocksRaycasts = IsShow;
}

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

void Tools::StartDelayShow(engine::Component* momo, float DelayTime,
                           std::function<void()> callback) {
  if (!momo) return;
  momo->StartRoutine(DelayShow(DelayTime, std::move(callback)));
}

void Tools::StartWaitForFrameShow(engine::Component* momo, std::function<void()> callback) {
  if (!momo) return;
  momo->StartRoutine(WaitForFrameShow(std::move(callback)));
}

engine::Tween Tools::TimeValueLinerChange(std::function<void(float)> callback, float CurValue,
                                          float TarSliderValue, float timefill,
                                          std::function<void()> onComplete) {
  return FloatTween(std::move(callback), CurValue, TarSliderValue, timefill, engine::Ease::Linear,
                    std::move(onComplete));
}

void Tools::TimeValueLinerChangeDelay(std::function<void(float)> callback, float CurValue,
                                      float TarSliderValue, float timefill, float delaytime,
                                      std::function<void()> onComplete) {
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

std::shared_ptr<const engine::AnimationClip> Tools::getAnimation(engine::Animator* animator,
                                                                 const std::string& name) {
  if (!animator || !animator->IsAlive() || !animator->runtimeAnimatorController()) return nullptr;
  for (auto& clip : animator->runtimeAnimatorController()->animationClips)
    if (clip && clip->name == name) return clip;
  return nullptr;
}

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

const engine::SkeletonAnimationData* Tools::GetCurrentAnimation(
    engine::SkeletonAnimationState* state, int layerIndex) {
  if (!state) return nullptr;
  auto entry = state->GetCurrent(layerIndex);
  return entry ? entry->animation() : nullptr;
}

std::vector<engine::Vec3> Tools::GetBeizerList(engine::Vec3 startPoint, engine::Vec3 controlPoint,
                                               engine::Vec3 endPoint, int segmentNum) {
  std::vector<engine::Vec3> points;
  if (segmentNum <= 0) return points;
  points.reserve(static_cast<size_t>(segmentNum));
  for (int i = 1; i <= segmentNum; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(segmentNum);
    points.push_back(CalculateCubicBezierPoint(t, startPoint, controlPoint, endPoint));
  }
  return points;
}

engine::Vec3 Tools::CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                              engine::Vec3 p2) {
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

engine::Vec3 Tools::GetBezierPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t) {
  return CalculateCubicBezierPoint(t, p0, p1, p2);
}

engine::Vec3 Tools::GetBezierCurvePos(engine::Vec3 start, engine::Vec3 middle, engine::Vec3 end,
                                      float t) {
  engine::Vec3 a = engine::Vec3::Lerp(start, middle, t);
  engine::Vec3 b = engine::Vec3::Lerp(middle, end, t);
  return engine::Vec3::Lerp(a, b, t);
}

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
  double begin = engine::Time::GameTime();
  while (engine::Time::GameTime() - begin < time) {
    if (!ref) co_return;
    float f = static_cast<float>((engine::Time::GameTime() - begin) / time);
    ref->SetLocalPosition(GetBezierPoint(startPos, middlePos, endPos, curve.Evaluate(f)));
    co_await engine::WaitForNextFrame{};
  }
  if (!ref) co_return;
  ref->SetLocalPosition(endPos);
  if (onComplete) onComplete();
}

void Tools::MoveToPoint_Bezier(engine::Transform* tra, engine::Component* owner,
                               engine::Vec3 startPos, engine::Vec3 middlePos, engine::Vec3 endPos,
                               float time, engine::AnimationCurve curve,
                               std::function<void()> onComplete) {
  if (!owner || !tra) return;
  owner->StartRoutine(MoveToPoint_Bezier_Cor(tra, startPos, middlePos, endPos, time,
                                             std::move(curve), std::move(onComplete)));
}

bool Tools::IsViewportPointInside(engine::Vec3 v) {
  return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
}

engine::Vec3 Tools::RandomCircle(engine::Transform* center, float radius, float angle) {
  if (!center) return RandomCircle(engine::Vec3{}, radius, angle);
  engine::Vec3 c = center->position();
  float a = (center->eulerAngles().y + 360 + angle) * engine::kDeg2Rad;
  return {c.x + std::sin(a) * radius, c.y, c.z + std::cos(a) * radius};
}

engine::Vec3 Tools::RandomCircle(engine::Vec3 center, float radius, float angle) {
  float a = angle * engine::kDeg2Rad;
  return {center.x + std::sin(a) * radius, center.y, center.z + std::cos(a) * radius};
}

engine::Vec3 Tools::CirclePos(engine::Vec3 center, float radius, float angle) {
  float a = angle * engine::kDeg2Rad;
  return {center.x + std::sin(a) * radius, center.y + std::cos(a) * radius, center.z};
}

void Tools::ShowDisableAnima(engine::Transform* tra) {
  Wobble(tra, {{5, 0.05f}, {-5, 0.1f}, {3, 0.1f}, {0, 0.05f}});
}

void Tools::ShowShakeTipsAnima(engine::Transform* tra) {
  Wobble(tra, {{15, 0.05f}, {-15, 0.1f}, {9, 0.1f}, {-9, 0.1f}, {9, 0.1f}, {0, 0.05f}});
}

int64_t Tools::longLerp(int64_t min, int64_t max, float value) {
  long double r = static_cast<long double>(min) +
                  (static_cast<long double>(max) - static_cast<long double>(min)) * value;
  if (!(r == r)) return min;  // NaN
  constexpr long double lo = static_cast<long double>(std::numeric_limits<int64_t>::min());
  constexpr long double hi = static_cast<long double>(std::numeric_limits<int64_t>::max());
  if (r <= lo) return std::numeric_limits<int64_t>::min();
  if (r >= hi) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(r);  // truncates toward zero
}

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

float Tools::GetWidthRadio() {
  float w = static_cast<float>(engine::Device::ScreenWidth());
  float h = static_cast<float>(engine::Device::ScreenHeight());
  return h > 0 ? (w / h) * 1920.0f / 1080.0f : 0.0f;
}

float Tools::GetHeightRadio() {
  float w = static_cast<float>(engine::Device::ScreenWidth());
  float h = static_cast<float>(engine::Device::ScreenHeight());
  return w > 0 ? (h / w) * 1080.0f / 1920.0f : 0.0f;
}

float Tools::GetRealWidth() {
  float w = static_cast<float>(engine::Device::ScreenWidth());
  float h = static_cast<float>(engine::Device::ScreenHeight());
  return std::max(1080.0f, h > 0 ? 1920.0f * w / h : 0.0f);
}

float Tools::GetSliderValue(float value, float startValue) {
  if (value == 0) return 0;
  return startValue + (1 - startValue) * value;
}

namespace {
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

float Tools::GetAutoTextLength(engine::Text* text) {
  return text ? AdvanceSum(text, text->resizeTextMaxSize()) : 0.0f;
}

float Tools::GetTextHeight(engine::Text* text, engine::Vec2 rectSize) {
  if (!text || !text->font()) return 0;
  engine::TextGenerationSettings settings = text->GetGenerationSettings(rectSize);
  settings.font = text->font();
  settings.fontSize = text->fontSize();
  settings.richText = text->supportRichText();
  settings.lineSpacing = 1;
  settings.scaleFactor = 1;
  engine::TextGenerator generator;
  return generator.GetPreferredHeight(text->text(), settings);
}

std::shared_ptr<engine::Sprite> Tools::GetSprite(std::shared_ptr<engine::Texture2D> texture) {
  if (!texture) return nullptr;
  engine::Rect rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
  std::string name = texture->name;
  return engine::Sprite::Create(name, std::move(texture), rect, {0, 0});
}

}  // namespace game
