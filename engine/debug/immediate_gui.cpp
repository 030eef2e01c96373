#include "engine/debug/immediate_gui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "engine/core/device.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/pointer_capture.h"

namespace engine {

namespace {

struct WindowState {
  Rect shown;       // what the last frame left, in points before scaling
  float scale = 1;  // the scale it was drawn at
  Vec2 points;      // its size in points before scaling, as last drawn
  bool known = false;
  Vec2 placed;         // the pixel its asked place put it at
  bool place = false;  // put back on the screen next frame
};

// Room left free between a window fitted to the screen and the screen's edges, in pixels.
constexpr float kScreenMargin = 8;

// The largest scale up to `asked` at which a window of `points` fits the screen.
float FittingScale(float asked, Vec2 points, Vec2 screen) {
  float k = asked;
  if (points.x > 0) k = std::min(k, (screen.x - 2 * kScreenMargin) / points.x);
  if (points.y > 0) k = std::min(k, (screen.y - 2 * kScreenMargin) / points.y);
  return std::max(k, 0.05f);
}

// A window's top-left pixel moved as little as it takes for `size` pixels to lie on screen.
ImVec2 OnScreen(ImVec2 p, ImVec2 size, Vec2 screen) {
  const float x = std::clamp(p.x, 0.0f, std::max(0.0f, screen.x - size.x));
  const float y = std::clamp(p.y, 0.0f, std::max(0.0f, screen.y - size.y));
  return ImVec2(x, y);
}

struct State {
  std::vector<std::pair<int, std::function<void()>>> drawers;
  int nextId = 0;
  std::vector<ImmediateGui::Control> controls;
  std::map<int, WindowState> windows;
  float scale = 1;  // of the window being drawn
  bool inPass = false;
  int rowDepth = 0;  // inside BeginHorizontal
  int rowItems = 0;  // controls placed on the current row
  float nextX = -1;  // the screen x where a label of fixed width lets the next control start
  Vec2 lastPoint;    // where the pointer was last, for the frame it lifts
  bool pointerDown = false;
  std::string typed;   // characters for the next pass
  int backspaces = 0;  // presses for the next passes, one a frame (down, then up)
  bool backspaceDown = false;
};

State& S() {
  static State state;
  return state;
}

constexpr int kBackspaceKey = 8;

void EnsureContext() {
  if (ImGui::GetCurrentContext()) return;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  io.LogFilename = nullptr;
  io.KeyMap[ImGuiKey_Backspace] = kBackspaceKey;
  // A real font at a size that stays readable when a window is scaled down; the built-in
  // bitmap font when it is missing.
  ImFontConfig config;
  config.OversampleH = 2;
  const std::string font = std::string(SPYGLASS_FONT_DIR) + "/DejaVuSans.ttf";
  if (std::FILE* f = std::fopen(font.c_str(), "rb")) {
    std::fclose(f);
    io.Fonts->AddFontFromFileTTF(font.c_str(), 22.0f, &config);
  } else {
    io.Fonts->AddFontDefault();
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  ImGui::StyleColorsDark();
}

float Scaled(float points) { return points * S().scale; }

// Places the control about to be drawn: on the row's line after the first one.
void BeforeItem() {
  State& s = S();
  if (s.rowDepth > 0 && s.rowItems > 0) {
    ImGui::SameLine();
    if (s.nextX >= 0) ImGui::SetCursorScreenPos(ImVec2(s.nextX, ImGui::GetCursorScreenPos().y));
  }
  s.nextX = -1;
  if (s.rowDepth > 0) ++s.rowItems;
}

// The colour of a "<color=#rrggbb[aa]>" tag, when the text has one.
bool ColorOf(const std::string& markup, ImVec4& out) {
  const size_t at = markup.find("<color=#");
  if (at == std::string::npos) return false;
  const size_t end = markup.find('>', at);
  if (end == std::string::npos) return false;
  const std::string hex = markup.substr(at + 8, end - at - 8);
  if (hex.size() != 6 && hex.size() != 8) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 < hex.size(); ++i) {
    int v = 0;
    for (char ch : hex.substr(i * 2, 2)) {
      v *= 16;
      if (ch >= '0' && ch <= '9')
        v += ch - '0';
      else if (ch >= 'a' && ch <= 'f')
        v += ch - 'a' + 10;
      else if (ch >= 'A' && ch <= 'F')
        v += ch - 'A' + 10;
      else
        return false;
    }
    c[i] = static_cast<float>(v) / 255.0f;
  }
  out = ImVec4(c[0], c[1], c[2], c[3]);
  return true;
}

// Lists the last item drawn.
void Record(const char* kind, const std::string& text) {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  const float h = ImGui::GetIO().DisplaySize.y;
  S().controls.push_back({kind, text, Rect::MinMax(a.x, h - b.y, b.x, h - a.y)});
}

void FeedInput(float dt) {
  ImGuiIO& io = ImGui::GetIO();
  const Vec2 size = ImmediateGui::ScreenSize();
  io.DisplaySize = ImVec2(size.x, size.y);
  io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
  Vec2 point;
  bool down = false, present = false;
  PointerCapture::Pointer own;
  if (PointerCapture::Current(own)) {
    // A press on one of the windows: the game never saw it.
    point = own.position;
    down = own.held;
    present = true;
  } else if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) {
    const Vec3 m = Input::mousePosition();
    point = {m.x, m.y};
    down = Input::GetMouseButton(0);
    present = true;
  } else if (Input::touchCount() > 0) {
    const Touch t = Input::GetTouch(0);
    point = t.position;
    down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    present = true;
  } else if (Input::mousePresent()) {
    const Vec3 m = Input::mousePosition();
    point = {m.x, m.y};
    present = true;
  }
  State& st = S();
  // A finger gone this frame lifts where it was, so a tap ends on the control it pressed.
  if (!present && st.pointerDown) {
    point = st.lastPoint;
    present = true;
  }
  st.pointerDown = down;
  if (present) st.lastPoint = point;
  io.MousePos = present ? ImVec2(point.x, size.y - point.y) : ImVec2(-FLT_MAX, -FLT_MAX);
  io.MouseDown[0] = down;
  io.MouseWheel = Input::mouseScrollDelta().y + PointerCapture::Scroll().y;
  State& s = st;
  if (!s.typed.empty()) io.AddInputCharactersUTF8(s.typed.c_str());
  s.typed.clear();
  if (s.backspaceDown) {
    s.backspaceDown = false;
  } else if (s.backspaces > 0) {
    --s.backspaces;
    s.backspaceDown = true;
  }
  io.KeysDown[kBackspaceKey] = s.backspaceDown;
}

void RunPass() {
  State& s = S();
  s.controls.clear();
  if (s.drawers.empty()) return;
  EnsureContext();
  FeedInput(Time::UnscaledDeltaTime());
  ImGui::NewFrame();
  s.inPass = true;
  // A drawer may remove itself (or add another) while it draws.
  const auto drawers = s.drawers;
  for (const auto& [id, draw] : drawers)
    if (draw) draw();
  s.inPass = false;
  s.rowDepth = s.rowItems = 0;
  s.nextX = -1;
  ImGui::Render();
}

// Whether a screen point lies on a window of the last pass. Asked when a press lands, before
// this frame's pass, so a first touch is judged where the windows stand (the library's own
// wants-the-mouse flag follows the pointer a frame late and would let that touch through).
bool OnWindow(Vec2 point) {
  for (const ImmediateGui::Control& c : S().controls)
    if (c.kind == "window" && c.screen.Contains(point)) return true;
  return false;
}

void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  PointerCapture::SetTest(OnWindow);
  Runtime::Get().AddSystem(Phase::Draw, [] { RunPass(); });
  Runtime::Get().AddResetHook([] {
    State& s = S();
    s.drawers.clear();
    s.controls.clear();
    s.windows.clear();
    s.scale = 1;
    s.typed.clear();
    s.backspaces = 0;
    s.backspaceDown = false;
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
  });
}

}  // namespace

int ImmediateGui::AddDrawer(std::function<void()> draw) {
  Install();
  const int id = ++S().nextId;
  S().drawers.emplace_back(id, std::move(draw));
  return id;
}

void ImmediateGui::RemoveDrawer(int id) {
  auto& d = S().drawers;
  d.erase(std::remove_if(d.begin(), d.end(), [id](const auto& p) { return p.first == id; }),
          d.end());
}

Vec2 ImmediateGui::ScreenSize() {
  return {static_cast<float>(std::max(1, Device::ScreenWidth())),
          static_cast<float>(std::max(1, Device::ScreenHeight()))};
}

std::string ImmediateGui::PlainText(const std::string& markup) {
  std::string out;
  out.reserve(markup.size());
  for (size_t i = 0; i < markup.size(); ++i) {
    if (markup[i] == '<') {
      const size_t end = markup.find('>', i);
      const std::string tag = end == std::string::npos ? "" : markup.substr(i + 1, end - i - 1);
      const std::string name = tag.substr(tag[0] == '/' ? 1 : 0, tag.find('='));
      if (name == "b" || name == "i" || name == "color" || name == "size" || name == "/color" ||
          name == "/size") {
        i = end;
        continue;
      }
    }
    out += markup[i];
  }
  return out;
}

Rect ImmediateGui::Window(int id, Rect rect, const std::string& title, float scale,
                          const std::function<void()>& content, bool fitContent) {
  State& s = S();
  if (!s.inPass) return rect;
  WindowState& w = s.windows[id];
  const Vec2 screen = ScreenSize();
  // Drawn smaller than asked when it would not fit the screen at that scale; a window sized
  // by its content goes by the size it had last.
  const Vec2 points = fitContent ? (w.known ? w.points : Vec2{}) : Vec2{rect.width, rect.height};
  const float k = FittingScale(scale > 0 ? scale : 1, points, screen);
  // Where the asked place puts it on screen; the asked place itself is the caller's to keep.
  const ImVec2 placed =
      OnScreen(ImVec2(rect.x * k, rect.y * k), ImVec2(points.x * k, points.y * k), screen);
  // Placed only when the caller asks for another place than the one it left (a drag would
  // otherwise be undone every frame), or when it must come back on screen.
  const bool moved = !w.known || w.place || w.scale != k || w.shown.x != rect.x ||
                     w.shown.y != rect.y || w.shown.width != rect.width ||
                     w.shown.height != rect.height || w.placed.x != placed.x ||
                     w.placed.y != placed.y;
  w.placed = {placed.x, placed.y};
  if (moved) {
    ImGui::SetNextWindowPos(placed, ImGuiCond_Always);
    if (!fitContent)
      ImGui::SetNextWindowSize(ImVec2(rect.width * k, rect.height * k), ImGuiCond_Always);
  }
  const std::string label = PlainText(title) + "###window" + std::to_string(id);
  s.scale = k;
  ImGui::Begin(
      label.c_str(), nullptr,
      ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
  ImGui::SetWindowFontScale(k);
  {
    const ImVec2 p = ImGui::GetWindowPos(), sz = ImGui::GetWindowSize();
    const float h = ImGui::GetIO().DisplaySize.y;
    s.controls.push_back({"window", PlainText(title), Rect(p.x, h - p.y - sz.y, sz.x, sz.y)});
  }
  if (content) content();
  const ImVec2 drawn = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  ImGui::End();
  s.scale = 1;
  // Within a pixel is where it was placed (positions land on whole pixels); beyond, it was
  // dragged, and a drag past an edge stops at it (the window is put back next frame).
  Rect out = rect;
  w.place = false;
  if (std::abs(drawn.x - placed.x) >= 1 || std::abs(drawn.y - placed.y) >= 1) {
    const ImVec2 p = OnScreen(drawn, size, screen);
    w.place = p.x != drawn.x || p.y != drawn.y;
    out.x = p.x / k;
    out.y = p.y / k;
  }
  w.shown = out;
  w.scale = k;
  w.points = Vec2{size.x / k, size.y / k};
  w.known = true;
  return out;
}

float ImmediateGui::WindowScale(int id) {
  auto it = S().windows.find(id);
  return it == S().windows.end() ? 1.0f : it->second.scale;
}

void ImmediateGui::Label(const std::string& text, float width) {
  if (!S().inPass) return;
  BeforeItem();
  const std::string plain = PlainText(text);
  ImVec4 color;
  const bool colored = ColorOf(text, color);
  if (colored) ImGui::PushStyleColor(ImGuiCol_Text, color);
  ImGui::TextUnformatted(plain.c_str());
  if (colored) ImGui::PopStyleColor();
  Record("label", plain);
  // The row's next control starts past the label's column, or past its text when the text is
  // wider than the column.
  if (width > 0)
    S().nextX =
        ImGui::GetItemRectMin().x +
        std::max(Scaled(width), ImGui::GetItemRectSize().x + ImGui::GetStyle().ItemSpacing.x);
}

bool ImmediateGui::Button(const std::string& text, float width, float height) {
  if (!S().inPass) return false;
  BeforeItem();
  const std::string plain = PlainText(text);
  ImVec4 color;
  const bool colored = ColorOf(text, color);
  if (colored) ImGui::PushStyleColor(ImGuiCol_Text, color);
  // The id is the control's place alone ("###"): a caption that changes while the finger is
  // down (a frame rate, a clock) would otherwise be a new button and the click would be lost.
  const bool pressed = ImGui::Button((plain + "###" + std::to_string(S().controls.size())).c_str(),
                                     ImVec2(Scaled(width), Scaled(height)));
  if (colored) ImGui::PopStyleColor();
  Record("button", plain);
  return pressed;
}

bool ImmediateGui::RepeatButton(const std::string& text, float width, float height) {
  if (!S().inPass) return false;
  ImGui::PushButtonRepeat(true);
  const bool pressed = Button(text, width, height);
  ImGui::PopButtonRepeat();
  return pressed;
}

bool ImmediateGui::TextField(const std::string& id, std::string& value, float width) {
  if (!S().inPass) return false;
  BeforeItem();
  ImGui::SetNextItemWidth(Scaled(width));
  const bool changed = ImGui::InputText(("##" + id).c_str(), &value);
  Record("field", id);
  return changed;
}

float ImmediateGui::HorizontalSlider(const std::string& id, float value, float min, float max,
                                     float width) {
  if (!S().inPass) return value;
  BeforeItem();
  if (width > 0) ImGui::SetNextItemWidth(Scaled(width));
  ImGui::SliderFloat(("##" + id).c_str(), &value, min, max, "%.2f");
  Record("slider", id);
  return value;
}

int ImmediateGui::Toolbar(const std::string& id, int selected,
                          const std::vector<std::string>& labels, float height, float maxWidth) {
  if (!S().inPass || labels.empty()) return selected;
  const float room = std::min(Scaled(maxWidth), ImGui::GetContentRegionAvail().x);
  const float each = room / static_cast<float>(labels.size());
  int chosen = selected;
  ImGui::PushID(id.c_str());
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) ImGui::SameLine(0, 0);
    const bool current = static_cast<int>(i) == selected;
    if (current)
      ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    const std::string plain = PlainText(labels[i]);
    if (ImGui::Button((plain + "##tab" + std::to_string(i)).c_str(), ImVec2(each, Scaled(height))))
      chosen = static_cast<int>(i);
    if (current) ImGui::PopStyleColor();
    Record("tab", plain);
  }
  ImGui::PopID();
  return chosen;
}

void ImmediateGui::Space(float points) {
  if (S().inPass) ImGui::Dummy(ImVec2(0, Scaled(points)));
}

void ImmediateGui::BeginHorizontal() {
  if (!S().inPass) return;
  BeforeItem();
  ImGui::BeginGroup();
  State& s = S();
  ++s.rowDepth;
  s.rowItems = 0;
  s.nextX = -1;
}

void ImmediateGui::EndHorizontal() {
  State& s = S();
  if (!s.inPass || s.rowDepth == 0) return;
  --s.rowDepth;
  s.nextX = -1;
  ImGui::EndGroup();
  s.rowItems = s.rowDepth > 0 ? 1 : 0;
}

void ImmediateGui::SameLine() {
  if (S().inPass) ImGui::SameLine();
}

void ImmediateGui::NewLine() {
  if (S().inPass) ImGui::NewLine();
}

void ImmediateGui::BeginBox(const std::string& id) {
  if (!S().inPass) return;
  BeforeItem();
  ImGui::PushID(id.c_str());
  ImGui::BeginGroup();
  ImGui::Indent(Scaled(6));
  ImGui::Dummy(ImVec2(0, Scaled(2)));
}

void ImmediateGui::EndBox() {
  if (!S().inPass) return;
  ImGui::Dummy(ImVec2(0, Scaled(2)));
  ImGui::Unindent(Scaled(6));
  ImGui::EndGroup();
  // The frame around what the box held.
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  const float right = std::max(b.x, ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x);
  ImGui::GetWindowDrawList()->AddRect(a, ImVec2(right, b.y), ImGui::GetColorU32(ImGuiCol_Border),
                                      Scaled(3));
  ImGui::PopID();
}

void ImmediateGui::BeginScrollView(const std::string& id, Vec2& scroll) {
  if (!S().inPass) return;
  ImGui::BeginChild(id.c_str(), ImVec2(0, 0), false);
  if (ImGui::GetScrollY() != scroll.y && !ImGui::IsWindowHovered()) ImGui::SetScrollY(scroll.y);
  scroll.y = ImGui::GetScrollY();
}

void ImmediateGui::EndScrollView() {
  if (S().inPass) ImGui::EndChild();
}

void ImmediateGui::TypeText(const std::string& utf8) { S().typed += utf8; }

void ImmediateGui::TypeBackspace() { ++S().backspaces; }

bool ImmediateGui::WantsText() {
  return ImGui::GetCurrentContext() && ImGui::GetIO().WantTextInput;
}

const std::vector<ImmediateGui::Control>& ImmediateGui::Controls() { return S().controls; }

bool ImmediateGui::Find(const std::string& kind, const std::string& text, Control& out) {
  for (const Control& c : S().controls)
    if (c.kind == kind && c.text == text) {
      out = c;
      return true;
    }
  return false;
}

bool ImmediateGui::FindAfter(const std::string& label, const std::string& kind, Control& out) {
  bool seen = false;
  for (const Control& c : S().controls) {
    if (c.kind == "label" && c.text == label)
      seen = true;
    else if (seen && c.kind == kind) {
      out = c;
      return true;
    }
  }
  return false;
}

const ImDrawData* ImmediateGui::DrawData() {
  if (!ImGui::GetCurrentContext()) return nullptr;
  const ImDrawData* data = ImGui::GetDrawData();
  return data && data->Valid ? data : nullptr;
}

}  // namespace engine
