#pragma once
// Draws the loaded scenes into an SDL renderer: first the world through each camera, lowest
// depth first (each clears as it says, then draws the sprite renderers of the layers it sees in
// sorting-layer and order, tinted, gray where their material says), then every root canvas in
// sorting order, each graphic's mesh in hierarchy order, with its texture, colour, group alpha
// and mask clipping (an image with the hole material darkens all but its round hole). Used by
// the desktop window and by headless screenshots.

#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;
class Graphic;
class Camera;
class Material;
class ParticleSystem;
class SpriteRenderer;
class Text;
struct Texture2D;

class ScenePainter {
 public:
  explicit ScenePainter(SDL_Renderer* renderer);
  ~ScenePainter();
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;

  // Clears to the background colour and draws one frame at this output size in pixels.
  void Paint(int width, int height);
  // Graphics and sprites drawn by the last Paint (for tests and the debug overlay).
  int LastDrawCount() const { return lastDrawCount_; }
  // Sprites drawn by the last Paint (those off screen are not).
  int LastSpriteCount() const { return lastSpriteCount_; }

 private:
  SDL_Texture* TextureFor(const Graphic& g);
  // Draws the mesh quad by quad: an upright quad of one colour as a (much faster) copy of a
  // rectangle of its texture, any other through the triangle rasterizer.
  void DrawMesh(SDL_Texture* texture, const std::vector<SDL_Vertex>& verts,
                const std::vector<int32_t>& indices);
  bool CopyQuad(SDL_Texture* texture, const SDL_Vertex* quad);
  // An image drawn through the hole material ("UI/HoleMask"): its rectangle in its colour,
  // except a round hole (screen pixels) with a soft rim.
  void PaintHoleMask(const std::vector<SDL_Vertex>& verts, SDL_FPoint centre, float radius);
  // Each live particle as a small sprite quad (see ParticleSystem::MainModule).
  void PaintParticles(const ParticleSystem& ps, int height);
  // The picture as drawn through a material (none: as it is); see the gray look in the source.
  SDL_Texture* Upload(const std::shared_ptr<Texture2D>& texture, const Material* look = nullptr);
  // The world as one camera sees it.
  void PaintWorld(const Camera& camera, int width, int height);
  void PaintSprite(const SpriteRenderer& renderer, const Camera& camera, int width, int height);
  // Texts draw glyph by glyph: each glyph's bitmap, rasterized at the size it is drawn at,
  // is placed in its quad by the bitmap's own box (pixel-aligned when the text is not scaled
  // or turned), under it the outline's grown bitmap when the text has one.
  bool PaintText(const Text& text, const std::vector<SDL_Vertex>& verts);
  // A text mesh that effects rebuilt (copies, strips, their own layout): each triangle draws
  // its glyph, found from the vertex's code point, size and style.
  bool PaintTextMesh(const Text& text, const std::vector<SDL_Vertex>& verts);
  struct GlyphImage {
    SDL_Texture* texture = nullptr;
    int32_t left = 0, top = 0, width = 0, height = 0;
  };
  const GlyphImage& GlyphTexture(Font& font, char32_t c, int32_t pixelSize, int32_t style,
                                 int32_t grow);

  SDL_Renderer* renderer_;
  struct Cached {
    std::weak_ptr<Texture2D> source;
    SDL_Texture* texture = nullptr;
  };
  // A picture and the look it was uploaded with (gray 0: as it is; else steps of 1/16 plus 1).
  struct LookKey {
    const Texture2D* texture;
    int32_t gray;
    int32_t bright;
    bool operator==(const LookKey&) const = default;
  };
  struct LookKeyHash {
    size_t operator()(const LookKey& k) const {
      return std::hash<const void*>()(k.texture) ^ (static_cast<size_t>(k.gray) << 8) ^
             (static_cast<size_t>(k.bright) << 16);
    }
  };
  std::unordered_map<LookKey, Cached, LookKeyHash> textures_;
  std::unordered_map<const SDL_Texture*, bool> opaque_;  // no pixel below full alpha
  struct GlyphKey {
    const Font* font;
    char32_t c;
    int32_t size;
    int32_t style;
    int32_t grow;  // outline pixels, 0 for the glyph itself
    bool operator==(const GlyphKey&) const = default;
  };
  struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
      return std::hash<const void*>()(k.font) ^ (static_cast<size_t>(k.c) * 1315423911u) ^
             (static_cast<size_t>(k.size) << 20) ^ (static_cast<size_t>(k.style) << 28) ^
             (static_cast<size_t>(k.grow) << 32);
    }
  };
  std::unordered_map<GlyphKey, GlyphImage, GlyphKeyHash> glyphs_;
  SDL_Texture* white_ = nullptr;
  int lastDrawCount_ = 0;
  int lastSpriteCount_ = 0;
};

}  // namespace engine
