#include "engine/present/scene_painter.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/screen_camera.h"
#include "engine/ui/text.h"
#include "engine/world/assets.h"

namespace engine {

namespace {

struct DrawItem {
  Graphic* graphic;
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
  for (auto& [k, t] : glyphs_)
    if (t) SDL_DestroyTexture(t);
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

SDL_Texture* ScenePainter::GlyphTexture(Font& font, char32_t c, int32_t pixelSize, int32_t style) {
  GlyphKey key{&font, c, pixelSize, style};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  GlyphBitmap bmp = font.RenderGlyph(c, pixelSize, static_cast<FontStyle>(style));
  SDL_Texture* t = nullptr;
  if (bmp.width > 0 && bmp.height > 0 &&
      bmp.coverage.size() == static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height)) {
    std::vector<uint32_t> rgba(bmp.coverage.size());
    for (size_t i = 0; i < rgba.size(); ++i)
      rgba[i] = 0x00FFFFFFu | (static_cast<uint32_t>(bmp.coverage[i]) << 24);
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, bmp.width,
                          bmp.height);
    if (t) {
      SDL_UpdateTexture(t, nullptr, rgba.data(), bmp.width * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
  }
  glyphs_[key] = t;
  return t;
}

bool ScenePainter::PaintText(const Text& text, const std::vector<SDL_Vertex>& verts) {
  const auto& quads = text.cachedTextGenerator().quads();
  const FontPtr& font = text.font();
  if (!font || quads.empty() || verts.size() < quads.size() * 4) return false;
  static const int indices[6] = {0, 1, 2, 2, 3, 0};
  // Corners are top-left, top-right, bottom-right, bottom-left; a bitmap's top row is first.
  static const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (size_t q = 0; q < quads.size(); ++q) {
    const GlyphQuad& g = quads[q];
    SDL_Texture* t = GlyphTexture(*font, g.character, g.pixelSize, static_cast<int32_t>(g.style));
    if (!t) continue;
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) {
      v[k] = verts[q * 4 + static_cast<size_t>(k)];
      v[k].tex_coord = uv[k];
    }
    SDL_RenderGeometry(renderer_, t, v, 4, indices, 6);
  }
  return true;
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
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->isActiveAndEnabled()) continue;
        const Canvas* sorting = graphic->canvas() ? graphic->canvas()->sortingCanvas() : canvas;
        items.push_back({graphic, sorting->sortingLayerValue(), sorting->sortingOrder, sequence++});
      }
  }
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });

  std::vector<SDL_Vertex> verts;
  for (const DrawItem& item : items) {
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
