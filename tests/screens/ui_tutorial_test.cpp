// The tutorial overlay on the real level screen: each lesson's steps in order with the taps it
// asks for, the steps skipped when the other lesson was done first, the stored flags and the
// analytics steps, the pinch step's two ways out, the hole following its target after a
// screen-size change, and an overlay destroyed mid-step.

#include "screens/ui_tutorial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/device.h"
#include "engine/input/input_driver.h"
#include "engine/ui/rect_transform_utility.h"
#include "foundation/data_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "gameplay/camera_controller.h"
#include "gameplay/director_hooks.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "interface/ui_manager.h"
#include "screens/level_panels.h"
#include "screens/ui_game_play.h"
#include "screens/ui_life_out.h"
#include "tests/support/game_scene_scenario.h"
#include "tests/support/host_events.h"

namespace testing_support {
namespace {

using game::PrefsConstantVar;
using game::TutorialType;
using game::UITutorial;

// Fixture for the lessons, played on the real level screen through its overlay. Each test starts a
// level that owes a lesson, waits until a step is current, then answers the steps in order with
// the tap helpers and reads back the step, the stored flags and the reported analytics.
class TutorialTest : public GameSceneScenario {
 protected:
  void SetUp() override {
    GameSceneScenario::SetUp();
    // A skip or fatal failure in the base set-up merely returns to here, so this method has to
    // stop by itself before it touches the hooks.
    if (IsSkipped() || HasFatalFailure()) return;
    // The daily bonus window is replaced by one that reports itself closed at once, so whatever
    // waits for its closing runs on without a tap.
    game::DirectorHooks::DailyBonusShowUI = [](std::function<void()> closed) { closed(); };
  }
  // The current step is static, not a field of the overlay, so it can still be read after the
  // overlay is destroyed.
  static TutorialType Step() { return *UITutorial::CurTutorialType; }
  UITutorial* Tut() const { return UITutorial::OfLevelScreen(); }
  game::UIGamePlay* Screen() const {
    return manager->CachedPanel<game::UIGamePlay>("GamePlayPanel");
  }
  // A flag means "still owed", and a key that was never stored reads as true. Expecting false
  // therefore proves that the lesson wrote its completion, while expecting true also holds for an
  // untouched key.
  bool Flag(const std::string& key) { return prefs().GetValueBool(key, true); }
  // A player at level 1 with the classic lesson owed; `catDone` says whether the cat lesson
  // is behind them. Boots home (the cat lesson is not started) and opens level 1 in Find.
  void FirstFindLevel(bool catDone) {
    // The order matters: the cat lesson is marked done before booting so that it doesn't start
    // there, and is made owed again after the boot when the test asks for that.
    prefs().SetValueBool(PrefsConstantVar::TutorialCat, false, true);
    Boot();
    // A fatal assertion leaves just the function it stands in. This check stops the helper after a
    // failed boot, and the tests repeat it after calling the helper.
    if (HasFatalFailure()) return;
    if (!catDone) prefs().SetValueBool(PrefsConstantVar::TutorialCat, true, true);
    director->StartLevel(game::DataManager::GetLevelDataByID(director->GetLevelID(1)), false);
    // Waits for both conditions, because the level can be playing before the first step has been
    // set.
    ASSERT_TRUE(Pump([&] { return Playing() && Step() != TutorialType::None; }));
  }
  // Waits out a step's set-up, then taps its target.
  void TapTarget(float setup, const char* shot = nullptr) {
    // The extra 0.1 s is a margin past the step's set-up time: an item with 0.8 s is tapped after
    // 0.9 s. The target stays inactive until the set-up ends, so a shorter wait fails the next
    // assertion.
    Seconds(setup + 0.1f);
    if (shot) Shot(shot);
    ASSERT_TRUE(Tut()->MaskClickBtn && Tut()->MaskClickBtn->activeInHierarchy());
    ASSERT_TRUE(ui.TapObject(Tut()->MaskClickBtn.Get()));
    Frames(2);
  }
  void TapLowerArea(const char* shot = nullptr) {
    // Nothing here checks that the lower area is ready, so this fixed wait has to cover the whole
    // set-up of the step.
    Seconds(0.96f);
    if (shot) Shot(shot);
    ASSERT_TRUE(ui.TapObject(Tut()->DownRect->gameObject()));
    Frames(2);
  }
  std::vector<std::string> TutorialSteps() const {
    std::vector<std::string> out;
    // The prefix is 24 characters long, so "Tutorial|Tutorial_param|ItemsInfo" is kept as
    // "ItemsInfo". Other events are dropped, and the order of reporting is preserved.
    for (const std::string& e : AnalyticsEvents(*host))
      if (e.rfind("Tutorial|Tutorial_param|", 0) == 0) out.push_back(e.substr(24));
    return out;
  }
  // The interface point of a map position, in the overlay's space.
  engine::Vec2 OverlayPointOf(engine::Vec3 world) const {
    // Goes from map to screen pixels through the map camera, then from pixels to the overlay's own
    // coordinates through its canvas camera. The result can be compared directly with the centre
    // of the hole.
    const engine::Vec2 screen = game::CameraController::Instance()->GetMapWorldToScreenPoint(world);
    auto* rect = dynamic_cast<engine::RectTransform*>(Tut()->transform());
    engine::Canvas* canvas = Tut()->gameObject()->GetComponentInParent<engine::Canvas>(true);
    engine::Vec2 local{};
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        rect, screen, canvas ? canvas->eventCamera() : nullptr, local);
    return local;
  }
};

TEST_F(TutorialTest, AfterTheCatLessonTheFirstFindLevelTeachesOnlyTheFindAndTheCounter) {
  FirstFindLevel(/*catDone=*/true);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Step(), TutorialType::CollectItem);
  EXPECT_TRUE(game::DirectorHooks::IsInToturial());
  game::UIGamePlay* screen = Screen();
  // The level's own buttons are locked while a lesson runs; the end of the test checks that they
  // come back.
  EXPECT_FALSE(screen->CanClickBtn());
  const int32_t found = map->AllFindCount;
  // A tap during the set-up finds nothing: the target is not there yet.
  EXPECT_FALSE(Tut()->MaskClickBtn->activeInHierarchy());
  TapTarget(0.8f);
  EXPECT_EQ(Step(), TutorialType::ItemsInfo);
  // The step moves on within two frames of the tap, but the count is compared 1.5 s later, which
  // leaves the find time to finish.
  Seconds(1.5f);
  EXPECT_EQ(map->AllFindCount, found + 1);
  TapLowerArea();
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(Flag(PrefsConstantVar::Tutorial));
  EXPECT_FALSE(game::DirectorHooks::IsInToturial());
  EXPECT_FALSE(screen->isInTutorial);
  EXPECT_FALSE(Tut()->gameObject()->activeSelf());
  // The finished lesson leaves the hole at 1500, against 170 around an item, so no small hole is
  // left over from the last step.
  EXPECT_FLOAT_EQ(Tut()->MaskRadius(), 1500);
  // The closing ScaleMap is reported even though the lesson went from the counter straight to
  // None, so the short and the whole lesson end on the same analytics step. The magnifier steps
  // are not reported.
  EXPECT_EQ(TutorialSteps(), (std::vector<std::string>{"CollectItem", "ItemsInfo", "ScaleMap"}));
  Frames(2);
  EXPECT_TRUE(screen->CanClickBtn());
}

TEST_F(TutorialTest, TheWholeClassicLessonRunsThroughTheMagnifierAndThePinch) {
  FirstFindLevel(/*catDone=*/false);
  ASSERT_FALSE(HasFatalFailure());
  game::UIGamePlay* screen = Screen();
  TapTarget(0.8f, "tutorial_classic_1_item");
  ASSERT_EQ(Step(), TutorialType::ItemsInfo);
  TapLowerArea("tutorial_classic_2_items_info");
  ASSERT_EQ(Step(), TutorialType::MagnifierTool);
  Frames(2);
  Shot("tutorial_classic_3_magnifier");
  // The hole sits on the magnifier button, lifted above the darkening.
  EXPECT_FLOAT_EQ(Tut()->MaskRadius(), 112);
  // The button is lifted by a canvas of its own, so the presence of that component is the sign
  // that the step has been laid out.
  ASSERT_TRUE(screen->MagnifierBtn->gameObject()->GetComponent<engine::Canvas>());
  const int32_t magnifiers = game::UserInfor::Magnifier();
  ASSERT_TRUE(ui.TapObject(screen->MagnifierBtn->gameObject()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::MagnifierSelectItem);
  // The classic lesson spends a real magnifier from the player's stock, unlike the cat lesson
  // below.
  EXPECT_EQ(game::UserInfor::Magnifier(), magnifiers - 1);
  EXPECT_TRUE(map->isShowMagnifier);
  const int32_t found = map->AllFindCount;
  TapTarget(1.0f, "tutorial_classic_4_magnifier_item");
  ASSERT_EQ(Step(), TutorialType::ScaleMap);
  Seconds(1.5f);
  Shot("tutorial_classic_5_pinch");
  EXPECT_EQ(map->AllFindCount, found + 1);
  // The whole screen is dark; one finger counts only 2 s after it darkened.
  EXPECT_FLOAT_EQ(Tut()->MaskRadius(), 0);
  ASSERT_TRUE(ui.TapObject(Tut()->MaskImage->gameObject()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::ScaleMap);
  // With the wait before the first tap this makes about 3 s, past the 2 s limit, so the same
  // single tap that was ignored now ends the lesson.
  Seconds(1.5f);
  ASSERT_TRUE(ui.TapObject(Tut()->MaskImage->gameObject()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(Flag(PrefsConstantVar::Tutorial));
  // Finishing the classic lesson must not clear the cat lesson, which has its own flag.
  EXPECT_TRUE(Flag(PrefsConstantVar::TutorialCat));
  EXPECT_EQ(TutorialSteps(), (std::vector<std::string>{"CollectItem", "ItemsInfo", "MagnifierTool",
                                                       "MagnifierSelectItem", "ScaleMap"}));
}

TEST_F(TutorialTest, TwoFingersEndThePinchStepAtOnce) {
  FirstFindLevel(/*catDone=*/false);
  ASSERT_FALSE(HasFatalFailure());
  TapTarget(0.8f);
  TapLowerArea();
  ASSERT_TRUE(ui.TapObject(Screen()->MagnifierBtn->gameObject()));
  Frames(2);
  TapTarget(1.0f);
  ASSERT_EQ(Step(), TutorialType::ScaleMap);
  // One second is still inside the 2 s in which a single finger is ignored, so the step can end
  // here through the two fingers alone.
  Seconds(1.0f);
  // Both pointers, with different ids, are held down across the same frames. Releasing the first
  // before pressing the second would make two single taps instead.
  engine::InputDriver::Press({200, 400}, 0);
  engine::InputDriver::Press({340, 560}, 1);
  Frames(2);
  engine::InputDriver::Release({200, 400}, 0);
  engine::InputDriver::Release({340, 560}, 1);
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(Flag(PrefsConstantVar::Tutorial));
}

TEST_F(TutorialTest, TheMatchLessonFindsAPairAndPointsAtTheCounter) {
  Returning(2);
  prefs().SetValueBool(PrefsConstantVar::TutorialMatch, true, true);
  Boot();
  DeclineEventInvitation();
  // The restart call below is given a mode but no level, so the level to play has to be set on the
  // director first.
  director->curLevelData = game::DataManager::GetLevelDataByID(director->GetLevelID(1));
  director->ReStartGameCurLevel(game::GameType::Match, false, true);
  ASSERT_TRUE(Pump([&] { return Playing() && Step() != TutorialType::None; }));
  ASSERT_EQ(Step(), TutorialType::MatchSelectItem);
  const std::string first = director->curLevelData->TutorialMatchName;
  const int32_t found = map->AllFindCount;
  TapTarget(0.8f, "tutorial_match_1_item");
  EXPECT_EQ(Step(), TutorialType::MatchSelectItem2);
  // Right after the first tap the target is still the first item, because the partner has not been
  // laid out yet; the name is compared again once it has.
  EXPECT_EQ(Tut()->TargetItemTra->gameObject()->name(), first);
  // The partner is laid out after a second, then its own set-up.
  TapTarget(1.0f + 0.8f, "tutorial_match_2_partner");
  ASSERT_EQ(Step(), TutorialType::MatchInfo);
  EXPECT_NE(Tut()->TargetItemTra->gameObject()->name(), first);
  TapLowerArea("tutorial_match_3_info");
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(Flag(PrefsConstantVar::TutorialMatch));
  EXPECT_EQ(TutorialSteps(),
            (std::vector<std::string>{"MatchSelectItem", "MatchSelectItem2", "MatchInfo"}));
  // Both halves of the pair are counted by now, hence two finds more than before the lesson.
  Seconds(2);
  EXPECT_EQ(map->AllFindCount, found + 2);
}

TEST_F(TutorialTest, AfterTheClassicLessonTheFirstCatLevelTeachesOnlyTheCat) {
  Returning(3);
  Boot();
  DeclineEventInvitation();
  // Makes sure that the cat lesson is owed before the level opens; otherwise the wait below would
  // run out without a step.
  ASSERT_TRUE(Flag(PrefsConstantVar::TutorialCat));
  director->StartCatLevel(game::DataManager::GetCatLevelDataByID(1), false);
  ASSERT_TRUE(Pump([&] { return Playing() && Step() != TutorialType::None; }));
  ASSERT_EQ(Step(), TutorialType::CatCollectItem);
  TapTarget(0.5f);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(Flag(PrefsConstantVar::TutorialCat));
  // As in the short classic lesson, the closing step is reported although the overlay never stops
  // on it.
  EXPECT_EQ(TutorialSteps(), (std::vector<std::string>{"CatCollectItem", "CatScaleMap"}));
}

// A miss that takes the last life opens the out-of-lives popup; the lives tip, which would
// cover it, stays owed for a later level.
TEST_F(TutorialTest, TheLastLifeLostOpensTheLifeOutPopupAndKeepsTheLivesTipOwed) {
  Returning(3);
  Boot();
  DeclineEventInvitation();
  director->StartCatLevel(game::DataManager::GetCatLevelDataByID(1), false);
  ASSERT_TRUE(Pump([&] { return Playing() && Step() != TutorialType::None; }));
  TapTarget(0.5f);
  // The cat lesson has to be over before lives are lost, so that any step seen later could come
  // from the lives tip alone.
  ASSERT_EQ(Step(), TutorialType::None);
  ASSERT_TRUE(Flag(PrefsConstantVar::TutorialLife));
  game::UIGamePlay* screen = Screen();
  ASSERT_TRUE(Pump([&] { return screen->CanClickBtn(); }, 120));
  screen->AddLife(1);
  game::CameraController* camera = game::CameraController::Instance();
  const engine::Vec3 miss{kSceneW * 0.5f, kSceneH * 0.55f, 0};
  // More than one miss may be needed, since the first one is free. The limit of three makes a life
  // count that never falls fail the assertion below instead of looping forever.
  for (int i = 0; i < 3 && screen->curLife > 0; ++i) {
    camera->ShowMissClick(miss);
    Frames(60);
  }
  ASSERT_EQ(screen->curLife, 0);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_TRUE(Flag(PrefsConstantVar::TutorialLife));
  // The tip is owed in two places: the stored flag carries it to later levels, and this field
  // keeps it pending on the open screen.
  EXPECT_TRUE(screen->NeedShowLifeTuto);
  game::UILifeOut* popup = game::m_lifeout();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
  Shot("tutorial_cat_life_out");
}

TEST_F(TutorialTest, TheCatLessonRunsThroughAFreeMagnifierAndTheLivesTipShowsOnce) {
  Returning(3);
  Boot();
  DeclineEventInvitation();
  // The classic lesson is still owed: the cat lesson runs whole and its magnifier is free.
  prefs().SetValueBool(PrefsConstantVar::Tutorial, true, true);
  director->StartCatLevel(game::DataManager::GetCatLevelDataByID(1), false);
  ASSERT_TRUE(Pump([&] { return Playing() && Step() != TutorialType::None; }));
  game::UIGamePlay* screen = Screen();
  ASSERT_EQ(Step(), TutorialType::CatCollectItem);
  const int32_t found = map->AllFindCount;
  TapTarget(0.5f, "tutorial_cat_1_cat");
  ASSERT_EQ(Step(), TutorialType::CatMagnifierTool);
  // Its lay-out waits half a second; the button is lifted only then.
  EXPECT_FALSE(screen->MagnifierBtn->gameObject()->GetComponent<engine::Canvas>());
  // Just past the half second of the lay-out, so the button is now lifted and can be tapped
  // through the darkening.
  Seconds(0.6f);
  Shot("tutorial_cat_2_magnifier");
  const int32_t magnifiers = game::UserInfor::Magnifier();
  ASSERT_TRUE(ui.TapObject(screen->MagnifierBtn->gameObject()));
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::CatMagnifierSelectItem);
  // The count is unchanged, whereas the same tap in the classic lesson takes one.
  EXPECT_EQ(game::UserInfor::Magnifier(), magnifiers);
  TapTarget(0.5f, "tutorial_cat_3_magnifier_cat");
  ASSERT_EQ(Step(), TutorialType::CatScaleMap);
  // Longer than the 2 s during which one finger is ignored, so a single tap is enough to end this
  // step.
  Seconds(3.0f);
  Shot("tutorial_cat_4_pinch");
  ASSERT_TRUE(ui.TapObject(Tut()->MaskImage->gameObject()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(Flag(PrefsConstantVar::TutorialCat));
  // The two lessons are stored apart: completing the cat lesson leaves the classic one owed, even
  // though both teach the magnifier.
  EXPECT_TRUE(Flag(PrefsConstantVar::Tutorial));
  EXPECT_EQ(TutorialSteps(), (std::vector<std::string>{"CatCollectItem", "CatMagnifierTool",
                                                       "CatMagnifierSelectItem", "CatScaleMap"}));
  Seconds(1.5f);
  EXPECT_EQ(map->AllFindCount, found + 2);
  ASSERT_TRUE(Pump([&] { return screen->CanClickBtn(); }, 120));

  // The first life lost: the tip at the lives, once.
  game::CameraController* camera = game::CameraController::Instance();
  const engine::Vec3 miss{kSceneW * 0.5f, kSceneH * 0.55f, 0};
  camera->ShowMissClick(miss);  // the first miss is free
  Frames(60);
  camera->ShowMissClick(miss);
  Frames(2);
  ASSERT_EQ(Step(), TutorialType::CatLifeTips);
  EXPECT_FLOAT_EQ(Tut()->MaskRadius(), 150);
  Frames(10);
  Shot("tutorial_cat_5_lives");
  ASSERT_TRUE(ui.TapObject(Tut()->MaskImage->gameObject()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(Flag(PrefsConstantVar::TutorialLife));
  Frames(60);
  // Another miss after the tip was dismissed: its flag is now stored as false, so no step may
  // start.
  camera->ShowMissClick(miss);
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
}

TEST_F(TutorialTest, TheHoleFollowsItsTargetWhenTheScreenChangesSizeMidAnimation) {
  FirstFindLevel(/*catDone=*/true);
  ASSERT_FALSE(HasFatalFailure());
  // Stops 0.3 s into a set-up of about 0.8 s. The two assertions below prove it: the hole is still
  // wider than its final 170 and the tap target is not active yet.
  Seconds(0.3f);
  UITutorial* tut = Tut();
  ASSERT_GT(tut->MaskRadius(), 170);
  ASSERT_FALSE(tut->MaskClickBtn->activeInHierarchy());
  // Baseline for the check after the resize: laying the step out again must not subscribe to the
  // size change a second time.
  const int listeners = static_cast<int>(game::UIManager::OnRectChanged().Count());
  engine::Device::Facts().screenWidth = 720;
  engine::Device::Facts().screenHeight = 960;
  Frames(3);
  // Laid out again at once: the final radius, on the item where it now stands, tap bound.
  EXPECT_FLOAT_EQ(tut->MaskRadius(), 170);
  const engine::Vec2 item = OverlayPointOf(tut->TargetItemTra->position());
  EXPECT_NEAR(tut->MaskCenter().x, item.x, 1.0f);
  EXPECT_NEAR(tut->MaskCenter().y, item.y, 1.0f);
  ASSERT_TRUE(tut->MaskClickBtn->activeInHierarchy());
  EXPECT_NEAR(tut->MaskClickBtn->transform()->localPosition().x, item.x, 1.0f);
  EXPECT_EQ(static_cast<int>(game::UIManager::OnRectChanged().Count()), listeners);
  // The original size is restored before the tap, which also shows that the target still works
  // after a second lay-out. The device facts are global, so they must not stay changed for later
  // tests.
  engine::Device::Facts().screenWidth = kSceneW;
  engine::Device::Facts().screenHeight = kSceneH;
  Frames(3);
  ASSERT_TRUE(ui.TapObject(tut->MaskClickBtn.Get()));
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::ItemsInfo);
}

TEST_F(TutorialTest, AnOverlayDestroyedMidStepEndsTheStepAndLeavesTheFlagsOwed) {
  FirstFindLevel(/*catDone=*/true);
  ASSERT_FALSE(HasFatalFailure());
  // Counted while the overlay is alive, so that the lower count after its destruction shows that
  // it unsubscribed.
  const size_t listeners = game::UIManager::OnRectChanged().Count();
  TapTarget(0.8f);
  ASSERT_EQ(Step(), TutorialType::ItemsInfo);
  // Destroying the level screen takes the overlay with it in the middle of a step, with no tap
  // that could end the step normally.
  engine::Destroy(Screen()->gameObject());
  Frames(2);
  EXPECT_EQ(Step(), TutorialType::None);
  EXPECT_FALSE(game::DirectorHooks::IsInToturial());
  EXPECT_LT(game::UIManager::OnRectChanged().Count(), listeners);
  // The step was ended but the lesson was not completed, so it stays owed and can be taught again.
  EXPECT_TRUE(Flag(PrefsConstantVar::Tutorial));
  // A later screen-size change reaches nothing that is gone.
  engine::Device::Facts().screenWidth = 720;
  Frames(3);
  engine::Device::Facts().screenWidth = kSceneW;
  Frames(3);
}

}  // namespace
}  // namespace testing_support
