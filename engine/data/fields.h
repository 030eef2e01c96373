#pragma once

// Named fields of a record, declared once in declaration order:
//
//   struct ExampleSave {
//     int32_t Level = 1;
//     std::vector<int32_t> Found;
//     template <class V> void Fields(V& v) { v("Level", Level); v("Found", Found); }
//   };
//
// Every binder (JSON records, design-table rows, templates, animation curves) walks this one
// list, so a field that is not listed (a private cache) is invisible to all of them. A visitor is
// any callable taking (std::string_view name, Member& member); it sees the member's real type at
// compile time. A derived record lists its base first: `Base::Fields(v);`.
//
// `Fields` is not const, so writers that only read pass a const_cast'ed record; a visitor used
// on a const record must not modify it.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

namespace fields_detail {
struct ProbeVisitor {
  template <class M>
  void operator()(std::string_view, M&) {}
};
}  // namespace fields_detail

// True when T declares `template <class V> void Fields(V& v)`.
template <class T>
concept HasFields = std::is_class_v<T> && requires(T& t, fields_detail::ProbeVisitor& v) {
  t.Fields(v);
};

// Calls f(name, member) for every listed field of `record`, in declaration order.
template <HasFields T, class F>
void ForEachField(T& record, F&& f) {
  record.Fields(f);
}

template <HasFields T, class F>
void ForEachField(const T& record, F&& f) {
  const_cast<T&>(record).Fields(f);
}

// Calls f(member) for the field named exactly `name` (case counts); false when there is none.
// When a name is listed twice the first one wins.
template <HasFields T, class F>
bool VisitField(T& record, std::string_view name, F&& f) {
  bool found = false;
  auto visitor = [&](std::string_view fieldName, auto& member) {
    if (!found && fieldName == name) {
      found = true;
      f(member);
    }
  };
  record.Fields(visitor);
  return found;
}

// The field names of a record, in declaration order.
template <HasFields T>
std::vector<std::string> FieldNames(const T& record) {
  std::vector<std::string> names;
  ForEachField(record, [&](std::string_view name, auto&) { names.emplace_back(name); });
  return names;
}

template <HasFields T>
requires std::default_initializable<T> std::vector<std::string> FieldNames() {
  return FieldNames(T{});
}

template <HasFields T>
bool HasField(const T& record, std::string_view name) {
  return VisitField(const_cast<T&>(record), name, [](auto&) {});
}

// Whether records of type T have a field named `name`: a table keyed by a field the row record
// does not have is detected here before any row is read.
template <HasFields T>
requires std::default_initializable<T>
bool HasField(std::string_view name) { return HasField(T{}, name); }

// The value of field `name` when it exists and has exactly type U (read a row's key field).
template <class U, HasFields T>
std::optional<U> GetFieldAs(const T& record, std::string_view name) {
  std::optional<U> result;
  VisitField(const_cast<T&>(record), name, [&](auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (std::is_same_v<M, U>) result = member;
  });
  return result;
}

// Sets field `name` when it exists and has exactly type U; false otherwise.
template <class U, HasFields T>
bool SetFieldAs(T& record, std::string_view name, U value) {
  bool done = false;
  VisitField(record, name, [&](auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    if constexpr (std::is_same_v<M, U>) {
      member = std::move(value);
      done = true;
    }
  });
  return done;
}

// Enumerations are stored, bound and written as their numbers.
template <class E>
requires std::is_enum_v<E>
constexpr int64_t EnumToNumber(E value) {
  return static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value));
}

// The enumeration value for `number`, or nothing when the number does not fit the underlying
// type (a value that is not one of the named ones is kept, as the game's tables may add some).
template <class E>
requires std::is_enum_v<E>
constexpr std::optional<E> EnumFromNumber(int64_t number) {
  using U = std::underlying_type_t<E>;
  if (!std::in_range<U>(number)) return std::nullopt;
  return static_cast<E>(static_cast<U>(number));
}

// A type-erased handle on one field of one live object, for binders that resolve a field by name
// once and write it many times (an animation curve driving a float, a template filling a
// component). It does not own the object; it must not outlive it.
class FieldRef {
 public:
  FieldRef() = default;

  template <class M>
  FieldRef(std::string_view name, M& member)
      : name_(name), ptr_(&member), type_(&typeid(M)), enumOps_(EnumOpsFor<M>()) {}

  bool IsValid() const { return ptr_ != nullptr; }
  std::string_view Name() const { return name_; }
  const std::type_info& Type() const { return type_ ? *type_ : typeid(void); }

  // The member itself when its type is exactly U, else null.
  template <class U>
  U* As() const {
    return type_ && *type_ == typeid(U) ? static_cast<U*>(ptr_) : nullptr;
  }

  bool IsEnum() const { return enumOps_ != nullptr; }
  std::optional<int64_t> EnumNumber() const {
    if (!enumOps_) return std::nullopt;
    return enumOps_->get(ptr_);
  }
  // False when the field is not an enumeration or the number does not fit it.
  bool SetEnumNumber(int64_t number) const { return enumOps_ && enumOps_->set(ptr_, number); }

 private:
  struct EnumOps {
    int64_t (*get)(const void*);
    bool (*set)(void*, int64_t);
  };

  template <class M>
  static const EnumOps* EnumOpsFor() {
    if constexpr (std::is_enum_v<M>) {
      static constexpr EnumOps ops{
          [](const void* p) { return EnumToNumber(*static_cast<const M*>(p)); },
          [](void* p, int64_t n) {
            auto v = EnumFromNumber<M>(n);
            if (v) *static_cast<M*>(p) = *v;
            return v.has_value();
          }};
      return &ops;
    } else {
      return nullptr;
    }
  }

  std::string_view name_;  // the literal given in Fields, which lives as long as the program
  void* ptr_ = nullptr;
  const std::type_info* type_ = nullptr;
  const EnumOps* enumOps_ = nullptr;
};

// A handle on field `name` of `record`, or nothing when it has no such field.
template <HasFields T>
std::optional<FieldRef> FindField(T& record, std::string_view name) {
  std::optional<FieldRef> found;
  auto visitor = [&](std::string_view fieldName, auto& member) {
    if (!found && fieldName == name) found.emplace(fieldName, member);
  };
  record.Fields(visitor);
  return found;
}

// Handles on every field of `record`, in declaration order.
template <HasFields T>
std::vector<FieldRef> AllFields(T& record) {
  std::vector<FieldRef> refs;
  ForEachField(record,
               [&](std::string_view name, auto& member) { refs.emplace_back(name, member); });
  return refs;
}

}  // namespace engine
