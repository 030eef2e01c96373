/*
 * Plays named clips on a game object. Each player joins a frame list when constructed, and TickAll
 * advances those that are active. Advance moves a state's time, fires the events crossed, then
 * samples the curves at the new time. Events can call back into the player, so the state is
 * checked again after each one.
 */
#include "engine/anim/animation.h"

#include <cmath>

#include "engine/core/frame_list.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

Animation::Animation() { FrameList<Animation>::Add(this); }
Animation::~Animation() { FrameList<Animation>::Remove(this); }

void Animation::TickAll() {
  float dt = Time::DeltaTime();
  FrameList<Animation>::ForEach([dt](Animation* a) {
    if (a->isActiveAndEnabled()) a->Advance(dt);
  });
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, const std::string& name) {
  if (!clip) return;
  std::string n = name.empty() ? clip->name : name;
  AnimationState* s = GetState(n);
  if (!s) {
    states_.push_back(std::make_unique<AnimationState>());
    s = states_.back().get();
    s->name = n;
  }
  // Replacing a clip reuses its state: time rewinds and looping follows the new clip, while speed
  // and the playing flag are kept.
  s->loop = clip->loop;
  s->clip = std::move(clip);
  s->time = 0;
  // Bindings are cached by clip address, which a new clip could share with a freed one.
  binder_.Clear();
  if (defaultClip.empty()) defaultClip = n;
}

AnimationState* Animation::GetState(const std::string& name) {
  for (auto& s : states_)
    if (s->name == name) return s.get();
  return nullptr;
}

bool Animation::Play(const std::string& name) {
  AnimationState* s = GetState(name);
  if (!s) return false;
  for (auto& o : states_)
    if (o.get() != s) {
      o->enabled = false;
      o->time = 0;
    }
  // Only a fresh start re-arms the end events; calling Play on a running clip does not fire them
  // again.
  if (!s->enabled) s->edgeFired = false;
  s->enabled = true;
  return true;
}

bool Animation::Play() { return !defaultClip.empty() && Play(defaultClip); }

void Animation::Stop() {
  for (auto& s : states_) {
    s->enabled = false;
    s->time = 0;
  }
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = GetState(name)) {
    s->enabled = false;
    s->time = 0;
  }
}

bool Animation::IsPlaying(const std::string& name) const {
  for (auto& s : states_)
    if (s->name == name) return s->enabled;
  return false;
}

bool Animation::isPlaying() const {
  for (auto& s : states_)
    if (s->enabled) return true;
  return false;
}

void Animation::OnEnable() {
  if (playAutomatically) Play();
}

// Unlike Stop, this keeps each time, so a later Play by name resumes from there.
void Animation::OnDisable() {
  for (auto& s : states_) s->enabled = false;
}

void Animation::Advance(float dt) {
  if (!isActiveAndEnabled() || !std::isfinite(dt)) return;
  // An event may add a clip and grow the list, so the loop uses an index; the states themselves
  // are separately allocated and do not move.
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState* s = states_[i].get();
    if (!s->enabled || !s->clip) continue;
    auto clip = s->clip;  // an event may replace it
    double len = clip->length;
    // Looping time is stored unwrapped: with length 1, going from 0.9 by 0.2 stores 1.1 and
    // samples at 0.1. Without looping it is held at 1.
    double from = s->time, to = from + static_cast<double>(dt) * s->speed;
    if (!s->loop) {
      // A backward play that starts past the end begins at the end.
      if (s->speed < 0 && from > len) from = len;
      to = std::clamp(to, 0.0, std::max(len, 0.0));
    }
    bool ok = WalkClipEvents(*clip, s->loop, from, to, &s->edgeFired, [&](const AnimationEvent& e) {
      gameObject()->SendMessage(e.functionName, e.stringParameter);
      return isActiveAndEnabled() && s->enabled && s->clip == clip;
    });
    // A stopped walk leaves time and curves alone, keeping whatever the event set up.
    if (!ok) continue;
    s->time = static_cast<float>(to);
    binder_.Apply(gameObject(), *clip, ClipSampleTime(*clip, s->loop, to));
    // Tested after the curves are applied, so the final pose is written before the state rewinds.
    if (!s->loop && ((s->speed >= 0 && to >= len) || (s->speed < 0 && to <= 0))) {
      s->enabled = false;  // finished: the next Play starts over
      s->time = 0;
    }
  }
}

}  // namespace engine
