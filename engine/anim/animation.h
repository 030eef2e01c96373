#pragma once
// The simple clip player: named clips played one at a time, each with its own time and speed
// (a negative speed plays backwards). Events and curves behave as in the animator; a clip
// that does not loop stops at its end (or at its start when playing backwards).

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

namespace engine {

class AnimationState {
 public:
  std::string name;
  float time = 0;  // seconds into the clip
  float speed = 1;
  bool enabled = false;  // playing
  bool loop = false;
  float length() const { return clip ? clip->length : 0; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0; }
  void SetNormalizedTime(float t) { time = t * length(); }
  std::shared_ptr<const AnimationClip> clip;

 private:
  friend class Animation;
  bool edgeFired = false;
};

class Animation : public Component {
 public:
  Animation();
  ~Animation() override;

  // Adds a clip under its own name (or `name`); a second clip of a name replaces the first.
  void AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name = "");
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // The clip played by Play() and on enabling when playAutomatically.
  std::string defaultClip;
  bool playAutomatically = false;

  // Plays the named clip from its state's current time and speed, stopping the others.
  // False when there is no such clip.
  bool Play(const std::string& name);
  bool Play();
  // Stops every clip and rewinds it.
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const;
  AnimationState* GetState(const std::string& name);
  AnimationState* operator[](const std::string& name) { return GetState(name); }

  void Advance(float deltaSeconds);
  static void TickAll();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::unique_ptr<AnimationState>> states_;
  CurveBinder binder_;
};

}  // namespace engine
