#pragma once
// The out-of-lives popup of a cat level: five new lives for a rewarded video, or give up and
// start the cat level again from the beginning. While it shows the level is paused, the map
// camera locked and the music faded out; the level's progress record is held aside and put
// back with five lives when the video is watched to the end. Kept (hidden) after closing.

#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "gameplay/level_save_records.h"
#include "screens/video_offer_popup.h"

namespace game {

class UILifeOut : public VideoOfferPopup {
 public:
  static constexpr int32_t ReviveLives = 5;

  // The callback (may be none) runs after the popup closes.
  void ShowUI(std::function<void()> callback);
  using VideoOfferPopup::ShowUI;
  void OnCloseUI() override;
  void OnClickVideo() override;
  void OnClickGiveUp() override;

  engine::Ref<engine::Text> InfoText;
  bool isClaimLife = false;
  std::shared_ptr<SaveProgressLevelData> curSaveData;

  template <class V>
  void Fields(V& v) {
    VideoOfferPopup::Fields(v);
    v("InfoText", InfoText);
  }

 protected:
  void OnVideoResult(bool finished) override;

 private:
  int32_t CatLevelId() const;
};

}  // namespace game
