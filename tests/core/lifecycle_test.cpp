/*
 * Drives the runtime frame by frame and checks when component hooks run, in what order, and how
 * objects, scenes and systems behave around them. Probe components append to the shared g_log,
 * which the fixture clears before each test, so an expected vector is the exact sequence of calls.
 * Objects made directly wake at once, while scene builders and batches hold waking back until they
 * close. Destruction and ordinary scene switches wait for the end of a frame, so those tests look
 * both before and after calling Frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/core/type_name.h"
#include "tests/support/runtime_fixture.h"

using engine::Component;
using engine::GameObject;

namespace {

// Shared by the probes of every test in this file, so entries would leak from one test to the next
// without the clear in SetUp.
std::vector<std::string> g_log;

class Probe : public Component {
 public:
  // Read at each hook call, so a tag changed after AddComponent affects only later entries; an
  // Awake that ran inside AddComponent has already logged "p".
  std::string tag = "p";
  void Awake() override { g_log.push_back(tag + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
  void Start() override { g_log.push_back(tag + ".Start"); }
  void Update() override { g_log.push_back(tag + ".Update"); }
  void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

// Tags itself in Awake from its object's name, so scene builders can place several.
class NamedProbe : public Probe {
 public:
  void Awake() override {
    // The tag must be set before Probe::Awake, which logs with it.
    tag = name();
    Probe::Awake();
  }
};

class LifecycleTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    g_log.clear();
  }
};

TEST_F(LifecycleTest, ObjectMadeInCodeAwakesAtOnceAndStartsNextFrame) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Probe>();
  // Start is absent here: it waits for the next frame, where it comes just before the first
  // Update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update",
                                             "p.LateUpdate"}));
}

TEST_F(LifecycleTest, SceneLoadRunsEveryAwakeBeforeAnyStart) {
  rt().RegisterScene("Game", [] {
    GameObject::Create("a")->AddComponent<NamedProbe>();
    GameObject::Create("b")->AddComponent<NamedProbe>();
  });
  // While the builder runs, new components only queue. Waking then goes in passes over the whole
  // scene, so a component's OnEnable can rely on every Awake having run.
  ASSERT_TRUE(rt().LoadSceneNow("Game"));
  Frames(1);
  std::vector<std::string> expected{"a.Awake",      "b.Awake",     "a.OnEnable", "b.OnEnable",
                                    "a.Start",      "b.Start",     "a.Update",   "b.Update",
                                    "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(g_log, expected);
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenActivated) {
  auto* parent = GameObject::Create("P");
  // The parent is switched off before the child exists, so the probe is added under an inactive
  // hierarchy and even its Awake is held back.
  parent->SetActive(false);
  auto* child = GameObject::Create("C", parent);
  child->AddComponent<Probe>();
  Frames(2);
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(child->activeInHierarchy());
  // Activating the parent wakes the child inside this call, without waiting for a frame.
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(g_log.back(), "p.OnDisable");
}

TEST_F(LifecycleTest, DestroyReadsAsNoneAtOnceAndRunsHooksAtFrameEnd) {
  auto* go = GameObject::Create("A");
  auto* p = go->AddComponent<Probe>();
  engine::Ref<Probe> ref(p);
  engine::Ref<GameObject> goRef(go);
  Frames(1);
  g_log.clear();
  engine::Destroy(go);
  // A Ref turns empty as soon as its target is marked for destruction, although the object itself
  // lives on until the frame ends. Test the Ref, not the raw pointer, to learn whether an object
  // is still in use.
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_TRUE(g_log.empty());  // hooks wait for the end of the frame
  EXPECT_EQ(p->name(), "A");   // memory still valid in the same call stack
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
  // The count covers the transform too, so zero shows that destroying the object took all its
  // components along.
  EXPECT_EQ(rt().ComponentCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  auto* go = GameObject::Create("A");
  auto* p = go->AddComponent<Probe>();
  engine::Destroy(p);
  // Lookups skip a component from the moment it is marked, before the frame that removes it.
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  Frames(1);
  EXPECT_TRUE(engine::Ref<GameObject>(go));
  EXPECT_EQ(go->components().size(), 1u);  // only the transform
}

TEST_F(LifecycleTest, HierarchyLookupsIncludeInactiveWhenAsked) {
  auto* root = GameObject::Create("Root");
  auto* a = GameObject::Create("A", root);
  auto* b = GameObject::Create("B", a);
  b->AddComponent<Probe>();
  b->SetActive(false);
  EXPECT_EQ(root->Find("A/B"), b);
  EXPECT_EQ(root->Find("A/X"), nullptr);
  EXPECT_EQ(root->FindDeep("B"), b);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(b->Path(), "Root/A/B");
  // The upward search begins at the object itself, so b's own transform is found before that of A
  // or Root.
  EXPECT_EQ(b->GetComponentInParent<engine::Transform>(true), b->transform());
  EXPECT_EQ(GameObject::FindInScenes("Root/A"), a);
  EXPECT_EQ(GameObject::FindInScenes("B"), nullptr);  // inactive objects are not found by name

  auto* c = GameObject::Create("C", root);
  // C joins Root after A and gets index 1. Moving it to the front gives it index 0 and pushes A to
  // 1.
  EXPECT_EQ(c->GetSiblingIndex(), 1);
  c->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
}

TEST_F(LifecycleTest, SceneSwitchKeepsOnlyPersistentObjects) {
  rt().RegisterScene("One", [] {
    GameObject::Create("stays")->AddComponent<NamedProbe>();
    GameObject::Create("goes")->AddComponent<NamedProbe>();
  });
  rt().RegisterScene("Two", [] {});
  rt().LoadSceneNow("One");
  auto* stays = GameObject::FindInScenes("stays");
  // Takes the object out of the reach of scene switches; the same pointer must still be found
  // after "Two" has loaded.
  engine::DontDestroyOnLoad(stays);
  engine::Ref<GameObject> goes(GameObject::FindInScenes("goes"));
  rt().LoadScene("Two");
  EXPECT_TRUE(goes);  // switches at the end of the frame
  Frames(1);
  EXPECT_FALSE(goes);
  EXPECT_EQ(GameObject::FindInScenes("stays"), stays);
  EXPECT_EQ(rt().ActiveScene()->name(), "Two");
}

TEST_F(LifecycleTest, AsyncSceneLoadFinishesOnALaterFrame) {
  rt().RegisterScene("Two", [] { GameObject::Create("x"); });
  auto op = rt().LoadSceneAsync("Two");
  EXPECT_FALSE(op->isDone);
  // Holding activation back parks the load at progress 0.9 with isDone false, however many frames
  // pass. Once allowed, one more frame builds the scene and completes the operation.
  op->allowSceneActivation = false;
  Frames(3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(GameObject::FindInScenes("x"), nullptr);
}

TEST_F(LifecycleTest, MessagesByNameReachRegisteredHandlers) {
  struct Receiver : Component {
    std::string got;
    void Awake() override {
      RegisterMessage("OnAnswer", [this](const std::string& a) { got = a; });
    }
  };
  auto* go = GameObject::Create("Platform");
  auto* r = go->AddComponent<Receiver>();
  // The result tells whether a handler took the message: true for the name registered in Awake,
  // false for a name the object doesn't know.
  EXPECT_TRUE(rt().SendMessageTo("Platform", "OnAnswer", "yes"));
  EXPECT_EQ(r->got, "yes");
  EXPECT_FALSE(rt().SendMessageTo("Platform", "Unknown", ""));
  EXPECT_EQ(go->transform()->TypeNameText(), "Transform");
  EXPECT_EQ(engine::TypeName<engine::GameObject>(), "GameObject");
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  // The thrower is created first, so its Update runs ahead of the probe's; p.Update in the log
  // then proves that the loop went on past the exception.
  GameObject::Create("t")->AddComponent<Thrower>();
  auto* p = GameObject::Create("p")->AddComponent<Probe>();
  (void)p;
  Frames(1);
  EXPECT_TRUE(console->Contains("boom"));
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "p.Update"), g_log.end());
}

TEST_F(LifecycleTest, WorldPlacementFollowsParents) {
  auto* parent = GameObject::Create("P");
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("C", parent);
  child->transform()->SetLocalPosition({1, 1, 0});
  // The parent's scale applies before its position is added: 10 + 1 * 2 = 12 and 0 + 1 * 2 = 2.
  EXPECT_EQ(child->transform()->position(), engine::Vec3(12, 2, 0));
  // With true the world placement is kept, so the local values absorb what the parent gave: the
  // scale of 1 becomes 2 in x and y.
  child->SetParent(nullptr, true);
  EXPECT_EQ(child->transform()->position(), engine::Vec3(12, 2, 0));
  EXPECT_EQ(child->transform()->localScale(), engine::Vec3(2, 2, 1));
  // With false the local numbers stay as they are and the world placement changes instead, to x =
  // 10 + 12 * 2 = 34.
  child->SetParent(parent, false);
  EXPECT_EQ(child->transform()->localPosition(), engine::Vec3(12, 2, 0));
}

// The frame loops visit only components whose class (or a base) has the hook, in creation
// order across classes, and stop for those disabled or inactive.
TEST_F(LifecycleTest, EachHookReachesTheClassesThatHaveItInCreationOrder) {
  struct LateOnly : Component {
    void LateUpdate() override { g_log.push_back("late.LateUpdate"); }
  };
  // Overrides nothing itself; its hooks come from Probe, which checks that inherited hooks are
  // found as well.
  struct Inherited : Probe {};
  struct Fixed : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  GameObject::Create("a")->AddComponent<Probe>()->tag = "a";
  GameObject::Create("b")->AddComponent<LateOnly>();
  auto* c = GameObject::Create("c")->AddComponent<Inherited>();
  c->tag = "c";
  auto* fixed = GameObject::Create("f")->AddComponent<Fixed>();
  Frames(1);
  // The first frame holds the Start calls, and Awake was logged under the default tag, so both are
  // dropped before the order is compared.
  g_log.clear();
  Frames(1, 0.05f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate",
                                             "late.LateUpdate", "c.LateUpdate"}));
  // The count runs over both frames, since steps isn't reset with the log.
  EXPECT_EQ(fixed->steps, 3);  // 0.067 s of game time hold three fixed steps of 0.02 s
  g_log.clear();
  c->SetEnabled(false);
  // Made outside a batch, d wakes here, after c's OnDisable and before the frame. Its Start then
  // precedes all updates of that frame, while its own updates take their place in creation order.
  GameObject::Create("d")->AddComponent<NamedProbe>();
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.OnDisable", "d.Awake", "d.OnEnable", "d.Start",
                                             "a.Update", "d.Update", "a.LateUpdate",
                                             "late.LateUpdate", "d.LateUpdate"}));
}

// A component switched on and off inside a batch wakes once when the batch closes; the next
// batch queues it again.
TEST_F(LifecycleTest, BatchWakesEachComponentOnceAndTheNextBatchAgain) {
  rt().BeginBatch();
  auto* go = GameObject::Create("a");
  go->AddComponent<Probe>()->tag = "a";
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(g_log.empty());
  rt().EndBatch();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  // Outside a batch this runs OnDisable at once; the log is cleared so that only the second batch
  // shows.
  go->SetActive(false);
  g_log.clear();
  rt().BeginBatch();
  go->SetActive(true);
  go->SetActive(false);
  go->SetActive(true);
  rt().EndBatch();
  // Only the final state counts, so no OnDisable appears for the steps in between, and Awake isn't
  // repeated for a component that already woke.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnEnable"}));
}

// An Awake that opens a batch of its own and switches a component still waiting in the outer
// batch off and on: that component still wakes and is enabled once, in the outer batch's turn.
class TogglesOther : public Probe {
 public:
  // Must be set before the outer batch closes, because Awake uses it without a check.
  GameObject* other = nullptr;
  void Awake() override {
    Probe::Awake();
    engine::Runtime::Get().BeginBatch();
    other->SetActive(false);
    other->SetActive(true);
    engine::Runtime::Get().EndBatch();
  }
};

TEST_F(LifecycleTest, ABatchOpenedInAnAwakeLeavesTheOuterBatchItsComponents) {
  rt().BeginBatch();
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  // Inside the batch AddComponent doesn't call Awake yet, which leaves time to set the tag and the
  // other pointer.
  auto* toggles = a->AddComponent<TogglesOther>();
  toggles->tag = "a";
  toggles->other = b;
  b->AddComponent<Probe>()->tag = "b";
  rt().EndBatch();
  // If the inner EndBatch woke b itself, b.OnEnable would come before a.OnEnable.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable"}));
  Frames(1);
  // A component queued twice would show up here as a second Start.
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.Start"), 1);
}

// Systems that a system adds run from the next frame on; one removed before its turn is
// skipped at once.
TEST_F(LifecycleTest, SystemsAddedOrRemovedWhileAPhaseRuns) {
  std::vector<std::string> ran;
  // Both ids are captured by reference: the first callback needs the id of a system that is
  // registered after it. Zero in added means not added yet, so later frames don't add another.
  int second = 0, added = 0;
  const int first = rt().AddSystem(engine::Phase::Draw, [&] {
    ran.push_back("first");
    rt().RemoveSystem(second);
    if (added == 0) added = rt().AddSystem(engine::Phase::Draw, [&] { ran.push_back("added"); });
  });
  second = rt().AddSystem(engine::Phase::Draw, [&] { ran.push_back("second"); });
  Frames(1);
  // The second system is removed before its turn, and the added one has to wait a frame. The next
  // frame therefore appends "first" and "added".
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "added"}));
  // The callbacks refer to locals of this test, so they must not run after it returns.
  rt().RemoveSystem(first);
  rt().RemoveSystem(added);
  Frames(1);
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  auto* go = GameObject::Create("A");
  go->AddComponent<Probe>();
  go->SetActive(false);
  EXPECT_EQ(rt().FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(rt().FindObjectOfType<Probe>(true), nullptr);
}

}  // namespace
