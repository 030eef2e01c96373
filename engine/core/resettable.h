#pragma once
// Static state that Runtime::Reset gives back its first value: singleton registries, caches,
// flags and callback slots set while the game runs. The holder registers its reset with the
// runtime the first time it is used, so no module has to remember a reset hook, and every test
// starts from the state a fresh start of the app has.
//
//   static inline engine::Resettable<int32_t> mLevel = -1;
//   mLevel = 3;              // assigns
//   int32_t level = mLevel;  // reads
//   mCountry->empty();       // members of the value (or *mCountry, mCountry.get())
//
// A holder of a pointer-like value (shared_ptr, engine::Ref) or a callback reads like it:
// `if (host) host->Call(...)`, `*host`, `if (slot) slot()`; the held pointer itself is `.get()`.
//
// The first value is kept and copied back on reset; a type that cannot be copied (a unique_ptr)
// resets to a value-made T. Only for objects of static storage: the reset refers to the holder
// for the life of the program.

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class Resettable;

namespace resettable_detail {
// Runtime::AddResetHook, kept out of this header so that holders stay light to include.
void AddResetHook(std::function<void()> hook);
struct NoFirst {};

template <class U>
struct IsHolder : std::false_type {};
template <class U>
struct IsHolder<Resettable<U>> : std::true_type {};
// A value a holder of T can start from or take, other than another holder.
template <class U, class T>
concept ValueFor = !IsHolder<std::remove_cvref_t<U>>::value && std::is_constructible_v<T, U>;
template <class U, class T>
concept AssignableTo = !IsHolder<std::remove_cvref_t<U>>::value && std::is_assignable_v<T&, U>;
// Pointers, references and callbacks test as true or false.
template <class T>
concept Testable = std::is_class_v<T> && std::is_constructible_v<bool, T&>;
}  // namespace resettable_detail

template <class T>
class Resettable {
  static constexpr bool kKeepsFirst = std::is_copy_constructible_v<T>;

 public:
  Resettable() = default;
  // Starts from `first`, which a reset brings back.
  template <resettable_detail::ValueFor<T> U>
  Resettable(U&& first) : value_(first), first_(MakeFirst(std::forward<U>(first))) {}
  Resettable(const Resettable&) = delete;
  Resettable& operator=(const Resettable&) = delete;

  // The value; the first use registers the reset.
  T& get() {
    if (!registered_) Register();
    return value_;
  }
  operator T&() { return get(); }
  template <resettable_detail::AssignableTo<T> U>
  Resettable& operator=(U&& value) {
    get() = std::forward<U>(value);
    return *this;
  }

  // Read like the value: what it points to, its members, a test, a call.
  decltype(auto) operator*() {
    if constexpr (requires(T & t) { *t; })
      return *get();
    else
      return get();
  }
  auto operator->() {
    if constexpr (requires(T & t) { t.operator->(); })
      return get().operator->();
    else
      return &get();
  }
  explicit operator bool() requires resettable_detail::Testable<T> {
    return static_cast<bool>(get());
  }
  template <class... A>
  requires std::is_invocable_v<T&, A...>
  decltype(auto) operator()(A&&... args) { return get()(std::forward<A>(args)...); }

  // Reading through a const holder changes nothing, so it needs no reset.
  const T& get() const { return value_; }
  operator const T&() const { return value_; }

 private:
  using First = std::conditional_t<kKeepsFirst, T, resettable_detail::NoFirst>;

  template <class U>
  static First MakeFirst(U&& first) {
    if constexpr (kKeepsFirst)
      return First(std::forward<U>(first));
    else
      return First{};
  }

  void Register() {
    registered_ = true;
    resettable_detail::AddResetHook([this] {
      if constexpr (kKeepsFirst)
        value_ = first_;
      else
        value_ = T{};
    });
  }

  T value_{};
  [[no_unique_address]] First first_{};
  bool registered_ = false;
};

}  // namespace engine
