#pragma once
// A level cell of a challenge kind's list: the level number, the kind's frame (open or locked),
// the picture, and a lock on the levels after the next one to play. A won level or the next
// starts on a tap, coming back to this list afterwards.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_modes.h"
#include "interface/image_loading_ui.h"

namespace game {

class ChallengeUIItem : public engine::Component {
 public:
  void UpdateInfo(std::shared_ptr<ChallengeData> level, int32_t index, int32_t progress);
  void InitComingSoon();
  void Hide();
  void OnClickItem();
  void OnClickLock();
  // Frame of a kind: 0 Cat, 2 Ghost, 1 Ninja and any other.
  static size_t FrameOf(int32_t group);

  engine::Ref<engine::CanvasGroup> curGroup;
  std::vector<engine::Ref<engine::Text>> LevelText;
  engine::Ref<engine::Button> BgBtn;
  std::vector<engine::Ref<engine::CanvasGroup>> LevelGroups, LockLevelGroups;
  engine::Ref<engine::CanvasGroup> lockGroup, ComingSoonGroup;
  std::shared_ptr<ChallengeData> curChallengeData;
  int32_t RealIndex = 0;
  int32_t curLevel = 0;
  engine::Ref<ImageLoadingUI> mapImageUI;
  engine::Ref<engine::Button> lockBtn;
  engine::Ref<engine::Animator> lockanima;

  template <class V>
  void Fields(V& v) {
    v("curGroup", curGroup);
    v("LevelText", LevelText);
    v("BgBtn", BgBtn);
    v("LevelGroups", LevelGroups);
    v("LockLevelGroups", LockLevelGroups);
    v("lockGroup", lockGroup);
    v("ComingSoonGroup", ComingSoonGroup);
    v("mapImageUI", mapImageUI);
    v("lockBtn", lockBtn);
    v("lockanima", lockanima);
  }

 protected:
  void Start() override;
};

}  // namespace game
