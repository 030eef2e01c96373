// Copies of live objects: the tree, its active flags and placement, the components' listed
// fields, references moved over to the copied tree; interface objects with their rectangles,
// texts and the layout they sit in.

#include "engine/core/instantiate.h"

#include <gtest/gtest.h>

#include "engine/content/object_template.h"
#include "engine/content/register_ui.h"
#include "engine/content/text_registration.h"
#include "engine/content/world_registration.h"
#include "engine/core/transform.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/sprite_renderer.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

// Holds a reference of each sort a copy has to settle: an object, a transform and a listed
// component inside the copied tree, and an object outside it. The tests fill it on the original
// and then compare where the copy's references lead.
struct Holder : Component {
  Ref<GameObject> inside;
  Ref<Transform> insideTransform;
  Ref<GameObject> outside;
  std::vector<Ref<SpriteRenderer>> pictures;
  int32_t count = 0;
  int32_t unlisted = 0;  // working state: a copy starts fresh
  // Not passed to Fields either, so a copy counts its own Awake calls from zero.
  int awakes = 0;

  // Names each member that copying carries over. A member left out here keeps its initializer in
  // the copy, so a new field that should survive a copy needs its own line.
  template <class V>
  void Fields(V& v) {
    v("inside", inside);
    v("insideTransform", insideTransform);
    v("outside", outside);
    v("pictures", pictures);
    v("count", count);
  }

 protected:
  void Awake() override { ++awakes; }
};

// Left out of the registrations in SetUp on purpose: it stands for a component type that copying
// cannot rebuild.
struct Unregistered : Component {};

class InstantiateTest : public testing_support::RuntimeTest {
 protected:
  // Registration has to come before any copy is made. A type the registry does not know is dropped
  // from the copy with a console message, and Holder would then be missing from it.
  void SetUp() override {
    RuntimeTest::SetUp();
    RegisterWorldComponents();
    ComponentRegistry::Register<Holder>("Holder");
  }
};

TEST_F(InstantiateTest, ACopyTakesTheTreeItsFieldsAndItsOwnReferences) {
  GameObject* elsewhere = GameObject::Create("elsewhere");
  GameObject* original = GameObject::Create("template");
  original->transform()->SetLocalPosition({1, 2, 3});
  GameObject* pic = GameObject::Create("pic", original);
  pic->transform()->SetLocalEulerAngles({0, 0, 30});
  pic->SetLayer(4);
  auto* renderer = pic->AddComponent<SpriteRenderer>();
  renderer->sortingOrder = 7;
  renderer->color = {1, 0, 0, 1};
  GameObject* hidden = GameObject::Create("hidden", original);
  hidden->SetActive(false);
  // Added once the children exist, so that its references can point at them.
  auto* holder = original->AddComponent<Holder>();
  holder->inside = pic;
  holder->insideTransform = pic->transform();
  holder->outside = elsewhere;
  holder->pictures = {renderer};
  holder->count = 42;
  holder->unlisted = 9;
  original->SetActive(false);  // templates sit inactive

  GameObject* parent = GameObject::Create("parent");
  // Away from the origin so that kept local values and kept world values would differ: with local
  // (1, 2, 3) kept, the copy stands at x = 101 in the world.
  parent->transform()->SetPosition({100, 0, 0});
  // The last argument is false here, which keeps the local placement; the next test passes true to
  // keep the world placement.
  GameObject* copy = Cloning::Instantiate(*original, parent, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name(), "template");
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_FALSE(copy->activeSelf());  // a copy of an inactive template stays inactive
  EXPECT_EQ(copy->transform()->localPosition(), (Vec3{1, 2, 3}));  // local values kept
  // Asserted, not just expected, because the lines below index the children. They keep their
  // order: "pic" is 0 and "hidden" is 1.
  ASSERT_EQ(copy->childCount(), 2u);
  GameObject* copyPic = copy->GetChild(0);
  EXPECT_EQ(copyPic->layer(), 4);
  EXPECT_FALSE(copy->GetChild(1)->activeSelf());
  auto* copyRenderer = copyPic->GetComponent<SpriteRenderer>();
  ASSERT_NE(copyRenderer, nullptr);
  EXPECT_EQ(copyRenderer->sortingOrder, 7);
  EXPECT_EQ(copyRenderer->color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(copyPic->transform()->localEulerAngles().z, 30, 1e-4);

  auto* copyHolder = copy->GetComponent<Holder>();
  ASSERT_NE(copyHolder, nullptr);
  EXPECT_EQ(copyHolder->count, 42);
  // The original holds 9 here, so a zero proves the member was not carried over.
  EXPECT_EQ(copyHolder->unlisted, 0);
  EXPECT_EQ(copyHolder->inside.Get(), copyPic);  // moved to the copy
  EXPECT_EQ(copyHolder->insideTransform.Get(), copyPic->transform());
  EXPECT_EQ(copyHolder->outside.Get(), elsewhere);  // outside the tree: kept
  ASSERT_EQ(copyHolder->pictures.size(), 1u);
  // A reference inside a vector is moved over like a single one: it names the renderer on the
  // copied "pic", not the one on the original.
  EXPECT_EQ(copyHolder->pictures[0].Get(), copyRenderer);
  EXPECT_EQ(holder->inside.Get(), pic);  // the original is untouched

  // Hooks wait for the copy to be shown, as for any inactive object.
  EXPECT_EQ(copyHolder->awakes, 0);
  // Showing the copy runs its Awake exactly once; the zero before it proves that copying alone had
  // not run it.
  copy->SetActive(true);
  EXPECT_EQ(copyHolder->awakes, 1);
}

TEST_F(InstantiateTest, WorldPlacementCanStayAndUncopyableComponentsAreLeftOut) {
  GameObject* original = GameObject::Create("source");
  original->transform()->SetPosition({5, 6, 0});
  original->AddComponent<Unregistered>();
  original->AddComponent<SpriteRenderer>();
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({1, 1, 0});
  // With world placement kept, the local position has to absorb the parent's offset: (5, 6, 0)
  // under a parent at (1, 1, 0) becomes (4, 5, 0) locally.
  GameObject* copy = Cloning::Instantiate(*original, parent, true);
  EXPECT_EQ(copy->transform()->position(), (Vec3{5, 6, 0}));
  EXPECT_TRUE(copy->activeSelf());
  // A component that cannot be copied does not fail the whole copy: it is skipped and reported,
  // and the renderer added after it still arrives.
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
  EXPECT_NE(copy->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_TRUE(console->ContainsSubstring("Unregistered cannot be copied"));
}

// A row of an interface list: stretched across the top of its parent, with a title inside.
class InterfaceCopyTest : public InstantiateTest {
 protected:
  // Row needs RectTransform and Text, so both sets are registered on top of the world components;
  // without them the copies would lose those parts.
  void SetUp() override {
    InstantiateTest::SetUp();
    RegisterUiComponents();
    RegisterTextComponents();
  }
  // Gives null when the object still has a plain transform, which is how the tests notice a copy
  // that lost its rectangle.
  static RectTransform* RectOf(GameObject* g) {
    return dynamic_cast<RectTransform*>(g->transform());
  }
  // Makes a root object of fixed size, so the rectangles of the rows under it can be worked out by
  // hand.
  static GameObject* Panel(const char* name, Vec2 size) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<RectTransform>()->SetSizeDelta(size);
    return g;
  }
  static GameObject* Row(GameObject* parent) {
    GameObject* row = GameObject::Create("row", parent);
    // The anchors span the parent's full width at its top edge, so the size delta of -20 is taken
    // off that width: 380 under a 400 wide list. The height is the plain 50, and with the pivot on
    // the top edge an offset of -10 puts that edge 10 below the parent's.
    auto* r = row->AddComponent<RectTransform>();
    r->SetAnchorMin({0, 1});
    r->SetAnchorMax({1, 1});
    r->SetPivot({0.5f, 1});
    r->SetSizeDelta({-20, 50});
    r->SetAnchoredPosition({0, -10});
    GameObject* title = GameObject::Create("title", row);
    // Both anchors and the pivot sit at the left middle, so the title's left edge is 15 from the
    // row's left edge whatever the row's width.
    auto* t = title->AddComponent<RectTransform>();
    t->SetAnchorMin({0, 0.5f});
    t->SetAnchorMax({0, 0.5f});
    t->SetPivot({0, 0.5f});
    t->SetSizeDelta({120, 40});
    t->SetAnchoredPosition({15, 0});
    auto* text = title->AddComponent<Text>();
    text->SetText("Level 3");
    text->SetFontSize(30);
    return row;
  }
};

TEST_F(InterfaceCopyTest, ACopyKeepsItsRectTransformAndItsText) {
  GameObject* list = Panel("list", {400, 300});
  GameObject* row = Row(list);
  GameObject* copy = Cloning::Instantiate(*row, list, false);
  ASSERT_NE(copy, nullptr);
  RectTransform* r = RectOf(copy);
  ASSERT_NE(r, nullptr) << "the copy lost its rect transform";
  EXPECT_EQ(r->anchorMin(), (Vec2{0, 1}));
  EXPECT_EQ(r->anchorMax(), (Vec2{1, 1}));
  EXPECT_EQ(r->pivot(), (Vec2{0.5f, 1}));
  EXPECT_EQ(r->sizeDelta(), (Vec2{-20, 50}));
  EXPECT_EQ(r->anchoredPosition(), (Vec2{0, -10}));
  EXPECT_EQ(r->rect(), RectOf(row)->rect());
  // Original and copy share one parent and the same anchors, so they cover the same area; no
  // layout group moves them apart here.
  EXPECT_EQ(r->WorldRect(), RectOf(row)->WorldRect());
  GameObject* title = copy->transform()->Find("title")->gameObject();
  ASSERT_NE(RectOf(title), nullptr);
  EXPECT_EQ(RectOf(title)->WorldRect(),
            RectOf(row->transform()->Find("title")->gameObject())->WorldRect());
  auto* text = title->GetComponent<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "Level 3");
  EXPECT_EQ(text->fontSize(), 30);
  // Guards against a component being dropped quietly: neither the rectangle nor the text may have
  // been reported as uncopyable.
  EXPECT_FALSE(console->ContainsSubstring("cannot be copied"));
}

TEST_F(InterfaceCopyTest, ACopyUnderAWiderParentStretchesAndItsChildrenFollow) {
  GameObject* list = Panel("list", {400, 300});
  // Twice as wide as the original's parent, so a width stored as a number instead of derived from
  // the anchors would show up as 380.
  GameObject* wide = Panel("wide", {800, 300});
  GameObject* row = Row(list);
  GameObject* copy = Cloning::Instantiate(*row, wide, false);
  RectTransform* r = RectOf(copy);
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->rect().width, 780);  // the new parent's width less 20
  EXPECT_FLOAT_EQ(r->rect().height, 50);
  // The title keeps its place from the row's left edge.
  RectTransform* title = RectOf(copy->transform()->Find("title")->gameObject());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->anchoredPosition(), (Vec2{15, 0}));
  EXPECT_FLOAT_EQ(title->WorldRect().xMin(), r->WorldRect().xMin() + 15);
}

TEST_F(InterfaceCopyTest, ACopyInALayoutGroupIsLaidOutAfterTheOriginal) {
  GameObject* list = Panel("list", {400, 300});
  auto* column = list->AddComponent<VerticalLayoutGroup>();
  column->spacing = 10;
  // The group must leave heights alone: with control or expansion on, the rows need not stay at 50
  // within the 300 high list.
  column->childControlHeight = column->childForceExpandHeight = false;
  GameObject* row = Row(list);
  // Lets the group place the original before it is copied, so the copy starts from a row that has
  // already been laid out.
  Frames(1);
  GameObject* copy = Cloning::Instantiate(*row, list, false);
  ASSERT_NE(RectOf(copy), nullptr);
  // The copy joins the column only when the layout runs again, so its position is read after
  // another frame.
  Frames(1);
  // World y grows upwards, so the next row's top edge is the previous row's bottom edge less the
  // spacing of 10.
  EXPECT_FLOAT_EQ(RectOf(copy)->WorldRect().yMax(), RectOf(row)->WorldRect().yMin() - 10);
  EXPECT_FLOAT_EQ(RectOf(copy)->rect().height, 50);
}

}  // namespace
