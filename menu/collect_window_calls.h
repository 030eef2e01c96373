#pragma once
// What the album and its toast ask of the level screen and the reward popups, which are built
// in screens/ above this folder. screens/ fills the slots at registration; while a slot is
// empty the windows take the fallback written beside it and the console says so once.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/resettable.h"
#include "foundation/reward_item.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace game {

struct CollectWindowCalls {
  // Opens the reward box above the album ("TopBoxPanel"): it pays on claim and runs onPaid in
  // the same call; oncomplete(paid) once it has closed. False when no box could open
  // (fallback: false).
  std::function<bool(const std::string& source, engine::Image* boxImage,
                     const std::vector<RewardItem>& rewards, std::function<void()> onStartFly,
                     std::function<void(bool paid)> oncomplete, std::function<void(bool)> onPaid)>
      ShowTopBox;
  // The box button's reward preview: a hidden bubble made under `parent` (fallback: none);
  // a tap toggles it beside `button`; Hide closes it at once.
  std::function<engine::GameObject*(engine::Transform* parent)> MakeRewardTips;
  std::function<void(engine::GameObject* tips, engine::Transform* button,
                     const std::vector<RewardItem>& rewards)>
      ToggleRewardTips;
  std::function<void(engine::GameObject* tips)> HideRewardTips;
  // The level screen while it exists: it takes taps (fallback: false) and its coin counter
  // lifts above popups (fallback: nothing).
  std::function<bool()> GamePlayExists;
  std::function<bool()> GamePlayCanClickBtn;
  std::function<void(bool isTop, bool animashow, float animatime)> GamePlaySetTopCoinState;
};

class CollectWindowLinks {
 public:
  static inline engine::Resettable<CollectWindowCalls> Slots;
  // Says once per slot that its answer is missing.
  static void Missing(const std::string& slot);
};

}  // namespace game
