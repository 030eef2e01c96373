// The collection album of a returning player, opened from the home page's album button: its
// category tabs and rows of three, the entries counted as seen once they came above the bottom
// board, the entry bubble, the due boxes paid one after another through the top reward box (a
// crash with a box open leaves it due, and nothing is paid twice), pictures of the downloaded
// atlas arriving while the album is open, and the player's whole story from a find in a level
// with its toast to the box claimed at home.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/update/file_update_helper.h"
#include "engine/data/kv_store.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/str_dictionary.h"
#include "foundation/user_infor.h"
#include "gameplay/director_hooks.h"
#include "interface/ui_rate.h"
#include "menu/collect_controller.h"
#include "menu/menu_controller.h"
#include "menu/ui_cat_new.h"
#include "menu/ui_collect.h"
#include "menu/ui_collect_tips.h"
#include "screens/ui_box.h"
#include "screens/ui_game_play.h"
#include "screens/ui_missing.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/killed_child.h"
#include "tools/content_server.h"

namespace testing_support {
namespace {

using game::CollectController;
using game::CollectItem;
using game::DataManager;
using game::UserInfor;
using K = game::PrefsConstantVar;

bool Shown(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.5f; }

class CollectAlbumScenario : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    if (IsSkipped()) return;
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()>) {};
  }
  void TearDown() override {
    game::FileUpdateHelper::ContentHost = game::FileUpdateHelper::kDefaultContentHost;
    GameSceneScenario::TearDown();
  }
  void Start(int32_t level = 3) {
    Returning(level);
    Boot();
    collect = CollectController::Instance();
    menu = game::MenuController::Instance();
    ASSERT_TRUE(collect && menu && menu->CollectBtn);
    ASSERT_TRUE(Pump([&] { return MenuShown(); }, 600));
    Frames(30);
    DeclineEventInvitation();
  }
  void Collect(const char* id) { collect->OnCollect(DataManager::GetItemDataById(id).get()); }
  // Made-up entries of a category, after its own, so that its list grows.
  void AddEntries(int32_t type, const std::string& prefix, int n) {
    auto* list = collect->AllCollectData.get(type);
    ASSERT_NE(list, nullptr);
    for (int i = 1; i <= n; ++i) {
      auto item = std::make_shared<game::ItemData>(*list->front());
      item->ID = prefix + std::to_string(i);
      list->push_back(item);
    }
  }
  game::UICollect* Album() const { return manager->CachedPanel<game::UICollect>("CollectPanel"); }
  game::UIBox* TopBox() const { return manager->CachedPanel<game::UIBox>("TopBoxPanel"); }
  // The album button on the home page's top bar, then the opening's box check.
  game::UICollect* OpenAlbum() {
    EXPECT_TRUE(ui.TapObject(menu->CollectBtn->gameObject()));
    Frames(30);
    return Album();
  }
  // Waits for the top box's claim button, taps it and waits until the box has closed.
  void ClaimTopBox() {
    ASSERT_TRUE(Pump(
        [&] { return TopBox() && TopBox()->IsOpen() && Shown(TopBox()->ClaimBtnGroup); }, 600));
    ASSERT_TRUE(ui.TapObject(TopBox()->ClaimBtn->gameObject()));
    ASSERT_TRUE(Pump([&] { return !TopBox()->IsOpen(); }, 600));
  }
  // The live cell that shows an entry, or none.
  CollectItem* CellOf(const std::string& id) const {
    for (game::CollectTripleItem* row : Album()->ItemUIList)
      for (const auto& cell : {row->Item1, row->Item2, row->Item3})
        if (cell && cell->EntryID() == id && Shown(cell->curGroup) &&
            row->gameObject()->activeInHierarchy())
          return cell.Get();
    return nullptr;
  }
  game::CollectTypeItem* Tab(int32_t type) const {
    for (const auto& tab : Album()->TypeList)
      if (tab && tab->curCollectType == type) return tab.Get();
    return nullptr;
  }

  CollectController* collect = nullptr;
  game::MenuController* menu = nullptr;
};

TEST_F(CollectAlbumScenario, TabsRowsOfThreeAndEntriesSeenAboveTheBottomBoard) {
  Start();
  Collect("4001");                     // Flowers, top row: one find, no box due yet
  AddEntries(1, "f", 10);              // twelve flowers: four rows, the last under the bottom board
  collect->SaveCollectDic["f1"] = 1;   // top row
  collect->SaveCollectDic["f10"] = 1;  // bottom row, never on screen
  AddEntries(2, "c", 5);               // seven characters: the last row holds one
  game::UICollect* album = OpenAlbum();
  ASSERT_NE(album, nullptr);
  EXPECT_TRUE(album->isCanClick);
  EXPECT_EQ(album->CurSelectType, 1);  // the cat mode is off: the album opens on Flowers
  EXPECT_EQ(album->MaxCount, 4);
  EXPECT_EQ(album->BoxSliderText->text(), "1/2");
  game::CollectTypeItem* cats = Tab(9);
  ASSERT_TRUE(cats && cats->curLayEle);
  EXPECT_FALSE(Shown(cats->curGroup));
  EXPECT_TRUE(cats->curLayEle->ignoreLayout());  // it takes no room in the row
  EXPECT_TRUE(Shown(Tab(1)->SelectGroup));
  EXPECT_TRUE(Shown(Tab(1)->NewGroup));
  EXPECT_FALSE(Shown(Tab(2)->NewGroup));
  CollectItem* found = CellOf("4001");
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(Shown(found->newGroup));
  EXPECT_FALSE(found->mIsNoCollectImage);
  EXPECT_EQ(album->ReadList, (std::vector<std::string>{"4001", "f1"}));  // f10 stays below
  Shot("album_flowers");

  // The bubble of a found entry: its name; a second tap does not restart its 5 s.
  ASSERT_TRUE(ui.TapObject(found->gameObject()));
  EXPECT_TRUE(album->IsShowInfo);
  EXPECT_EQ(collect->GetItemState("4001"), 2);  // seen on the tap
  EXPECT_FALSE(Shown(found->newGroup));
  const auto* rose = DataManager::GetItemDataById("4001").get();
  EXPECT_EQ(album->InfoText->text(),
            game::StrDictionary::GetDictionaryString(rose->NameID, rose->NameID));
  Frames(30);
  Shot("album_bubble");
  Frames(90);
  ASSERT_TRUE(ui.TapObject(found->gameObject()));
  EXPECT_NEAR(album->infoShowTime, 3, 0.1f);
  Frames(200);
  EXPECT_FALSE(album->IsShowInfo);
  EXPECT_FALSE(Shown(album->InfoGroup));

  // Leaving the tab marks what was on screen as seen, and only that.
  ASSERT_TRUE(ui.TapObject(Tab(2)->gameObject()));
  EXPECT_EQ(collect->GetItemState("f1"), 2);
  EXPECT_EQ(collect->GetItemState("f10"), 1);
  EXPECT_TRUE(Shown(Tab(1)->NewGroup));  // f10 is still new
  EXPECT_TRUE(Shown(Tab(2)->SelectGroup));
  EXPECT_EQ(album->MaxCount, 3);
  game::CollectTripleItem* last = nullptr;
  for (game::CollectTripleItem* row : album->ItemUIList)
    if (row->Item1->EntryID() == "c5") last = row;
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(Shown(last->Item1->curGroup));
  EXPECT_FALSE(Shown(last->Item2->curGroup));
  EXPECT_FALSE(Shown(last->Item3->curGroup));
  CollectItem* missing = CellOf("4002");
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(missing->mIsNoCollectImage);  // not found yet: gray
  EXPECT_FLOAT_EQ(missing->curImage->color().r, 0.5f);

  // Not found yet: where to find it; the right column's bubble is pulled back on screen.
  CollectItem* hint = CellOf("c1");
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(ui.TapObject(hint->gameObject()));
  EXPECT_EQ(album->InfoText->text(), "Find it in Kitchen (Match)");  // a copy of 4002
  EXPECT_GT(hint->GetLocalPos().x, 300);
  // Room 540 - 310 - 330 = -100 is below the 30 margin: the body moves 130 to the left.
  EXPECT_NEAR(album->InfoRect->anchoredPosition().x, -130, 0.5f);
  Frames(30);
  Shot("album_hint");
  // An entry of the Find mode says so.
  for (const auto& item : *collect->AllCollectData.get(2))
    if (item->ID == "c2") {
      item->mGametype = 1;
      item->mMap = "5000001";
    }
  CollectItem* findHint = CellOf("c2");
  ASSERT_NE(findHint, nullptr);
  ASSERT_TRUE(ui.TapObject(findHint->gameObject()));
  EXPECT_EQ(album->InfoText->text(), "Find it in Harbour (Find)");

  ASSERT_TRUE(ui.TapObject(album->BackBtn->gameObject()));
  Frames(5);
  EXPECT_EQ(Album(), nullptr);  // destroyed on close
}

TEST_F(CollectAlbumScenario, WithTheCatModeTheAlbumOpensOnItsCats) {
  UserInfor::SetIsLocalVersionB(true);
  UserInfor::SetCatLevel(5);
  Start();
  collect->SaveCollectDic["cat1"] = 1;  // earned, not seen yet
  game::UICollect* album = OpenAlbum();
  ASSERT_NE(album, nullptr);
  EXPECT_TRUE(album->isShowCat);
  EXPECT_EQ(album->CurSelectType, 9);
  EXPECT_TRUE(Shown(Tab(9)->curGroup));
  EXPECT_TRUE(Shown(Tab(9)->SelectGroup));
  EXPECT_TRUE(Shown(Tab(9)->NewGroup));
  EXPECT_EQ(album->MaxCount, 1);  // three cats
  CollectItem* earned = CellOf("cat1");
  CollectItem* next = CellOf("cat2");
  ASSERT_TRUE(earned && next);
  EXPECT_TRUE(Shown(earned->newGroup));
  EXPECT_TRUE(next->mIsNoCollectImage);
  Shot("album_cats");

  // Not earned yet: where it comes from.
  ASSERT_TRUE(ui.TapObject(next->gameObject()));
  EXPECT_EQ(album->InfoText->text(),
            game::StrDictionary::GetDictionaryString("4000007", "Find in the Cat Mode"));
  // Earned: its card, without the flight to the album.
  ASSERT_TRUE(ui.TapObject(earned->gameObject()));
  auto* card = manager->CachedPanel<game::UICatNew>("CatNewShowPanel");
  ASSERT_TRUE(card && card->gameObject()->activeInHierarchy());
  EXPECT_FALSE(card->IsNewCat);
  EXPECT_FALSE(Shown(album->InfoGroup));
  EXPECT_EQ(collect->GetItemState("cat1"), 2);
  UserInfor::SetIsLocalVersionB(false);
}

TEST_F(CollectAlbumScenario, DueBoxesArePaidInTurnAndACrashWithABoxOpenLeavesItDue) {
  Start();
  for (const char* id : {"4001", "4002", "4003", "4004", "4005"}) Collect(id);  // two boxes due
  EXPECT_TRUE(Shown(menu->RedPointGroup));
  const int64_t coins = UserInfor::Coin();
  const std::string firstBox = collect->curBoxData->ID;
  Frames(2);  // committed

  InKilledChild([&] {
    OpenAlbum();
    Pump([&] { return TopBox() && TopBox()->IsOpen() && Shown(TopBox()->ClaimBtnGroup); }, 600);
    Frames(2);  // the open box's frames are committed
  });
  {
    engine::KeyValueStore stored(engine::KeyValueStore::Shared().File());
    EXPECT_EQ(stored.GetInt(K::Coin, 0), coins);
    EXPECT_EQ(stored.GetString(K::CollectBoxDataID, firstBox), firstBox);
  }

  game::UICollect* album = OpenAlbum();
  ASSERT_NE(album, nullptr);
  EXPECT_FALSE(album->isCanClick);  // tabs and back wait for the boxes
  ClaimTopBox();
  Shot("album_box_claimed");
  EXPECT_EQ(UserInfor::Coin(), coins + 50);
  EXPECT_EQ(collect->curBoxData->ID, "2");
  // The slider runs up the next box, then that box is paid too.
  ClaimTopBox();
  EXPECT_EQ(UserInfor::Coin(), coins + 130);
  ASSERT_TRUE(Pump([&] { return album->isCanClick; }, 300));
  EXPECT_EQ(collect->curBoxData->ID, "3");
  EXPECT_EQ(album->BoxSliderText->text(), "0/3");
  EXPECT_FALSE(Shown(menu->RedPointGroup));
  Frames(2);
  EXPECT_EQ(engine::KeyValueStore::Shared().GetString(K::CollectBoxDataID, ""), "3");

  // Opened again: nothing is due, nothing is paid.
  ASSERT_TRUE(ui.TapObject(album->BackBtn->gameObject()));
  Frames(5);
  album = OpenAlbum();
  Frames(60);
  EXPECT_TRUE(album->isCanClick);
  EXPECT_FALSE(TopBox()->IsOpen());
  EXPECT_EQ(UserInfor::Coin(), coins + 130);
}

TEST_F(CollectAlbumScenario, BoxRowsWithoutAPictureOrARangeStillPayAndTheAlbumCloses) {
  Start();
  Collect("4001");
  Collect("4002");                // the first box is due
  collect->curBoxData->mBox = 0;  // names no box picture of the album
  auto second = collect->CollectBoxList[1];
  second->mStart = second->mTarget = 2;  // a box over no counts, due at once after the first
  const int64_t coins = UserInfor::Coin();
  game::UICollect* album = OpenAlbum();
  ASSERT_NE(album, nullptr);
  ClaimTopBox();  // paid without a picture to fly from
  EXPECT_EQ(UserInfor::Coin(), coins + 50);
  ASSERT_TRUE(Pump([&] { return TopBox()->IsOpen(); }, 300));
  EXPECT_EQ(album->BoxSliderText->text(), "0/0");
  EXPECT_FLOAT_EQ(album->BoxSlider->value(), 1);  // full, not a division by zero
  ClaimTopBox();
  ASSERT_TRUE(Pump([&] { return album->isCanClick; }, 300));
  EXPECT_EQ(collect->curBoxData->ID, "3");
  ASSERT_TRUE(ui.TapObject(album->BackBtn->gameObject()));
  Frames(5);
  EXPECT_EQ(Album(), nullptr);
}

TEST_F(CollectAlbumScenario, PicturesOfTheDownloadedAtlasArriveWhileTheAlbumIsOpen) {
  tools::ContentServer server(
      (std::filesystem::path(SPYGLASS_PACKAGED_DIR).parent_path() / "content_root").string());
  ASSERT_TRUE(server.Start());
  Start();
  game::FileUpdateHelper::ContentHost = server.BaseUrl();
  game::FileUpdateHelper::Instance()->mServerDataVersion = "262";
  Collect("4009");  // a flower whose picture is only in the downloadable atlas
  game::UICollect* album = OpenAlbum();
  ASSERT_NE(album, nullptr);
  CollectItem* cell = CellOf("4009");
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->isWaiting);
  EXPECT_TRUE(Shown(cell->noGroup));
  ASSERT_TRUE(Pump([&] { return !cell->isWaiting; }, 900));
  EXPECT_TRUE(Shown(cell->imageGroup));
  EXPECT_FALSE(Shown(cell->noGroup));
  EXPECT_TRUE(Shown(cell->newGroup));
  EXPECT_EQ(cell->curImage->sprite(), collect->GetSprite("4009"));
}

TEST_F(CollectAlbumScenario, AFailedDownloadLeavesPlaceholdersAndTheAlbumStillCloses) {
  Start();  // no content server answers
  game::UICollect* album = OpenAlbum();
  ASSERT_NE(album, nullptr);
  Frames(240);
  EXPECT_TRUE(album->isCanClick);
  EXPECT_TRUE(album->gameObject()->activeInHierarchy());
  CollectItem* cell = CellOf("4009");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(collect->isloading, 1);  // still asking
  EXPECT_TRUE(cell->isWaiting);
  EXPECT_TRUE(Shown(cell->noGroup));
  EXPECT_FALSE(Shown(cell->imageGroup));
  EXPECT_TRUE(Shown(CellOf("4001")->imageGroup));  // the built-in pictures are there
  Shot("album_placeholders");
  ASSERT_TRUE(ui.TapObject(album->BackBtn->gameObject()));
  Frames(5);
  EXPECT_EQ(Album(), nullptr);
  EXPECT_TRUE(collect->SpriteDic.empty());
}

TEST_F(CollectAlbumScenario, AFindInALevelShowsTheToastAndTheBoxIsClaimedFromTheHomePage) {
  Start();
  Collect("4009");  // one entry already: the next find reaches the first box
  auto level = DataManager::GetLevelDataByID(1);
  ASSERT_TRUE(level);
  director->StartLevel(level, false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(60);
  // The player taps what the map shows, area by area, until a collectible is among the finds.
  auto collectibleFound = [&] {
    for (const auto& [entry, state] : collect->SaveCollectDic)
      if (entry != "4009" && state == 1) return entry;
    return std::string();
  };
  for (int round = 0; round < 8 && collectibleFound().empty(); ++round) {
    std::vector<engine::Ref<engine::GameObject>> unfound(map->AllItems.begin(),
                                                         map->AllItems.end());
    for (const auto& go : unfound) {
      if (!go || !collectibleFound().empty()) continue;
      TapItem(go.Get());
    }
  }
  const std::string id = collectibleFound();
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(collect->curSliderNum, 2);
  EXPECT_EQ(DataManager::GetItemDataById(id)->getItemType(), game::ItemType::CollectItem);
  EXPECT_TRUE(Playing());
  auto* toast = manager->CachedPanel<game::UICollectTips>("CollectTipsPanel");
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
  Frames(10);
  Shot("collect_toast");
  ASSERT_TRUE(Pump([&] { return !manager->CachedPanel<game::UICollectTips>("CollectTipsPanel"); },
                   300));  // gone by itself about 2 s after its show

  director->BackToHome(game::GameType::Find);
  ASSERT_TRUE(Pump([&] { return !CloudUp() && MenuShown(); }, 600));
  Frames(30);
  EXPECT_TRUE(Shown(menu->RedPointGroup));
  const int64_t coins = UserInfor::Coin();
  // The finds asked for a rating on the way home: the player says no.
  if (auto* rate = manager->CachedPanel<game::UIRate>("RatePanel");
      rate && rate->gameObject()->activeInHierarchy()) {
    ASSERT_TRUE(ui.TapObject(rate->CloseBtn->gameObject()));
    Frames(30);
  }
  game::UICollect* album = OpenAlbum();
  ASSERT_NE(album, nullptr);
  CollectItem* cell = CellOf(id);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(Shown(cell->newGroup));
  Shot("album_new_entry");
  ClaimTopBox();
  EXPECT_EQ(UserInfor::Coin(), coins + 50);
  ASSERT_TRUE(Pump([&] { return album->isCanClick; }, 300));
  EXPECT_FALSE(Shown(menu->RedPointGroup));
  ASSERT_TRUE(ui.TapObject(album->BackBtn->gameObject()));
  Frames(5);
  EXPECT_EQ(collect->GetItemState(id), 2);  // seen on this visit
}

// Every entry of the album can be found: on the map its hint names, in the mode it names,
// the level holds it and a tap on it records it.
TEST_F(CollectAlbumScenario, EveryCollectibleIsOnTheMapAndInTheModeItsHintNames) {
  Start(7);  // every classic map reached
  using Where = std::pair<std::string, game::GameType>;
  std::map<Where, std::vector<std::string>> entries;  // by map name key and mode
  size_t total = 0;
  for (const auto& item : DataManager::GetItemDataList())
    if (item->getItemType() == game::ItemType::CollectItem) {
      entries[{item->mMap, static_cast<game::GameType>(item->mGametype)}].push_back(item->ID);
      ++total;
    }
  ASSERT_FALSE(entries.empty());
  auto levelOf = [](const std::string& displayName) {
    for (const auto& level : DataManager::GetLevelDataList())
      if (level->mDisplayName == displayName) return level;
    return std::shared_ptr<game::LevelData>();
  };
  // The finds may lose an item of the lost-and-found quest, or ask for a rating: not now.
  auto notNow = [&] {
    game::UIMissing* quest = manager->CachedPanel<game::UIMissing>("MissingPanel");
    if (quest && quest->isShow) {
      Frames(30);
      ui.TapObject(quest->NotNowBtn->gameObject());
      Frames(40);
    }
    auto* rate = manager->CachedPanel<game::UIRate>("RatePanel");
    if (rate && rate->gameObject()->activeInHierarchy()) {
      Frames(30);
      ui.TapObject(rate->NoBtn->gameObject());
      Frames(30);
    }
  };
  size_t found = 0;
  for (const auto& [where, ids] : entries) {
    const auto& [mapName, mode] = where;
    SCOPED_TRACE(mapName + " mode " + std::to_string(static_cast<int>(mode)));
    ASSERT_TRUE(mode == game::GameType::Find || mode == game::GameType::Match);
    auto level = levelOf(mapName);
    ASSERT_TRUE(level) << "no classic map is named " << mapName;
    director->curLevelData = level;
    director->IsInPremium = false;
    director->BeforeGameStart(mode, false);
    ASSERT_TRUE(Pump([&] { return Playing(); }));
    ASSERT_EQ(director->curGameType, mode);
    Frames(40);
    notNow();
    for (const std::string& id : ids) {
      // Its copies on the map: a Match pair's two halves are tapped one after the other.
      std::vector<engine::Ref<engine::GameObject>> copies;
      for (const auto& ref : map->AllItems)
        if (const game::MapItemInfo* info = ref ? map->GetItemByID(ref->name()) : nullptr)
          if (info->itemName == id) copies.push_back(ref);
      EXPECT_FALSE(copies.empty()) << id << " is not on the map";
      for (int round = 0; round < 3 && collect->GetItemState(id) == 0; ++round)
        for (const auto& ref : copies)
          if (ref && collect->GetItemState(id) == 0) {
            TapItem(ref.Get());
            notNow();
          }
      EXPECT_EQ(collect->GetItemState(id), 1) << id << " was not recorded";
      if (collect->GetItemState(id) == 1) ++found;
    }
    if (mode == game::GameType::Match && mapName == "5000002") {
      Frames(30);
      Shot("collect_match_find");
    }
    director->BackToHome(mode);
    ASSERT_TRUE(Pump([&] { return !CloudUp() && MenuShown(); }, 600));
    Frames(10);
  }
  EXPECT_EQ(found, total);
}

TEST_F(CollectAlbumScenario, TappingTheToastPausesTheLevelUntilTheAlbumCloses) {
  Start();
  Collect("4009");
  director->StartLevel(DataManager::GetLevelDataByID(1), false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(60);
  auto* screen = manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  ASSERT_TRUE(screen && screen->CanClickBtn());
  game::UICollectTips::OnLevelFind("4001");  // the second entry: the first box is reached
  auto* toast = manager->CachedPanel<game::UICollectTips>("CollectTipsPanel");
  ASSERT_NE(toast, nullptr);
  Frames(30);  // its show clip
  Shot("collect_toast_level");
  ASSERT_TRUE(ui.TapObject(toast->ClickBtn->gameObject()));
  EXPECT_FALSE(screen->CanClickBtn());  // paused
  game::UICollect* album = Album();
  ASSERT_NE(album, nullptr);
  Frames(30);
  ClaimTopBox();  // paid above the level
  ASSERT_TRUE(Pump([&] { return album->isCanClick; }, 300));
  EXPECT_FALSE(manager->CachedPanel<game::UICollectTips>("CollectTipsPanel"));
  ASSERT_TRUE(ui.TapObject(album->BackBtn->gameObject()));
  Frames(5);
  EXPECT_TRUE(screen->CanClickBtn());  // the level goes on
}

TEST_F(CollectAlbumScenario, ARatingAskedWhileTheToastShowsWaitsUntilTheToastHasGone) {
  Start();
  Collect("4009");
  director->StartLevel(DataManager::GetLevelDataByID(1), false);
  ASSERT_TRUE(Pump([&] { return Playing(); }));
  Frames(60);
  game::UICollectTips::OnLevelFind("4001");  // the first box is reached
  ASSERT_NE(manager->CachedPanel<game::UICollectTips>("CollectTipsPanel"), nullptr);
  Frames(10);
  // The finds count toward the rating request too: it comes due now.
  game::UIRate* rate = manager->ui_rate();
  ASSERT_NE(rate, nullptr);
  rate->ShowUI(nullptr);
  Frames(30);
  EXPECT_FALSE(rate->isShow);
  EXPECT_FALSE(rate->gameObject()->activeInHierarchy());
  Shot("collect_toast_rating_waits");
  ASSERT_TRUE(
      Pump([&] { return !manager->CachedPanel<game::UICollectTips>("CollectTipsPanel"); }, 300));
  ASSERT_TRUE(Pump([&] { return rate->isShow; }, 60));
  Frames(30);
  EXPECT_TRUE(rate->gameObject()->activeInHierarchy());
  Shot("rating_after_toast");
  ASSERT_TRUE(ui.TapObject(rate->NoBtn->gameObject()));
  Frames(30);
  // Closed, the dialog may be gone: look it up again.
  game::UIRate* after = manager->CachedPanel<game::UIRate>("RatePanel");
  EXPECT_FALSE(after && after->isShow);
}

}  // namespace
}  // namespace testing_support
