#pragma once
// The frame loop and the registry of everything alive: scenes, objects, components, routines.
//
// Frame order: time, early systems (network polling), input and pointer events, fixed steps,
// pending starts, updates, routines, tweens and animators, late updates, layout and text
// rebuild, drawing, end-of-frame waits, destroys, end-of-frame systems (store commit),
// then a requested scene switch.
//
// This is what the game may call. What only the engine's own parts call (life events of objects
// and components, routine scheduling, the time state) is in runtime_internal.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace engine {

enum class Phase : int32_t {
  Early = 0,
  Input,
  Animate,  // tweens and animators, after routines
  Layout,   // interface layout and text rebuild
  Draw,
  EndOfFrame,  // after destroys
  Count,
};

// Progress of a scene load that finishes on a later frame.
struct SceneLoadOperation {
  float progress = 0;
  bool isDone = false;
  // While false the load stops at 0.9 and the switch waits.
  bool allowSceneActivation = true;
  std::vector<std::function<void()>> completed;
};

class Runtime {
 public:
  static Runtime& Get();

  // One frame with a fixed step (tests and headless runs), or with real elapsed time.
  void Step(float deltaSeconds);
  void RunFrame();

  // Scenes: a builder makes a scene's objects; loading destroys the active scene's objects
  // except those kept across the switch. Every Awake in the new scene runs before any Start.
  using SceneBuilder = std::function<void()>;
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Switches at the end of the current frame.
  void LoadScene(const std::string& name);
  // Switches now (start-up and tests).
  bool LoadSceneNow(const std::string& name);
  // Finishes on a later frame; progress climbs to 0.9, then the switch happens.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  Scene* ActiveScene() const { return active_; }
  Scene* PersistentScene() const { return persistent_.get(); }
  void DontDestroyOnLoad(GameObject* object);

  // Objects made while a batch is open wake (Awake, OnEnable) together when it closes.
  void BeginBatch();
  void EndBatch();

  // Deferred destroy: reads as none at once, hooks and freeing at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // Engine systems called once a frame in their phase; the id removes one.
  int AddSystem(Phase phase, std::function<void()> fn);
  void RemoveSystem(int id);

  // Application notifications to every live component.
  void SendFocus(bool hasFocus);
  void SendPause(bool paused);
  // Quit: every component hears it, then the loop is asked to stop.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  bool IsQuitting() const { return quitting_; }
  bool HasFocus() const { return focused_; }

  // Destroys every object and routine, runs the reset hooks, and starts a fresh empty
  // scene. Tests call it between cases; shutdown calls it once.
  void Reset();
  // Static state elsewhere (singleton registries, caches) registers here to be cleared.
  void AddResetHook(std::function<void()> fn);

  // Lookups among the loaded scenes (active objects only unless includeInactive).
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Sends a named message to the first active object with that name in any loaded scene.
  bool SendMessageTo(const std::string& objectName, const std::string& method,
                     const std::string& arg);

  // Diagnostics: routines not yet ended, components alive or waiting to be freed.
  size_t RunningRoutineCount() const;
  size_t ComponentCount() const { return components_.size(); }

 private:
  friend class RuntimeInternal;

  // Time state (read through engine::Time).
  struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    double realtime = 0;
    int64_t frameCount = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    bool inFixedStep = false;
  };

  Runtime();
  // Called through RuntimeInternal.
  void OnComponentAdded(Component* c);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);
  Scene* SceneForNewRoot();
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopRoutinesOf(Component* owner);

  void RunPhase(Phase phase);
  void RunFixedSteps();
  void RunPendingStarts();
  void RunUpdates(bool late);
  void RunRoutines(bool endOfFrame);
  void Resume(const std::shared_ptr<RoutineState>& state);
  bool WaitReady(const RoutineState& s) const;
  void FinishRoutine(const std::shared_ptr<RoutineState>& state);
  void ProcessDestroys();
  void MarkTreeDead(GameObject* object);
  void RunDestroyHooks(GameObject* object);
  void DoSceneSwitch(const std::string& name);
  template <class F>
  void Guard(const char* what, F&& f);
  void AdvanceTime(float delta, double realNow);

  struct SystemEntry {
    int id;
    Phase phase;
    std::function<void()> fn;
    bool removed = false;  // removed while a phase ran; erased when none runs
  };
  // Per-frame hooks a component's class overrides (Component::frameHooks_).
  enum FrameHook : uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4 };
  static uint8_t FrameHooksOf(Component* c);

  TimeState time_;
  double lastRealClock_ = -1;
  std::vector<Component*> components_;  // creation order
  // The components whose class overrides each per-frame hook, in creation order.
  std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
  uint64_t nextCreationIndex_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> batchQueue_;
  int batchDepth_ = 0;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  // Entries stay where they are while they run (a system may add systems).
  std::vector<std::unique_ptr<SystemEntry>> systems_;
  int nextSystemId_ = 1;
  int phaseDepth_ = 0;
  bool systemsRemoved_ = false;
  std::vector<std::function<void()>> resetHooks_;
  std::vector<std::pair<std::string, SceneBuilder>> sceneBuilders_;
  std::unique_ptr<Scene> activeOwned_;
  Scene* active_ = nullptr;
  std::unique_ptr<Scene> persistent_;
  std::string pendingScene_;
  std::shared_ptr<SceneLoadOperation> pendingAsync_;
  std::string pendingAsyncName_;
  int64_t pendingAsyncFrame_ = 0;
  bool quitRequested_ = false;
  bool quitting_ = false;
  bool focused_ = true;
  bool inDestroyPhase_ = false;
  bool inEndOfFramePass_ = false;
};

// Shortcuts.
inline void Destroy(GameObject* o) { Runtime::Get().Destroy(o); }
inline void Destroy(Component* c) { Runtime::Get().Destroy(c); }
inline void DontDestroyOnLoad(GameObject* o) { Runtime::Get().DontDestroyOnLoad(o); }

template <class T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
  for (Component* c : components_) {
    if (!c->IsAlive()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (!c->IsAlive()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace engine
