#pragma once
// The standard rich-text markup of interface texts: <b>, <i>, <size=N>, <color=VALUE> and
// <material=...> with their closing tags. Tags are markup, never drawn; a tag that does not
// read (an unknown name, a bad size or colour) is plain text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "white", ...), the names
// case-insensitive; none when the text is none of these.
std::optional<Color> TryParseHtmlColor(std::string_view text);
// "RRGGBB" or "RRGGBBAA" in upper case, as colours are written back.
std::string ToHtmlStringRGB(Color c);
std::string ToHtmlStringRGBA(Color c);

// One tag found in a text of code points.
struct MarkupTag {
  enum class Kind : int32_t { Bold, Italic, Size, Color, Material };
  Kind kind = Kind::Bold;
  bool closing = false;
  size_t length = 0;  // in code points, brackets included
  float size = 0;     // Size
  Color color;        // Color
};

// The tag starting at text[pos] ('<'), or none when no tag starts there.
std::optional<MarkupTag> ReadMarkupTag(std::u32string_view text, size_t pos);

// The text without the tags that ReadMarkupTag accepts.
std::string StripMarkup(std::string_view utf8);

}  // namespace engine
