/*
 * Puts a panel's answer handler on the host bridge, then records the offer and asks for the video.
 */
#include "screens/video_answer.h"

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "foundation/pv_log.h"
#include "gameplay/game_manager.h"

namespace game {

void VideoAnswer::Show(std::function<void(bool)> handler, const std::string& source) {
  Platform* platform = Platform::Instance();
  if (!platform) {
    PVLog::LogError("Rewarded video: no host bridge for " + source);
    return;
  }
  // Set before the request, so even an immediate answer finds this handler; it replaces the
  // previous one.
  platform->OnVideoAdsFinished = std::move(handler);
  if (FirebaseManager* fb = FirebaseManager::Instance()) fb->RecordVideoAd(source, 1);
  if (GameManager* gm = GameManager::Instance()) gm->ShowVideoAd(nullptr);
}

}  // namespace game
