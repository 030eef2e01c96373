/*
 * Carries one offer from opening to callback: Open stores the callback, AskVideo arms an answer,
 * CloseOffer voids pending answers and Complete hands control back.
 */
#include "screens/video_offer_popup.h"

#include <utility>

#include "content/sound_manager.h"
#include "foundation/tools.h"

namespace game {

void VideoOfferPopup::Start() {
  if (VideoBtn) VideoBtn->onClick.AddListener([this] { OnClickVideo(); });
  if (GiveUpBtn) GiveUpBtn->onClick.AddListener([this] { OnClickGiveUp(); });
}

void VideoOfferPopup::Open(std::function<void()> callback) {
  OnComplete = std::move(callback);
  isShow = true;
  UIBase::ShowUI();
  if (!GiveUpGroup) return;
  Tools::SetGroupState(GiveUpGroup.Get(), false);
  // The delayed call keeps its own Ref and tests it, as the group may be gone by then.
  engine::Ref<engine::CanvasGroup> group = GiveUpGroup;
  Tools::StartDelayShow(this, GiveUpDelay, [group] {
    if (group) Tools::SetGroupState(group.Get(), true);
  });
}

void VideoOfferPopup::AskVideo(const char* source) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  // Arming raises the serial, so a second request voids the first one's handler.
  VideoAnswer::Show(video_.Arm<VideoOfferPopup>(
                        this, [](VideoOfferPopup& p, bool finished) { p.OnVideoResult(finished); }),
                    source);
}

void VideoOfferPopup::CloseOffer() {
  video_.Disarm();
  UIBase::OnCloseUI();
  isShow = false;
}

void VideoOfferPopup::Complete() {
  // Emptied before the call, so a callback set during it survives.
  std::function<void()> done = std::move(OnComplete);
  OnComplete = nullptr;
  if (done) done();
}

}  // namespace game
