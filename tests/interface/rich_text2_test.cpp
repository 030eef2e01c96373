/*
 * Checks how rich text turns its material and icon tags into coloured vertices, bars, images and
 * tap events. The interpreter finds the tags and numbers the characters they enclose without
 * spaces or markup, and those numbers pick the glyph quads an effect reworks. Icons instead hold
 * their place in the line with a run of spaces. Tests set a text, run a frame to lay it out and
 * then read vertices, icons and events; the images that draw the icons are read one frame later
 * still.
 */
#include "interface/rich_text2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/object_template.h"
#include "engine/content/register_ui.h"
#include "engine/core/game_object.h"
#include "engine/data/utf8.h"
#include "engine/world/assets.h"
#include "engine/world/sprite.h"
#include "engine/world/texture2d.h"
#include "interface/interface_registration.h"
#include "interface/text_interpreter.h"
#include "tests/interface/text_effect_fixture.h"
#include "tests/support/random_text.h"

using engine::Color32;
using engine::Vec2;
using game::RichText2;
using game::TextInterpreter;

namespace {

class RichText2Test : public testing_support::TextEffectTest {
 protected:
  // Each call adds a new text under the same canvas, and the frame it runs lays the text out, so
  // vertices and icons can be read on return.
  RichText2* MakeRich(const std::string& s, Vec2 size = {900, 300}, int32_t fontSize = 40) {
    auto* rt = MakeRect(canvas, "Rich", {0, 0}, size);
    auto* t = rt->gameObject()->AddComponent<RichText2>();
    t->SetFontSize(fontSize);
    t->SetText(s);
    Frames(1);
    return t;
  }
  // An opaque white picture of four bytes a pixel. Its size matters most, since an icon whose tag
  // gives no width or height takes it over.
  static engine::SpritePtr Picture(int w, int h) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = "star";
    texture->width = w;
    texture->height = h;
    texture->pixels.assign(static_cast<size_t>(w * h * 4), 255);
    return engine::Sprite::Create("star", texture);
  }
  // Counts glyphs: spaces add no quad, so "Complete 12 Levels" gives 8 + 2 + 6 = 16.
  static size_t Quads(const engine::Text* t) { return t->cachedTextGenerator().quads().size(); }
};

TEST_F(RichText2Test, TheEventTipsOutlineLandsOnItsOwnCharacters) {
  RichText2* t = MakeRich(
      "Complete <material=outline c=#81415B x=2 y=-2><color=#FAEB3E>12 Levels</color>"
      "</material>");
  TextInterpreter parser;
  auto tags = parser.Parse(t->processedText());
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0]->type(), game::TagType::Outline);
  // Both ends are inclusive and count neither spaces nor markup: "Complete" fills 0 to 7, so
  // "12Levels" runs from 8 to 15.
  EXPECT_EQ(tags[0]->start, 8);
  EXPECT_EQ(tags[0]->end, 15);
  EXPECT_EQ(TextInterpreter::DelOther(engine::DecodeUtf8(t->processedText()), nullptr),
            U"Complete12Levels");
  const auto& v = Verts(t);
  ASSERT_EQ(Quads(t), 16u);
  // 16 glyphs, then 4 outline copies of the 8 tagged ones and those 8 again on top.
  ASSERT_EQ(v.size(), 16u * 4 + 4 * 8 * 4 + 8 * 4);
  // The copies follow the 64 vertices of the plain glyphs, and each one is 8 glyphs of 4 vertices
  // long, so copy o starts at 64 + 32 * o. Its first vertex is compared with v[32], the same
  // corner of the "1" in its plain place.
  const size_t copies = 16 * 4;
  // With x=2 and y=-2 the copies take each pairing of signs, in the order (-x, -y), (-x, y), (x,
  // -y), (x, y).
  const std::vector<Vec2> offsets = {{-2, 2}, {-2, -2}, {2, 2}, {2, -2}};  // y from -2
  for (size_t o = 0; o < 4; ++o) {
    const auto& copy = v[copies + o * 32];
    EXPECT_EQ(copy.color, (Color32{0x81, 0x41, 0x5B, 255}));
    EXPECT_NEAR(copy.position.x - v[8 * 4].position.x, offsets[o].x, 1e-3) << o;
    EXPECT_NEAR(copy.position.y - v[8 * 4].position.y, offsets[o].y, 1e-3) << o;
  }
  EXPECT_EQ(v.back().color, (Color32{0xFA, 0xEB, 0x3E, 255}));  // the glyphs over it
  EXPECT_EQ(v[0].color, (Color32{255, 255, 255, 255}));         // "Complete" untouched
}

TEST_F(RichText2Test, ContentRepeatedEarlierOrOneCharacterLongStillGetsItsEffect) {
  // The same letters earlier in the text do not take the effect.
  RichText2* t = MakeRich("ab <material=shadow c=#ff0000 x=3 y=0>ab</material>");
  auto& v = Verts(t);
  // Four glyphs and the two tagged ones once more make 24 vertices. The tagged glyphs' first slots
  // turn into the shadow, and the glyphs themselves are appended at the end so that they draw over
  // it.
  ASSERT_EQ(v.size(), 4u * 4 + 2 * 4);
  EXPECT_EQ(v[0].color, (Color32{255, 255, 255, 255}));
  EXPECT_EQ(v[2 * 4].color, (Color32{255, 0, 0, 255}));  // the second "a", moved and red
  EXPECT_EQ(v[3 * 4].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(v[4 * 4].color, (Color32{255, 255, 255, 255}));  // the glyph itself, after
  EXPECT_NEAR(v[2 * 4].position.x - v[4 * 4].position.x, 3, 1e-3);
  // One character between the tags draws.
  t = MakeRich("x<material=shadow>y</material>");
  // The "x", the shadow of "y" and "y" itself.
  EXPECT_EQ(Verts(t).size(), 3u * 4);
  // Nothing between, a closing tag without an opening one, unknown and "#" names: ignored.
  for (const char* s : {"a<material=shadow></material>b", "a</material>b",
                        "<material=glow>ab</material>", "<material=#fff>ab</material>"}) {
    // Each of these strings leaves just the glyphs "a" and "b", so 8 vertices mean that no effect
    // added any.
    t = MakeRich(s);
    EXPECT_EQ(Verts(t).size(), 2u * 4) << s;
  }
  // A stray "<" inside the content: no out-of-range work, and the effect still ends.
  t = MakeRich("<material=outline>a<b</material>c");
  for (const auto& vertex : Verts(t)) EXPECT_TRUE(std::isfinite(vertex.position.x));
}

TEST_F(RichText2Test, NumbersReadInvariantAndFlatGradientsStayDefined) {
  RichText2* t = MakeRich("<material=shadow x=1.5 y=-0.25>A</material>");
  const auto& v = Verts(t);
  ASSERT_EQ(v.size(), 8u);
  // The shadow comes first and the glyph second, so the difference of their first corners is the
  // tag's offset.
  EXPECT_NEAR(v[0].position.x - v[4].position.x, 1.5f, 1e-4);
  EXPECT_NEAR(v[0].position.y - v[4].position.y, -0.25f, 1e-4);
  // Unreadable numbers are 0; a direction of (0, 0) has no span: the start colour.
  t = MakeRich("<material=gradient from=#102030 to=#ffffff x=0 y=zero>AB</material>");
  for (const auto& vertex : Verts(t)) EXPECT_EQ(vertex.color, (Color32{0x10, 0x20, 0x30, 255}));
  t = MakeRich("<material=gradient from=#000000 to=#ffffff>A</material>");
  uint8_t top = 0, bottom = 255;
  for (const auto& vertex : Verts(t)) {
    // uv0.y is 1 along a glyph's top edge and 0 along its bottom, which tells the two ends of the
    // gradient apart.
    if (vertex.uv0.y == 1) top = vertex.color.r;
    if (vertex.uv0.y == 0) bottom = vertex.color.r;
  }
  EXPECT_EQ(top, 0);  // "from" at the top by default
  EXPECT_EQ(bottom, 255);
}

TEST_F(RichText2Test, UnderlineMakesABarAndAnEventPerLine) {
  // At a width of 150 the text wraps at its space, so one tag has to give two bars and two events.
  RichText2* t = MakeRich("<material=underline c=#00ff00 h=3 event=go args=7>aaaa bbbb</material>",
                          {150, 300});
  ASSERT_EQ(t->cachedTextGenerator().lineCount(), 2);
  ASSERT_EQ(t->Icons().size(), 2u);
  ASSERT_EQ(t->Events().size(), 2u);
  EXPECT_TRUE(t->Icons()[0].still);
  EXPECT_FLOAT_EQ(t->Icons()[0].size.y, 3);
  EXPECT_EQ(t->Icons()[0].color, (engine::Color{0, 1, 0, 1}));
  // y grows upwards, so the first line's bar has the larger value.
  EXPECT_GT(t->Icons()[0].position.y, t->Icons()[1].position.y);
  const auto& quads = t->cachedTextGenerator().quads();
  // The bar spans its line's glyphs, from the left corner of the first "a" to the right corner of
  // the fourth.
  EXPECT_NEAR(t->Icons()[0].size.x, quads[3].corners[2].x - quads[0].corners[3].x, 1e-3);
  EXPECT_EQ(t->Events()[1].name, "go");
  EXPECT_EQ(t->Events()[1].args, "7");
  // The bars show as still images a frame later.
  Frames(1);
  ASSERT_EQ(t->Images().size(), 2u);
  EXPECT_TRUE(t->Images()[0]->enabled());
  // White means the text's own colour.
  t = MakeRich("<material=underline>ab</material>");
  // The colour is set after the layout, so the bar has to pick it up on the next frame.
  t->SetColor({1, 0, 0, 1});
  Frames(1);
  ASSERT_EQ(t->Icons().size(), 1u);
  EXPECT_EQ(t->Icons()[0].color, (engine::Color{1, 0, 0, 1}));
}

TEST_F(RichText2Test, IconsReserveRoomShowTheirSpriteAndReportTaps) {
  auto* rt = MakeRect(canvas, "Rich", {0, 0}, {900, 300});
  auto* t = rt->gameObject()->AddComponent<RichText2>();
  t->SetFontSize(40);
  // The sprite is listed before the text is laid out: the tag gives no size, so the room to
  // reserve comes from the picture's 60 by 40.
  t->AddSprite("star", Picture(60, 40));
  t->SetText("Get <icon name=star event=buy args=3/> now<icon name=missing w=9/>");
  Frames(1);
  EXPECT_EQ(t->processedText().find("<icon"), std::string::npos);
  ASSERT_EQ(t->Icons().size(), 2u);
  const RichText2::IconInfo& star = t->Icons()[0];
  EXPECT_EQ(star.size, (Vec2{60, 40}));
  // Unlike a material tag's range, this vertex index counts spaces: "Get " is four characters of
  // four vertices each, so the icon starts at 16.
  EXPECT_EQ(star.vertice, 4 * 4);
  const float space = t->font()->Glyph(U' ', 40, engine::FontStyle::Normal).advance;
  // The room is whole spaces, rounded up so that the icon fits. If a space were 11 wide, 60 / 11
  // would give 6 spaces, or a vlength of 24.
  EXPECT_EQ(star.vlength / 4, static_cast<int32_t>(std::ceil(60 / space)));
  // An unknown sprite keeps half the font size square and its image stays hidden.
  EXPECT_EQ(t->Icons()[1].size, (Vec2{20, 20}));
  Frames(1);
  ASSERT_EQ(t->Images().size(), 2u);
  EXPECT_TRUE(t->Images()[0]->enabled());
  EXPECT_EQ(t->Images()[0]->sprite()->name, "star");
  EXPECT_FALSE(t->Images()[1]->enabled());
  // A tap on the icon reaches the listeners with its event.
  MakeEventSystem();
  std::vector<std::string> taps;
  t->AddListener([&](const std::string& e, const std::string& a) { taps.push_back(e + ":" + a); });
  // Only the first icon's tag names an event, so the second adds no tap area.
  ASSERT_EQ(t->Events().size(), 1u);
  const engine::Rect r = t->Events()[0].rect;
  // The event's rectangle is in the text's own space, so its centre has to be converted before it
  // can be tapped.
  const engine::Vec3 world = t->transform()->TransformPoint({r.center().x, r.center().y, 0});
  ui.Tap({world.x, world.y});
  EXPECT_EQ(taps, (std::vector<std::string>{"buy:3"}));
  ui.Tap({world.x + 400, world.y - 100});  // beside it: nothing
  EXPECT_EQ(taps.size(), 1u);
  // A huge width asks for a capped room; icons cut off by the text's height are dropped.
  t->SetText("<icon name=star w=1e30/>x");
  Frames(1);
  EXPECT_EQ(t->Icons()[0].vlength / 4, RichText2::kMaxIconSpaces);
  // The seventh line falls outside the 300 high box, and the icon goes with it.
  t->SetText("a\nb\nc\nd\ne\nf\ng<icon name=star/>");
  Frames(1);
  EXPECT_TRUE(t->Icons().empty());
  t->ClearSprite();
  EXPECT_TRUE(t->inspectorSpriteList.empty());
}

TEST_F(RichText2Test, AnIconPastTheRightEdgeMovesToTheNextLine) {
  auto* rt = MakeRect(canvas, "Rich", {0, 0}, {200, 300});
  auto* t = rt->gameObject()->AddComponent<RichText2>();
  t->SetFontSize(40);
  t->AddSprite("star", Picture(150, 40));
  // "abcd" leaves less than 150 of the 200 free, so a line break is put in before the icon's
  // spaces.
  t->SetText("abcd<icon name=star/>");
  Frames(1);
  ASSERT_EQ(t->Icons().size(), 1u);
  EXPECT_EQ(t->processedText().substr(0, 6), "abcd\r\n");
  // The inserted "\r\n" counts as two characters, which moves the icon's first vertex from 16 to
  // 24.
  EXPECT_EQ(t->Icons()[0].vertice, (4 + 2) * 4);
  EXPECT_LT(t->Icons()[0].position.y, t->cachedTextGenerator().quads()[0].corners[3].y);
}

TEST_F(RichText2Test, ScannersMatchTheirPatterns) {
  // A tag runs from a "<" to the next ">", so "<<d>" goes as a whole. The ">" after "e" opens
  // nothing and the "<" before "g" is not closed, so both stay.
  EXPECT_EQ(TextInterpreter::DelOther(U"a <b>c<<d>e> f<g", nullptr), U"ace>f<g");
  std::vector<int32_t> source;
  TextInterpreter::DelOther(U"x <y>z", &source);
  // The source list maps each kept character to its index in the input: "x" is at 0, and "z" comes
  // after the space and the three characters of the tag, at 5.
  EXPECT_EQ(source, (std::vector<int32_t>{0, 5}));
  // A key without a value is dropped, a value may hold a further "=", and a "-" cannot be part of
  // a key, so "a-b" leaves "b".
  EXPECT_EQ(TextInterpreter::Items(U" c=#fff x=2  y= h=1=2 a-b=3"),
            (std::vector<std::pair<std::string, std::string>>{
                {"c", "#fff"}, {"x", "2"}, {"h", "1=2"}, {"b", "3"}}));
  // The pairs are start and length. Doubled slashes and trailing words still count as a tag, but
  // the misspelt "materia" does not.
  EXPECT_EQ(TextInterpreter::MaterialTags(U"<material=a><//material x></materia>"),
            (std::vector<std::pair<size_t, size_t>>{{0, 12}, {12, 14}}));
  // The first tag has no name, so the effect and its values have to come from the second one.
  game::InterpretInfo info{"<material= x><material=shadow y=4>", 0, 0};
  auto tag = info.ToTag();
  ASSERT_TRUE(tag);
  EXPECT_FLOAT_EQ(static_cast<game::Shadow&>(*tag).y, 4);
  // Nesting: each closing tag closes the latest opening one.
  TextInterpreter parser;
  // Tags are listed in the order they close, the inner one first. Over "abcd" the outline covers 1
  // to 2 and the shadow 0 to 3.
  auto tags = parser.Parse("<material=shadow>a<material=outline>bc</material>d</material>");
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0]->type(), game::TagType::Outline);
  EXPECT_EQ(tags[0]->start, 1);
  EXPECT_EQ(tags[0]->end, 2);
  EXPECT_EQ(tags[1]->start, 0);
  EXPECT_EQ(tags[1]->end, 3);
}

TEST_F(RichText2Test, AnyTextEndsAndStaysInBounds) {
  const std::u32string alphabet = U"<>/= #ab1.-material=shadowoutlineicon name=w\n\u00e9";
  // The small box makes longer texts wrap and run past the bottom, so the line-break and cut-off
  // paths are used as well.
  RichText2* t = MakeRich("", {250, 80});
  t->AddSprite("w", Picture(30, 30));
  testing_support::RandomText random(5);
  for (int round = 0; round < 300; ++round) {
    std::u32string s = random.Next(alphabet, 80);
    // Every fourth round opens with a known icon and ends in an unmatched closing tag, the round
    // after it is underlined with an event, and the other two use the random text as it is.
    if (round % 4 == 0) s = U"<icon name=w " + s + U"/>" + s + U"</material>";
    if (round % 4 == 1) s = U"<material=underline event=e>" + s + U"</material>";
    t->SetText(engine::EncodeUtf8(s));
    Frames(1);
    for (const auto& v : Verts(t))
      ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  }
  // A font size of 0 has no space width to count an icon's room in: one space, not a hang.
  t->SetFontSize(0);
  t->SetText("a<icon name=w/>b");
  Frames(1);
  ASSERT_EQ(t->Icons().size(), 1u);
  EXPECT_GE(t->Icons()[0].vlength, 4);
  EXPECT_LE(t->Icons()[0].vlength / 4, RichText2::kMaxIconSpaces);
}

TEST_F(RichText2Test, ComesFromATemplateWithItsTextAndSprites) {
  // Component types are looked up by the names in the template, so both sets are registered before
  // it is made into an object. The sprite is registered first too, as the template refers to it by
  // name.
  engine::RegisterUiComponents();
  game::RegisterInterfaceComponents();
  auto texture = std::make_shared<engine::Texture2D>();
  texture->name = "coin";
  texture->width = texture->height = 8;
  engine::Assets::Sprites().Register(engine::Sprite::Create("coin", texture));
  auto tpl = engine::ObjectTemplate::Parse("Tips", R"({"name": "Tips", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [600, 100]}},
      {"type": "RichText2", "fields": {"text": "A<icon name=coin/>", "fontSize": 30,
                                       "inspectorSpriteList": [{"name": "coin", "sprite": "coin"}]}}]})");
  ASSERT_TRUE(tpl);
  auto* t = tpl->Instantiate(true, canvas)->GetComponent<RichText2>();
  ASSERT_TRUE(t);
  Frames(2);
  EXPECT_EQ(t->fontSize(), 30);
  ASSERT_EQ(t->Icons().size(), 1u);
  // The picture's own size shows that the sprite was found: an unknown one would give half the
  // font size, 15 by 15.
  EXPECT_EQ(t->Icons()[0].size, (Vec2{8, 8}));
}

}  // namespace
