/*
 * Drives a tip bubble built by hand on a test canvas and checks its placement, size, animation,
 * countdown and callbacks. Opening places and sizes the bubble at once, then a pop runs over the
 * following frames and ends with the show callback; closing shrinks it first and calls back
 * afterwards. Tests therefore step frames between an action and its logged result, at 60 frames a
 * second. An open bubble ignores a new position or size, so InitHide comes before each fresh
 * placement within a test.
 */
#include "interface/tips_info_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "interface/ui_effect_manager.h"
#include "tests/ui/ui_fixture.h"

using engine::Vec2;
using engine::Vec3;
using game::DirType;
using game::TipsInfoPopup;

namespace {

class TipsInfoPopupTest : public testing_support::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // The bubble as its template lays it out: the group, the anchor, the body and 4 arrows.
    auto* root = MakeRect(canvas, "Tips", {0, 0}, {1080, 1920});
    auto* holder = MakeRect(root->gameObject(), "AnimaHolder", {0, 0}, {10, 10});
    auto* body = MakeRect(holder->gameObject(), "Body", {0, 0}, {166, 120});
    tips = root->gameObject()->AddComponent<TipsInfoPopup>();
    tips->CurGroup = root->gameObject()->AddComponent<engine::CanvasGroup>();
    tips->AnimaHolder = holder;
    tips->AreaRectTra = body;
    // Four different gaps, so a wrong pick shows in the position: the tests expect 10 for Top, 20
    // for Down, 30 for Left and 40 for Right.
    tips->DirOffset = {10, 20, 30, 40};
    tips->arrowDirGroups.clear();
    for (int i = 0; i < 4; ++i)
      tips->arrowDirGroups.push_back(
          MakeRect(body->gameObject(), "Arrow" + std::to_string(i), {}, {20, 20})
              ->gameObject()
              ->AddComponent<engine::CanvasGroup>());
    // Called once the parts are assigned, so every test starts from a hidden bubble.
    tips->InitHide();
    button = MakeRect(canvas, "BoxButton", {200, -300}, {100, 100});
  }
  // Opens at the button with an offset of 30 to the right and auto-close on; both callbacks write
  // to the log, so their order can be checked.
  void Open(int count, DirType dir, float seconds = 3) {
    tips->ShowTips(
        button, {30, 0}, dir, count, true, seconds, [this] { log.push_back("close"); },
        [this] { log.push_back("show"); });
  }

  engine::GameObject* canvas = nullptr;
  TipsInfoPopup* tips = nullptr;
  engine::RectTransform* button = nullptr;
  std::vector<std::string> log;
};

TEST_F(TipsInfoPopupTest, OpensBesideTheObjectSizedForItsEntries) {
  Open(2, DirType::Left);
  EXPECT_TRUE(tips->IsShowTips);
  EXPECT_FLOAT_EQ(tips->CurGroup->alpha, 1);
  // The point in the bubble's space plus the offset.
  EXPECT_NEAR(tips->pointPos.x, 230, 1e-3);
  EXPECT_NEAR(tips->pointPos.y, -300, 1e-3);
  EXPECT_EQ(tips->AnimaHolder->localPosition(), tips->pointPos);
  // The width is 96 plus 70 for each entry: 96 + 2 x 70 = 236. The cases below give 96, 166 and
  // 306 for 0, 1 and 3 entries.
  EXPECT_FLOAT_EQ(tips->AreaRectTra->rect().width, 236);
  EXPECT_FLOAT_EQ(tips->AreaRectTra->rect().height, 120);
  // The body's near edge, not its centre, keeps the gap: half of 236 plus 30 puts the centre at
  // -148.
  EXPECT_EQ(tips->AreaRectTra->localPosition(), (Vec3{-236 / 2.0f - 30, 0, 0}));
  for (int i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(tips->arrowDirGroups[static_cast<size_t>(i)]->alpha, i == 2 ? 1 : 0);
  EXPECT_NEAR(tips->AnimaHolder->localScale().x, 0.001f, 1e-6);
  // Ten frames are about 0.17 s, still inside the pop, so the show callback must not have run; 22
  // frames are past its 18.
  Frames(10);
  EXPECT_TRUE(log.empty());
  Frames(12);  // the 0.3 s pop ends
  EXPECT_NEAR(tips->AnimaHolder->localScale().x, 1, 1e-5);
  EXPECT_EQ(log, (std::vector<std::string>{"show"}));

  struct Case {
    DirType dir;
    int count;
    Vec3 body;
    float width;
  };
  for (const Case& c :
       {Case{DirType::Top, 1, {0, 60 + 10, 0}, 166}, Case{DirType::Down, 3, {0, -60 - 20, 0}, 306},
        Case{DirType::Right, 0, {48 + 40, 0, 0}, 96}}) {
    tips->InitHide();
    Open(c.count, c.dir);
    EXPECT_FLOAT_EQ(tips->AreaRectTra->rect().width, c.width);
    EXPECT_EQ(tips->AreaRectTra->localPosition(), c.body);
  }
}

TEST_F(TipsInfoPopupTest, ASecondOpenOnlyRestartsTheCountdown) {
  Open(1, DirType::Right, 3);
  Frames(60);  // a second of real time
  // Every argument differs from the first opening, and the null target is harmless here because an
  // open bubble takes only the new countdown.
  tips->ShowTips(
      nullptr, {}, DirType::Top, 5, false, 3, [this] { log.push_back("other"); },
      [this] { log.push_back("other show"); });
  EXPECT_FLOAT_EQ(tips->AreaRectTra->rect().width, 166);  // nothing else changed
  EXPECT_TRUE(tips->IsAutoClose);
  // 179 of the 180 frames. Counted from the opening, the bubble would have closed 60 frames
  // earlier.
  Frames(60 * 3 - 1);
  EXPECT_TRUE(tips->IsShowTips);  // three seconds from the restart, not from the opening
  Frames(1);
  EXPECT_FALSE(tips->IsShowTips);
  Frames(20);
  // The callbacks of the second call are dropped; the close callback of the first still runs.
  EXPECT_EQ(log, (std::vector<std::string>{"show", "close"}));
  EXPECT_FLOAT_EQ(tips->CurGroup->alpha, 0);
}

TEST_F(TipsInfoPopupTest, ClosingRunsItsCallbacksOnlyFromAnOpenBubble) {
  int calls = 0;
  tips->CloseTips([&] { ++calls; });  // closed: nothing at all
  Frames(30);
  EXPECT_EQ(calls, 0);
  Open(1, DirType::Right);
  Frames(30);
  tips->CloseTips([&] { log.push_back("arg"); });
  EXPECT_FALSE(tips->IsShowTips);
  // Input stops as soon as closing begins, while the alpha stays at 1 until the shrink is over.
  EXPECT_FALSE(tips->CurGroup->interactable);
  EXPECT_FLOAT_EQ(tips->CurGroup->alpha, 1);  // visible while it shrinks
  Frames(30);
  // The callback passed to CloseTips runs before the one stored at opening.
  EXPECT_EQ(log, (std::vector<std::string>{"show", "arg", "close"}));
  // The stored close callback stays for the next close.
  log.clear();
  tips->ShowTips(button, {}, DirType::Right, 1, false, 3, nullptr, nullptr);
  Frames(30);
  tips->CloseTips();
  Frames(30);
  EXPECT_TRUE(log.empty());  // replaced by the new (empty) one
  // Hiding at once calls nothing; opening during the shrink cancels its callbacks.
  Open(1, DirType::Right);
  tips->InitHide();
  Frames(30);
  EXPECT_FLOAT_EQ(tips->CurGroup->alpha, 0);
  Open(1, DirType::Right);
  Frames(30);
  log.clear();
  tips->CloseTips([&] { log.push_back("lost"); });
  // Five frames are still within the shrink. IsShowTips is already false by then, so the next call
  // counts as a full opening and logs its own show.
  Frames(5);
  Open(1, DirType::Right);
  Frames(60);
  EXPECT_EQ(log, (std::vector<std::string>{"show"}));
  EXPECT_TRUE(tips->IsShowTips);
}

TEST_F(TipsInfoPopupTest, AutoCloseCountsRealTime) {
  // Scaled time stands still, so only a countdown on real time can close the bubble after 180
  // frames.
  engine::Time::SetTimeScale(0);
  Open(1, DirType::Left, 3);
  Frames(60 * 3 - 1);
  EXPECT_TRUE(tips->IsShowTips);
  Frames(1);
  EXPECT_FALSE(tips->IsShowTips);
  engine::Time::SetTimeScale(1);
  tips->InitHide();
  Open(1, DirType::Left, 3);
  // One second more makes 240 frames, so the bubble is still open after 180.
  tips->AddAutoCloseTime(1);
  Frames(60 * 3);
  EXPECT_TRUE(tips->IsShowTips);
}

TEST_F(TipsInfoPopupTest, MapsThroughTheSceneEffectManager) {
  // The effect layer 100 units right of and 50 below the screen's centre.
  auto* layer = MakeRect(canvas, "UIEffect", {100, -50}, {1080, 1920});
  // With the manager in the scene, the point is measured from its layer: 200 - 100 + 30 = 130
  // across and -300 + 50 = -250 up, instead of 230 and -300.
  layer->gameObject()->AddComponent<game::UIEffectManager>()->ParentRect = layer;
  Open(1, DirType::Top);
  EXPECT_NEAR(tips->pointPos.x, 200 - 100 + 30, 1e-3);
  EXPECT_NEAR(tips->pointPos.y, -300 + 50, 1e-3);
  tips->InitHide();
  // The button is both the target and the space it is measured in, so its place on the canvas
  // drops out and only the offset (0, 5) is left.
  tips->ShowLocalTips(button, button, {0, 5}, DirType::Top, 1, false, 3, nullptr, nullptr);
  EXPECT_NEAR(tips->pointPos.x, 0, 1e-3);  // the object's own centre
  EXPECT_NEAR(tips->pointPos.y, 5, 1e-3);
}

TEST_F(TipsInfoPopupTest, TheOlderFormKeepsTheBodyClearOfItsEnds) {
  // Half of 400 less the 150 passed below leaves 50 units for the body to shift. The point at 180
  // would need -180 to bring the body back to the middle and gets -50; the point at -20 needs 20,
  // which fits.
  tips->AreaRectTra->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, 400);
  auto* right = MakeRect(canvas, "RightButton", {180, 0}, {10, 10});
  tips->ShowTips(right, {}, 150.0f, false, 3);
  EXPECT_NEAR(tips->pointPos.x, 180, 1e-3);
  EXPECT_FLOAT_EQ(tips->AreaRectTra->anchoredPosition().x, -(200 - 150));
  tips->InitHide();
  auto* near = MakeRect(canvas, "NearButton", {-20, 0}, {10, 10});
  tips->ShowTips(near, {}, 150.0f, false, 3);
  EXPECT_NEAR(tips->AreaRectTra->anchoredPosition().x, 20, 1e-3);  // centred under the point
}

}  // namespace
