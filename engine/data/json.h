#pragma once

// JSON records: plain structs with a field list (fields.h) to compact JSON text and back.
//
// Writing: no whitespace; members in declaration order; floats in their shortest round-trip
// form (21.6f is 21.6; a whole float keeps ".0"); enumerations as numbers; maps as objects
// whose member names are the keys as text (integers in decimal, dates in ISO form); invalid
// UTF-8 in a text is written as U+FFFD, so writing never fails.
//
// What writes as null:
//   std::optional<T>, std::unique_ptr<T>, std::shared_ptr<T> when empty. An "absent list" is a
//   std::optional<std::vector<T>>, an "absent record" a std::optional<R> (or a pointer); a plain
//   std::vector always writes as an array and a plain record member always as an object.
//   A non-finite float writes as null too (JSON has no NaN) and reads back as NaN.
//
// Maps: engine::OrderedMap keeps insertion order and is the map to use in records; std::map is
//   accepted and writes in key order. Key kinds: text, integers, enumerations (as numbers) and
//   any type with `std::string ToIsoString() const` and `static std::optional<K> ParseIso(sv)`.
//
// Reading: into a default-made record, so members absent from the text keep the constructor's
//   values; unknown members are ignored; member order does not matter. A list or map member is
//   replaced, never appended to. null reads as empty into a list, map, optional or pointer,
//   as "" into a text, and leaves a plain record member unchanged. An integer into a float and a
//   whole float into an integer are accepted; every other mismatch, an integer out of the
//   field's range, a text that does not parse, a text over the size limit or nested deeper than
//   the depth limit throws JsonError with a message naming the member path.
//
// Other kinds plug in by specialising engine::JsonCodec<T> (see below).

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/data/fields.h"
#include "engine/data/ordered_map.h"

namespace engine {

using JsonValue = nlohmann::ordered_json;

// The one error a JSON read raises; what() is the message the game logs.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Limits for text that comes from outside (downloads, stored files).
struct JsonReadLimits {
  size_t maxBytes = 16u << 20;
  int maxDepth = 200;
};

// Specialise to give a type its own JSON form:
//   template <> struct JsonCodec<Foo> {
//     static void Write(JsonWriter& w, const Foo& v);
//     static void Read(const JsonValue& j, Foo& v, const JsonPath& path);  // throw via path.Fail
//   };
template <class T>
struct JsonCodec;

// Where a read is, for error messages: "SaleList[2].Name".
class JsonPath {
 public:
  JsonPath() = default;
  JsonPath Member(std::string_view name) const { return JsonPath(this, name, 0, false); }
  JsonPath Index(size_t index) const { return JsonPath(this, {}, index, true); }
  std::string ToString() const;
  [[noreturn]] void Fail(const std::string& what) const;
  // "expected <expected> at '<path>', found <kind of j>"
  [[noreturn]] void Mismatch(std::string_view expected, const JsonValue& j) const;

 private:
  JsonPath(const JsonPath* parent, std::string_view key, size_t index, bool isIndex)
      : parent_(parent), key_(key), index_(index), isIndex_(isIndex) {}
  const JsonPath* parent_ = nullptr;
  std::string_view key_;
  size_t index_ = 0;
  bool isIndex_ = false;
};

class JsonWriter {
 public:
  // Primitive values
  void Null() { out_ += "null"; }
  void Bool(bool v) { out_ += v ? "true" : "false"; }
  void Int(int64_t v);
  void UInt(uint64_t v);
  void Float(float v);
  void Double(double v);
  void String(std::string_view v);
  void Raw(std::string_view jsonText) { out_ += jsonText; }

  // Containers: call Comma() before every element or member but the first.
  void BeginObject() { out_ += '{'; }
  void EndObject() { out_ += '}'; }
  void BeginArray() { out_ += '['; }
  void EndArray() { out_ += ']'; }
  void Key(std::string_view name) {
    String(name);
    out_ += ':';
  }
  void Comma() { out_ += ','; }

  template <class T>
  void Value(const T& v);

  std::string& Text() { return out_; }

 private:
  std::string out_;
};

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsPointer : std::false_type {};
template <class T>
struct IsPointer<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsPointer<std::shared_ptr<T>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<OrderedMap<K, V>> : std::true_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
concept HasCodec = requires {
  sizeof(JsonCodec<T>);
};

template <class T>
concept IsoForm = requires(const T& t, std::string_view s) {
  { t.ToIsoString() } -> std::convertible_to<std::string>;
  { T::ParseIso(s) } -> std::same_as<std::optional<T>>;
};

template <class T>
concept TextLike = std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>;

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>;

const char* KindName(const JsonValue& j);
void CheckLimits(std::string_view text, const JsonReadLimits& limits);
JsonValue Parse(std::string_view text, const JsonReadLimits& limits);
int64_t ReadInt64(const JsonValue& j, const JsonPath& path, int64_t lo, int64_t hi,
                  std::string_view typeName);
uint64_t ReadUInt64(const JsonValue& j, const JsonPath& path, uint64_t hi,
                    std::string_view typeName);
std::optional<int64_t> ParseKeyInt(std::string_view text);

template <class T>
constexpr std::string_view IntName() {
  if constexpr (std::is_same_v<T, int8_t>)
    return "int8";
  else if constexpr (std::is_same_v<T, uint8_t>)
    return "uint8";
  else if constexpr (std::is_same_v<T, int16_t>)
    return "int16";
  else if constexpr (std::is_same_v<T, uint16_t>)
    return "uint16";
  else if constexpr (std::is_same_v<T, int32_t>)
    return "int32";
  else if constexpr (std::is_same_v<T, uint32_t>)
    return "uint32";
  else if constexpr (std::is_signed_v<T>)
    return "int64";
  else
    return "uint64";
}

template <class K>
std::string KeyText(const K& key) {
  if constexpr (TextLike<K>) {
    return std::string(key);
  } else if constexpr (std::is_enum_v<K>) {
    return std::to_string(EnumToNumber(key));
  } else if constexpr (Integer<K>) {
    return std::to_string(key);
  } else if constexpr (IsoForm<K>) {
    return key.ToIsoString();
  } else {
    static_assert(sizeof(K) == 0, "unsupported JSON map key type");
  }
}

template <class K>
K KeyFromText(const std::string& text, const JsonPath& path) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else if constexpr (std::is_enum_v<K> || Integer<K>) {
    auto n = ParseKeyInt(text);
    if constexpr (std::is_enum_v<K>) {
      if (n) {
        if (auto e = EnumFromNumber<K>(*n)) return *e;
      }
    } else {
      if (n && std::in_range<K>(*n)) return static_cast<K>(*n);
    }
    path.Fail("map key \"" + text + "\" is not a valid " +
              std::string(std::is_enum_v<K> ? "enumeration number" : IntName<K>()));
  } else if constexpr (IsoForm<K>) {
    auto v = K::ParseIso(text);
    if (!v) path.Fail("map key \"" + text + "\" is not an ISO date-time");
    return *v;
  } else {
    static_assert(sizeof(K) == 0, "unsupported JSON map key type");
  }
}

template <class T>
void Read(const JsonValue& j, T& out, const JsonPath& path);

template <class T>
void Write(JsonWriter& w, const T& v) {
  if constexpr (HasCodec<T>) {
    JsonCodec<T>::Write(w, v);
  } else if constexpr (std::is_same_v<T, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_enum_v<T>) {
    w.Int(EnumToNumber(v));
  } else if constexpr (Integer<T>) {
    if constexpr (std::is_signed_v<T>)
      w.Int(v);
    else
      w.UInt(v);
  } else if constexpr (std::is_same_v<T, float>) {
    w.Float(v);
  } else if constexpr (std::is_same_v<T, double>) {
    w.Double(v);
  } else if constexpr (TextLike<T>) {
    w.String(v);
  } else if constexpr (std::is_same_v<T, const char*>) {
    w.String(v ? std::string_view(v) : std::string_view());
  } else if constexpr (IsOptional<T>::value || IsPointer<T>::value) {
    if (v)
      Write(w, *v);
    else
      w.Null();
  } else if constexpr (IsVector<T>::value) {
    w.BeginArray();
    bool first = true;
    for (const auto& e : v) {
      if (!first) w.Comma();
      first = false;
      Write(w, static_cast<const typename T::value_type&>(e));
    }
    w.EndArray();
  } else if constexpr (IsMap<T>::value) {
    w.BeginObject();
    bool first = true;
    for (const auto& [key, value] : v) {
      if (!first) w.Comma();
      first = false;
      w.Key(KeyText(key));
      Write(w, value);
    }
    w.EndObject();
  } else if constexpr (std::is_same_v<T, JsonValue> || std::is_same_v<T, nlohmann::json>) {
    w.Raw(v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } else if constexpr (IsoForm<T>) {
    w.String(v.ToIsoString());
  } else if constexpr (HasFields<T>) {
    w.BeginObject();
    bool first = true;
    ForEachField(v, [&](std::string_view name, const auto& member) {
      if (!first) w.Comma();
      first = false;
      w.Key(name);
      Write(w, member);
    });
    w.EndObject();
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON form: add Fields or a JsonCodec");
  }
}

template <class T>
void Read(const JsonValue& j, T& out, const JsonPath& path) {
  if constexpr (HasCodec<T>) {
    JsonCodec<T>::Read(j, out, path);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) path.Mismatch("boolean", j);
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    U n{};
    Read(j, n, path);
    out = static_cast<T>(n);
  } else if constexpr (Integer<T>) {
    if constexpr (std::is_signed_v<T>) {
      out = static_cast<T>(ReadInt64(j, path, std::numeric_limits<T>::min(),
                                     std::numeric_limits<T>::max(), IntName<T>()));
    } else {
      out = static_cast<T>(ReadUInt64(j, path, std::numeric_limits<T>::max(), IntName<T>()));
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_null()) {
      out = std::numeric_limits<T>::quiet_NaN();
    } else if (j.is_number()) {
      double d = j.get<double>();
      // Halfway between the largest float and 2^128: anything below rounds to a finite float.
      if (std::is_same_v<T, float> && std::fabs(d) >= 3.4028235677973366e38)
        path.Fail("number " + j.dump() + " is out of range for a float");
      out = static_cast<T>(d);
    } else {
      path.Mismatch("number", j);
    }
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null())
      out.clear();
    else if (j.is_string())
      out = j.get_ref<const std::string&>();
    else
      path.Mismatch("string", j);
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
    } else {
      if (!out) out.emplace();
      Read(j, *out, path);
    }
  } else if constexpr (IsPointer<T>::value) {
    using E = typename T::element_type;
    if (j.is_null()) {
      out.reset();
    } else {
      if (!out) out = T(new E());
      Read(j, *out, path);
    }
  } else if constexpr (IsVector<T>::value) {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_array()) path.Mismatch("array", j);
    out.reserve(j.size());
    size_t i = 0;
    for (const auto& e : j) {
      typename T::value_type item{};
      Read(e, item, path.Index(i++));
      out.push_back(std::move(item));
    }
  } else if constexpr (IsMap<T>::value) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    out.clear();
    if (j.is_null()) return;
    if (!j.is_object()) path.Mismatch("object", j);
    for (const auto& [keyText, value] : j.items()) {
      const std::string& name = keyText;
      JsonPath at = path.Member(name);
      K key = KeyFromText<K>(name, at);
      V item{};
      Read(value, item, at);
      out.insert_or_assign(std::move(key), std::move(item));
    }
  } else if constexpr (std::is_same_v<T, JsonValue>) {
    out = j;
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = nlohmann::json::parse(j.dump());
  } else if constexpr (IsoForm<T>) {
    if (!j.is_string()) path.Mismatch("date-time text", j);
    auto v = T::ParseIso(j.get_ref<const std::string&>());
    if (!v) path.Fail("\"" + j.get<std::string>() + "\" is not an ISO date-time");
    out = *v;
  } else if constexpr (HasFields<T>) {
    if (j.is_null()) return;
    if (!j.is_object()) path.Mismatch("object", j);
    ForEachField(out, [&](std::string_view name, auto& member) {
      auto it = j.find(name);
      if (it != j.end()) Read(*it, member, path.Member(name));
    });
  } else {
    static_assert(sizeof(T) == 0, "type has no JSON form: add Fields or a JsonCodec");
  }
}

}  // namespace json_detail

template <class T>
void JsonWriter::Value(const T& v) {
  json_detail::Write(*this, v);
}

// The compact JSON text of `value`.
template <class T>
std::string WriteJson(const T& value) {
  JsonWriter w;
  json_detail::Write(w, value);
  return std::move(w.Text());
}

// Reads `text` over `out` (which keeps whatever members the text does not name).
template <class T>
void ReadJsonInto(std::string_view text, T& out, const JsonReadLimits& limits = {}) {
  JsonValue j = json_detail::Parse(text, limits);
  json_detail::Read(j, out, JsonPath());
}

// A new T read from `text`; nothing when the text is the JSON null.
template <class T>
requires std::default_initializable<T> std::optional<T> ReadJson(
    std::string_view text, const JsonReadLimits& limits = {}) {
  JsonValue j = json_detail::Parse(text, limits);
  if (j.is_null()) return std::nullopt;
  std::optional<T> out(std::in_place);
  json_detail::Read(j, *out, JsonPath());
  return out;
}

// A parsed document for binders that walk it themselves (templates); same limits and errors.
inline JsonValue ParseJson(std::string_view text, const JsonReadLimits& limits = {}) {
  return json_detail::Parse(text, limits);
}

// Reads one parsed value over `out`, for binders that hold a JsonValue.
template <class T>
void ReadJsonValue(const JsonValue& j, T& out, const JsonPath& path = JsonPath()) {
  json_detail::Read(j, out, path);
}

}  // namespace engine
