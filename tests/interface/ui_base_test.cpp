/*
 * Shows panels, closes them and checks after each step whether the object is active, which panel
 * tops the stack and how many closes were counted. A panel with a close clip closes in two steps:
 * CloseUI starts the clip and cuts input while the panel stays on the stack, then the clip's end
 * event, a fallback or another CloseUI finishes the job. The fixture drops the loading overlay
 * beforehand, and Frames moves time on, so the frame counts place each check before or after a
 * clip's end.
 */
#include <gtest/gtest.h>

#include "tests/interface/panel_fixture.h"

namespace testing_support {
namespace {

class PanelCloseTest : public PanelTest {
 protected:
  game::UIManager* m = nullptr;
  void SetUp() override {
    PanelTest::SetUp();
    m = BootAndDropLoading();
  }
  static bool Interactable(game::UIBase* p) { return p->CurGroup->interactable; }
  static bool Visible(game::UIBase* p) { return p->CurGroup->alpha == 1; }
};

TEST_F(PanelCloseTest, PanelWithoutAnimatorClosesInOneCall) {
  auto* p = Panel("StartInfoPanel");
  p->destroyOnClose = false;
  p->ShowUI();
  EXPECT_TRUE(Interactable(p));
  EXPECT_FALSE(p->isPlayShowAnima);
  p->CloseUI();
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_FALSE(Visible(p));
  EXPECT_EQ(m->GetTopUI(), nullptr);
  EXPECT_EQ(p->closes, 1);
}

TEST_F(PanelCloseTest, AnimatedPanelClosesWhenItsClipEnds) {
  auto* p = Panel("SettingPanel");
  p->ShowUI();
  EXPECT_TRUE(p->isPlayShowAnima);
  EXPECT_FALSE(Interactable(p));
  Frames(40);  // past the half-second show clip
  EXPECT_FALSE(p->isPlayShowAnima);
  EXPECT_TRUE(Interactable(p));
  EXPECT_TRUE(p->CanClickSystemBackBtn());

  p->CloseUI();  // first step: the clip starts
  EXPECT_TRUE(p->isPlayCloseAnima);
  EXPECT_FALSE(p->CanClickSystemBackBtn());
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_TRUE(Visible(p));
  EXPECT_FALSE(Interactable(p));
  EXPECT_EQ(m->GetTopUI(), p);
  // At 60 frames a second this is 0.33 s, still inside the clip; the end event comes within the
  // next 20 frames.
  Frames(20);
  EXPECT_EQ(m->GetTopUI(), p);
  Frames(20);  // second step: the end event finishes the close
  EXPECT_FALSE(p->isPlayCloseAnima);
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_EQ(m->GetTopUI(), nullptr);
  EXPECT_EQ(p->closes, 1);
  Frames(60);
  EXPECT_EQ(p->closes, 1);
}

TEST_F(PanelCloseTest, SecondCloseDuringTheClipClosesAtOnceAndOnlyOnce) {
  auto* p = Panel("SettingPanel");
  int finished = 0;
  p->onCloseUI = [&] { ++finished; };
  p->ShowUI();
  Frames(40);
  p->CloseUI();
  p->CloseUI();
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_EQ(m->GetTopUI(), nullptr);
  EXPECT_EQ(p->closes, 1);
  // The panel is already closed, so neither call may count again, nor may the first clip's end
  // during the 60 frames below.
  p->CloseUI();
  p->OnFinishClose();
  EXPECT_EQ(p->closes, 1);
  Frames(60);
  EXPECT_EQ(p->closes, 1);
  // A new showing closes again.
  p->ShowUI();
  p->DirCloseUI();
  EXPECT_EQ(p->closes, 2);
}

// A close clip without its end event, or no close state at all, cannot keep a panel stuck.
TEST_F(PanelCloseTest, ClipsThatCannotFinishStillClose) {
  auto* noEvent = Panel("StorePanel");
  noEvent->ShowUI();
  Frames(40);
  noEvent->CloseUI();
  EXPECT_EQ(m->GetTopUI(), noEvent);
  Frames(40);
  EXPECT_EQ(m->GetTopUI(), nullptr);
  EXPECT_FALSE(noEvent->gameObject()->activeSelf());
  EXPECT_FALSE(noEvent->isPlayCloseAnima);
  EXPECT_EQ(noEvent->closes, 1);

  auto* noState = Panel("BuyToolPanel");
  noState->ShowUI();
  Frames(40);
  noState->CloseUI();
  EXPECT_EQ(m->GetTopUI(), nullptr);
  EXPECT_EQ(noState->closes, 1);
}

TEST_F(PanelCloseTest, ShownAgainDuringItsCloseClipStaysShown) {
  auto* p = Panel("StorePanel");
  p->ShowUI();
  Frames(40);
  p->CloseUI();
  Frames(10);
  // Showing again must cancel the pending close: StorePanel's fallback fires within 40 frames of
  // CloseUI, so 10 + 60 frames would reveal one left over.
  p->ShowUI();
  EXPECT_FALSE(p->isPlayCloseAnima);
  Frames(60);  // the old clip's fallback must not close the new showing
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_EQ(m->GetTopUI(), p);
}

TEST_F(PanelCloseTest, DirCloseDuringTheShowClipKeepsTheShowFlag) {
  auto* p = Panel("SettingPanel");
  p->ShowUI();
  Frames(5);
  p->DirCloseUI();
  EXPECT_FALSE(p->gameObject()->activeSelf());
  EXPECT_EQ(m->GetTopUI(), nullptr);
  // Five frames are about 0.08 s of the half-second clip. DirCloseUI leaves the flag set, and the
  // next showing's clip clears it.
  EXPECT_TRUE(p->isPlayShowAnima);
  p->SetcanClickSystemBack(false);
  p->ShowUI();
  Frames(40);
  EXPECT_FALSE(p->isPlayShowAnima);
  EXPECT_FALSE(p->CanClickSystemBackBtn());
}

TEST_F(PanelCloseTest, DestroyWithoutRecordOnlyHides) {
  // Made without the manager, so there is no record to ask for a destroy; the Ref below would turn
  // null if the object were destroyed.
  auto* go = game::PanelTemplates::MakeFullRect("Loose", nullptr);
  go->AddComponent<engine::CanvasGroup>();
  auto* p = go->AddComponent<CountingPanel>();
  Frames(1);
  p->ShowUI();
  p->CloseUI();
  Frames(1);
  EXPECT_TRUE(engine::Ref<CountingPanel>(p));
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(PanelCloseTest, TopOverlayLeavesTheListWhenClosed) {
  auto* loading = m->uifakeloading.Get();
  loading->ShowUI();
  // A second showing must not add a second list entry.
  loading->ShowUI();
  EXPECT_TRUE(game::UITop::IsShow());
  EXPECT_EQ(game::UITop::TopList().size(), 1u);
  EXPECT_EQ(m->GetTopUI(), nullptr);  // never stacked
  loading->CloseUI();
  EXPECT_FALSE(game::UITop::IsShow());
}

}  // namespace
}  // namespace testing_support
