/*
 * Turns rich text into effect tags that carry inclusive ranges of plain characters. Parse decodes
 * the text to code points, has DelOther record where each plain character came from, and walks the
 * tags found by MaterialTags with a stack: TagSuffix pops the innermost open tag. The content's
 * range is then converted from rich-text positions to plain ones, and ToTag builds the tag by name
 * and feeds it the pairs read by Items. Positions in plainSource_, MaterialTags and the stack
 * refer to the same decoded string, so none of them is a byte offset.
 */
#include "interface/text_interpreter.h"

#include <algorithm>
#include <optional>

#include "engine/data/parse.h"
#include "engine/data/utf8.h"
#include "engine/ui/text_markup.h"

namespace game {

namespace {

// Keys are ASCII only; a letter outside it ends the word.
bool IsWord(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Covers Unicode white space too, so a no-break space (0xA0) also ends a name or a value.
bool IsSpace(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// A number that cannot be read becomes 0 and overwrites the field, whereas ReadColor leaves the
// field unchanged.
float Number(const std::string& value) { return engine::TryParseFloat(value).value_or(0.0f); }

void ReadColor(const std::string& value, engine::Color& into) {
  if (auto c = engine::TryParseHtmlColor(value); c && value.starts_with('#')) into = *c;
}

}  // namespace

void Tag::SetValue(const std::string&, const std::string&) {}

void Shadow::SetValue(const std::string& name, const std::string& value) {
  if (name == "c") ReadColor(value, c);
  if (name == "x") x = Number(value);
  if (name == "y") y = Number(value);
}

void GradientL::SetValue(const std::string& name, const std::string& value) {
  if (name == "from") ReadColor(value, from);
  if (name == "to") ReadColor(value, to);
  if (name == "x") x = Number(value);
  if (name == "y") y = Number(value);
}

void Underline::SetValue(const std::string& name, const std::string& value) {
  if (name == "c") ReadColor(value, c);
  if (name == "h") h = Number(value);
  // Kept as raw text; Items ends a value at white space, so neither of these can contain any.
  if (name == "event") e = value;
  if (name == "args") args = value;
}

std::u32string TextInterpreter::DelOther(std::u32string_view text, std::vector<int32_t>* source) {
  // Removing the first "<...>" again and again removes, left to right, each "<" with
  // everything up to the next ">": what is left of the cut never holds a "<" of its own.
  std::u32string out;
  if (source) source->clear();
  for (size_t i = 0; i < text.size();) {
    if (text[i] == U'<') {
      const size_t close = text.find(U'>', i + 1);
      if (close != std::u32string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    // Plain spaces are dropped like tags, but an unclosed bracket is kept: "a b<" becomes "ab<"
    // with sources 0, 2 and 3.
    if (text[i] != U' ') {
      out.push_back(text[i]);
      if (source) source->push_back(static_cast<int32_t>(i));
    }
    ++i;
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> TextInterpreter::Items(std::u32string_view text) {
  std::vector<std::pair<std::string, std::string>> items;
  for (size_t i = 0; i < text.size();) {
    if (!IsWord(text[i])) {
      ++i;
      continue;
    }
    size_t w = i;
    while (w < text.size() && IsWord(text[w])) ++w;
    // A shorter key inside the word cannot be followed by "=" either.
    if (w >= text.size() || text[w] != U'=' || w + 1 >= text.size() || IsSpace(text[w + 1])) {
      i = w;
      continue;
    }
    // A value runs to the next white space and may itself hold "=": "x=1 args=a=b" gives x with 1
    // and args with a=b.
    size_t v = w + 1;
    while (v < text.size() && !IsSpace(text[v])) ++v;
    items.emplace_back(engine::EncodeUtf8(text.substr(i, w - i)),
                       engine::EncodeUtf8(text.substr(w + 1, v - w - 1)));
    i = v;
  }
  return items;
}

std::vector<std::pair<size_t, size_t>> TextInterpreter::MaterialTags(std::u32string_view text) {
  static constexpr std::u32string_view kMaterial = U"material";
  std::vector<std::pair<size_t, size_t>> tags;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == U'<') {
      // Slashes are skipped in whatever number, so opening and closing tags are both collected;
      // Parse tells them apart.
      size_t j = i + 1;
      while (j < text.size() && text[j] == U'/') ++j;
      if (text.substr(j).starts_with(kMaterial)) {
        const size_t close = text.find(U'>', j + kMaterial.size());
        if (close != std::u32string_view::npos) {
          tags.push_back({i, close - i + 1});
          i = close + 1;
          continue;
        }
      }
    }
    ++i;
  }
  return tags;
}

std::unique_ptr<Tag> InterpretInfo::ToTag() const {
  static constexpr std::u32string_view kOpen = U"<material=";
  const std::u32string s = engine::DecodeUtf8(str);
  for (size_t at = s.find(kOpen); at != std::u32string::npos; at = s.find(kOpen, at + 1)) {
    const size_t nameStart = at + kOpen.size();
    size_t nameEnd = nameStart;
    while (nameEnd < s.size() && s[nameEnd] != U'>' && !IsSpace(s[nameEnd])) ++nameEnd;
    const size_t close = s.find(U'>', nameEnd);
    // A tag with no name or no end is passed over, and the search goes on just after its start.
    if (nameEnd == nameStart || close == std::u32string::npos) continue;
    const std::string name =
        engine::EncodeUtf8(std::u32string_view(s).substr(nameStart, nameEnd - nameStart));
    std::unique_ptr<Tag> tag;
    if (name == "shadow") tag = std::make_unique<Shadow>();
    if (name == "outline") tag = std::make_unique<Outline>();
    if (name == "gradient") tag = std::make_unique<GradientL>();
    if (name == "underline") tag = std::make_unique<Underline>();
    if (!tag) return nullptr;  // other names, "#..." among them
    tag->start = start;
    tag->end = end;
    for (const auto& [key, value] :
         TextInterpreter::Items(std::u32string_view(s).substr(nameEnd, close - nameEnd)))
      tag->SetValue(key, value);
    return tag;
  }
  return nullptr;
}

std::vector<std::unique_ptr<Tag>> TextInterpreter::Parse(std::string_view richText) {
  close.clear();
  open.clear();
  const std::u32string text = engine::DecodeUtf8(richText);
  // Only the source positions are needed here, not the returned text. They ascend, which the
  // binary search below relies on.
  DelOther(text, &plainSource_);
  // Plain characters that come before a place in the text.
  auto plainBefore = [&](size_t at) {
    return static_cast<int32_t>(
        std::lower_bound(plainSource_.begin(), plainSource_.end(), static_cast<int32_t>(at)) -
        plainSource_.begin());
  };
  for (auto [at, length] : MaterialTags(text)) {
    const std::string tagText = engine::EncodeUtf8(std::u32string_view(text).substr(at, length));
    if (tagText != TagSuffix) {
      // The start is still a rich-text position, just past the tag; the end is filled in when the
      // tag is closed.
      open.push_back({tagText, static_cast<int32_t>(at + length), 0});
      continue;
    }
    if (open.empty()) continue;  // nothing to close
    // Popped even if ToTag then rejects the name, so an unknown tag uses up its own suffix and the
    // outer tags stay matched.
    InterpretInfo info = std::move(open.back());
    open.pop_back();
    // The content's own characters, however often they occur elsewhere.
    const int32_t first = plainBefore(static_cast<size_t>(info.start));
    // With "ab", a 17-character opening tag and "cd", the sources are 0, 1, 19 and 20, so first is
    // 2 and last is 4 - 1 = 3.
    const int32_t last = plainBefore(at) - 1;
    // Content that is empty or holds only spaces and tags leaves no range.
    if (last < first) continue;
    info.start = first;
    info.end = last;
    if (auto tag = info.ToTag()) close.push_back(std::move(tag));
  }
  // Inner tags come before the ones that enclose them. Tags never closed give nothing and stay in
  // open until the next call clears it.
  return std::move(close);
}

}  // namespace game
