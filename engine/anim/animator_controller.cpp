#include "engine/anim/animator_controller.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/console.h"

namespace engine {
namespace {

std::string Str(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Num(const nlohmann::json& j, const char* key, float* out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  double v = it->get<double>();
  if (!std::isfinite(v) || std::fabs(v) > 1e9) return false;
  *out = static_cast<float>(v);
  return true;
}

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

bool ReadLayer(const nlohmann::json& j, const AnimatorController& c, AnimatorLayer* layer,
               std::string* error) {
  layer->name = Str(j, "name");
  auto states = j.find("states");
  if (states == j.end() || !states->is_array() || states->empty()) {
    *error = "layer \"" + layer->name + "\" has no states";
    return false;
  }
  for (auto& s : *states) {
    if (!s.is_object()) continue;
    AnimatorStateData st;
    st.name = Str(s, "name");
    if (st.name.empty()) {
      *error = "a state has no name";
      return false;
    }
    st.nameHash = AnimatorStringToHash(st.name);
    std::string clipName = Str(s, "clip");
    if (!clipName.empty()) {
      for (auto& clip : c.animationClips)
        if (clip->name == clipName) {
          st.clip = clip;
          break;
        }
      if (!st.clip) {
        *error = "state \"" + st.name + "\" plays the missing clip \"" + clipName + "\"";
        return false;
      }
    }
    Num(s, "speed", &st.speed);
    st.loop = st.clip && st.clip->loop;
    if (auto it = s.find("loop"); it != s.end() && it->is_boolean()) st.loop = it->get<bool>();
    layer->states.push_back(std::move(st));
  }
  std::string def = Str(j, "defaultState");
  layer->defaultState = 0;
  if (!def.empty()) {
    int i = layer->FindState(AnimatorStringToHash(def));
    if (i < 0) {
      *error = "the default state \"" + def + "\" is missing";
      return false;
    }
    layer->defaultState = i;
  }
  if (auto ts = j.find("transitions"); ts != j.end() && ts->is_array()) {
    for (auto& t : *ts) {
      if (!t.is_object()) continue;
      AnimatorTransition tr;
      std::string from = Str(t, "from"), to = Str(t, "to");
      tr.from = from == "Any" ? -1 : layer->FindState(AnimatorStringToHash(from));
      tr.to = layer->FindState(AnimatorStringToHash(to));
      if ((tr.from < 0 && from != "Any") || tr.to < 0) {
        *error = "a transition from \"" + from + "\" to \"" + to + "\" names a missing state";
        return false;
      }
      if (auto it = t.find("hasExitTime"); it != t.end() && it->is_boolean())
        tr.hasExitTime = it->get<bool>();
      Num(t, "exitTime", &tr.exitTime);
      if (tr.exitTime < 0) tr.exitTime = 0;
      if (auto cs = t.find("conditions"); cs != t.end() && cs->is_array()) {
        for (auto& cj : *cs) {
          if (!cj.is_object()) continue;
          AnimatorCondition cond;
          cond.parameter = Str(cj, "parameter");
          if (!c.FindParameter(cond.parameter)) {
            *error = "a condition names the missing parameter \"" + cond.parameter + "\"";
            return false;
          }
          if (!ParseMode(Str(cj, "mode"), &cond.mode)) {
            *error = "a condition has an unknown mode \"" + Str(cj, "mode") + "\"";
            return false;
          }
          Num(cj, "threshold", &cond.threshold);
          tr.conditions.push_back(std::move(cond));
        }
      }
      if (!tr.hasExitTime && tr.conditions.empty()) {
        *error = "a transition from \"" + from + "\" has neither conditions nor an exit time";
        return false;
      }
      layer->transitions.push_back(std::move(tr));
    }
  }
  return true;
}

}  // namespace

int32_t AnimatorStringToHash(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : name) {
    h ^= ch;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

int AnimatorLayer::FindState(int32_t hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash) return static_cast<int>(i);
  return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& n) const {
  for (auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJsonText(const std::string& text,
                                                                     const std::string& sourceName,
                                                                     std::string* errorOut) {
  std::string error;
  auto fail = [&]() -> std::shared_ptr<AnimatorController> {
    Console::Error("AnimatorController \"" + sourceName + "\": " + error);
    if (errorOut) *errorOut = error;
    return nullptr;
  };
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON record";
    return fail();
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = Str(j, "name").empty() ? sourceName : Str(j, "name");
  if (auto clips = j.find("clips"); clips != j.end() && clips->is_array()) {
    for (auto& cj : *clips) {
      auto clip = AnimationClip::FromJson(cj, &error);
      if (!clip) return fail();
      c->animationClips.push_back(std::move(clip));
    }
  }
  if (auto ps = j.find("parameters"); ps != j.end() && ps->is_array()) {
    for (auto& pj : *ps) {
      if (!pj.is_object()) continue;
      AnimatorParameter p;
      p.name = Str(pj, "name");
      std::string type = Str(pj, "type");
      if (type == "Float") {
        p.type = AnimatorParameterType::Float;
        Num(pj, "default", &p.defaultFloat);
      } else if (type == "Int") {
        p.type = AnimatorParameterType::Int;
        float v = 0;
        if (Num(pj, "default", &v)) p.defaultInt = static_cast<int32_t>(v);
      } else if (type == "Bool" || type == "Trigger") {
        p.type = type == "Bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
        if (auto d = pj.find("default"); d != pj.end() && d->is_boolean())
          p.defaultBool = d->get<bool>();
      } else {
        error = "parameter \"" + p.name + "\" has an unknown type \"" + type + "\"";
        return fail();
      }
      if (p.name.empty()) {
        error = "a parameter has no name";
        return fail();
      }
      c->parameters.push_back(std::move(p));
    }
  }
  if (auto ls = j.find("layers"); ls != j.end()) {
    if (!ls->is_array() || ls->empty()) {
      error = "\"layers\" is not a list of layers";
      return fail();
    }
    for (auto& lj : *ls) {
      AnimatorLayer layer;
      if (!lj.is_object() || !ReadLayer(lj, *c, &layer, &error)) {
        if (error.empty()) error = "a layer is not a record";
        return fail();
      }
      c->layers.push_back(std::move(layer));
    }
  } else if (j.contains("states")) {
    AnimatorLayer layer;
    if (!ReadLayer(j, *c, &layer, &error)) return fail();
    c->layers.push_back(std::move(layer));
  }
  return c;
}

}  // namespace engine
