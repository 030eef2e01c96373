#pragma once
// Plays the states of an animator controller on its object: advances the current state of
// every layer once a frame (game time, or unscaled time), fires the clip events it crosses as
// messages by name on this object (GameObject::SendMessage), writes the clip's curves into
// component fields and follows the transitions whose conditions hold.
//
// While the component is disabled or its object inactive nothing advances and no event
// fires. Enabling it again (or activating the object) restarts every layer in its default
// state; parameter values are kept. Playing another state abandons the current clip: its
// remaining events never fire.
//
// Curves find the objects they drive by path when a state is played and when the animator is
// enabled, so renaming children (to choose which one a clip moves) takes effect at the next
// Play.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

struct AnimatorStateInfo {
  int32_t nameHash = 0;
  std::string name;
  // Whole loops plus the fraction played: 2.5 is half way through the third loop. A clip
  // that does not loop holds its last pose from 1 on while this goes on growing.
  float normalizedTime = 0;
  float length = 0;  // seconds of the state's clip
  float speed = 1;
  bool loop = false;
  bool IsName(const std::string& n) const { return AnimatorStringToHash(n) == nameHash; }
};

enum class AnimatorUpdateMode : int32_t { Normal = 0, UnscaledTime = 2 };

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // The controller; setting one starts every layer in its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }

  // Starts a state from a normalized time (0 = its start). Unknown states are logged and
  // change nothing. Does nothing while the animator is not active and enabled.
  void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0);
  void Play(int32_t stateNameHash, int layer = 0, float normalizedTime = 0);

  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Parameters; unknown names or a wrong type are logged once and ignored.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetInteger(const std::string& name, int32_t value);
  int32_t GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  bool HasState(int layer, int32_t stateNameHash) const;
  int layerCount() const;

  // Advances by `deltaSeconds` of its clock (the frame loop calls it with the frame time).
  void Advance(float deltaSeconds);
  static void TickAll();
  static int32_t StringToHash(const std::string& name) { return AnimatorStringToHash(name); }

 protected:
  void OnEnable() override;

 private:
  struct LayerState {
    int state = -1;
    double time = 0;  // seconds into the state's clip, loops not wrapped
    bool edgeFired = false;
    uint64_t generation = 0;
  };
  struct ParamValue {
    float f = 0;
    int32_t i = 0;
    bool b = false;
  };

  void ResetToDefault();
  void Enter(int layer, int state, double time);
  void AdvanceLayer(int layer, double dt);
  bool ConditionsHold(const AnimatorTransition& t);
  void ConsumeTriggers(const AnimatorTransition& t);
  ParamValue* Param(const std::string& name, AnimatorParameterType type) const;
  const AnimatorStateData* StateOf(int layer) const;
  bool StillPlaying(int layer, uint64_t generation) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerState> layers_;
  mutable std::vector<ParamValue> params_;
  mutable std::vector<std::string> reported_;
  float speed_ = 1;
  CurveBinder binder_;
  uint64_t nextGeneration_ = 1;
};

}  // namespace engine
