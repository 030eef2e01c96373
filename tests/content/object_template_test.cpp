/*
 * Parses JSON templates into object trees and checks what each instance holds: fields, references
 * by path, placement and the moment Awake runs. The tests share a fixture that resets the runtime
 * and registers Counter, whose listed fields cover the kinds of value a template can set.
 * Malformed structure makes parsing return null, while a wrong value inside a sound structure
 * falls back to a default and the object is still built. Later tests load templates, materials and
 * controllers from a packaged folder by path, and rebuild part of a live tree from its template.
 */
#include "engine/content/object_template.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/content/anim_registration.h"
#include "engine/content/register_ui.h"
#include "engine/content/resources.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/data/files.h"
#include "engine/world/assets.h"
#include "engine/world/particle_system.h"
#include "tests/support/content_server.h"

namespace {

// Takes fields from a template and also records what it saw at Awake, so a test can tell whether
// the values were in place before the hook ran.
class Counter : public engine::Component {
 public:
  int32_t Count = 0;
  float Scale = 1;
  // Not zero, so a vector that was cleared or half read cannot pass for one left untouched.
  engine::Vec3 Offset{7, 7, 7};
  std::string Label;
  std::vector<int32_t> Steps;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Counter> other;
  int awakeCount = 0;
  bool sawTargetInAwake = false;
  // The names given here are the keys looked up under "fields" in the JSON. awakeCount and
  // sawTargetInAwake are not listed, so a template cannot set them.
  template <class V>
  void Fields(V& v) {
    v("Count", Count);
    v("Scale", Scale);
    v("Offset", Offset);
    v("Label", Label);
    v("Steps", Steps);
    v("target", target);
    v("other", other);
  }

 protected:
  // Notes whether the reference was already set at this moment; looking at target afterwards could
  // not tell the order.
  void Awake() override {
    ++awakeCount;
    sawTargetInAwake = static_cast<bool>(target);
  }
};

// References are paths from the template's root: "Body/Icon" names an object, and "Body:Counter"
// names the Counter on the object Body. Body is inactive, so its own Counter must not awake, and
// "Unknown" matches no listed field and must do no harm.
constexpr const char* kPanel = R"({
  "name": "Panel", "position": [1, 2, 0],
  "components": [{"type": "Counter", "fields": {"Count": 3, "Label": "hi", "Steps": [1, 2],
                  "target": "Body/Icon", "other": "Body:Counter", "Unknown": 5}}],
  "children": [{"name": "Body", "active": false,
                "components": [{"type": "Counter", "fields": {"Count": 9}}],
                "children": [{"name": "Icon"}]}]})";

class ObjectTemplateTest : public ::testing::Test {
 protected:
  // Tests share one runtime, so each starts by resetting it. Counter has to be registered before a
  // template naming it is instantiated, or the component would be skipped as unknown.
  void SetUp() override {
    engine::Console::SetStderrEnabled(false);
    engine::Runtime::Get().Reset();
    engine::ComponentRegistry::Register<Counter>("Counter");
  }
  // Being a member, it is already capturing when SetUp runs, so messages from the whole test can
  // be searched.
  engine::ConsoleCapture console;
};

TEST_F(ObjectTemplateTest, FieldsAndReferencesByPathAreSetBeforeAwake) {
  auto source = engine::ObjectTemplate::Parse("Panel", kPanel);
  ASSERT_NE(source, nullptr);
  engine::GameObject* copy = source->Instantiate(true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Panel");
  auto* counter = copy->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Count, 3);
  EXPECT_EQ(counter->Label, "hi");
  EXPECT_EQ(counter->Steps, (std::vector<int32_t>{1, 2}));
  // The path is resolved within the new copy, so the reference equals what a search from the
  // copy's own root finds.
  EXPECT_EQ(counter->target.Get(), copy->Find("Body/Icon"));
  ASSERT_NE(counter->other.Get(), nullptr);
  EXPECT_EQ(counter->other->Count, 9);
  EXPECT_EQ(counter->awakeCount, 1);
  EXPECT_TRUE(counter->sawTargetInAwake);
  EXPECT_EQ(counter->other->awakeCount, 0);  // its object is inactive
  EXPECT_FALSE(copy->Find("Body")->activeSelf());
}

TEST_F(ObjectTemplateTest, InactiveCopiesAndPlacementUnderAParent) {
  auto source = engine::ObjectTemplate::Parse("Panel", kPanel);
  auto* parent = engine::GameObject::Create("Canvas");
  parent->transform()->SetLocalPosition({10, 0, 0});
  // Local placement: the template's x of 1 is kept under a parent at x = 10, which gives 11 in the
  // world.
  engine::GameObject* local = source->Instantiate(false, parent, false);
  EXPECT_FALSE(local->activeSelf());
  EXPECT_EQ(local->GetComponent<Counter>()->awakeCount, 0);
  EXPECT_EQ(local->parent(), parent);
  EXPECT_FLOAT_EQ(local->transform()->localPosition().x, 1);
  EXPECT_FLOAT_EQ(local->transform()->position().x, 11);
  // World placement: x = 1 now holds in the world, so the local x has to be -9 under the same
  // parent.
  engine::GameObject* world = source->Instantiate(true, parent, true);
  EXPECT_FLOAT_EQ(world->transform()->position().x, 1);
  // Activation alone triggers the Awake that the inactive copy had been holding back.
  local->SetActive(true);
  EXPECT_EQ(local->GetComponent<Counter>()->awakeCount, 1);
}

TEST_F(ObjectTemplateTest, BadTemplatesAreRefused) {
  // In turn: no text at all, a root that is not an object, children that are no array, a child
  // that is no object, and components that are no array.
  for (const char* text :
       {"", "[]", "{\"children\": 3}", "{\"children\": [1]}", "{\"components\": {}}"}) {
    EXPECT_EQ(engine::ObjectTemplate::Parse("x", text), nullptr) << text;
  }
  std::string deep = "{}";
  // Each pass wraps the text in one more object, ending with 101 nested levels. Parsing must
  // refuse such depth with null; the test does not pin where the limit lies.
  for (int i = 0; i < 100; ++i) deep = "{\"children\": [" + deep + "]}";
  EXPECT_EQ(engine::ObjectTemplate::Parse("deep", deep), nullptr);
  // A type nobody registered is no parse error: it comes up at instantiation, which reports it and
  // still returns the object.
  auto unknown = engine::ObjectTemplate::Parse("u", R"({"components": [{"type": "Nope"}]})");
  ASSERT_NE(unknown, nullptr);
  EXPECT_NE(unknown->Instantiate(true), nullptr);
  EXPECT_TRUE(console.ContainsSubstring("unknown component Nope"));
}

// Content of the wrong kind falls back instead of throwing or reaching an undefined cast.
TEST_F(ObjectTemplateTest, MembersOfTheWrongKindFallBack) {
  // The root's name falls back to the one given to Parse. 1e300 fits neither an int32_t nor a
  // float, and one bad entry spoils the whole Offset. Steps is handled entry by entry instead: 2.9
  // is cut to 2, -1e20 and "z" become 0, and the 7 after them is still read.
  auto source = engine::ObjectTemplate::Parse("Named", R"({"name": 5,
      "components": [{"type": "Counter", "fields": {"Count": 1e300, "Scale": 1e300,
                      "Offset": [1, "x", 3], "Label": 4, "Steps": [1, 2.9, -1e20, "z", 7]}}],
      "children": [{"name": {"a": 1}}, {"name": ["b"], "active": 1}]})");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->name, "Named");
  EXPECT_TRUE(console.ContainsSubstring("Template Named: 3 objects whose name is not text"));
  engine::GameObject* copy = source->Instantiate(true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Named");
  // Checked first because a child is fetched by index next. A child has no name from Parse to fall
  // back on, so it is called "GameObject".
  ASSERT_EQ(copy->transform()->childCount(), 2u);
  EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->name(), "GameObject");
  auto* counter = copy->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Count, 0);
  EXPECT_EQ(counter->Scale, 1);
  EXPECT_EQ(counter->Offset, engine::Vec3(7, 7, 7));
  EXPECT_EQ(counter->Label, "");
  // Entries that do not fit keep the element's default; a float is cut to its whole part.
  EXPECT_EQ(counter->Steps, (std::vector<int32_t>{1, 2, 0, 0, 7}));

  // The counterpart at the edge of the range: the smallest int32_t must be taken, not refused as
  // too large. 0.25 and 2.5 are exact in binary, so plain equality works.
  auto fits = engine::ObjectTemplate::Parse("Fits", R"({"components": [{"type": "Counter",
      "fields": {"Count": -2147483648, "Scale": 0.25, "Offset": [1, 2.5, -3]}}]})");
  auto* edge = fits->Instantiate(true)->GetComponent<Counter>();
  // Written as a subtraction because 2147483648 does not fit in an int, so the literal with a
  // minus sign would have a wider type.
  EXPECT_EQ(edge->Count, -2147483647 - 1);
  EXPECT_EQ(edge->Scale, 0.25f);
  EXPECT_EQ(edge->Offset, engine::Vec3(1, 2.5f, -3));
}

TEST_F(ObjectTemplateTest, BuiltInResourcesByPath) {
  test_support::ScratchFolder packaged;
  packaged.Write("Resources/UI/LoadingPanel.prefab", kPanel);
  packaged.Write("Resources/Data/LevelData.csv", "*,1");
  engine::Files::SetPackagedFolder(packaged.path());
  // Paths are relative to Resources and leave out the file extension.
  auto panel = engine::Resources::Load<engine::ObjectTemplate>("UI/LoadingPanel");
  ASSERT_NE(panel, nullptr);
  // The name comes from the JSON, not from the file, which is called LoadingPanel.
  EXPECT_EQ(panel->name, "Panel");
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Data/LevelData")->text(), "*,1");
  EXPECT_FALSE(engine::Resources::Load("UI/Missing"));
  // This path would lead back to a file that exists, so the empty result shows that stepping out
  // of the folder is refused, not that nothing was found.
  EXPECT_FALSE(engine::Resources::Load("../Resources/UI/LoadingPanel"));
  EXPECT_FALSE(engine::Resources::Load("/etc/passwd"));
}

// Holds the transform of another object.
class Spinner : public engine::Component {
 public:
  engine::Ref<engine::Transform> turned;
  template <class V>
  void Fields(V& v) {
    v("turned", turned);
  }
};

TEST_F(ObjectTemplateTest, ATransformReferenceNamesTheLiveInterfaceTransform) {
  engine::RegisterUiComponents();
  engine::ComponentRegistry::Register<Spinner>("Spinner");
  // Icon's RectTransform takes the place of its plain transform. A reference resolved before that
  // would name a transform the object no longer uses, so resolving has to wait until the
  // components are in place.
  auto tpl = engine::ObjectTemplate::Parse("Panel", R"({"name": "Panel",
      "components": [{"type": "Spinner", "fields": {"turned": "Icon"}}],
      "children": [{"name": "Icon", "components": [{"type": "RectTransform"}]}]})");
  ASSERT_NE(tpl, nullptr);
  engine::GameObject* go = tpl->Instantiate(true);
  auto* spinner = go->GetComponent<Spinner>();
  ASSERT_TRUE(spinner->turned);
  EXPECT_EQ(spinner->turned.Get(), go->Find("Icon")->transform());
}

TEST_F(ObjectTemplateTest, CopiesOfAPartRebuildItWithReferencesInsideAndOutside) {
  // Paths count from the template's root even on a nested object: Item names its own icon as
  // "Pool/Item/Icon", and ":Counter" with nothing before the colon means the Counter on the root.
  auto tpl = engine::ObjectTemplate::Parse("Effects", R"({"name": "Effects",
      "components": [{"type": "Counter", "fields": {"Count": 1}}],
      "children": [{"name": "Pool", "children": [
        {"name": "Item", "position": [5, 6, 0], "active": false,
         "components": [{"type": "Counter", "fields": {"Count": 7, "target": "Pool/Item/Icon",
                                                       "other": ":Counter"}}],
         "children": [{"name": "Icon"}]}]}]})");
  ASSERT_NE(tpl, nullptr);
  engine::GameObject* effects = tpl->Instantiate(true);
  engine::GameObject* item = effects->Find("Pool/Item");
  ASSERT_NE(item, nullptr);
  item->transform()->SetLocalPosition({50, 60, 0});  // live changes are not copied
  // Rebuilds Item from the template's data, not from the live object, so the copy stands at (5, 6,
  // 0) and not at (50, 60, 0).
  engine::GameObject* copy = engine::ObjectTemplate::Copy(item, effects->Find("Pool"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Item");
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform()->parent(), effects->Find("Pool")->transform());
  EXPECT_EQ(copy->transform()->localPosition(), engine::Vec3(5, 6, 0));
  auto* counter = copy->GetComponent<Counter>();
  ASSERT_NE(counter, nullptr);
  // Seven is Item's own value; the root's Counter holds 1, so the two cannot be confused.
  EXPECT_EQ(counter->Count, 7);
  EXPECT_EQ(counter->target.Get(), copy->Find("Icon"));               // its own icon
  EXPECT_EQ(counter->other.Get(), effects->GetComponent<Counter>());  // the shared one
  // A copy of a copy is as good; an object no template made is refused.
  EXPECT_NE(engine::ObjectTemplate::Copy(copy, nullptr), nullptr);
  // An object created by hand has no template data to rebuild from, so the result is null and the
  // console names the object.
  EXPECT_EQ(engine::ObjectTemplate::Copy(engine::GameObject::Create("loose"), nullptr), nullptr);
  EXPECT_TRUE(console.ContainsSubstring("\"loose\" was not made from a template"));
}

TEST_F(ObjectTemplateTest, MaterialsAndControllersAmongTheBuiltInResources) {
  test_support::ScratchFolder packaged;
  packaged.Write("Resources/Materials/ImageGray.mat",
                 R"({"shader": "UI/Gray", "floats": {"_Gray": 1},
                     "colors": {"_Tint": [1, 0.5, 0]}, "vectors": {"_ClipRect": [0, 1, 2, 3]}})");
  // Text where a number belongs. Unlike a component field, a bad value here makes the whole
  // material fail to load.
  packaged.Write("Resources/Materials/Broken.mat", R"({"floats": {"_Gray": "much"}})");
  packaged.Write("Resources/Anims/Blink.controller",
                 R"({"clips": [{"name": "Blink", "length": 0.5}],
                     "states": [{"name": "Blink", "clip": "Blink"}]})");
  // The controller and the material are given as resource paths in ordinary field values, so
  // instantiating the lamp has to turn them into loaded assets.
  packaged.Write("Resources/UI/Lamp.prefab", R"({"name": "Lamp", "components": [
      {"type": "Animator", "fields": {"controller": "Anims/Blink"}},
      {"type": "ParticleSystem", "fields": {"material": "Materials/ImageGray",
                                            "rendererEnabled": false}}]})");
  engine::Files::SetPackagedFolder(packaged.path());
  engine::RegisterAnimComponents();

  auto gray = engine::Resources::Load<engine::Material>("Materials/ImageGray");
  ASSERT_NE(gray, nullptr);
  EXPECT_EQ(gray->shaderName, "UI/Gray");
  EXPECT_EQ(gray->GetFloat("_Gray"), 1);
  // The file gives three numbers for the tint, and the missing alpha becomes 1.
  EXPECT_EQ(gray->GetColor("_Tint"), engine::Color(1, 0.5f, 0, 1));
  EXPECT_EQ(gray->GetVector("_ClipRect"), (engine::Vec4{0, 1, 2, 3}));
  // Found by templates under its path, once loaded.
  EXPECT_EQ(engine::Assets::Materials().Find("Materials/ImageGray"), gray);
  EXPECT_FALSE(engine::Resources::Load("Materials/Broken"));
  EXPECT_TRUE(console.ContainsSubstring("bad value for _Gray"));

  // A template names a controller and a material by path, loaded on first use.
  engine::Runtime::Get().Reset();
  engine::RegisterAnimComponents();
  // Nothing in this test has loaded Anims/Blink so far, so the controller found below can only
  // have come through the template.
  auto lamp = engine::Resources::Load<engine::ObjectTemplate>("UI/Lamp");
  ASSERT_NE(lamp, nullptr);
  engine::GameObject* go = lamp->Instantiate(true);
  ASSERT_NE(go, nullptr);
  auto* animator = go->GetComponent<engine::Animator>();
  ASSERT_TRUE(animator->runtimeAnimatorController());
  // No frame has run, so the animator must already be in its only state right after instantiation.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Blink");
  auto* ps = go->GetComponent<engine::ParticleSystem>();
  ASSERT_TRUE(ps->material);
  EXPECT_EQ(ps->material->GetFloat("_Gray"), 1);
  EXPECT_FALSE(ps->rendererEnabled);
}

}  // namespace

// Holds a colour in both forms the interface uses.
class Tint : public engine::Component {
 public:
  // Starting values that none of the readable cases produce, so a field left alone differs from
  // one that was read.
  engine::Color tint{0.5f, 0.5f, 0.5f, 0.5f};
  engine::Color32 vertex{1, 2, 3, 4};
  // Both fields receive the same colour in each case: one stores parts from 0 to 1, the other
  // bytes from 0 to 255.
  template <class V>
  void Fields(V& v) {
    v("tint", tint);
    v("vertex", vertex);
  }
};

TEST_F(ObjectTemplateTest, ColoursReadAsNumbersOrAsHashTexts) {
  engine::ComponentRegistry::Register<Tint>("Tint");
  // Must match the initial values in Tint, since a text that cannot be read leaves the field as it
  // was.
  const engine::Color kept{0.5f, 0.5f, 0.5f, 0.5f};
  const engine::Color32 keptVertex{1, 2, 3, 4};
  struct Case {
    // Includes its own quotes or brackets, so it can be set into the template text as it is.
    const char* value;  // JSON
    bool reads;
    engine::Color32 expected;  // both fields, when it reads
  };
  // Six digits give an opaque colour, and eight carry alpha in the last pair, as 0x66 does. Upper
  // and lower case read alike. The array is scaled by 255, so 0.2, 0.4 and 0.6 become 51, 102 and
  // 153.
  const Case cases[] = {
      {R"("#5FC86A")", true, {0x5F, 0xC8, 0x6A, 255}},
      {R"("#5fc86a")", true, {0x5F, 0xC8, 0x6A, 255}},
      {R"("#FFFFFF66")", true, {255, 255, 255, 0x66}},
      {R"("#e8504aCC")", true, {0xE8, 0x50, 0x4A, 0xCC}},
      {R"([0.2, 0.4, 0.6])", true, {51, 102, 153, 255}},
      {R"("#5FC86")", false, {}},     // five digits
      {R"("#5FC86A0")", false, {}},   // seven
      {R"("#5FC86A001")", false, {}}, // nine
      {R"("5FC86A")", false, {}},     // no hash
      {R"("#5FC86G")", false, {}},    // not a digit
      {R"("#")", false, {}},
      {R"("")", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Errors are counted per case, so those of the case before must not linger.
    console.Clear();
    // A hash text serves both fields unchanged, but an array does not: the byte colour needs [51,
    // 102, 153] where the other takes [0.2, 0.4, 0.6].
    const std::string text = std::string(R"({"name": "Bar", "children": [{"name": "Fill",
        "components": [{"type": "Tint", "fields": {"tint": )") + c.value + R"(, "vertex": )" +
                             (std::string(c.value)[0] == '[' ? "[51, 102, 153]" : c.value) +
                             "}}]}]}";
    auto tpl = engine::ObjectTemplate::Parse("Bar", text);
    ASSERT_NE(tpl, nullptr);
    auto* tint = tpl->Instantiate(true)->Find("Fill")->GetComponent<Tint>();
    ASSERT_NE(tint, nullptr);
    if (c.reads) {
      // Converting to bytes lets one expected value serve both fields and avoids comparing floats:
      // 0x5F becomes 95/255 and comes back as 95.
      EXPECT_EQ(engine::Color32::FromColor(tint->tint), c.expected);
      EXPECT_EQ(tint->vertex, c.expected);
      EXPECT_TRUE(console.Lines(engine::LogChannel::Error).empty());
    } else {
      EXPECT_EQ(tint->tint, kept);
      EXPECT_EQ(tint->vertex, keptVertex);
      // Each bad field is reported once, with the template and the object it sits on.
      const auto errors = console.Lines(engine::LogChannel::Error);
      // One error for tint and one for vertex. It is asserted because the first entry is read
      // next.
      ASSERT_EQ(errors.size(), 2u);
      EXPECT_NE(errors[0].find("Template Bar:"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find("on \"Fill\""), std::string::npos) << errors[0];
    }
  }
}
