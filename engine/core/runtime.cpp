/*
 * Drives the engine one frame at a time and keeps the lists of live components, routines, systems
 * and scenes that the frame walks. Step advances the clock, then runs system phases, fixed steps,
 * starts, updates and routines in a set order, and leaves frees and requested scene switches to
 * the end so that loops earlier in the frame don't lose their objects. Game hooks run through
 * Guard, so one that throws is logged and the frame goes on. Components enter through
 * OnComponentAdded, wake in ActivateComponent or EndBatch, and leave through Destroy and
 * ProcessDestroys. Hooks can change the lists while they are walked, so loops go by index.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <unordered_set>

#include "engine/core/console.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Longest delta a frame passes on to game time, a third of a second, so a stall can't make one
// huge jump.
constexpr float kMaxDeltaTime = 0.3333333f;
// At the default fixed step of 0.02 this allows 0.16 seconds of fixed time to be caught up in one
// frame.
constexpr int kMaxFixedStepsPerFrame = 8;

constexpr size_t kPrefetchAhead = 8;

// Asks for the first 64 bytes and the 64 after them. It is only a hint: with compilers that lack
// the builtin it does nothing and results stay the same.
inline void Prefetch(const void* p) {
#if defined(__GNUC__)
  __builtin_prefetch(p);
  __builtin_prefetch(static_cast<const char*>(p) + 64);
#else
  (void)p;
#endif
}

// Uses the steady clock because it never runs backwards when the system time is changed. Only
// differences between two readings mean anything.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Runtime& Runtime::Get() {
  static Runtime* runtime = new Runtime();  // never destroyed: statics may still call it at exit
  return *runtime;
}

// active_ is a plain pointer to what activeOwned_ holds, so the two must be set together wherever
// the scene is replaced.
Runtime::Runtime() {
  activeOwned_ = std::make_unique<Scene>("Untitled");
  active_ = activeOwned_.get();
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

// Runs a hook and stops exceptions here, so the components and systems after it still get their
// turn. The text in what is logged only for exceptions not derived from std::exception; the others
// log their own message.
template <class F>
void Runtime::Guard(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Console::Error(std::string(e.what()));
  } catch (...) {
    Console::Error(std::string("unknown exception in ") + what);
  }
}

Scene* Runtime::SceneForNewRoot() { return active_; }

// ---- frame loop ----

void Runtime::AdvanceTime(float delta, double realNow) {
  auto& t = time_;
  ++t.frameCount;
  // Only the game clocks are clamped; realtime takes the full step. With a delta of 0.5 and a
  // timeScale of 0.5, unscaledDeltaTime is about 0.333, deltaTime about 0.167, and realtime moves
  // on by 0.5. A negative delta counts as 0.
  float unscaled = std::clamp(delta, 0.0f, kMaxDeltaTime);
  t.unscaledDeltaTime = unscaled;
  t.deltaTime = unscaled * t.timeScale;
  t.unscaledTime += unscaled;
  t.gameTime += t.deltaTime;
  t.realtime = realNow;
}

// The order matters: starts come before updates because RunUpdates skips components not yet
// started, and fixed steps come before starts, so a new component gets its first FixedUpdate on a
// later frame than its Start.
void Runtime::Step(float deltaSeconds) {
  AdvanceTime(deltaSeconds, time_.realtime + std::max(0.0f, deltaSeconds));
  RunPhase(Phase::Early);
  RunPhase(Phase::Input);
  RunFixedSteps();
  RunPendingStarts();
  RunUpdates(false);
  RunRoutines(false);
  RunPhase(Phase::Animate);
  RunUpdates(true);
  RunPhase(Phase::Layout);
  RunPhase(Phase::Draw);
  RunRoutines(true);
  // Frees come after the loops of the frame, so pointers held in the component lists stay valid
  // until here.
  ProcessDestroys();
  RunPhase(Phase::EndOfFrame);

  if (!pendingScene_.empty()) {
    // The name is moved out first, so a LoadScene call made by the new scene's builder is kept as
    // a request for the next frame instead of being wiped.
    std::string name;
    std::swap(name, pendingScene_);
    DoSceneSwitch(name);
  }
  // The load needs a later frame than the request: asked for during frame 10, it can switch at the
  // end of frame 11 at the earliest. While activation is held back, this block runs again each
  // frame and progress stays at 0.9.
  if (pendingAsync_ && time_.frameCount > pendingAsyncFrame_) {
    // This copy keeps the operation alive after pendingAsync_ is reset, which happens before the
    // switch so that the new scene can ask for a load of its own.
    auto op = pendingAsync_;
    op->progress = std::max(op->progress, 0.9f);
    if (op->allowSceneActivation) {
      pendingAsync_.reset();
      DoSceneSwitch(pendingAsyncName_);
      op->progress = 1;
      op->isDone = true;
      for (auto& cb : op->completed) Guard("scene load callback", cb);
    }
  }
}

void Runtime::RunFrame() {
  double now = SteadySeconds();
  // A negative value means no frame has been timed yet, so the first frame, and the first after
  // Reset, gets a delta of 0.
  if (lastRealClock_ < 0) lastRealClock_ = now;
  float delta = static_cast<float>(now - lastRealClock_);
  lastRealClock_ = now;
  Step(delta);
}

void Runtime::RunPhase(Phase phase) {
  // Systems may add or remove systems: those added now run from the next frame on, those
  // removed now are skipped and erased once no phase runs.
  ++phaseDepth_;
  // The count is taken once, which is what leaves out systems added during the loop. Entries are
  // held by pointer, so s stays valid even if the vector grows while its function runs.
  const size_t n = systems_.size();
  for (size_t i = 0; i < n; ++i) {
    SystemEntry* s = systems_[i].get();
    if (s->phase != phase || s->removed) continue;
    Guard("engine system", s->fn);
  }
  // Phases can nest if a system steps the runtime, so only the outermost one erases. An inner
  // erase would shift the indexes the outer loop is using.
  if (--phaseDepth_ == 0 && systemsRemoved_) {
    systemsRemoved_ = false;
    std::erase_if(systems_, [](const auto& s) { return s->removed; });
  }
}

void Runtime::RunFixedSteps() {
  auto& t = time_;
  int steps = 0;
  // Runs as many whole fixed steps as game time has room for and carries the rest over. From zero,
  // a frame of 0.05 with steps of 0.02 runs two, and the 0.01 left counts towards the next frame.
  // The tiny slack keeps rounding from pushing a due step to the next frame.
  while (t.fixedTime + t.fixedDeltaTime <= t.gameTime + 1e-9 && steps < kMaxFixedStepsPerFrame) {
    // Moved on before the hooks, so fixedTime already stands at the end of the step they compute.
    t.fixedTime += t.fixedDeltaTime;
    ++steps;
    t.inFixedStep = true;
    size_t n = fixedUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = fixedUpdaters_[i];
      if (c->started_ && c->isActiveAndEnabled()) Guard("FixedUpdate", [c] { c->FixedUpdate(); });
    }
    t.inFixedStep = false;
  }
  // Never fall further behind than the cap allows.
  if (steps == kMaxFixedStepsPerFrame && t.fixedTime + t.fixedDeltaTime <= t.gameTime)
    t.fixedTime = t.gameTime;
}

void Runtime::RunPendingStarts() {
  // The size is read again on each turn, so a component activated by another's Start is started in
  // this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i];
    // Cleared even when the component is skipped below, so one that is inactive now can be queued
    // again by a later activation. Start itself runs once, guarded by started_.
    c->startQueued_ = false;
    if (!c->IsAlive() || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    Guard("Start", [c] { c->Start(); });
  }
  pendingStarts_.clear();
}

void Runtime::RunUpdates(bool late) {
  const std::vector<Component*>& list = late ? lateUpdaters_ : updaters_;
  // Components created by an update are appended past n and are not visited in this pass.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    // Components live apart in memory: ask for those a few places ahead early, so a long
    // list costs no more per component than a short one.
    if (i + kPrefetchAhead < n) Prefetch(list[i + kPrefetchAhead]);
    Component* c = list[i];
    if (!c->started_ || !c->isActiveAndEnabled()) continue;
    if (late)
      Guard("LateUpdate", [c] { c->LateUpdate(); });
    else
      Guard("Update", [c] { c->Update(); });
  }
}

// ---- activation ----

namespace {
// A component that overrides nothing: its hooks are the defaults.
class PlainComponent final : public Component {};
}  // namespace

// Finds which per-frame hooks the class of c overrides by comparing its resolved functions with
// those of a component that overrides nothing. The object must be fully constructed, or its
// virtual table would still be that of a base class. Other compilers report every hook, which
// costs calls to empty functions but changes no behaviour.
uint8_t Runtime::FrameHooksOf(Component* c) {
#if defined(__GNUC__) && !defined(__clang__)
  // GCC's bound member function extension reads the final overrider out of the virtual table,
  // so a class that keeps the empty default is left out of that hook's loop.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
  using Fn = void (*)(Component*);
  static Component* const plain = new PlainComponent();
  static const Fn defaults[3] = {(Fn)(plain->*(&Component::Update)),
                                 (Fn)(plain->*(&Component::LateUpdate)),
                                 (Fn)(plain->*(&Component::FixedUpdate))};
  uint8_t hooks = 0;
  if ((Fn)(c->*(&Component::Update)) != defaults[0]) hooks |= kUpdateHook;
  if ((Fn)(c->*(&Component::LateUpdate)) != defaults[1]) hooks |= kLateUpdateHook;
  if ((Fn)(c->*(&Component::FixedUpdate)) != defaults[2]) hooks |= kFixedUpdateHook;
  return hooks;
#pragma GCC diagnostic pop
#else
  (void)c;
  return kUpdateHook | kLateUpdateHook | kFixedUpdateHook;
#endif
}

// Each list is appended to in the same order, so per-frame hooks run in creation order. The
// component must already be attached to its object, whose active state decides whether it wakes
// now.
void Runtime::OnComponentAdded(Component* c) {
  c->creationIndex_ = nextCreationIndex_++;
  components_.push_back(c);
  c->frameHooks_ = FrameHooksOf(c);
  if (c->frameHooks_ & kUpdateHook) updaters_.push_back(c);
  if (c->frameHooks_ & kLateUpdateHook) lateUpdaters_.push_back(c);
  if (c->frameHooks_ & kFixedUpdateHook) fixedUpdaters_.push_back(c);
  if (c->gameObject()->activeInHierarchy()) ActivateComponent(c);
}

// Brings a component as far along Awake, OnEnable and the Start queue as its state allows. Flags
// record each stage, so calling it again repeats nothing.
void Runtime::ActivateComponent(Component* c) {
  if (!c->IsAlive()) return;
  if (batchDepth_ > 0) {
    // During a batch the component is only noted, and only once, however often it is activated.
    // Whether its object is active is judged when the batch closes.
    if (!c->batchQueued_) {
      c->batchQueued_ = true;
      batchQueue_.push_back(c);
    }
    return;
  }
  // Awake depends on the object alone: a disabled component on an active object still gets it, but
  // goes no further.
  if (!c->objectActive_) return;
  if (!c->awakened_) {
    c->awakened_ = true;
    Guard("Awake", [c] { c->Awake(); });
  }
  // Everything is checked again because Awake may have destroyed, disabled or deactivated the
  // component, or already enabled it through a nested call.
  if (!c->IsAlive() || !c->objectActive_ || !c->enabled_ || c->enableCalled_) return;
  c->enableCalled_ = true;
  Guard("OnEnable", [c] { c->OnEnable(); });
  // Start waits for RunPendingStarts. If OnEnable turned the component off again, it is queued all
  // the same and skipped there.
  if (c->IsAlive() && !c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.push_back(c);
  }
}

void Runtime::DeactivateComponent(Component* c) {
  // OnDisable is sent only to match an earlier OnEnable. The flag falls before the call, so a hook
  // that deactivates again doesn't get a second one.
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    Guard("OnDisable", [c] { c->OnDisable(); });
  }
  StopRoutinesOf(c);
}

void Runtime::BeginBatch() { ++batchDepth_; }

void Runtime::EndBatch() {
  // Batches nest: only the outermost close wakes anything, and a close without an open batch is
  // ignored.
  if (batchDepth_ == 0 || --batchDepth_ > 0) return;
  std::vector<Component*> queue;
  // Works on a list of its own, because hooks may open another batch and add to batchQueue_
  // meanwhile.
  queue.swap(batchQueue_);
  // Every Awake first, then every OnEnable, so objects can find each other in OnEnable. A
  // component leaves the queue as its Awake turn comes (one pass fewer over a large batch): if
  // a batch opened meanwhile enables one still waiting here, this pass and the next see to it.
  for (Component* c : queue) {
    c->batchQueued_ = false;
    if (!c->IsAlive() || c->awakened_ || !c->objectActive_) continue;
    c->awakened_ = true;
    Guard("Awake", [c] { c->Awake(); });
  }
  // With the depth back at zero, ActivateComponent now acts at once. Components woken above skip
  // Awake and go on to OnEnable.
  for (Component* c : queue) ActivateComponent(c);
  // The next batch reuses the memory, unless hooks opened one meanwhile.
  if (batchQueue_.empty()) {
    queue.clear();
    batchQueue_.swap(queue);
  }
}

// ---- destroy ----

void Runtime::MarkTreeDead(GameObject* g) {
  g->MarkDead();
  for (auto& c : g->components_) c->MarkDead();
  for (auto& ch : g->children_) MarkTreeDead(ch.get());
}

void Runtime::Destroy(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // The transform is told before anything is marked, while the object still reads as alive. A
  // second Destroy of the same object returns above, so it is queued once.
  if (Transform* t = object->transform()) Guard("destroy", [t] { t->OnDestroyRequested(); });
  MarkTreeDead(object);
  object->destroyQueued_ = true;
  destroyObjects_.push_back(object);
}

void Runtime::Destroy(Component* component) {
  if (!component || !component->IsAlive()) return;
  GameObject* g = component->gameObject();
  if (g && g->transform() == component) {
    Console::Error(
        "Destroying the transform would leave the object without placement; "
        "destroy the object instead");
    return;
  }
  component->MarkDead();
  component->destroyQueued_ = true;
  destroyComponents_.push_back(component);
}

// Goes through an object's components before its children, so a parent's OnDestroy comes before
// those of its subtree. Sizes are read again on each turn because hooks may add entries.
void Runtime::RunDestroyHooks(GameObject* g) {
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      Guard("OnDisable", [c] { c->OnDisable(); });
    }
    StopRoutinesOf(c);
    // A component that never woke gets no OnDestroy. Clearing the flag first keeps the hook from
    // running twice.
    if (c->awakened_) {
      c->awakened_ = false;
      Guard("OnDestroy", [c] { c->OnDestroy(); });
    }
  }
  for (size_t i = 0; i < g->children_.size(); ++i) RunDestroyHooks(g->children_[i].get());
}

void Runtime::ProcessDestroys() {
  inDestroyPhase_ = true;
  // Hooks may destroy more; go round until nothing is left.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Both queues are taken over for this round, so whatever the hooks destroy lands in the
    // emptied members and is handled in the next round.
    std::vector<GameObject*> objects;
    objects.swap(destroyObjects_);
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);

    // A component whose object goes too is handled with the object.
    std::unordered_set<GameObject*> dying;
    for (GameObject* g : objects) {
      // Walks the tree with its own stack and collects each descendant, since only the destroyed
      // object itself was queued.
      std::vector<GameObject*> stack{g};
      while (!stack.empty()) {
        GameObject* x = stack.back();
        stack.pop_back();
        dying.insert(x);
        for (auto& ch : x->children_) stack.push_back(ch.get());
      }
    }
    std::vector<Component*> lone;
    for (Component* c : comps)
      if (!dying.count(c->gameObject())) lone.push_back(c);

    for (Component* c : lone) {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard("OnDisable", [c] { c->OnDisable(); });
      }
      StopRoutinesOf(c);
      if (c->awakened_) {
        c->awakened_ = false;
        Guard("OnDestroy", [c] { c->OnDestroy(); });
      }
    }
    // Only the topmost dying objects: their subtrees go with them.
    std::vector<GameObject*> tops;
    for (GameObject* g : objects) {
      // If child B was destroyed and then its parent A, both are queued. B has a queued ancestor
      // and is dropped here; freeing it with A avoids touching it after A's subtree is gone.
      bool nested = false;
      for (GameObject* p = g->parent_; p; p = p->parent_)
        if (dying.count(p) && p->destroyQueued_) nested = true;
      if (!nested) tops.push_back(g);
    }
    for (GameObject* g : tops) RunDestroyHooks(g);

    // Forget every pointer before any memory goes.
    for (Component* c : lone) c->freeing_ = true;
    for (GameObject* g : dying)
      for (auto& c : g->components_) c->freeing_ = true;
    // Marking first lets each list be cleaned in one pass, rather than searched once per
    // component.
    auto freeing = [](Component* c) { return c->freeing_; };
    for (auto* list :
         {&components_, &updaters_, &lateUpdaters_, &fixedUpdaters_, &pendingStarts_, &batchQueue_})
      std::erase_if(*list, freeing);

    for (Component* c : lone) {
      GameObject* g = c->gameObject();
      auto& v = g->components_;
      std::erase_if(v, [c](auto& p) { return p.get() == c; });
    }
    for (GameObject* g : tops) {
      auto& list = g->parent_ ? g->parent_->children_ : g->scene_->roots_;
      // Read before the erase below, which frees g along with its children and components.
      GameObject* parent = g->parent_;
      std::erase_if(list, [g](auto& p) { return p.get() == g; });
      if (parent && parent->IsAlive())
        for (size_t i = 0; i < parent->components_.size(); ++i)
          if (parent->components_[i]->IsAlive())
            Guard("OnTransformChildrenChanged",
                  [&] { parent->components_[i]->OnTransformChildrenChanged(); });
    }
  }
  inDestroyPhase_ = false;
}

// ---- scenes ----

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) {
  // Registering a name again replaces its builder, so each name has one entry.
  for (auto& [n, b] : sceneBuilders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  sceneBuilders_.emplace_back(name, std::move(builder));
}

bool Runtime::HasScene(const std::string& name) const {
  for (auto& [n, b] : sceneBuilders_)
    if (n == name) return true;
  return false;
}

// Only notes the request, so the last call in a frame wins. An unknown name is reported at the
// switch, and the active scene then stays.
void Runtime::LoadScene(const std::string& name) { pendingScene_ = name; }

bool Runtime::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Console::Error("Scene '" + name + "' couldn't be loaded because it has not been added");
    return false;
  }
  DoSceneSwitch(name);
  return true;
}

std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  if (!HasScene(name)) {
    Console::Error("Scene '" + name + "' couldn't be loaded because it has not been added");
    // Reads as done at once, so code waiting on isDone doesn't wait for a load that will not come.
    op->isDone = true;
    return op;
  }
  pendingAsync_ = op;
  pendingAsyncName_ = name;
  pendingAsyncFrame_ = time_.frameCount;
  return op;
}

void Runtime::DoSceneSwitch(const std::string& name) {
  auto it = std::find_if(sceneBuilders_.begin(), sceneBuilders_.end(),
                         [&](auto& p) { return p.first == name; });
  if (it == sceneBuilders_.end()) {
    Console::Error("Scene '" + name + "' couldn't be loaded because it has not been added");
    return;
  }
  // The old scene's objects go now, with their hooks.
  for (auto& r : active_->roots_) Destroy(r.get());
  // Must finish before the old scene is replaced: freeing a root reaches its list through the
  // object's scene_ pointer.
  ProcessDestroys();
  activeOwned_ = std::make_unique<Scene>(name);
  active_ = activeOwned_.get();
  // Runs a copy, because the builder may register scenes itself and so replace or move the stored
  // one.
  auto builder = it->second;
  // The batch holds back each Awake until the builder has made everything. The new scene's Starts
  // wait for the next RunPendingStarts.
  BeginBatch();
  Guard("scene builder", builder);
  EndBatch();
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // The whole tree is kept, not just the given object: a call on a child moves its root.
  GameObject* r = object->root();
  Scene* s = r->scene_;
  if (!s || s == persistent_.get()) return;
  auto it = std::find_if(s->roots_.begin(), s->roots_.end(), [r](auto& p) { return p.get() == r; });
  if (it == s->roots_.end()) return;
  // Ownership is taken out before the erase, which would otherwise free the tree.
  auto owned = std::move(*it);
  s->roots_.erase(it);
  r->scene_ = persistent_.get();
  persistent_->roots_.push_back(std::move(owned));
}

// ---- systems, notifications ----

int Runtime::AddSystem(Phase phase, std::function<void()> fn) {
  int id = nextSystemId_++;
  systems_.push_back(std::make_unique<SystemEntry>(SystemEntry{id, phase, std::move(fn)}));
  return id;
}

void Runtime::RemoveSystem(int id) {
  // Outside a phase the entry goes at once. During one it is only flagged, since erasing would
  // shift the running loop and could destroy the function being called.
  if (phaseDepth_ == 0) {
    std::erase_if(systems_, [id](const auto& s) { return s->id == id; });
    return;
  }
  for (auto& s : systems_)
    if (s->id == id) {
      s->removed = true;
      systemsRemoved_ = true;
    }
}

void Runtime::SendFocus(bool hasFocus) {
  // Set before the hooks run, so HasFocus already gives the new state inside them.
  focused_ = hasFocus;
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->IsAlive() && c->isActiveAndEnabled())
      Guard("OnApplicationFocus", [c, hasFocus] { c->OnApplicationFocus(hasFocus); });
  }
}

void Runtime::SendPause(bool paused) {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->IsAlive() && c->isActiveAndEnabled())
      Guard("OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
  }
}

void Runtime::Quit() {
  if (quitting_) return;
  // Set first, so a Quit called from a hook returns at once and IsQuitting holds during the hooks.
  // quitRequested_ follows only after the hooks have run. Inactive components are told too.
  quitting_ = true;
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->IsAlive()) Guard("OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
  quitRequested_ = true;
}

void Runtime::AddResetHook(std::function<void()> fn) { resetHooks_.push_back(std::move(fn)); }

// Objects go first, while their hooks can still use scenes and routines, and the shared state is
// cleared after them. Registered scenes, systems and reset hooks are kept.
void Runtime::Reset() {
  for (auto& r : active_->roots_) Destroy(r.get());
  for (auto& r : persistent_->roots_) Destroy(r.get());
  ProcessDestroys();
  for (auto& s : routines_)
    if (!s->done) FinishRoutine(s);
  routines_.clear();
  pendingStarts_.clear();
  // Survivors must lose the flag along with the queue, or a later batch would take them for queued
  // and leave them out.
  for (Component* c : batchQueue_) c->batchQueued_ = false;
  batchQueue_.clear();
  batchDepth_ = 0;
  pendingScene_.clear();
  pendingAsync_.reset();
  activeOwned_ = std::make_unique<Scene>("Untitled");
  active_ = activeOwned_.get();
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
  time_ = TimeState{};
  lastRealClock_ = -1;
  quitRequested_ = quitting_ = false;
  focused_ = true;
  // Goes over a copy, so a hook may add another without disturbing the loop.
  auto hooks = resetHooks_;
  for (auto& h : hooks) Guard("reset hook", h);
}

bool Runtime::SendMessageTo(const std::string& objectName, const std::string& method,
                            const std::string& arg) {
  GameObject* g = GameObject::FindInScenes(objectName);
  // False can mean that no object was found or that SendMessage itself returned false.
  if (!g) return false;
  return g->SendMessage(method, arg);
}

// ---- routines ----

RoutineHandle Runtime::StartRoutine(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  if (!owner || !owner->IsAlive() || !owner->gameObject()->activeInHierarchy()) {
    Console::Error("Routine couldn't be started because its owner '" +
                   (owner ? owner->name() : std::string("none")) + "' is inactive or destroyed");
    return {};
  }
  auto h = routine.Release();
  auto state = h.promise().state;
  state->owner = owner;
  state->ownerToken = owner->Token();
  // Listed before its first run, so StopRoutinesOf can find it if the body disables its owner.
  // Resume then runs the body up to its first wait before the handle is returned.
  routines_.push_back(state);
  Resume(state);
  return RoutineHandle(state);
}

void Runtime::Resume(const std::shared_ptr<RoutineState>& state) {
  if (state->done || !state->handle) return;
  // The old wait is cleared before resuming, because the body sets the next one as it suspends. If
  // it sets none, the routine is due again on the next frame.
  state->wait = WaitKind::None;
  state->predicate = nullptr;
  state->custom.reset();
  state->other.reset();
  // A coroutine can't be destroyed while it is executing. This flag makes StopRoutine and
  // FinishRoutine leave the handle alone until control is back here.
  state->running = true;
  state->handle.resume();
  state->running = false;
  if (state->done) {  // stopped from inside itself
    if (state->handle) {
      state->handle.destroy();
      state->handle = {};
    }
    return;
  }
  if (state->error) {
    // Rethrown only to get at the message; the routine then ends like any other.
    try {
      std::rethrow_exception(state->error);
    } catch (const std::exception& e) {
      Console::Error(std::string(e.what()));
    } catch (...) {
      Console::Error("unknown exception in a routine");
    }
    state->error = nullptr;
    FinishRoutine(state);
    return;
  }
  if (state->stopped || state->handle.done()) FinishRoutine(state);
}

// Ends a routine once. Setting done first makes nested calls return at once, and the child is
// picked up before the links are cleared so that a routine this one owns stops with it.
void Runtime::FinishRoutine(const std::shared_ptr<RoutineState>& state) {
  if (state->done) return;
  state->done = true;
  auto child = state->ownsOther ? state->other : nullptr;
  if (state->handle && !state->running) {
    state->handle.destroy();
    state->handle = {};
  }
  state->predicate = nullptr;
  state->custom.reset();
  state->other.reset();
  if (child && !child->done) StopRoutine(RoutineHandle(child));
}

bool Runtime::WaitReady(const RoutineState& s) const {
  int64_t frame = time_.frameCount;
  // With until at 0 an end-of-frame wait can end on the frame it began; otherwise it needs a later
  // one. The other kinds below always let at least one frame pass.
  if (s.wait == WaitKind::EndOfFrame) return frame > s.startFrame || s.until == 0;
  if (frame <= s.startFrame) return false;
  switch (s.wait) {
    // A little slack so float steps that add up to the wait end it on time.
    case WaitKind::GameSeconds:
      // Fifty steps of 0.02f add up to about 0.99999998, so without the slack a wait until 1 would
      // last one frame longer.
      return time_.gameTime + 1e-6 >= s.until;
    case WaitKind::RealSeconds:
      return time_.realtime + 1e-6 >= s.until;
    case WaitKind::Until:
      // A missing predicate counts as ready, so the routine can't hang on it.
      return !s.predicate || s.predicate();
    case WaitKind::While:
      return !s.predicate || !s.predicate();
    case WaitKind::Custom:
      return !s.custom || !s.custom->KeepWaiting();
    case WaitKind::Other:
      return !s.other || s.other->done;
    default:
      return true;
  }
}

void Runtime::RunRoutines(bool endOfFrame) {
  inEndOfFramePass_ = endOfFrame;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // A shared copy keeps the state alive if the body starts routines and the vector grows.
    auto state = routines_[i];
    if (state->done) continue;
    // When the owner is gone or no longer alive, the routine ends without running again.
    if (!state->ownerToken.lock() || !state->ownerToken.lock()->alive) {
      FinishRoutine(state);
      continue;
    }
    // Step calls this twice a frame, and each pass takes only its own kind of wait.
    if ((state->wait == WaitKind::EndOfFrame) != endOfFrame) continue;
    // Stays false if the condition throws, so the error is logged and the wait is tried again on
    // the next pass.
    bool ready = false;
    Guard("routine wait", [&] { ready = WaitReady(*state); });
    if (ready) Resume(state);
  }
  inEndOfFramePass_ = false;
  std::erase_if(routines_, [](auto& s) { return s->done; });
}

void Runtime::StopRoutine(const RoutineHandle& handle) {
  auto state = handle.State();
  if (!state || state->done) return;
  // A running routine is only flagged, and Resume finishes it at its next suspension. One that is
  // waiting is finished now.
  state->stopped = true;
  if (!state->running) FinishRoutine(state);
}

// Finished entries stay in the list until RunRoutines sweeps them, so stopping routines here
// doesn't shift the indexes of a pass under way.
void Runtime::StopRoutinesOf(Component* owner) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto state = routines_[i];
    if (state->owner == owner && !state->done) StopRoutine(RoutineHandle(state));
  }
}

size_t Runtime::RunningRoutineCount() const {
  size_t n = 0;
  for (auto& s : routines_)
    if (!s->done) ++n;
  return n;
}

}  // namespace engine
