#pragma once
// The data an animator plays: clips, parameters and layers of states with transitions.
//
// JSON form (one file per controller):
//   {"clips": [clip records, see animation_clip.h],
//    "parameters": [{"name": "Open", "type": "Trigger"},
//                   {"name": "On", "type": "Bool", "default": false},
//                   {"name": "Count", "type": "Int", "default": 0},
//                   {"name": "Blend", "type": "Float", "default": 0}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//                "states": [{"name": "Idle", "clip": "Idle", "speed": 1, "loop": true}],
//                "transitions": [{"from": "Idle", "to": "Open",
//                                 "conditions": [{"parameter": "Open", "mode": "If"}],
//                                 "hasExitTime": false, "exitTime": 0.9}]}]}
// A file without "layers" is read as one layer from its top-level "defaultState", "states"
// and "transitions". "from": "Any" leaves any state. A state's "loop" defaults to its clip's.
// Condition modes: If, IfNot (bools and triggers), Greater, Less, Equals, NotEqual (with
// "threshold"). Transitions switch at once (no cross-fade). A member of the wrong kind or a
// number that is not finite or beyond ±1e9 refuses the file (anim_records.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

enum class AnimatorParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int32_t defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode : int32_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // state index; -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the source state
};

struct AnimatorStateData {
  std::string name;
  int32_t nameHash = 0;
  std::shared_ptr<const AnimationClip> clip;  // may be absent: an empty state of length 0
  float speed = 1;
  bool loop = false;
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransition> transitions;
  int FindState(int32_t hash) const;
};

class AnimatorController {
 public:
  // Reads a controller; nullptr, with the reason logged and in `error`, when unusable.
  static std::shared_ptr<AnimatorController> FromJsonText(const std::string& text,
                                                          const std::string& sourceName,
                                                          std::string* error = nullptr);

  std::string name;
  // Every clip in stored order; names may repeat.
  std::vector<std::shared_ptr<const AnimationClip>> animationClips;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  const AnimatorParameter* FindParameter(const std::string& name) const;
};

// The name hash that states and Play use (32-bit FNV-1a of the UTF-8 bytes).
int32_t AnimatorStringToHash(const std::string& name);

}  // namespace engine
