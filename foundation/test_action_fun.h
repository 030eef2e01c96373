#pragma once
// A test bench for the rule engine that nothing in the game creates: three steps for the event
// "Testaction", broadcast at every release of the primary button; the third step takes itself
// out after its first run. Each step writes "<frame>:<n>" on the information channel.

#include <functional>

#include "engine/core/component.h"

namespace game {

class TestActionFun : public engine::Component {
 public:
  void Fun1(std::function<void()> next);
  void Fun2(std::function<void()> next);
  void Fun3(std::function<void()> next);
  void Fun4(std::function<void()> next);  // never registered

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
