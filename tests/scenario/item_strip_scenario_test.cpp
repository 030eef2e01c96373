// A new player's first level, seen through the level screen's item strip: the cells enter with
// the map's pictures and counts; tapping the items of a name on the map counts them in its cell
// until its found mark shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_driver.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_controller.h"
#include "screens/find_ui_item.h"
#include "screens/ui_game_play.h"
#include "tests/support/game_scene_scenario.h"

namespace testing_support {
namespace {

using game::FindUIItem;

class ItemStripScenario : public GameSceneScenario {
 protected:
  // A finger on the item's point on the screen, the camera brought over it first.
  void TapItem(engine::GameObject* item) {
    game::CameraController* camera = game::CameraController::Instance();
    const engine::Vec3 at = item->transform()->position();
    camera->CameraMoveToPos(at, true, 0, 6);
    Frames(1);
    const engine::Vec2 point = camera->GetMapWorldToScreenPoint(at);
    engine::InputDriver::Press(point);
    Frames(2);
    engine::InputDriver::Release(point);
    Frames(2);
  }
  std::vector<engine::GameObject*> ItemsNamed(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (const auto& ref : map->AllItems)
      if (const game::MapItemInfo* info = ref ? map->GetItemByID(ref->name()) : nullptr)
        if (info->itemName == name) out.push_back(ref.Get());
    return out;
  }
  static bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha == 1; }
};

TEST_F(ItemStripScenario, TheStripShowsWhatToFindAndCountsEachFindInItsCell) {
  Boot();
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  auto* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_NE(screen, nullptr);
  Frames(40);  // the strip enters
  std::vector<FindUIItem*> cells;
  for (const auto& row : screen->itemUIList)
    if (FindUIItem* c = row ? row->GetComponent<FindUIItem>() : nullptr) cells.push_back(c);
  const size_t names = map->SortItemNameList.size();
  ASSERT_GE(names, 2u);
  ASSERT_EQ(cells.size(), std::min<size_t>(names, 12));
  for (size_t i = 0; i < cells.size(); ++i) {
    FindUIItem* c = cells[i];
    EXPECT_TRUE(c->gameObject()->activeInHierarchy());
    EXPECT_EQ(c->curItemName, map->SortItemNameList[i]);
    EXPECT_TRUE(c->curImage->sprite()) << c->curItemName;  // the map's own picture
    EXPECT_EQ(c->countLabel->text(), "0/" + std::to_string(c->targetCount));
    EXPECT_TRUE(Shown(c->countGroup));
    EXPECT_FALSE(Shown(c->completeGroup));
    EXPECT_FALSE(Shown(c->matchGroup));
  }
  // The spare cell that carries complete names out waits hidden.
  FindUIItem* spare = screen->FinishedItem->gameObject()->GetComponent<FindUIItem>();
  ASSERT_NE(spare, nullptr);
  EXPECT_FALSE(Shown(spare->curGroup));
  Shot("item_strip_start");

  // The first name, copy by copy: each find counts in its cell; the last shows the mark.
  FindUIItem* cell = cells[0];
  const std::string first = cell->curItemName;
  std::vector<engine::GameObject*> copies = ItemsNamed(first);
  ASSERT_EQ(static_cast<int32_t>(copies.size()), cell->targetCount);
  for (size_t i = 0; i < copies.size(); ++i) {
    TapItem(copies[i]);
    Frames(60);
    ASSERT_EQ(cell->curItemName, first);
    if (i + 1 < copies.size()) {
      EXPECT_EQ(cell->countLabel->text(),
                std::to_string(i + 1) + "/" + std::to_string(cell->targetCount));
      EXPECT_TRUE(Shown(cell->countGroup));
    }
  }
  EXPECT_EQ(cell->findCount, cell->targetCount);
  EXPECT_FALSE(Shown(cell->countGroup));
  EXPECT_TRUE(Shown(cell->completeGroup));
  EXPECT_EQ(map->GetItemFindCount(first), cell->targetCount);
  Shot("item_strip_first_name_found");
}

}  // namespace
}  // namespace testing_support
