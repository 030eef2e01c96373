#pragma once
// An immediate-mode interface for tools drawn over the game (the debug overlay), on Dear ImGui.
// Drawers registered here run once a frame in the draw phase, headless too: the context needs
// no window, takes the pointer from the engine's input (mouse, else the first finger) and keeps
// what it drew as triangles that the desktop window paints over the scene.
//
// Controls are called only from a drawer. Sizes and positions are interface points, origin
// top-left, multiplied by the scale of the window being drawn. Labels may carry the markup
// "<b>", "<i>", "<size=..>" and "<color=#rrggbb[aa]>"; tags are dropped and a colour applies
// to the whole label.
//
// Every control drawn is listed for the frame with its text and screen box (pixels, origin
// bottom-left, like touches), so that tests can find a button and tap it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct ImDrawData;

namespace engine {

class ImmediateGui {
 public:
  // Drawers, run in registration order; the id removes one.
  static int AddDrawer(std::function<void()> draw);
  static void RemoveDrawer(int id);

  // Windows: a movable window at `rect` (x, y, width, height before scaling) drawn with
  // `content`; returns the rectangle after this frame, moved when it was dragged by its
  // title bar. A window that fits its content takes its size from it instead of `rect`.
  // A window stays on the screen: when it would not fit at `scale` it is drawn at the largest
  // scale that fits, and it is moved back inside when placed or dragged past an edge.
  static Rect Window(int id, Rect rect, const std::string& title, float scale,
                     const std::function<void()>& content, bool fitContent = false);
  // The scale window `id` was last drawn at (1 before it ever was).
  static float WindowScale(int id);

  // Controls.
  static void Label(const std::string& text, float width = 0);
  static bool Button(const std::string& text, float width = 0, float height = 0);
  // True every few frames while held.
  static bool RepeatButton(const std::string& text, float width = 0, float height = 0);
  // Edits `value`; true when it changed.
  static bool TextField(const std::string& id, std::string& value, float width);
  static float HorizontalSlider(const std::string& id, float value, float min, float max,
                                float width = 0);
  // A row of tabs; returns the tab chosen (the current one unless another was pressed).
  static int Toolbar(const std::string& id, int selected, const std::vector<std::string>& labels,
                     float height, float maxWidth);
  static void Space(float points);
  // Controls between these two sit on one line, left to right.
  static void BeginHorizontal();
  static void EndHorizontal();
  // The next control on the line of the last one; the next on a new line.
  static void SameLine();
  static void NewLine();
  // A framed area.
  static void BeginBox(const std::string& id);
  static void EndBox();
  // A scrolled area that keeps its position in `scroll`.
  static void BeginScrollView(const std::string& id, Vec2& scroll);
  static void EndScrollView();

  // Typing into the focused text field: characters, and one backspace press.
  static void TypeText(const std::string& utf8);
  static void TypeBackspace();
  // A text field has the keyboard (the window then keeps backspace from the game).
  static bool WantsText();

  // What the last pass drew.
  struct Control {
    std::string kind;  // "window", "label", "button", "field", "slider", "tab"
    std::string text;  // the label without markup
    Rect screen;       // pixels, origin bottom-left
  };
  static const std::vector<Control>& Controls();
  // The first control of this kind whose text is `text`; false when none was drawn.
  static bool Find(const std::string& kind, const std::string& text, Control& out);
  // The first control of this kind drawn after the label `label`.
  static bool FindAfter(const std::string& label, const std::string& kind, Control& out);
  static const ImDrawData* DrawData();
  // The label text without markup.
  static std::string PlainText(const std::string& markup);
  // Screen size in pixels the pass lays out for (the device's screen by default).
  static Vec2 ScreenSize();
};

}  // namespace engine
