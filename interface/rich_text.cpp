/*
 * Turns a string with colour, outline, anchor and gap tags into plain text plus lists that say
 * which characters each tag covers. SetText parses the string, hands the stripped text to the Text
 * component and fills the lists; ModifyMesh later reads them to recolour and outline the laid-out
 * quads. Positions in the lists count visible characters without spaces and line breaks, and two
 * index tables translate between that count, the output text and the quads. Anchors take a
 * separate path: a routine lays the text out on the next frame and fits the target transforms
 * around the anchored characters.
 */
#include "interface/rich_text.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/data/parse.h"
#include "engine/data/utf8.h"
#include "engine/ui/text_markup.h"

namespace game {

namespace {

struct Pattern {
  std::u32string_view text;
  enum Kind {
    TextColor8,
    TextColor6,
    Outline8,
    Outline6,
    OutlineEnd,
    ColorEnd,
    Anchor1,
    Anchor2,
    AnchorEnd
  } kind;
};

// "@" stands for any one character, so "<color=#GGGGGG>" is still consumed as a tag and merely
// falls back to the base colour. The fixed ">" tells the lengths apart: "<anchor=12>" has a 2
// where the one-digit form needs the bracket.
constexpr Pattern kPatterns[] = {
    {U"<color=#@@@@@@@@>", Pattern::TextColor8}, {U"<color=#@@@@@@>", Pattern::TextColor6},
    {U"<outline=#@@@@@@@@>", Pattern::Outline8}, {U"<outline=#@@@@@@>", Pattern::Outline6},
    {U"</outline>", Pattern::OutlineEnd},        {U"</color>", Pattern::ColorEnd},
    {U"<anchor=@>", Pattern::Anchor1},           {U"<anchor=@@>", Pattern::Anchor2},
    {U"</anchor>", Pattern::AnchorEnd},
};

// The "#" and digits after the tag's "=".
std::optional<engine::Color> TagColor(const std::u32string& t, size_t at, size_t length) {
  return engine::TryParseHtmlColor(engine::EncodeUtf8(std::u32string_view(t).substr(at, length)));
}

constexpr engine::Vec2 kOutlineOffsets[8] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1},
                                             {1, 0}, {-1, 0}, {0, 1},  {0, -1}};

}  // namespace

void RichText::Awake() { SetText(); }

engine::Text* RichText::TextComponent() {
  if (!_text) _text = GetComponent<engine::Text>();
  return _text.Get();
}

engine::Color RichText::TextColor() const {
  // Being const, this does not look the component up; it answers white until TextComponent has
  // found it.
  return _text ? _text->color() : engine::Color::White();
}

void RichText::SetText(const std::string& value) {
  _textStr = value;
  SetText();
}

void RichText::SetOutlineColor(engine::Color value) {
  _effectColor = value;
  // No new parse is needed: runs marked as base pick up the new colour when the mesh is rebuilt.
  if (engine::Text* text = TextComponent()) text->SetVerticesDirty();
}

bool RichText::NextSequenceEquals(const std::u32string& t, size_t start,
                                  std::u32string_view other) {
  // The first test keeps the unsigned subtraction from wrapping.
  if (start > t.size() || t.size() - start < other.size()) return false;
  for (size_t i = 0; i < other.size(); ++i)
    if (other[i] != U'@' && other[i] != t[start + i]) return false;
  return true;
}

// Starts a new run, or reuses the last one while it is still empty. "ab<color=#ff0000>c</color>d"
// gives runs of base 2, red 1, base 1. Nothing is popped: a closing tag returns to the base
// colour, not to an outer tag's colour.
void RichText::AppendColorToColorStack(std::vector<ColorData>& stack, engine::Color color,
                                       bool useBase) {
  if (stack.empty() || stack.back().length > 0) {
    stack.push_back({color, 0, useBase});
  } else {
    stack.back().color = color;
    stack.back().useGraphic = useBase;
  }
}

// Subtracts run lengths until the index falls inside one. With runs 2, 1, 1, index 2 leaves 0
// after the first and -1 after the second, so the second wins. An index past the end takes the
// last run.
engine::Color RichText::GetColorFromColorStack(const std::vector<ColorData>& stack,
                                               int32_t characterIndex, engine::Color baseColor) {
  if (stack.empty()) return baseColor;
  int64_t left = characterIndex;
  for (const ColorData& run : stack) {
    left -= run.length;
    if (left < 0) return run.useGraphic ? baseColor : run.color;
  }
  return stack.back().useGraphic ? baseColor : stack.back().color;
}

void RichText::SetText() {
  engine::Text* text = TextComponent();
  if (!text) return;
  textList.clear();
  outlineList.clear();
  anchorList.clear();
  noBreakSpaceList.clear();
  countedChar_.clear();
  countedOf_.clear();
  // Both lists need a first run before the loop, because counting a character adds to the last
  // one.
  AppendColorToColorStack(outlineList, _effectColor, true);
  AppendColorToColorStack(textList, text->color(), true);

  const std::u32string source = engine::DecodeUtf8(_textStr);
  std::u32string out;
  int32_t p = 0;
  std::optional<AnchorData> open;
  auto closeAnchor = [&] {
    if (open) anchorList.push_back(*open);
    open.reset();
  };
  // Must run right after the character is appended, since it records the index of the last one in
  // out. For "a b" countedChar_ becomes {0, 2} and countedOf_ {0, -1, 1}; the latter needs one
  // entry per output character, spaces included.
  auto count = [&] {
    textList.back().length += 1;
    outlineList.back().length += 1;
    if (open) open->length += 1;
    countedChar_.push_back(static_cast<int32_t>(out.size()) - 1);
    countedOf_.push_back(p);
    ++p;
  };
  for (size_t i = 0; i < source.size();) {
    const Pattern* hit = nullptr;
    for (const Pattern& pattern : kPatterns)
      if (NextSequenceEquals(source, i, pattern.text)) {
        hit = &pattern;
        break;
      }
    if (hit) {
      switch (hit->kind) {
        case Pattern::TextColor8:
        case Pattern::TextColor6: {
          // "<color=" is 7 characters long, so this starts at the "#"; "<outline=" below takes 9.
          auto c = TagColor(source, i + 7, hit->kind == Pattern::TextColor8 ? 9 : 7);
          AppendColorToColorStack(textList, c.value_or(text->color()), !c);
          break;
        }
        case Pattern::Outline8:
        case Pattern::Outline6: {
          auto c = TagColor(source, i + 9, hit->kind == Pattern::Outline8 ? 9 : 7);
          AppendColorToColorStack(outlineList, c.value_or(_effectColor), !c);
          break;
        }
        case Pattern::OutlineEnd:
          AppendColorToColorStack(outlineList, _effectColor, true);
          break;
        case Pattern::ColorEnd:
          AppendColorToColorStack(textList, text->color(), true);
          break;
        case Pattern::Anchor1:
        case Pattern::Anchor2: {
          // Anchors do not nest: a new one ends the one before.
          closeAnchor();
          const size_t digits = hit->kind == Pattern::Anchor1 ? 1 : 2;
          auto n = engine::TryParseInt32(
              engine::EncodeUtf8(std::u32string_view(source).substr(i + 8, digits)));
          // An unreadable or negative number, such as "-1", counts as anchor 0.
          open = AnchorData{n && *n >= 0 ? *n : 0, p, 0};
          break;
        }
        case Pattern::AnchorEnd:
          closeAnchor();
          break;
      }
      i += hit->text.size();
      continue;
    }
    const char32_t c = source[i];
    if (c == U'\n' || c == U' ') {
      out.push_back(c);
      countedOf_.push_back(-1);
      ++i;
      continue;
    }
    if (NextSequenceEquals(source, i, U"<s>")) {
      // The layout reserves room for a "-", and ApplyNoBreakSpace later collapses its quad, so a
      // gap remains with nothing drawn in it.
      out.push_back(U'-');
      noBreakSpaceList.push_back({p});
      count();
      i += 3;
      continue;
    }
    out.push_back(c);
    count();
    ++i;
  }
  // An anchor never closed is dropped.
  text->SetText(engine::EncodeUtf8(out));
  if (!anchorList.empty() && isActiveAndEnabled()) {
    StartRoutine(InsertAnchorsAtNextFrame());
  } else {
    TrySetAnchorTransformsActive(false);
  }
}

// Goes from counted position to quad, with -1 for a position out of range or a character beyond
// the layout. CountedOfQuad goes the other way.
int32_t RichText::QuadOf(const engine::TextGenerator& layout, int32_t p) const {
  if (p < 0 || p >= static_cast<int32_t>(countedChar_.size())) return -1;
  const int32_t c = countedChar_[static_cast<size_t>(p)];
  if (c < 0 || c >= layout.characterCount()) return -1;
  return layout.characters()[static_cast<size_t>(c)].quad;
}

int32_t RichText::CountedOfQuad(const engine::TextGenerator& layout, int32_t quad) const {
  if (quad < 0 || quad >= static_cast<int32_t>(layout.quads().size())) return -1;
  const int32_t c = layout.quads()[static_cast<size_t>(quad)].charIndex;
  if (c < 0 || c >= static_cast<int32_t>(countedOf_.size())) return -1;
  return countedOf_[static_cast<size_t>(c)];
}

void RichText::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled() || !TextComponent()) return;
  std::vector<engine::UIVertex> verts;
  vh.GetUIVertexStream(verts);
  ModifyVertices(verts);
  vh.Clear();
  vh.AddUIVertexTriangleStream(verts);
}

void RichText::ModifyVertices(std::vector<engine::UIVertex>& verts) {
  // The order matters. These steps find quad q at vertex q * 6, which no longer holds once the
  // outline copies are put in front, and the outline copies take over the collapsed shape and the
  // alpha left by the first two.
  ApplyNoBreakSpace(verts);
  ApplyTextColor(verts);
  ApplyTextOutline(verts);
}

void RichText::ApplyNoBreakSpace(std::vector<engine::UIVertex>& verts) {
  const engine::TextGenerator& layout = _text->cachedTextGenerator();
  for (const UnderlineData& n : noBreakSpaceList) {
    const int32_t q = QuadOf(layout, n.index);
    // A "-" cut by overflow has no quad in the stream.
    if (q < 0 || static_cast<size_t>(q) * 6 + 5 >= verts.size()) continue;
    const size_t s = static_cast<size_t>(q) * 6;
    for (size_t k = 1; k < 6; ++k) verts[s + k] = verts[s];
  }
}

void RichText::ApplyTextColor(std::vector<engine::UIVertex>& verts) {
  const engine::TextGenerator& layout = _text->cachedTextGenerator();
  const engine::Color base = TextColor();
  for (size_t q = 0; q * 6 + 5 < verts.size(); ++q) {
    const int32_t c = CountedOfQuad(layout, static_cast<int32_t>(q));
    if (c < 0) continue;
    const engine::Color32 color =
        engine::Color32::FromColor(GetColorFromColorStack(textList, c, base));
    for (size_t k = 0; k < 6; ++k) verts[q * 6 + k].color = color;
  }
}

void RichText::ApplyTextOutline(std::vector<engine::UIVertex>& textVerts) {
  const engine::TextGenerator& layout = _text->cachedTextGenerator();
  float x = _effectSize.x, y = _effectSize.y;
  // The size the layout chose, in the text's units.
  const float used = static_cast<float>(layout.fontSizeUsedForBestFit()) / _text->pixelsPerUnit();
  if (_isTestOuLine) {
    const float s = used;
    x *= s;
    y *= s;
  } else if (_text->resizeTextForBestFit()) {
    // A best-fit maximum of 1 would divide by zero: no scaling then.
    const float divisor = static_cast<float>(_text->resizeTextMaxSize()) - 1;
    // With a maximum of 61 and a used size of 30 the factor is 0.5, so an effect size of 2 becomes
    // 1.
    const float s = divisor > 0 ? used / divisor : 1.0f;
    x *= s;
    y *= s;
  }
  std::vector<engine::UIVertex> extra;
  for (size_t q = 0; q * 6 + 5 < textVerts.size(); ++q) {
    const engine::Color color = GetColorFromColorStack(
        outlineList, CountedOfQuad(layout, static_cast<int32_t>(q)), _effectColor);
    if (!(color.a > 0)) continue;
    const engine::Color32 c = engine::Color32::FromColor(color);
    // Eight shifted copies of six vertices add 48 per outlined quad.
    for (engine::Vec2 o : kOutlineOffsets)
      ApplyCharacterOutline(textVerts, extra, q * 6, c, _UseGraphicAlpha, o.x * x, o.y * y);
  }
  if (extra.empty()) return;
  // Behind the text: drawn first.
  extra.insert(extra.end(), textVerts.begin(), textVerts.end());
  textVerts.swap(extra);
}

void RichText::ApplyCharacterOutline(const std::vector<engine::UIVertex>& textVerts,
                                     std::vector<engine::UIVertex>& extraVerts, size_t first,
                                     engine::Color32 color, bool useGraphicAlpha, float x,
                                     float y) {
  for (size_t k = first; k < first + 6 && k < textVerts.size(); ++k) {
    engine::UIVertex v = textVerts[k];
    v.position.x += x;
    v.position.y += y;
    const uint8_t alpha =
        useGraphicAlpha ? static_cast<uint8_t>(color.a * v.color.a / 255) : color.a;
    v.color = {color.r, color.g, color.b, alpha};
    v.uv2 = {1, 1, 0, 0};
    extraVerts.push_back(v);
  }
}

engine::Routine RichText::InsertAnchorsAtNextFrame() {
  TrySetAnchorTransformsActive(true);
  co_await engine::WaitForNextFrame();
  // Text and anchor list are read after the wait, so if SetText ran again meanwhile, both are the
  // newer ones.
  engine::Text* text = TextComponent();
  if (!text) co_return;
  engine::RectTransform* rt = text->rectTransform();
  anchorLayout_.Populate(text->text(),
                         text->GetGenerationSettings(rt ? rt->rect().size() : engine::Vec2{}));
  ApplyAnchors(anchorLayout_);
}

void RichText::ApplyAnchors(const engine::TextGenerator& layout) {
  if (_AnchoredTransformsArr.empty() || !_text) return;
  const float toUnits = 1.0f / _text->pixelsPerUnit();
  // Each target gets the smallest box around its anchor's quads; an anchor that wraps gets one box
  // spanning both lines. When two anchors share a number, the later one decides.
  for (const AnchorData& a : anchorList) {
    if (a.index < 0 || a.index >= static_cast<int32_t>(_AnchoredTransformsArr.size())) continue;
    engine::RectTransform* target = _AnchoredTransformsArr[static_cast<size_t>(a.index)].Get();
    // An anchor whose first character has no quad is skipped whole, while later missing characters
    // are merely left out of the box.
    if (!target || QuadOf(layout, a.start) < 0) continue;
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int32_t p = a.start; p < a.start + a.length; ++p) {
      const int32_t q = QuadOf(layout, p);
      if (q < 0) continue;
      for (engine::Vec2 corner : layout.quads()[static_cast<size_t>(q)].corners) {
        const engine::Vec2 c = corner * toUnits;
        x0 = any ? std::min(x0, c.x) : c.x;
        x1 = any ? std::max(x1, c.x) : c.x;
        y0 = any ? std::min(y0, c.y) : c.y;
        y1 = any ? std::max(y1, c.y) : c.y;
        any = true;
      }
    }
    if (!any) continue;
    engine::Transform* t = _text->transform();
    target->SetPosition(
        t->TransformPoint({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, t->localPosition().z}));
    target->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, x1 - x0);
    target->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, y1 - y0);
  }
}

// Switches the whole array, including targets that no anchor in the text names.
void RichText::TrySetAnchorTransformsActive(bool isActive) {
  for (const auto& rect : _AnchoredTransformsArr)
    if (rect) rect->gameObject()->SetActive(isActive);
}

}  // namespace game
