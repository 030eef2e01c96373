// The interface effects as the game scene places them: pools of flying icons grown from the
// one placed icon each, the tool icons, the coin burst and the coin particles.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/anim/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/world/assets.h"
#include "engine/world/camera.h"
#include "interface/fly_item.h"
#include "interface/game_hooks.h"
#include "interface/item_effect_move.h"
#include "interface/ui_effect_manager.h"
#include "tests/interface/panel_fixture.h"

namespace testing_support {
namespace {

using game::FlyItem;
using game::GameHooks;
using game::UIEffectManager;

class EffectsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    game::GameScene::Register();  // the particle and animator components of the effects
    BootAndDropLoading();
    Frames(1);
    effects = UIEffectManager::Instance();
    ASSERT_NE(effects, nullptr);
    picture = engine::Assets::FindSprite("icon_cup");
    ASSERT_TRUE(picture);
  }

  // The interface's world point at a screen point (the interface draws through its camera).
  engine::Vec3 UiWorld(float x, float y) const {
    auto* canvas = effects->gameObject()->GetComponentInParent<engine::Canvas>();
    const engine::IScreenCamera* camera = canvas ? canvas->eventCamera() : nullptr;
    return camera ? camera->ScreenToWorldPoint({x, y, canvas->planeDistance})
                  : engine::Vec3{x, y, 0};
  }

  UIEffectManager* effects = nullptr;
  engine::SpritePtr picture;
};

TEST_F(EffectsTest, PoolsGrowFromTheirPlacedIconAndAreUsedInTurn) {
  ASSERT_EQ(effects->FlyItemsList.size(), 10u);
  ASSERT_EQ(effects->FlyCoinItemsList.size(), 10u);
  std::set<FlyItem*> distinct;
  for (auto& item : effects->FlyItemsList) {
    ASSERT_TRUE(item);
    distinct.insert(item.Get());
    EXPECT_FALSE(item->gameObject()->activeSelf());
    // Each copy flies its own picture.
    EXPECT_EQ(item->curImage->transform()->parent(), item->transform());
    EXPECT_EQ(item->transform()->parent(), effects->FlyItemsList[0]->transform()->parent());
  }
  EXPECT_EQ(distinct.size(), 10u);
  // The coin particles start switched off.
  EXPECT_FALSE(effects->getCoinEffect->gameObject()->activeSelf());
  EXPECT_FALSE(effects->getFindCoinEffect->gameObject()->activeSelf());

  // Eleven finds in a row: slots 1 to 9, 0, then slot 1 again, restarted.
  std::vector<FlyItem*> shown;
  for (int i = 0; i < 11; ++i) shown.push_back(effects->ShowItemScale(picture, {}, false));
  EXPECT_EQ(shown[0], effects->FlyItemsList[1].Get());
  EXPECT_EQ(shown[9], effects->FlyItemsList[0].Get());
  EXPECT_EQ(shown[10], shown[0]);
  EXPECT_TRUE(shown[0]->gameObject()->activeSelf());
  // The coin pool turns on its own.
  EXPECT_EQ(effects->ShowCoinItemScale(picture, {}, true), effects->FlyCoinItemsList[1].Get());
  EXPECT_EQ(effects->ShowFindCoinScale(picture, {}), effects->FlyItemsList[2].Get());
}

TEST_F(EffectsTest, ListSizeFitsTheBoxAndCoinsStayInBounds) {
  struct Case {
    engine::Vec2 size;
    bool coin;
    float fit, target;
  };
  const Case cases[] = {
      {{200, 50}, false, 0.5f, 0.675f},  // wider than 100: the 100 box
      {{200, 50}, true, 0.5f, 0.675f},
      {{45, 45}, true, 2.0f, 1.5f},  // the 90 box; a coin at most 1.5
      {{45, 45}, false, 2.0f, 2.7f},
      {{300, 300}, true, 1 / 3.0f, 0.5f},  // and at least 0.5
      {{90, 90}, false, 1.0f, 1.35f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FlyItem::FitScale(c.size), c.fit, 1e-5f) << c.size.x << "x" << c.size.y;
    EXPECT_NEAR(FlyItem::TargetScale(c.size, c.coin), c.target, 1e-5f)
        << c.size.x << "x" << c.size.y << (c.coin ? " coin" : "");
  }
}

TEST_F(EffectsTest, AFoundItemGrowsFromItsSizeOnTheMapToItsSizeInTheList) {
  // A 128 px picture on a map seen 20 units high: 1.28 / 40 of the 1920 layer, that is 61 px.
  GameHooks::MapOrthographicSize = [] { return 20.0f; };
  FlyItem* item = effects->ShowItemScale(picture, {100, 200, 0}, false);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->transform()->localPosition(), engine::Vec3(100, 200, 0));
  EXPECT_NEAR(item->mImageTra->localScale().x, 61.44f / 128, 1e-3f);
  Frames(20);
  const float target = FlyItem::TargetScale({128, 128}, false);
  EXPECT_NEAR(item->mImageTra->localScale().x, target, 1e-4f);
  // Directly, it is at the list size at once and still answers the pop-up's length.
  FlyItem* direct = effects->FlyItemsList[2].Get();
  EXPECT_FLOAT_EQ(direct->PlayScale(picture, {}, false, true), 0.26f);
  EXPECT_NEAR(direct->mImageTra->localScale().x, target, 1e-4f);
}

TEST_F(EffectsTest, FlightsBowToTheirSideAndHideBeforeCallingBack) {
  FlyItem* item = effects->ShowItemScale(picture, {0, 0, 0}, true);
  bool hiddenAtCallback = false;
  int arrived = 0;
  // Straight up: the curve bows to the left for an item and a tool, to the right for time.
  EXPECT_FLOAT_EQ(item->PlayFly({0, 600, 0},
                                [&] {
                                  ++arrived;
                                  hiddenAtCallback = !item->gameObject()->activeSelf();
                                }),
                  0.6f);
  Frames(18);
  EXPECT_LT(item->transform()->localPosition().x, -20);
  Frames(20);
  EXPECT_EQ(arrived, 1);
  EXPECT_TRUE(hiddenAtCallback);
  EXPECT_EQ(item->transform()->localPosition(), engine::Vec3(0, 600, 0));

  FlyItem* timeIcon = effects->addtimeItem.Get();
  // The pop-up clip ("Show", 0.45 s) comes first, then 0.7 s of flight.
  EXPECT_NEAR(timeIcon->PlayToolsFlyAdd({0, 0, 0}, {0, 600, 0}, nullptr, nullptr), 1.15f, 1e-4f);
  FlyItem* lens = effects->maginifierItem.Get();
  EXPECT_NEAR(lens->PlayToolsFly({0, 0, 0}, {0, 600, 0}, nullptr, nullptr), 1.15f, 1e-4f);
  Frames(27 + 21);  // the clip, then most of the way up
  EXPECT_GT(timeIcon->transform()->localPosition().x, 20);
  EXPECT_LT(lens->transform()->localPosition().x, -20);
}

TEST_F(EffectsTest, CollectedToolsFlyToTheirButtonAndOthersDoNothing) {
  int done = 0;
  effects->ShowCollectTools(game::ToolType::None, {540, 960, 0}, [&] { ++done; }, {});
  Frames(120);
  EXPECT_EQ(done, 0);
  for (auto* tool :
       {effects->maginifierItem.Get(), effects->compassItem.Get(), effects->addtimeItem.Get()})
    EXPECT_FALSE(tool->gameObject()->activeSelf());

  // The world point at the screen's middle is the effect layer's origin.
  effects->ShowCollectTools(game::ToolType::Compass, UiWorld(540 + 100, 960 + 50), [&] { ++done; },
                            {0, -400, 0});
  EXPECT_TRUE(effects->compassItem->gameObject()->activeSelf());
  EXPECT_TRUE(effects->ToolGetEffect->gameObject()->activeSelf());  // the arrival sparkle
  Frames(60);
  EXPECT_EQ(done, 0);
  Frames(12);
  EXPECT_EQ(done, 1);
  EXPECT_LT(
      engine::Vec3::Distance(effects->compassItem->transform()->localPosition(), {100, 50, 0}),
      1e-2f);
  EXPECT_FALSE(effects->compassItem->gameObject()->activeSelf());
  EXPECT_FALSE(effects->ToolGetEffect->gameObject()->activeSelf());
}

TEST_F(EffectsTest, ClearingHidesEverythingButTheTimeIcon) {
  for (int i = 0; i < 3; ++i) effects->ShowItemScale(picture, {}, true);
  effects->ShowCoinItemScale(picture, {}, true);
  effects->maginifierItem->PlayToolsFly({}, {0, 500, 0}, nullptr, nullptr);
  effects->addtimeItem->PlayToolsFlyAdd({}, {0, 500, 0}, nullptr, nullptr);
  effects->ClearEffects();
  for (auto* pool : {&effects->FlyItemsList, &effects->FlyCoinItemsList})
    for (auto& item : *pool) {
      EXPECT_FALSE(item->gameObject()->activeSelf());
      EXPECT_FALSE(item->curImage->sprite());
    }
  EXPECT_FALSE(effects->maginifierItem->gameObject()->activeSelf());
  EXPECT_TRUE(effects->addtimeItem->gameObject()->activeSelf());
}

TEST_F(EffectsTest, ACoinBurstLandsEveryCoinThenCallsBackOnce) {
  game::ItemEffectMove* burst = effects->CoinEffectMove.Get();
  ASSERT_NE(burst, nullptr);
  ASSERT_EQ(burst->count, 12);  // the scene's burst
  int done = 0;
  size_t inPoolAtCallback = 0;
  const float total = effects->ShowCoinCollect({300, 500, 0}, {900, 1800, 0}, [&] {
    ++done;
    inPoolAtCallback = burst->itemEffectPool.size();
  });
  // 0.2 s to appear, 1.5 s of hover, 0.5 s of flight, the last coin 11 x 0.1 s later.
  EXPECT_NEAR(total, 3.3f, 1e-4f);
  EXPECT_EQ(burst->currItemEffect.size(), 12u);
  EXPECT_TRUE(burst->gameObject()->activeSelf());
  Frames(60 * 3 + 12);
  EXPECT_EQ(done, 0);
  Frames(12);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(inPoolAtCallback, 12u);
  EXPECT_TRUE(burst->currItemEffect.empty());
  Frames(60);
  EXPECT_EQ(done, 1);

  // The pool is reused: no new coin for the next burst.
  effects->ShowCoinCollect({}, {0, 100, 0}, nullptr);
  EXPECT_TRUE(burst->itemEffectPool.empty());
  EXPECT_EQ(burst->currItemEffect.size(), 12u);
}

TEST_F(EffectsTest, BurstsOfNothingCallBackAtOnceAndSpreadsNeverMakeTimeRunBackwards) {
  game::ItemEffectMove* burst = effects->CoinEffectMove.Get();
  burst->count = 0;
  int done = 0;
  EXPECT_EQ(effects->ShowCoinCollect({}, {}, [&] { ++done; }), 0);
  EXPECT_EQ(done, 1);
  // A random appear spread wider than the appear itself still gives no negative time.
  burst->count = 5;
  burst->isRandomTime = true;
  burst->appearTime = 0.1f;
  burst->appearTimeOffset = 5;
  burst->idleTime = 0;
  burst->flyTime = 0.2f;
  burst->flyDelayTime = 0;
  const float total = effects->ShowCoinCollect({}, {0, 100, 0}, [&] { ++done; });
  EXPECT_GE(total, 0.2f);
  EXPECT_LE(total, 5.1f + 0.2f);
  Frames(static_cast<int>(total * 60) + 10);
  EXPECT_EQ(done, 2);
  // A count given by the caller wins over the burst's own.
  burst->Show({}, {0, 100, 0}, nullptr, 3);
  EXPECT_EQ(burst->playCount, 3);
  burst->Show({}, {0, 100, 0}, nullptr, -1);
  EXPECT_EQ(burst->playCount, 5);
}

TEST_F(EffectsTest, CoinParticlesGoToTheLevelScreenWhileItIsThereElseToTheMenu) {
  std::vector<std::string> went;
  // Each receives its system switched on, ready to place and play.
  GameHooks::GamePlayShowGetCoinEffect = [&](engine::ParticleSystem* ps) {
    went.push_back(
        ps == effects->getCoinEffect.Get() && ps->gameObject()->activeSelf() ? "level coins" : "?");
  };
  GameHooks::GamePlayShowFindCoinEffect = [&](engine::ParticleSystem* ps) {
    went.push_back(ps == effects->getFindCoinEffect.Get() && ps->gameObject()->activeSelf()
                       ? "level found coin"
                       : "?");
  };
  GameHooks::MenuShowGetCoinEffect = [&](engine::ParticleSystem* ps) {
    went.push_back(
        ps == effects->getCoinEffect.Get() && ps->gameObject()->activeSelf() ? "menu coins" : "?");
  };
  effects->ShowGetCoinEffect();
  effects->ShowGetFindCoinEffect();  // nothing outside a level
  EXPECT_FALSE(effects->getFindCoinEffect->gameObject()->activeSelf());
  ASSERT_NE(game::UIManager::Instance()->GetPanel<game::UIBase>("GamePlayPanel"), nullptr);
  effects->ShowGetCoinEffect();
  effects->ShowGetFindCoinEffect();
  EXPECT_EQ(went, (std::vector<std::string>{"menu coins", "level coins", "level found coin"}));
}

TEST_F(EffectsTest, PointsConvertIntoTheEffectLayer) {
  // 1080 by 1920 at scale 1: the layer's origin is the screen's middle.
  EXPECT_EQ(effects->GetUIPosByScreen({540, 960}), engine::Vec3(0, 0, 0));
  EXPECT_EQ(effects->GetUIPosByScreen({0, 0}), engine::Vec3(-540, -960, 0));
  EXPECT_EQ(effects->GetUIPosByView({0.75f, 0.25f}), engine::Vec3(270, -480, 0));
  EXPECT_LT(engine::Vec3::Distance(effects->GetUIPosByUICamera(UiWorld(640, 1010)), {100, 50, 0}),
            1e-2f);
  // Into another rectangle: the point relative to that rectangle's pivot.
  auto* box = game::PanelTemplates::MakeRect("Box", effects->gameObject(), {0.5f, 0.5f},
                                             {0.5f, 0.5f}, {100, 100}, {200, 0});
  Frames(1);
  EXPECT_LT(engine::Vec3::Distance(
                effects->GetUIPosByUICamera(UiWorld(640, 1010),
                                            dynamic_cast<engine::RectTransform*>(box->transform())),
                {-100, 50, 0}),
            1e-2f);
  // Through a world camera looking at the map: its centre is the screen's middle.
  auto* camera = engine::GameObject::Create("MapCamera")->AddComponent<engine::Camera>();
  camera->orthographicSize = 10;
  EXPECT_EQ(effects->GetUIPosByWorldCamera({0, 5, 0}, camera), engine::Vec3(0, 480, 0));
  UIEffectManager::MainCamera = [camera] { return camera; };
  EXPECT_EQ(effects->GetUIPosByWorldCamera({0, 0, 0}), engine::Vec3(0, 0, 0));
}

TEST_F(EffectsTest, AFlightFollowsItsBowedCurveAtTheEasedPace) {
  FlyItem* item = effects->ShowItemScale(picture, {0, 0, 0}, true);
  item->ControlPoint = {220, 320};
  const engine::Vec3 end{400, 600, 0};
  // The bow leans to the target's side: P1 = (220, 320).
  auto bezier = [&](float t) {
    const engine::Vec3 p1{220, 320, 0};
    return p1 * (2 * (1 - t) * t) + end * (t * t);
  };
  // Arc length along the Bezier, densely sampled, to find where a share of the way lies.
  std::vector<engine::Vec3> dense;
  for (int i = 0; i <= 3000; ++i) dense.push_back(bezier(i / 3000.0f));
  std::vector<float> along{0};
  for (size_t i = 1; i < dense.size(); ++i)
    along.push_back(along.back() + engine::Vec3::Distance(dense[i - 1], dense[i]));
  auto atShare = [&](float share) {
    const float want = share * along.back();
    size_t i = 0;
    while (i + 1 < along.size() && along[i] < want) ++i;
    return dense[i];
  };
  auto offCurve = [&](engine::Vec3 p) {
    float best = 1e9f;
    for (const engine::Vec3& q : dense) best = std::min(best, engine::Vec3::Distance(p, q));
    return best;
  };
  item->PlayFly(end, nullptr);
  for (int frame = 1; frame <= 36; ++frame) {
    Frames(1);
    const engine::Vec3 p = item->transform()->localPosition();
    EXPECT_LT(offCurve(p), 4.0f) << "frame " << frame;
    // 0.6 s eased in: a share t^2 of the way after t of the time.
    const float t = std::min(1.0f, frame / 36.0f);
    if (frame % 6 == 0) {
      EXPECT_LT(engine::Vec3::Distance(p, atShare(t * t)), 6.0f) << "frame " << frame;
    }
  }
  EXPECT_EQ(item->transform()->localPosition(), end);
}

TEST_F(EffectsTest, AnIconReusedInFlightLandsItsEarlierFlightFirst) {
  FlyItem* item = effects->ShowItemScale(picture, {0, 0, 0}, false);
  std::vector<int> landed;
  Frames(16);
  item->PlayFly({0, 600, 0}, [&] { landed.push_back(1); });
  EXPECT_TRUE(item->IsFlying());
  Frames(10);
  // The pool comes round to it again: the earlier find lands now, once.
  EXPECT_FLOAT_EQ(item->PlayScale(picture, {50, 50, 0}, false, false), 0.26f);
  EXPECT_EQ(landed, std::vector<int>{1});
  EXPECT_FALSE(item->IsFlying());
  EXPECT_TRUE(item->gameObject()->activeSelf());  // showing the new find
  EXPECT_EQ(item->transform()->localPosition(), engine::Vec3(50, 50, 0));
  Frames(16);
  item->PlayFly({300, 600, 0}, [&] { landed.push_back(2); });
  Frames(60);
  EXPECT_EQ(landed, (std::vector<int>{1, 2}));

  // A tool icon won twice in a row: the first flight lands as the second starts.
  FlyItem* lens = effects->maginifierItem.Get();
  lens->PlayToolsFly(
      {}, {0, 500, 0}, [&] { landed.push_back(3); }, effects->ToolGetEffect.Get());
  Frames(40);
  lens->PlayToolsFly(
      {}, {0, 500, 0}, [&] { landed.push_back(4); }, effects->ToolGetEffect.Get());
  EXPECT_EQ(landed.back(), 3);
  EXPECT_TRUE(effects->ToolGetEffect->gameObject()->activeSelf());  // the second's sparkle
  Frames(80);
  EXPECT_EQ(landed, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(EffectsTest, AMissingPictureFliesAsAnEmptySmallBoxAtFitOne) {
  GameHooks::MapOrthographicSize = [] { return 20.0f; };
  FlyItem* item = effects->ShowItemScale(picture, {}, false);  // a real picture first
  Frames(20);
  item = effects->FlyItemsList[1].Get();
  item->PlayScale(nullptr, {10, 10, 0}, false, false);
  EXPECT_FALSE(item->curImage->enabled());  // nothing drawn, not a plain square
  EXPECT_EQ(item->curImage->rectTransform()->sizeDelta(), engine::Vec2(90, 90));
  // No on-map size to start from: it grows from 1 to 1.35.
  EXPECT_FLOAT_EQ(item->mImageTra->localScale().x, 1.0f);
  Frames(20);
  EXPECT_NEAR(item->mImageTra->localScale().x, 1.35f, 1e-4f);
  // The next real picture draws again at its own size.
  item->PlayScale(picture, {}, false, true);
  EXPECT_TRUE(item->curImage->enabled());
  EXPECT_EQ(item->curImage->rectTransform()->sizeDelta(), engine::Vec2(128, 128));
}

}  // namespace
}  // namespace testing_support
