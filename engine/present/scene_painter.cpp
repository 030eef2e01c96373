/*
 * Draws a frame with an SDL renderer: the sprites each camera sees, then the canvases' graphics
 * and particles on top. Paint gathers and sorts the items, turns their points into screen pixels
 * with y pointing down, sets the clip and passes each item to the painter for its kind. Textures
 * and glyphs are uploaded on first use and kept in caches that the painter owns. Rectangles go
 * through CopyQuad where possible, and whatever it refuses is drawn as triangles. Rows are stored
 * top first at upload, so code that makes texture coordinates has to flip v.
 */
#include "engine/present/scene_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen_camera.h"
#include "engine/ui/text.h"
#include "engine/world/assets.h"
#include "engine/world/camera.h"
#include "engine/world/material.h"
#include "engine/world/particle_system.h"
#include "engine/world/sorting_group.h"
#include "engine/world/sprite_renderer.h"

namespace engine {

namespace {

// The material of an image that darkens all but a round hole ("_Center", "_Radius").
constexpr const char* kHoleShader = "UI/HoleMask";

// White with alpha reads the same in every 32-bit order; pictures are converted to this one.
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// One entry of the interface's draw list. Items sort by layer, then order, then sequence, which is
// the order they were collected in.
struct DrawItem {
  Graphic* graphic;  // or, when none, the particles of
  ParticleSystem* particles;
  int32_t layer;
  int32_t order;
  size_t sequence;
};

// Depth first, parents before children: the interface's drawing order within a canvas.
void Collect(GameObject* g, std::vector<GameObject*>& out) {
  // Returning before the children are visited leaves out the whole subtree of a dead or inactive
  // object.
  if (!g->IsAlive() || !g->activeInHierarchy()) return;
  out.push_back(g);
  for (auto& c : g->children()) Collect(c.get(), out);
}

// Scales a colour channel with rounding: 255 at 0.5 gives 127.5 and so 128. The clamp keeps the
// result within a byte, which also means a factor above 1 cannot brighten.
uint8_t Mul(uint8_t a, float f) {
  float v = static_cast<float>(a) * std::clamp(f, 0.0f, 1.0f);
  return static_cast<uint8_t>(v + 0.5f);
}

// The glyph's coverage spread by `grow` pixels in every direction (a round brush), for
// outlines.
GlyphBitmap Grown(const GlyphBitmap& in, int32_t grow) {
  // The box gains `grow` pixels on each side. left moves left and top moves up by the same amount,
  // so the grown bitmap stays centred on the original glyph when both are placed by the same
  // formula.
  GlyphBitmap out;
  out.width = in.width + 2 * grow;
  out.height = in.height + 2 * grow;
  out.left = in.left - grow;
  out.top = in.top + grow;
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  // The extra half pixel softens the brush's edge. With grow 2, an offset of (2, 0) counts for 2.5
  // - 2 = 0.5 of the coverage, while the corner (2, 2), 2.83 away, counts for nothing.
  const float reach = static_cast<float>(grow) + 0.5f;
  for (int32_t y = 0; y < out.height; ++y)
    for (int32_t x = 0; x < out.width; ++x) {
      float best = 0;
      for (int32_t dy = -grow; dy <= grow; ++dy)
        for (int32_t dx = -grow; dx <= grow; ++dx) {
          const int32_t sx = x - grow + dx, sy = y - grow + dy;
          if (sx < 0 || sy < 0 || sx >= in.width || sy >= in.height) continue;
          const float edge =
              std::clamp(reach - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
          // The strongest contribution is kept instead of a sum, so overlapping brush marks cannot
          // exceed 255.
          best = std::max(best, edge * in.coverage[static_cast<size_t>(sy) * in.width + sx]);
        }
      out.coverage[static_cast<size_t>(y) * out.width + x] = static_cast<uint8_t>(best + 0.5f);
    }
  return out;
}

// An upright quad's corners moved to whole pixels. The software renderer cuts a float box's
// corner and size down each on its own, so two boxes that share an edge (the parts of a
// sliced image) could leave a column or row of background between them; rounded edges that
// are shared stay shared. Quads thinner than a pixel and turned ones are left as they are.
void SnapToPixels(SDL_Vertex* q) {
  float xs[2] = {q[0].position.x, q[0].position.x}, ys[2] = {q[0].position.y, q[0].position.y};
  for (int k = 1; k < 4; ++k) {
    xs[0] = std::min(xs[0], q[k].position.x);
    xs[1] = std::max(xs[1], q[k].position.x);
    ys[0] = std::min(ys[0], q[k].position.y);
    ys[1] = std::max(ys[1], q[k].position.y);
  }
  // Each corner must lie on one of the two x extremes and one of the two y extremes; a turned quad
  // fails this and is left alone.
  auto on = [](float v, const float* ends) {
    return std::fabs(v - ends[0]) < 0.01f || std::fabs(v - ends[1]) < 0.01f;
  };
  for (int k = 0; k < 4; ++k)
    if (!on(q[k].position.x, xs) || !on(q[k].position.y, ys)) return;
  // A quad from 10.2 to 10.4 would round to zero width and vanish, so it keeps its float corners.
  // One from 10.4 to 20.6 becomes 10 to 21, and a neighbour starting at 20.6 starts at 21 too.
  if (std::round(xs[1]) - std::round(xs[0]) < 1 || std::round(ys[1]) - std::round(ys[0]) < 1)
    return;
  for (int k = 0; k < 4; ++k)
    q[k].position = {std::round(q[k].position.x), std::round(q[k].position.y)};
}

}  // namespace

// The renderer is borrowed, and the textures made from it are freed by the destructor, so the
// painter has to go before the renderer does. The white pixel serves untextured graphics and
// stands in when an upload fails.
ScenePainter::ScenePainter(SDL_Renderer* renderer) : renderer_(renderer) {
  white_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (white_) {
    uint32_t px = 0xFFFFFFFFu;
    SDL_UpdateTexture(white_, nullptr, &px, 4);
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
}

ScenePainter::~ScenePainter() {
  for (auto& [k, c] : textures_)
    if (c.texture) SDL_DestroyTexture(c.texture);
  for (auto& [k, g] : glyphs_)
    if (g.texture) SDL_DestroyTexture(g.texture);
  // Upload hands out white_ as a fallback without caching it, so the loops above have not already
  // destroyed it.
  if (white_) SDL_DestroyTexture(white_);
}

// Returns the cached upload of a texture in a given look, making it on first use. The painter owns
// the result. Once cached, an upload is not compared with the pixels again, so later changes to
// the same texture object do not show.
SDL_Texture* ScenePainter::Upload(const std::shared_ptr<Texture2D>& texture, const Material* look) {
  if (!texture || !texture->HasPixels()) return white_;
  // The gray look: "_Gray" (0..1) blends each pixel toward its luminance, "_Brightness"
  // (default 1) scales it. Each distinct look is its own upload, kept like the plain one.
  float gray = 0, bright = 1;
  if (look && look->HasFloat("_Gray")) gray = std::clamp(look->GetFloat("_Gray"), 0.0f, 1.0f);
  if (look && look->HasFloat("_Brightness"))
    bright = std::clamp(look->GetFloat("_Brightness"), 0.0f, 2.0f);
  // Rounding to sixteenths bounds how many uploads an animated look can create: gray 0.50 and 0.51
  // both become 8 and share one.
  const int32_t g16 = static_cast<int32_t>(std::lround(gray * 16));
  const int32_t b16 = static_cast<int32_t>(std::lround(bright * 16));
  // A gray key of 0 is kept for the plain look, whose bytes are copied without the colour step.
  // Gray 0 with brightness 0.5 gets the key 1 and 8, so it is still processed.
  const LookKey key{texture.get(), g16 == 0 && b16 == 16 ? 0 : g16 + 1, b16};
  auto it = textures_.find(key);
  // The key holds a bare address, which a new texture may reuse after the old one is freed. The
  // weak reference tells them apart, and the stale upload is then destroyed and replaced.
  if (it != textures_.end() && it->second.source.lock() == texture) return it->second.texture;
  if (it != textures_.end() && it->second.texture) SDL_DestroyTexture(it->second.texture);
  SDL_Texture* t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                     texture->width, texture->height);
  if (!t) return white_;
  const float amount = static_cast<float>(g16) / 16, scale = static_cast<float>(b16) / 16;
  // The engine keeps the bottom row first and its v axis points up; SDL keeps the top row
  // first with v pointing down. Rows are turned here (and v flipped where vertices are made),
  // so that a rectangle copies the right way up without a flip, the renderer's fast path.
  // Bytes go from RGBA to the BGRA of 32-bit ARGB, the format the blitters are fastest in.
  const size_t row = static_cast<size_t>(texture->width) * 4;
  std::vector<uint8_t> turned(texture->pixels.size());
  for (int32_t y = 0; y < texture->height; ++y) {
    // Row 0 of the upload comes from the last row in memory: with height 4, y = 0 reads row 3.
    const uint8_t* from =
        texture->pixels.data() + row * static_cast<size_t>(texture->height - 1 - y);
    uint8_t* to = turned.data() + row * static_cast<size_t>(y);
    for (size_t x = 0; x < row; x += 4) {
      to[x] = from[x + 2];
      to[x + 1] = from[x + 1];
      to[x + 2] = from[x];
      to[x + 3] = from[x + 3];
    }
    if (key.gray == 0) continue;
    for (size_t x = 0; x < row; x += 4) {
      // The bytes are already in blue, green, red order here, so index 2 is red. The weights add
      // up to 1, so white stays white; pure red at full gray becomes 76 in all three channels.
      const float luma = 0.299f * to[x + 2] + 0.587f * to[x + 1] + 0.114f * to[x];
      for (int k = 0; k < 3; ++k) {
        const float c = (static_cast<float>(to[x + k]) * (1 - amount) + luma * amount) * scale;
        to[x + k] = static_cast<uint8_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f);
      }
    }
  }
  SDL_UpdateTexture(t, nullptr, turned.data(), texture->width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Found once at upload, so that CopyQuad can switch blending off for pictures without a
  // transparent pixel. The scan stops at the first alpha below 255.
  bool opaque = true;
  for (size_t i = 3; i < texture->pixels.size() && opaque; i += 4)
    opaque = texture->pixels[i] == 255;
  opaque_[t] = opaque;
  textures_[key] = {texture, t};
  return t;
}

// Graphics that are neither kind of image, and images without a sprite, get the white pixel and so
// show their plain vertex colour.
SDL_Texture* ScenePainter::TextureFor(const Graphic& g) {
  const Material* look = g.material().get();
  if (auto* raw = dynamic_cast<const RawImage*>(&g))
    return Upload(Assets::Textures().Find(raw->texture()), look);
  if (auto* image = dynamic_cast<const Image*>(&g)) {
    auto sprite = image->activeSprite();
    return sprite ? Upload(sprite->texture, look) : white_;
  }
  return white_;
}

// Renders a glyph once per font, character, size, style and outline width. Glyphs without a bitmap
// are cached too, with a null texture, so they are not rendered again; callers must check the
// texture before using it.
const ScenePainter::GlyphImage& ScenePainter::GlyphTexture(Font& font, char32_t c,
                                                           int32_t pixelSize, int32_t style,
                                                           int32_t grow) {
  GlyphKey key{&font, c, pixelSize, style, grow};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  GlyphBitmap bmp = font.RenderGlyph(c, pixelSize, static_cast<FontStyle>(style));
  GlyphImage image;
  if (bmp.width > 0 && bmp.height > 0 &&
      bmp.coverage.size() == static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height)) {
    if (grow > 0) bmp = Grown(bmp, grow);
    std::vector<uint32_t> rgba(bmp.coverage.size());
    // The colour is white and the coverage goes into alpha, so the vertex colour alone decides the
    // tint and one upload serves all text colours.
    for (size_t i = 0; i < rgba.size(); ++i)
      rgba[i] = 0x00FFFFFFu | (static_cast<uint32_t>(bmp.coverage[i]) << 24);
    image.texture = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                      bmp.width, bmp.height);
    if (image.texture) {
      SDL_UpdateTexture(image.texture, nullptr, rgba.data(), bmp.width * 4);
      SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    }
    image.left = bmp.left;
    image.top = bmp.top;
    image.width = bmp.width;
    image.height = bmp.height;
  }
  return glyphs_[key] = image;
}

// Draws text glyph by glyph when the mesh still matches the layout's quads, and passes a mesh that
// was altered to PaintTextMesh. Returns false when there is nothing to draw, so that Paint does
// not count it.
bool ScenePainter::PaintText(const Text& text, const std::vector<SDL_Vertex>& verts) {
  const auto& quads = text.cachedTextGenerator().quads();
  const FontPtr& font = text.font();
  const UIMesh& mesh = text.mesh();
  bool plain = verts.size() == quads.size() * 4 && mesh.indices.size() == quads.size() * 6;
  static const int32_t kQuadOrder[6] = {0, 1, 2, 2, 3, 0};
  // Each quad must use its own four vertices in the standard order; quad 2, for instance, has to
  // read 8, 9, 10, 10, 11, 8. Otherwise vertices and layout quads cannot be paired by position.
  for (size_t i = 0; plain && i < mesh.indices.size(); ++i)
    plain = mesh.indices[i] == static_cast<int32_t>(i / 6 * 4) + kQuadOrder[i % 6];
  if (!plain) return PaintTextMesh(text, verts);
  if (!font || quads.empty()) return false;
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  static const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Outline* outline = text.gameObject()->GetComponent<Outline>();
  int32_t grow = 0;
  SDL_Color outlineColor{};
  if (outline && outline->isActiveAndEnabled() && outline->effectColor.a > 0) {
    const float units =
        std::max(std::fabs(outline->effectDistance.x), std::fabs(outline->effectDistance.y));
    // The larger of the two distances becomes a width in pixels: (1, -2) at 1.5 pixels per unit
    // gives 3. At least 1 keeps a thin outline visible, and at most 8 limits the work in Grown.
    grow = std::clamp(static_cast<int32_t>(std::lround(units * text.pixelsPerUnit())), 1, 8);
  }
  for (size_t q = 0; q < quads.size(); ++q) {
    const GlyphQuad& g = quads[q];
    const GlyphMetrics& m = font->Glyph(g.character, g.pixelSize, g.style);
    const SDL_Vertex* quad = &verts[q * 4];
    // Skips glyphs without an area, which would divide by zero below; written this way the test
    // also catches NaN.
    if (!(m.width > 0) || !(m.height > 0)) continue;
    // The quad spans the metrics' box; place the bitmap's own box in the same frame.
    const SDL_FPoint o = quad[0].position;
    // ex and ey are the screen steps for one glyph pixel to the right and one down, so rotation
    // and scale carry over to the bitmap's box.
    const SDL_FPoint ex{(quad[1].position.x - o.x) / m.width, (quad[1].position.y - o.y) / m.width};
    const SDL_FPoint ey{(quad[3].position.x - o.x) / m.height,
                        (quad[3].position.y - o.y) / m.height};
    // Unscaled and unturned text can start on a whole pixel, which lines the bitmap's texels up
    // with the screen's pixels and keeps the glyph sharp.
    const bool upright = std::fabs(ex.x - 1) < 0.01f && std::fabs(ey.y - 1) < 0.01f &&
                         std::fabs(ex.y) < 0.01f && std::fabs(ey.x) < 0.01f;
    auto draw = [&](const GlyphImage& image, const SDL_Color* tint) {
      if (!image.texture) return;
      // The bitmap's offset from the metrics' corner. With bearingX 1 and a bitmap grown by 2 from
      // left 1 to left -1, x0 is -2, so the outline starts two pixels before the glyph. y0 works
      // likewise upwards.
      const float x0 = static_cast<float>(image.left) - m.bearingX;
      const float y0 = m.bearingY - static_cast<float>(image.top);
      const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
      SDL_FPoint origin{o.x + ex.x * x0 + ey.x * y0, o.y + ex.y * x0 + ey.y * y0};
      if (upright) origin = {std::round(origin.x), std::round(origin.y)};
      SDL_Vertex v[4];
      const float cx[4] = {0, w, w, 0}, cy[4] = {0, 0, h, h};
      for (int k = 0; k < 4; ++k) {
        v[k] = quad[k];
        v[k].position = {origin.x + ex.x * cx[k] + ey.x * cy[k],
                         origin.y + ex.y * cx[k] + ey.y * cy[k]};
        v[k].tex_coord = uv[k];
        if (tint) v[k].color = *tint;
      }
      if (!upright || !CopyQuad(image.texture, v))
        SDL_RenderGeometry(renderer_, image.texture, v, 4, indices, 6);
    };
    if (grow > 0) {
      const Color32 oc = Color32::FromColor(outline->effectColor);
      // The outline's alpha is multiplied by the glyph's, so both fade together: 128 and 128 give
      // 64. It is drawn before the glyph, which then covers its middle.
      outlineColor = {oc.r, oc.g, oc.b, static_cast<uint8_t>(oc.a * quad[0].color.a / 255)};
      draw(GlyphTexture(*font, g.character, g.pixelSize, static_cast<int32_t>(g.style), grow),
           &outlineColor);
    }
    const GlyphImage& image =
        GlyphTexture(*font, g.character, g.pixelSize, static_cast<int32_t>(g.style), 0);
    draw(image, nullptr);
  }
  return true;
}

// Draws text whose mesh no longer matches the layout. The glyph is read from the vertices instead:
// uv1 of a triangle's first vertex holds the character, pixel size and style. Neighbouring
// triangles with the same glyph texture share one draw call.
bool ScenePainter::PaintTextMesh(const Text& text, const std::vector<SDL_Vertex>& verts) {
  const FontPtr& font = text.font();
  const UIMesh& mesh = text.mesh();
  if (!font || mesh.indices.empty()) return false;
  std::vector<SDL_Vertex> batch;
  SDL_Texture* batchTexture = nullptr;
  auto flush = [&] {
    if (!batch.empty() && batchTexture)
      SDL_RenderGeometry(renderer_, batchTexture, batch.data(), static_cast<int>(batch.size()),
                         nullptr, 0);
    batch.clear();
  };
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const UIVertex& first = mesh.vertices[static_cast<size_t>(mesh.indices[t])];
    const auto c = static_cast<char32_t>(std::lround(first.uv1.x));
    const auto px = static_cast<int32_t>(std::lround(first.uv1.y));
    const auto style = static_cast<int32_t>(std::lround(first.uv1.z));
    // Triangles whose uv1 names no usable glyph are left out; styles run from 0 to 3.
    if (c == 0 || px <= 0 || style < 0 || style > 3) continue;
    const GlyphMetrics& m = font->Glyph(c, px, static_cast<FontStyle>(style));
    const GlyphImage& image = GlyphTexture(*font, c, px, style, 0);
    if (!image.texture || !(m.width > 0) || !(m.height > 0)) continue;
    if (image.texture != batchTexture) {
      // Flushing on a change of texture, not sorting by it, keeps the triangles in mesh order
      // where they overlap.
      flush();
      batchTexture = image.texture;
    }
    // uv0 is the place within the glyph's box; the bitmap has a box of its own.
    for (size_t k = 0; k < 3; ++k) {
      const size_t index = static_cast<size_t>(mesh.indices[t + k]);
      const UIVertex& v = mesh.vertices[index];
      // Turns uv0 into glyph pixels and then into the bitmap's own 0 to 1 range. With bearingX 1,
      // width 10 and uv0.x 0.5, gx is 6; a bitmap with left 1 and width 10 then gives 0.5. uv0.y
      // points up, hence the 1 - y.
      const float gx = m.bearingX + v.uv0.x * m.width;
      const float gy = m.bearingY - (1 - v.uv0.y) * m.height;
      SDL_Vertex out = verts[index];
      out.tex_coord = {std::clamp((gx - static_cast<float>(image.left)) / image.width, 0.0f, 1.0f),
                       std::clamp((static_cast<float>(image.top) - gy) / image.height, 0.0f, 1.0f)};
      batch.push_back(out);
    }
  }
  flush();
  return true;
}

// Draws a quad as a plain rectangle copy if it is upright, has one colour and uses an unturned
// part of the texture. All refusals come before any texture state is changed or anything is drawn,
// so after false the caller can draw the same quad as triangles.
bool ScenePainter::CopyQuad(SDL_Texture* texture, const SDL_Vertex* q) {
  float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
  for (int k = 1; k < 4; ++k) {
    x0 = std::min(x0, q[k].position.x);
    x1 = std::max(x1, q[k].position.x);
    y0 = std::min(y0, q[k].position.y);
    y1 = std::max(y1, q[k].position.y);
  }
  if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return false;
  // A scaled copy that the clip rect cuts shrinks its source in whole texels, so a small
  // texture (the 1x1 white) loses the whole quad; the triangle path clips by pixel.
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (x0 < static_cast<float>(clip.x) || y0 < static_cast<float>(clip.y) ||
        x1 > static_cast<float>(clip.x + clip.w) || y1 > static_cast<float>(clip.y + clip.h))
      return false;
  }
  // Each corner of the box once, its texture coordinates those of an unturned rectangle.
  const SDL_Vertex* corner[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
  auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  for (int k = 0; k < 4; ++k) {
    const bool right = near(q[k].position.x, x1), bottom = near(q[k].position.y, y1);
    if ((!right && !near(q[k].position.x, x0)) || (!bottom && !near(q[k].position.y, y0)))
      return false;
    // Two vertices on the same corner mean the quad is not a full rectangle. Once four vertices
    // pass this test, all four corners are filled, so the reads below cannot meet a null.
    if (corner[right][bottom]) return false;
    corner[right][bottom] = &q[k];
    // A copy takes a single colour for the whole rectangle, so gradients have to go the triangle
    // way.
    const SDL_Color& a = q[k].color;
    const SDL_Color& b = q[0].color;
    if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) return false;
  }
  const SDL_FPoint tl = corner[0][0]->tex_coord, br = corner[1][1]->tex_coord;
  // The other two corners must agree with top-left and bottom-right; a picture turned by a quarter
  // within its box fails here.
  if (!near(corner[1][0]->tex_coord.x, br.x) || !near(corner[1][0]->tex_coord.y, tl.y) ||
      !near(corner[0][1]->tex_coord.x, tl.x) || !near(corner[0][1]->tex_coord.y, br.y))
    return false;
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const float u0 = std::min(tl.x, br.x), u1 = std::max(tl.x, br.x);
  const float v0 = std::min(tl.y, br.y), v1 = std::max(tl.y, br.y);
  if (u0 < -0.001f || v0 < -0.001f || u1 > 1.001f || v1 > 1.001f) return false;  // repeats
  SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
               static_cast<int>(std::lround(v0 * static_cast<float>(th))), 0, 0};
  // Both edges are rounded and then subtracted, so neighbouring slices meet at the same texel. On
  // a texture 64 wide, u from 0.25 to 0.5 gives x 16 and width 16; a part that rounds to no texels
  // is refused.
  src.w = static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x;
  src.h = static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y;
  if (src.w <= 0 || src.h <= 0) return false;
  // The rectangle's first row goes to the top unless the coordinates run the other way.
  const int flip = (tl.x > br.x ? SDL_FLIP_HORIZONTAL : 0) | (tl.y > br.y ? SDL_FLIP_VERTICAL : 0);
  const SDL_Color c = q[0].color;
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  // With full alpha and no transparent texel, blending would give the same picture, so it is
  // skipped. The count test comes first so that looking up an unrecorded texture adds no entry.
  const bool solid = c.a == 255 && opaque_.count(texture) && opaque_[texture];
  if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
  if (flip == 0)
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
  if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The texture is cached and shared, so the neutral colour, alpha and blend mode are put back for
  // its next user.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

// Darkens the bounding box of the vertices except for a round hole, all in screen pixels. The
// colour comes from the first vertex. It sets a clip of its own and switches clipping off at the
// end; the next item sets the clip it needs.
void ScenePainter::PaintHoleMask(const std::vector<SDL_Vertex>& verts, SDL_FPoint centre,
                                 float radius) {
  if (verts.empty()) return;
  float x0 = verts[0].position.x, x1 = x0, y0 = verts[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : verts) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  if (x1 - x0 < 0.5f || y1 - y0 < 0.5f) return;
  const SDL_Color dark = verts[0].color;
  // Same colour with zero alpha, so across the rim only the opacity changes.
  SDL_Color clear = dark;
  clear.a = 0;
  static const int kQuad[6] = {0, 1, 2, 2, 3, 0};
  auto quad = [&](SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_FPoint p3, SDL_Color c0,
                  SDL_Color c1, SDL_Color c2, SDL_Color c3, std::vector<SDL_Vertex>& out) {
    const SDL_FPoint p[4] = {p0, p1, p2, p3};
    const SDL_Color c[4] = {c0, c1, c2, c3};
    for (int k : kQuad) out.push_back({p[k], c[k], {0.5f, 0.5f}});
  };
  std::vector<SDL_Vertex> out;
  // A soft rim of this many pixels keeps the edge from stepping.
  constexpr float kFeather = 2.0f;
  // A hole under half a pixel counts as closed, and the whole box is darkened.
  if (radius < 0.5f) {
    quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, dark, dark, dark, dark, out);
  } else {
    // Nothing to darken when the hole holds every corner.
    bool covered = true;
    for (SDL_FPoint p : {SDL_FPoint{x0, y0}, SDL_FPoint{x1, y0}, SDL_FPoint{x1, y1},
                         SDL_FPoint{x0, y1}})
      covered = covered && std::hypot(p.x - centre.x, p.y - centre.y) <= radius;
    if (covered) return;
    // Rays from the centre to a box that holds both the image and the centre (clipped to the
    // image below): each ray's rim points on the circle, its far point on the box. The box's
    // corners are rays of their own, so the far points between two rays lie on one side.
    const float bx0 = std::min(x0, centre.x) - 1, bx1 = std::max(x1, centre.x) + 1;
    const float by0 = std::min(y0, centre.y) - 1, by1 = std::max(y1, centre.y) + 1;
    constexpr int kSteps = 128;
    constexpr float kTau = 6.28318530718f;
    std::vector<float> angles;
    for (int i = 0; i < kSteps; ++i) angles.push_back(kTau * static_cast<float>(i) / kSteps);
    for (SDL_FPoint p : {SDL_FPoint{bx0, by0}, SDL_FPoint{bx1, by0}, SDL_FPoint{bx1, by1},
                         SDL_FPoint{bx0, by1}}) {
      float a = std::atan2(p.y - centre.y, p.x - centre.x);
      // atan2 gives -pi to pi while the steps run from 0 to a full turn. Shifting negative angles
      // lets the sort put the four corners in their place among the 128 steps.
      if (a < 0) a += kTau;
      angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());
    struct Ray {
      SDL_FPoint inner, outer, far;
    };
    std::vector<Ray> rays;
    for (float a : angles) {
      const float dx = std::cos(a), dy = std::sin(a);
      // Finds the distance along the ray to the nearest side of the box. For the direction (0.6,
      // 0.8) with sides 60 to the right and 100 below, it is the smaller of 100 and 125. The
      // thresholds avoid dividing by nearly zero, and the box's extra pixel keeps the distance
      // positive.
      float reach = 1e30f;
      if (dx > 1e-6f) reach = std::min(reach, (bx1 - centre.x) / dx);
      if (dx < -1e-6f) reach = std::min(reach, (bx0 - centre.x) / dx);
      if (dy > 1e-6f) reach = std::min(reach, (by1 - centre.y) / dy);
      if (dy < -1e-6f) reach = std::min(reach, (by0 - centre.y) / dy);
      // Both rim distances stop at the box. With radius 40 and reach 41, the rim runs from 40 to
      // 41; where the circle lies beyond the box, all three points coincide and nothing is drawn.
      const float in = std::min(radius, reach), mid = std::min(radius + kFeather, reach);
      rays.push_back({{centre.x + dx * in, centre.y + dy * in},
                      {centre.x + dx * mid, centre.y + dy * mid},
                      {centre.x + dx * reach, centre.y + dy * reach}});
    }
    for (size_t i = 0; i < rays.size(); ++i) {
      const Ray& r = rays[i];
      // The modulo joins the last ray to the first, which closes the ring.
      const Ray& n = rays[(i + 1) % rays.size()];
      quad(r.inner, r.outer, n.outer, n.inner, clear, dark, dark, clear, out);
      quad(r.outer, r.far, n.far, n.outer, dark, dark, dark, dark, out);
    }
  }
  // The rays run at least a pixel past the image, and this clip cuts them back. The size is taken
  // from the floored corner: 10.5 to 20.2 gives x 10 and width 11, which covers the last partial
  // pixel.
  SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                static_cast<int>(std::ceil(x1 - std::floor(x0))),
                static_cast<int>(std::ceil(y1 - std::floor(y0)))};
  SDL_RenderSetClipRect(renderer_, &clip);
  SDL_RenderGeometry(renderer_, white_, out.data(), static_cast<int>(out.size()), nullptr, 0);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void ScenePainter::DrawMesh(SDL_Texture* texture, const std::vector<SDL_Vertex>& verts,
                            const std::vector<int32_t>& indices) {
  // Meshes made of quads (images, sliced images) list each quad's two triangles in turn.
  const size_t quads = verts.size() / 4;
  // Each group of six indices has to stay within its own four vertices. A mesh that breaks this is
  // drawn as it stands in one call, without snapping to pixels.
  bool quadMesh = verts.size() % 4 == 0 && indices.size() == quads * 6;
  for (size_t q = 0; quadMesh && q < quads; ++q)
    for (size_t k = 0; k < 6; ++k)
      if (indices[q * 6 + k] < static_cast<int>(q * 4) ||
          indices[q * 6 + k] >= static_cast<int>(q * 4 + 4))
        quadMesh = false;
  if (!quadMesh) {
    SDL_RenderGeometry(renderer_, texture, verts.data(), static_cast<int>(verts.size()),
                       indices.data(), static_cast<int>(indices.size()));
    return;
  }
  for (size_t q = 0; q < quads; ++q) {
    // Works on a copy, since snapping moves the corners and the caller's vertices are const.
    SDL_Vertex quad[4];
    std::copy_n(&verts[q * 4], 4, quad);
    SnapToPixels(quad);
    if (CopyQuad(texture, quad)) continue;
    int local[6];
    // The fallback draws four vertices on their own, so indices are rebased: index 14 of quad 3
    // becomes 2.
    for (size_t k = 0; k < 6; ++k) local[k] = indices[q * 6 + k] - static_cast<int>(q * 4);
    SDL_RenderGeometry(renderer_, texture, quad, 4, local, 6);
  }
}

// Places particles by formula: direction, distance, size and alpha follow from a particle's seed
// and remaining life, so no position is stored between frames. Without a camera, world coordinates
// are taken as screen pixels.
void ScenePainter::PaintParticles(const ParticleSystem& ps, int height) {
  GameObject* go = ps.gameObject();
  Canvas* canvas = go->GetComponentInParent<Canvas>();
  IScreenCamera* camera = canvas ? canvas->eventCamera() : nullptr;
  const Mat4 toWorld = go->transform()->LocalToWorldMatrix();
  auto toScreen = [&](Vec3 local) {
    Vec3 w = toWorld.MultiplyPoint(local);
    Vec3 s = camera ? camera->WorldToScreenPoint(w) : w;
    return SDL_FPoint{s.x, static_cast<float>(height) - s.y};
  };
  SDL_Texture* texture = ps.sprite ? Upload(ps.sprite->texture, ps.material.get()) : white_;
  Vec4 uv = ps.sprite ? ps.sprite->uv() : Vec4{0, 0, 1, 1};
  // A lifetime of zero or less becomes 1, which keeps the division by life below valid.
  const float life = ps.main.startLifetime > 0 ? ps.main.startLifetime : 1;
  const float groupAlpha = CanvasGroup::CombinedAlpha(go);
  if (groupAlpha <= 0) return;
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  // A material's "_ClipRect" (left, bottom, right, top in world units) keeps the particles
  // inside a scrolling panel's view.
  if (ps.material && ps.material->HasVector("_ClipRect")) {
    const Vec4 area = ps.material->GetVector("_ClipRect");
    auto corner = [&](float x, float y) {
      Vec3 s = camera ? camera->WorldToScreenPoint({x, y, 0}) : Vec3{x, y, 0};
      return SDL_FPoint{s.x, static_cast<float>(height) - s.y};
    };
    const SDL_FPoint a = corner(area.x, area.y), b = corner(area.z, area.w);
    // The two corners may arrive in either order after y is flipped, so the smaller coordinates
    // give the origin and the absolute differences the size.
    const SDL_Rect r{static_cast<int>(std::floor(std::min(a.x, b.x))),
                     static_cast<int>(std::floor(std::min(a.y, b.y))),
                     static_cast<int>(std::ceil(std::fabs(b.x - a.x))),
                     static_cast<int>(std::ceil(std::fabs(b.y - a.y)))};
    if (r.w <= 0 || r.h <= 0) return;
    SDL_RenderSetClipRect(renderer_, &r);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  for (const ParticleSystem::Particle& p : ps.particles()) {
    // p.life counts down: of a lifetime of 2, a remaining 0.5 gives age 1.5 and t 0.75.
    const float age = std::clamp(life - p.life, 0.0f, life);
    const float t = age / life;
    // The golden angle spreads the particles evenly round the centre, in spawn order.
    const float angle = static_cast<float>(p.seed) * 2.39996323f;
    // The seed spreads speeds from 0.6 to 1.0 of the start speed in seven steps; a remainder of 3
    // gives 0.8. This keeps the particles from forming a single ring.
    const float speed = ps.main.startSpeed * (0.6f + 0.4f * static_cast<float>(p.seed % 7) / 6.0f);
    const Vec3 at{std::cos(angle) * speed * age, std::sin(angle) * speed * age, 0};
    // A particle shrinks to half its size over its life: size 10 gives a half width of 5 at first
    // and 2.5 at the end. Its alpha falls to zero over the same time.
    const float half = ps.main.startSize * (1 - 0.5f * t) / 2;
    const Color32 c = Color32::FromColor({ps.main.startColor.r, ps.main.startColor.g,
                                          ps.main.startColor.b, ps.main.startColor.a * (1 - t)});
    const SDL_Color color{c.r, c.g, c.b, c.a};
    SDL_Vertex v[4];
    const float dx[4] = {-half, half, half, -half}, dy[4] = {half, half, -half, -half};
    // Textures are uploaded top row first, so v runs down from the top.
    const float u[4] = {uv.x, uv.z, uv.z, uv.x}, w[4] = {1 - uv.w, 1 - uv.w, 1 - uv.y, 1 - uv.y};
    for (int k = 0; k < 4; ++k) {
      v[k].position = toScreen({at.x + dx[k], at.y + dy[k], 0});
      v[k].color = color;
      v[k].tex_coord = {u[k], w[k]};
    }
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
  }
  // The whole system counts as one draw, however many particles it has.
  ++lastDrawCount_;
}

// Draws one sprite as seen by a camera. The quad is laid out round the pivot in local units, so a
// sprite 100 pixels wide with its pivot at 50 and 100 pixels per unit runs from -0.5 to 0.5.
void ScenePainter::PaintSprite(const SpriteRenderer& r, const Camera& camera, int width,
                               int height) {
  const Sprite& sprite = *r.sprite;
  const Vec2 pivot = sprite.pivotPixels();
  const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
  float x0 = -pivot.x / ppu, x1 = (sprite.width() - pivot.x) / ppu;
  float y0 = -pivot.y / ppu, y1 = (sprite.height() - pivot.y) / ppu;
  // Mirrors about the pivot while keeping x0 below x1: -0.2 to 0.8 becomes -0.8 to 0.2. The
  // corners keep their order this way, and the picture itself is mirrored by swapping the texture
  // edges further down.
  if (r.flipX) std::swap(x0, x1), x0 = -x0, x1 = -x1;
  if (r.flipY) std::swap(y0, y1), y0 = -y0, y1 = -y1;
  const Mat4 toWorld = r.transform()->LocalToWorldMatrix();
  // Corners top-left, top-right, bottom-right, bottom-left, as the quad copy expects.
  const Vec3 local[4] = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
  SDL_Vertex v[4];
  float left = 1e30f, right = -1e30f, top = 1e30f, bottom = -1e30f;
  for (int k = 0; k < 4; ++k) {
    const Vec3 p = camera.WorldToScreenPoint(toWorld.MultiplyPoint(local[k]));
    v[k].position = {p.x, static_cast<float>(height) - p.y};
    left = std::min(left, v[k].position.x);
    right = std::max(right, v[k].position.x);
    top = std::min(top, v[k].position.y);
    bottom = std::max(bottom, v[k].position.y);
  }
  // Sprites outside the window or with almost no width are dropped before their texture is
  // uploaded, and they are not counted. The negated test also drops NaN positions.
  if (right < 0 || bottom < 0 || left > static_cast<float>(width) ||
      top > static_cast<float>(height) || !(right - left > 0.01f))
    return;
  // Pictures are uploaded top row first, so v runs down; a mirrored sprite swaps its edges.
  Vec4 uv = sprite.uv();
  float u0 = uv.x, u1 = uv.z, vTop = 1 - uv.w, vBottom = 1 - uv.y;
  if (r.flipX) std::swap(u0, u1);
  if (r.flipY) std::swap(vTop, vBottom);
  const SDL_FPoint tex[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
  const Color32 c = Color32::FromColor(r.color);
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  for (int k = 0; k < 4; ++k) {
    v[k].tex_coord = tex[k];
    v[k].color = {c.r, c.g, c.b, c.a};
  }
  // The material's gray look (its "_Gray" value) is part of the upload.
  SDL_Texture* texture = Upload(sprite.texture, r.sharedMaterial().get());
  SnapToPixels(v);
  if (!CopyQuad(texture, v)) SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
  ++lastSpriteCount_;
  ++lastDrawCount_;
}

// Draws what one camera sees. Clearing fills the whole target, so a camera with a solid colour
// wipes what earlier cameras drew, while others draw over it.
void ScenePainter::PaintWorld(const Camera& camera, int width, int height) {
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    const Color32 bg = Color32::FromColor(camera.backgroundColor);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
  }
  struct Entry {
    const SpriteRenderer* renderer;
    SortKey group;  // the enclosing group's place, else the renderer's own
    SortKey own;    // inside a group, the renderer's own place
    size_t sequence;
  };
  std::vector<Entry> entries;
  const auto& all = SpriteRenderer::All();
  for (size_t i = 0; i < all.size(); ++i) {
    const SpriteRenderer* r = all[i];
    if (!r->IsAlive() || !r->IsVisible() || !camera.Sees(r->gameObject()->layer())) continue;
    // Renderers inside an interface canvas belong to the interface.
    if (r->gameObject()->GetComponentInParent<Canvas>()) continue;
    const SortKey own{r->sortingLayerValue(), r->sortingOrder};
    entries.push_back({r, r->EffectiveSortKey(), own, i});
  }
  // Comparing the group's place first keeps the members of a sorting group together against
  // outside renderers with another key; the own key orders them inside it. Equal keys fall back to
  // the order in SpriteRenderer::All().
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.own != b.own) return a.own < b.own;
    return a.sequence < b.sequence;
  });
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (const Entry& e : entries) PaintSprite(*e.renderer, camera, width, height);
}

void ScenePainter::Paint(int width, int height) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  // This colour shows wherever no camera clears the target and nothing is drawn.
  SDL_SetRenderDrawColor(renderer_, 24, 28, 36, 255);
  SDL_RenderClear(renderer_);
  lastDrawCount_ = 0;
  lastSpriteCount_ = 0;
  for (const Camera* camera : Camera::DrawOrder()) PaintWorld(*camera, width, height);

  auto& rt = Runtime::Get();
  std::vector<DrawItem> items;
  size_t sequence = 0;
  for (Canvas* canvas : rt.FindObjectsOfType<Canvas>()) {
    // Nested canvases are skipped here because Collect reaches them through their root; taking
    // them as well would draw their graphics twice.
    if (!canvas->isRootCanvas() || !canvas->isActiveAndEnabled()) continue;
    std::vector<GameObject*> objects;
    Collect(canvas->gameObject(), objects);
    for (GameObject* g : objects)
      for (auto& c : g->components()) {
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
          if (!ps->isActiveAndEnabled() || !ps->rendererEnabled || ps->particles().empty())
            continue;
          // Particles sort by the nearest canvas above them, which may be a nested one with its
          // own layer and order.
          Canvas* own = g->GetComponentInParent<Canvas>();
          const Canvas* sorting = own ? own->sortingCanvas() : canvas;
          items.push_back(
              {nullptr, ps, sorting->sortingLayerValue(), sorting->sortingOrder, sequence++});
          continue;
        }
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        const Canvas* sorting = graphic->canvas() ? graphic->canvas()->sortingCanvas() : canvas;
        items.push_back(
            {graphic, nullptr, sorting->sortingLayerValue(), sorting->sortingOrder, sequence++});
      }
  }
  // A nested canvas with a higher order moves above the rest, while items of equal layer and order
  // keep their hierarchy order, children over parents.
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });

  std::vector<SDL_Vertex> verts;
  for (const DrawItem& item : items) {
    if (!item.graphic) {
      PaintParticles(*item.particles, height);
      continue;
    }
    Graphic& g = *item.graphic;
    const UIMesh& mesh = g.mesh();
    if (mesh.vertices.empty() || mesh.indices.empty()) continue;
    Color base = g.color();
    Color draw = g.DrawColor();
    // Vertices are scaled by the ratio of the drawn colour to the graphic's own. With an own alpha
    // of 0.8 and a drawn one of 0.4 the factor is 0.5, so a vertex alpha of 204 becomes 102. An
    // own channel of zero gives 0 instead of a division by zero.
    auto factor = [](float drawn, float own) { return own > 0 ? drawn / own : 0.0f; };
    float fr = factor(draw.r, base.r), fg = factor(draw.g, base.g), fb = factor(draw.b, base.b),
          fa = factor(draw.a, base.a);
    if (draw.a <= 0) continue;

    Canvas* canvas = g.canvas();
    IScreenCamera* camera = canvas ? canvas->eventCamera() : nullptr;
    Mat4 toWorld = g.transform()->LocalToWorldMatrix();
    auto toScreen = [&](Vec3 world) {
      Vec3 s = camera ? camera->WorldToScreenPoint(world) : world;
      return SDL_FPoint{s.x, static_cast<float>(height) - s.y};
    };

    verts.clear();
    verts.reserve(mesh.vertices.size());
    for (const UIVertex& v : mesh.vertices) {
      SDL_Vertex out;
      out.position = toScreen(toWorld.MultiplyPoint(v.position));
      out.color = {Mul(v.color.r, fr), Mul(v.color.g, fg), Mul(v.color.b, fb), Mul(v.color.a, fa)};
      // v is flipped to match Upload, which stores the top row first.
      out.tex_coord = {v.uv0.x, 1.0f - v.uv0.y};
      verts.push_back(out);
    }
    Rect clip;
    if (g.ClipRect(clip)) {
      // Two opposite corners are converted to pixels; the y flip swaps top and bottom, so the
      // origin is taken from the smaller values.
      SDL_FPoint a = toScreen({clip.x, clip.y, 0});
      SDL_FPoint b = toScreen({clip.x + clip.width, clip.y + clip.height, 0});
      SDL_Rect r{static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                 static_cast<int>(std::abs(b.x - a.x)), static_cast<int>(std::abs(b.y - a.y))};
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (auto* text = dynamic_cast<const Text*>(&g)) {
      if (PaintText(*text, verts)) ++lastDrawCount_;
      continue;
    }
    if (const Material* look = g.material().get(); look && look->shaderName == kHoleShader) {
      // The hole's centre and radius are in the graphic's own interface units.
      const Vec4 c = look->GetVector("_Center");
      const Vec3 centre = toWorld.MultiplyPoint({c.x, c.y, 0});
      // Transforming a point on the rim as well as the centre gives the radius in screen pixels:
      // radius 50 under a scale of 2 becomes 100. A negative radius counts as 0.
      const Vec3 rim = toWorld.MultiplyPoint({c.x + std::max(0.0f, look->GetFloat("_Radius")), c.y, 0});
      const SDL_FPoint a = toScreen(centre), b = toScreen(rim);
      PaintHoleMask(verts, a, std::hypot(b.x - a.x, b.y - a.y));
      ++lastDrawCount_;
      continue;
    }
    DrawMesh(TextureFor(g), verts, mesh.indices);
    ++lastDrawCount_;
  }
  // Leaves the renderer without a clip, so the last item's clip does not cut what is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
