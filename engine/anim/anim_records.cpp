/*
 * Turns parsed JSON into checked numbers and keyframes for the animation readers.
 */
#include "engine/anim/anim_records.h"

#include <cmath>

namespace engine {
namespace {

// Exists so a key written as a record goes through the same number checks as one written as a
// list.
struct KeyRecord {
  AnimNumber time, value, inTangent, outTangent;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

}  // namespace

void JsonCodec<AnimNumber>::Read(const JsonValue& j, AnimNumber& n, const JsonPath& path) {
  if (!j.is_number()) path.Fail("not a number");
  const double v = j.get<double>();
  // Checked as a double, before narrowing to float; exactly 1e9 still passes.
  if (!std::isfinite(v) || std::fabs(v) > 1e9) path.Fail("number " + j.dump() + " is out of range");
  n.value = static_cast<float>(v);
}

void JsonCodec<Keyframe>::Read(const JsonValue& j, Keyframe& k, const JsonPath& path) {
  if (j.is_array()) {
    // The upper limit also keeps the loop below inside its four slots. A short key such as [0.5,
    // 1] leaves both tangents 0.
    if (j.size() < 2 || j.size() > 4) path.Fail("a key needs 2 to 4 numbers");
    AnimNumber v[4];
    for (size_t i = 0; i < j.size(); ++i) ReadJsonValue(j[i], v[i], path.Index(i));
    k = {v[0].value, v[1].value, v[2].value, v[3].value};
    return;
  }
  if (!j.is_object()) path.Fail("a key is neither a list nor a record");
  KeyRecord r;
  ReadJsonValue(j, r, path);
  k = {r.time.value, r.value.value, r.inTangent.value, r.outTangent.value};
}

std::optional<JsonValue> ParseAnimRecord(std::string_view text, std::string* error) {
  try {
    JsonValue j = ParseJson(text);
    // Valid JSON of another kind, such as a list, falls through to the same error as text that
    // does not parse.
    if (j.is_object()) return j;
  } catch (const JsonError&) {
  }
  *error = "not a JSON record";
  return std::nullopt;
}

}  // namespace engine
