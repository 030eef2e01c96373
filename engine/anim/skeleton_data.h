#pragma once
// Skeletal animation data: the animations of a skeleton with their durations and named
// events, and the mixing table of cross-fade times between animations. No bones or meshes:
// only what playback state and events need.
//
// JSON form:
//   {"name": "cat", "defaultMix": 0,
//    "animations": [{"name": "Idle", "duration": 1.0,
//                    "events": [{"time": 0.5, "name": "jump", "int": 0, "float": 0,
//                                "string": ""}]}]}
// A member of the wrong kind or a number that is not finite or beyond ±1e9 refuses the file.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

struct SkeletonEventData {
  std::string name;
  int32_t intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class SkeletonAnimationData {
 public:
  const std::string& name() const { return clip.name; }
  float Duration() const { return clip.length; }
  // Events as clip events (name in functionName), and their payloads in the same order.
  AnimationClip clip;
  std::vector<SkeletonEventData> payloads;
};

class SkeletonData {
 public:
  // nullptr, with the reason logged and in `error`, when unusable.
  static std::shared_ptr<SkeletonData> FromJsonText(const std::string& text,
                                                    const std::string& sourceName,
                                                    std::string* error = nullptr);

  // The first animation with exactly this name, or nullptr.
  const SkeletonAnimationData* FindAnimation(const std::string& name) const;
  void AddAnimation(const std::string& name, float duration,
                    std::vector<std::pair<float, SkeletonEventData>> events = {});

  std::string name;
  float defaultMix = 0;
  std::vector<SkeletonAnimationData> animations;
};

// Cross-fade seconds between two animations; pairs not set use `defaultMix`.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
  void SetMix(const std::string& from, const std::string& to, float duration);
  float GetMix(const std::string& from, const std::string& to) const;
  float defaultMix = 0;

 private:
  struct Mix {
    std::string from, to;
    float duration;
  };
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Mix> mixes_;
};

}  // namespace engine
