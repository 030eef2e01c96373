/*
 * Checks that layout groups place and size their children, and that size fitters and nested groups
 * follow changes below them. A test builds a tree of rectangles under the canvas, sets fields on
 * the layout components, and lets a frame or a forced rebuild apply them. Positions are then read
 * with TopLeft(), which measures from the parent's upper-left corner with y growing downward, so
 * that expected values can be written as sums of padding, sizes and spacing. Reading before the
 * rebuild would give the sizes and positions the rectangles were created with.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "tests/ui/ui_fixture.h"

using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

namespace {

class LayoutTest : public testing_support::UiTest {
 protected:
  // Top-left corner of a child in its parent's space measured from the parent's top-left.
  static Vec2 TopLeft(RectTransform* child) {
    auto* p = child->parentRect();
    engine::Rect pr = p->rect();
    // Corner 1 is the top-left one, in the child's own space; the child's local matrix then takes
    // it into the parent's space.
    auto c = child->GetLocalCorners();
    engine::Vec3 tl = child->LocalMatrix().MultiplyPoint(c[1]);
    // y is subtracted from the parent's top edge, turning the upward axis into a distance down
    // from the top.
    return {tl.x - pr.xMin(), pr.yMax() - tl.y};
  }
  GameObject* canvas = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
};

TEST_F(LayoutTest, VerticalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  auto* list = MakeRect(canvas, "List", {0, 0}, {400, 600});
  auto* g = list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  // The order is left, right, top, bottom: the inner width is 400 - 10 - 20 = 370 and the first
  // child starts 30 down.
  g->padding = {10, 20, 30, 40};
  g->spacing = 5;
  // With control and expansion off on both axes, children keep the sizes they were made with and
  // only their positions are set.
  g->childControlWidth = false;
  g->childControlHeight = false;
  g->childForceExpandWidth = false;
  g->childForceExpandHeight = false;
  g->childAlignment = TextAnchor::UpperCenter;
  auto* a = MakeRect(list->gameObject(), "A", {0, 0}, {100, 50});
  auto* b = MakeRect(list->gameObject(), "B", {0, 0}, {200, 80});
  auto* ignored = MakeRect(list->gameObject(), "Ignored", {7, 7}, {10, 10});
  ignored->gameObject()->AddComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
  auto* c = MakeRect(list->gameObject(), "C", {0, 0}, {100, 20});
  Frames(1);
  // Inner width 370 from x = 10; centred children.
  EXPECT_NEAR(TopLeft(a).x, 10 + (370 - 100) / 2.0f, 1e-3);
  EXPECT_NEAR(TopLeft(a).y, 30, 1e-3);
  EXPECT_NEAR(TopLeft(b).x, 10 + (370 - 200) / 2.0f, 1e-3);
  EXPECT_NEAR(TopLeft(b).y, 30 + 50 + 5, 1e-3);
  EXPECT_NEAR(TopLeft(c).y, 30 + 50 + 5 + 80 + 5, 1e-3);
  EXPECT_EQ(ignored->anchoredPosition(), (Vec2{7, 7}));  // left alone
  // The sum is 230. The ignored child adds neither its height nor a gap, although it sits between
  // B and C.
  EXPECT_NEAR(g->preferredHeight(), 30 + 50 + 5 + 80 + 5 + 20 + 40, 1e-3);

  // Bottom alignment moves the block down; a change to the plain fields is picked up.
  g->childAlignment = TextAnchor::LowerLeft;
  Frames(1);
  float block = 50 + 5 + 80 + 5 + 20;
  // The block is 160 high, so it starts at 600 - 40 - 160 = 400.
  EXPECT_NEAR(TopLeft(a).y, 600 - 40 - block, 1e-3);
  EXPECT_NEAR(TopLeft(a).x, 10, 1e-3);

  // Deactivating a child closes the gap.
  b->gameObject()->SetActive(false);
  Frames(1);
  // With B inactive, only A's height and one gap remain: 50 + 5.
  EXPECT_NEAR(TopLeft(c).y - TopLeft(a).y, 55, 1e-3);
}

TEST_F(LayoutTest, HorizontalGroupControlsAndExpandsChildSizes) {
  auto* row = MakeRect(canvas, "Row", {0, 0}, {500, 100});
  auto* g = row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  g->spacing = 10;
  g->padding = {5, 5, 5, 5};
  // The children start with zero size, so the widths seen below can only come from their layout
  // elements.
  auto* a = MakeRect(row->gameObject(), "A", {0, 0}, {0, 0});
  auto* ea = a->gameObject()->AddComponent<engine::LayoutElement>();
  ea->SetPreferredWidth(100);
  // A flexible width of 0 keeps A at 100 when B later asks for the spare room.
  ea->SetFlexibleWidth(0);
  auto* b = MakeRect(row->gameObject(), "B", {0, 0}, {0, 0});
  b->gameObject()->AddComponent<engine::LayoutElement>()->SetPreferredWidth(50);
  g->childForceExpandWidth = false;
  g->childForceExpandHeight = true;
  Frames(1);
  // No flexible room: preferred widths, left aligned.
  EXPECT_NEAR(a->rect().width, 100, 1e-3);
  EXPECT_NEAR(b->rect().width, 50, 1e-3);
  EXPECT_NEAR(TopLeft(b).x, 5 + 100 + 10, 1e-3);
  // The row's 100 minus 5 of padding above and below.
  EXPECT_NEAR(a->rect().height, 90, 1e-3);  // expanded across the other axis
  // B flexible: it takes the spare width.
  b->GetComponent<engine::LayoutElement>()->SetFlexibleWidth(1);
  Frames(1);
  // 500 less 10 of padding, A's 100 and one gap of 10 leaves 380.
  EXPECT_NEAR(b->rect().width, 500 - 10 - 100 - 10, 1e-3);
}

TEST_F(LayoutTest, GridWithFixedColumnCount) {
  auto* grid = MakeRect(canvas, "Grid", {0, 0}, {400, 400});
  auto* g = grid->gameObject()->AddComponent<engine::GridLayoutGroup>();
  g->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  g->cellSize = {100, 50};
  g->spacing = {10, 20};
  // Only left (4) and top (6) are set, so they show up as the offset of the first cell.
  g->padding = {4, 0, 6, 0};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i)
    cells.push_back(MakeRect(grid->gameObject(), "Cell" + std::to_string(i), {0, 0}, {1, 1}));
  // Runs the layout at once, with no frame needed before the checks.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  // The cells were made 1 x 1; the grid overrides that with its cell size.
  EXPECT_NEAR(cells[0]->rect().width, 100, 1e-3);
  EXPECT_EQ(TopLeft(cells[0]), (Vec2{4, 6}));
  EXPECT_EQ(TopLeft(cells[2]), (Vec2{4 + 220, 6}));
  // A column step is 100 + 10 and a row step 50 + 20. Cell 2 ends the first row at 4 + 220, cell 3
  // opens the second at 6 + 70, and cell 6 the third at 6 + 140.
  EXPECT_EQ(TopLeft(cells[3]), (Vec2{4, 6 + 70}));
  EXPECT_EQ(TopLeft(cells[6]), (Vec2{4, 6 + 140}));
  // Seven cells in three columns need three rows, the last one partly filled: 6 + 150 + 40 = 196.
  EXPECT_NEAR(g->preferredHeight(), 6 + 3 * 50 + 2 * 20, 1e-3);

  // Starting from the upper right mirrors the columns.
  g->startCorner = engine::GridLayoutGroup::Corner::UpperRight;
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  // The first cell takes the third column. Its right edge is at 324, not at the grid's 400: the
  // block of columns stays at the left and only the order within it is reversed.
  EXPECT_EQ(TopLeft(cells[0]), (Vec2{4 + 220, 6}));
}

TEST_F(LayoutTest, ContentSizeFitterFollowsTheGroup) {
  auto* content = MakeRect(canvas, "Content", {0, 0}, {300, 0});
  // With the pivot on the top edge, the content grows downward as its height changes.
  content->SetPivot({0.5f, 1});
  auto* g = content->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  g->childControlHeight = false;
  g->childForceExpandHeight = false;
  g->spacing = 10;
  auto* fit = content->gameObject()->AddComponent<engine::ContentSizeFitter>();
  // The fitter sets the height from the group's preferred height on the same object, replacing the
  // initial 0.
  fit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) MakeRect(content->gameObject(), "Row", {0, 0}, {300, 100});
  Frames(1);
  EXPECT_NEAR(content->rect().height, 4 * 100 + 3 * 10, 1e-3);
  MakeRect(content->gameObject(), "Row", {0, 0}, {300, 100});
  Frames(1);
  // Adding a child is enough to bring the height from 430 to 540; nothing asks for a rebuild
  // explicitly.
  EXPECT_NEAR(content->rect().height, 5 * 100 + 4 * 10, 1e-3);
}

TEST_F(LayoutTest, NestedGroupsRebuildFromTheOuterRoot) {
  auto* outer = MakeRect(canvas, "Outer", {0, 0}, {400, 400});
  auto* og = outer->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  og->childForceExpandHeight = false;
  auto* inner = MakeRect(outer->gameObject(), "Inner", {0, 0}, {0, 0});
  auto* ig = inner->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  ig->childForceExpandWidth = false;
  ig->childForceExpandHeight = false;  // else the inner group asks for the spare height
  auto* leaf = MakeRect(inner->gameObject(), "Leaf", {0, 0}, {0, 0});
  auto* le = leaf->gameObject()->AddComponent<engine::LayoutElement>();
  le->SetPreferredWidth(60);
  le->SetPreferredHeight(70);
  Frames(1);
  EXPECT_NEAR(inner->rect().height, 70, 1e-3);  // the inner group's preferred height
  // The change is made two levels down, yet one frame has to carry it up: the inner group's
  // preferred height changes, and the outer group sets the inner's size from it.
  le->SetPreferredHeight(90);
  Frames(1);
  EXPECT_NEAR(inner->rect().height, 90, 1e-3);
  EXPECT_NEAR(leaf->rect().width, 60, 1e-3);
}

}  // namespace
