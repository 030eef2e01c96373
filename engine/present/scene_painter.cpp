#include "engine/present/scene_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen_camera.h"
#include "engine/ui/text.h"
#include "engine/world/assets.h"
#include "engine/world/particle_system.h"

namespace engine {

namespace {

struct DrawItem {
  Graphic* graphic;            // or, when none, the particles of
  ParticleSystem* particles;
  int32_t layer;
  int32_t order;
  size_t sequence;
};

// Depth first, parents before children: the interface's drawing order within a canvas.
void Collect(GameObject* g, std::vector<GameObject*>& out) {
  if (!g->IsAlive() || !g->activeInHierarchy()) return;
  out.push_back(g);
  for (auto& c : g->children()) Collect(c.get(), out);
}

uint8_t Mul(uint8_t a, float f) {
  float v = static_cast<float>(a) * std::clamp(f, 0.0f, 1.0f);
  return static_cast<uint8_t>(v + 0.5f);
}

// The glyph's coverage spread by `grow` pixels in every direction (a round brush), for
// outlines.
GlyphBitmap Grown(const GlyphBitmap& in, int32_t grow) {
  GlyphBitmap out;
  out.width = in.width + 2 * grow;
  out.height = in.height + 2 * grow;
  out.left = in.left - grow;
  out.top = in.top + grow;
  out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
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
          best = std::max(best, edge * in.coverage[static_cast<size_t>(sy) * in.width + sx]);
        }
      out.coverage[static_cast<size_t>(y) * out.width + x] = static_cast<uint8_t>(best + 0.5f);
    }
  return out;
}

}  // namespace

ScenePainter::ScenePainter(SDL_Renderer* renderer) : renderer_(renderer) {
  white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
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
  if (white_) SDL_DestroyTexture(white_);
}

SDL_Texture* ScenePainter::Upload(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || !texture->HasPixels()) return white_;
  auto it = textures_.find(texture.get());
  if (it != textures_.end() && it->second.source.lock() == texture) return it->second.texture;
  if (it != textures_.end() && it->second.texture) SDL_DestroyTexture(it->second.texture);
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                     texture->width, texture->height);
  if (!t) return white_;
  // The engine keeps the bottom row first and its v axis points up; SDL keeps the top row
  // first with v pointing down, so the two flips cancel and uvs pass through unchanged.
  SDL_UpdateTexture(t, nullptr, texture->pixels.data(), texture->width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  textures_[texture.get()] = {texture, t};
  return t;
}

SDL_Texture* ScenePainter::TextureFor(const Graphic& g) {
  if (auto* raw = dynamic_cast<const RawImage*>(&g))
    return Upload(Assets::Textures().Find(raw->texture()));
  if (auto* image = dynamic_cast<const Image*>(&g)) {
    auto sprite = image->activeSprite();
    return sprite ? Upload(sprite->texture) : white_;
  }
  return white_;
}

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
    for (size_t i = 0; i < rgba.size(); ++i)
      rgba[i] = 0x00FFFFFFu | (static_cast<uint32_t>(bmp.coverage[i]) << 24);
    image.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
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

bool ScenePainter::PaintText(const Text& text, const std::vector<SDL_Vertex>& verts) {
  const auto& quads = text.cachedTextGenerator().quads();
  const FontPtr& font = text.font();
  if (!font || quads.empty() || verts.size() < quads.size() * 4) return false;
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  static const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const Outline* outline = text.gameObject()->GetComponent<Outline>();
  int32_t grow = 0;
  SDL_Color outlineColor{};
  if (outline && outline->isActiveAndEnabled() && outline->effectColor.a > 0) {
    const float units =
        std::max(std::fabs(outline->effectDistance.x), std::fabs(outline->effectDistance.y));
    grow = std::clamp(static_cast<int32_t>(std::lround(units * text.pixelsPerUnit())), 1, 8);
  }
  for (size_t q = 0; q < quads.size(); ++q) {
    const GlyphQuad& g = quads[q];
    const GlyphMetrics& m = font->Glyph(g.character, g.pixelSize, g.style);
    const SDL_Vertex* quad = &verts[q * 4];
    if (!(m.width > 0) || !(m.height > 0)) continue;
    // The quad spans the metrics' box; place the bitmap's own box in the same frame.
    const SDL_FPoint o = quad[0].position;
    const SDL_FPoint ex{(quad[1].position.x - o.x) / m.width, (quad[1].position.y - o.y) / m.width};
    const SDL_FPoint ey{(quad[3].position.x - o.x) / m.height,
                        (quad[3].position.y - o.y) / m.height};
    const bool upright = std::fabs(ex.x - 1) < 0.01f && std::fabs(ey.y - 1) < 0.01f &&
                         std::fabs(ex.y) < 0.01f && std::fabs(ey.x) < 0.01f;
    auto draw = [&](const GlyphImage& image, const SDL_Color* tint) {
      if (!image.texture) return;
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
      SDL_RenderGeometry(renderer_, image.texture, v, 4, indices, 6);
    };
    if (grow > 0) {
      const Color32 oc = Color32::FromColor(outline->effectColor);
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
  SDL_Texture* texture = ps.sprite ? Upload(ps.sprite->texture) : white_;
  Vec4 uv = ps.sprite ? ps.sprite->uv() : Vec4{0, 0, 1, 1};
  const float life = ps.main.startLifetime > 0 ? ps.main.startLifetime : 1;
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  SDL_RenderSetClipRect(renderer_, nullptr);
  for (const ParticleSystem::Particle& p : ps.particles()) {
    const float age = std::clamp(life - p.life, 0.0f, life);
    const float t = age / life;
    // The golden angle spreads the particles evenly round the centre, in spawn order.
    const float angle = static_cast<float>(p.seed) * 2.39996323f;
    const float speed = ps.main.startSpeed * (0.6f + 0.4f * static_cast<float>(p.seed % 7) / 6.0f);
    const Vec3 at{std::cos(angle) * speed * age, std::sin(angle) * speed * age, 0};
    const float half = ps.main.startSize * (1 - 0.5f * t) / 2;
    const Color32 c = Color32::FromColor(
        {ps.main.startColor.r, ps.main.startColor.g, ps.main.startColor.b,
         ps.main.startColor.a * (1 - t)});
    const SDL_Color color{c.r, c.g, c.b, c.a};
    SDL_Vertex v[4];
    const float dx[4] = {-half, half, half, -half}, dy[4] = {half, half, -half, -half};
    // Texture rows: the engine's v points up, SDL's down, and the two flips cancel.
    const float u[4] = {uv.x, uv.z, uv.z, uv.x}, w[4] = {uv.w, uv.w, uv.y, uv.y};
    for (int k = 0; k < 4; ++k) {
      v[k].position = toScreen({at.x + dx[k], at.y + dy[k], 0});
      v[k].color = color;
      v[k].tex_coord = {u[k], w[k]};
    }
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
  }
  ++lastDrawCount_;
}

void ScenePainter::Paint(int /*width*/, int height) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 24, 28, 36, 255);
  SDL_RenderClear(renderer_);
  lastDrawCount_ = 0;

  auto& rt = Runtime::Get();
  std::vector<DrawItem> items;
  size_t sequence = 0;
  for (Canvas* canvas : rt.FindObjectsOfType<Canvas>()) {
    if (!canvas->isRootCanvas() || !canvas->isActiveAndEnabled()) continue;
    std::vector<GameObject*> objects;
    Collect(canvas->gameObject(), objects);
    for (GameObject* g : objects)
      for (auto& c : g->components()) {
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) {
          if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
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
      out.tex_coord = {v.uv0.x, v.uv0.y};
      verts.push_back(out);
    }
    Rect clip;
    if (g.ClipRect(clip)) {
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
    SDL_RenderGeometry(renderer_, TextureFor(g), verts.data(), static_cast<int>(verts.size()),
                       mesh.indices.data(), static_cast<int>(mesh.indices.size()));
    ++lastDrawCount_;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace engine
