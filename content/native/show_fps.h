#pragma once
// A small frame-rate label for any template: about once a second of real time it shows the
// device class, the frame time and the rate ("High 16.7ms 60.00FPS").

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

class ShowFps : public engine::Component {
 public:
  engine::Ref<engine::Text> FpsLabel;
  float updateInterval = 1;

  template <class V>
  void Fields(V& v) {
    v("FpsLabel", FpsLabel);
    v("updateInterval", updateInterval);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  double lastInterval = 0;
  int32_t frames = 0;
};

}  // namespace game
