#pragma once
// The start-up scene's loading screen: no bar while the profile and the language load; then
// the bar rises by 60 % a second of real time to 80 %, the game scene starts loading and the
// bar goes on by 20 % a second up to 96 % until the switch. Tracked download jobs, when any are
// added, cap the bar at their share of 96 %. Every frame the value is handed to the game
// scene's overlay (UIFakeLoading::loadingProgress), which carries on from it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/data/ordered_map.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/singleton.h"

namespace game {

class DownloadHelper;

class UILoading : public SingletonScene<UILoading> {
 public:
  // Starts the bar and, at 80 %, the switch to the game scene.
  void loadGameLevel();
  void SetLoadSlider(float value);
  // AllSize: the tracked jobs' sizes; finishSize back to 0.
  void InitSize();
  // Bytes of the tracked jobs so far.
  float GetCurSize() const;

  // Offered for callers that track a download or hold the bar back; nothing does yet.
  void AddLoading(std::shared_ptr<DownloadHelper> newload);
  void AddLoadCondition(const std::string& name, std::shared_ptr<engine::CustomWait> condition);
  float GetOtherSize() const;
  bool IsShowAnimaEffect() const;
  bool IsInDownloading() const;

  static constexpr const char* kGameSceneName = "GameScene";
  static constexpr float kRisePerSecond = 60;
  static constexpr float kLoadRisePerSecond = 20;

  // From the scene.
  engine::Ref<engine::Slider> LoadSlider;
  engine::Ref<engine::CanvasGroup> LoadSliderGroup;
  engine::Ref<engine::Text> LoadSliderLabel;

  float loadingProgress = 0;  // percent
  bool ShowLoadBar = false;
  engine::OrderedMap<std::string, std::shared_ptr<engine::CustomWait>> LoadLockOpDic;
  std::shared_ptr<engine::SceneLoadOperation> async;
  float MinProgress = 80;
  float TopProgress = 96;
  float AllSize = 0;
  float finishSize = 0;
  std::vector<std::shared_ptr<DownloadHelper>> LoadList;

  template <class V>
  void Fields(V& v) {
    v("LoadSlider", LoadSlider);
    v("LoadSliderGroup", LoadSliderGroup);
    v("LoadSliderLabel", LoadSliderLabel);
  }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Routine LoadScene();
  void OnSceneLoaded();
};

}  // namespace game
