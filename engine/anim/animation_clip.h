#pragma once
// Animation clips: a length, events at times that call messages by name on the playing
// object, and float curves bound to fields of components by type and field name.

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"

namespace engine {

class GameObject;
struct ClipRecord;

struct AnimationEvent {
  float time = 0;
  std::string functionName;     // the message sent to the playing object
  std::string stringParameter;  // its argument
};

// A curve driving one field: `path` names the object below the playing one ("" is itself,
// "a/b" a descendant), `type` the component's type name ("Transform", "GameObject" for the
// active flag) and `field` the field.
struct FloatCurve {
  std::string path;
  std::string type;
  std::string field;
  AnimationCurve curve;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationEvent> events;  // by time, then in stored order
  std::vector<FloatCurve> curves;

  // Reads a clip record:
  //   {"name": "Show", "length": 0.5, "loop": false,
  //    "events": [{"time": 0.5, "function": "OnFinishShowUp", "parameter": ""}],
  //    "curves": [{"path": "", "type": "Transform", "field": "localScale.x",
  //                "keys": [[0, 0.01, 0, 0], [0.5, 1, 0, 0]]}]}
  // Keys are [time, value, inTangent, outTangent] or objects with those names. Returns
  // nullptr and sets `error` when the record is unusable; events outside the clip are moved
  // to its nearest end, events without a function are dropped.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::ordered_json& j,
                                                 std::string* error);
  // The same from a record already read (a controller's clips).
  static std::shared_ptr<AnimationClip> FromRecord(const ClipRecord& record, std::string* error);
  void SortEvents();
};

// Walks the events crossed when a clip's play time moves from `from` to `to` (seconds, loops
// not wrapped, so a looping clip at 2.5 lengths is in its third loop). Forward spans are
// [from, to), backward ones (to, from]; reaching the clip's end (or start, backwards) fires the
// events there once, as `edgeFired` records. `fire` returns false to stop (the state changed).
// Returns false when stopped.
bool WalkClipEvents(const AnimationClip& clip, bool loop, double from, double to, bool* edgeFired,
                    const std::function<bool(const AnimationEvent&)>& fire);

// The time within the clip at which its curves are sampled.
float ClipSampleTime(const AnimationClip& clip, bool loop, double time);

// Curves of clips resolved against the objects of one player, cached per clip.
class CurveBinder {
 public:
  // Samples every curve of the clip at `clipTime` and writes the bound fields.
  void Apply(GameObject* root, const AnimationClip& clip, float clipTime);
  void Clear() { cache_.clear(); }

 private:
  struct Bound;
  struct Entry {
    const AnimationClip* clip;
    std::vector<std::shared_ptr<Bound>> bound;
  };
  std::vector<Entry> cache_;
};

}  // namespace engine
