#pragma once
// The desktop window: an SDL2 window whose mouse becomes touches (with Ctrl held, two fingers
// mirrored about the middle: a pinch), whose wheel scrolls, whose Escape and Backspace
// keys act as the phone's back key, whose close button quits, and which draws the interface.
// An offscreen surface does the same drawing without a display, for screenshots.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/present/scene_painter.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class DesktopWindow {
 public:
  ~DesktopWindow();

  // False (with a console line) when no display can be opened.
  bool Open(int width, int height, const std::string& title);
  // An offscreen target of this size; works with no display at all.
  bool OpenOffscreen(int width, int height);
  bool IsOpen() const { return renderer_ != nullptr; }

  // Feeds input, size and focus changes to the engine; a close request quits the runtime.
  void PumpEvents();
  // Draws the current interface and shows it.
  void Present();
  // What was last drawn: RGBA, top row first (empty with a console line on failure).
  std::vector<uint8_t> ReadPixels();
  // Writes what was last drawn as a PNG; false with a console line on failure.
  bool SaveScreenshot(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  // What drew the last frame (its counts); none before a window or target is open.
  const ScenePainter* painter() const { return painter_.get(); }
  // True when a display is there to open a window on.
  static bool DisplayAvailable();

 private:
  void ApplySize(int w, int h);
  // The second finger of a Ctrl-drag pinch: the point mirrored about the window's middle.
  Vec2 Mirror(Vec2 p) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* guiFont_ = nullptr;  // the immediate-mode interface's font atlas
  const void* guiFontAtlas_ = nullptr;  // the atlas guiFont_ was made from
  std::unique_ptr<ScenePainter> painter_;
  int width_ = 0;
  int height_ = 0;
  bool mouseHeld_ = false;
  bool pinching_ = false;
  bool sdlStarted_ = false;
};

}  // namespace engine
