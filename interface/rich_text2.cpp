/*
 * Turns the text into quads, tap areas and child images in two stages. OnPopulateMesh lays out the
 * text with its icon markers swapped for spaces, parses the material tags out of that processed
 * text, applies them to the layout's vertices in pixels and only then scales to units. On the way
 * it fills icons and eventList; underlines append bars to icons, so they have to follow the icon
 * layout, which clears that list. Update later matches imagePool to icons by index, and
 * OnPointerClick searches eventList. The layout in generator_ and the parsed tags must come from
 * the same text, since positions are passed between them.
 */
#include "interface/rich_text2.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/data/parse.h"
#include "engine/data/utf8.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace game {

namespace {

// Icon room is counted in advances of a plain space, so this character and the glyph measured for
// sw have to stay the same.
constexpr char32_t ReplaceChar = U' ';

// The code points Unicode counts as white space, so a sprite name also ends at a no-break space
// (0xA0) or an ideographic one (0x3000).
bool IsSpace(char32_t c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// "<icon name=([^>\s]+)([^>]*)/>": the first marker at or after `from`.
struct IconMatch {
  size_t at = 0, length = 0;
  std::u32string name, attributes;
};
// The opening takes 11 characters, so a marker with a four-letter name and no attributes has a
// length of 11 + 4 + 2 = 17. A candidate without a name or without its closing slash is passed
// over, and the search resumes one character further on.
std::optional<IconMatch> FindIcon(const std::u32string& t) {
  static constexpr std::u32string_view kOpen = U"<icon name=";
  for (size_t at = t.find(kOpen); at != std::u32string::npos; at = t.find(kOpen, at + 1)) {
    const size_t nameStart = at + kOpen.size();
    const size_t close = t.find(U'>', nameStart);
    // The marker ends in "/>" at the first ">".
    if (close == std::u32string::npos || close == nameStart || t[close - 1] != U'/') continue;
    const size_t slash = close - 1;
    size_t nameEnd = nameStart;
    while (nameEnd < slash && !IsSpace(t[nameEnd])) ++nameEnd;
    if (nameEnd == nameStart) continue;
    return IconMatch{at, close + 1 - at, t.substr(nameStart, nameEnd - nameStart),
                     t.substr(nameEnd, slash - nameEnd)};
  }
  return std::nullopt;
}

float Dot(engine::Vec2 a, const engine::Vec3& b) { return a.x * b.x + a.y * b.y; }

// The result fades together with the glyph: a tag alpha of 0.5 over a vertex alpha of 200 gives
// 100.
engine::Color32 Recolor(engine::Color c, uint8_t vertexAlpha) {
  engine::Color32 out = engine::Color32::FromColor(c);
  out.a = static_cast<uint8_t>(
      std::clamp(std::lround(c.a * static_cast<float>(vertexAlpha)), 0L, 255L));
  return out;
}

}  // namespace

// ---- sprites and listeners ----

void RichText2::AddSprite(const std::string& name, engine::SpritePtr sprite) {
  // Earlier entries of the name go first, so the new sprite replaces them. Both lists change
  // together; otherwise the next UpdateSpriteList would bring the old sprite back.
  std::erase_if(inspectorSpriteList, [&](const SpriteName& s) { return s.name == name; });
  inspectorSpriteList.push_back({name, sprite});
  spriteList[name] = std::move(sprite);
}

// Takes the sprites off the pooled images but does not destroy their objects. With the pool empty,
// the next RebuildIconLayout picks up the child images that still exist.
void RichText2::ClearSprite() {
  for (const auto& image : imagePool)
    if (image) image->SetSprite(nullptr);
  imagePool.clear();
  spriteList.clear();
  inspectorSpriteList.clear();
}

// Rebuilds the lookup from the serialized list; where a name occurs twice, the later entry wins.
void RichText2::UpdateSpriteList() {
  spriteList.clear();
  for (const SpriteName& s : inspectorSpriteList) spriteList[s.name] = s.sprite;
}

int RichText2::AddListener(std::function<void(const std::string&, const std::string&)> callBack) {
  return clickHandler.AddListener(std::move(callBack));
}
void RichText2::RemoveListener(int id) { clickHandler.RemoveListener(id); }
void RichText2::RemoveAllListeners() { clickHandler.RemoveAllListeners(); }

void RichText2::OnEnable() {
  engine::Text::OnEnable();
  UpdateSpriteList();
}

void RichText2::OnDestroy() {
  engine::Text::OnDestroy();
  ClearSprite();
}

// One tap reports at most one area. The search runs from the back, so where areas overlap the one
// added last wins, which puts underlines before icons.
void RichText2::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Vec2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          rectTransform(), eventData.position, eventData.pressEventCamera(), local))
    return;
  for (auto it = eventList.rbegin(); it != eventList.rend(); ++it) {
    if (!it->rect.Contains(local)) continue;
    const Event hit = *it;  // a listener may rebuild the list
    clickHandler.Invoke(hit.name, hit.args);
    return;
  }
}

engine::Rect RichText2::LocalRect() const {
  engine::RectTransform* rt = rectTransform();
  return rt ? rt->rect() : engine::Rect{};
}

// ---- layout ----

std::string RichText2::CalculateLayoutWithImage(const std::string& richText,
                                                std::vector<engine::UIVertex>& verts) {
  // The generator works in pixels, at the font size times ppu; multiplying by k brings its
  // positions back to the units of the rectangle and the sprites.
  const float ppu = pixelsPerUnit();
  const float k = 1.0f / ppu;
  const engine::Rect rect = LocalRect();
  const engine::Vec2 pivot = rectTransform() ? rectTransform()->pivot() : engine::Vec2{0.5f, 0.5f};
  const engine::TextGenerationSettings settings = GetGenerationSettings(rect.size());
  const int32_t px = std::max(1, static_cast<int32_t>(std::lround(fontSize() * ppu)));
  float sw = font()->Glyph(U' ', px, fontStyle()).advance * k;
  const float half = static_cast<float>(fontSize()) * 0.5f;
  // A font without a space width must not make the icon room endless.
  if (!(sw > 0)) sw = half > 0 ? half : 1.0f;
  icons.clear();

  std::u32string text = engine::DecodeUtf8(richText);
  // Each round replaces one marker (and its ">") by spaces, so the loop ends.
  while (auto m = FindIcon(text)) {
    IconInfo icon;
    icon.name = engine::EncodeUtf8(m->name);
    // An icon whose sprite is unknown or null keeps this square of half the font size, whatever
    // its w and h say, and so still takes room in the line.
    icon.size = {half, half};
    float w = 1, h = 1;
    for (const auto& [key, value] : TextInterpreter::Items(m->attributes)) {
      // w and h are factors on the sprite's own size. One that does not read counts as 0, not 1,
      // which leaves the icon without extent in that direction.
      if (key == "w") w = engine::TryParseFloat(value).value_or(0.0f);
      if (key == "h") h = engine::TryParseFloat(value).value_or(0.0f);
      if (key == "event") icon.e = value;
      if (key == "args") icon.args = value;
      if (key == "align") icon.align = value;
    }
    if (auto it = spriteList.find(icon.name); it != spriteList.end() && it->second)
      icon.size = {it->second->width() * w, it->second->height() * h};
    // Markers are taken from left to right, so replacing this one cannot move the icons already
    // recorded. Only the line breaks inserted further down shift these positions.
    icon.vertice = static_cast<int32_t>(m->at) * 4;
    // A sprite 50 wide with spaces of 8 needs ceil(6.25) = 7 spaces, so vlength is 28. A zero or
    // negative width still gets one space, which gives the icon a character to take its position
    // from.
    const float room = std::ceil(icon.size.x / sw);
    const int32_t n =
        std::isfinite(room)
            ? static_cast<int32_t>(std::clamp(room, 1.0f, static_cast<float>(kMaxIconSpaces)))
            : 1;
    icon.vlength = n * 4;
    text.replace(m->at, m->length, static_cast<size_t>(n), ReplaceChar);
    icons.push_back(std::move(icon));
  }

  std::string processed = engine::EncodeUtf8(text);
  generator_.Populate(processed, settings);
  // An icon whose last space ends past the right edge gets a line break before its first space, so
  // its room starts on a new line. The layout is redone at once because later icons have to be
  // measured on the moved lines.
  if (horizontalOverflow() == engine::HorizontalWrapMode::Wrap) {
    const float rightEdge = rect.width * (1 - pivot.x);
    for (size_t i = 0; i < icons.size(); ++i) {
      const auto& chars = generator_.characters();
      const int32_t first = icons[i].vertice / 4;
      const int32_t last = std::min(first + icons[i].vlength / 4, generator_.characterCount()) - 1;
      if (first < 0 || last < first || chars[static_cast<size_t>(last)].line < 0) continue;
      const engine::TextCharInfo& end = chars[static_cast<size_t>(last)];
      if ((end.cursorPos.x + end.charWidth) * k <= rightEdge + 0.01f) continue;
      // Already at the start of its line: a break would only leave an empty line.
      const int32_t line = chars[static_cast<size_t>(first)].line;
      if (line < 0 || generator_.lines()[static_cast<size_t>(line)].startCharIdx == first) continue;
      text.insert(static_cast<size_t>(first), U"\r\n");
      // The break adds two characters, at four per character in vertice. This icon and the ones
      // after it move; those before it stay.
      for (size_t j = i; j < icons.size(); ++j) icons[j].vertice += 8;
      processed = engine::EncodeUtf8(text);
      generator_.Populate(processed, settings);
    }
  }

  const auto& chars = generator_.characters();
  // Walking backwards lets an icon be erased without changing the indexes still to be visited.
  for (size_t i = icons.size(); i-- > 0;) {
    IconInfo& icon = icons[i];
    const int32_t first = icon.vertice / 4;
    if (first < 0 || first >= generator_.characterCount() ||
        chars[static_cast<size_t>(first)].line < 0) {
      icons.erase(icons.begin() + static_cast<std::ptrdiff_t>(i));  // cut off by the overflow
      continue;
    }
    // The placeholder's place on its baseline.
    const engine::Vec2 p = chars[static_cast<size_t>(first)].cursorPos * k;
    // Height of the icon's centre above the baseline. With a font size of 40 and an icon 32 high,
    // center gives 10, top gives 14 (upper edge at 30) and bottom gives 6 (lower edge at -10).
    float dy = half * 0.5f;
    if (icon.align == "top") dy = half + (half - icon.size.y) * 0.5f;
    if (icon.align == "bottom") dy = (icon.size.y - half) * 0.5f;
    // Moves the origin from the pivot to the rectangle's centre: with a width of 200 and a pivot x
    // of 0, a left edge at 10 becomes -90, and half the icon's width is added to reach its middle.
    icon.position = {p.x + rect.width * (pivot.x - 0.5f) + icon.size.x * 0.5f,
                     p.y + dy + rect.height * (pivot.y - 0.5f)};
    icon.color = engine::Color::White();
    if (!icon.e.empty())
      eventList.push_back(
          {engine::Rect(p.x, p.y + dy - icon.size.y * 0.5f, icon.size.x, icon.size.y), icon.e,
           icon.args});
  }
  // Taken only after the last Populate, so the quads match the character table that QuadsOf reads.
  // They stay in pixels until the effects are done.
  generator_.GetVertices(verts, 1.0f);
  iconLayoutDirty = true;
  return processed;
}

// Goes from plain position to processed character to quad. The end position is included, and
// characters that were cut off or have no quad are left out, so the result can be shorter than the
// tag or empty.
std::vector<int32_t> RichText2::QuadsOf(const Tag& tag) const {
  std::vector<int32_t> quads;
  const auto& source = textInterpreter.plainSource();
  const auto& chars = generator_.characters();
  for (int32_t p = std::max(0, tag.start); p <= tag.end && p < static_cast<int32_t>(source.size());
       ++p) {
    const int32_t c = source[static_cast<size_t>(p)];
    if (c < 0 || c >= generator_.characterCount()) continue;
    const int32_t q = chars[static_cast<size_t>(c)].quad;
    if (q >= 0) quads.push_back(q);
  }
  return quads;
}

// ---- effects, on the layout's vertices (pixels, four per quad) ----

void RichText2::ApplyShadowEffect(std::vector<engine::UIVertex>& verts, const Shadow& tag,
                                  const std::vector<int32_t>& quads) const {
  for (int32_t q : quads)
    for (size_t i = static_cast<size_t>(q) * 4; i < static_cast<size_t>(q) * 4 + 4; ++i) {
      if (i >= verts.size()) break;
      engine::UIVertex v = verts[i];
      // The copy goes to the end of the list and the shadow takes over the old slot. Shadows thus
      // lie under all the glyphs of the tag, and the quad numbers of later tags stay valid.
      verts.push_back(v);  // the glyph, drawn over its shadow
      v.position.x += tag.x;
      v.position.y += tag.y;
      v.color = Recolor(tag.c, v.color.a);
      verts[i] = v;
    }
}

void RichText2::ApplyOutlineEffect(std::vector<engine::UIVertex>& verts, const Shadow& tag,
                                   const std::vector<int32_t>& quads) const {
  const engine::Vec2 offsets[4] = {
      {-tag.x, -tag.y}, {-tag.x, tag.y}, {tag.x, -tag.y}, {tag.x, tag.y}};
  auto each = [&](auto&& fn) {
    for (int32_t q : quads)
      for (size_t i = static_cast<size_t>(q) * 4; i < static_cast<size_t>(q) * 4 + 4; ++i)
        if (i < verts.size()) fn(verts[i]);
  };
  // Copies are gathered apart because appending to verts while reading from it could invalidate
  // the references handed to fn. Four offset copies and the glyph again make 20 new vertices per
  // quad.
  std::vector<engine::UIVertex> added;
  for (engine::Vec2 o : offsets)
    each([&](const engine::UIVertex& src) {
      engine::UIVertex v = src;
      v.position.x += o.x;
      v.position.y += o.y;
      v.color = Recolor(tag.c, v.color.a);
      added.push_back(v);
    });
  each([&](const engine::UIVertex& src) { added.push_back(src); });  // glyphs over the outline
  verts.insert(verts.end(), added.begin(), added.end());
}

void RichText2::ApplyGradientEffect(std::vector<engine::UIVertex>& verts, const GradientL& tag,
                                    const std::vector<int32_t>& quads) const {
  const engine::Vec2 d{tag.x, tag.y};
  // The range is taken over all quads of the tag, so the gradient runs across the whole stretch
  // and not within each letter. With direction (0, 1) and heights from 10 to 30, a vertex at 15
  // gets t = 0.25. The direction's length cancels out.
  float smallest = std::numeric_limits<float>::max();
  float largest = std::numeric_limits<float>::lowest();
  for (int32_t q : quads)
    for (size_t i = static_cast<size_t>(q) * 4; i < static_cast<size_t>(q) * 4 + 4; ++i) {
      if (i >= verts.size()) break;
      smallest = std::min(smallest, Dot(d, verts[i].position));
      largest = std::max(largest, Dot(d, verts[i].position));
    }
  const float span = largest - smallest;
  const engine::Color32 from = engine::Color32::FromColor(tag.from);
  const engine::Color32 to = engine::Color32::FromColor(tag.to);
  for (int32_t q : quads)
    for (size_t i = static_cast<size_t>(q) * 4; i < static_cast<size_t>(q) * 4 + 4; ++i) {
      if (i >= verts.size()) break;
      // No extent along the direction: all of it in the start colour.
      const float t = span > 0 ? (Dot(d, verts[i].position) - smallest) / span : 0.0f;
      verts[i].color = engine::Color32::Lerp(from, to, t);
    }
}

void RichText2::ApplyUnderlineEffect(const std::vector<engine::UIVertex>& verts,
                                     const Underline& tag, const std::vector<int32_t>& quads) {
  if (quads.empty()) return;
  const float ppu = pixelsPerUnit();
  const float k = 1.0f / ppu;
  const float half = static_cast<float>(generator_.fontSizeUsedForBestFit()) * 0.5f;
  const engine::Rect rect = LocalRect();
  const engine::Vec2 pivot = rectTransform() ? rectTransform()->pivot() : engine::Vec2{0.5f, 0.5f};
  const engine::Vec2 centre{rect.width * (pivot.x - 0.5f), rect.height * (pivot.y - 0.5f)};
  // White stands for the text's own colour.
  const engine::Color colour = tag.c == engine::Color::White() ? color() : tag.c;
  auto corner = [&](int32_t q, int k4) -> const engine::Vec3& {
    return verts[static_cast<size_t>(q) * 4 + static_cast<size_t>(k4)].position;
  };
  enum { TL = 0, TR = 1, BR = 2, BL = 3 };
  float x0 = corner(quads[0], BL).x, base = corner(quads[0], BL).y;
  float low = base, high = corner(quads[0], TL).y;
  // Closes the current stretch at the right side of endQuad. The bar hangs with its top at the
  // lowest glyph corner, while the tap area covers the glyphs above it. Corners are in pixels and
  // need k; tag.h is used as units.
  auto bar = [&](int32_t endQuad) {
    low = std::min(low, corner(endQuad, BR).y);
    high = std::max(high, corner(endQuad, TR).y);
    IconInfo icon;
    icon.still = true;
    icon.size = {k * (corner(endQuad, BR).x - x0), tag.h};
    icon.position =
        engine::Vec2{k * x0, k * low} + engine::Vec2{icon.size.x * 0.5f, -tag.h * 0.5f} + centre;
    icon.color = colour;
    icons.push_back(icon);
    if (!tag.e.empty())
      eventList.push_back(
          {engine::Rect(k * x0, k * low, icon.size.x, k * (high - low)), tag.e, tag.args});
  };
  for (size_t j = 0; j < quads.size(); ++j) {
    const int32_t q = quads[j];
    const bool lastQuad = j + 1 == quads.size();
    // Glyph bottoms differ within a line, so only a step of more than half the font size counts as
    // a new line: more than 20 pixels at size 40.
    const bool newLine = std::fabs(corner(q, BR).y - base) > half;
    if (!lastQuad && !newLine) {
      low = std::min(low, corner(q, BR).y);
      high = std::max(high, corner(q, TR).y);
      continue;
    }
    // With quads 0 to 4 on one line and 5 to 7 on the next, the step at j = 5 ends a bar at quad 4
    // and restarts at quad 5; j = 7 then ends the second bar at quad 7.
    bar(lastQuad && !newLine ? q : quads[j > 0 ? j - 1 : 0]);
    x0 = corner(q, BL).x;
    base = corner(q, BL).y;
    low = base;
    if (lastQuad && newLine) bar(q);  // the last quad alone on its new line
  }
}

void RichText2::OnPopulateMesh(engine::VertexHelper& vh) {
  vh.Clear();
  // Without a font the generator is given an empty text and the cleared mesh stays empty.
  if (!font()) {
    generator_.Populate("", GetGenerationSettings({0, 0}));
    return;
  }
  eventList.clear();
  std::vector<engine::UIVertex> verts;
  processed_ = CalculateLayoutWithImage(text(), verts);
  std::vector<std::unique_ptr<Tag>> tags = textInterpreter.Parse(processed_);
  // Only a hint to save reallocations, as the effects grow the list themselves: 20 vertices per
  // outlined character and 4 per shadowed one.
  int64_t extra = 0;
  for (const auto& tag : tags) {
    const int64_t span = int64_t{tag->end} - tag->start;
    if (tag->type() == TagType::Outline) extra += span * 20;
    if (tag->type() == TagType::Shadow) extra += span * 4;
  }
  if (extra > 0) verts.reserve(verts.size() + static_cast<size_t>(std::max<int64_t>(16, extra)));
  for (const auto& tag : tags) {
    const std::vector<int32_t> quads = QuadsOf(*tag);
    switch (tag->type()) {
      case TagType::Shadow:
        ApplyShadowEffect(verts, static_cast<const Shadow&>(*tag), quads);
        break;
      case TagType::Outline:
        ApplyOutlineEffect(verts, static_cast<const Shadow&>(*tag), quads);
        break;
      case TagType::Gradient:
        ApplyGradientEffect(verts, static_cast<const GradientL&>(*tag), quads);
        break;
      case TagType::Underline:
        ApplyUnderlineEffect(verts, static_cast<const Underline&>(*tag), quads);
        break;
      case TagType::None:
        break;
    }
  }
  // Units, snapped as a whole at the corner the alignment hangs from.
  const float k = 1.0f / pixelsPerUnit();
  const engine::Rect rect = LocalRect();
  const engine::Vec2 ref{engine::HorizontalFactor(alignment()) == 1 ? rect.xMax() : rect.xMin(),
                         engine::VerticalFactor(alignment()) == 1 ? rect.yMin() : rect.yMax()};
  // One offset for the whole mesh puts the text on the pixel grid without changing the distances
  // between glyphs.
  const engine::Vec2 offset = PixelAdjustPoint(ref) - ref;
  for (engine::UIVertex& v : verts) {
    v.position.x = v.position.x * k + offset.x;
    v.position.y = v.position.y * k + offset.y;
  }
  for (size_t i = 0; i + 3 < verts.size(); i += 4) vh.AddUIVertexQuad(&verts[i]);
}

// ---- child images ----

void RichText2::Update() {
  if (!iconLayoutDirty) return;
  // Cleared before the work, so a mesh build during the rebuild can ask for another round.
  iconLayoutDirty = false;
  RebuildIconLayout();
}

engine::Image* RichText2::NewImage() {
  auto* go = engine::GameObject::Create("Icon", gameObject());
  go->SetLayer(gameObject()->layer());
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->SetLocalPosition({});
  rt->SetLocalEulerAngles({});
  rt->SetLocalScale(engine::Vec3::One());
  auto* image = go->AddComponent<engine::Image>();
  // Icons must not catch taps themselves; the text looks them up in eventList.
  image->raycastTarget = false;
  return image;
}

void RichText2::RebuildIconLayout() {
  std::erase_if(imagePool, [](const engine::Ref<engine::Image>& image) { return !image; });
  // Existing children are reused before new ones are made, inactive ones included.
  if (imagePool.empty())
    for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>(true))
      imagePool.push_back(image);
  while (imagePool.size() < icons.size()) imagePool.push_back(NewImage());
  // Image i shows icon i. Surplus images are switched off but kept for a later build with more
  // icons.
  for (size_t i = 0; i < imagePool.size(); ++i) {
    engine::Image* image = imagePool[i].Get();
    if (i >= icons.size()) {
      image->SetSprite(nullptr);
      image->SetEnabled(false);
      continue;
    }
    const IconInfo& icon = icons[i];
    engine::SpritePtr sprite;
    if (!icon.name.empty())
      if (auto it = spriteList.find(icon.name); it != spriteList.end()) sprite = it->second;
    image->SetSprite(sprite);
    // Underline bars have no sprite and show as plain coloured rectangles; an icon without a
    // sprite stays hidden, though its room remains.
    image->SetEnabled(sprite != nullptr || icon.still);
    image->SetColor(icon.color);
    if (auto* rt = image->rectTransform()) {
      rt->SetAnchoredPosition(icon.position);
      rt->SetSizeDelta(icon.size);
    }
  }
}

}  // namespace game
