// Copies of live objects: the tree, its active flags and placement, the components' listed
// fields, references moved over to the copied tree.

#include "engine/core/instantiate.h"

#include <gtest/gtest.h>

#include "engine/content/object_template.h"
#include "engine/content/world_registration.h"
#include "engine/core/transform.h"
#include "engine/world/sprite_renderer.h"
#include "tests/support/runtime_fixture.h"

namespace {

using namespace engine;

struct Holder : Component {
  Ref<GameObject> inside;
  Ref<Transform> insideTransform;
  Ref<GameObject> outside;
  std::vector<Ref<SpriteRenderer>> pictures;
  int32_t count = 0;
  int32_t unlisted = 0;  // working state: a copy starts fresh
  int awakes = 0;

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

struct Unregistered : Component {};

class InstantiateTest : public testing_support::RuntimeTest {
 protected:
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
  auto* holder = original->AddComponent<Holder>();
  holder->inside = pic;
  holder->insideTransform = pic->transform();
  holder->outside = elsewhere;
  holder->pictures = {renderer};
  holder->count = 42;
  holder->unlisted = 9;
  original->SetActive(false);  // templates sit inactive

  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({100, 0, 0});
  GameObject* copy = Cloning::Instantiate(*original, parent, false);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->name(), "template");
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_FALSE(copy->activeSelf());  // a copy of an inactive template stays inactive
  EXPECT_EQ(copy->transform()->localPosition(), (Vec3{1, 2, 3}));  // local values kept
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
  EXPECT_EQ(copyHolder->unlisted, 0);
  EXPECT_EQ(copyHolder->inside.Get(), copyPic);  // moved to the copy
  EXPECT_EQ(copyHolder->insideTransform.Get(), copyPic->transform());
  EXPECT_EQ(copyHolder->outside.Get(), elsewhere);  // outside the tree: kept
  ASSERT_EQ(copyHolder->pictures.size(), 1u);
  EXPECT_EQ(copyHolder->pictures[0].Get(), copyRenderer);
  EXPECT_EQ(holder->inside.Get(), pic);  // the original is untouched

  // Hooks wait for the copy to be shown, as for any inactive object.
  EXPECT_EQ(copyHolder->awakes, 0);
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
  GameObject* copy = Cloning::Instantiate(*original, parent, true);
  EXPECT_EQ(copy->transform()->position(), (Vec3{5, 6, 0}));
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
  EXPECT_NE(copy->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_TRUE(console->ContainsSubstring("Unregistered cannot be copied"));
}

}  // namespace
