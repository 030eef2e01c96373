// The canvas pass rebuilds only what was marked: every change that moves or resizes something
// must still show at the next frame when it comes after frames in which nothing changed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "tests/ui/ui_fixture.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace {

// A column of five boxes (sizes left to the boxes, scale counted) inside a row, as a list
// page nests its rows.
struct Page {
  RectTransform* row = nullptr;
  RectTransform* list = nullptr;
  engine::VerticalLayoutGroup* group = nullptr;
  std::vector<engine::Ref<RectTransform>> boxes;  // a destroyed box reads as none
};

struct ChangeCase {
  const char* name;
  std::function<void(Page&)> change;
  std::function<void(Page&)> before = nullptr;  // then idle frames, then the change
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class CanvasPassTest : public testing_support::UiTest,
                       public ::testing::WithParamInterface<ChangeCase> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    page.row = MakeRect(canvas, "Row", {0, 0}, {800, 1200});
    auto* outer = page.row->gameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    outer->childControlWidth = false;
    outer->childForceExpandWidth = false;
    page.list = MakeRect(page.row->gameObject(), "List", {0, 0}, {400, 1000});
    page.group = page.list->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    page.group->childControlHeight = false;
    page.group->childForceExpandHeight = false;
    page.group->childScaleHeight = true;
    page.group->spacing = 4;
    for (int i = 0; i < 5; ++i)
      page.boxes.push_back(
          MakeRect(page.list->gameObject(), "Box" + std::to_string(i), {0, 0}, {100, 50}));
    Frames(3);
  }

  // Where every box sits and how big it is.
  std::vector<engine::Rect> Placement() const {
    std::vector<engine::Rect> out;
    for (RectTransform* b : page.boxes) {
      if (!b) continue;
      auto c = b->GetWorldCorners();
      out.push_back(engine::Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y));
    }
    auto c = page.list->GetWorldCorners();
    out.push_back(engine::Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y));
    return out;
  }

  GameObject* canvas = nullptr;
  Page page;
};

TEST_P(CanvasPassTest, AChangeAfterIdleFramesShowsAtTheNextFrame) {
  if (GetParam().before) {
    GetParam().before(page);
    Frames(3);
  }
  const auto before = Placement();
  GetParam().change(page);
  Frames(1);
  const auto shown = Placement();
  EXPECT_NE(shown, before) << "the change should move something";
  // A full rebuild now finds nothing left to do: the pass already laid out everything.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(page.row);
  EXPECT_EQ(Placement(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasPassTest,
    ::testing::Values(
        ChangeCase{"ChildResized",
                   [](Page& p) {
                     p.boxes[1]->SetSizeDelta({100, 90});
                   }},
        ChangeCase{"ChildScaled",
                   [](Page& p) {
                     p.boxes[1]->SetLocalScale({1, 2, 1});
                   }},
        ChangeCase{"ChildHidden", [](Page& p) { p.boxes[2]->gameObject()->SetActive(false); }},
        ChangeCase{"ChildShownAgain", [](Page& p) { p.boxes[2]->gameObject()->SetActive(true); },
                   [](Page& p) { p.boxes[2]->gameObject()->SetActive(false); }},
        ChangeCase{"ChildDestroyed", [](Page& p) { engine::Destroy(p.boxes[0]->gameObject()); }},
        ChangeCase{"ChildAdded",
                   [](Page& p) {
                     auto* go = GameObject::Create("Late", p.list->gameObject());
                     go->AddComponent<RectTransform>()->SetSizeDelta({100, 30});
                     go->transform()->SetAsFirstSibling();
                   }},
        ChangeCase{"ChildMovedToAnotherParent",
                   [](Page& p) { p.boxes[3]->SetParent(p.row, false); }},
        ChangeCase{"SiblingOrder", [](Page& p) { p.boxes[4]->SetAsFirstSibling(); }},
        ChangeCase{"SpacingField", [](Page& p) { p.group->spacing = 20; }},
        ChangeCase{"PaddingField", [](Page& p) { p.group->padding.top = 33; }},
        ChangeCase{"ElementAdded",
                   [](Page& p) {
                     // Controlled heights: the element's preferred height decides.
                     p.group->childControlHeight = true;
                     p.boxes[1]->gameObject()->AddComponent<engine::LayoutElement>()->SetMinHeight(
                         120);
                   }},
        ChangeCase{"ListResized",
                   [](Page& p) {
                     p.list->SetSizeDelta({500, 1000});
                   }},
        ChangeCase{"ListFitsItsBoxes",
                   [](Page& p) {
                     auto* fit = p.list->gameObject()->AddComponent<engine::ContentSizeFitter>();
                     fit->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
                   }},
        ChangeCase{"NestedListChildResized",
                   [](Page& p) {
                     // Controlled width in the outer row: the list's own size does not show,
                     // its box's does through the list's preferred width.
                     auto* outer =
                         p.row->gameObject()->GetComponent<engine::HorizontalLayoutGroup>();
                     outer->childControlWidth = true;
                     p.group->childControlWidth = false;
                     p.boxes[0]->SetSizeDelta({300, 50});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasPassTest, IdleFramesLayOutNothingAndALaterChangeStillShows) {
  // Nothing is marked while nothing changes, frame after frame.
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    EXPECT_EQ(engine::LayoutRebuilder::MarkedCount(), 0u);
  }
  // A tween-like size change every frame shows every frame.
  for (int i = 1; i <= 3; ++i) {
    page.boxes[0]->SetSizeDelta({100, 50.0f + 10 * i});
    Frames(1);
    EXPECT_NEAR(page.boxes[1]->rect().height, 50, 1e-3);
    EXPECT_NEAR(page.boxes[0]->rect().height, 50 + 10 * i, 1e-3);
    const float gap = page.boxes[0]->GetWorldCorners()[0].y - page.boxes[1]->GetWorldCorners()[1].y;
    EXPECT_NEAR(gap, 4, 1e-3);
  }
}

TEST_F(CanvasPassTest, ColourAndScreenChangesAfterIdleFrames) {
  auto* box = MakeBox(canvas, "Box", {0, 0}, {100, 100})->GetComponent<engine::RawImage>();
  Frames(3);
  box->SetColor({1, 0, 0, 1});
  Frames(1);
  ASSERT_FALSE(box->mesh().vertices.empty());
  EXPECT_EQ(box->mesh().vertices[0].color, engine::Color32::FromColor({1, 0, 0, 1}));
  // The root canvas follows a new screen size at the next frame.
  SetScreen(1080, 2400);
  Frames(1);
  EXPECT_NEAR(canvas->GetComponent<RectTransform>()->rect().height, 2400, 1e-3);
}

}  // namespace
