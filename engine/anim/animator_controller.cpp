/*
 * Turns JSON text into an AnimatorController in two passes. ReadAnimFields first fills the record
 * structs, whose Fields methods pair JSON names with members; the Read functions then check the
 * records and replace names with state indices, hashes and shared clips. Clips and parameters must
 * be read before layers, because states look up clips and conditions look up parameters. The first
 * problem ends the load with null, so no half-built controller gets out.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <optional>

#include "engine/anim/anim_records.h"
#include "engine/core/console.h"

namespace engine {
namespace {

// The default stays raw JSON because its kind can be checked only once the type is known, which
// ReadParameter does.
struct ParameterRecord {
  std::string name;
  std::string type;
  JsonValue defaultValue;  // a number or a bool, by type
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("default", defaultValue);
  }
};

struct StateRecord {
  std::string name;
  std::string clip;
  AnimNumber speed{1};
  std::optional<bool> loop;  // the clip's when absent
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
    v("loop", loop);
  }
};

struct ConditionRecord {
  std::string parameter;
  std::string mode;
  AnimNumber threshold;
  template <class V>
  void Fields(V& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("threshold", threshold);
  }
};

struct TransitionRecord {
  std::string from;
  std::string to;
  std::vector<ConditionRecord> conditions;
  bool hasExitTime = false;
  AnimNumber exitTime{1};
  template <class V>
  void Fields(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
  }
};

struct LayerRecord {
  std::string name;
  std::string defaultState;
  std::vector<StateRecord> states;
  std::vector<TransitionRecord> transitions;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("defaultState", defaultState);
    v("states", states);
    v("transitions", transitions);
  }
};

// A controller with one layer keeps that layer's members at its top level.
struct ControllerRecord : LayerRecord {
  std::vector<ClipRecord> clips;
  std::vector<ParameterRecord> parameters;
  std::optional<std::vector<LayerRecord>> layers;
  template <class V>
  void Fields(V& v) {
    // The inherited members are read from the top level, so this record can itself be passed to
    // ReadLayer. Its name then serves both the controller and the single layer.
    LayerRecord::Fields(v);
    v("clips", clips);
    v("parameters", parameters);
    v("layers", layers);
  }
};

// The match is exact, including case, and `m` is left untouched when nothing matches.
bool ParseMode(const std::string& s, ConditionMode* m) {
  static const std::pair<const char*, ConditionMode> kModes[] = {
      {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},
      {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
      {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
  for (auto& [name, mode] : kModes)
    if (s == name) {
      *m = mode;
      return true;
    }
  return false;
}

bool ReadParameter(const ParameterRecord& r, AnimatorParameter* p, std::string* error) {
  p->name = r.name;
  const JsonValue& d = r.defaultValue;
  if (r.type == "Float" || r.type == "Int") {
    p->type = r.type == "Float" ? AnimatorParameterType::Float : AnimatorParameterType::Int;
    AnimNumber n;
    if (!d.is_null() && !ReadAnimFields(d, n, error)) {
      *error = "parameter \"" + p->name + "\" has an unusable default: " + *error;
      return false;
    }
    p->defaultFloat = p->type == AnimatorParameterType::Float ? n.value : 0;
    // The number arrives as a float and is cut towards zero, so 2.7 becomes 2, and integers beyond
    // 2^24 may be rounded. The size limit on numbers keeps the cast within int32_t.
    p->defaultInt = p->type == AnimatorParameterType::Int ? static_cast<int32_t>(n.value) : 0;
  } else if (r.type == "Bool" || r.type == "Trigger") {
    p->type = r.type == "Bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
    if (!d.is_null() && !d.is_boolean()) {
      *error = "parameter \"" + p->name + "\" has a default that is not true or false";
      return false;
    }
    p->defaultBool = d.is_boolean() && d.get<bool>();
  } else {
    *error = "parameter \"" + p->name + "\" has an unknown type \"" + r.type + "\"";
    return false;
  }
  if (p->name.empty()) {
    *error = "a parameter has no name";
    return false;
  }
  return true;
}

// Needs the clips and parameters of `c` to be in place. On failure `layer` may be partly filled,
// and the caller drops it.
bool ReadLayer(const LayerRecord& r, const AnimatorController& c, AnimatorLayer* layer,
               std::string* error) {
  layer->name = r.name;
  if (r.states.empty()) {
    *error = "layer \"" + layer->name + "\" has no states";
    return false;
  }
  for (const StateRecord& s : r.states) {
    AnimatorStateData st;
    st.name = s.name;
    if (st.name.empty()) {
      *error = "a state has no name";
      return false;
    }
    st.nameHash = AnimatorStringToHash(st.name);
    if (!s.clip.empty()) {
      // Clip names may repeat; the first in stored order is used.
      for (auto& clip : c.animationClips)
        if (clip->name == s.clip) {
          st.clip = clip;
          break;
        }
      if (!st.clip) {
        *error = "state \"" + st.name + "\" plays the missing clip \"" + s.clip + "\"";
        return false;
      }
    }
    st.speed = s.speed.value;
    // The state's own setting wins, then the clip's, and a state with neither does not loop.
    st.loop = s.loop.value_or(st.clip && st.clip->loop);
    layer->states.push_back(std::move(st));
  }
  // The first state is the default when the layer names none.
  layer->defaultState = 0;
  if (!r.defaultState.empty()) {
    int i = layer->FindState(AnimatorStringToHash(r.defaultState));
    if (i < 0) {
      *error = "the default state \"" + r.defaultState + "\" is missing";
      return false;
    }
    layer->defaultState = i;
  }
  // Transitions are read after the states because FindState searches the list filled above.
  for (const TransitionRecord& t : r.transitions) {
    AnimatorTransition tr;
    // -1 means both any state and not found, so the check below looks at the text as well. A state
    // that is itself named "Any" cannot be a source, since the word is taken first.
    tr.from = t.from == "Any" ? -1 : layer->FindState(AnimatorStringToHash(t.from));
    tr.to = layer->FindState(AnimatorStringToHash(t.to));
    if ((tr.from < 0 && t.from != "Any") || tr.to < 0) {
      *error = "a transition from \"" + t.from + "\" to \"" + t.to + "\" names a missing state";
      return false;
    }
    tr.hasExitTime = t.hasExitTime;
    // A negative exit time counts as the start of the state.
    tr.exitTime = std::max(0.0f, t.exitTime.value);
    for (const ConditionRecord& cr : t.conditions) {
      AnimatorCondition cond;
      cond.parameter = cr.parameter;
      if (!c.FindParameter(cond.parameter)) {
        *error = "a condition names the missing parameter \"" + cond.parameter + "\"";
        return false;
      }
      if (!ParseMode(cr.mode, &cond.mode)) {
        *error = "a condition has an unknown mode \"" + cr.mode + "\"";
        return false;
      }
      cond.threshold = cr.threshold.value;
      tr.conditions.push_back(std::move(cond));
    }
    // Since an empty condition list holds, such a transition would fire as soon as its source
    // state was current.
    if (!tr.hasExitTime && tr.conditions.empty()) {
      *error = "a transition from \"" + t.from + "\" has neither conditions nor an exit time";
      return false;
    }
    layer->transitions.push_back(std::move(tr));
  }
  return true;
}

}  // namespace

// The unsigned type makes the multiplication wrap as the hash requires, and reading bytes as
// unsigned char keeps those above 127 from being sign-extended. "a" gives 0xE40C292C, returned as
// -468965076.
int32_t AnimatorStringToHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : name) {
    h ^= ch;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

// Only hashes are compared, so when two states share one, the earlier is found.
int AnimatorLayer::FindState(int32_t hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

// The result points into `parameters`, so changing that vector may invalidate it. Animator
// subtracts the start of the vector from it to get the index of the live value.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& n) const {
  for (auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(const std::string& text,
                                                                     const std::string& sourceName,
                                                                     std::string* errorOut) {
  std::string error;
  // Captures `error` by reference, so the message must be set before the call.
  auto fail = [&]() -> std::shared_ptr<AnimatorController> {
    Console::Error("AnimatorController \"" + sourceName + "\": " + error);
    if (errorOut) *errorOut = error;
    return nullptr;
  };
  std::optional<JsonValue> j = ParseAnimRecord(text, &error);
  ControllerRecord r;
  if (!j || !ReadAnimFields(*j, r, &error)) return fail();
  auto c = std::make_shared<AnimatorController>();
  c->name = r.name.empty() ? sourceName : r.name;
  for (const ClipRecord& cr : r.clips) {
    auto clip = AnimationClip::FromRecord(cr, &error);
    if (!clip) return fail();
    c->animationClips.push_back(std::move(clip));
  }
  for (const ParameterRecord& pr : r.parameters) {
    AnimatorParameter p;
    if (!ReadParameter(pr, &p, &error)) return fail();
    c->parameters.push_back(std::move(p));
  }
  // Looks at the raw JSON rather than at the record, so a "layers" member that holds null is
  // refused instead of being taken for a single-layer file.
  if (j->contains("layers")) {
    if (!r.layers || r.layers->empty()) {
      error = "\"layers\" is not a list of layers";
      return fail();
    }
    for (const LayerRecord& lr : *r.layers) {
      AnimatorLayer layer;
      if (!ReadLayer(lr, *c, &layer, &error)) return fail();
      c->layers.push_back(std::move(layer));
    }
  } else if (j->contains("states")) {
    AnimatorLayer layer;
    if (!ReadLayer(r, *c, &layer, &error)) return fail();
    c->layers.push_back(std::move(layer));
  }
  // A file with neither "layers" nor "states" is accepted and gives a controller with no layers.
  return c;
}

}  // namespace engine
