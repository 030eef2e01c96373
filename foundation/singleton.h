#pragma once
// Single-instance bases. Each is generic over its subclass, so every subclass has its own
// registry. Registrations compare raw pointers: a destroyed component reads as none through
// engine::Ref, but its destruction hook must still recognise itself. Every registry is an
// engine::Resettable, so an engine reset (tests) forgets it as a fresh start would.

#include <memory>
#include <mutex>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/resettable.h"
#include "engine/core/runtime.h"
#include "engine/core/type_name.h"

namespace game {

// A component placed in a scene; the newest instance wins.
template <class T>
class SingletonScene : public engine::Component {
 public:
  static T* Instance() { return mInstance.get().Get(); }
  static bool Exists() { return sExists; }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!mInstance) {
      mInstance = self;
      sExists = true;
    } else if (mInstance.get().Get() != self) {
      engine::Destroy(mInstance.get().Get());
      mInstance = self;
    }
  }
  void OnDestroy() override {
    if (mInstance.get().Raw() == static_cast<T*>(this)) {
      sExists = false;
      mInstance.get().Reset();
    }
  }

 private:
  static inline engine::Resettable<engine::Ref<T>> mInstance;
  static inline engine::Resettable<bool> sExists = false;
};

// A component placed in a scene and kept across the scene change; the first instance wins.
template <class T>
class SingletonDontDestoryScene : public engine::Component {
 public:
  static T* Instance() { return mInstance.get().Get(); }
  static bool Exists() { return sExists; }
  bool IsInit() const { return mIsInit; }

 protected:
  void Awake() override {
    if (mInstance) {
      engine::Destroy(gameObject());
      return;
    }
    mInstance = static_cast<T*>(this);
    sExists = true;
    engine::DontDestroyOnLoad(gameObject());
    mIsInit = true;
  }
  void OnDestroy() override {
    if (mInstance.get().Raw() == static_cast<T*>(this)) {
      sExists = false;
      mInstance.get().Reset();
    }
  }

 private:
  static inline engine::Resettable<engine::Ref<T>> mInstance;
  static inline engine::Resettable<bool> sExists = false;
  bool mIsInit = false;
};

namespace detail {

// Shared by the two made-on-first-use bases; keepAcrossScenes tells them apart.
template <class T, bool keepAcrossScenes>
class FirstUseSingleton : public engine::Component {
 public:
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(lockObj());
    if (_instance) return _instance.get().Get();
    if (isQuitting) return nullptr;
    T* found = engine::Runtime::Get().FindObjectOfType<T>();
    if (!found) {
      auto* go = engine::GameObject::Create(engine::TypeName<T>());
      found = go->template AddComponent<T>();
    }
    _instance = found;
    if constexpr (keepAcrossScenes) engine::DontDestroyOnLoad(found->gameObject());
    return found;
  }
  static bool ExitInstance() { return static_cast<bool>(_instance); }

 protected:
  void OnApplicationQuit() override { isQuitting = true; }

 private:
  static std::recursive_mutex& lockObj() {
    static std::recursive_mutex m;
    return m;
  }
  static inline engine::Resettable<engine::Ref<T>> _instance;
  static inline engine::Resettable<bool> isQuitting = false;
};

}  // namespace detail

// A component made on first use and kept for the life of the app.
template <class T>
class SingletonDontDestory : public detail::FirstUseSingleton<T, true> {};

// A component made on first use, belonging to the current scene.
template <class T>
class SingletonLazyScene : public detail::FirstUseSingleton<T, false> {};

// A plain object made on first use; its Init runs once.
template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;
  static T* Instance() {
    if (!instance) {
      instance = std::make_unique<T>();
      static_cast<Singleton<T>*>(instance.get().get())->Init();
    }
    return instance.get().get();
  }

 protected:
  virtual void Init() = 0;

 private:
  static inline engine::Resettable<std::unique_ptr<T>> instance;
};

}  // namespace game
