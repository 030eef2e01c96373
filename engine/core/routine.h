#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Blink() { while (true) { co_await engine::WaitForSeconds(0.5f); Toggle(); } }
//   auto handle = StartRoutine(Blink());
//
// A routine runs its first step at once inside StartRoutine. No wait ever completes in the
// frame in which it began, even a wait of 0 s. Deactivating or destroying the owner ends
// its routines; a handle stops one.
//
// An engine operation that finishes on a later frame (an HTTP request, a bundle being opened)
// is awaited as it is, and the wait hands it back once it is done:
//   auto request = co_await engine::HttpRequest::Get(url, 10);
//   if (request->isNetworkError()) ...
// The routine keeps the operation alive while it waits; an empty one is no wait.
//
// GCC 12 releases the by-value captures of a lambda written inside a co_await expression twice
// (a shared_ptr captured so is freed while still held). Name such a lambda first:
//   auto ready = [op] { return op->isDone; };
//   co_await engine::WaitUntil(ready);
// or capture a plain pointer to something the routine's owner keeps alive.

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

// A wait whose end is decided by its own test, checked once a frame.
class CustomWait {
 public:
  virtual ~CustomWait() = default;
  virtual bool KeepWaiting() = 0;
};

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
};
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
};
struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
};

// Something that finishes on a later frame and says so through isDone().
template <class Op>
concept Operation = requires(const Op& op) {
  { op.isDone() } -> std::convertible_to<bool>;
};

// Handle of a started routine; empty (none) when nothing was started.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  explicit operator bool() const { return state_ != nullptr; }
  bool operator==(const RoutineHandle& o) const { return state_ == o.state_; }
  const std::shared_ptr<RoutineState>& State() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    promise_type* promise;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) noexcept {}
    void await_resume() const noexcept {}
  };

  template <class Op>
  struct OperationAwaiter {
    std::shared_ptr<Op> op;  // held here, in the routine's frame, until the wait ends
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) noexcept {}
    std::shared_ptr<Op> await_resume() noexcept { return std::move(op); }
  };

  struct promise_type {
    std::shared_ptr<RoutineState> state;
    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(WaitForNextFrame w);
    WaitAwaiter await_transform(WaitForEndOfFrame w);
    WaitAwaiter await_transform(WaitForFixedUpdate w);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    WaitAwaiter await_transform(std::shared_ptr<CustomWait> w);
    // Starts the inner routine on the same owner and waits for it to end.
    WaitAwaiter await_transform(Routine inner);
    // Waits for an already started routine to end.
    WaitAwaiter await_transform(RoutineHandle other);
    // Waits until the operation is done and hands it back.
    template <Operation Op>
    OperationAwaiter<Op> await_transform(std::shared_ptr<Op> op) {
      if (!op) return {nullptr, true};
      const Op* raw = op.get();  // alive while the awaiter holds it
      await_transform(WaitUntil([raw] { return static_cast<bool>(raw->isDone()); }));
      return {std::move(op), false};
    }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

enum class WaitKind : int32_t {
  None,
  GameSeconds,
  RealSeconds,
  NextFrame,
  EndOfFrame,
  FixedUpdate,
  Until,
  While,
  Custom,
  Other,
};

struct RoutineState {
  std::coroutine_handle<> handle;
  Component* owner = nullptr;
  std::weak_ptr<struct LifeToken> ownerToken;
  WaitKind wait = WaitKind::None;
  double until = 0;
  int64_t startFrame = 0;
  std::function<bool()> predicate;
  std::shared_ptr<CustomWait> custom;
  std::shared_ptr<RoutineState> other;
  bool ownsOther = false;  // a nested routine stops with the one waiting for it
  bool running = false;
  bool done = false;
  bool stopped = false;
  std::exception_ptr error;
};

}  // namespace engine
