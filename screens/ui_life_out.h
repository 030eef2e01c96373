#pragma once
// The out-of-lives popup of a cat level: five new lives for a rewarded video, or give up and
// start the cat level again from the beginning. While it shows the level is paused, the map
// camera locked and the music faded out; the level's progress record is held aside and put
// back with five lives when the video is watched to the end.

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "gameplay/level_save_records.h"
#include "interface/ui_base.h"
#include "screens/video_answer.h"

namespace game {

class UILifeOut : public UIBase {
 public:
  static constexpr int32_t ReviveLives = 5;
  static constexpr float GiveUpDelay = 1.2f;

  // The callback (may be none) runs after the popup closes.
  void ShowUI(std::function<void()> callback);
  using UIBase::ShowUI;
  void CloseUI() override { UIBase::CloseUI(); }
  void OnCloseUI() override;
  void OnClickVideo();
  void OnClickGiveUp();

  // Template fields
  engine::Ref<engine::Button> VideoBtn;
  engine::Ref<engine::Button> GiveUpBtn;
  engine::Ref<engine::CanvasGroup> GiveUpGroup;
  engine::Ref<engine::Text> RewardText;
  engine::Ref<engine::Text> InfoText;
  std::function<void()> OnComplete;
  bool isShow = false;
  bool isClaimLife = false;
  std::shared_ptr<SaveProgressLevelData> curSaveData;

  template <class V>
  void Fields(V& v) {
    UIBase::Fields(v);
    v("VideoBtn", VideoBtn);
    v("GiveUpBtn", GiveUpBtn);
    v("GiveUpGroup", GiveUpGroup);
    v("RewardText", RewardText);
    v("InfoText", InfoText);
  }

 protected:
  void Start() override;  // binds the two buttons

 private:
  void OnVideoResult(bool finished);
  int32_t CatLevelId() const;

  VideoAnswer video_;
};

}  // namespace game
