#pragma once
// Draws the interface of the loaded scenes into an SDL renderer: every root canvas in sorting
// order, each graphic's mesh in hierarchy order, with its texture, colour, group alpha and
// mask clipping. Used by the desktop window and by headless screenshots.

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Graphic;
struct Texture2D;

class ScenePainter {
 public:
  explicit ScenePainter(SDL_Renderer* renderer);
  ~ScenePainter();
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;

  // Clears to the background colour and draws one frame at this output size in pixels.
  void Paint(int width, int height);
  // Graphics drawn by the last Paint (for tests and the debug overlay).
  int LastDrawCount() const { return lastDrawCount_; }

 private:
  SDL_Texture* TextureFor(const Graphic& g);
  SDL_Texture* Upload(const std::shared_ptr<Texture2D>& texture);

  SDL_Renderer* renderer_;
  struct Cached {
    std::weak_ptr<Texture2D> source;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<const Texture2D*, Cached> textures_;
  SDL_Texture* white_ = nullptr;
  int lastDrawCount_ = 0;
};

}  // namespace engine
