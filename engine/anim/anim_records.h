#pragma once
// Animation data as it is stored: the records of clips, animator controllers and skeletons read
// by the JSON reader through their field lists, before each reader checks and builds its own
// classes. Only those readers include this.
//
// Reading follows the JSON records' rules (members missing keep their defaults, unknown ones
// are ignored, a member of the wrong kind refuses the whole file with its path), plus one rule
// for numbers: finite and within ±1e9.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/data/json.h"

namespace engine {

// A number of animation data.
struct AnimNumber {
  float value = 0;
};

// Animation data is only read, so the codecs below have no Write.
template <>
struct JsonCodec<AnimNumber> {
  static void Read(const JsonValue& j, AnimNumber& n, const JsonPath& path);
};

// A key is [time, value, inTangent, outTangent] (two to four numbers, the rest 0) or a record
// with those member names.
template <>
struct JsonCodec<Keyframe> {
  static void Read(const JsonValue& j, Keyframe& k, const JsonPath& path);
};

// Clips (animation_clip.h)
struct ClipEventRecord {
  AnimNumber time;
  std::string function;
  std::string parameter;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("function", function);
    v("parameter", parameter);
  }
};

struct ClipCurveRecord {
  std::string path;
  std::string type;
  std::string field;
  std::vector<Keyframe> keys;
  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("type", type);
    v("field", field);
    v("keys", keys);
  }
};

struct ClipRecord {
  std::string name;
  AnimNumber length;
  bool loop = false;
  std::vector<ClipEventRecord> events;
  std::vector<ClipCurveRecord> curves;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("length", length);
    v("loop", loop);
    v("events", events);
    v("curves", curves);
  }
};

// The parsed text when it is a JSON record; none, with "not a JSON record" in `error`, when not.
std::optional<JsonValue> ParseAnimRecord(std::string_view text, std::string* error);

// Reads `j` over `record`; false, with the member path and what is wrong in `error`, when a
// member has the wrong kind or an unusable number.
template <class R>
bool ReadAnimFields(const JsonValue& j, R& record, std::string* error) {
  try {
    ReadJsonValue(j, record);
    return true;
  } catch (const JsonError& e) {
    *error = e.what();
    return false;
  }
}

}  // namespace engine
