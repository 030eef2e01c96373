#pragma once
// The cheat page of local-test builds, registered in the overlay at "Quillory/Cheat". Its
// sections act only while the game scene is the active scene; an input that does not read
// as an integer does nothing. What a cheat changes above this folder (levels, maps, the
// camera, the level screen) goes through CheatActions, which the game's screens fill; an
// empty action logs once and does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/native/debugger_component.h"
#include "content/native/debugger_window.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/resettable.h"

namespace game {

class CheatActions {
 public:
  template <class F>
  using Slot = engine::Resettable<std::function<F>>;
  // "Upgrade Level": the player's level and the maps below it.
  static inline Slot<void(int32_t)> SetLevel;
  // "Upgrade Cat Level": the cat level and the collection's cats.
  static inline Slot<void(int32_t)> SetCatLevel;
  // "add Coin": coins, their counters and the coin missions.
  static inline Slot<void(int32_t)> AddCoin;
  // "Test level" and "ABTest" show only with a map in the game scene.
  static inline Slot<bool()> HasMap;
  static inline Slot<bool()> IsTestLevel;
  static inline Slot<void()> ToggleTestLevel;
  static inline Slot<void()> PassLevel;
  static inline Slot<void()> FindMissing, FindCoin, FindLimitMission;
  // The level screen's ad pacing text under the icon's frame rate, empty without one.
  static inline Slot<std::string()> AdInfo;

  static void Run(Slot<void()>& slot, const char* name);
  static void Run(Slot<void(int32_t)>& slot, const char* name, int32_t n);
};

class CustomDebugger : public engine::Component {
 public:
  engine::Ref<DebuggerComponent> debugerComponent;

  class CheatOperationWindow : public ScrollableDebuggerWindowBase {
   public:
    explicit CheatOperationWindow(CustomDebugger* owner) : owner_(owner) {}
    int32_t levelIncreament = 1;  // not used
    std::string LevelStr, CatLevelStr, ChaLevelStr, CoinStr;
    std::string CameraMinSpeedStr, CameraMaxSpeedStr, CameraTimeRateStr, CameraScalePowerStr;

   protected:
    void OnDrawScrollableWindow() override;

   private:
    CustomDebugger* owner_;
  };
  std::shared_ptr<CheatOperationWindow> m_CheatOperationWindow;

  // Cheats act only in the game scene.
  static bool InGameScene();

 protected:
  void Start() override;  // registers the cheat page
};

}  // namespace game
