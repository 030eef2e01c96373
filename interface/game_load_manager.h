#pragma once
// Drives the start-up scene: applies the device class's settings once per run, runs the profile
// load of the content update until it succeeds (again 3 s after each failure, without limit and
// without a dialog), chooses and loads the player's language, sets up the picture cache, then
// hands over to the loading screen (UILoading), which fills its bar and switches scenes.

#include "engine/core/resettable.h"
#include "engine/ui/ui_event.h"
#include "foundation/singleton.h"

namespace game {

class GameLoadManager : public SingletonScene<GameLoadManager> {
 public:
  // Frame rate, texture limit, anti-aliasing by device class; InitOnce applies them once.
  void QualityInit();
  void InitOnce();
  // The profile load and its outcome.
  void LoadServer();
  void OnDataReceived(bool success);
  void LoadAfterDataLoaded();
  void StartLoading();
  // Offered with no caller.
  void OnDataLoaded() { OnDataReceived(true); }
  void DownloadDynamicResources() {}
  void RestartGame() {}

  // A restart notification (nothing raises it yet); the picture cache's set-up listens.
  static engine::UIEvent<>& OnGameRestart();

  static inline engine::Resettable<bool> loadOnceFlag = false;
  static constexpr float kRetrySeconds = 3;
  bool isProfileLoaded = false;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
