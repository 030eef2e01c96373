/*
 * Connects animation and particle components to JSON templates and to object cloning.
 * RegisterAnimComponents gives the registry an adder and a filler for each component; a filler
 * copies the recognised keys through Read, leaving a field alone when its key is absent or of the
 * wrong kind. Assets are given by name and looked up in the shared tables, for some kinds also
 * among the built-in resources, and a failed lookup is logged through Missing while the rest of
 * the component stays filled. The cloners at the end copy settings onto a newly added component.
 */
#include "engine/content/anim_registration.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/anim/anim_assets.h"
#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/content/object_template.h"
#include "engine/content/resources.h"
#include "engine/core/console.h"
#include "engine/core/instantiate.h"
#include "engine/world/assets.h"
#include "engine/world/particle_system.h"
#include "engine/world/ui_particle.h"

namespace engine {
namespace {

template <class T>
void Read(const nlohmann::json& j, const char* key, T* out) {
  auto it = j.find(key);
  if (it == j.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) *out = it->get<bool>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) *out = it->get<std::string>();
  } else if constexpr (std::is_floating_point_v<T>) {
    // Numbers of magnitude 1e9 or more are ignored, not clamped, so 5e9 keeps the default.
    if (it->is_number() && std::isfinite(it->get<double>()) && std::fabs(it->get<double>()) < 1e9)
      *out = static_cast<T>(it->get<double>());
  } else {
    // The bound also keeps the value within 32 bits, so the cast to an int field cannot cut it.
    if (it->is_number_integer() && std::llabs(it->get<int64_t>()) < 1000000000)
      *out = static_cast<T>(it->get<int64_t>());
  }
}

// Logs and returns, so one bad name does not stop the rest of the template. A null object gives an
// empty name in the message.
void Missing(const char* kind, const std::string& name, const GameObject* where) {
  Console::Error(std::string(kind) + " \"" + name + "\" not found for \"" +
                 (where ? where->name() : std::string()) + "\"");
}

}  // namespace

void RegisterAnimComponents() {
  ComponentRegistry::Register(
      "Animator", [](GameObject& o) -> Component* { return o.AddComponent<Animator>(); },
      [](Component& c, const nlohmann::json& f, TemplateContext&) {
        auto& a = static_cast<Animator&>(c);
        // These defaults are applied even when the keys are absent, so a filled Animator gets
        // speed 1 and Normal mode.
        float speed = 1;
        int mode = 0;
        std::string name;
        Read(f, "speed", &speed);
        Read(f, "updateMode", &mode);
        Read(f, "controller", &name);
        a.SetSpeed(speed);
        // Only 2 selects unscaled time; 0, 1 and any other number give Normal.
        a.updateMode = mode == 2 ? AnimatorUpdateMode::UnscaledTime : AnimatorUpdateMode::Normal;
        // No controller named is a valid set-up and is not logged; speed and mode are already
        // applied.
        if (name.empty()) return;
        // A registered controller, else one among the built-in resources by path.
        auto ctrl = AnimAssets::Controllers().Find(name);
        if (!ctrl) ctrl = Resources::Load<AnimatorController>(name);
        if (ctrl)
          a.SetController(ctrl);
        else
          Missing("Animator controller", name, a.gameObject());
      });
  ComponentRegistry::Register(
      "Animation", [](GameObject& o) -> Component* { return o.AddComponent<Animation>(); },
      [](Component& c, const nlohmann::json& f, TemplateContext&) {
        auto& a = static_cast<Animation&>(c);
        if (auto it = f.find("clips"); it != f.end() && it->is_array())
          for (auto& n : *it) {
            // Entries that are not text are skipped silently, while an unknown name is logged and
            // the later clips are still added.
            if (!n.is_string()) continue;
            if (auto clip = AnimAssets::Clips().Find(n.get<std::string>()))
              a.AddClip(clip);
            else
              Missing("Animation clip", n.get<std::string>(), a.gameObject());
          }
        Read(f, "defaultClip", &a.defaultClip);
        Read(f, "playAutomatically", &a.playAutomatically);
      });
  ComponentRegistry::Register(
      "SkeletonAnimation",
      [](GameObject& o) -> Component* { return o.AddComponent<SkeletonAnimation>(); },
      [](Component& c, const nlohmann::json& f, TemplateContext&) {
        auto& s = static_cast<SkeletonAnimation&>(c);
        // Starts at FullUpdate, so a missing or non-integer "updateMode" selects that mode.
        int mode = static_cast<int>(SkeletonUpdateMode::FullUpdate);
        std::string name;
        Read(f, "startingAnimation", &s.startingAnimation);
        Read(f, "startingLoop", &s.startingLoop);
        Read(f, "freeze", &s.freeze);
        Read(f, "timeScale", &s.timeScale);
        Read(f, "updateMode", &mode);
        // The range check comes before the cast so that no number outside 0 to 4 becomes an enum
        // value; 7, for example, leaves the component's own mode.
        if (mode >= 0 && mode <= 4) s.updateMode = static_cast<SkeletonUpdateMode>(mode);
        // The data is looked up last, so the starting animation, loop flag and time scale are
        // already in place when SetSkeletonData runs.
        Read(f, "skeletonData", &name);
        if (name.empty()) return;
        if (auto data = AnimAssets::Skeletons().Find(name))
          s.SetSkeletonData(data);
        else
          Missing("Skeleton data", name, s.gameObject());
      });
  ComponentRegistry::Register(
      "ParticleSystem",
      [](GameObject& o) -> Component* { return o.AddComponent<ParticleSystem>(); },
      [](Component& c, const nlohmann::json& f, TemplateContext& context) {
        auto& p = static_cast<ParticleSystem&>(c);
        Read(f, "duration", &p.main.duration);
        p.SetDuration(p.main.duration);
        Read(f, "loop", &p.main.loop);
        Read(f, "startDelay", &p.main.startDelay);
        Read(f, "startLifetime", &p.main.startLifetime);
        Read(f, "maxParticles", &p.main.maxParticles);
        Read(f, "playOnAwake", &p.main.playOnAwake);
        Read(f, "simulationSpeed", &p.main.simulationSpeed);
        Read(f, "useUnscaledTime", &p.main.useUnscaledTime);
        Read(f, "emission", &p.emission.enabled);
        Read(f, "rateOverTime", &p.emission.rateOverTime);
        // How the window draws the particles.
        Read(f, "startSize", &p.main.startSize);
        Read(f, "startSpeed", &p.main.startSpeed);
        // A colour is no plain JSON scalar, so it goes through the template field reader instead
        // of Read.
        if (auto it = f.find("startColor"); it != f.end())
          template_detail::ReadField(p.main.startColor, *it, context);
        std::string sprite;
        Read(f, "sprite", &sprite);
        if (!sprite.empty()) {
          p.sprite = Assets::FindSprite(sprite);
          if (!p.sprite) Missing("Particle sprite", sprite, p.gameObject());
        }
        std::string material;
        Read(f, "material", &material);
        if (!material.empty()) {
          // Registered materials come first, so a registered name hides a built-in resource of the
          // same path.
          p.material = Assets::Materials().Find(material);
          if (!p.material) p.material = Resources::Load<Material>(material);
          if (!p.material) Missing("Particle material", material, p.gameObject());
        }
        Read(f, "rendererEnabled", &p.rendererEnabled);
        // Each burst is a [time, count] pair: [0.5, 30] adds 30 particles at time 0.5. A pair with
        // a fractional, negative or over 100000 count is skipped without a message, and the others
        // are kept. The count is range-checked as 64 bits before it is narrowed to 32.
        if (auto it = f.find("bursts"); it != f.end() && it->is_array())
          for (auto& b : *it)
            if (b.is_array() && b.size() == 2 && b[0].is_number() && b[1].is_number_integer() &&
                std::isfinite(b[0].get<double>()) && b[1].get<int64_t>() >= 0 &&
                b[1].get<int64_t>() <= 100000)
              p.emission.bursts.push_back(
                  {b[0].get<float>(), static_cast<int32_t>(b[1].get<int64_t>())});
      });
  // Registered by type alone, without a filler written here; this form of Register also supplies
  // the field cloner.
  ComponentRegistry::Register<UIParticle>("UIParticle");
  // Copies of live objects: the set-up, not the playing state.
  Cloning::Register(typeid(ParticleSystem), {[](const Component& source, GameObject& target) {
                      const auto& from = static_cast<const ParticleSystem&>(source);
                      auto* to = target.AddComponent<ParticleSystem>();
                      to->main = from.main;
                      to->emission = from.emission;
                      to->sprite = from.sprite;
                      return static_cast<Component*>(to);
                    }});
  // The copy gets its speed and mode before its controller, the same order as in the template
  // filler. A source without a controller gives a copy without one.
  Cloning::Register(typeid(Animator), {[](const Component& source, GameObject& target) {
                      const auto& from = static_cast<const Animator&>(source);
                      auto* to = target.AddComponent<Animator>();
                      to->SetSpeed(from.speed());
                      to->updateMode = from.updateMode;
                      if (from.runtimeAnimatorController())
                        to->SetController(from.runtimeAnimatorController());
                      return static_cast<Component*>(to);
                    }});
}

}  // namespace engine
