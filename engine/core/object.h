#pragma once
// Base of scene objects and components, and the weak reference that reads as none once
// its target is destroyed.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "engine/core/object_pool.h"

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  // Scene objects and components come from the engine's pools (object_pool.h).
  static void* operator new(std::size_t size) { return object_pool::Allocate(size); }
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void* p, std::size_t size) { object_pool::Free(p, size); }

  Object() : token_(std::make_shared<LifeToken>()) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment Destroy is called, though the memory lives to the end of the frame.
  bool IsAlive() const { return alive_; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  uint64_t InstanceId() const { return reinterpret_cast<uint64_t>(this); }

 private:
  friend class Runtime;
  void MarkDead() {
    alive_ = false;
    token_->alive = false;
  }
  std::shared_ptr<LifeToken> token_;
  bool alive_ = true;  // the token's flag, kept here too so frame loops need not follow it
};

// A weak reference to a scene object or component. Tests false, and gives nullptr,
// once the target has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), token_(p ? p->Token() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.Raw()), token_(o.RawToken()) {}

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }

  // Two references are equal when they name the same live target, or both read as none.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* p) const { return Get() == p; }

  void Reset() {
    ptr_ = nullptr;
    token_.reset();
  }

  // For conversions between reference types only.
  T* Raw() const { return ptr_; }
  const std::shared_ptr<LifeToken>& RawToken() const { return token_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

// dynamic_cast through a reference, keeping the liveness token.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
  return Ref<T>(dynamic_cast<T*>(r.Get()));
}

}  // namespace engine
