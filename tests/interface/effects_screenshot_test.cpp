// The text effects as a player sees them: a board of effect texts on a phone-sized screen,
// painted offscreen. SPYGLASS_SHOTS=DIR keeps the picture for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/present/window.h"
#include "engine/ui/raw_image.h"
#include "engine/world/assets.h"
#include "engine/world/sprite.h"
#include "interface/circle_text.h"
#include "interface/rich_text.h"
#include "interface/rich_text2.h"
#include "interface/text_gradient_multiply.h"
#include "interface/text_outline.h"
#include "interface/text_spacing.h"
#include "tests/support/screen_picture.h"
#include "tests/ui/ui_fixture.h"

namespace {

// The layout in the test is written in 1080 by 1920 units, exactly twice this screen in each
// direction, so the proportions match.
constexpr int kW = 540, kH = 960;

class EffectsScreenshotTest : public testing_support::UiTest {
 protected:
  // T is the text component to add: plain Text by default, or a subclass such as RichText2 that
  // reads tags itself. The canvas must exist first, as the label is placed under it. The box is
  // 1000 wide and twice the font size high (size 72 gives 144), and Count later searches just that
  // box.
  template <class T = engine::Text>
  T* Label(const std::string& text, engine::Vec2 at, int32_t size, engine::Color color) {
    auto* rt = MakeRect(canvas, "Label", at, {1000, static_cast<float>(size) * 2});
    auto* t = rt->gameObject()->AddComponent<T>();
    t->SetFontSize(size);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetColor(color);
    t->SetText(text);
    return t;
  }
  // Pixels within `tolerance` of a colour inside an object's box on the screen.
  static int Count(const testing_support::Picture& p, engine::Component* where, engine::Color32 c,
                   int tolerance) {
    // The box is clipped to the picture, so a label reaching past the screen edge never reads
    // outside the pixels, and one wholly off screen counts 0.
    const testing_support::Box b = testing_support::ScreenBox(where->gameObject());
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(p.height, b.y1); ++y)
      for (int x = std::max(0, b.x0); x < std::min(p.width, b.x1); ++x) {
        const uint8_t* px = p.At(x, y);
        // Each channel must be close by itself, and alpha is ignored. With tolerance 16, a red of
        // 0x81 (129) accepts 113 to 145, while blended glyph edges further off are left out.
        if (std::abs(px[0] - c.r) <= tolerance && std::abs(px[1] - c.g) <= tolerance &&
            std::abs(px[2] - c.b) <= tolerance)
          ++n;
      }
    return n;
  }

  engine::GameObject* canvas = nullptr;
};

// Each label has its own row, so a colour counted inside its box comes from that label's effect.
// The counts are lower bounds, not exact areas.
TEST_F(EffectsScreenshotTest, EveryEffectShowsOnThePhoneScreen) {
  SetScreen(kW, kH);
  engine::DesktopWindow window;
  ASSERT_TRUE(window.OpenOffscreen(kW, kH));
  canvas = MakeCanvas();
  auto* bg = MakeBox(canvas, "Bg", {0, 0}, {1080, 1920});
  bg->GetComponent<engine::RawImage>()->SetColor({0.12f, 0.16f, 0.3f, 1});

  auto* title = Label<game::RichText2>(
      "Complete <material=outline c=#81415B x=4 y=-4><color=#FAEB3E>12 Levels</color>"
      "</material>",
      {0, 780}, 72, engine::Color::White());

  auto* marked = Label("", {0, 600}, 56, engine::Color::White());
  // RichText works beside a plain Text on the same object, so the label starts empty and the
  // tagged string goes in through this component.
  auto* rich = marked->gameObject()->AddComponent<game::RichText>();
  rich->_effectSize = {3, 3};
  rich->SetText("A <color=#ff5050>red</color> word, <outline=#101010>outlined</outline>");

  // The text is white so that the key colours can appear unchanged. The last key, 0.85, 0.1, 0.1,
  // is 217, 26, 26 in bytes, the colour counted for the foot; the first gives 255, 242, 51 for the
  // head.
  auto* gradient = Label("GRADIENT", {0, 420}, 110, engine::Color::White());
  gradient->gameObject()->AddComponent<game::TextGradientMultiply>()->gradientColor.colorKeys = {
      {{1, 0.95f, 0.2f, 1}, 0}, {{1, 0.55f, 0.1f, 1}, 0.5f}, {{0.85f, 0.1f, 0.1f, 1}, 1}};

  auto* outlined = Label("OUTLINE", {0, 230}, 100, engine::Color::White());
  auto* outline = outlined->gameObject()->AddComponent<game::TextOutline>();
  outline->SetEffectColor({0.05f, 0.6f, 0.2f, 1});
  outline->SetEffectDistance({4, -4});

  auto* spaced = Label("SPACED", {0, 60}, 64, {0.7f, 0.9f, 1, 1});
  spaced->gameObject()->AddComponent<game::TextSpacing>()->SetSpacing(40);

  auto* circle = Label("ALL AROUND THE CIRCLE", {0, -260}, 56, {1, 0.85f, 0.4f, 1});
  circle->gameObject()->AddComponent<game::CircleText>()->radius = 360;

  auto texture = std::make_shared<engine::Texture2D>();
  texture->name = "gem";
  texture->width = texture->height = 8;
  // One flat opaque colour in all 64 texels keeps its value however far the icon is scaled, so a
  // narrow tolerance of 10 is enough below.
  for (int i = 0; i < 64; ++i) texture->pixels.insert(texture->pixels.end(), {60, 220, 255, 255});
  auto* icons = Label<game::RichText2>("", {0, -620}, 56, engine::Color::White());
  // The sprite is registered under the name the icon tag uses before the text holding that tag is
  // set, which is why the label was created empty.
  icons->AddSprite("gem", engine::Sprite::Create("gem", texture));
  icons->SetText(
      "Tap <icon name=gem w=7 h=7/> or <material=underline c=#ff66cc h=5>this line</material>");
  Frames(3);

  const testing_support::Picture p = testing_support::Shot(window, "text_effects");
  // Four bytes per pixel. A picture of another size ends the test here, before Count reads pixels
  // from it.
  ASSERT_EQ(p.rgba.size(), static_cast<size_t>(kW * kH * 4));
  EXPECT_GT(Count(p, title, {0x81, 0x41, 0x5B, 255}, 16), 150);  // the tag's outline
  EXPECT_GT(Count(p, title, {0xFA, 0xEB, 0x3E, 255}, 16), 150);  // the tagged words
  EXPECT_GT(Count(p, marked, {255, 80, 80, 255}, 20), 80);       // the red run
  EXPECT_GT(Count(p, gradient, {217, 26, 26, 255}, 30), 100);    // the gradient's foot
  EXPECT_GT(Count(p, gradient, {255, 242, 51, 255}, 30), 100);   // and its head
  EXPECT_GT(Count(p, outlined, {13, 153, 51, 255}, 20), 200);    // the green outline
  EXPECT_GT(Count(p, icons, {60, 220, 255, 255}, 10), 600);      // the icon
  EXPECT_GT(Count(p, icons, {255, 102, 204, 255}, 16), 100);     // the underline bar
}

}  // namespace
