// The multiplier slider: which band an angle falls in, the labels it writes, and the swing
// that reports each new multiplier once and pulses the label under the needle.

#include "screens/video_slider_ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "tests/support/runtime_fixture.h"

namespace testing_support {
namespace {

using game::VideoSliderUI;

class VideoSliderTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    auto* go = engine::GameObject::Create("Slider");
    slider = go->AddComponent<VideoSliderUI>();
    slider->SliderTra = engine::GameObject::Create("Needle", go)->transform();
    for (int i = 0; i < 7; ++i) {
      auto* label = engine::GameObject::Create("Num" + std::to_string(i), go);
      slider->numList.emplace_back(label->AddComponent<engine::Text>());
      auto* anim = label->AddComponent<engine::Animator>();
      anim->SetController(Pulse());
      slider->textAnimaList.emplace_back(anim);
    }
    Frames(1);
  }
  static std::shared_ptr<engine::AnimatorController> Pulse() {
    return engine::AnimatorController::FromJsonText(
        R"({"clips": [{"name": "Show", "length": 0.3}], "defaultState": "Idle",
            "states": [{"name": "Idle"}, {"name": "Show", "clip": "Show"}]})",
        "pulse");
  }
  // Which labels are playing their pulse.
  std::vector<int> Pulsing() const {
    std::vector<int> out;
    for (int i = 0; i < 7; ++i)
      if (slider->textAnimaList[i]->GetCurrentAnimatorStateInfo(0).IsName("Show")) out.push_back(i);
    return out;
  }
  VideoSliderUI* slider = nullptr;
};

TEST_F(VideoSliderTest, AnglesFallInTheFirstBandWhoseBoundIsNotBelowThem) {
  struct Case {
    float angle;
    int band, num;
  } cases[] = {
      {-33.1f, 0, 5},
      {-26.7f, 0, 5},
      {-26.6f, 1, 8},
      {-20.0f, 1, 8},
      {0.0f, 3, 10},
      {6.9f, 3, 10},
      {17.5f, 5, 8},
      {33.3f, 6, 5},
      {34.0f, 0, 5},
      // a full turn on the needle reads as the same angle
      {340.0f, 1, 8},
      {-340.0f, 5, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(slider->BandOf(c.angle), c.band) << c.angle;
    slider->SliderTra->SetLocalEulerAngles({0, 0, c.angle});
    EXPECT_EQ(slider->GetDoubleNum(), c.num) << c.angle;
    EXPECT_EQ(slider->curIndex, c.band) << c.angle;
  }
}

TEST_F(VideoSliderTest, ShowingWritesTheLabelsAndHidingStopsTheSwing) {
  slider->DoubleNums = {2, 3, 4, 5, 4, 3, 2};
  slider->SetState(true);
  EXPECT_EQ(slider->numList[0]->text(), "x2");
  EXPECT_EQ(slider->numList[3]->text(), "x5");
  slider->PlayAnima(nullptr);
  EXPECT_TRUE(slider->IsPlay);
  slider->SetState(false);
  EXPECT_FALSE(slider->IsPlay);
  EXPECT_EQ(slider->curIndex, -1);
}

TEST_F(VideoSliderTest, TheSwingReportsEachNewBandOnceAndPulsesItsMirroredLabel) {
  std::vector<int> seen;
  slider->SetState(true);
  slider->AnimaSliderValue = 0;  // the needle at -33.1: band 0
  slider->PlayAnima([&](int n) { seen.push_back(n); });
  Frames(2);
  EXPECT_EQ(seen, std::vector<int>{5});
  EXPECT_EQ(Pulsing(), std::vector<int>{6});
  slider->AnimaSliderValue = 0.5f;  // 0 degrees: band 3
  Frames(3);
  EXPECT_EQ(seen, (std::vector<int>{5, 10}));
  EXPECT_FLOAT_EQ(slider->SliderTra->localEulerAngles().z, 0.0f);
  // Stopped, the needle stays and its multiplier is still the one it stopped on.
  slider->StopAnima();
  slider->AnimaSliderValue = 1;
  Frames(2);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(slider->GetDoubleNum(), 10);
}

}  // namespace
}  // namespace testing_support
