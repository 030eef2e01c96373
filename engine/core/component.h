#pragma once
// Components: the behaviour attached to scene objects, with the engine's lifecycle hooks.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  // Enabled flag of the component itself (a disabled component gets no updates).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabled_ && objectActive_ && IsAlive(); }

  // Routines owned by this component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Named messages (clip events, native answers) reach the handlers registered here.
  using MessageHandler = std::function<void(const std::string&)>;
  void RegisterMessage(const std::string& method, MessageHandler handler);
  bool HandleMessage(const std::string& method, const std::string& arg);

  // Convenience lookups on the owning object.
  template <class T>
  T* GetComponent() const;

  // The class name as text, without namespace.
  virtual std::string TypeNameText() const;

  bool awakened() const { return awakened_; }
  bool started() const { return started_; }

 protected:
  Component() = default;

  // Hooks, in the order the engine may call them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Runtime;
  friend class Transform;

  // The flags the frame loops read come first, beside the object's own liveness flag.
  bool enabled_ = true;
  bool objectActive_ = false;  // the object's activeInHierarchy, mirrored for the frame loops
  bool started_ = false;
  uint8_t frameHooks_ = 0;  // which per-frame hooks its class overrides (Runtime's bits)
  bool awakened_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  bool batchQueued_ = false;  // waiting in the open creation batch
  bool freeing_ = false;      // its memory goes in this destroy pass
  GameObject* gameObject_ = nullptr;
  uint64_t creationIndex_ = 0;
  std::vector<std::pair<std::string, MessageHandler>> messages_;
};

}  // namespace engine
