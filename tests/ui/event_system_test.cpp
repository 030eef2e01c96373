/*
 * Checks how pointer input finds its target and which events that target receives. The first tests
 * call the raycaster directly and look at the order of hits; the others send presses, moves and
 * releases through the input driver, run frames, and compare what handlers recorded. Recorder
 * components write into one shared list, which keeps the order of events across objects and is
 * cleared before each test, while ClickOnly just counts. Input takes effect over frames, so the
 * tests run frames between input and check, or use the fixture's tap and drag helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_driver.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/mask.h"
#include "engine/ui/screen_camera.h"
#include "tests/ui/ui_fixture.h"

using engine::GameObject;
using engine::InputDriver;
using engine::PointerEventData;
using engine::Vec2;

namespace {

// Shared by all recorders and outliving a single test, so SetUp has to empty it; a test with
// several gestures may also clear it between them.
std::vector<std::string> g_events;

// Logs every pointer event it gets, tagged with its object's name.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IInitializePotentialDragHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
 public:
  void Log(const char* what) { g_events.push_back(name() + "." + what); }
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData&) override { Log("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Log("potential"); }
  void OnBeginDrag(PointerEventData&) override { Log("begin"); }
  void OnDrag(PointerEventData& e) override {
    Log("drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Log("end"); }
  void OnPointerEnter(PointerEventData&) override { Log("enter"); }
  void OnPointerExit(PointerEventData&) override { Log("exit"); }
  // Holds the movement of the latest drag event only, not the total distance.
  Vec2 lastDelta;
};

// Handles clicks only.
class ClickOnly : public engine::Component, public engine::IPointerClickHandler {
 public:
  // Counted per component, so two handlers on one object can be told apart.
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class EventSystemTest : public testing_support::UiTest {
 protected:
  // The base setup runs first, before the event system and canvas are created.
  void SetUp() override {
    UiTest::SetUp();
    g_events.clear();
    MakeEventSystem();
    canvas = MakeCanvas();
  }
  // Screen point of a canvas point (the canvas is 1080 x 1920 on a 1080 x 1920 screen).
  static Vec2 At(float x, float y) { return {540 + x, 960 + y}; }
  // Returns the events of one object in order, with the prefix cut off: for "Box." the entry
  // "Box.down" becomes "down". Include the dot, since a bare "B" would also match entries of
  // "Back" or "Box". The shared list is left as it is.
  std::vector<std::string> Events(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& e : g_events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e.substr(prefix.size()));
    return out;
  }
  GameObject* canvas = nullptr;
};

using Strings = std::vector<std::string>;

TEST_F(EventSystemTest, RaycastPicksTopmostBySortOrderThenHierarchy) {
  auto* low = MakeBox(canvas, "Low", {0, 0}, {200, 200});
  auto* high = MakeBox(canvas, "High", {0, 0}, {200, 200});  // later sibling: drawn on top
  auto hits = engine::GraphicRaycaster::RaycastAll(At(0, 0));
  // An ASSERT, because the lines after it index into the result.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject.Get(), high);
  EXPECT_EQ(hits[1].gameObject.Get(), low);

  // A second canvas with a higher order beats hierarchy order, even created first.
  auto* front = MakeCanvas("Front", 5);
  // Placing the front canvas first among its siblings rules out hierarchy order as the reason that
  // its popup wins.
  front->SetAsFirstSibling();
  auto* popup = MakeBox(front, "Popup", {0, 0}, {50, 50});
  hits = engine::GraphicRaycaster::RaycastAll(At(0, 0));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject.Get(), popup);

  // A nested canvas that overrides sorting goes below with a negative order.
  auto* nested = low->AddComponent<engine::Canvas>();
  // The canvas sits on Low itself, so Low moves away from its parent canvas's order: at -1 it
  // drops behind High, and at 10 it passes the front canvas at 5.
  nested->overrideSorting = true;
  nested->sortingOrder = -1;
  hits = engine::GraphicRaycaster::RaycastAll(At(0, 0));
  EXPECT_EQ(hits.back().gameObject.Get(), low);
  nested->sortingOrder = 10;
  hits = engine::GraphicRaycaster::RaycastAll(At(0, 0));
  EXPECT_EQ(hits.front().gameObject.Get(), low);
}

TEST_F(EventSystemTest, RaycastSkipsNonTargetsGroupsAndMasks) {
  auto* under = MakeBox(canvas, "Under", {0, 0}, {400, 400});
  auto* over = MakeBox(canvas, "Over", {0, 0}, {400, 400});
  // Over is the later sibling and would win, but a graphic that is not a raycast target lets the
  // ray through to Under.
  over->GetComponent<engine::RawImage>()->raycastTarget = false;
  auto hits = engine::GraphicRaycaster::RaycastAll(At(0, 0));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].gameObject.Get(), under);

  // A group that does not block rays hides its subtree from the ray, even at alpha 1.
  auto* layer = GameObject::Create("Layer", canvas);
  layer->AddComponent<engine::RectTransform>();
  auto* group = layer->AddComponent<engine::CanvasGroup>();
  // The layer comes after Under in the hierarchy, so its box is on top until the group stops
  // blocking rays.
  auto* inLayer = MakeBox(layer, "InLayer", {0, 0}, {100, 100});
  EXPECT_EQ(engine::GraphicRaycaster::RaycastAll(At(0, 0))[0].gameObject.Get(), inLayer);
  group->blocksRaycasts = false;
  EXPECT_EQ(engine::GraphicRaycaster::RaycastAll(At(0, 0))[0].gameObject.Get(), under);
  group->blocksRaycasts = true;
  group->alpha = 0;  // invisible but still blocking, as a hidden-but-live panel is
  EXPECT_EQ(engine::GraphicRaycaster::RaycastAll(At(0, 0))[0].gameObject.Get(), inLayer);
  // Takes the layer out of the way; it would otherwise cover the centre, where the mask is tested
  // next.
  layer->SetActive(false);

  // A mask clips the ray to its rectangle.
  auto* viewport = MakeBox(canvas, "Viewport", {0, 0}, {100, 100});
  viewport->AddComponent<engine::Mask>();
  auto* row = MakeBox(viewport, "Row", {0, 80}, {100, 100});  // y 30..130, mask to 50
  // At y 20 the row has not begun, so the mask's own graphic is hit. At 40 the row is inside the
  // mask and on top. At 60 the row is still there but cut off, and the ray falls through to Under.
  EXPECT_EQ(engine::GraphicRaycaster::RaycastAll(At(0, 20))[0].gameObject.Get(), viewport);
  EXPECT_EQ(engine::GraphicRaycaster::RaycastAll(At(0, 40))[0].gameObject.Get(), row);
  EXPECT_EQ(engine::GraphicRaycaster::RaycastAll(At(0, 60))[0].gameObject.Get(), under);
  engine::Rect clip;
  ASSERT_TRUE(row->GetComponent<engine::RawImage>()->ClipRect(clip));
  // The clip rectangle is in screen pixels: the mask ends 50 above the centre, which is at 960.
  EXPECT_NEAR(clip.yMax(), 960 + 50, 1e-3);
}

TEST_F(EventSystemTest, CameraCanvasesAreHitThroughTheirCamera) {
  auto* camGo = GameObject::Create("UICamera");
  // The camera is moved off the origin so that a hit test ignoring its position would miss.
  camGo->transform()->SetPosition({30, 40, -10});
  auto* cam = camGo->AddComponent<engine::Camera>();
  // Half the view height in world units: 19.2 units over 1920 pixels makes 100 pixels per unit.
  cam->orthographicSize = 9.6f;
  auto* world = MakeCanvas("World");
  auto* wc = world->GetComponent<engine::Canvas>();
  wc->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
  wc->worldCamera = cam;
  wc->planeDistance = 10;
  // Refits the canvas after its mode, camera and distance were changed, before boxes are placed on
  // it.
  wc->UpdateRootRect();
  auto* box = MakeBox(world, "Box", {-400, 0}, {100, 100});
  auto* tilted = MakeBox(world, "Tilted", {400, 0}, {100, 100});
  tilted->transform()->SetLocalEulerAngles({0, 0, 45});
  // Gives the topmost object at a screen point, or null when the ray meets nothing.
  auto hit = [](Vec2 p) {
    auto hits = engine::GraphicRaycaster::RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject.Get();
  };
  EXPECT_EQ(hit(At(-400 + 45, 45)), box);
  EXPECT_EQ(hit(At(-400 + 55, 0)), nullptr);
  // A diamond: its corner pokes out at 70 pixels along x, its box corner is cut away.
  EXPECT_EQ(hit(At(400 + 68, 0)), tilted);
  // Turned by 45 degrees, the box reaches 50 * sqrt(2) = 70.7 along each axis and contains points
  // where |x| + |y| is below that. Here 45 + 45 = 90 is outside, though an upright box would
  // contain it.
  EXPECT_EQ(hit(At(400 + 45, 45)), nullptr);
  // Overlay canvases stay above camera ones.
  auto* overlayBox = MakeBox(canvas, "Over", {-400, 0}, {100, 100});
  EXPECT_EQ(hit(At(-400, 0)), overlayBox);
}

TEST_F(EventSystemTest, ShortTapClicksTheTopmostTarget) {
  auto* back = MakeBox(canvas, "Back", {0, 0}, {400, 400});
  back->AddComponent<Recorder>();
  auto* front = MakeBox(canvas, "Front", {0, 0}, {100, 100});
  front->AddComponent<Recorder>();
  ui.Tap(At(5, 5));
  // The touch ends with an exit, because no pointer is left over the object once it is lifted.
  EXPECT_EQ(Events("Front."), (Strings{"enter", "down", "potential", "up", "click", "exit"}));
  EXPECT_TRUE(Events("Back.").empty());
}

TEST_F(EventSystemTest, PressDragReleaseGivesDragEventsAndNoClick) {
  auto* box = MakeBox(canvas, "Box", {0, 0}, {600, 600});
  auto* rec = box->AddComponent<Recorder>();
  ui.Drag(At(0, 0), At(0, 200), 4);
  // Four steps give four drag events, with begin sent once before the first. Having become a drag,
  // the press ends without a click.
  EXPECT_EQ(Events("Box."), (Strings{"enter", "down", "potential", "begin", "drag", "drag", "drag",
                                     "drag", "up", "end", "exit"}));
  // Each step covers 200 / 4 = 50 pixels.
  EXPECT_NEAR(rec->lastDelta.y, 50, 1e-3);
}

TEST_F(EventSystemTest, MovesBelowTheThresholdStillClick) {
  // 10 pixels at 160 dpi, scaled to the screen's density.
  auto* es = engine::EventSystem::current();
  engine::Device::Facts().dpi = 320;
  // 10 * 320 / 160 = 20 pixels, so the drags of 19 and 21 below fall on either side of the limit.
  EXPECT_FLOAT_EQ(es->DragThresholdPixels(), 20);
  auto* box = MakeBox(canvas, "Box", {0, 0}, {600, 600});
  box->AddComponent<Recorder>();
  ui.Drag(At(0, 0), At(0, 19), 2);
  EXPECT_EQ(Events("Box."), (Strings{"enter", "down", "potential", "up", "click", "exit"}));
  // Without this the click of the first gesture would be counted in the checks of the second.
  g_events.clear();
  ui.Drag(At(0, 0), At(0, 21), 2);
  auto ev = Events("Box.");
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "begin"), 1);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "click"), 0);
}

TEST_F(EventSystemTest, ReleaseElsewhereDoesNotClick) {
  auto* a = MakeBox(canvas, "A", {-200, 0}, {100, 100});
  auto* click = a->AddComponent<ClickOnly>();
  MakeBox(canvas, "B", {200, 0}, {100, 100});
  InputDriver::Press(At(-200, 0));
  ui.Frames(1);
  // Press and release land on different objects, and a click needs both on the same one.
  InputDriver::Release(At(200, 0));
  ui.Frames(1);
  EXPECT_EQ(click->clicks, 0);
  // A plain tap on the same box shows that the handler does work, so the zero above came from the
  // release point.
  ui.Tap(At(-200, 0));
  EXPECT_EQ(click->clicks, 1);
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestHandler) {
  auto* outer = MakeBox(canvas, "Outer", {0, 0}, {400, 400});
  auto* outerClick = outer->AddComponent<ClickOnly>();
  auto* middle = MakeBox(outer, "Middle", {0, 0}, {300, 300});
  auto* middleClick = middle->AddComponent<ClickOnly>();
  auto* middleClick2 = middle->AddComponent<ClickOnly>();  // every handler on the object
  auto* leaf = MakeBox(middle, "Leaf", {0, 0}, {100, 100});
  (void)leaf;
  // The tap hits Leaf, which has no handler, and climbs to Middle. Both of Middle's handlers run
  // and the search ends there, so Outer gets nothing.
  ui.Tap(At(0, 0));
  EXPECT_EQ(middleClick->clicks, 1);
  EXPECT_EQ(middleClick2->clicks, 1);
  EXPECT_EQ(outerClick->clicks, 0);

  // A drag goes to the nearest drag handler while clicks stay with theirs.
  auto* outerRec = outer->AddComponent<Recorder>();
  (void)outerRec;
  // The press still lands on Leaf, but Outer now holds the only drag handler on the way up.
  // Middle's count stays at 1 because a drag gives no click.
  ui.Drag(At(0, 0), At(150, 0), 3);
  auto ev = Events("Outer.");
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "begin"), 1);
  EXPECT_EQ(middleClick->clicks, 1);
}

TEST_F(EventSystemTest, TapThroughTheDriverReachesAButton) {
  auto* go = MakeBox(canvas, "Play", {0, -300}, {300, 120});
  auto* button = go->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // Finds the object by its path; the result tells whether it was there, as the check with a
  // missing name at the end shows.
  ASSERT_TRUE(ui.TapObject("Canvas/Play"));
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(false);
  // The return value is ignored, since only the click count matters here.
  ui.TapObject(go);
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(true);

  // A parent group that is not interactable stops the button, but not the ray.
  auto* group = canvas->AddComponent<engine::CanvasGroup>();
  group->interactable = false;
  ui.TapObject(go);
  EXPECT_EQ(clicks, 1);
  group->interactable = true;
  ui.TapObject(go);
  EXPECT_EQ(clicks, 2);

  EXPECT_FALSE(ui.TapObject("Canvas/Missing"));
}

TEST_F(EventSystemTest, DestroyedDuringPressIsSafe) {
  auto* box = MakeBox(canvas, "Box", {0, 0}, {100, 100});
  box->AddComponent<Recorder>();
  InputDriver::Press(At(0, 0));
  ui.Frames(1);
  // The pointer is still down on the box here, so the event system holds a press whose target
  // disappears.
  engine::Destroy(box);
  InputDriver::Move(At(0, 100));
  ui.Frames(1);
  InputDriver::Release(At(0, 100));
  ui.Frames(2);
  // The list stops at what the first frame delivered: the move and release bring no exit, up or
  // click for the destroyed box.
  EXPECT_EQ(Events("Box."), (Strings{"enter", "down", "potential"}));
}

TEST_F(EventSystemTest, MouseHoverEnterAndExit) {
  auto* box = MakeBox(canvas, "Box", {0, 0}, {100, 100});
  box->AddComponent<Recorder>();
  InputDriver::MouseMove(At(0, 0));
  ui.Frames(1);
  InputDriver::MouseMove(At(300, 0));
  ui.Frames(1);
  EXPECT_EQ(Events("Box."), (Strings{"enter", "exit"}));
  // Move and button press arrive in the same frame, and enter must still come before down.
  InputDriver::MouseMove(At(0, 0));
  InputDriver::MouseDown(0, At(0, 0));
  ui.Frames(1);
  InputDriver::MouseUp(0, At(0, 0));
  ui.Frames(1);
  // The list was not cleared, so it begins with the first hover. It has no exit at the end: unlike
  // a lifted touch, the mouse still rests over the box.
  EXPECT_EQ(Events("Box."),
            (Strings{"enter", "exit", "enter", "down", "potential", "up", "click"}));
}

}  // namespace
