// The reward preview bubble made from its template beside a box button: filled with a box's
// rewards and name, opened over the button, closed by a press on its background; and where a
// strip sends coins from for a type it has no cell for.

#include "screens/ui_reward_tips_pop.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/world/assets.h"
#include "foundation/reward_item.h"
#include "interface/panel_templates.h"
#include "tests/support/game_scene_fixture.h"

namespace testing_support {
namespace {

using game::RewardItem;
using game::UIRewardTipsPop;

class RewardTipsTest : public GameSceneTest {};

TEST_F(RewardTipsTest, TheBubbleShowsTheBoxRewardsBesideItsButtonAndAPressOutsideClosesIt) {
  engine::GameObject* layer = manager->uiGroups[3]->gameObject();
  engine::GameObject* button = game::PanelTemplates::MakeRect(
      "BoxButton", layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {160, 160}, {200, -300});
  button->AddComponent<engine::Image>()->SetSprite(engine::Assets::FindSprite("icon_box"));
  UIRewardTipsPop* tips = UIRewardTipsPop::GetShowRewardTipTop(layer->transform());
  ASSERT_NE(tips, nullptr);
  EXPECT_EQ(tips->transform()->parent(), layer->transform());
  EXPECT_EQ(static_cast<size_t>(tips->transform()->GetSiblingIndex()),
            layer->transform()->childCount() - 1);
  tips->tipsInfoPopUp->InitHide();

  const std::vector<RewardItem> rewards{{"1001", 300}, {"2003", 1}};
  tips->ShowTips(rewards, true, "5100001");
  EXPECT_EQ(tips->currRewardItemsCount, 2);
  EXPECT_EQ(tips->NameText->text(), "Coins");
  auto& cells = tips->curRewardUI->ItemList;
  EXPECT_EQ(cells[0]->countText->text(), "x300");
  EXPECT_FALSE(cells[1]->gameObject()->activeSelf());
  EXPECT_TRUE(cells[3]->gameObject()->activeSelf());
  tips->tipsInfoPopUp->ShowTips(button->transform(), {0, 90}, game::DirType::Top,
                                tips->currRewardItemsCount, false, 4, nullptr, nullptr);
  Frames(30);
  EXPECT_TRUE(tips->tipsInfoPopUp->IsShowTips);
  // The bubble lies above its button.
  const Box bubble = ScreenBox(tips->tipsInfoPopUp->AreaRectTra->gameObject());
  const Box at = ScreenBox(button);
  EXPECT_GT(bubble.y0, at.cy());
  EXPECT_GT(tips->GetTipsSize().x, 0);
  Shot("reward_tips");

  // A press anywhere on the backdrop closes it; without a name the name line is empty.
  ASSERT_TRUE(ui.TapObject(tips->BgGroup->gameObject()));
  Frames(30);
  EXPECT_FALSE(tips->tipsInfoPopUp->IsShowTips);
  // The full-screen backdrop goes with it, so it takes no later press meant for the panel.
  EXPECT_FALSE(tips->BgGroup->blocksRaycasts);
  EXPECT_LT(tips->BgGroup->alpha, 0.01f);
  tips->ShowTips(rewards, false, "");
  EXPECT_EQ(tips->NameText->text(), "");
  EXPECT_LT(tips->BgGroup->alpha, 0.01f);
}

TEST_F(RewardTipsTest, CoinsOfATypeWithoutACellStartFromTheInterfaceRoot) {
  UIRewardTipsPop* tips = UIRewardTipsPop::GetShowRewardTipTop(manager->uiGroups[3].Get());
  ASSERT_NE(tips, nullptr);
  game::ShowRewardUI* strip = tips->curRewardUI.Get();
  EXPECT_EQ(strip->GetTypePos(game::ItemType::Coin), strip->ItemList[0]->ItemTra->position());
  const engine::Vec3 root = manager->RootRect()->position();
  const engine::Vec3 none = strip->GetTypePos(game::ItemType::CollectItem);
  EXPECT_NEAR(none.x, root.x, 1e-4);
  EXPECT_NEAR(none.y, root.y, 1e-4);
}

}  // namespace
}  // namespace testing_support
