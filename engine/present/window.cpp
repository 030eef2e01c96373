/*
 * Turns SDL window events into engine input and puts frames on screen, or draws the same frame
 * into a memory surface when no display is needed. Open or OpenOffscreen has to succeed first,
 * since they create the renderer and the scene painter that drawing depends on. PumpEvents then
 * converts window points to the engine's pixel space and passes them to InputDriver, while Present
 * paints the scene, lays the interface over it and shows the result. width_ and height_ hold the
 * size of the drawing target in pixels, and the coordinate conversion, the painting and the
 * read-back buffer all work from them.
 */
#include "engine/present/window.h"

#include <SDL.h>
#include <imgui.h>

#include <cstdlib>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/device.h"
#include "engine/core/runtime.h"
#include "engine/debug/immediate_gui.h"
#include "engine/input/input_driver.h"
#include "engine/present/scene_painter.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {

// Paints the immediate-mode interface's triangles over the scene, with its font atlas as
// one texture made for the renderer on first use.
void PaintGui(SDL_Renderer* renderer, SDL_Texture*& font, const void*& fontAtlas) {
  const ImDrawData* data = ImmediateGui::DrawData();
  if (!data || data->CmdListsCount == 0) return;
  // The interface draws with one texture, its font atlas, whatever id its commands carry.
  ImGuiIO& io = ImGui::GetIO();
  // The texture is kept between frames and rebuilt when the interface's atlas object is a
  // different one from the one it was made from.
  if (!font || fontAtlas != io.Fonts) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    if (font) SDL_DestroyTexture(font);
    // ABGR8888 names a packed 32-bit value with red in the low byte, so on a little-endian machine
    // its bytes lie in memory as R, G, B, A, which is how the atlas delivers them.
    font = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
    // A failed creation leaves font null, so the next frame tries again.
    if (!font) return;
    SDL_UpdateTexture(font, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(font, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(font, SDL_ScaleModeLinear);
    fontAtlas = io.Fonts;
  }
  SDL_Rect oldClip;
  SDL_RenderGetClipRect(renderer, &oldClip);
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    std::vector<SDL_Vertex> vertices(static_cast<size_t>(list->VtxBuffer.Size));
    for (int i = 0; i < list->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = list->VtxBuffer[i];
      // The packed colour has red in its low byte: 0x80FF0000 gives red 0, green 0, blue 255 and
      // alpha 128.
      vertices[static_cast<size_t>(i)] = {
          {v.pos.x, v.pos.y},
          {static_cast<Uint8>(v.col & 0xFF), static_cast<Uint8>((v.col >> 8) & 0xFF),
           static_cast<Uint8>((v.col >> 16) & 0xFF), static_cast<Uint8>((v.col >> 24) & 0xFF)},
          {v.uv.x, v.uv.y}};
    }
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      // ClipRect holds two corners while SDL wants a corner and a size: (10, 20, 110, 70) becomes
      // 100 by 50 at (10, 20).
      const SDL_Rect clip{static_cast<int>(cmd.ClipRect.x), static_cast<int>(cmd.ClipRect.y),
                          static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                          static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer, &clip);
      // Indices are relative to the command's own first vertex, but the whole list's vertices are
      // passed, so VtxOffset is added: offset 1000 and index 5 give 1005.
      std::vector<int> indices(cmd.ElemCount);
      for (unsigned i = 0; i < cmd.ElemCount; ++i)
        indices[i] = static_cast<int>(cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i)]);
      SDL_RenderGeometry(renderer, font, vertices.data(),
                         static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    }
  }
  // SDL reports an empty rectangle when clipping was off, and passing null turns it off again.
  SDL_RenderSetClipRect(renderer, oldClip.w > 0 ? &oldClip : nullptr);
}

}  // namespace

// The order matters: textures and the painter go before the renderer they belong to, the renderer
// before its window or surface, and SDL itself last. The painter is reset by hand because members
// are destroyed after this body, when the renderer would be gone. Each pointer is checked because
// opening may have stopped partway.
DesktopWindow::~DesktopWindow() {
  if (guiFont_) SDL_DestroyTexture(guiFont_);
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (surface_) SDL_FreeSurface(surface_);
  if (sdlStarted_) SDL_Quit();
}

// A variable that is set but empty counts as no display.
bool DesktopWindow::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void DesktopWindow::ApplySize(int w, int h) {
  width_ = w;
  height_ = h;
  // Device gets the same pixel size, so engine code that asks it for the screen agrees with what
  // is drawn.
  Device::Facts().screenWidth = w;
  Device::Facts().screenHeight = h;
}

bool DesktopWindow::Open(int width, int height, const std::string& title) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Console::Error(std::string("The window could not start: ") + SDL_GetError());
    return false;
  }
  // Set as soon as SDL has started, so the destructor shuts it down even when a later step here
  // fails.
  sdlStarted_ = true;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Console::Error(std::string("The window could not open: ") + SDL_GetError());
    return false;
  }
  // A renderer synchronised to the display is tried first, then the software one, so a machine
  // without a graphics driver can still open a window.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Console::Error(std::string("The window has no renderer: ") + SDL_GetError());
    return false;
  }
  // The output can be larger than the requested size on a high-density display, for example 1600 x
  // 1200 pixels for an 800 x 600 window. The requested size stands if the query fails.
  int w = width, h = height;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  ApplySize(w, h);
  painter_ = std::make_unique<ScenePainter>(renderer_);
  return true;
}

bool DesktopWindow::OpenOffscreen(int width, int height) {
  // The software blitters' fast paths (scaled and blended) are those of 32-bit ARGB.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Console::Error(std::string("The offscreen surface could not be made: ") + SDL_GetError());
    return false;
  }
  // This renderer draws straight into surface_'s memory, so the surface has to outlive it. window_
  // stays null, which makes PumpEvents do nothing.
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Console::Error(std::string("The offscreen renderer could not be made: ") + SDL_GetError());
    return false;
  }
  ApplySize(width, height);
  painter_ = std::make_unique<ScenePainter>(renderer_);
  return true;
}

// On a 1080 x 1920 target, (200, 500) maps to (880, 1420).
Vec2 DesktopWindow::Mirror(Vec2 p) const {
  return {static_cast<float>(width_) - p.x, static_cast<float>(height_) - p.y};
}

void DesktopWindow::PumpEvents() {
  if (!window_) return;
  SDL_Event e;
  auto point = [this](int x, int y) {
    // Window points are top-left based; the engine's screen is bottom-left, y up. The
    // renderer may have more pixels than the window has points (high density).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // With an 800 x 600 window and a 1600 x 1200 output both scales are 2, so window point (100,
    // 50) becomes (200, 1100). A zero window size is replaced by 1 to avoid dividing by zero.
    float sx = static_cast<float>(width_) / static_cast<float>(ww > 0 ? ww : 1);
    float sy = static_cast<float>(height_) / static_cast<float>(wh > 0 ? wh : 1);
    return Vec2{static_cast<float>(x) * sx,
                static_cast<float>(height_) - static_cast<float>(y) * sy};
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Runtime::Get().Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          mouseHeld_ = true;
          const Vec2 p = point(e.button.x, e.button.y);
          // Ctrl and the button: two fingers, the second mirrored about the window's middle,
          // so dragging away from the middle spreads them (a pinch that zooms in).
          pinching_ = (SDL_GetModState() & KMOD_CTRL) != 0;
          InputDriver::Press(p);
          if (pinching_) InputDriver::Press(Mirror(p), 1);
        }
        InputDriver::MouseDown(e.button.button - 1, point(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        // A finger moves only while the left button is down, but the mouse position is passed on
        // even when hovering.
        if (mouseHeld_) InputDriver::Move(point(e.motion.x, e.motion.y));
        if (mouseHeld_ && pinching_) InputDriver::Move(Mirror(point(e.motion.x, e.motion.y)), 1);
        InputDriver::MouseMove(point(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        // Without a press seen here first there is no finger to lift, so only the mouse-up below
        // is sent.
        if (e.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
          mouseHeld_ = false;
          InputDriver::Release(point(e.button.x, e.button.y));
          if (pinching_) InputDriver::Release(Mirror(point(e.button.x, e.button.y)), 1);
          pinching_ = false;
        }
        InputDriver::MouseUp(e.button.button - 1, point(e.button.x, e.button.y));
        break;
      case SDL_MOUSEWHEEL:
        InputDriver::Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
      case SDL_TEXTINPUT:
        ImmediateGui::TypeText(e.text.text);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // While the overlay's text field has the keyboard, backspace edits it.
        if (e.key.keysym.sym == SDLK_BACKSPACE && ImmediateGui::WantsText()) {
          if (e.type == SDL_KEYDOWN) ImmediateGui::TypeBackspace();
          break;
        }
        // Held keys repeat in SDL, and dropping the repeats gives one KeyDown per press. The text
        // field's backspace is handled before this test, so holding it keeps deleting.
        if (e.key.repeat) break;
        KeyCode key = KeyCode::None;
        switch (e.key.keysym.sym) {
          case SDLK_ESCAPE:
          case SDLK_BACKSPACE:
            key = KeyCode::Escape;
            break;  // the phone's back key
          case SDLK_LCTRL:
            key = KeyCode::LeftControl;
            break;
          default:
            break;
        }
        if (key == KeyCode::None) break;
        if (e.type == SDL_KEYDOWN)
          InputDriver::KeyDown(key);
        else
          InputDriver::KeyUp(key);
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int w = 0, h = 0;
          // The renderer is asked because the event carries the size in window points, not pixels.
          SDL_GetRendererOutputSize(renderer_, &w, &h);
          ApplySize(w, h);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          Runtime::Get().SendFocus(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          Runtime::Get().SendFocus(false);
        }
        break;
      default:
        break;
    }
  }
}

void DesktopWindow::Present() {
  // Nothing is drawn until one of the open methods has succeeded. After that the interface goes
  // over the scene, and both appear together when the frame is presented.
  if (!painter_) return;
  painter_->Paint(width_, height_);
  PaintGui(renderer_, guiFont_, guiFontAtlas_);
  SDL_RenderPresent(renderer_);
}

std::vector<uint8_t> DesktopWindow::ReadPixels() {
  if (!renderer_) return {};
  // Widening before the multiplication keeps it out of int range limits. A 1080 x 1920 target
  // needs 8,294,400 bytes.
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(),
                           width_ * 4) != 0) {
    Console::Error(std::string("The screenshot could not be read: ") + SDL_GetError());
    return {};
  }
  return pixels;
}

bool DesktopWindow::SaveScreenshot(const std::string& path) {
  const std::vector<uint8_t> pixels = ReadPixels();
  if (pixels.empty()) return false;
  // Rows are packed without padding, so the stride is four bytes times the width. The writer
  // returns zero on failure.
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels.data(), width_ * 4)) {
    Console::Error("The screenshot could not be written to " + path);
    return false;
  }
  return true;
}

}  // namespace engine
