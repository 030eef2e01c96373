/*
 * Recognises rich-text tags in decoded text and converts colours to and from hex strings.
 * ReadMarkupTag matches the tag word, takes a value through TagValue, and checks it with ReadSize
 * or TryParseHtmlColor; a failure at any step yields no tag, so the caller treats the '<' as
 * ordinary text. Nothing is remembered between calls, so opening and closing tags are not paired
 * here. StripMarkup shows the intended walk: skip the tag's length when one is read, otherwise
 * move on one code point.
 */
#include "engine/ui/text_markup.h"

#include <cstdio>

#include "engine/data/parse.h"
#include "engine/data/utf8.h"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  Color color;
};

// Names must be in lower case, because TryParseHtmlColor lowers only the input before comparing.
// Some colours have two names, such as cyan and aqua.
constexpr NamedColor kNamed[] = {
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.0f, 1}},
    {"lightblue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f, 1}},
    {"purple", {128 / 255.0f, 0, 128 / 255.0f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1}},
    {"grey", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"gray", {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.0f, 0, 1}},
    {"brown", {165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}},
    {"maroon", {128 / 255.0f, 0, 0, 1}},
    {"green", {0, 128 / 255.0f, 0, 1}},
    {"olive", {128 / 255.0f, 128 / 255.0f, 0, 1}},
    {"navy", {0, 0, 128 / 255.0f, 1}},
    {"teal", {0, 128 / 255.0f, 128 / 255.0f, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
};

// pos must not exceed text.size(), or the unsigned subtraction wraps round and the length check
// passes. ReadMarkupTag keeps to this, since its index ends at most one past the last code point.
bool StartsWith(std::u32string_view text, size_t pos, std::string_view ascii) {
  if (text.size() - pos < ascii.size()) return false;
  for (size_t i = 0; i < ascii.size(); ++i)
    if (text[pos + i] != static_cast<char32_t>(ascii[i])) return false;
  return true;
}

// The value of "<name=value>" up to '>', quotes removed; none without a closing bracket.
std::optional<std::string> TagValue(std::u32string_view text, size_t start, size_t& end) {
  size_t i = start;
  std::string value;
  while (i < text.size() && text[i] != U'>') {
    // A new '<' or a line break ends the attempt, so an unclosed tag cannot swallow the tag or
    // line after it.
    if (text[i] == U'<' || text[i] == U'\n') return std::nullopt;
    AppendUtf8(value, text[i]);
    ++i;
  }
  if (i >= text.size()) return std::nullopt;
  end = i + 1;
  // Only a matching pair is removed: "red" in double quotes becomes red, while a lone quote or two
  // different quotes stay in the value.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

// Accepts digits with at most one dot and no sign, exponent or spaces, in at most 8 characters.
// For 12.5, whole goes 1, 12, then scale drops to 0.1 and frac becomes 0.5. Both "5." and ".5"
// pass.
std::optional<float> ReadSize(const std::string& v) {
  if (v.empty() || v.size() > 8) return std::nullopt;
  float whole = 0, frac = 0, scale = 1;
  bool dot = false, digit = false;
  for (char c : v) {
    if (c == '.' && !dot) {
      dot = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
      if (dot) {
        scale /= 10;
        frac += static_cast<float>(c - '0') * scale;
      } else {
        whole = whole * 10 + static_cast<float>(c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  // A lone "." gets through the loop without a digit and is refused here.
  if (!digit) return std::nullopt;
  return whole + frac;
}

}  // namespace

std::optional<Color> TryParseHtmlColor(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    int digits[8];
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
      return std::nullopt;
    for (size_t i = 0; i < hex.size(); ++i)
      if ((digits[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    // Alpha starts at 255, so the 3 and 6 digit forms come out opaque.
    int ch[4] = {0, 0, 0, 255};
    if (hex.size() <= 4) {
      // Times 17 repeats the hex digit: F gives 15 * 17 = 255, and 8 gives 136, the same as 88 in
      // the long form.
      for (size_t i = 0; i < hex.size(); ++i) ch[i] = digits[i] * 17;
    } else {
      for (size_t i = 0; i < hex.size() / 2; ++i) ch[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    return Color32(static_cast<uint8_t>(ch[0]), static_cast<uint8_t>(ch[1]),
                   static_cast<uint8_t>(ch[2]), static_cast<uint8_t>(ch[3]))
        .ToColor();
  }
  const std::string lower = Lower(text);
  for (const auto& n : kNamed)
    if (lower == n.name) return n.color;
  return std::nullopt;
}

std::string ToHtmlStringRGB(Color c) {
  Color32 k = Color32::FromColor(c);
  // Three two-digit components and the terminator take 7 bytes.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", k.r, k.g, k.b);
  return buf;
}

std::string ToHtmlStringRGBA(Color c) {
  Color32 k = Color32::FromColor(c);
  char buf[10];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", k.r, k.g, k.b, k.a);
  return buf;
}

std::optional<MarkupTag> ReadMarkupTag(std::u32string_view text, size_t pos) {
  if (pos >= text.size() || text[pos] != U'<') return std::nullopt;
  MarkupTag tag;
  size_t i = pos + 1;
  if (i < text.size() && text[i] == U'/') {
    tag.closing = true;
    ++i;
  }
  struct Simple {
    const char* name;
    MarkupTag::Kind kind;
  };
  static constexpr Simple kSimple[] = {{"b>", MarkupTag::Kind::Bold},
                                       {"i>", MarkupTag::Kind::Italic},
                                       {"size>", MarkupTag::Kind::Size},
                                       {"color>", MarkupTag::Kind::Color},
                                       {"material>", MarkupTag::Kind::Material}};
  // The '>' is part of each word, so "<bold>" does not match "b>". Size, color and material match
  // here only when closing; a bare "<size>" falls through to the value forms and is refused there.
  for (const auto& s : kSimple) {
    std::string_view n = s.name;
    bool valueless = s.kind == MarkupTag::Kind::Bold || s.kind == MarkupTag::Kind::Italic;
    if ((tag.closing || valueless) && StartsWith(text, i, n)) {
      tag.kind = s.kind;
      // Counted from the '<', so it includes the slash: for "</b>" at 10, i is 12 and the length
      // is 12 + 2 - 10 = 4.
      tag.length = i + n.size() - pos;
      return tag;
    }
  }
  // Closing tags carry no value, so "</size=3>" is plain text.
  if (tag.closing) return std::nullopt;
  size_t end = 0;
  if (StartsWith(text, i, "size=")) {
    auto v = TagValue(text, i + 5, end);
    if (!v) return std::nullopt;
    auto size = ReadSize(*v);
    if (!size) return std::nullopt;
    tag.kind = MarkupTag::Kind::Size;
    tag.size = *size;
  } else if (StartsWith(text, i, "color=")) {
    auto v = TagValue(text, i + 6, end);
    if (!v) return std::nullopt;
    auto c = TryParseHtmlColor(*v);
    if (!c) return std::nullopt;
    tag.kind = MarkupTag::Kind::Color;
    tag.color = *c;
  } else if (StartsWith(text, i, "material=")) {
    // Material tags carry attributes for text effects; the layout only skips them.
    if (!TagValue(text, i + 9, end)) return std::nullopt;
    tag.kind = MarkupTag::Kind::Material;
  } else {
    return std::nullopt;
  }
  // TagValue has set end just past the '>', which makes "<size=20>" 9 long.
  tag.length = end - pos;
  return tag;
}

// A '<' that starts no tag is copied and reading resumes right after it, so "<<b>" becomes "<".
std::string StripMarkup(std::string_view utf8) {
  std::u32string cps = DecodeUtf8(utf8);
  std::string out;
  for (size_t i = 0; i < cps.size();) {
    if (auto t = ReadMarkupTag(cps, i)) {
      i += t->length;
      continue;
    }
    AppendUtf8(out, cps[i]);
    ++i;
  }
  return out;
}

}  // namespace engine
