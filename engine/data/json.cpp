/*
 * Writes values as JSON text and reads JSON text back into range-checked integers. On the way in,
 * Parse checks size and depth before the nlohmann parser builds a tree, and the integer readers
 * then convert single nodes within bounds given by the caller. Their failures go through JsonPath,
 * which adds the location and throws JsonError. On the way out, the JsonWriter methods append to
 * one shared buffer, out_.
 */
#include "engine/data/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace engine {

// Parent links run from leaf to root, so the nodes are collected first and then printed in
// reverse. The node without a parent is the root and adds nothing. Key "items", index 2 and key
// "id" give "items[2].id".
std::string JsonPath::ToString() const {
  std::vector<const JsonPath*> chain;
  for (const JsonPath* p = this; p && p->parent_; p = p->parent_) chain.push_back(p);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const JsonPath* p = *it;
    if (p->isIndex_) {
      out += '[';
      out += std::to_string(p->index_);
      out += ']';
    } else {
      // No dot comes before the first key, nor before an index.
      if (!out.empty()) out += '.';
      out += p->key_;
    }
  }
  return out;
}

// Always throws. The readers below rely on this: they go on to convert the value right after a
// failed check.
void JsonPath::Fail(const std::string& what) const {
  std::string path = ToString();
  throw JsonError(path.empty() ? what : what + " at '" + path + "'");
}

// Always throws too, so the readers can end with it instead of a return. A message reads like
// "expected int at 'a.b', found string".
void JsonPath::Mismatch(std::string_view expected, const JsonValue& j) const {
  std::string path = ToString();
  std::string msg = "expected " + std::string(expected);
  if (!path.empty()) msg += " at '" + path + "'";
  msg += ", found ";
  msg += json_detail::KindName(j);
  throw JsonError(msg);
}

void JsonWriter::Int(int64_t v) {
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run out
  // of room and its error code is not checked. No terminator is written; r.ptr marks the end.
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof(buf), v);
  out_.append(buf, r.ptr);
}

void JsonWriter::UInt(uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof(buf), v);
  out_.append(buf, r.ptr);
}

namespace {

// A whole number keeps ".0" so that the text still reads as a float.
void AppendShortest(std::string& out, const char* begin, const char* end) {
  out.append(begin, end);
  // 3 becomes "3.0", while "0.5" and "1e+20" already read as floats and stay as they are.
  if (std::none_of(begin, end, [](char c) { return c == '.' || c == 'e'; })) out += ".0";
}

}  // namespace

// JSON has no form for NaN or infinity, so they become null. Converting as a float keeps the text
// short: 0.1f gives "0.1", where widening to double first would give "0.10000000149011612".
void JsonWriter::Float(float v) {
  if (!std::isfinite(v)) return Null();
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof(buf), v);
  AppendShortest(out_, buf, r.ptr);
}

void JsonWriter::Double(double v) {
  if (!std::isfinite(v)) return Null();
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof(buf), v);
  AppendShortest(out_, buf, r.ptr);
}

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  size_t n = s.size() - i;
  auto cont = [&](size_t k) { return (byte(i + k) & 0xC0) == 0x80; };
  if (c < 0x80) return 1;
  // Lead bytes C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) return n >= 2 && cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (n < 3 || !cont(1) || !cont(2)) return 0;
    unsigned char c1 = byte(i + 1);
    if (c == 0xE0 && c1 < 0xA0) return 0;  // overlong
    if (c == 0xED && c1 > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (n < 4 || !cont(1) || !cont(2) || !cont(3)) return 0;
    unsigned char c1 = byte(i + 1);
    // F0 followed by less than 90 is overlong; F4 followed by more than 8F lies beyond U+10FFFF.
    if (c == 0xF0 && c1 < 0x90) return 0;
    if (c == 0xF4 && c1 > 0x8F) return 0;
    return 4;
  }
  return 0;
}

}  // namespace

// The output is valid UTF-8 whatever the input holds: good sequences are copied whole and bad
// bytes are replaced.
void JsonWriter::String(std::string_view v) {
  static const char* hex = "0123456789abcdef";
  out_ += '"';
  size_t i = 0;
  while (i < v.size()) {
    unsigned char c = static_cast<unsigned char>(v[i]);
    if (c >= 0x80) {
      size_t len = Utf8SequenceLength(v, i);
      if (len == 0) {
        // This is U+FFFD. Only one byte is skipped, so a valid character right after a broken lead
        // byte survives: E2 then 'A' gives the replacement and 'A'.
        out_ += "\xEF\xBF\xBD";
        ++i;
      } else {
        out_.append(v.data() + i, len);
        i += len;
      }
      continue;
    }
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += hex[c >> 4];
          out_ += hex[c & 15];
        } else {
          out_ += static_cast<char>(c);
        }
    }
    ++i;
  }
  out_ += '"';
}

namespace json_detail {

const char* KindName(const JsonValue& j) {
  switch (j.type()) {
    case JsonValue::value_t::null:
      return "null";
    case JsonValue::value_t::boolean:
      return "boolean";
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
      return "integer";
    case JsonValue::value_t::number_float:
      return "number";
    case JsonValue::value_t::string:
      return "string";
    case JsonValue::value_t::array:
      return "array";
    case JsonValue::value_t::object:
      return "object";
    default:
      return "value";
  }
}

// The nesting depth is checked on the raw text before parsing, so a hostile text never makes
// the parser or the reader build (or later destroy) a deep tree.
void CheckLimits(std::string_view text, const JsonReadLimits& limits) {
  if (text.size() > limits.maxBytes)
    throw JsonError("JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
                    std::to_string(limits.maxBytes));
  // Only brackets outside strings count: [[1]] reaches depth 2, while ["[["] stays at 1.
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limits.maxDepth)
        throw JsonError("JSON nested deeper than " + std::to_string(limits.maxDepth) +
                        " levels at offset " + std::to_string(i));
    } else if (c == ']' || c == '}') {
      // Stray closers can take the depth below zero; the parser that runs next rejects such text.
      --depth;
    }
  }
}

JsonValue Parse(std::string_view text, const JsonReadLimits& limits) {
  CheckLimits(text, limits);
  try {
    // Parser exceptions are rethrown as JsonError, so callers handle one type for limits, syntax
    // and range.
    return JsonValue::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(e.what());
  }
}

namespace {

std::string RangeText(const JsonValue& j) { return j.dump(); }

}  // namespace

int64_t ReadInt64(const JsonValue& j, const JsonPath& path, int64_t lo, int64_t hi,
                  std::string_view typeName) {
  // The library also reports unsigned numbers as integers, hence the second test. It parses
  // literals without a minus sign as unsigned, so from parsed text this branch gets the negative
  // ones.
  if (j.is_number_integer() && !j.is_number_unsigned()) {
    int64_t v = j.get<int64_t>();
    if (v < lo || v > hi)
      path.Fail("integer " + RangeText(j) + " is out of range for " + std::string(typeName));
    return v;
  }
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    // Compared as unsigned, because 2^63 and above would turn negative if cast first.
    if (v > static_cast<uint64_t>(hi))
      path.Fail("integer " + RangeText(j) + " is out of range for " + std::string(typeName));
    return static_cast<int64_t>(v);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Whole numbers written as floats are accepted: 5.0 and 1e3 pass, 5.5 fails.
    if (!std::isfinite(d) || d != std::trunc(d))
      path.Fail("number " + RangeText(j) + " is not a whole number for " + std::string(typeName));
    // 2^63 is exact as a double; everything below it converts without overflow.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0 || static_cast<int64_t>(d) < lo ||
        static_cast<int64_t>(d) > hi)
      path.Fail("number " + RangeText(j) + " is out of range for " + std::string(typeName));
    return static_cast<int64_t>(d);
  }
  path.Mismatch(typeName, j);
}

uint64_t ReadUInt64(const JsonValue& j, const JsonPath& path, uint64_t hi,
                    std::string_view typeName) {
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > hi)
      path.Fail("integer " + RangeText(j) + " is out of range for " + std::string(typeName));
    return v;
  }
  // Unsigned values have already returned, so what reaches this point is stored as signed, such as
  // -1 from parsed text.
  if (j.is_number_integer()) {
    path.Fail("integer " + RangeText(j) + " is out of range for " + std::string(typeName));
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d))
      path.Fail("number " + RangeText(j) + " is not a whole number for " + std::string(typeName));
    // The upper bound is 2^64, exact as a double. It is tested before the cast, since converting a
    // double outside the target range is undefined.
    if (d < 0 || d >= 18446744073709551616.0 || static_cast<uint64_t>(d) > hi)
      path.Fail("number " + RangeText(j) + " is out of range for " + std::string(typeName));
    return static_cast<uint64_t>(d);
  }
  path.Mismatch(typeName, j);
}

// The whole text must be one decimal number that fits: "-7" gives -7, while "", "+7", "12x" and
// overflowing digits give none.
std::optional<int64_t> ParseKeyInt(std::string_view text) {
  int64_t v = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (begin != end && *begin == '+') return std::nullopt;
  auto r = std::from_chars(begin, end, v);
  if (r.ec != std::errc() || r.ptr != end || text.empty()) return std::nullopt;
  return v;
}

}  // namespace json_detail
}  // namespace engine
