#pragma once
// Composite formatting with numbered placeholders, in the invariant culture:
//   "{0}", "{1,5}" (right-aligned in 5), "{1,-5}" (left-aligned), "{0:F2}", "{0,8:N0}";
//   "{{" and "}}" are literal braces.
// Format items for numbers: D[n], X[n]/x[n] (integers only), F[n], N[n], E[n], P[n], G[n], R,
// and custom patterns of '0', '#', '.', ',', '%', quoted literals and up to three ';' sections.
// Rounding: F, N, E, P and G round the exact binary value half away from zero; custom patterns
// first take 15 significant digits (7 for a float), then round half away from zero.
// Without an item a float or double prints its shortest round-trip form ("21.6" for 21.6f).
// Text and bool ("True"/"False") arguments ignore the format item.
// Patterns may come from content: a bad pattern is a reported failure, never undefined behaviour.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class FormatArg {
 public:
  enum class Kind { Signed, Unsigned, Float, Double, Bool, Text };

  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
           !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>) FormatArg(T value)
      : bits_(static_cast<int>(sizeof(T) * 8)) {
    if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      i_ = value;
    } else {
      kind_ = Kind::Unsigned;
      u_ = value;
    }
  }
  // Enumerations format as their underlying number.
  template <class E>
  requires std::is_enum_v<E> FormatArg(E value)
      : FormatArg(static_cast<std::underlying_type_t<E>>(value)) {}
  FormatArg(bool value) : kind_(Kind::Bool), b_(value) {}
  FormatArg(float value) : kind_(Kind::Float), f_(value) {}
  FormatArg(double value) : kind_(Kind::Double), d_(value) {}
  FormatArg(char value) : kind_(Kind::Text), text_(&textChar_, 1), textChar_(value) {}
  FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
  FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
  FormatArg(const FormatArg& other);
  FormatArg& operator=(const FormatArg&) = delete;

  Kind kind() const { return kind_; }
  int bits() const { return bits_; }
  int64_t signedValue() const { return i_; }
  uint64_t unsignedValue() const { return u_; }
  float floatValue() const { return f_; }
  double doubleValue() const { return d_; }
  bool boolValue() const { return b_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_ = Kind::Signed;
  int bits_ = 64;
  union {
    int64_t i_ = 0;
    uint64_t u_;
    float f_;
    double d_;
    bool b_;
  };
  std::string_view text_;
  char textChar_ = 0;
};

// The composite form; none when a placeholder is beyond the arguments, a brace is unmatched or
// a format item is invalid for its argument.
std::optional<std::string> TryFormatArgs(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::optional<std::string> TryFormat(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return TryFormatArgs(pattern, {});
  } else {
    const FormatArg list[] = {FormatArg(args)...};
    return TryFormatArgs(pattern, list);
  }
}

// As TryFormatArgs, into `out`, whose storage is reused (a text that changes every second
// need not allocate); false on a bad pattern.
bool TryFormatArgsInto(std::string& out, std::string_view pattern,
                       std::span<const FormatArg> args);

// As Format, into `out`.
template <class... Args>
void FormatInto(std::string& out, std::string_view pattern, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};  // never empty
  if (!TryFormatArgsInto(out, pattern, std::span<const FormatArg>(list, sizeof...(Args))))
    out.assign(pattern);
}

// As TryFormat, but a failure gives the pattern itself, unformatted.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  auto r = TryFormat(pattern, args...);
  return r ? std::move(*r) : std::string(pattern);
}

// One value with one format item (the text after ':' in a placeholder); an empty item is the
// default form.
std::optional<std::string> TryFormatValue(const FormatArg& value, std::string_view item);
// The default form of one value ("{0}").
std::string ToInvariantString(const FormatArg& value);

}  // namespace engine
