// A new player's first level with the item strip in the level screen's bottom panel: the cells
// enter one after another with the map's pictures and counts; tapping an item on the map makes
// its picture pop up where it was, fly to its cell and count there; when the last copy of a
// name lands, that cell's item leaves the strip to the right and the cells close up.
//
// The level screen's own find routine is stood in for by StripDriver, which drives the cells
// and the fly icons as the level screen does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/content_registration.h"
#include "content/resources_manager.h"
#include "content/update/file_update_helper.h"
#include "engine/content/object_template.h"
#include "engine/content/resources.h"
#include "engine/content/world_registration.h"
#include "engine/data/files.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/input/input_driver.h"
#include "engine/present/window.h"
#include "foundation/data_manager.h"
#include "foundation/tools.h"
#include "gameplay/camera_controller.h"
#include "gameplay/game_manager.h"
#include "gameplay/item.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_links.h"
#include "interface/ui_effect_manager.h"
#include "interface/ui_manager.h"
#include "interface/ui_wrap_controller.h"
#include "scenes/game_scene.h"
#include "screens/find_ui_item.h"
#include "screens/ui_game_play.h"
#include "tests/support/screen_picture.h"
#include "tests/support/store_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::FindUIItem;

constexpr int kW = 540, kH = 960;

// The strip as the level screen drives it: at most 12 cells, names still to find first and
// found names after them; a landed find counts in the cell of its name, and a complete name
// moves to the found names while the spare cell carries its item out to the right.
struct StripDriver {
  game::UIWrapController* wrap = nullptr;
  FindUIItem* spare = nullptr;
  std::vector<FindUIItem*> cells;
  std::vector<std::string> toFind, found;
  int landed = 0;

  void Open(engine::GameObject* bottom) {
    game::MapController* map = game::MapController::Instance();
    auto tpl = engine::Resources::Load<engine::ObjectTemplate>("Prefabs/ItemStrip");
    engine::GameObject* strip = tpl->Instantiate(true, bottom);
    wrap = strip->Find("Strip")->GetComponent<game::UIWrapController>();
    spare = strip->Find("Strip/Viewport/Content/FinishedItem")->GetComponent<FindUIItem>();
    toFind = map->SortItemNameList;
    const int32_t all = static_cast<int32_t>(toFind.size());
    cells = wrap->InitWarp<FindUIItem>(all, nullptr, true);
    wrap->onInitializeItem = [this](int32_t slot, int32_t entry) {
      Fill(cells[static_cast<size_t>(slot)], entry);
    };
    for (FindUIItem* c : cells) c->InitClickCallBack([](FindUIItem*) {});
    spare->InitHide();
    wrap->ResetPos(true);
    for (size_t i = 0; i < cells.size(); ++i)
      Delay(static_cast<float>(std::min<size_t>(i, 12)) / 30, [c = cells[i]] { c->PlayEnter(); });
  }
  void Fill(FindUIItem* c, int32_t entry) {
    const size_t r = static_cast<size_t>(entry);
    const std::string& name = r < toFind.size() ? toFind[r] : found[r - toFind.size()];
    c->UpdateInfo(entry, name, game::MapController::Instance()->GetItemFindCount(name), nullptr);
  }
  void Refill() {
    for (FindUIItem* c : cells) Fill(c, c->RealIndex);
  }
  FindUIItem* CellOf(const std::string& name) const {
    for (FindUIItem* c : cells)
      if (c->curItemName == name) return c;
    return nullptr;
  }
  static void Delay(float seconds, std::function<void()> then) {
    game::Tools::StartDelayShow(game::UIEffectManager::Instance(), seconds, std::move(then));
  }

  // The map's find: the picture pops up at the item, flies to the name's cell and counts.
  void OnFind(game::Item* item, const std::string& name) {
    game::UIEffectManager* fx = game::UIEffectManager::Instance();
    game::CameraController* camera = game::CameraController::Instance();
    const engine::Vec3 start =
        fx->GetUIPosByScreen(camera->GetMapWorldToScreenPoint(item->GetPos()));
    game::FlyItem* icon =
        fx->ShowItemScale(game::MapController::Instance()->GetItemSprite(name), start, false);
    Delay(0.26f, [this, icon, name, fx] {
      FindUIItem* cell = CellOf(name);
      engine::Vec3 to = cell ? fx->GetUIPosByUICamera(cell->transform()->position())
                             : fx->GetUIPosByUICamera(wrap->transform()->position());
      to.y += 30;
      icon->PlayFly(to, [this, name] { Landed(name); });
    });
  }
  void Landed(const std::string& name) {
    ++landed;
    for (FindUIItem* c : cells) {
      if (!c->UpdateFindInfo(name, true, -1)) continue;
      if (c->findCount < c->targetCount) return;
      toFind.erase(std::find(toFind.begin(), toFind.end(), name));
      found.push_back(name);
      const engine::Vec3 from = c->transform()->localPosition();
      const float view = wrap->GetViewRectSize().width;
      const float last =
          wrap->ItemSize * static_cast<float>(toFind.size() + found.size()) - wrap->ItemSize / 2;
      c->InitHide();
      spare->ShowFlyItem(from, {std::min(from.x + view, last), from.y, 0}, name,
                         [this] { Refill(); });
      return;
    }
  }
};

class ItemStripScenario : public WithStore<UiTest> {
 protected:
  void SetUp() override {
    const char* packaged = std::getenv("SPYGLASS_TEST_PACKAGED");
    if (!packaged || !std::filesystem::exists(std::filesystem::path(packaged) / "AssetBundles"))
      GTEST_SKIP() << "no packaged content";
    engine::Files::SetPackagedFolder(packaged);
    WithStore::SetUp();
    ASSERT_TRUE(window.OpenOffscreen(kW, kH));
    auto host = std::make_shared<engine::ScriptedHost>();
    host->SetAnswer("CheckNetworkAccess", 1);
    engine::Host::Install(host);
    game::FileUpdateHelper::versionUpdate = 2;
    game::DataManager::ClearAllData();
    game::DataManager::InitData(nullptr);
    bool ready = false;
    game::ResourcesManager::Instance()->InitInfo([&](bool) { ready = true; });
    for (int i = 0; i < 600 && !ready; ++i) Frames(1);
    ASSERT_TRUE(ready);
    engine::RegisterWorldComponents();
    game::RegisterContentComponents();
    game::GameScene::Register();
    ASSERT_TRUE(rt().LoadSceneNow("GameScene"));
    Frames(5);
    map = game::MapController::Instance();
    director = game::GameManager::Instance();
    ASSERT_TRUE(map && director);
    // A new player goes straight into level 1.
    for (int i = 0; i < 3000 && !Playing(); ++i) Frames(1);
    ASSERT_TRUE(Playing());
    Frames(60);  // the cloud has gone
  }
  void TearDown() override {
    engine::InputDriver::Clear();
    game::DataManager::ClearAllData();
    WithStore::TearDown();
  }
  bool Playing() const {
    return director->CurrentGameState() == game::GameState::InGame &&
           map->LoadState() == game::MapLoadState::Loaded;
  }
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

  engine::DesktopWindow window;
  game::MapController* map = nullptr;
  game::GameManager* director = nullptr;
};

TEST_F(ItemStripScenario, FoundItemsFlyToTheirCellCountAndLeaveTheStripWhenComplete) {
  auto* screen = game::UIManager::Instance()->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_NE(screen, nullptr);
  engine::GameObject* bottom = screen->gameObject()->Find("BottomInfo/Items");
  ASSERT_NE(bottom, nullptr);
  StripDriver strip;
  strip.Open(bottom);
  game::MapLinks::LevelScreen->ShowFindInfo = [&](game::Item* item, game::SpecialItem*,
                                                  const std::string& name, game::GameType, bool,
                                                  game::Item*) { strip.OnFind(item, name); };
  const size_t names = map->SortItemNameList.size();
  ASSERT_GE(names, 2u);
  EXPECT_EQ(strip.cells.size(), std::min<size_t>(names, 12));
  // Entering: the first cell is in, the last one not yet.
  Frames(3);
  EXPECT_TRUE(strip.cells.front()->gameObject()->activeSelf());
  EXPECT_FALSE(strip.cells.back()->gameObject()->activeSelf());
  Frames(30);
  for (FindUIItem* c : strip.cells) {
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_TRUE(c->curImage->sprite()) << c->curItemName;  // the map's own picture
    EXPECT_EQ(c->countLabel->text(), "0/" + std::to_string(c->targetCount));
  }
  Shot(window, "item_strip_start");

  // The first name, copy by copy: each lands in its cell and counts there.
  const std::string first = strip.toFind.front();
  FindUIItem* cell = strip.CellOf(first);
  ASSERT_NE(cell, nullptr);
  std::vector<engine::GameObject*> copies = ItemsNamed(first);
  ASSERT_FALSE(copies.empty());
  const int32_t target = cell->targetCount;
  ASSERT_EQ(static_cast<int32_t>(copies.size()), target);
  for (size_t i = 0; i + 1 < copies.size(); ++i) {
    TapItem(copies[i]);
    Frames(12);
    if (i == 0) Shot(window, "item_strip_flying");
    Frames(60);
    EXPECT_EQ(cell->countLabel->text(), std::to_string(i + 1) + "/" + std::to_string(target));
  }
  EXPECT_EQ(strip.landed, target - 1);

  // The last copy: the name is complete, its item leaves and the next name takes slot 0.
  const std::string next = strip.toFind[1];
  TapItem(copies.back());
  Frames(60);
  EXPECT_EQ(strip.landed, target);
  EXPECT_TRUE(strip.spare->IsFly());
  EXPECT_EQ(strip.found, std::vector<std::string>{first});
  Shot(window, "item_strip_leaving");
  Frames(60);
  EXPECT_FALSE(strip.spare->IsFly());
  EXPECT_EQ(strip.cells.front()->curItemName, next);
  EXPECT_EQ(map->GetItemFindCount(first), target);
  Shot(window, "item_strip_after");
}

}  // namespace
}  // namespace testing_support
