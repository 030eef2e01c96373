// Coins gained during a level: the effect manager's particles play at the level screen's coin
// icon and the icon pulses; without a level screen the menu's counter gets them instead.

#include "screens/level_coin_effect.h"

#include <gtest/gtest.h>

#include "engine/anim/tweens.h"
#include "interface/ui_effect_manager.h"
#include "screens/ui_game_play.h"
#include "tests/interface/panel_fixture.h"

namespace testing_support {
namespace {

class LevelCoinEffectTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    game::GameScene::Register();  // the screens' components and the effects' particles
    BootAndDropLoading();
    Frames(1);
    effects = game::UIEffectManager::Instance();
    ASSERT_NE(effects, nullptr);
  }
  game::UIEffectManager* effects = nullptr;
};

TEST_F(LevelCoinEffectTest, CoinsPaidDuringALevelSparkleAtItsCoinIconWhichPulses) {
  auto* screen = game::UIManager::Instance()->GetPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_NE(screen, nullptr);
  // The coin pill's icon (bound here so the test does not hang on the screen's own binding).
  engine::GameObject* icon = screen->gameObject()->Find("CoinGroup/Icon");
  ASSERT_NE(icon, nullptr);
  screen->coinIconTrans = icon->transform();
  Frames(1);
  engine::ParticleSystem* coins = effects->getCoinEffect.Get();
  coins->main.startDelay = 0.2f;
  effects->ShowGetCoinEffect();
  EXPECT_TRUE(coins->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(coins->duration(), 0.8f);
  const engine::Vec3 at = effects->GetUIPosByUICamera(screen->coinIconTrans->position());
  EXPECT_LT(engine::Vec3::Distance(coins->transform()->localPosition(), at), 1e-3f);
  // The pulse waits for the particles' start delay, is deepest half-way and ends at rest.
  Frames(6);
  EXPECT_FLOAT_EQ(screen->coinIconTrans->localScale().x, 1.0f);
  Frames(30);
  EXPECT_NEAR(screen->coinIconTrans->localScale().x, 0.8f, 0.02f);
  Frames(30);
  EXPECT_FLOAT_EQ(screen->coinIconTrans->localScale().x, 1.0f);

  // A coin item found on the map: its own particles and a quick pulse at once.
  effects->ShowGetFindCoinEffect();
  EXPECT_TRUE(effects->getFindCoinEffect->gameObject()->activeSelf());
  Frames(8);
  EXPECT_NEAR(screen->coinIconTrans->localScale().x, 0.8f, 0.03f);
  Frames(12);
  EXPECT_FLOAT_EQ(screen->coinIconTrans->localScale().x, 1.0f);
}

}  // namespace
}  // namespace testing_support
