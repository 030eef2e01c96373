/*
 * Exercises the message dialog through its buttons, its corner button and the back key, and ends
 * with the toast. The fixture fetches the manager's dialog; a settings record, given whole or
 * built from the arguments of the button calls, decides which buttons show, whether they may close
 * it and which callback runs. Taps count only after the show clip, so tests settle after showing
 * and again after tapping. The counters onClose and onRight tell which callback ran and how often.
 */
#include "interface/ui_tips.h"

#include <gtest/gtest.h>

#include "interface/ui_toast_item.h"
#include "tests/interface/panel_fixture.h"

namespace testing_support {
namespace {

class TipsTest : public PanelTest {
 protected:
  game::UIManager* m = nullptr;
  game::UITips* tips = nullptr;
  int onClose = 0, onRight = 0;
  void SetUp() override {
    PanelTest::SetUp();
    m = BootAndDropLoading();
    tips = m->ui_tips();
    // A fatal failure in SetUp stops gtest from running the test body, so the tests use tips
    // unchecked.
    ASSERT_NE(tips, nullptr);
  }
  void Settle() { Frames(20); }  // past the show clip
  bool Tap(engine::GameObject* go) {
    bool ok = ui.TapObject(go);
    Settle();
    return ok;
  }
  bool Shown(engine::CanvasGroup* g) const { return g->alpha == 1 && g->interactable; }
  bool Open() const { return tips->gameObject()->activeSelf(); }
};

TEST_F(TipsTest, DefaultRecordClosesByEachWayAndRunsOnClose) {
  enum Way { Single, Corner, Back };
  for (Way way : {Single, Corner, Back}) {
    onClose = 0;
    // With OnClose alone set, the checks below pin the defaults: single button, corner button and
    // the label Close.
    game::PopUISettings s;
    s.OnClose = [&] { ++onClose; };
    tips->ShowUI(s);
    Settle();
    EXPECT_TRUE(Shown(tips->buttonSingle));
    EXPECT_TRUE(Shown(tips->buttonTopClose));
    EXPECT_FALSE(Shown(tips->buttonDouble));
    EXPECT_EQ(m->GetTopUI(), tips);
    EXPECT_EQ(tips->uiName, "TipsPopConfirmUI");
    EXPECT_EQ(tips->currSettings.Text_SingleBtn, "Close");
    if (way == Single) {
      ASSERT_TRUE(Tap(tips->buttonSingle->gameObject()));
    }
    if (way == Corner) {
      ASSERT_TRUE(Tap(tips->buttonTopClose->gameObject()));
    }
    if (way == Back) {
      TapBack();
      Settle();
    }
    EXPECT_FALSE(Open()) << way;
    EXPECT_EQ(onClose, 1) << way;
    EXPECT_EQ(m->GetTopUI(), nullptr);
  }
}

TEST_F(TipsTest, TwoButtonsWithoutCornerRunTheirOwnCallbacks) {
  auto show = [&] {
    // In this overload the bool comes third and removes the corner button; in the one used by
    // NotClosableDialogRunsCallersActionsAndStaysOpen it comes fifth and keeps taps from closing.
    tips->ShowUIDoubleButton(
        "T", "M", false, "No", "Yes", [&] { ++onRight; }, [&] { ++onClose; });
    Settle();
  };
  show();
  EXPECT_FALSE(Shown(tips->buttonTopClose));
  EXPECT_FALSE(Shown(tips->buttonSingle));
  EXPECT_TRUE(Shown(tips->buttonDouble));
  EXPECT_EQ(tips->buttonDoubleLeftText->text(), "No");
  EXPECT_EQ(tips->buttonDoubleRightText->text(), "Yes");
  TapBack();  // no corner button: the key does nothing
  EXPECT_TRUE(Open());
  ASSERT_TRUE(Tap(tips->buttonDoubleRight));
  EXPECT_FALSE(Open());
  EXPECT_EQ(onRight, 1);
  EXPECT_EQ(onClose, 0);
  // The right-button mark is cleared: the next close by the left runs OnClose.
  show();
  ASSERT_TRUE(Tap(tips->buttonDoubleLeft));
  EXPECT_EQ(onRight, 1);
  EXPECT_EQ(onClose, 1);
}

TEST_F(TipsTest, RequestWhileShowingChangesNothing) {
  tips->ShowUISingleButton("First", "One", "OK", [&] { ++onClose; });
  EXPECT_EQ(tips->tittleText->text(), "First");
  EXPECT_EQ(tips->mainText->text(), "One");
  EXPECT_EQ(tips->buttonSingleText->text(), "OK");
  // No frame has passed, so the dialog counts as showing from the first call on, and the second
  // request's texts are dropped.
  tips->ShowUISingleButton("Second", "Two", "Go", [] {});
  EXPECT_EQ(tips->tittleText->text(), "First");
  EXPECT_EQ(tips->buttonSingleText->text(), "OK");
  EXPECT_EQ(tips->currSettings.Text_Tittle, "First");
  EXPECT_EQ(tips->currSettings.Text_SingleBtn, "OK");
  EXPECT_EQ(m->uiList.size(), 1u);
}

TEST_F(TipsTest, NotClosableDialogRunsCallersActionsAndStaysOpen) {
  tips->ShowUIDoubleButton(
      "T", "M", "No", "Yes", false, [&] { ++onRight; }, [&] { ++onClose; });
  Settle();
  ASSERT_TRUE(Tap(tips->buttonDoubleLeft));
  ASSERT_TRUE(Tap(tips->buttonDoubleRight));
  EXPECT_EQ(onClose, 1);
  EXPECT_EQ(onRight, 1);
  EXPECT_TRUE(Open());
  // The setting holds back the buttons, while a direct CloseUI still closes.
  tips->CloseUI();
  Settle();
  EXPECT_FALSE(Open());
}

TEST_F(TipsTest, CloseButtonOfANonClosableRecordOnlyRunsOnClose) {
  game::PopUISettings s;
  s.IsCanCloseUI = false;
  s.OnClose = [&] { ++onClose; };
  tips->ShowUI(s);
  Settle();
  tips->ClickCloseBtn();
  EXPECT_EQ(onClose, 1);
  EXPECT_TRUE(Open());
  // No right callback is set here, and the mark must still be cleared, or a later close would skip
  // OnClose.
  tips->ClickRightBtn();
  EXPECT_TRUE(Open());
  EXPECT_FALSE(tips->isClickRightBtn);
}

TEST_F(TipsTest, ButtonsAreDeadDuringTheShowClip) {
  game::PopUISettings s;
  s.OnClose = [&] { ++onClose; };
  tips->ShowUI(s);
  ui.TapObject(tips->buttonSingle->gameObject());
  EXPECT_TRUE(Open());
  Settle();
  EXPECT_TRUE(Open());
  EXPECT_EQ(onClose, 0);
}

TEST_F(TipsTest, ToastCallsBackWhenItsShowClipIsOver) {
  auto* go = game::PanelTemplates::Instantiate("UI/ToastItem", m->uiGroups[4].Get());
  ASSERT_NE(go, nullptr);
  auto* toast = go->GetComponent<game::UIToastItem>();
  go->SetActive(false);
  int done = 0;
  toast->ShowToast("Saved", [&](game::UIToastItem* t) {
    ++done;
    EXPECT_EQ(t, toast);
  });
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(toast->TextLabel->text(), "Saved");
  Frames(80);  // 1.33 s of the 1.5 s clip
  EXPECT_EQ(done, 0);
  // 95 frames in all are about 1.58 s, just past the clip.
  Frames(15);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(go->activeSelf());  // the callback decides what happens to it
  // A toast gone before its clip ends is not handed back.
  toast->ShowToast("Again", [&](game::UIToastItem*) { ++done; });
  engine::Destroy(go);
  // Longer than the clip, at about 1.67 s, so a callback still pending for the destroyed toast
  // would raise done to 2.
  Frames(100);
  EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace testing_support
