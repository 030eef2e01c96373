/*
 * Fills the picture cache of `PictureManager` with small named textures and checks what stays,
 * what goes and when. `InitAtlasDic` sets the limits from the device facts and loads one picture
 * that takes no place in the eviction order. `AddTexture` then evicts by order of adding, while
 * the counter `CacheTexture` keeps rising until a sweep or `ClearCache` brings it back to the
 * number of names held.
 */
#include "content/picture_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/world/assets.h"
#include "foundation/quality_manager.h"
#include "tests/support/runtime_fixture.h"

namespace {

using game::GameState;
using game::PictureManager;

std::shared_ptr<engine::Texture2D> Pic(const std::string& name) {
  auto t = std::make_shared<engine::Texture2D>();
  t->name = name;
  t->width = t->height = 4;
  return t;
}

class PictureManagerTest : public testing_support::RuntimeTest {
 protected:
  void TearDown() override {
    // The hook is static, and a test may have set it to a lambda that refers to its own local
    // variable, so it must not outlive the test.
    PictureManager::CurrentGameState = nullptr;
    RuntimeTest::TearDown();
  }
};

TEST_F(PictureManagerTest, LimitsFollowTheDeviceClass) {
  struct Case {
    int32_t graphicsMB;
    int32_t maxCount, maxCache;
  };
  // Medium or High devices with anti-aliasing keep 150; without it, 100.
  for (const Case& c : {Case{4000, 150, 200}, Case{1000, 100, 130}}) {
    rt().Reset();
    engine::Device::Reset();
    // The facts must be in place before `InitAtlasDic`, which derives both limits from them: 4000
    // gives 150 and 200, 1000 gives 100 and 130.
    engine::Device::Facts().graphicsMemoryMB = c.graphicsMB;
    auto* pm = PictureManager::Instance();
    EXPECT_EQ(pm->MaxTextureCount, 150);  // before the set-up
    pm->InitAtlasDic();
    EXPECT_EQ(pm->MaxTextureCount, c.maxCount) << c.graphicsMB;
    EXPECT_EQ(pm->MaxCacheTextureCount, c.maxCache) << c.graphicsMB;
    EXPECT_EQ(game::QualityManager::IsAntiAliasing(), c.maxCount == 150);
    // The preload is held under its full name and is never in the eviction order.
    EXPECT_TRUE(pm->IsHaveTexture("jiesuan_newyork.jpg"));
    EXPECT_TRUE(pm->TextureSortNames.empty());
    EXPECT_EQ(pm->CacheTexture, 0);
  }
}

TEST_F(PictureManagerTest, OldestAddedNamesAreEvictedAtTheLimit) {
  auto* pm = PictureManager::Instance();
  pm->InitAtlasDic();
  ASSERT_EQ(pm->MaxTextureCount, 150);
  for (int i = 0; i < 150; ++i) pm->AddTexture("map" + std::to_string(i) + ".jpg", Pic("m"));
  EXPECT_EQ(pm->CacheTexture, 150);
  // Re-adding moves a name to the newest place and does not count it again.
  pm->AddTexture("map0.jpg", Pic("again"));
  EXPECT_EQ(pm->CacheTexture, 150);
  EXPECT_EQ(pm->GetTexture("map0.jpg")->name, "again");
  pm->AddTexture("map150.jpg", Pic("m"));
  EXPECT_EQ(pm->TextureSortNames.size(), 150u);
  EXPECT_FALSE(pm->IsHaveTexture("map1.jpg"));  // the oldest now
  EXPECT_TRUE(pm->IsHaveTexture("map0.jpg"));
  EXPECT_TRUE(pm->IsHaveTexture("jiesuan_newyork.jpg"));
  // Eviction does not lower the counter: 150 names plus one new one make 151, though only 150 are
  // still in the order.
  EXPECT_EQ(pm->CacheTexture, 151);
}

TEST_F(PictureManagerTest, TheSweepWaitsUntilThePlayerLeavesTheLevel) {
  auto* pm = PictureManager::Instance();
  pm->InitAtlasDic();
  for (int i = 0; i < 150; ++i) pm->AddTexture("a" + std::to_string(i), Pic("m"));
  // These 51 push out a0 to a50 and take the counter to 201, one past the cache limit of 200 that
  // goes with 150 names.
  for (int i = 0; i < 51; ++i) pm->AddTexture("b" + std::to_string(i), Pic("m"));
  EXPECT_EQ(pm->CacheTexture, 201);
  // An evicted picture is only freed by the sweep; a cached one stays.
  engine::Assets::Textures().Register("cached", pm->GetTexture("b50"));
  // Only the registry holds this texture, whereas "cached" is the same object the manager still
  // keeps under b50.
  engine::Assets::Textures().Register("evicted", Pic("evicted"));
  Frames(2);  // no director yet: no sweep
  EXPECT_EQ(pm->CacheTexture, 201);
  GameState state = GameState::InGame;
  // The lambda reads `state` by reference, so the assignments below change what the manager sees
  // without setting the hook again.
  PictureManager::CurrentGameState = [&] { return std::optional<GameState>(state); };
  Frames(2);
  state = GameState::FinishGame;
  Frames(2);
  EXPECT_EQ(pm->CacheTexture, 201);
  EXPECT_TRUE(engine::Assets::Textures().Contains("evicted"));
  state = GameState::Home;
  Frames(1);
  EXPECT_EQ(pm->CacheTexture, 150);
  EXPECT_FALSE(engine::Assets::Textures().Contains("evicted"));
  EXPECT_TRUE(engine::Assets::Textures().Contains("cached"));
  // The map teardown counts the same way.
  pm->AddTexture("c", Pic("m"));
  pm->ClearCache();
  EXPECT_EQ(pm->CacheTexture, 150);
}

TEST_F(PictureManagerTest, ACachedPictureIsDeliveredAtOnce) {
  auto* pm = PictureManager::Instance();
  pm->AddTexture("forest.jpg", Pic("forest"));
  std::string got;
  // No frame runs before the check, so the callback has to be called inside `LoadMapTexture`
  // itself.
  pm->LoadMapTexture("forest.jpg", [&](PictureManager::TexturePtr t, const std::string& name) {
    got = t->name + "/" + name;
  });
  EXPECT_EQ(got, "forest/forest.jpg");
}

}  // namespace
