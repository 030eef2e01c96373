#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/present/scene_painter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertex_helper.h"
#include "engine/world/assets.h"
#include "engine/world/material.h"
#include "engine/world/particle_system.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

// A plain coloured rectangle.
class Box : public Graphic {};

class PainterTest : public testing_support::RuntimeTest {
 protected:
  static constexpr int kW = 108, kH = 192;

  void SetUp() override {
    RuntimeTest::SetUp();
    Device::Facts().screenWidth = kW;
    Device::Facts().screenHeight = kH;
    surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    painter = std::make_unique<ScenePainter>(renderer);
    root = GameObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
  }
  void TearDown() override {
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    RuntimeTest::TearDown();
  }

  // A box of the given size centred at an anchored position inside the root canvas.
  template <class G = Box>
  G* AddBox(Vec2 pos, Vec2 size, Color color, GameObject* parent = nullptr) {
    auto* go = GameObject::Create("box", parent ? parent : root);
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(pos);
    auto* g = go->AddComponent<G>();
    g->SetColor(color);
    return g;
  }

  // Colour at a screen point (origin bottom-left).
  Color32 At(int x, int y) {
    painter->Paint(kW, kH);
    SDL_RenderPresent(renderer);
    auto* px = static_cast<uint8_t*>(surface->pixels) + (kH - 1 - y) * surface->pitch + x * 4;
    return {px[0], px[1], px[2], px[3]};
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ScenePainter> painter;
  GameObject* root = nullptr;
};

TEST_F(PainterTest, DrawsGraphicsWhereTheLayoutPutsThemLaterChildrenOnTop) {
  AddBox({30, 30}, {40, 40}, Color(1, 0, 0, 1));
  AddBox({40, 40}, {40, 40}, Color(0, 0, 1, 1));
  Frames(1);
  Color32 red = At(15, 15);
  EXPECT_EQ(red.r, 255);
  EXPECT_EQ(red.b, 0);
  Color32 overlap = At(35, 35);  // inside both: the later sibling wins
  EXPECT_EQ(overlap.b, 255);
  EXPECT_EQ(overlap.r, 0);
  Color32 outside = At(100, 180);
  EXPECT_EQ(outside.r, 24);  // background
  EXPECT_EQ(painter->LastDrawCount(), 2);
}

TEST_F(PainterTest, TheHoleMaterialDarkensAllButARoundHoleThatFollowsItsParameters) {
  // A white box over the left half, then a dark image over the whole screen with a hole.
  AddBox({27, 96}, {54, 192}, Color(1, 1, 1, 1));
  auto* mask = AddBox<Image>({54, 96}, {108, 192}, Color(0, 0, 0, 0.8f));
  auto hole = std::make_shared<Material>("Materials/TutorialMask", "UI/HoleMask");
  hole->SetVector("_Center", {-24, 0, 0, 0});  // in the image's own units: 30 px from the left
  hole->SetFloat("_Radius", 20);
  mask->SetMaterial(hole);
  Frames(1);
  EXPECT_EQ(At(30, 96).r, 255);           // the middle of the hole shows the white box
  EXPECT_EQ(At(30, 96 + 17).r, 255);      // near its rim too
  EXPECT_NEAR(At(30, 96 + 30).r, 51, 3);  // past the rim the white is darkened
  EXPECT_NEAR(At(100, 180).r, 5, 3);      // the background under the darkening
  EXPECT_NEAR(At(2, 2).r, 51, 3);         // the corners are dark, also where rays are long
  // A hole with its centre off the image still darkens the image around its part.
  hole->SetVector("_Center", {-70, 60, 0, 0});
  hole->SetFloat("_Radius", 40);
  Frames(1);
  EXPECT_EQ(At(0, 160).r, 255);
  EXPECT_NEAR(At(30, 40).r, 51, 3);
  // Radius 0 darkens the whole image; a hole larger than it darkens nothing.
  hole->SetFloat("_Radius", 0);
  Frames(1);
  EXPECT_NEAR(At(30, 96).r, 51, 3);
  hole->SetFloat("_Radius", 1500);
  Frames(1);
  EXPECT_EQ(At(30, 96).r, 255);
  EXPECT_EQ(At(100, 180).r, 24);
}

TEST_F(PainterTest, InactiveAndTransparentGraphicsAreNotDrawn) {
  auto* hidden = AddBox({30, 30}, {40, 40}, Color(1, 0, 0, 1));
  AddBox({80, 80}, {20, 20}, Color(0, 1, 0, 0));
  hidden->gameObject()->SetActive(false);
  Frames(1);
  EXPECT_EQ(At(30, 30).r, 24);
  EXPECT_EQ(painter->LastDrawCount(), 0);
}

// The parts of a sliced image share their edges wherever the image lands between pixels and
// whether or not its borders fit: half-transparent ink shows the same over the whole box, with
// no background seam between two parts and no darker line where two overlap. Inside a mask
// (clipped, drawn as triangles) the same holds.
TEST_F(PainterTest, SlicedImagesShowNoSeamBetweenTheirPartsAtAnyPlacement) {
  auto tex = std::make_shared<Texture2D>();
  tex->width = 8;
  tex->height = 8;
  for (int i = 0; i < 64; ++i) tex->pixels.insert(tex->pixels.end(), {255, 255, 255, 255});
  // Borders of 6 each way: 12 across and up, more than the low and narrow boxes below.
  auto sprite = Sprite::Create("card", tex, Rect{0, 0, 8, 8}, {0.5f, 0.5f}, 100, Vec4{6, 6, 6, 6});
  // The lower half of the screen; clipped boxes poke out of its top edge at y 100.
  auto* view = AddBox({54, 50}, {108, 100}, Color(0, 0, 0, 0));
  struct Case {
    Vec2 size;
    bool clipped;
  };
  const Case cases[] = {{{41.7f, 9.4f}, false},  {{9.3f, 30.6f}, false}, {{7.7f, 9.1f}, false},
                        {{40.3f, 30.2f}, false}, {{41.7f, 9.4f}, true},  {{40.3f, 30.2f}, true}};
  for (const Case& c : cases)
    for (float shift : {0.0f, 0.25f, 0.5f, 0.7f, 0.9f}) {
      SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y << " +" << shift
                                      << (c.clipped ? " clipped" : ""));
      RectMask2D* mask = c.clipped ? view->gameObject()->AddComponent<RectMask2D>() : nullptr;
      const Vec2 at{50 + shift, (c.clipped ? 97 : 60) + shift * 0.7f};
      auto* img = AddBox<Image>(at, c.size, Color(1, 0, 0, 0.5f), view->gameObject());
      img->SetSprite(sprite);
      img->SetType(Image::Type::Sliced);
      Frames(1);
      painter->Paint(kW, kH);
      SDL_RenderPresent(renderer);
      auto pixel = [&](int x, int y) {
        const auto* p =
            static_cast<uint8_t*>(surface->pixels) + (kH - 1 - y) * surface->pitch + x * 4;
        return Color32{p[0], p[1], p[2], p[3]};
      };
      const Vec2 lo = at - c.size / 2;
      const float top = std::min(lo.y + c.size.y, 100.0f);
      const Color32 ink = pixel(static_cast<int>(at.x), static_cast<int>(lo.y + 2));
      EXPECT_GT(ink.r, 100);
      EXPECT_LT(ink.g, 100);
      int odd = 0;
      for (int y = static_cast<int>(std::ceil(lo.y)) + 1; y < top - 1; ++y)
        for (int x = static_cast<int>(std::ceil(lo.x)) + 1; x < lo.x + c.size.x - 1; ++x) {
          const Color32 p = pixel(x, y);
          if (p.r != ink.r || p.g != ink.g || p.b != ink.b) ++odd;
        }
      EXPECT_EQ(odd, 0);
      Destroy(img->gameObject());
      if (mask) Destroy(mask);
      Frames(1);
    }
}

TEST_F(PainterTest, AMaskCutsBoxesAtItsEdgesHoweverLittleOfThemShows) {
  // The view spans x 14..94, y 40..120; its children sit from its bottom-left corner. Each box
  // pokes through one edge with only a small share of it inside.
  auto* view = AddBox({54, 80}, {80, 80}, Color(0.2f, 0.2f, 0.2f, 1));
  view->gameObject()->AddComponent<RectMask2D>();
  AddBox({20, 110}, {16, 80}, Color(0, 0, 1, 1), view->gameObject());  // y 110..190: 1/8 in
  AddBox({60, -5}, {16, 20}, Color(1, 0, 0, 1), view->gameObject());   // y 25..45: 1/4 in
  Frames(1);
  EXPECT_EQ(At(34, 115).b, 255);
  EXPECT_NE(At(34, 125).b, 255);  // cut above the view
  EXPECT_EQ(At(74, 42).r, 255);
  EXPECT_NE(At(74, 36).r, 255);  // cut below the view
}

TEST_F(PainterTest, RawImageSamplesItsTextureBottomRowFirst) {
  auto tex = std::make_shared<Texture2D>();
  tex->name = "stripes";
  tex->width = 4;
  tex->height = 4;
  // Two bottom rows red, two top rows green.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      bool top = row >= 2;
      tex->pixels.insert(tex->pixels.end(),
                         {uint8_t(top ? 0 : 255), uint8_t(top ? 255 : 0), 0, 255});
    }
  Assets::Textures().Register(tex);
  auto* img = AddBox<RawImage>({54, 96}, {60, 60}, Color(1, 1, 1, 1));
  img->SetTexture("stripes");
  Frames(1);
  Color32 low = At(54, 76);
  Color32 high = At(54, 116);
  EXPECT_GT(low.r, 200);
  EXPECT_LT(low.g, 60);
  EXPECT_GT(high.g, 200);
  EXPECT_LT(high.r, 60);

  // Through a gray material the same picture reads as its luminance; a darker gray look
  // scales that down; without the material the colours come back.
  auto gray = std::make_shared<Material>("Materials/ImageGray", "UI/Gray");
  gray->SetFloat("_Gray", 1);
  img->SetMaterial(gray);
  Frames(1);
  Color32 grayLow = At(54, 76);
  EXPECT_NEAR(grayLow.r, 76, 3);  // 0.299 of red
  EXPECT_NEAR(grayLow.g, grayLow.r, 1);
  EXPECT_NEAR(grayLow.b, grayLow.r, 1);
  EXPECT_NEAR(At(54, 116).g, 150, 3);  // 0.587 of green
  auto dark = Material::Copy(*gray);
  dark->SetFloat("_Brightness", 0.5f);
  img->SetMaterial(dark);
  Frames(1);
  EXPECT_NEAR(At(54, 116).g, 75, 3);
  img->SetMaterial(nullptr);
  Frames(1);
  EXPECT_GT(At(54, 116).g, 200);
  EXPECT_LT(At(54, 116).r, 60);
}

}  // namespace

namespace {

using namespace engine;

TEST_F(PainterTest, TextDrawsItsGlyphsInItsColour) {
  auto* text = AddBox<Text>({54, 96}, {100, 60}, Color(1, 1, 0, 1));
  text->SetFont(Fonts::Default());
  text->SetFontSize(40);
  text->SetText("WW");
  text->SetAlignment(TextAnchor::MiddleCenter);
  Frames(1);
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  int lit = 0;
  for (int y = 70; y < 122; ++y)
    for (int x = 10; x < 100; ++x) {
      auto* px = static_cast<uint8_t*>(surface->pixels) + (kH - 1 - y) * surface->pitch + x * 4;
      if (px[0] > 200 && px[1] > 200 && px[2] < 100) ++lit;
    }
  EXPECT_GT(lit, 100);  // yellow glyph pixels
  EXPECT_EQ(painter->LastDrawCount(), 1);
}

}  // namespace

namespace {

using namespace engine;

// Counts the pixels of a box whose colour passes a test.
template <class F>
int CountPixels(SDL_Surface* surface, int x0, int y0, int x1, int y1, F&& pass) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      auto* px =
          static_cast<uint8_t*>(surface->pixels) + (surface->h - 1 - y) * surface->pitch + x * 4;
      if (pass(px)) ++n;
    }
  return n;
}

TEST_F(PainterTest, AnOutlineRingsTheGlyphsInItsColourUnderThem) {
  auto* text = AddBox<Text>({54, 96}, {100, 60}, Color(1, 1, 1, 1));
  text->SetFont(Fonts::Default());
  text->SetFontSize(40);
  text->SetText("HI");
  text->SetAlignment(TextAnchor::MiddleCenter);
  auto* outline = text->gameObject()->AddComponent<Outline>();
  outline->effectColor = {1, 0, 0, 1};
  outline->effectDistance = {2, -2};
  Frames(1);
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  auto white = [](uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; };
  auto red = [](uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
  const int cores = CountPixels(surface, 4, 66, 104, 126, white);
  const int ring = CountPixels(surface, 4, 66, 104, 126, red);
  EXPECT_GT(cores, 60);
  EXPECT_GT(ring, cores / 2);  // a ring of two pixels round every stem
  outline->SetEnabled(false);
  Frames(1);
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  EXPECT_EQ(CountPixels(surface, 4, 66, 104, 126, red), 0);
}

// Rebuilds a text's mesh as a triangle stream with a red copy of every glyph 50 pixels to the
// right, drawn first, and the lower half of each glyph cut away.
class CopyAndCut : public Component, public IMeshModifier {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    std::vector<UIVertex> stream, out;
    vh.GetUIVertexStream(stream);
    for (UIVertex v : stream) {
      v.position.x += 50;
      v.color = Color32(255, 0, 0, 255);
      out.push_back(v);
    }
    for (size_t s = 0; s + 6 <= stream.size(); s += 6) {
      UIVertex quad[6];
      for (size_t k = 0; k < 6; ++k) quad[k] = stream[s + k];
      // Bottom corners (TR-BR edge and TL-BL edge) raised to the middle, with their uv.
      auto mid = [](UIVertex a, const UIVertex& top) {
        a.position.y = (a.position.y + top.position.y) / 2;
        a.uv0.y = 0.5f;
        return a;
      };
      quad[2] = quad[3] = mid(quad[2], quad[1]);
      quad[4] = mid(quad[4], quad[0]);
      out.insert(out.end(), quad, quad + 6);
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(out);
  }
};

TEST_F(PainterTest, TextMeshesThatEffectsRebuiltDrawEveryTriangleWithItsGlyph) {
  auto* text = AddBox<Text>({30, 96}, {50, 60}, Color(1, 1, 1, 1));
  text->SetFont(Fonts::Default());
  text->SetFontSize(40);
  text->SetText("I");
  text->SetAlignment(TextAnchor::MiddleCenter);
  text->gameObject()->AddComponent<CopyAndCut>();
  Frames(1);
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  auto white = [](uint8_t* p) { return p[0] > 220 && p[1] > 220 && p[2] > 220; };
  auto red = [](uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
  // The red copy whole, to the right; the white glyph only above its middle.
  const int redPixels = CountPixels(surface, 60, 66, 100, 126, red);
  EXPECT_GT(redPixels, 40);
  const int upper = CountPixels(surface, 5, 96, 55, 126, white);
  const int lower = CountPixels(surface, 5, 66, 55, 94, white);
  EXPECT_GT(upper, 20);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(CountPixels(surface, 5, 66, 55, 126, red), 0);
}

TEST_F(PainterTest, ParticlesFlyOutAsSpritesAndFade) {
  auto* go = GameObject::Create("burst", root);
  auto* rect = go->AddComponent<RectTransform>();
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetAnchoredPosition({54, 96});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);  // only the burst below
  ps->main.startLifetime = 1;
  ps->main.startSize = 8;
  ps->main.startSpeed = 60;
  ps->main.startColor = {0, 1, 0, 1};
  ps->Emit(12);
  auto green = [](uint8_t* p) { return p[1] > 100 && p[0] < 80; };
  Frames(1);
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  const int atStart = CountPixels(surface, 0, 0, kW, kH, green);
  EXPECT_GT(atStart, 12);
  // Half a second on they have left the centre and spread round it.
  ps->Advance(0.5f);
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  EXPECT_EQ(CountPixels(surface, 50, 92, 58, 100, green), 0);
  EXPECT_GT(CountPixels(surface, 0, 0, 54, kH, green), 0);
  EXPECT_GT(CountPixels(surface, 54, 0, kW, kH, green), 0);
  auto* group = go->AddComponent<CanvasGroup>();
  group->alpha = 0;  // a hidden page hides its particles too
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  EXPECT_EQ(CountPixels(surface, 0, 0, kW, kH, green), 0);
  group->alpha = 1;
  // A clipping rectangle on the material keeps them to its area (the left half here).
  ps->material = std::make_shared<Material>("clip", "UI/Particle");
  ps->material->SetVector("_ClipRect", {0, 0, 54, static_cast<float>(kH)});
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  EXPECT_GT(CountPixels(surface, 0, 0, 54, kH, green), 0);
  EXPECT_EQ(CountPixels(surface, 55, 0, kW, kH, green), 0);
  ps->rendererEnabled = false;  // a renderer switched off draws nothing
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  EXPECT_EQ(CountPixels(surface, 0, 0, kW, kH, green), 0);
  ps->rendererEnabled = true;
  ps->material = nullptr;
  ps->Advance(0.6f);  // past their lifetime: gone
  painter->Paint(kW, kH);
  SDL_RenderPresent(renderer);
  EXPECT_EQ(CountPixels(surface, 0, 0, kW, kH, green), 0);
}

}  // namespace
