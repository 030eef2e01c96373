/*
 * Checks the bundle manager from the packed files on disk to the objects handed to callers. A test
 * writes asset files and a manifest, packs them into a packaged folder, lets a manager read the
 * index, and then steps the runtime until the callbacks have come. Loading takes several frames,
 * goes through a limited number of slots and brings in dependencies first. Loaded bundles live on
 * while an owner object or another bundle refers to them, and a timer sweeps the rest, so frame
 * counts here are also amounts of game time.
 */
#include "content/bundles/asset_bundle_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/bundles/hash_util.h"
#include "content/bundles/object_pool.h"
#include "engine/content/object_template.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/data/files.h"
#include "tests/support/content_server.h"
#include "tools/packer.h"

namespace {

namespace fs = std::filesystem;
using game::AssetBundleInfo;
using game::AssetBundleManager;

// `work` holds the sources and the packaged output, and `data` is the writable folder that
// receives copies. Keeping them apart lets a test see which file was copied or remove one side.
class AssetBundleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Console::SetStderrEnabled(false);
    engine::Runtime::Get().Reset();
    engine::Files::SetDataFolder(data.path());
    engine::Files::SetPackagedFolder(work / "packaged");
  }
  // Runs before the members are destroyed, so the runtime is reset while both folders still exist.
  void TearDown() override { engine::Runtime::Get().Reset(); }

  // Packs assets/ (with this manifest) into the packaged folder.
  void Pack(const std::string& manifest) {
    work.Write("assets/bundles.json", manifest);
    tools::PackOptions options;
    options.assetsDir = (work / "assets").string();
    options.packagedDir = (work / "packaged").string();
    std::string error;
    // A failed assertion here leaves only this helper. The test that called it goes on.
    ASSERT_TRUE(tools::PackContent(options, &packed, &error)) << error;
  }

  void Step(int frames = 1) {
    // A frame is 0.1 s, so 50 steps make one 5 s sweep interval.
    for (int i = 0; i < frames; ++i) engine::Runtime::Get().Step(0.1f);
  }

  bool StepUntil(const std::function<bool()>& done, int maxFrames = 500) {
    // The condition is tested before each step, so nothing is stepped if it already holds. The
    // limit of 500 frames is 50 s of game time and turns a load that hangs into a failure.
    for (int i = 0; i < maxFrames && !done(); ++i) Step();
    return done();
  }

  AssetBundleManager* MakeManager(int32_t slots = 100) {
    auto* object = engine::GameObject::Create("ResourcesManager");
    manager = object->AddComponent<AssetBundleManager>();
    bool done = false;
    // The result is stored and not checked here, because some tests look at how Init ended. Only
    // the arrival of the callback is required.
    manager->Init([&](bool ok) { done = true, initOk = ok; }, slots);
    EXPECT_TRUE(StepUntil([&] { return done; }));
    return manager;
  }

  std::shared_ptr<AssetBundleInfo> LoadNow(const std::string& name) {
    // Kept apart from `result`, since a failed load also answers, with null. Without it, "failed"
    // and "not answered yet" would look the same.
    bool done = false;
    std::shared_ptr<AssetBundleInfo> result;
    manager->Load(name, [&](std::shared_ptr<AssetBundleInfo> info) {
      done = true;
      result = std::move(info);
    });
    EXPECT_TRUE(StepUntil([&] { return done; })) << name;
    return result;
  }

  test_support::ScratchFolder work;
  test_support::ScratchFolder data;
  tools::PackResult packed;
  AssetBundleManager* manager = nullptr;
  bool initOk = false;
  engine::ConsoleCapture console;
};

// The forest bundle needs the common one. The index stores full names made from the path in lower
// case with dots, such as "assets.res.maps.forest.forest.txt.ab", and also the short file name, so
// a bundle can be asked for either way.
constexpr const char* kTwoBundles = R"({"bundles": [
    {"asset": "Res/Common/common.txt"},
    {"asset": "Res/Maps/Forest/forest.txt", "deps": ["Res/Common/common.txt"]}]})";

TEST_F(AssetBundleManagerTest, InitReadsThePackagedIndexAndKeepsALocalCopy) {
  work.Write("assets/Res/Common/common.txt", "c");
  work.Write("assets/Res/Maps/Forest/forest.txt", "f");
  Pack(kTwoBundles);
  MakeManager();
  EXPECT_TRUE(initOk);
  ASSERT_NE(manager->depInfoReader(), nullptr);
  EXPECT_EQ(manager->depInfoReader()->Count(), 2u);
  // The packaged index has been copied into the data folder. The second part of the test removes
  // both copies.
  EXPECT_TRUE(fs::exists(data / "UpdateInfo/updatefilesbin.txt.ab"));
  EXPECT_TRUE(console.ContainsSubstring("save dep file:"));

  // Neither a local nor a packaged copy: the callback hears false and the index stays.
  fs::remove(data / "UpdateInfo/updatefilesbin.txt.ab");
  fs::remove(work / "packaged/UpdateInfo/updatefilesbin.txt.ab");
  bool done = false, ok = true;
  // A second Init on a manager that already has an index. Its failure must not cost the manager
  // the records it holds.
  manager->Init([&](bool r) { done = true, ok = r; }, 100);
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_FALSE(ok);
  EXPECT_TRUE(console.ContainsSubstring("updatefilesbin.txt.ab not exist!"));
  EXPECT_EQ(manager->depInfoReader()->Count(), 2u);
}

TEST_F(AssetBundleManagerTest, DependenciesLoadFirstAndTheBundleIsCopiedToTheDataFolder) {
  work.Write("assets/Res/Common/common.txt", "c");
  work.Write("assets/Res/Maps/Forest/forest.txt", "f");
  Pack(kTwoBundles);
  MakeManager();
  std::vector<std::string> order;
  std::shared_ptr<AssetBundleInfo> forest, forest2;
  manager->Load("Res/Common/common.txt", [&](auto) { order.push_back("common-direct"); });
  manager->Load("forest.txt", [&](auto info) {
    order.push_back("forest");
    forest = info;
  });
  // The same bundle in other letter case, asked for while the first request is still open. Both
  // callbacks must receive one info.
  manager->Load("FOREST.txt", [&](auto info) { forest2 = info; });
  Step();  // never in the frame of the request
  EXPECT_EQ(forest, nullptr);
  ASSERT_TRUE(StepUntil([&] { return forest != nullptr && forest2 != nullptr; }));
  EXPECT_EQ(forest, forest2);
  EXPECT_EQ(order, (std::vector<std::string>{"common-direct", "forest"}));
  auto common = manager->LoadedInfo("assets.res.common.common.txt.ab");
  ASSERT_NE(common, nullptr);
  // The one reference comes from the forest bundle. Asking for a bundle directly, as the first
  // request did, adds none.
  EXPECT_EQ(common->refCount, 1);
  // The link is kept both ways: the dependency lists its dependents by name, and the dependent
  // holds the dependency's info.
  EXPECT_EQ(common->depChildren, std::vector<std::string>{"assets.res.maps.forest.forest.txt.ab"});
  ASSERT_EQ(forest->deps.size(), 1u);
  EXPECT_EQ(forest->deps[0], common);
  EXPECT_EQ(forest->mainObject().As<engine::TextAsset>()->text(), "f");
  EXPECT_TRUE(fs::exists(data / "AssetBundles" / packed.records[1].folderPathName));
  EXPECT_FALSE(manager->isCurrentLoading());
  // Every slot taken for the loads has been given back.
  EXPECT_EQ(manager->requestRemain(), 100);

  // A finished bundle asked again: the same info, at the next frame's step.
  std::shared_ptr<AssetBundleInfo> later;
  manager->Load("forest.txt", [&](auto info) { later = info; });
  EXPECT_EQ(later, nullptr);
  Step();
  EXPECT_EQ(later, forest);

  // One bundle, whatever name it is asked by: one loader.
  auto byPath = manager->CreateLoader("assets.res.maps.forest.forest.txt.ab", "");
  auto byShort = manager->CreateLoader("forest.txt.ab", "forest.txt");
  EXPECT_EQ(byPath, byShort);
}

TEST_F(AssetBundleManagerTest, RetainedBundlesStayAndUnusedOnesAreSweptWithTheirDependencies) {
  work.Write("assets/Res/Common/common.txt", "c");
  work.Write("assets/Res/Maps/Forest/forest.txt", "f");
  Pack(kTwoBundles);
  MakeManager();
  auto forest = LoadNow("forest.txt");
  ASSERT_NE(forest, nullptr);
  // An owner is a game object, and a bundle stays loaded for as long as one of its owners lives.
  auto* owner = engine::GameObject::Create("MapRoot");
  forest->Retain(owner);
  forest->Retain(owner);  // once per owner
  EXPECT_EQ(forest->references.size(), 1u);
  EXPECT_THROW(forest->Retain(nullptr), game::BundleUserError);
  try {
    forest->Retain(nullptr);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Please set the user!");
  }

  // Spans two sweep ticks. The common bundle has no owner, but the forest bundle still refers to
  // it, so both stay.
  Step(120);  // 12 s: held by the owner
  EXPECT_EQ(manager->LoadedCount(), 2u);
  engine::Destroy(owner);
  // An owner is refused right after Destroy, before another frame has run.
  EXPECT_THROW(forest->Retain(owner), game::BundleUserError);
  // Both go, because once the forest bundle is disposed nothing refers to the common one.
  Step(60);  // the next 5 s tick
  EXPECT_EQ(manager->LoadedCount(), 0u);
  EXPECT_TRUE(forest->isDisposed());
  forest->Release(owner);  // a logged no-op on a disposed info

  // Loading again opens the cached copy afresh.
  auto again = LoadNow("forest.txt");
  ASSERT_NE(again, nullptr);
  // A disposed info is not revived; the new load makes its own.
  EXPECT_NE(again, forest);
}

TEST_F(AssetBundleManagerTest, SweepUnloadsAtMostTwentyPerTick) {
  std::string manifest = R"({"bundles": [)";
  for (int i = 0; i < 30; ++i) {
    work.Write("assets/Res/Many/b" + std::to_string(i) + ".txt", std::to_string(i));
    // Gives {"asset": "Res/Many/b0.txt"} for the first entry and a leading comma for each later
    // one.
    manifest +=
        std::string(i ? "," : "") + R"({"asset": "Res/Many/b)" + std::to_string(i) + R"(.txt"})";
  }
  Pack(manifest + "]}");
  MakeManager();
  int done = 0;
  for (int i = 0; i < 30; ++i)
    manager->Load("b" + std::to_string(i) + ".txt", [&](auto) { ++done; });
  ASSERT_TRUE(StepUntil([&] { return done == 30; }));
  EXPECT_EQ(manager->LoadedCount(), 30u);
  manager->UnloadUnusedBundle(true);  // too young
  EXPECT_EQ(manager->LoadedCount(), 30u);
  // The tick at 5 s passes in these frames as well but finds the bundles too young. Had it swept
  // too, the two ticks would have left none of the thirty.
  Step(100);  // the tick at 10 s: twenty of them
  EXPECT_EQ(manager->LoadedCount(), 10u);
  Step(50);  // the next tick: the rest
  EXPECT_EQ(manager->LoadedCount(), 0u);
}

TEST_F(AssetBundleManagerTest, SlotsCapBundlesOpenedAtOnce) {
  std::string manifest = R"({"bundles": [)";
  for (int i = 0; i < 5; ++i) {
    work.Write("assets/Res/S/s" + std::to_string(i) + ".txt", "s");
    manifest +=
        std::string(i ? "," : "") + R"({"asset": "Res/S/s)" + std::to_string(i) + R"(.txt"})";
  }
  Pack(manifest + "]}");
  MakeManager(3);
  int done = 0;
  // Held so that the test can look at each loader's `tookSlot` on every frame.
  std::vector<std::shared_ptr<game::AssetBundleLoader>> loaders;
  for (int i = 0; i < 5; ++i) {
    loaders.push_back(manager->Load("s" + std::to_string(i) + ".txt", [&](auto) { ++done; }));
  }
  manager->Load("nothing.txt", [&](auto info) {
    EXPECT_EQ(info, nullptr);
    ++done;
  });
  int most = 0;
  // The condition doubles as a probe: StepUntil calls it once a frame, so the number of open slots
  // is sampled for the whole run. Six answers are awaited, five bundles and one miss.
  ASSERT_TRUE(StepUntil([&] {
    int opening = 0;
    for (auto& l : loaders) opening += l->tookSlot ? 1 : 0;
    most = std::max(most, opening);
    EXPECT_GE(manager->requestRemain(), 0);
    return done == 6;
  }));
  // Equal to the cap, not just below it: loads must really run side by side as far as the slots
  // allow.
  EXPECT_EQ(most, 3);
  EXPECT_EQ(manager->requestRemain(), 3);  // a miss gives back no slot it never took
  EXPECT_TRUE(console.ContainsSubstring("abFileName can't find info:nothing.txt.ab"));
}

TEST_F(AssetBundleManagerTest, ACycleLoadsNothingAndNeverHangs) {
  work.Write("assets/Res/A/a.txt", "a");
  work.Write("assets/Res/B/b.txt", "b");
  work.Write("assets/Res/P/p.txt", "p");
  Pack(R"({"bundles": [{"asset": "Res/A/a.txt", "deps": ["Res/B/b.txt"]},
                       {"asset": "Res/B/b.txt", "deps": ["Res/A/a.txt"]},
                       {"asset": "Res/P/p.txt", "deps": ["Res/A/a.txt"]}]})");
  MakeManager();
  bool done = false;
  // Starts as a real object, so the null checked below can only have come from the callback.
  std::shared_ptr<AssetBundleInfo> a = std::make_shared<AssetBundleInfo>();
  manager->Load("a.txt", [&](auto info) { done = true, a = info; });
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_EQ(a, nullptr);
  EXPECT_TRUE(
      console.ContainsSubstring("Bundle dependency cycle: assets.res.a.a.txt.ab -> "
                                "assets.res.b.b.txt.ab -> assets.res.a.a.txt.ab"));
  // A parent of the cycle still opens, without it.
  auto p = LoadNow("p.txt");
  ASSERT_NE(p, nullptr);
  // The failed dependency is left out of the list, not kept as a null entry.
  EXPECT_TRUE(p->deps.empty());
  EXPECT_FALSE(manager->isCurrentLoading());
}

TEST_F(AssetBundleManagerTest, RootBundlesCloseOnceTheMainObjectIsTakenAndTemplatesInstantiate) {
  work.Write("assets/Res/Levels/Level1/level1.prefab",
             R"({"name": "Level1", "children": [{"name": "Items", "active": false}]})");
  work.Write("assets/Res/Levels/Level1/layout.json", "[]");
  Pack(R"({"bundles": [{"asset": "Res/Levels/Level1", "short": "level1", "main": "level1.prefab",
                        "type": "Root"}]})");
  MakeManager();
  auto level = LoadNow("level1");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->mainObject().Is<engine::ObjectTemplate>());
  // With the type "Root" the archive is closed once the main object has been taken out. That
  // object stays usable, while anything else in the archive, such as layout.json, can no longer be
  // loaded.
  EXPECT_EQ(level->bundle, nullptr);  // closed right after
  EXPECT_EQ(level->LoadSubAsset("level1.prefab"), nullptr);
  EXPECT_EQ(level->LoadAsset<engine::TextAsset>(nullptr, "layout.json"), nullptr);
  // The argument sets whether the copy starts active. The child keeps the state given in its own
  // template.
  engine::GameObject* copy = level->Instantiate(false);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Level1");
  EXPECT_FALSE(copy->activeSelf());
  ASSERT_NE(copy->Find("Items"), nullptr);
  EXPECT_FALSE(copy->Find("Items")->activeSelf());
  // Instantiating adds the copy as an owner, so the info is kept for as long as the copy lives.
  EXPECT_EQ(level->references.size(), 1u);
}

TEST_F(AssetBundleManagerTest, AHostileDependencyFileCannotTouchFilesOutsideTheBundleFolder) {
  // The index names bundles whose paths climb out of AssetBundles/.
  data.Write("profile.sqlite", "player data");
  // The index is written directly from records, without the packer, to give it names the packer
  // would not have made from real assets.
  std::vector<tools::PackedRecord> records;
  for (const std::string& fullName : {std::string("../profile.sqlite"), std::string("/tmp/x.ab"),
                                      std::string("..\\profile.sqlite")}) {
    tools::PackedRecord r;
    r.assetPath = "Assets/x";
    r.fullName = fullName;
    r.shortName = "evil" + std::to_string(records.size());
    records.push_back(r);
  }
  // Here the full name is ordinary and the asset path is the one that climbs, so each field has to
  // be checked for itself.
  tools::PackedRecord climb;
  climb.assetPath = "Assets/../../../../../../../tmp/owned";
  climb.fullName = "assets.res.maps.x.evil.ab";
  climb.shortName = "evil";
  records.push_back(climb);
  const auto bytes = tools::WriteDepBinary(records);
  std::string error;
  ASSERT_TRUE(tools::WriteZip((work / "packaged/UpdateInfo/updatefilesbin.txt.ab").string(),
                              {{"updatefilesbin.txt", bytes}}, &error));
  MakeManager();
  EXPECT_TRUE(initOk);
  // All four records are dropped while the index is read. An index with no usable record still
  // counts as a successful Init.
  EXPECT_EQ(manager->depInfoReader()->Count(), 0u);
  for (const char* name : {"evil0", "evil1", "evil2", "evil", "../profile.sqlite"}) {
    EXPECT_EQ(LoadNow(name), nullptr) << name;
  }
  EXPECT_EQ(engine::Files::ReadText(data / "profile.sqlite"), "player data");
  // Lists the files below the data folder, so a file written under an unexpected name would show
  // up too.
  std::vector<std::string> written;
  for (const auto& e : fs::recursive_directory_iterator(data.path())) {
    if (e.is_regular_file())
      written.push_back(fs::relative(e.path(), data.path()).generic_string());
  }
  EXPECT_EQ(written,
            (std::vector<std::string>{"UpdateInfo/updatefilesbin.txt.ab", "profile.sqlite"}))
      << written.size();
}

TEST_F(AssetBundleManagerTest, PoolsRefuseADoubleRelease) {
  // There is one pool for each element type, shared by the whole process, so the test compares
  // counts and does not expect a fixed number.
  auto& pool = game::ListPool<std::string>::Pool();
  auto list = game::ListPool<std::string>::Get();
  list->push_back("x");
  game::ListPool<std::string>::Release(list);
  // Release empties the list, so the next user does not find old contents.
  EXPECT_TRUE(list->empty());
  const int inactive = pool.countInactive();
  // If the second release were accepted, the pool would hold the list twice and two later calls to
  // Get could share it.
  game::ListPool<std::string>::Release(list);
  EXPECT_EQ(pool.countInactive(), inactive);
  EXPECT_TRUE(console.Contains(
      "Internal error. Trying to destroy object that is already released to pool."));
  EXPECT_EQ(game::ListPool<std::string>::Get(), list);
}

TEST_F(AssetBundleManagerTest, ClearDisposesLoadedBundlesAndForgetsFinishedLoaders) {
  work.Write("assets/Res/Common/common.txt", "c");
  work.Write("assets/Res/Maps/Forest/forest.txt", "f");
  Pack(kTwoBundles);
  MakeManager();
  auto forest = LoadNow("forest.txt");
  ASSERT_NE(forest, nullptr);
  // Held past Clear(), so the loader made afterwards cannot have the same address and the
  // comparison is sound.
  auto loader = manager->CreateLoader("forest.txt.ab", "forest.txt");
  manager->Clear();
  EXPECT_EQ(manager->LoadedCount(), 0u);
  EXPECT_TRUE(forest->isDisposed());
  EXPECT_NE(manager->CreateLoader("forest.txt.ab", "forest.txt"), loader);
  // Works without another Init, so Clear() keeps the index and drops only what was loaded.
  auto again = LoadNow("forest.txt");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->mainObject().As<engine::TextAsset>()->text(), "f");
}

TEST_F(AssetBundleManagerTest, InstanceIsTheNewestLiveManagerAndHashedKeysFindTheirInfo) {
  work.Write("assets/Res/Common/common.txt", "c");
  work.Write("assets/Res/Maps/Forest/forest.txt", "f");
  Pack(kTwoBundles);
  MakeManager();
  EXPECT_EQ(AssetBundleManager::Instance(), manager);

  // Loaded bundles go by their full names, so a key finds only an info named by its hash.
  ASSERT_NE(LoadNow("forest.txt"), nullptr);
  EXPECT_EQ(manager->GetBundleInfo("forest.txt"), nullptr);
  auto loader = manager->CreateLoader();
  // A key is put in lower case, given the ending ".ab" and hashed before the lookup. "Res/Odd Key"
  // therefore finds the info registered under the hash of "res/odd key.ab".
  loader->bundleName = game::HashUtil::Get(std::string("res/odd key") + ".ab");
  auto info = manager->CreateBundleInfo(loader.get(), nullptr, nullptr);
  EXPECT_EQ(manager->GetBundleInfo("Res/Odd Key"), info);
  manager->RemoveBundle("RES/ODD KEY");
  EXPECT_EQ(manager->GetBundleInfo("Res/Odd Key"), nullptr);
  EXPECT_TRUE(info->isDisposed());
  // The forest bundle and its dependency remain; RemoveBundle took only the info made by hand.
  EXPECT_EQ(manager->LoadedCount(), 2u);

  auto* newer = engine::GameObject::Create("Other")->AddComponent<AssetBundleManager>();
  EXPECT_EQ(AssetBundleManager::Instance(), newer);
  engine::Destroy(newer->gameObject());
  // The older manager is still alive, but Instance() does not fall back to it once the newest one
  // is destroyed.
  EXPECT_EQ(AssetBundleManager::Instance(), nullptr);
}

}  // namespace
