#include "interface/ui_wrap_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/content/object_template.h"
#include "engine/content/register_ui.h"
#include "engine/content/text_registration.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "engine/ui/text.h"
#include "interface/interface_registration.h"
#include "interface/nested_scroll_rect.h"
#include "menu/menu_controller.h"
#include "tests/support/screen_picture.h"
#include "tests/ui/ui_fixture.h"

using engine::Vec2;
using engine::Vec3;
using game::UIWrapController;

namespace {

// Row 0 of a list: a box with a label.
std::string RowTemplate(const std::string& anchor) {
  return R"({"name": "Row",
    "components": [
      {"type": "RectTransform", "fields": {"anchorMin": )" +
         anchor + R"(, "anchorMax": )" + anchor + R"(, "sizeDelta": [90, 90]}},
      {"type": "RawImage", "fields": {"raycastTarget": false}}],
    "children": [
      {"name": "Label",
       "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]}},
         {"type": "Text", "fields": {"fontSize": 30, "raycastTarget": false}}]}]})";
}

// A list as the screens hold one: a scroll view of 1000 x 700 with its viewport's pivot at
// the top edge, the content growing down from the top, and row 0 with a label.
std::string ListTemplate(const std::string& scrollType, bool vertical, int loopNum) {
  const std::string axis = vertical ? R"("horizontal": false, "vertical": true)"
                                    : R"("horizontal": true, "vertical": false)";
  const std::string contentPlacement =
      vertical ? R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1])"
               : R"("anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5])";
  const std::string viewportPivot = vertical ? "[0, 1]" : "[0, 0.5]";
  const std::string rowAnchor = vertical ? "[0.5, 1]" : "[0, 0.5]";
  return R"({"name": "List",
    "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [1000, 700]}},
      {"type": "RawImage", "fields": {"color": [0.2, 0.2, 0.2, 1]}},
      {"type": "CanvasGroup"},
      {"type": ")" +
         scrollType + R"(", "fields": {"content": "Viewport/Content", "viewport": "Viewport", )" +
         axis + R"(, "movementType": 2, "inertia": true}},
      {"type": "UIWrapController", "fields": {"curScrollRect": ":)" +
         scrollType + R"(",
        "AreaRect": "Viewport/Content", "AllItems": ["Viewport/Content/Row"],
        "ItemSize": 100, "LoopNum": )" +
         std::to_string(loopNum) + R"(}}
    ],
    "children": [
      {"name": "Viewport",
       "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0], "pivot": )" +
         viewportPivot + R"(}},
         {"type": "RectMask2D"}],
       "children": [
         {"name": "Content",
          "components": [{"type": "RectTransform", "fields": {)" +
         contentPlacement + R"(, "sizeDelta": [0, 0]}}],
          "children": [)" +
         RowTemplate(rowAnchor) + R"(]}]}]})";
}

class WrapListTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::RegisterUiComponents();
    engine::RegisterTextComponents();
    game::RegisterInterfaceComponents();
    MakeEventSystem();
    canvas = MakeCanvas();
  }

  // The list in the middle of the screen (of the canvas, or of `parent`).
  UIWrapController* MakeList(bool vertical = true, int loopNum = 7,
                             const std::string& scrollType = "ScrollRect",
                             engine::GameObject* parent = nullptr) {
    auto tpl = engine::ObjectTemplate::Parse("List", ListTemplate(scrollType, vertical, loopNum));
    EXPECT_TRUE(tpl);
    engine::GameObject* list = tpl->Instantiate(true, parent ? parent : canvas);
    Frames(1);
    return list->GetComponent<UIWrapController>();
  }

  // InitWarp + ResetPos with a callback that labels each row with its entry.
  void Fill(UIWrapController* w, int count) {
    shown.clear();
    filled.clear();
    auto labels = w->InitWarp<engine::RectTransform>(count, nullptr, true);
    w->onInitializeItem = [this, w](int slot, int entry) {
      shown[slot] = entry;
      filled.push_back({slot, entry});
      auto* label = w->AllItems[static_cast<size_t>(slot)]->Find("Label");
      label->GetComponent<engine::Text>()->SetText(std::to_string(entry));
    };
    w->ResetPos(true);
    Frames(1);
  }

  static engine::RectTransform* Content(UIWrapController* w) { return w->AreaRect.Get(); }
  static float RowY(UIWrapController* w, int slot) {
    return w->AllItems[static_cast<size_t>(slot)]->transform()->localPosition().y;
  }
  int LiveRows(UIWrapController* w) const {
    int n = 0;
    for (size_t i = 0; i < Content(w)->gameObject()->children().size(); ++i)
      if (Content(w)->gameObject()->children()[i]->activeSelf()) ++n;
    return n;
  }

  engine::GameObject* canvas = nullptr;
  std::map<int, int> shown;  // slot -> entry
  std::vector<std::pair<int, int>> filled;
};

TEST_F(WrapListTest, ThreeEntriesKeepTheirRowsWhereverTheContentIs) {
  UIWrapController* w = MakeList();
  Fill(w, 3);
  EXPECT_EQ(w->ShowNum, 3);
  EXPECT_EQ(w->DirFlag, -1);
  EXPECT_FLOAT_EQ(Content(w)->sizeDelta().y, 300);
  EXPECT_EQ(shown, (std::map<int, int>{{0, 0}, {1, 1}, {2, 2}}));
  for (float y : {5000.0f, -5000.0f, 123.0f}) {
    Content(w)->SetAnchoredPosition({0, y});
    w->OnScrollMove({});
  }
  EXPECT_EQ(shown, (std::map<int, int>{{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_FLOAT_EQ(RowY(w, 2), -250);
}

TEST_F(WrapListTest, ScrollingUpBySevenRowsRefillsTheFirstRow) {
  UIWrapController* w = MakeList();
  Fill(w, 100);
  ASSERT_EQ(w->ShowNum, 7);
  EXPECT_EQ(LiveRows(w), 7);
  EXPECT_FLOAT_EQ(RowY(w, 0), -50);
  EXPECT_FLOAT_EQ(w->getScrollPos().y, 350);  // all seven rows in the window
  filled.clear();
  Content(w)->SetAnchoredPosition({0, 700});
  Frames(1);  // the view reports the move; the list recycles
  EXPECT_FLOAT_EQ(RowY(w, 0), -750);
  EXPECT_EQ(shown[0], 7);
  EXPECT_EQ(filled.size(), 7u);  // every row moved one loop
  // A far jump is carried in one step, without walking the loops.
  Content(w)->SetAnchoredPosition({0, 700 * 12});
  Frames(1);
  std::set<int> entries;
  for (auto [slot, entry] : shown) entries.insert(entry);
  EXPECT_EQ(entries, (std::set<int>{84, 85, 86, 87, 88, 89, 90}));
}

TEST_F(WrapListTest, FewerEntriesLaterDeactivateRowsAndNoneFillsNothing) {
  UIWrapController* w = MakeList();
  Fill(w, 100);
  const int made = static_cast<int>(w->AllItems.size());
  Fill(w, 2);
  EXPECT_EQ(static_cast<int>(w->AllItems.size()), made);  // never destroyed
  EXPECT_EQ(LiveRows(w), 2);
  Fill(w, 0);
  EXPECT_EQ(w->ShowNum, 0);
  EXPECT_EQ(LiveRows(w), 0);
  EXPECT_TRUE(filled.empty());
  w->UpdateItem(0, 5);  // no such slot now
  EXPECT_TRUE(filled.empty());
}

TEST_F(WrapListTest, ZeroRowSizeOrLoopNeverHangs) {
  UIWrapController* w = MakeList();
  Fill(w, 100);
  for (auto [size, loop] : {std::pair{0.0f, 7}, std::pair{100.0f, 0}, std::pair{-5.0f, 7}}) {
    w->ItemSize = size;
    w->LoopNum = loop;
    filled.clear();
    Content(w)->SetAnchoredPosition({0, 1e9f});
    w->OnScrollMove({});
    Frames(1);
    EXPECT_TRUE(filled.empty()) << size << " " << loop;
  }
  w->ItemSize = 0;
  w->LoopNum = 0;
  Fill(w, 10);
  EXPECT_EQ(w->ShowNum, 0);
}

TEST_F(WrapListTest, ScriptedMovesBlockInputOnlyWhileTheyRun) {
  UIWrapController* w = MakeList();
  Fill(w, 100);
  engine::CanvasGroup* group = w->RectGroup.Get();
  ASSERT_TRUE(group);
  // At once: the completion runs before the call returns.
  bool done = false;
  float target = w->MoveToPos(10, 0, false, [&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(target, 1000);
  EXPECT_FLOAT_EQ(Content(w)->localPosition().y, 1000);
  EXPECT_TRUE(group->interactable);
  // Centred: half a view back.
  EXPECT_FLOAT_EQ(w->MoveToPos(10, 0, true, nullptr), 1000 + 350);
  // Over time: inert until the tween ends.
  done = false;
  w->MoveToPos(20, 0.3f, false, [&] { done = true; });
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  Frames(30);
  EXPECT_TRUE(done);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);
  EXPECT_NEAR(Content(w)->localPosition().y, 2000, 1e-3);
  // A jump during a move ends the move and gives input back; the move's completion is lost.
  done = false;
  w->MoveToPos(50, 0.3f, false, [&] { done = true; });
  Frames(2);
  w->SetToPos(3);
  EXPECT_TRUE(group->interactable && group->blocksRaycasts);
  Frames(30);
  EXPECT_FALSE(done);
  EXPECT_FLOAT_EQ(Content(w)->localPosition().y, 300);
  EXPECT_EQ(shown[3], 3);  // recycled for the jump at once
  // A second move replaces the first and keeps the list inert until it ends.
  w->MoveToPos(50, 0.3f, false, nullptr);
  Frames(2);
  w->MoveToPos(60, 0.3f, false, nullptr);
  EXPECT_FALSE(group->interactable);
  Frames(30);
  EXPECT_TRUE(group->interactable);
  // The target is clamped to the content's end.
  EXPECT_FLOAT_EQ(w->MoveToPos(99, 0, false, nullptr), 100 * 100 - 700);
}

TEST_F(WrapListTest, ShortHorizontalListMovesToItsStart) {
  UIWrapController* w = MakeList(false);
  Fill(w, 5);  // 500 wide in a 1000-wide view
  EXPECT_EQ(w->DirFlag, 1);
  Content(w)->SetAnchoredPosition({-40, 0});
  EXPECT_FLOAT_EQ(w->MoveToPos(10, 0.3f, false, nullptr), 0);
  Frames(30);
  EXPECT_NEAR(Content(w)->localPosition().x, 0, 1e-3);
}

TEST_F(WrapListTest, AListThatScrollsNeitherWayIsReleased) {
  UIWrapController* w = MakeList();
  Fill(w, 100);
  w->curScrollRect->vertical = false;
  bool done = false;
  EXPECT_FLOAT_EQ(w->MoveToPos(10, 0.3f, false, [&] { done = true; }), 0);
  EXPECT_TRUE(w->RectGroup->interactable && w->RectGroup->blocksRaycasts);
  EXPECT_FALSE(done);
}

TEST_F(WrapListTest, TenThousandRowsKeepSevenLiveRowsUnderDrags) {
  UIWrapController* w = MakeList(true, 9);
  Fill(w, 10000);
  EXPECT_EQ(Content(w)->gameObject()->children().size(), 9u);  // row 0 and eight copies
  Vec2 centre;
  ASSERT_TRUE(testing_support::UiDriver::ScreenCenterOf(w->gameObject(), centre));
  // Flicks up and down (with inertia after each), and a long slow drag.
  const std::vector<std::pair<float, int>> drags = {
      {600, 4}, {600, 4}, {-300, 10}, {650, 3}, {-650, 3}, {640, 40}, {600, 2}, {600, 2}, {600, 2}};
  float before = Content(w)->localPosition().y;
  for (auto [dy, frames] : drags) {
    ui.Drag({centre.x, centre.y - dy / 2}, {centre.x, centre.y + dy / 2}, frames);
    for (int f = 0; f < 20; ++f) {
      ui.Frames(1);
      ASSERT_EQ(LiveRows(w), 9);
      ASSERT_EQ(static_cast<int>(Content(w)->gameObject()->children().size()), 9);
      // Every entry that shows in the view is on a row, at its own place.
      const float top = Content(w)->localPosition().y;
      const int first = std::max(0, static_cast<int>(top / 100));
      const int last = std::min(9999, static_cast<int>((top + 700) / 100));
      for (int entry = first; entry <= last; ++entry) {
        auto it =
            std::find_if(shown.begin(), shown.end(), [&](auto& s) { return s.second == entry; });
        ASSERT_NE(it, shown.end()) << "entry " << entry << " at " << top;
        EXPECT_FLOAT_EQ(RowY(w, it->first), -(entry + 0.5f) * 100);
        EXPECT_EQ(w->AllItems[static_cast<size_t>(it->first)]
                      ->Find("Label")
                      ->GetComponent<engine::Text>()
                      ->text(),
                  std::to_string(entry));
      }
    }
  }
  EXPECT_GT(Content(w)->localPosition().y, before + 3000);  // it really scrolled
}

// What the player sees after flinging a long list: every row inside the view shows its own
// number, and nothing of the recycled rows leaks past the view's edges.
TEST_F(WrapListTest, AFlungListShowsItsRowsInsideTheViewOnly) {
  SetScreen(540, 960);
  engine::DesktopWindow window;
  ASSERT_TRUE(window.OpenOffscreen(540, 960));
  UIWrapController* w = MakeList(true, 9);
  Fill(w, 10000);
  for (auto& row : w->AllItems) {
    row->GetComponent<engine::RawImage>()->SetColor({0.15f, 0.35f, 0.6f, 1});
    dynamic_cast<engine::RectTransform*>(row->transform())->SetSizeDelta({900, 90});
  }
  Vec2 centre;
  ASSERT_TRUE(testing_support::UiDriver::ScreenCenterOf(w->gameObject(), centre));
  ui.Drag({centre.x, centre.y - 150}, {centre.x, centre.y + 150}, 3);
  ui.Frames(40);
  const float top = Content(w)->localPosition().y;
  ASSERT_GT(top, 1000);

  const testing_support::Picture p = testing_support::Shot(window, "recycling_list");
  const testing_support::Box view = testing_support::ScreenBox(w->gameObject());
  // No label ink above or below the view.
  EXPECT_FALSE(testing_support::WhiteInk(p, {0, view.y1 + 1, p.width, p.height}));
  EXPECT_FALSE(testing_support::WhiteInk(p, {0, 0, p.width, view.y0 - 1}));
  // Each entry wholly inside the view has its label drawn on its own row.
  int checked = 0;
  for (auto [slot, entry] : shown) {
    const float rowTop = entry * 100.0f - top;
    if (rowTop < 0 || rowTop + 100 > 700) continue;
    const testing_support::Box row =
        testing_support::ScreenBox(w->AllItems[static_cast<size_t>(slot)].Get());
    EXPECT_TRUE(testing_support::WhiteInk(p, row)) << "entry " << entry;
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

TEST_F(WrapListTest, RowsThatCannotBeCopiedAreSaidAndSkipped) {
  UIWrapController* w = MakeList();
  // A row made in code rather than by a template.
  auto* own = MakeRect(Content(w)->gameObject(), "Own", {}, {90, 90})->gameObject();
  MakeRect(own, "Label", {}, {90, 90})->gameObject()->AddComponent<engine::Text>();
  w->AllItems = {own};
  Fill(w, 100);
  EXPECT_EQ(w->ShowNum, 1);
  EXPECT_TRUE(console->Contains(
      "UIWrapController: row \"Own\" could not be copied; the list keeps 1 rows"));
}

TEST_F(WrapListTest, DragListenersHearTheView) {
  UIWrapController* w = MakeList();
  Fill(w, 100);
  std::vector<Vec2> moves, drags;
  w->AddScrollMoveListener([&](Vec2 v) { moves.push_back(v); });
  w->AddScrollDragListener([&](Vec2 d) { drags.push_back(d); });
  Vec2 centre;
  ASSERT_TRUE(testing_support::UiDriver::ScreenCenterOf(w->gameObject(), centre));
  ui.Drag(centre, {centre.x, centre.y + 200}, 5);
  EXPECT_FALSE(moves.empty());
  EXPECT_FALSE(drags.empty());
  EXPECT_FLOAT_EQ(w->GetViewRectSize().height, 700);
}

// The home menu's strip as a horizontal scroll view with a nested vertical list in it.
TEST_F(WrapListTest, NestedListLeavesSidewaysDragsToTheMenu) {
  auto* menuObject = engine::GameObject::Create("Menu");
  auto* menu = menuObject->AddComponent<game::MenuController>();
  auto* strip = MakeBox(canvas, "Strip", {0, 0}, {1080, 1920});
  auto* stripView = strip->AddComponent<engine::ScrollRect>();
  stripView->vertical = false;
  UIWrapController* w = MakeList(true, 7, "NestedScrollRect", strip);
  auto* nested = w->GetComponent<game::NestedScrollRect>();
  Fill(w, 100);
  EXPECT_EQ(nested->parentScrollRect.Get(), stripView);
  std::vector<bool> swipes;
  game::NestedScrollRect::OnMenuSwipe().AddListener([&](bool on) { swipes.push_back(on); });
  Vec2 centre;
  ASSERT_TRUE(testing_support::UiDriver::ScreenCenterOf(w->gameObject(), centre));

  // Sideways: the list stays, the menu may swipe throughout.
  ui.Drag(centre, {centre.x + 300, centre.y + 20}, 6);
  EXPECT_FLOAT_EQ(Content(w)->localPosition().y, 0);
  EXPECT_EQ(swipes, (std::vector<bool>{true, true}));
  EXPECT_TRUE(menu->isSwipeEnable);

  // Up the list: it scrolls, the menu and the strip are held until the drag ends.
  swipes.clear();
  engine::InputDriver::Press(centre);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    engine::InputDriver::Move({centre.x + 5, centre.y + 50.0f * i});
    Frames(1);
  }
  EXPECT_FALSE(menu->isSwipeEnable);
  EXPECT_FALSE(stripView->enabled());
  engine::InputDriver::Release({centre.x + 5, centre.y + 300});
  Frames(1);
  EXPECT_GT(Content(w)->localPosition().y, 100);
  EXPECT_EQ(swipes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(menu->isSwipeEnable);
  EXPECT_TRUE(stripView->enabled());
}

}  // namespace
