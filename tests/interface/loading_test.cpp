// The start-up driver's device settings and log level, and the loading bars' arithmetic: the
// label in whole percents, a tracked download of unknown size, and conditions that hold the bar.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "content/update/download_helper.h"
#include "engine/core/app_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/game_setting_data.h"
#include "foundation/pv_log.h"
#include "interface/game_load_manager.h"
#include "interface/ui_fake_loading.h"
#include "interface/ui_loading.h"
#include "tests/support/device_case.h"
#include "tests/support/runtime_fixture.h"

namespace {

using game::UIFakeLoading;
using game::UILoading;

class LoadingTest : public testing_support::RuntimeTest {
 protected:
  // The driver wakes (settings, log level) but never starts: no profile load runs.
  game::GameLoadManager* Driver() {
    return engine::GameObject::Create("GameLoadManager")->AddComponent<game::GameLoadManager>();
  }
  UILoading* Screen() {
    auto* go = engine::GameObject::Create("Loading");
    go->AddComponent<engine::RectTransform>();
    auto* bar = go->AddComponent<UILoading>();
    auto* sliderGo = engine::GameObject::Create("Bar", go);
    sliderGo->AddComponent<engine::RectTransform>();
    bar->LoadSlider = sliderGo->AddComponent<engine::Slider>();
    auto* labelGo = engine::GameObject::Create("Label", go);
    labelGo->AddComponent<engine::RectTransform>();
    bar->LoadSliderLabel = labelGo->AddComponent<engine::Text>();
    return bar;
  }
};

TEST_F(LoadingTest, TheDeviceClassSetsFrameRateAndPictureQualityOncePerRun) {
  struct Case {
    int32_t memoryMB;  // 300 Worst, 800 Low, 1500 Medium, 4096 High
    int32_t frameRate, textureLimit;
    bool anisotropic;
    int32_t skinWeights;
  };
  for (const Case& c : {Case{300, 50, 2, false, 2}, Case{800, 50, 2, true, 4},
                        Case{1500, 50, 1, true, 4}, Case{4096, 60, 0, true, 4}}) {
    testing_support::StartOnDevice(
        {.api = 29, .screenHeight = 1920, .memoryMB = c.memoryMB, .graphicsMB = 2048});
    Driver();
    const engine::AppSettings& s = engine::Application::Settings();
    EXPECT_EQ(s.targetFrameRate, c.frameRate) << c.memoryMB;
    EXPECT_EQ(s.masterTextureLimit, c.textureLimit) << c.memoryMB;
    EXPECT_EQ(s.antiAliasing, 0) << c.memoryMB;
    EXPECT_EQ(s.anisotropicFiltering, c.anisotropic) << c.memoryMB;
    EXPECT_EQ(s.skinWeights, c.skinWeights) << c.memoryMB;
    EXPECT_EQ(s.sleepTimeout, engine::AppSettings::kNeverSleep);
  }
  // A second driver in the same run leaves the settings as they are.
  engine::Application::Settings().targetFrameRate = 30;
  Driver();
  EXPECT_EQ(engine::Application::Settings().targetFrameRate, 30);
}

TEST_F(LoadingTest, ReleaseBuildsLogNothingAndLocalTestBuildsEverything) {
  Driver();
  EXPECT_EQ(game::PVLog::LogLevel(), game::PVLog::Level::NoLog);
  rt().Reset();
  game::GameSettingData::IsLocalTest = true;
  Driver();
  EXPECT_EQ(game::PVLog::LogLevel(), game::PVLog::Level::DEBUG);
}

TEST_F(LoadingTest, TheLabelShowsWholePercentsRoundedDown) {
  UILoading* bar = Screen();
  struct Case {
    float value;
    const char* label;
    float slider;
  };
  for (const Case& c : {Case{0, "0%", 0}, Case{79.9f, "79%", 0.799f}, Case{96.4f, "96%", 0.964f},
                        Case{100, "100%", 1}, Case{130, "100%", 1}, Case{-5, "0%", 0},
                        Case{std::numeric_limits<float>::quiet_NaN(), "0%", 0}}) {
    bar->SetLoadSlider(c.value);
    EXPECT_EQ(bar->LoadSliderLabel->text(), c.label) << c.value;
    EXPECT_NEAR(bar->LoadSlider->value(), c.slider, 1e-4f) << c.value;
  }
}

// A tracked job caps the bar at its share of 96 %; one of unknown size counts as nothing done.
TEST_F(LoadingTest, TrackedDownloadsCapTheBarAndAnUnknownSizeNeverDividesByZero) {
  UILoading* bar = Screen();
  auto job = std::make_shared<game::DownloadHelper>(nullptr);
  job->SourceID = "maps";
  bar->AddLoading(job);
  bar->ShowLoadBar = true;
  bar->InitSize();
  Frames(60);
  EXPECT_EQ(bar->loadingProgress, 0);
  EXPECT_EQ(bar->LoadSliderLabel->text(), "0%");

  job->NeedDownloadSize = 1000;
  job->mAlreadyDownloadSize = 500;
  bar->InitSize();
  Frames(120);
  EXPECT_NEAR(bar->loadingProgress, 48, 0.01f);
  EXPECT_TRUE(bar->IsInDownloading());
  job->mAlreadyDownloadSize = 1000;
  job->IsDownloadSuccess = true;
  Frames(1);
  EXPECT_TRUE(bar->LoadList.empty());
  EXPECT_EQ(bar->finishSize, 1000);
  EXPECT_FLOAT_EQ(UIFakeLoading::loadingProgress, bar->loadingProgress);
}

// A named condition holds the bar at 0 until it ends; then the bar rises at 60 % a second.
TEST_F(LoadingTest, LoadConditionsHoldTheBarBeforeItRises) {
  struct Hold : engine::CustomWait {
    bool KeepWaiting() override { return held; }
    bool held = true;
  };
  UILoading* bar = Screen();
  auto hold = std::make_shared<Hold>();
  bar->AddLoadCondition("fonts", hold);
  bar->AddLoadCondition("fonts", nullptr);  // a second one of the name is ignored
  bar->loadGameLevel();
  Frames(30);
  EXPECT_EQ(bar->loadingProgress, 0);
  hold->held = false;
  Frames(31);
  EXPECT_NEAR(bar->loadingProgress, 30, 1.01f);
}

}  // namespace
