#pragma once
// Shrinks the particle systems of an interface effect on screens narrower than 9:16, in
// proportion, so that effects sized for a 9:16 screen do not overflow a narrow one. The
// systems are recorded when the component is made (inactive ones too) and scaled when it
// first starts.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace game {

class UIParticleScale : public engine::Component {
 public:
  struct ScaleData {
    engine::Ref<engine::Transform> transform;
    engine::Vec3 beginScale = engine::Vec3::One();
  };
  std::vector<ScaleData> scaleDatas;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
