#include "engine/content/object_template.h"

#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/console.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/data/files.h"
#include "tests/support/content_server.h"

namespace {

class Counter : public engine::Component {
 public:
  int32_t Count = 0;
  std::string Label;
  std::vector<int32_t> Steps;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Counter> other;
  int awakeCount = 0;
  bool sawTargetInAwake = false;
  template <class V>
  void Fields(V& v) {
    v("Count", Count);
    v("Label", Label);
    v("Steps", Steps);
    v("target", target);
    v("other", other);
  }

 protected:
  void Awake() override {
    ++awakeCount;
    sawTargetInAwake = static_cast<bool>(target);
  }
};

constexpr const char* kPanel = R"({
  "name": "Panel", "position": [1, 2, 0],
  "components": [{"type": "Counter", "fields": {"Count": 3, "Label": "hi", "Steps": [1, 2],
                  "target": "Body/Icon", "other": "Body:Counter", "Unknown": 5}}],
  "children": [{"name": "Body", "active": false,
                "components": [{"type": "Counter", "fields": {"Count": 9}}],
                "children": [{"name": "Icon"}]}]})";

class ObjectTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Console::SetStderrEnabled(false);
    engine::Runtime::Get().Reset();
    engine::ComponentRegistry::Register<Counter>("Counter");
  }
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
  engine::GameObject* local = source->Instantiate(false, parent, false);
  EXPECT_FALSE(local->activeSelf());
  EXPECT_EQ(local->GetComponent<Counter>()->awakeCount, 0);
  EXPECT_EQ(local->parent(), parent);
  EXPECT_FLOAT_EQ(local->transform()->localPosition().x, 1);
  EXPECT_FLOAT_EQ(local->transform()->position().x, 11);
  engine::GameObject* world = source->Instantiate(true, parent, true);
  EXPECT_FLOAT_EQ(world->transform()->position().x, 1);
  local->SetActive(true);
  EXPECT_EQ(local->GetComponent<Counter>()->awakeCount, 1);
}

TEST_F(ObjectTemplateTest, BadTemplatesAreRefused) {
  for (const char* text :
       {"", "[]", "{\"children\": 3}", "{\"children\": [1]}", "{\"components\": {}}"}) {
    EXPECT_EQ(engine::ObjectTemplate::Parse("x", text), nullptr) << text;
  }
  std::string deep = "{}";
  for (int i = 0; i < 100; ++i) deep = "{\"children\": [" + deep + "]}";
  EXPECT_EQ(engine::ObjectTemplate::Parse("deep", deep), nullptr);
  auto unknown = engine::ObjectTemplate::Parse("u", R"({"components": [{"type": "Nope"}]})");
  ASSERT_NE(unknown, nullptr);
  EXPECT_NE(unknown->Instantiate(true), nullptr);
  EXPECT_TRUE(console.ContainsSubstring("unknown component Nope"));
}

TEST_F(ObjectTemplateTest, BuiltInResourcesByPath) {
  test_support::ScratchFolder packaged;
  packaged.Write("Resources/UI/LoadingPanel.prefab", kPanel);
  packaged.Write("Resources/Data/LevelData.csv", "*,1");
  engine::Files::SetPackagedFolder(packaged.path());
  auto panel = engine::Resources::Load<engine::ObjectTemplate>("UI/LoadingPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->name, "Panel");
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Data/LevelData")->text(), "*,1");
  EXPECT_FALSE(engine::Resources::Load("UI/Missing"));
  EXPECT_FALSE(engine::Resources::Load("../Resources/UI/LoadingPanel"));
  EXPECT_FALSE(engine::Resources::Load("/etc/passwd"));
}

}  // namespace
