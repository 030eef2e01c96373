#pragma once
// Value names of an enumeration from one list. An enumeration with names ends with the marker
// `kCount` (one past its last value) and has, beside it, a NamesOf overload giving its first
// value and the names in value order:
//   constexpr auto NamesOf(ToolType) { return NameList<ToolType::None>("None", "Magnifier"); }
// The list's length is checked against the marker when the header compiles, so a value added
// without its name does not build.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace game {

template <class E, size_t N>
struct EnumNameList {
  E first;
  std::array<std::string_view, N> names;
};

template <auto First, class... Names>
consteval auto NameList(Names... names) {
  using E = decltype(First);
  static_assert(sizeof...(Names) == static_cast<size_t>(static_cast<int64_t>(E::kCount) -
                                                        static_cast<int64_t>(First)),
                "an enumeration and its name list differ");
  return EnumNameList<E, sizeof...(Names)>{First, {std::string_view(names)...}};
}

template <class E>
concept NamedEnum = requires(E e) { NamesOf(e); };

// The value's name as declared; empty for a value outside the enumeration.
template <NamedEnum E>
constexpr std::string_view ToString(E value) {
  constexpr auto list = NamesOf(E{});
  const int64_t i = static_cast<int64_t>(value) - static_cast<int64_t>(list.first);
  if (i < 0 || i >= static_cast<int64_t>(list.names.size())) return {};
  return list.names[static_cast<size_t>(i)];
}

}  // namespace game
