#pragma once
// Value names of an enumeration from one list. An enumeration with names ends with the marker
// `kCount` (one past its last value); its EnumNames specialisation gives its first value and
// the names in value order, and kNamesMatch checks the list against the marker when the header
// compiles, so a value added without its name does not build.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace game {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::Names;
};

template <NamedEnum E>
inline constexpr bool kNamesMatch = std::size(EnumNames<E>::Names) ==
                                    static_cast<size_t>(static_cast<int64_t>(E::kCount) -
                                                        static_cast<int64_t>(EnumNames<E>::First));

// The value's name as declared; empty for a value outside the enumeration.
template <NamedEnum E>
constexpr std::string_view ToString(E value) {
  static_assert(kNamesMatch<E>, "an enumeration and its name list differ");
  const int64_t i = static_cast<int64_t>(value) - static_cast<int64_t>(EnumNames<E>::First);
  if (i < 0 || i >= static_cast<int64_t>(std::size(EnumNames<E>::Names))) return {};
  return EnumNames<E>::Names[i];
}

}  // namespace game
