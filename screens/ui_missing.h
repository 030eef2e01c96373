#pragma once
// The missing-item quest's popup over a level. The lost view shows the item over the part of
// its level's map picture where the quest hides, says where it is and offers to go there (or
// to look here); the found view shows the day's reward, paid only after a rewarded video,
// with a give-up button that shows 1.2 s later. The level is paused while it shows. Kept
// (hidden) after closing; the back key does nothing on it.
//
// Each opening takes one decision: Go, Not now, Give up or a finished video locks its buttons
// until the next opening, so a second press cannot pay again or start a second level switch.
// A skipped video leaves Video pressable.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world/sprite.h"
#include "features/save_missing_data.h"
#include "foundation/reward_item.h"
#include "foundation/table_rows_modes.h"
#include "interface/image_loading_ui.h"
#include "screens/show_reward_ui.h"
#include "screens/video_offer_popup.h"

namespace game {

class UIMissing : public VideoOfferPopup {
 public:
  // isFind false opens the lost view, true the found view; mOnComplete runs after it closes.
  void ShowUI(engine::SpritePtr curSp, const SaveMissingData& curSaveData,
              std::shared_ptr<MissingData> curData, const std::string& itemName, bool isFind,
              std::function<void()> mOnComplete);
  using VideoOfferPopup::ShowUI;
  void CloseUI() override;
  void OnCloseUI() override;
  void OnClickStartBtn();
  void OnClickNotNow();
  void OnClickVideo() override;
  void OnClickGiveUp() override;
  void DoubleVideoFinish(bool IsFinish);
  // A press may act: shown, not closing, and nothing decided this opening.
  bool CanPress() const { return CanTap() && !decided_; }

  // Fills MissingController's links and the level screen's quest slots.
  static void InstallHooks();

  // Template fields
  engine::Ref<engine::CanvasGroup> MissGroup;
  engine::Ref<engine::CanvasGroup> FindGroup;
  engine::Ref<engine::Image> FindImage;
  engine::Ref<engine::Button> StartBtn;
  engine::Ref<engine::Button> NotNowBtn;
  engine::Ref<engine::Text> StartText;
  engine::Ref<engine::Text> InfoText;
  engine::Ref<ImageLoadingUI> mapImageUI;
  engine::Ref<ShowRewardUI> curRewardUI;

  int32_t GotoLevel = 0;
  std::vector<RewardItem> Rewards;
  bool IsFound = false;

  template <class V>
  void Fields(V& v) {
    VideoOfferPopup::Fields(v);
    v("MissGroup", MissGroup);
    v("FindGroup", FindGroup);
    v("FindImage", FindImage);
    v("StartBtn", StartBtn);
    v("NotNowBtn", NotNowBtn);
    v("StartText", StartText);
    v("InfoText", InfoText);
    v("mapImageUI", mapImageUI);
    v("curRewardUI", curRewardUI);
  }

 protected:
  void Start() override;  // binds the buttons once
  void OnVideoResult(bool finished) override { DoubleVideoFinish(finished); }

 private:
  bool bound_ = false;
  bool decided_ = false;  // this opening's one decision is taken
};

}  // namespace game
