/*
 * Turns a string into positioned glyph quads: it decodes UTF-8, resolves markup into a style per
 * character, measures advances, breaks lines and places them by the anchor. Populate stores the
 * result for drawing, after a search for the font size when best fit is on, while the two
 * GetPreferred methods run the same Layout only to measure. Layout works in pixels, with the
 * extents multiplied by the scale factor. The working lists are shared per thread, so their
 * contents last only until the next layout on that thread.
 */
#include "engine/ui/text_generator.h"

#include <algorithm>
#include <cmath>

#include "engine/data/utf8.h"
#include "engine/ui/text_markup.h"

namespace engine {

// Anchors count along a row of three, so the remainder is the column: 5 % 3 = 2 gives 1, all the
// free width on the left.
float HorizontalFactor(TextAnchor a) {
  switch (static_cast<int32_t>(a) % 3) {
    case 1:
      return 0.5f;
    case 2:
      return 1.0f;
    default:
      return 0.0f;
  }
}

// The quotient is the row: 5 / 3 = 1 gives 0.5, half the free height above the text.
float VerticalFactor(TextAnchor a) {
  int32_t row = static_cast<int32_t>(a) / 3;
  return row == 1 ? 0.5f : (row == 2 ? 1.0f : 0.0f);
}

namespace {

// Slack in pixels, so that rounding in summed advances doesn't break or reject a line that fits
// exactly.
constexpr float kFitEpsilon = 0.01f;

// Blanks take up their advance but get no quad, and mark the places where a line may wrap.
bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
         c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Markup adds to the base style and never removes from it: a bold base inside an italic tag gives
// BoldAndItalic.
FontStyle Combine(FontStyle base, int bold, int italic) {
  bool b = base == FontStyle::Bold || base == FontStyle::BoldAndItalic || bold > 0;
  bool i = base == FontStyle::Italic || base == FontStyle::BoldAndItalic || italic > 0;
  return b && i ? FontStyle::BoldAndItalic
                : (b ? FontStyle::Bold : (i ? FontStyle::Italic : FontStyle::Normal));
}

// Rounds to a whole pixel size, halves upwards: 14 at a scale of 1.25 is 17.5 and becomes 18.
int32_t ToPixels(float size) {
  if (!(size > 0)) return 1;  // also NaN
  return static_cast<int32_t>(
      std::clamp(std::lround(size), 1L, static_cast<long>(Font::kMaxPixelSize)));
}

// Per code point: markup, size, style and colour.
struct CharStyle {
  bool tag = false;
  int32_t sizePx = 0;  // 0: the base size
  FontStyle style = FontStyle::Normal;
  bool hasColor = false;
  Color color;
};

struct RawLine {
  size_t start, end;  // [start, end), the line feed excluded
  float width;
};
struct LineMetrics {
  float ascender, height;
};

// Working lists of a layout, kept between layouts: a text that changes every second (a
// countdown) is laid out again without allocating once the lists have grown to its size.
struct LayoutScratch {
  std::vector<CharStyle> styles;
  std::vector<int32_t> sizes;
  std::vector<Color> colors;
  std::vector<float> adv;
  std::vector<RawLine> raw;
  std::vector<LineMetrics> metrics;
  std::u32string cps;
};
LayoutScratch& Scratch() {
  thread_local LayoutScratch scratch;
  return scratch;
}

void DecodeInto(std::string_view text, std::u32string& out) {
  out.clear();
  // The loop has no step of its own; DecodeUtf8At moves pos forward.
  for (size_t pos = 0; pos < text.size();) out.push_back(DecodeUtf8At(text, pos));
}

// Yields one style per code point. The reference points into the scratch, so the next call on this
// thread overwrites it.
const std::vector<CharStyle>& ReadStyles(const std::u32string& cps,
                                         const TextGenerationSettings& s) {
  LayoutScratch& scratch = Scratch();
  std::vector<CharStyle>& out = scratch.styles;
  out.assign(cps.size(), CharStyle{});
  // Bold and italic need just a nesting depth. Sizes and colours need stacks, so that closing an
  // inner tag brings back the outer value: after size 20, then 30, then one closing tag, 20
  // applies again.
  int bold = 0, italic = 0;
  std::vector<int32_t>& sizes = scratch.sizes;
  std::vector<Color>& colors = scratch.colors;
  sizes.clear();
  colors.clear();
  for (size_t i = 0; i < cps.size();) {
    if (s.richText) {
      // When no tag is recognised here, the character falls through and is laid out as ordinary
      // text.
      if (auto tag = ReadMarkupTag(cps, i)) {
        switch (tag->kind) {
          case MarkupTag::Kind::Bold:
            // The floor of 0 keeps a stray closing tag from cancelling a later opening one.
            bold = tag->closing ? std::max(0, bold - 1) : bold + 1;
            break;
          case MarkupTag::Kind::Italic:
            italic = tag->closing ? std::max(0, italic - 1) : italic + 1;
            break;
          case MarkupTag::Kind::Size:
            if (tag->closing) {
              if (!sizes.empty()) sizes.pop_back();
            } else {
              // Fixed in pixels here, so best fit changes the base size but not text inside a size
              // tag.
              sizes.push_back(ToPixels(tag->size * s.scaleFactor));
            }
            break;
          case MarkupTag::Kind::Color:
            if (tag->closing) {
              if (!colors.empty()) colors.pop_back();
            } else {
              colors.push_back(tag->color);
            }
            break;
          case MarkupTag::Kind::Material:
            break;
        }
        // Tag characters stay in the list, merely marked, so indices keep matching the decoded
        // string.
        for (size_t k = i; k < i + tag->length; ++k) out[k].tag = true;
        i += tag->length;
        continue;
      }
    }
    CharStyle& cs = out[i];
    cs.sizePx = sizes.empty() ? 0 : sizes.back();
    cs.style = Combine(s.fontStyle, bold, italic);
    if (!colors.empty()) {
      cs.hasColor = true;
      cs.color = colors.back();
    }
    ++i;
  }
  return out;
}

}  // namespace

// The result of one layout, in pixels. Callers keep it per thread and Layout clears it without
// giving up its storage.
struct TextGenerator::Laid {
  std::vector<GlyphQuad> quads;
  std::vector<TextLineInfo> lines;
  std::vector<TextCharInfo> chars;
  float totalHeight = 0;  // of all lines, kept or not
  float maxWidth = 0;
  bool truncated = false;
};

// Needs a font, which callers check first. basePx is the size of characters outside size tags;
// allLines turns off vertical truncation, so that measuring sees the whole text.
void TextGenerator::Layout(const std::u32string& cps, const TextGenerationSettings& s,
                           int32_t basePx, bool allLines, Laid& out) {
  Font& font = *s.font;
  out.quads.clear();
  out.lines.clear();
  out.chars.clear();
  out.totalHeight = 0;
  out.maxWidth = 0;
  out.truncated = false;
  LayoutScratch& scratch = Scratch();
  const std::vector<CharStyle>& styles = ReadStyles(cps, s);
  const size_t n = cps.size();
  auto pixels = [&](size_t i) { return styles[i].sizePx > 0 ? styles[i].sizePx : basePx; };
  auto visible = [&](size_t i) { return !styles[i].tag && !IsBlank(cps[i]) && !IsControl(cps[i]); };
  std::vector<float>& adv = scratch.adv;
  // Tags and control characters other than tab keep an advance of 0; a tab is as wide as four
  // spaces.
  adv.assign(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    if (styles[i].tag || (IsControl(cps[i]) && cps[i] != U'\t')) continue;
    if (cps[i] == U'\t') {
      adv[i] = font.Glyph(U' ', pixels(i), styles[i].style).advance * 4;
    } else {
      adv[i] = font.Glyph(cps[i], pixels(i), styles[i].style).advance;
    }
  }

  // Line breaks: forced at line feeds, and at the last space (else the last character) before
  // a visible character that would cross the wrap width.
  std::vector<RawLine>& raw = scratch.raw;
  raw.clear();
  const float wrapWidth = s.generationExtents.x * s.scaleFactor;
  const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && wrapWidth > 0;
  size_t start = 0;
  // pen counts every advance, while width stops at the last visible character, so trailing spaces
  // affect neither alignment nor the measured width.
  float pen = 0, width = 0, widthAtBreak = 0;
  bool hasVisible = false;
  size_t breakAt = 0;  // first index after the last space run, or 0 when none in this line
  // With advances of 10 and a wrap width of 45, "ab cde" breaks at the d: pen is 40, and 50 is too
  // wide. The space had set breakAt to 3 and widthAtBreak to 20, so the first line is [0, 3) with
  // width 20, and the c moves down to start the next one.
  for (size_t i = 0; i < n; ++i) {
    char32_t c = cps[i];
    if (c == U'\n' && !styles[i].tag) {
      raw.push_back({start, i, width});
      start = i + 1;
      pen = width = widthAtBreak = 0;
      hasVisible = false;
      breakAt = 0;
      continue;
    }
    if (!visible(i)) {
      // Spaces before the first visible character of a line are no break point.
      if (IsBlank(c) && !styles[i].tag && hasVisible) {
        widthAtBreak = width;
        breakAt = i + 1;
      }
      pen += adv[i];
      continue;
    }
    // Requiring a visible character first gives each wrapped line at least one, so a glyph wider
    // than the rectangle gets a line to itself instead of leaving an empty one.
    if (wrap && hasVisible && pen + adv[i] > wrapWidth + kFitEpsilon) {
      size_t next = (breakAt > start && breakAt <= i) ? breakAt : i;
      bool wordBreak = next != i;
      raw.push_back({start, next, wordBreak ? widthAtBreak : width});
      start = next;
      pen = width = widthAtBreak = 0;
      hasVisible = false;
      breakAt = 0;
      // The characters between the break and i were measured on the old line, so pen and width are
      // rebuilt for the new one.
      for (size_t k = next; k < i; ++k) {
        pen += adv[k];
        if (visible(k)) {
          hasVisible = true;
          width = pen;
        }
      }
    }
    pen += adv[i];
    width = pen;
    hasVisible = true;
  }
  // The last line is added even when empty, so an empty string still has the height of one line.
  raw.push_back({start, n, width});

  // Line heights from the largest size on each line.
  const float extW = s.generationExtents.x * s.scaleFactor;
  const float extH = s.generationExtents.y * s.scaleFactor;
  std::vector<LineMetrics>& metrics = scratch.metrics;
  metrics.clear();
  for (const RawLine& l : raw) {
    int32_t px = 0;
    for (size_t i = l.start; i < l.end; ++i)
      if (!styles[i].tag) px = std::max(px, pixels(i));
    // A line with nothing but tags, or nothing at all, takes the size in force at its start (for a
    // blank line, that of its line feed), or the base size.
    if (px == 0) px = (l.start < n && !styles[l.start].tag) ? pixels(l.start) : basePx;
    // The base style is used here, so bold or italic tags don't change the line height.
    FaceMetrics fm = font.Metrics(px, s.fontStyle);
    metrics.push_back({fm.ascender, fm.lineHeight * s.lineSpacing});
    out.totalHeight += fm.lineHeight * s.lineSpacing;
    out.maxWidth = std::max(out.maxWidth, l.width);
  }

  // Vertical truncation keeps the lines that fit whole.
  size_t kept = raw.size();
  if (!allLines && s.verticalOverflow == VerticalWrapMode::Truncate) {
    float cum = 0;
    kept = 0;
    // Stops at the first line that doesn't fit: with lines of 16 and a height of 30, one is kept,
    // since 32 is too much. totalHeight still counts them all.
    while (kept < raw.size() && cum + metrics[kept].height <= extH + kFitEpsilon)
      cum += metrics[kept++].height;
    out.truncated = kept < raw.size();
  }
  float keptHeight = 0;
  for (size_t k = 0; k < kept; ++k) keptHeight += metrics[k].height;

  const float hf = HorizontalFactor(s.textAnchor), vf = VerticalFactor(s.textAnchor);
  // Positions are relative to the pivot with y upwards: a 100 by 40 rectangle with a centred pivot
  // has its left at -50 and its top at 20.
  const float rectLeft = -s.pivot.x * extW;
  const float rectTop = (1.0f - s.pivot.y) * extH;
  // Continuing that case, one kept line of 16 centred vertically starts at 20 - 24 * 0.5 = 8. Text
  // taller than the rectangle makes the difference negative and spills over by the same rule.
  float top = rectTop - (extH - keptHeight) * vf;
  const Color32 base = Color32::FromColor(s.color);

  // Characters on dropped lines keep these defaults, apart from the tag flag.
  out.chars.assign(n, TextCharInfo{});
  for (size_t i = 0; i < n; ++i) out.chars[i].isTag = styles[i].tag;
  for (size_t li = 0; li < kept; ++li) {
    const RawLine& l = raw[li];
    TextLineInfo info;
    info.startCharIdx = static_cast<int32_t>(l.start);
    info.height = metrics[li].height;
    info.topY = top;
    info.width = l.width;
    out.lines.push_back(info);
    const float baseline = top - metrics[li].ascender;
    const float x0 = rectLeft + (extW - l.width) * hf;
    float penX = 0;
    // A line's range runs to the next line's start, so the spaces at a wrap point and the
    // line feed belong to it.
    size_t to = li + 1 < raw.size() ? raw[li + 1].start : n;
    for (size_t i = l.start; i < to; ++i) {
      // Tags, blanks and line feeds get a cursor position too, though no quad.
      TextCharInfo& ci = out.chars[i];
      ci.line = static_cast<int32_t>(li);
      ci.cursorPos = {x0 + penX, baseline};
      ci.charWidth = adv[i];
      if (i < l.end && visible(i)) {
        const GlyphMetrics& g = font.Glyph(cps[i], pixels(i), styles[i].style);
        float left = x0 + penX + g.bearingX, upper = baseline + g.bearingY;
        float right = left + g.width, lower = upper - g.height;
        GlyphQuad q;
        q.corners[0] = {left, upper};
        q.corners[1] = {right, upper};
        q.corners[2] = {right, lower};
        q.corners[3] = {left, lower};
        if (styles[i].hasColor) {
          Color c = styles[i].color;
          // A colour tag replaces the base colour, but its alpha is multiplied: 0.5 in the tag and
          // 0.5 in the settings give 0.25, so fading the whole text fades tagged parts as well.
          c.a *= s.color.a;
          q.color = Color32::FromColor(c);
        } else {
          q.color = base;
        }
        q.charIndex = static_cast<int32_t>(i);
        q.character = cps[i];
        q.glyphIndex = g.glyphIndex;
        q.pixelSize = pixels(i);
        q.style = styles[i].style;
        // Taken before the push, when the size is the index the new quad will get.
        ci.quad = static_cast<int32_t>(out.quads.size());
        out.quads.push_back(q);
      }
      penX += adv[i];
    }
    top -= metrics[li].height;
  }
}

// Without a font it returns false with the previous results already cleared.
bool TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings) {
  quads_.clear();
  lines_.clear();
  chars_.clear();
  fontSizeUsed_ = 0;
  extents_ = {};
  if (!settings.font) return false;
  // The layouts below use the scratch's other lists, never its text.
  std::u32string& cps = Scratch().cps;
  DecodeInto(text, cps);
  thread_local Laid probe, laid;
  int32_t basePx = ToPixels(static_cast<float>(settings.fontSize) * settings.scaleFactor);
  if (settings.resizeTextForBestFit) {
    int32_t lo = ToPixels(static_cast<float>(settings.resizeTextMinSize) * settings.scaleFactor);
    int32_t hi = ToPixels(static_cast<float>(settings.resizeTextMaxSize) * settings.scaleFactor);
    // A maximum below the minimum is raised to it, so at least one size is tried.
    hi = std::max(hi, lo);
    const float extW = settings.generationExtents.x * settings.scaleFactor;
    // All lines are laid out, since truncated text would seem to fit. The width test matters even
    // with wrapping, because a single glyph can be too wide.
    auto fits = [&](int32_t px) {
      Layout(cps, settings, px, true, probe);
      if (probe.totalHeight > settings.generationExtents.y * settings.scaleFactor + kFitEpsilon)
        return false;
      return probe.maxWidth <= extW + kFitEpsilon;
    };
    // The largest size that fits; the minimum when none does.
    int32_t best = lo;
    // Binary search, relying on larger sizes not fitting once a smaller one fails. From 10 to 40
    // with 27 the largest that fits, it tries 25, 33, 29, 27 and 28, and ends with 27.
    while (lo <= hi) {
      int32_t mid = lo + (hi - lo) / 2;
      if (fits(mid)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    basePx = best;
  }
  // Always run after the search, because the last probe may have used another size and ignored
  // truncation.
  Layout(cps, settings, basePx, false, laid);
  // Copied, so both keep their storage for the next layout.
  quads_.assign(laid.quads.begin(), laid.quads.end());
  lines_.assign(laid.lines.begin(), laid.lines.end());
  chars_.assign(laid.chars.begin(), laid.chars.end());
  fontSizeUsed_ = basePx;
  if (!quads_.empty()) {
    // Corner 0 is top left and corner 2 bottom right, so these two give all four starting edges.
    // Without quads the extents stay empty.
    float x0 = quads_[0].corners[0].x, x1 = x0, y0 = quads_[0].corners[2].y,
          y1 = quads_[0].corners[0].y;
    for (const GlyphQuad& q : quads_) {
      x0 = std::min(x0, q.corners[0].x);
      x1 = std::max(x1, q.corners[1].x);
      y0 = std::min(y0, q.corners[2].y);
      y1 = std::max(y1, q.corners[0].y);
    }
    extents_ = Rect::MinMax(x0, y0, x1, y1);
  }
  return true;
}

// Writes four vertices per quad in quad order, so vertex i belongs to quad i / 4. The scale
// converts pixels to the caller's units.
void TextGenerator::GetVertices(std::vector<UIVertex>& out, float scale) const {
  static constexpr Vec2 kCornerUv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  out.clear();
  out.reserve(quads_.size() * 4);
  for (const GlyphQuad& q : quads_) {
    for (int k = 0; k < 4; ++k) {
      UIVertex v;
      Vec2 p = q.corners[k] * scale;
      v.position = {p.x, p.y, 0};
      v.color = q.color;
      v.uv0 = {kCornerUv[k].x, kCornerUv[k].y, 0, 0};
      // A float holds every Unicode code point exactly, so the character can be read back from the
      // vertex.
      v.uv1 = {static_cast<float>(q.character), static_cast<float>(q.pixelSize),
               static_cast<float>(q.style), 0};
      out.push_back(v);
    }
  }
}

// Line feeds still split the text, so this is the width of the longest line, in pixels, at the
// plain font size.
float TextGenerator::GetPreferredWidth(const std::string& text,
                                       const TextGenerationSettings& settings) {
  if (!settings.font) return 0;
  TextGenerationSettings s = settings;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.resizeTextForBestFit = false;
  thread_local Laid laid;
  DecodeInto(text, Scratch().cps);
  Layout(Scratch().cps, s, ToPixels(static_cast<float>(s.fontSize) * s.scaleFactor), true, laid);
  return laid.maxWidth;
}

// The horizontal mode is left as given, so the text wraps at the extents' width; the height counts
// every line.
float TextGenerator::GetPreferredHeight(const std::string& text,
                                        const TextGenerationSettings& settings) {
  if (!settings.font) return 0;
  TextGenerationSettings s = settings;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.resizeTextForBestFit = false;
  thread_local Laid laid;
  DecodeInto(text, Scratch().cps);
  Layout(Scratch().cps, s, ToPixels(static_cast<float>(s.fontSize) * s.scaleFactor), true, laid);
  return laid.totalHeight;
}

}  // namespace engine
