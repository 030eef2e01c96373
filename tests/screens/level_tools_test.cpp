// The level screen's compass widget and video tool offer, on their own templates: the needle
// turning toward its target over the 15 s, the seconds label, the look while the camera is
// over the target; the offer sliding in, its ring emptying over 10 s and the slide out.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "interface/panel_templates.h"
#include "scenes/game_scene.h"
#include "screens/compass_tool.h"
#include "screens/level_panels.h"
#include "screens/tools_video_item.h"
#include "screens/ui_game_play.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {
namespace {

using game::CompassTool;
using game::ToolsVideoItem;

class LevelToolsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    game::GameScene::Register();
    canvas = MakeCanvas();
  }
  template <class T>
  T* Widget(const char* path) {
    engine::GameObject* go = game::PanelTemplates::Instantiate(path, canvas->transform());
    return go ? go->GetComponent<T>() : nullptr;
  }
  static std::string State(engine::Animator* a) { return a->GetCurrentAnimatorStateInfo().name; }

  engine::GameObject* canvas = nullptr;
};

class CompassTest : public LevelToolsTest {
 protected:
  void SetUp() override {
    LevelToolsTest::SetUp();
    compass = Widget<CompassTool>("Prefabs/CompassTool");
    ASSERT_NE(compass, nullptr);
    label = MakeRect(canvas, "compassTime", {0, -200}, {200, 80})
                ->gameObject()
                ->AddComponent<engine::Text>();
    auto* cam = engine::GameObject::Create("MapCamera");
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    cam->transform()->SetPosition({0, 0, -10});
    target = engine::GameObject::Create("Target")->transform();
  }
  // Starts the compass on the target at `at`, seen by the test's map camera.
  void Start(engine::Vec3 at) {
    target->SetPosition(at);
    compass->ShowCompass(target, label);
    compass->MapCam = camera;
    compass->CamTra = camera->transform();
  }
  float Needle() const { return compass->dirTra->localEulerAngles().z; }

  CompassTool* compass = nullptr;
  engine::Text* label = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* target = nullptr;
};

TEST_F(CompassTest, TheNeedleTurnsTowardTheTargetSide) {
  struct Case {
    engine::Vec3 at;
    float angle;
  } cases[] = {
      {{0, 6, 0}, 0}, {{-6, 0, 0}, 90}, {{0, -6, 0}, 180}, {{6, 0, 0}, 270}, {{4, 4, 0}, 315}};
  for (const Case& c : cases) {
    compass->dirTra->SetLocalEulerAngles({});
    Start(c.at);
    compass->Tick(0.1f);
    EXPECT_NEAR(compass->targetAngle, c.angle, 0.01f) << c.at.x << "," << c.at.y;
    EXPECT_NEAR(compass->centertargetAngle, std::fmod(c.angle + compass->CenterAddAngle, 360.f),
                0.01f);
  }
  // The needle eases toward its target (6 per second) the short way round.
  compass->dirTra->SetLocalEulerAngles({0, 0, 350});
  Start({-6, 0, 0});  // 90: +100 the short way
  compass->Tick(0.1f);
  EXPECT_NEAR(Needle(), 350 + 100 * 0.6f - 360, 0.05f);  // kept within 0-360
  for (int i = 0; i < 60; ++i) compass->Tick(0.1f);
  EXPECT_NEAR(Needle(), 90, 0.5f);
}

TEST_F(CompassTest, TheLabelCountsWholeSecondsAndEmptiesAtTheEnd) {
  Start({0, -6, 0});
  EXPECT_EQ(State(compass->curAnimator.Get()), "Show");
  Frames(1);
  EXPECT_EQ(label->text(), "14s");
  Frames(60 * 14);
  EXPECT_EQ(label->text(), "0s");
  // Paused time does not count (the level screen pauses it with the level).
  compass->SetPause(true);
  Frames(120);
  EXPECT_EQ(label->text(), "0s");
  EXPECT_TRUE(compass->isShow);
  compass->SetPause(false);
  Frames(60);
  EXPECT_EQ(label->text(), "");
  EXPECT_FALSE(compass->isShow);
  EXPECT_FALSE(compass->targetTra);
  EXPECT_EQ(State(compass->curAnimator.Get()), "Hide");
  // Nothing runs after the end.
  label->SetText("x");
  Frames(5);
  EXPECT_EQ(label->text(), "x");
}

TEST_F(CompassTest, OverTheTargetItChangesLookOnceAndTurnsBackWhenLeft) {
  // 150 of 1920 interface units at size 5 are 0.78 map units.
  Start({0.5f, 0.5f, 0});
  Frames(1);
  EXPECT_NEAR(compass->CoverItemDis, 150.0f / 1920 * 10, 1e-4f);
  EXPECT_TRUE(compass->IsCoverOnItem);
  EXPECT_EQ(State(compass->curAnimator.Get()), "Change");
  const float t = compass->curAnimator->GetCurrentAnimatorStateInfo().normalizedTime;
  Frames(3);  // still covered: Change is not started again
  EXPECT_GT(compass->curAnimator->GetCurrentAnimatorStateInfo().normalizedTime, t);
  target->SetPosition({0, 3, 0});
  Frames(2);
  EXPECT_FALSE(compass->IsCoverOnItem);
  EXPECT_TRUE(compass->curAnimator->GetBool("ToNormal"));
  EXPECT_EQ(State(compass->curAnimator.Get()), "Normal");
  // A new target is taken at once; hiding at once clears the look.
  engine::Transform* other = engine::GameObject::Create("Other")->transform();
  other->SetPosition({0, -3, 0});
  compass->UpdateCompass(other);
  compass->Tick(0.01f);
  EXPECT_NEAR(compass->targetAngle, 180, 0.01f);
  compass->Hide(true);
  EXPECT_FALSE(compass->curAnimator->GetBool("ToNormal"));
  EXPECT_FALSE(compass->isShow);
}

TEST_F(LevelToolsTest, TheOfferSlidesInItsRingEmptiesOverTenSecondsAndItLeaves) {
  ToolsVideoItem* offer = Widget<ToolsVideoItem>("Prefabs/ToolsVideoItem");
  ASSERT_NE(offer, nullptr);
  Frames(1);
  EXPECT_FALSE(offer->CanShow());
  EXPECT_EQ(offer->curGroup->alpha, 0);
  // Play starts: the level screen makes an offer due.
  offer->NeedShow = true;
  EXPECT_TRUE(offer->CanShow());

  offer->ShowItem();
  EXPECT_FALSE(offer->NeedShow);
  EXPECT_FALSE(offer->CanShow());
  EXPECT_EQ(offer->countText->text(), "x2");
  EXPECT_FLOAT_EQ(offer->progressSlider->fillAmount(), 0.89f);
  EXPECT_FLOAT_EQ(offer->AnimaRoot->localPosition().x, -250);
  EXPECT_EQ(offer->curGroup->alpha, 1);
  Frames(31);  // the 0.5 s slide
  EXPECT_NEAR(offer->AnimaRoot->localPosition().x, 0, 0.5f);
  Frames(33);  // half a second on: the attention pulse
  EXPECT_EQ(State(offer->curAnima.Get()), "Show");
  Frames(300 - 33);
  EXPECT_NEAR(offer->progressSlider->fillAmount(), 0.5f, 0.01f);
  Frames(300);
  EXPECT_EQ(offer->progressSlider->fillAmount(), 0);
  EXPECT_FALSE(offer->isShow);
  Frames(32);
  EXPECT_NEAR(offer->AnimaRoot->localPosition().x, -250, 0.5f);
  EXPECT_EQ(offer->curGroup->alpha, 0);
  // The next offer comes only when the screen asks again.
  EXPECT_FALSE(offer->CanShow());
}

TEST_F(LevelToolsTest, ATapOnTheOfferGoesToTheLevelScreenOnlyWhileItShows) {
  canvas->AddComponent<engine::GraphicRaycaster>();
  MakeEventSystem();
  ToolsVideoItem* offer = Widget<ToolsVideoItem>("Prefabs/ToolsVideoItem");
  int taps = 0;
  game::GamePlayCalls::OnClickToolVideoBtn = [&] { ++taps; };
  Frames(1);
  engine::GameObject* button = offer->curBtn->gameObject();
  ui.TapObject(button);  // hidden: the tap goes through
  EXPECT_EQ(taps, 0);
  offer->ShowItem();
  Frames(31);
  ASSERT_TRUE(ui.TapObject(button));
  EXPECT_EQ(taps, 1);
  offer->HideItem();  // sliding out: no more offers taken
  ui.TapObject(button);
  EXPECT_EQ(taps, 1);
}

TEST_F(LevelToolsTest, AnOfferWithdrawnEarlyLeavesItsRingToRunOut) {
  ToolsVideoItem* offer = Widget<ToolsVideoItem>("Prefabs/ToolsVideoItem");
  Frames(1);
  offer->ShowItem();
  Frames(31 + 60 * 9);
  const float fill = offer->progressSlider->fillAmount();
  offer->HideItem();
  offer->HideItem();  // a second hide does nothing
  Frames(31);
  EXPECT_EQ(offer->curGroup->alpha, 0);
  EXPECT_LT(offer->progressSlider->fillAmount(), fill);  // the ring runs on, unseen
  // Shown again while that ring runs out: the old ring neither empties nor removes it.
  offer->ShowItem();
  EXPECT_FLOAT_EQ(offer->progressSlider->fillAmount(), 0.89f);
  Frames(40);
  EXPECT_TRUE(offer->isShow);
  EXPECT_GT(offer->progressSlider->fillAmount(), 0.85f);
  Frames(60 * 10);
  EXPECT_FALSE(offer->isShow);
}

}  // namespace
}  // namespace testing_support
