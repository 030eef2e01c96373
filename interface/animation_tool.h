#pragma once
// Plays a named state of the object's animator (or a clip of its simple clip player) and
// relays the clips' own markers to the caller's callbacks: "OnMidPlay" to the mid callback,
// "OnFinishPlay" and "OnIdelFinish" (the start marker, reached by a backward play) to the
// finish callback. Callbacks stay until the next play replaces them, so every later marker
// calls them again; a marker runs the finish callback once even when both players exist.

#include <functional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class AnimationTool : public engine::Component {
 public:
  // Animator forms; without an animator they do nothing.
  void PlayAnimator(const std::string& animaName, std::function<void()> midcallbackfun,
                    std::function<void()> callback, float speed);
  // From the normalized time `normal`.
  void PlayAnimator(const std::string& animaName, float normal,
                    std::function<void()> midcallbackfun, std::function<void()> callback,
                    float speed);
  // Sets the integer parameter and enables the animator.
  void PlayAnimator(const std::string& Name, int32_t value, std::function<void()> midcallbackfun,
                    std::function<void()> callback);
  void SetAnimatorValue(const std::string& Name, int32_t value);
  void SetAnimatorTriggerValue(const std::string& Name);
  float GetAnimaTime(const std::string& animaname);

  // Clip player forms.
  bool IsPlaying(const std::string& animaname);
  void PlayAnima(const std::string& AnimaName, bool IsForward, std::function<void()> callback);
  void PlayAnimaMidAndFinish(const std::string& AnimaName, std::function<void()> midback,
                             std::function<void()> callback);
  // Only reverses a clip already playing; otherwise starts it from the matching end.
  void PlayAnimaContinue(const std::string& AnimaName, bool IsForward,
                         std::function<void()> callback);

  // Clip markers.
  void OnMidPlay();
  void OnFinishPlay();
  void OnIdelFinish();

  engine::Ref<engine::Animation> Curanima;
  std::function<void()> CallBackFun;
  std::function<void()> MidCallBackFun;
  std::string curAnimaName;
  engine::Ref<engine::Animator> CurAnimator;

 protected:
  void Awake() override;

 private:
  engine::Animator* FindAnimator();
  engine::Animation* FindClipPlayer();
  static void Run(const std::function<void()>& fn);
};

}  // namespace game
