/*
 * Checks five singleton base classes through small component and plain types, on the runtime that
 * the fixture supplies. The component tests create game objects, attach the type under test and
 * compare the results of Instance() with the pointers they hold. Destruction is split in two:
 * Instance() ignores a destroyed component at once, while its destruction hook runs in the next
 * frame, so Frames(1) stands before checks that need the settled state. The closing tests quit or
 * reset the runtime and check which instances and static values survive.
 */
#include "foundation/singleton.h"

#include <gtest/gtest.h>

#include "foundation/game_define.h"
#include "foundation/game_setting_data.h"
#include "foundation/pv_log.h"
#include "foundation/time_util.h"
#include "tests/support/runtime_fixture.h"

namespace game {
namespace {

class SceneThing : public SingletonScene<SceneThing> {};
// The first live instance keeps its place; a later one destroys its own object.
class Music : public SingletonDontDestoryScene<Music> {};
class Service : public SingletonDontDestory<Service> {};
class LazyService : public SingletonLazyScene<LazyService> {};
// Reaches its own accessor while it is being made.
class SelfAsking : public SingletonDontDestory<SelfAsking> {
 public:
  SelfAsking* seenInAwake = nullptr;

 protected:
  // Runs before the outer Instance() call has returned, so a base that registered the component
  // after AddComponent() came back would make a second one here.
  void Awake() override { seenInAwake = Instance(); }
};
class Plain : public Singleton<Plain> {
 public:
  int inits = 0;

 protected:
  // Counts instead of setting a flag, so that a repeated initialisation shows as 2.
  void Init() override { ++inits; }
};

class SingletonTest : public testing_support::RuntimeTest {};

TEST_F(SingletonTest, SceneSingletonNewestWinsAndExistsStaysTrue) {
  auto* firstObject = engine::GameObject::Create("a");
  auto* first = firstObject->AddComponent<SceneThing>();
  EXPECT_EQ(SceneThing::Instance(), first);
  auto* second = engine::GameObject::Create("b")->AddComponent<SceneThing>();
  EXPECT_EQ(SceneThing::Instance(), second);
  EXPECT_FALSE(engine::Ref<SceneThing>(first));
  Frames(1);  // the first one's destruction hook runs now
  EXPECT_TRUE(SceneThing::Exists());
  // The hook of the replaced component has run by now and must leave the registration alone, since
  // it belongs to the second one.
  EXPECT_EQ(SceneThing::Instance(), second);
  EXPECT_TRUE(engine::Ref<engine::GameObject>(firstObject));  // only the component went

  engine::Destroy(second);
  // Instance() reads null before the frame runs; Exists() is checked after it, once the hook has
  // cleared the registration.
  EXPECT_EQ(SceneThing::Instance(), nullptr);
  Frames(1);
  EXPECT_FALSE(SceneThing::Exists());
}

TEST_F(SingletonTest, KeptSceneSingletonFirstWinsAcrossTheSwitch) {
  // The builder runs during the load, so the second copy appears while the first is still alive.
  rt().RegisterScene("S", [] { engine::GameObject::Create("m2")->AddComponent<Music>(); });
  auto* first = engine::GameObject::Create("m1")->AddComponent<Music>();
  EXPECT_TRUE(first->IsInit());
  rt().LoadSceneNow("S");
  Frames(1);
  EXPECT_EQ(Music::Instance(), first);
  EXPECT_EQ(engine::GameObject::FindInScenes("m2"), nullptr);  // the copy destroyed itself
  EXPECT_NE(engine::GameObject::FindInScenes("m1"), nullptr);
}

TEST_F(SingletonTest, MadeOnFirstUseAdoptsAnExistingOneOrMakesANamedObject) {
  auto* placed = engine::GameObject::Create("placed")->AddComponent<Service>();
  EXPECT_EQ(Service::Instance(), placed);
  EXPECT_EQ(rt().FindObjectsOfType<Service>().size(), 1u);
  // The kept kind ends up in the persistent scene, whereas the lazy kind below stays in the active
  // one.
  EXPECT_EQ(placed->gameObject()->scene(), rt().PersistentScene());

  auto* lazy = LazyService::Instance();
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->gameObject()->name(), "LazyService");
  EXPECT_EQ(LazyService::Instance(), lazy);
  EXPECT_EQ(lazy->gameObject()->scene(), rt().ActiveScene());

  // Once destroyed, the next access makes a fresh one at once.
  engine::Destroy(placed->gameObject());
  Service* remade = Service::Instance();
  ASSERT_NE(remade, nullptr);
  EXPECT_NE(remade, placed);
  EXPECT_EQ(remade->gameObject()->name(), "Service");
  Frames(1);
  // The frame ran the hook of the old component, which must not unregister its replacement.
  EXPECT_EQ(Service::Instance(), remade);
  EXPECT_EQ(rt().FindObjectsOfType<Service>(true).size(), 1u);
}

TEST_F(SingletonTest, AccessFromTheCreationHookFindsTheOneBeingMade) {
  SelfAsking* made = SelfAsking::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->seenInAwake, made);
  EXPECT_EQ(rt().FindObjectsOfType<SelfAsking>(true).size(), 1u);
  EXPECT_EQ(SelfAsking::Instance(), made);
}

TEST_F(SingletonTest, AfterQuitNothingNewIsMadeButAHeldOneIsKept) {
  auto* held = Service::Instance();
  rt().Quit();
  // Quitting stops creation, not access to an instance that is still alive.
  EXPECT_EQ(Service::Instance(), held);
  engine::Destroy(held->gameObject());
  Frames(1);
  EXPECT_EQ(Service::Instance(), nullptr);
  EXPECT_TRUE(rt().FindObjectsOfType<Service>(true).empty());
}

TEST_F(SingletonTest, PlainSingletonInitRunsOnce) {
  Plain::Instance();
  EXPECT_EQ(Plain::Instance()->inits, 1);
}

TEST_F(SingletonTest, AnEngineResetForgetsEveryRegistryAsAFreshStartWould) {
  // The 5 marks the old instance: had it survived the reset, the count below would read 5, or 6
  // after another Init().
  Plain::Instance()->inits = 5;
  engine::GameObject::Create("a")->AddComponent<SceneThing>();
  engine::GameObject::Create("m")->AddComponent<Music>();
  Service* before = Service::Instance();
  ASSERT_NE(before, nullptr);
  rt().Quit();  // made-on-first-use bases make nothing new while quitting
  rt().Reset();

  EXPECT_EQ(Plain::Instance()->inits, 1);  // a new one, initialised once
  EXPECT_EQ(SceneThing::Instance(), nullptr);
  EXPECT_FALSE(SceneThing::Exists());
  EXPECT_FALSE(Music::Exists());
  auto* music = engine::GameObject::Create("m2")->AddComponent<Music>();
  EXPECT_EQ(Music::Instance(), music);  // the first one after the reset wins
  // Getting an object here also shows that the reset ended the quitting state, in which this call
  // would return null.
  Service* after = Service::Instance();
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->gameObject()->name(), "Service");
}

TEST_F(SingletonTest, StaticGameStateStartsOverAfterAnEngineReset) {
  // These values differ from the starting ones, so the checks after the reset cannot pass by
  // chance.
  PVLog::SetLogLevel(PVLog::Level::DEBUG);
  GameSettingData::IsLocalTest = true;
  GameSettingData::curCalVersion = 300;
  GameDefine::BannerHeight = 150;
  TimeUtil::UpdateTimeZone(8);
  rt().Reset();
  EXPECT_EQ(PVLog::LogLevel(), PVLog::Level::ERROR);
  EXPECT_FALSE(GameSettingData::IsLocalTest);
  EXPECT_EQ(GameSettingData::curCalVersion, -1);
  EXPECT_EQ(GameDefine::BannerHeight, 0);
  EXPECT_EQ(TimeUtil::time_zone, 0);
}

}  // namespace
}  // namespace game
