/*
 * Runs one state machine per layer: a tick moves the layer's clock along its clip, sends the
 * events crossed, applies the curves at the new time and follows transitions. TickAll reaches the
 * active animators through Advance, which steps the layers in order with AdvanceLayer. An event
 * handler may call Play, swap the controller or disable the object in the middle of a step, so
 * Enter stamps the layer with a new generation and a step ends once the stamp, the controller or
 * the enabled state has changed.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/console.h"
#include "engine/core/frame_list.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Transitions followed in one frame at most, so a cycle of zero-length states cannot hang.
constexpr int kMaxTransitionsPerFrame = 8;
}  // namespace

Animator::Animator() { FrameList<Animator>::Add(this); }
Animator::~Animator() { FrameList<Animator>::Remove(this); }

void Animator::TickAll() {
  float dt = Time::DeltaTime(), unscaled = Time::UnscaledDeltaTime();
  FrameList<Animator>::ForEach([&](Animator* a) {
    if (a->isActiveAndEnabled())
      a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
  });
}

// Parameter values are rebuilt in the controller's order, so a parameter's index in the controller
// is also its index in params_. A null controller leaves both the parameters and the layers empty.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  binder_.Clear();
  params_.clear();
  if (controller_)
    for (auto& p : controller_->parameters)
      params_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  ResetToDefault();
}

void Animator::OnEnable() {
  // Curves find their objects by name again: a template may rename them while inactive.
  binder_.Clear();
  ResetToDefault();
}

void Animator::ResetToDefault() {
  layers_.clear();
  if (!controller_) return;
  layers_.resize(controller_->layers.size());
  for (size_t i = 0; i < layers_.size(); ++i)
    Enter(static_cast<int>(i), controller_->layers[i].defaultState, 0);
}

void Animator::Enter(int layer, int state, double time) {
  LayerState& L = layers_[static_cast<size_t>(layer)];
  L.state = state;
  L.time = time;
  L.edgeFired = false;
  // The counter is shared by the layers and only grows, so even re-entering the same state looks
  // like a different entry to StillPlaying.
  L.generation = nextGeneration_++;
}

// Null when there is no controller, the layer is out of range or the stored state index does not
// fit the layer, so callers need only this one check.
const AnimatorStateData* Animator::StateOf(int layer) const {
  if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return nullptr;
  const auto& data = controller_->layers[static_cast<size_t>(layer)];
  int s = layers_[static_cast<size_t>(layer)].state;
  return s >= 0 && static_cast<size_t>(s) < data.states.size()
             ? &data.states[static_cast<size_t>(s)]
             : nullptr;
}

bool Animator::StillPlaying(int layer, uint64_t generation) const {
  return isActiveAndEnabled() && static_cast<size_t>(layer) < layers_.size() &&
         layers_[static_cast<size_t>(layer)].generation == generation;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  // Warns only when the controller and layer are valid and the state is missing. A bad layer or an
  // absent controller falls through to the hash overload, which returns silently.
  if (controller_ && layer >= 0 && static_cast<size_t>(layer) < controller_->layers.size() &&
      controller_->layers[static_cast<size_t>(layer)].FindState(StringToHash(stateName)) < 0) {
    Console::Warning("Animator: state \"" + stateName + "\" not found on \"" +
                     (gameObject() ? gameObject()->name() : std::string()) + "\"");
    return;
  }
  Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int32_t hash, int layer, float normalizedTime) {
  if (!controller_ || !isActiveAndEnabled()) return;
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return;
  int s = controller_->layers[static_cast<size_t>(layer)].FindState(hash);
  if (s < 0) return;
  const auto& st = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)];
  double len = st.clip ? st.clip->length : 0;
  double nt = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0;
  binder_.Clear();  // and on every Play, so a renamed object is the one that moves
  // Turns normalized time into clip seconds without wrapping: 1.5 on a 4 second clip starts at 6.
  // Negative and non-finite input starts at 0, as does a state without a clip.
  Enter(layer, s, nt * len);
}

void Animator::Advance(float deltaSeconds) {
  if (!controller_ || !isActiveAndEnabled() || !std::isfinite(deltaSeconds)) return;
  auto keep = controller_;  // an event may swap the controller
  for (size_t i = 0; i < layers_.size() && isActiveAndEnabled() && controller_ == keep; ++i)
    AdvanceLayer(static_cast<int>(i), deltaSeconds);
}

void Animator::AdvanceLayer(int li, double dt) {
  // Holds the old controller alive for the whole step, because `data`, `st` and `exit` point into
  // it while an event handler may replace controller_.
  auto keep = controller_;
  const AnimatorLayer& data = keep->layers[static_cast<size_t>(li)];
  // If the cap is reached, the frame time still left is dropped and the state entered last starts
  // moving on the next frame.
  for (int step = 0; step < kMaxTransitionsPerFrame; ++step) {
    if (!StillPlaying(li, layers_[static_cast<size_t>(li)].generation) || controller_ != keep)
      return;
    int current = layers_[static_cast<size_t>(li)].state;
    // Transitions without an exit time come first: the first match in stored order switches before
    // any time passes, so the new state gets the whole dt. Only one is taken per step, so a chain
    // of them advances one state per frame unless an exit transition starts another step.
    for (auto& t : data.transitions) {
      if (t.hasExitTime || (t.from != -1 && t.from != current)) continue;
      if (t.from == -1 && t.to == current) continue;  // would restart the state every frame
      if (ConditionsHold(t)) {
        ConsumeTriggers(t);
        Enter(li, t.to, 0);
        break;
      }
    }
    const AnimatorStateData* st = StateOf(li);
    if (!st) return;
    auto clip = st->clip;
    LayerState& L = layers_[static_cast<size_t>(li)];
    double rate = static_cast<double>(speed_) * st->speed;
    double len = clip ? clip->length : 0;
    double from = L.time, to = from + dt * rate;

    const AnimatorTransition* exit = nullptr;
    double exitAt = 0;
    // Exit points are looked for only when the clip runs forwards. This also guarantees a non-zero
    // rate for the division that computes the leftover time.
    if (rate > 0) {
      for (auto& t : data.transitions) {
        if (!t.hasExitTime || t.from != L.state || !ConditionsHold(t)) continue;
        // For a looping 2 second clip with exitTime 0.75 the point is 1.5. From 3.8 it moves on by
        // ceil(2.3 / 2) = 2 loops to 5.5. An exitTime of 1 or more is not repeated per loop, since
        // it counts from the state's start.
        double at = t.exitTime * len;
        if (st->loop && len > 0 && t.exitTime < 1 && at < from)
          at += std::ceil((from - at) / len) * len;  // the next loop's exit point
        // A point already passed, for example because the condition became true late, exits at
        // once instead of being missed.
        at = std::max(at, from);
        // The earliest exit wins, and on a tie the one stored first.
        if (at <= to && (!exit || at < exitAt)) {
          exit = &t;
          exitAt = at;
        }
      }
    }
    double stopAt = exit ? exitAt : to;
    // Read before any event is sent, so a handler that calls Play makes this value stale and ends
    // the walk.
    uint64_t gen = L.generation;
    if (clip) {
      bool ok =
          WalkClipEvents(*clip, st->loop, from, stopAt, &L.edgeFired, [&](const AnimationEvent& e) {
            gameObject()->SendMessage(e.functionName, e.stringParameter);
            return StillPlaying(li, gen) && controller_ == keep;
          });
      // A handler has ended this state. Going on would overwrite the time of the newly entered
      // state and apply the old clip's curves.
      if (!ok) return;
    }
    layers_[static_cast<size_t>(li)].time = stopAt;
    // Applied before the exit is followed, so the state being left still writes its pose at the
    // exit point.
    if (clip) binder_.Apply(gameObject(), *clip, ClipSampleTime(*clip, st->loop, stopAt));
    if (!exit) return;
    ConsumeTriggers(*exit);
    // Dividing by the rate turns clip seconds back into clock seconds, as the next state may run
    // at another speed. From 1.9 with dt 0.2 and rate 2, `to` is 2.3; an exit at 2.0 leaves 0.3 /
    // 2 = 0.15.
    dt = (to - stopAt) / rate;  // frame time left for the next state
    Enter(li, exit->to, 0);
  }
}

// All conditions must hold, and an empty list holds, which lets a transition depend on its exit
// time alone. A parameter the controller lacks makes the transition fail.
bool Animator::ConditionsHold(const AnimatorTransition& t) {
  for (auto& c : t.conditions) {
    const AnimatorParameter* p = controller_->FindParameter(c.parameter);
    if (!p) return false;
    const ParamValue& v = params_[static_cast<size_t>(p - controller_->parameters.data())];
    // Integers are compared as floats, so values beyond 2^24 may compare equal to a neighbouring
    // threshold.
    float num = p->type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v.b;
        break;
      case ConditionMode::IfNot:
        ok = !v.b;
        break;
      case ConditionMode::Greater:
        ok = num > c.threshold;
        break;
      case ConditionMode::Less:
        ok = num < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = num == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = num != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called only once a transition has been chosen, so a trigger stays set until some transition uses
// it or ResetTrigger clears it.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (auto& c : t.conditions) {
    const AnimatorParameter* p = controller_->FindParameter(c.parameter);
    if (p && p->type == AnimatorParameterType::Trigger)
      params_[static_cast<size_t>(p - controller_->parameters.data())].b = false;
  }
}

// Const so that the getters can share it with the setters; params_ and reported_ are mutable for
// that reason. The returned pointer is good only until SetController rebuilds params_. The warning
// is remembered by name alone, so a name misused with two types is reported once.
Animator::ParamValue* Animator::Param(const std::string& name, AnimatorParameterType type) const {
  if (controller_) {
    const AnimatorParameter* p = controller_->FindParameter(name);
    if (p && p->type == type)
      return &params_[static_cast<size_t>(p - controller_->parameters.data())];
  }
  if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
    reported_.push_back(name);
    Console::Warning("Animator: parameter \"" + name + "\" does not exist or has another type");
  }
  return nullptr;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (auto* p = Param(name, AnimatorParameterType::Bool)) p->b = value;
}
bool Animator::GetBool(const std::string& name) const {
  auto* p = Param(name, AnimatorParameterType::Bool);
  return p && p->b;
}
void Animator::SetTrigger(const std::string& name) {
  if (auto* p = Param(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (auto* p = Param(name, AnimatorParameterType::Trigger)) p->b = false;
}
void Animator::SetInteger(const std::string& name, int32_t value) {
  if (auto* p = Param(name, AnimatorParameterType::Int)) p->i = value;
}
int32_t Animator::GetInteger(const std::string& name) const {
  auto* p = Param(name, AnimatorParameterType::Int);
  return p ? p->i : 0;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (auto* p = Param(name, AnimatorParameterType::Float)) p->f = value;
}
float Animator::GetFloat(const std::string& name) const {
  auto* p = Param(name, AnimatorParameterType::Float);
  return p ? p->f : 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  const AnimatorStateData* st = StateOf(layer);
  if (!st) return info;
  info.nameHash = st->nameHash;
  info.name = st->name;
  info.length = st->clip ? st->clip->length : 0;
  info.speed = st->speed;
  info.loop = st->loop;
  double t = layers_[static_cast<size_t>(layer)].time;
  // Five seconds into a 2 second clip gives 2.5. A state of length 0 reports 1, as if finished,
  // which avoids dividing by zero.
  info.normalizedTime = info.length > 0 ? static_cast<float>(t / info.length) : 1.0f;
  return info;
}

bool Animator::HasState(int layer, int32_t hash) const {
  return controller_ && layer >= 0 && static_cast<size_t>(layer) < controller_->layers.size() &&
         controller_->layers[static_cast<size_t>(layer)].FindState(hash) >= 0;
}

int Animator::layerCount() const {
  return controller_ ? static_cast<int>(controller_->layers.size()) : 0;
}

}  // namespace engine
