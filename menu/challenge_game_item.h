#pragma once
// A card of the Challenge page: one challenge kind's title, description, picture and progress
// "{0}/{1}" (the level to play next, or the count when every level is won). The card opens
// the kind's level list; its play button starts the next level, or opens the list once all
// are won.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "foundation/table_rows_modes.h"
#include "interface/image_loading_ui.h"

namespace game {

class ChallengeGameItem : public engine::Component {
 public:
  void UpdateInfo(std::shared_ptr<ChallengeTypeData> data);
  void UpdateLevelInfo();
  void Hide();
  void OnClickItem();
  void OnClickPlay();

  // The stored progress of a kind: its levels won in order.
  static int32_t StoredProgress(const ChallengeTypeData& data);
  // "{0}/{1}" with the level to play next (or all, once done) over the kind's count.
  static std::string ProgressText(int32_t progress, int32_t count);

  engine::Ref<engine::CanvasGroup> curGroup;
  engine::Ref<engine::Text> NameText, DecText, LevelText;
  engine::Ref<engine::Button> BgBtn, PlayBtn;
  std::shared_ptr<ChallengeTypeData> curChallangeTypeData;
  int32_t curLevel = 0;
  engine::Ref<ImageLoadingUI> mapImageUI;

  template <class V>
  void Fields(V& v) {
    v("curGroup", curGroup);
    v("NameText", NameText);
    v("DecText", DecText);
    v("LevelText", LevelText);
    v("BgBtn", BgBtn);
    v("PlayBtn", PlayBtn);
    v("mapImageUI", mapImageUI);
  }

 protected:
  void Start() override;
};

}  // namespace game
