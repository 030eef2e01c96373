#pragma once
// Small helpers that nearly every screen and service calls: showing and hiding elements
// through their canvas groups, particle switches, delayed calls owned by a component, number
// tweens, clip lengths, curve points, on-screen tests and shuffling. No state of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/ease.h"
#include "engine/anim/tween.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class AnimationClip;
class CanvasGroup;
class Component;
class ParticleSystem;
class SkeletonAnimation;
class SkeletonAnimationData;
class SkeletonAnimationState;
class Sprite;
class Text;
class Texture2D;
class Transform;
class UIParticle;
}  // namespace engine

namespace game {

// A missing object handed to a helper is the caller's mistake; the helper then does nothing.
class Tools {
 public:
  // Show: alpha 1, interactable, blocks rays. Hide: alpha 0, inert. The object stays active.
  static void SetGroupState(engine::CanvasGroup* needgroup, bool IsShow);
  // Clears first; true activates the object and plays, false deactivates it.
  static void SetParticleState(engine::ParticleSystem* curParticle, bool state);
  // Clears first; true activates and plays, false stops and deactivates.
  static void SetUIParticle(engine::UIParticle* uip, bool state);

  // Calls back after DelayTime seconds of game time, never within this call; the wait belongs
  // to momo and ends unfired when momo's object is deactivated or destroyed.
  static void StartDelayShow(engine::Component* momo, float DelayTime,
                             std::function<void()> callback);
  // Calls back on the next frame, in a routine owned by the component.
  static void StartWaitForFrameShow(engine::Component* momo, std::function<void()> callback);

  // A number from CurValue to TarSliderValue over timefill seconds (game time), each step
  // handed to callback, the last exactly the target; discarded when done.
  static engine::Tween TimeValueLinerChange(std::function<void(float)> callback, float CurValue,
                                            float TarSliderValue, float timefill,
                                            std::function<void()> onComplete);
  // The same linear tween, started after delaytime seconds.
  static void TimeValueLinerChangeDelay(std::function<void(float)> callback, float CurValue,
                                        float TarSliderValue, float timefill, float delaytime,
                                        std::function<void()> onComplete);
  static void TimeValueChange(std::function<void(float)> callback, float CurValue,
                              float TarSliderValue, float timefill, engine::Ease curease,
                              std::function<void()> onComplete);

  // Length of the first clip of that exact name among the controller's clips in stored
  // order; 0 without an animator, a controller or such a clip.
  static float getAnimationLength(engine::Animator* animator, const std::string& animationName);
  // Duration of the skeleton's animation of that name; 0 when it has none.
  static float getAnimationLength(engine::SkeletonAnimation* skeletonAnimation,
                                  const std::string& AnimaName);
  static std::shared_ptr<const engine::AnimationClip> getAnimation(engine::Animator* animator,
                                                                   const std::string& name);
  // The animation playing on that track, or nullptr when the track is empty.
  static const engine::SkeletonAnimationData* GetCurrentAnimation(
      engine::SkeletonAnimationState* state, int layerIndex);

  // segmentNum points of the quadratic curve at t = 1/n ... 1: the start point is not among
  // them, the last is endPoint exactly. Empty for 0 or fewer segments.
  static std::vector<engine::Vec3> GetBeizerList(engine::Vec3 startPoint, engine::Vec3 controlPoint,
                                                 engine::Vec3 endPoint, int segmentNum);
  // (1-t)^2 p0 + 2(1-t)t p1 + t^2 p2 (quadratic despite the name).
  static engine::Vec3 CalculateCubicBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                                engine::Vec3 p2);
  static engine::Vec3 GetBezierPoint(engine::Vec3 p0, engine::Vec3 p1, engine::Vec3 p2, float t);
  static engine::Vec3 GetBezierCurvePos(engine::Vec3 start, engine::Vec3 middle, engine::Vec3 end,
                                        float t);
  static engine::Vec3 GetBezierCurvePos(engine::Vec3 start, engine::Vec3 middle,
                                        engine::Vec3 nextMiddle, engine::Vec3 end, float t);
  // Moves the transform's local position along the quadratic curve, eased by `curve`, over
  // `time` seconds of game time in a routine owned by `owner`; then sets the end point and
  // calls onComplete.
  static void MoveToPoint_Bezier(engine::Transform* tra, engine::Component* owner,
                                 engine::Vec3 startPos, engine::Vec3 middlePos, engine::Vec3 endPos,
                                 float time, engine::AnimationCurve curve,
                                 std::function<void()> onComplete);
  static engine::Routine MoveToPoint_Bezier_Cor(engine::Transform* tra, engine::Vec3 startPos,
                                                engine::Vec3 middlePos, engine::Vec3 endPos,
                                                float time, engine::AnimationCurve curve,
                                                std::function<void()> onComplete);

  // True only strictly inside the view (0 < x < 1, 0 < y < 1) and in front (depth > 0).
  // Any camera with WorldToViewportPoint will do.
  template <class Camera>
  static bool IsPosInCamera(const Camera* Cam, engine::Vec3 pos) {
    return Cam && IsViewportPointInside(Cam->WorldToViewportPoint(pos));
  }
  static bool IsViewportPointInside(engine::Vec3 viewport);

  // Points on circles; angles in degrees. The transform form adds the centre's turn about
  // the vertical axis.
  static engine::Vec3 RandomCircle(engine::Transform* center, float radius, float angle);
  static engine::Vec3 RandomCircle(engine::Vec3 center, float radius, float angle);
  static engine::Vec3 CirclePos(engine::Vec3 center, float radius, float angle);

  // A short wobble about the view axis (stops the transform's tweens first).
  static void ShowDisableAnima(engine::Transform* tra);
  static void ShowShakeTipsAnima(engine::Transform* tra);

  template <class T>
  static bool InRange(T need, T min, T max) {
    return min <= need && need <= max;
  }
  static int64_t Max(int64_t l1, int64_t l2) { return l1 > l2 ? l1 : l2; }
  // min + (max - min) * value, truncated toward zero (held within the 64-bit range).
  static int64_t longLerp(int64_t min, int64_t max, float value);
  // 1 when A is greater, -1 when B is, 0 when equal; parts compared as integers, a missing
  // part counting as 0 and a part that is not a number as 0.
  static int CompareVersion(const std::string& versionA, const std::string& versionB);

  static float GetWidthRadio();
  static float GetHeightRadio();
  static float GetRealWidth();
  // 0 when value is 0, else startValue + (1 - startValue) * value.
  static float GetSliderValue(float value, float startValue);
  // Sum of the advances of the text's characters at its font size and style (or, for the
  // auto form, at its best-fit maximum size); 0 without a font.
  static float GetTextLength(engine::Text* text);
  static float GetAutoTextLength(engine::Text* text);
  // The preferred height of the text laid out in a box of rectSize with its own settings,
  // line spacing 1 and scale 1.
  static float GetTextHeight(engine::Text* text, engine::Vec2 rectSize);

  // What an input field inserts for addedChar: 0 (refused) for "$" and for non-spacing
  // marks, surrogates, modifier symbols and other symbols (emoji among them); any other
  // character unchanged. A character beyond the basic plane would reach a phone's input field
  // as two surrogates, so it is refused whatever its category.
  static char32_t ValidateInputChar(const std::string& text, int32_t charIndex, char32_t addedChar);
  // Any input field with an onValidateInput callback will do.
  template <class InputField>
  static void SetInputField(InputField* inputField) {
    if (inputField) inputField->onValidateInput = ValidateInputChar;
  }

  // A sprite over the whole texture with its pivot at the bottom-left corner.
  static std::shared_ptr<engine::Sprite> GetSprite(std::shared_ptr<engine::Texture2D> texture);

  // In place: for i from n-1 down to 0 swap element i with a uniform j in [0, i] drawn from the
  // engine's generator, so n draws are made (the last swaps the first element with itself).
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    for (size_t i = list.size(); i-- > 0;) {
      auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(i) + 1));
      using std::swap;
      swap(list[i], list[j]);
    }
  }
};

}  // namespace game
