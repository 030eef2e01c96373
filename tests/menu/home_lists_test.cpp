// The map tile's states and what each writes (a recycled tile keeps nothing of its last map),
// rows ending on "coming soon", the cat progress strip's steps and change, the mode cards' coin
// rule, the challenge level cells and their locks, and the settings stored at once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_controller.h"
#include "menu/cat_slider_ui.h"
#include "menu/challenge_game_item.h"
#include "menu/challenge_ui_double_item.h"
#include "menu/challenge_ui_item.h"
#include "menu/game_type_ui_item.h"
#include "menu/map_ui_double_item.h"
#include "menu/map_ui_item.h"
#include "menu/ui_cat_new.h"
#include "menu/ui_challenge_level.h"
#include "menu/ui_choice_game.h"
#include "tests/menu/menu_save_fixture.h"

namespace game {
namespace {

// Builds widgets from bare objects with just the parts a test needs, on top of real level tables
// and a real progress store.
class HomeListsTest : public MenuSaveTest {
 protected:
  // Level() asks GameManager for the level order, so PreLoadData has to run before a test body
  // looks up a level.
  void SetUp() override {
    MenuSaveTest::SetUp();
    progress = Place<LevelController>();
    Place<GameManager>()->PreLoadData();
    Frames(1);
  }

  // Makes a named child, adds a RectTransform and then the wanted component. The parts are reached
  // through the returned pointers, so several children may share a name.
  template <class T>
  static T* Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>();
    return go->AddComponent<T>();
  }
  // A tile with every part a normal tile has.
  MapUIItem* Tile() {
    engine::GameObject* go = engine::GameObject::Create("Tile");
    go->AddComponent<engine::RectTransform>();
    auto* t = go->AddComponent<MapUIItem>();
    t->curGroup = go->AddComponent<engine::CanvasGroup>();
    // The loops run over the addresses of the fields, so the assignment fills the tile itself.
    // Looping over copies would leave its parts null.
    for (auto* g : {&t->NormalGroup, &t->SelectGroup, &t->startGroup, &t->FinishedGroup,
                    &t->HardGroup, &t->lockHardGroup, &t->gameGroup, &t->lockGroup,
                    &t->ComingSoonGroup, &t->CoinGroup, &t->GrayCoinGroup, &t->SaleGroup})
      *g = Child<engine::CanvasGroup>(go, "Group");
    for (auto* i : {&t->fillImage, &t->findSliderimage, &t->matchSliderimage})
      *i = Child<engine::Image>(go, "Fill");
    for (auto* x : {&t->mapNameText, &t->lockNameText, &t->findLevelText, &t->matchLevelText,
                    &t->coinLevelText})
      *x = Child<engine::Text>(go, "Text");
    return t;
  }
  // A missing group counts as off, so an EXPECT_FALSE on it also passes when the part was not set
  // up.
  static bool On(const engine::Ref<engine::CanvasGroup>& g) { return g && g->alpha > 0.5f; }
  // Positions are on the same scale as the player's level: position 3 is the current map of a
  // level 3 player.
  std::shared_ptr<LevelData> Level(int32_t position) {
    return DataManager::GetLevelDataByID(GameManager::Instance()->GetLevelID(position));
  }
  // A saved Find progress of `found` of `all` items for the level.
  void SaveFind(const LevelData& level, int32_t found, int32_t all) {
    // Puts the progress straight into the controller's map, under the level's Find asset. The
    // share found comes from the list's length, so the zeros in it are mere placeholders; 5 of 20
    // gives 0.25. An existing entry is replaced.
    auto save = std::make_shared<SaveProgressLevelData>();
    save->AllCount = all;
    save->FindItemIndexList = std::vector<int32_t>(static_cast<size_t>(found), 0);
    progress->SaveLevelDic.insert_or_assign(level.mFindDataAsset, save);
  }

  LevelController* progress = nullptr;
};

TEST_F(HomeListsTest, TileStatesFollowThePlayersLevel) {
  UserInfor::SetLevel(3);
  MapUIItem* tile = Tile();
  struct Case {
    int32_t index;
    bool played, current, locked;
  };
  // With the player at level 3, position 1 is behind and shows as played, 3 is the current one and
  // 5 is still locked. One tile goes through the three cases in turn, so a group left on from the
  // case before would fail.
  for (const Case& c :
       {Case{1, true, false, false}, Case{3, false, true, false}, Case{5, false, false, true}}) {
    SCOPED_TRACE(c.index);
    tile->UpdateInfo(Level(c.index), c.index, false);
    EXPECT_EQ(On(tile->gameGroup), c.played);
    EXPECT_EQ(On(tile->startGroup), c.current);
    EXPECT_EQ(On(tile->SelectGroup), c.current);
    // The normal frame serves played and locked tiles alike; the current tile swaps it for the
    // selected one.
    EXPECT_EQ(On(tile->NormalGroup), !c.current);
    EXPECT_EQ(On(tile->lockGroup), c.locked);
    EXPECT_FALSE(On(tile->ComingSoonGroup));
    EXPECT_TRUE(On(tile->curGroup));
    EXPECT_FALSE(tile->mapNameText->text().empty());
  }
}

TEST_F(HomeListsTest, FillsAndTheCoinBadgeAreWrittenForEveryMap) {
  UserInfor::SetLevel(3);
  MapUIItem* tile = Tile();
  SaveFind(*Level(1), 5, 20);
  SaveFind(*Level(3), 5, 20);
  // Find 3 and Match 3 are both ahead of Coin 2, so the coin mode is open. The second record below
  // has Find at 2, which is level with Coin and not ahead, and that shuts it.
  SingleMapInfo open{.FindLevel = 3, .MatchLevel = 3, .CoinLevel = 2};
  progress->SaveMapInfo(*Level(1), open);
  tile->UpdateInfo(Level(1), 1, false);
  EXPECT_NEAR(tile->findSliderimage->fillAmount(), 0.325f, 1e-5);  // 0.15 + 0.7 x 0.25
  // No progress gives a plain 0 and not the 0.15 at which a started bar begins.
  EXPECT_FLOAT_EQ(tile->matchSliderimage->fillAmount(), 0);
  EXPECT_TRUE(On(tile->CoinGroup));
  EXPECT_FALSE(On(tile->GrayCoinGroup));
  EXPECT_EQ(tile->findLevelText->text(), "Lv.3");
  // The same tile recycled for a played map without progress and with its coin mode shut.
  SingleMapInfo shut{.FindLevel = 2, .MatchLevel = 3, .CoinLevel = 2};
  progress->SaveMapInfo(*Level(2), shut);
  tile->UpdateInfo(Level(2), 2, false);
  // The tile still held 0.325 from the first map, so the zero has to be written even though this
  // map has no saved progress.
  EXPECT_FLOAT_EQ(tile->findSliderimage->fillAmount(), 0);
  EXPECT_FALSE(On(tile->CoinGroup));
  EXPECT_TRUE(On(tile->GrayCoinGroup));
  EXPECT_EQ(tile->findLevelText->text(), "Lv.2");
  // The current map: 0.1 + 0.9 x 0.25.
  tile->UpdateInfo(Level(3), 3, false);
  EXPECT_NEAR(tile->fillImage->fillAmount(), 0.325f, 1e-5);
  // On the current map the progress goes into the large fill, and the small Find bar is set to 0
  // although 5 of 20 items are found.
  EXPECT_FLOAT_EQ(tile->findSliderimage->fillAmount(), 0);
  // Position 4 is past the player's level. The large fill must drop from 0.325 to 0 and not carry
  // over the last map's value.
  tile->UpdateInfo(Level(4), 4, false);
  EXPECT_FLOAT_EQ(tile->fillImage->fillAmount(), 0);
}

TEST_F(HomeListsTest, RowsEndOnComingSoonAndTilesWithoutARecordIgnoreTaps) {
  UserInfor::SetLevel(1);
  engine::GameObject* go = engine::GameObject::Create("Row");
  go->AddComponent<engine::RectTransform>();
  auto* row = go->AddComponent<MapUIDoubleItem>();
  row->MapItem1 = Tile();
  row->MapItem2 = Tile();
  // The record and the position are passed separately, so level 1's record can stand at position
  // 7. An empty second record turns the right tile into "coming soon".
  row->UpdateInfo(Level(1), std::shared_ptr<LevelData>{}, 7, 8, false);
  EXPECT_TRUE(row->MapItem1->curLevelData);
  EXPECT_TRUE(On(row->MapItem2->ComingSoonGroup));
  EXPECT_TRUE(row->MapItem2->mapNameText->text().empty());
  // With both records empty the left tile takes "coming soon" and the right one is hidden whole,
  // so the notice does not appear twice in a row.
  row->UpdateInfo(std::shared_ptr<LevelData>{}, std::shared_ptr<LevelData>{}, 9, 10, false);
  EXPECT_TRUE(On(row->MapItem1->ComingSoonGroup));
  EXPECT_FALSE(On(row->MapItem2->curGroup));
  row->MapItem1->OnClickMap();  // no record: nothing starts
  EXPECT_NE(GameManager::Instance()->CurrentGameState(), GameState::InGame);
}

class CatSliderTest : public HomeListsTest {
 protected:
  CatSliderUI* Slider() {
    engine::GameObject* go = engine::GameObject::Create("CatSlider");
    go->AddComponent<engine::RectTransform>();
    auto* s = go->AddComponent<CatSliderUI>();
    s->CurGroup = go->AddComponent<engine::CanvasGroup>();
    s->CatSlider = Child<engine::Slider>(go, "Bar");
    s->CatSliderText = Child<engine::Text>(go, "Text");
    return s;  // no name, no button: the home page's widget may lack both
  }
  // The span is the target less the start: Cat(1, 6) takes five wins and is complete once the
  // player reaches level 6.
  std::shared_ptr<CatCollectData> Cat(int32_t from, int32_t to) {
    auto cat = std::make_shared<CatCollectData>();
    cat->ID = "c";
    cat->mNameID = "c";
    cat->mPic = "cat_1";
    cat->mStartLevel = from;
    cat->mTargetLevel = to;
    return cat;
  }
};

TEST_F(CatSliderTest, ProgressReadsTheLevelsWonTowardsTheCat) {
  CatSliderUI* s = Slider();
  struct Case {
    int32_t level;
    const char* text;
    float fill;
  };
  // The count is the level less the start, held at the span. Level 4 gives 4 - 1 = 3 of 5, a fill
  // of 0.6, while level 9 would give 8 and is held at 5.
  for (const Case& c :
       {Case{1, "0/5", 0}, Case{4, "3/5", 0.6f}, Case{6, "5/5", 1}, Case{9, "5/5", 1}}) {
    s->InitShowSlider(Cat(1, 6), c.level);
    EXPECT_EQ(s->CatSliderText->text(), c.text);
    EXPECT_NEAR(s->CatSlider->value(), c.fill, 1e-5);
  }
  // The span of 0 would make the fill a division by zero, so this case needs its own answer.
  s->InitShowSlider(Cat(4, 4), 4);  // a cat over no levels is full
  EXPECT_EQ(s->CatSliderText->text(), "0/0");
  EXPECT_FLOAT_EQ(s->CatSlider->value(), 1);
  // No cat left counts as complete, yet the text and the bar are blanked so that the last cat's
  // numbers do not stay on screen.
  s->InitShowSlider(nullptr, 4);
  EXPECT_TRUE(s->isComplete());
  EXPECT_EQ(s->CatSliderText->text(), "");
  EXPECT_FLOAT_EQ(s->CatSlider->value(), 0);
}

TEST_F(CatSliderTest, TheLastStepGrowsOverOneAndAHalfSecondsThenCallsBack) {
  CatSliderUI* s = Slider();
  int done = 0;
  s->ShowSlider(Cat(1, 6), 4, true, [&] { ++done; });
  // Level 4 stands at 3/5, but the animated show begins one win earlier, so the step just earned
  // is seen growing.
  EXPECT_EQ(s->CatSliderText->text(), "2/5");
  Frames(60);
  EXPECT_EQ(done, 0);
  // At 60 frames a second the growth takes 90 frames. After 60 of them two thirds of the step from
  // 0.4 to 0.6 is done, about 0.533. The tolerance of 0.02 is worth some nine frames.
  EXPECT_NEAR(s->CatSlider->value(), 0.4f + 0.2f * (60.0f / 90), 0.02f);
  // 95 frames in total lie past the 90 needed. The text and the callback are checked after the
  // end, the text having moved from 2/5 to 3/5.
  Frames(35);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(s->CatSliderText->text(), "3/5");
  s->ShowSlider(nullptr, 4, true, [&] { ++done; });  // no cat left: at once
  EXPECT_EQ(done, 2);
}

TEST_F(CatSliderTest, TheChangeSwitchesCatsAtItsEventAndCallsBackAtItsEnd) {
  CatSliderUI* s = Slider();
  // The old cat starts complete, 3 of 3 at level 4. The next one begins where it ended, so the
  // same level reads 0/3.
  s->InitShowSlider(Cat(1, 4), 4);
  int done = 0;
  // Without the animation both events come at once, so the caller is not left waiting.
  s->ShowChange(Cat(4, 7), 4, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(s->CatSliderText->text(), "0/3");
  // With it, the switch and the end come from the clip's events in order.
  auto* animator = s->gameObject()->AddComponent<engine::Animator>();
  // The two events fall at 0.3 s and 0.6 s, which is frame 18 and frame 36. The checks below sit
  // between them at 10, 25 and 50 frames: before the switch, after the switch but before the end,
  // and after the end.
  animator->SetController(engine::AnimatorController::FromJsonText(
      R"({"clips": [{"name": "CatChange", "length": 0.6, "events": [
           {"time": 0.3, "function": "OnChangeCat"}, {"time": 0.6, "function": "OnChangeCatFinish"}]}],
         "defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "CatChange", "clip": "CatChange"}]})",
      "CatChange"));
  s->ChangeAnima = animator;
  Frames(1);
  s->ShowChange(Cat(7, 11), 8, [&] { ++done; });
  Frames(10);
  EXPECT_EQ(s->CatSliderText->text(), "0/3");  // still the old cat
  Frames(15);
  EXPECT_EQ(s->CatSliderText->text(), "1/4");
  // The new cat is already on show, but the callback waits for the second event. The count of 1 is
  // left from the call without an animation.
  EXPECT_EQ(done, 1);
  Frames(25);
  EXPECT_EQ(done, 2);
}

TEST_F(HomeListsTest, TheCoinCardOpensOnlyWhenBothOtherModesAreAhead) {
  engine::GameObject* go = engine::GameObject::Create("Coin");
  go->AddComponent<engine::RectTransform>();
  auto* card = go->AddComponent<GameTypeUIItem>();
  card->curGameType = GameType::Coin;
  for (auto* g : {&card->CanPlayGroup, &card->CannotPlayGroup, &card->onlyFindGroup,
                  &card->onlyMatchGroup, &card->onlyNoGroup})
    *g = Child<engine::CanvasGroup>(go, "Group");
  struct Case {
    int32_t find, match, coin;
    bool open, onlyFind, onlyMatch, onlyNo;
  };
  // Find and Match must both be strictly above Coin. 3/2/2 lights the group for Find alone being
  // ahead, 2/3/2 the one for Match, and 2/2/2 the one for neither. When the card opens, none of
  // the three hints may stay lit, and the last case checks this after the others have lit them.
  for (const Case& c :
       {Case{3, 2, 2, false, true, false, false}, Case{2, 3, 2, false, false, true, false},
        Case{2, 2, 2, false, false, false, true}, Case{3, 3, 2, true, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.find << c.match << c.coin);
    card->InitCoinInfo(
        SingleMapInfo{.FindLevel = c.find, .MatchLevel = c.match, .CoinLevel = c.coin}, nullptr);
    EXPECT_EQ(On(card->CanPlayGroup), c.open);
    EXPECT_EQ(On(card->CannotPlayGroup), !c.open);
    EXPECT_EQ(On(card->onlyFindGroup), c.onlyFind);
    EXPECT_EQ(On(card->onlyMatchGroup), c.onlyMatch);
    EXPECT_EQ(On(card->onlyNoGroup), c.onlyNo);
  }
  // The Find card: "Start" and an empty bar, or "Continue" at 0.12 + 0.88 x 0.05.
  card->curGameType = GameType::Find;
  // These two parts are added late, so the coin cases above ran on a card without a play text or a
  // bar.
  card->playText = Child<engine::Text>(go, "Play");
  card->levelSlider = Child<engine::Slider>(go, "Bar");
  // The offset of 0.12 applies only to a started level; progress 0 leaves the bar truly empty.
  card->InitInfo(3, 0, nullptr);
  EXPECT_EQ(card->playText->text(), "Start");
  EXPECT_FLOAT_EQ(card->levelSlider->value(), 0);
  card->InitInfo(3, 0.05f, nullptr);
  EXPECT_EQ(card->playText->text(), "Continue");
  EXPECT_NEAR(card->levelSlider->value(), 0.164f, 1e-5);
}

TEST_F(HomeListsTest, ChallengeCellsLockPastTheNextLevelAndShortKindsEndOnComingSoon) {
  auto cell = [&] {
    engine::GameObject* go = engine::GameObject::Create("Cell");
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<ChallengeUIItem>();
    c->curGroup = go->AddComponent<engine::CanvasGroup>();
    c->lockGroup = Child<engine::CanvasGroup>(go, "Lock");
    c->ComingSoonGroup = Child<engine::CanvasGroup>(go, "Soon");
    // One frame for each of the three kinds, picked by kind number less one, so kind 3 uses index
    // 2.
    for (int i = 0; i < 3; ++i) c->LevelGroups.emplace_back(Child<engine::CanvasGroup>(go, "Open"));
    c->LevelText.emplace_back(Child<engine::Text>(go, "Text"));
    return c;
  };
  const RowList<ChallengeData>* ghosts = DataManager::GetChallengeDataByGroupId(3);
  // The cases read rows up to index 4, so fewer than five rows must stop the test before the
  // lookups.
  ASSERT_TRUE(ghosts && ghosts->size() >= 5);
  ChallengeUIItem* c = cell();
  struct Case {
    int32_t index, progress;
    bool locked;
  };
  // The index counts from 0 and the progress is the number of levels won, so a cell is open while
  // its index is at most the progress. With nothing won, index 0 is open and 1 is locked; with
  // five won, index 5 is the next to play and index 4 is already won.
  for (const Case& k :
       {Case{0, 0, false}, Case{1, 0, true}, Case{5, 5, false}, Case{4, 5, false}}) {
    // The record is capped at the fifth row to keep the lookup in range for index 5. The number
    // shown comes from the index passed in, not from the record.
    c->UpdateInfo((*ghosts)[static_cast<size_t>(std::min(k.index, 4))], k.index, k.progress);
    EXPECT_EQ(On(c->lockGroup), k.locked) << k.index << "/" << k.progress;
    EXPECT_EQ(c->LevelText[0]->text(), std::to_string(k.index + 1));
    EXPECT_TRUE(On(c->LevelGroups[2]));  // the Ghost frame
    EXPECT_FALSE(On(c->LevelGroups[0]) || On(c->LevelGroups[1]));
  }
  // A kind of 9 levels: 5 rows, the last with level 9 and "coming soon".
  engine::GameObject* go = engine::GameObject::Create("Row");
  go->AddComponent<engine::RectTransform>();
  auto* row = go->AddComponent<ChallengeUIDoubleItem>();
  row->MapItem1 = cell();
  row->MapItem2 = cell();
  row->UpdateInfo((*ghosts)[0], nullptr, 8, 0);
  EXPECT_TRUE(On(row->MapItem2->ComingSoonGroup));
  EXPECT_EQ(row->MapItem1->LevelText[0]->text(), "9");
  // The text names the level being played, one past those won, and is held at the total: 0 won
  // reads 1/10, and 10 won stays at 10/10 and does not become 11/10.
  EXPECT_EQ(ChallengeGameItem::ProgressText(0, 10), "1/10");
  EXPECT_EQ(ChallengeGameItem::ProgressText(10, 10), "10/10");
  EXPECT_STREQ(UIChallengeLevel::StyleOf(3).format, "{0}/<color=#CDE2F9>{1}</color>");
  // Colours are held as fractions of 1, so a byte value is divided by 255.
  EXPECT_NEAR(UIChallengeLevel::StyleOf(3).title.r, 165 / 255.0f, 1e-5);
  EXPECT_NEAR(UIChallengeLevel::StyleOf(3).outline.b, 227 / 255.0f, 1e-5);
  EXPECT_STREQ(UIChallengeLevel::StyleOf(7).format, "{0}/<color=#DCFAC8>{1}</color>");
}

TEST_F(HomeListsTest, PanelsWithoutAShowClipTakeTapsFromTheNextFrame) {
  engine::GameObject* go = engine::GameObject::Create("ChoiceGamePanel");
  go->AddComponent<engine::RectTransform>();
  auto* chooser = go->AddComponent<UIChoiceGame>();
  Frames(1);
  chooser->ShowUI(*Level(1), SingleMapInfo{.FindLevel = 1}, 0, 0);
  // A tap in the same frame as the show is ignored; clicks open one frame later when there is no
  // clip to wait for.
  chooser->OnSelectGame(GameType::Find);  // during the show: nothing
  EXPECT_FALSE(chooser->CanClick);
  Frames(1);
  ASSERT_TRUE(chooser->CanClick);
  // The accepted choice closes the panel to further clicks at once, so a quick second tap cannot
  // start another mode.
  chooser->OnSelectGame(GameType::Match);  // the first choice takes the clicks
  EXPECT_FALSE(chooser->CanClick);

  auto card = [&] {
    engine::GameObject* c = engine::GameObject::Create("CatNewShowPanel");
    c->AddComponent<engine::RectTransform>();
    return c->AddComponent<UICatNew>();
  };
  auto cat = std::make_shared<CatCollectData>();
  cat->mPic = "cat_1";
  int closed = 0;
  UICatNew* album = card();
  Frames(1);
  album->ShowUI(
      cat, [&] { ++closed; }, false);
  // The tap comes before a frame has passed since the show, so it is dropped and the counter stays
  // at 0.
  album->OnClickTap();
  EXPECT_EQ(closed, 0);
  Frames(1);
  album->OnClickTap();  // a plain card closes on its tap
  EXPECT_EQ(closed, 1);
  // A new cat's card closes only after its flight (no clip: at once) and half a second.
  UICatNew* fresh = card();
  Frames(1);
  fresh->ShowUI(
      cat, [&] { ++closed; }, true);
  Frames(1);
  // The half second starts from this tap. 20 frames are about 0.33 s, too early, and 40 are about
  // 0.67 s. The counter already holds 1 from the plain card, so the close shows as 2.
  fresh->OnClickTap();
  Frames(20);
  EXPECT_EQ(closed, 1);
  Frames(20);
  EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace game
