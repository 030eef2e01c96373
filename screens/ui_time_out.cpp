/*
 * Handles a countdown that has run out: ShowUI fills the popup for the game mode, and the player
 * either spends a time tool or gives up. Adding time takes one tool from the profile, starts
 * RunUseAddTimeTool at the button's position and closes the popup. Giving up goes through GiveUp,
 * which ends a Coin level directly and sends the other modes to an interstitial first. isShow and
 * isPlayCloseAnima together keep both buttons from acting on a popup that is closing.
 */
#include "screens/ui_time_out.h"

#include <memory>
#include <string>

#include "content/native/firebase_manager.h"
#include "content/picture_manager.h"
#include "content/sound_manager.h"
#include "engine/core/game_object.h"
#include "engine/world/assets.h"
#include "foundation/game_define.h"
#include "foundation/pv_log.h"
#include "foundation/table_rows_levels.h"
#include "foundation/table_rows_modes.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "gameplay/map_controller.h"
#include "screens/level_panels.h"
#include "screens/ui_buy_tool.h"

namespace game {

void UITimeOut::Start() {
  if (addTimeBtn) addTimeBtn->onClick.AddListener([this] { OnClickAddTime(); });
  if (NoBtn) NoBtn->onClick.AddListener([this] { OnClickNo(); });
}

void UITimeOut::ShowUI() {
  isShow = true;
  UIBase::ShowUI();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayTimeOutSound();
  UpdateToolCount();
  if (TimeAddText) TimeAddText->SetText("+" + std::to_string(GameDefine::ToolsAddTime) + " S");
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  switch (gm->curGameType) {
    case GameType::Coin:
      if (gm->curLevelData) LoadMapPicture(gm->curLevelData->MapPic());
      ShowGroups(true);
      break;
    case GameType::Challenge:
      ShowGroups(false);
      ShowFindImage(gm->curChallengeTypeData ? gm->curChallengeTypeData->mFindIcon : "");
      if (gm->curChallengeData) LoadMapPicture(gm->curChallengeData->MapPic());
      break;
    case GameType::Daily:
      ShowGroups(false);
      ShowFindImage(gm->curDailyData ? gm->curDailyData->mFindIcon : "");
      if (gm->curDailyData) LoadMapPicture(gm->curDailyData->MapPic());
      break;
    case GameType::LimitMission:
      // The mission's bonus map has no picture of its own: the Find level's is shown.
      ShowGroups(false);
      ShowFindImage("");
      if (gm->curLevelData) LoadMapPicture(gm->curLevelData->MapPic());
      break;
    default:
      break;
  }
}

void UITimeOut::ShowGroups(bool coin) {
  if (CoinGroup) Tools::SetGroupState(CoinGroup.Get(), coin);
  if (OtherGroup) Tools::SetGroupState(OtherGroup.Get(), !coin);
}

void UITimeOut::ShowFindImage(const std::string& fallbackIcon) {
  if (!FindImage) return;
  engine::SpritePtr sprite;
  MapController* map = MapController::Instance();
  // The map's item name is looked up among the level's own sprites, the fallback icon among the
  // shared assets. Preserving the aspect below stops a wide or tall item from being stretched to
  // the image's box.
  if (auto name = map ? map->GetNotFindItemName() : std::nullopt)
    sprite = map->GetItemSprite(*name);
  else if (!fallbackIcon.empty())
    sprite = engine::Assets::FindSprite(fallbackIcon);
  if (!sprite) return;
  FindImage->SetSprite(sprite);
  FindImage->SetPreserveAspect(true);
}

void UITimeOut::LoadMapPicture(const std::string& mapPic) {
  PictureManager* pictures = PictureManager::Instance();
  if (!pictures) return;
  // The load may end after the popup was destroyed, so the callback holds a Ref and tests it,
  // along with MapBG, before drawing.
  engine::Ref<UITimeOut> self(this);
  pictures->LoadMapTexture(mapPic, [self](PictureManager::TexturePtr tex, const std::string& name) {
    // A missing picture leaves the background as it is.
    if (!tex || !self || !self->MapBG) return;
    // RawImage takes its texture by name, so the texture needs a name and must be registered under
    // it. The comparison is by object: a different texture found under that name leads to
    // registration as well.
    if (tex->name.empty()) tex->name = name;
    if (engine::Assets::Textures().Find(tex->name) != tex) engine::Assets::Textures().Register(tex);
    engine::RawImage* image = self->MapBG.Get();
    image->SetTexture(tex->name);
    if (auto* rect = image->rectTransform())
      rect->SetSizeDelta({static_cast<float>(tex->width), static_cast<float>(tex->height)});
  });
}

void UITimeOut::UpdateToolCount() {
  const int32_t count = UserInfor::TimeTool();
  // A negative count is treated like zero: the add flag shows, the count group hides and the text
  // reads 0.
  const bool none = count <= 0;
  if (timeAddFlag) Tools::SetGroupState(timeAddFlag.Get(), none);
  if (timeToolcountGroup) Tools::SetGroupState(timeToolcountGroup.Get(), !none);
  if (TimeToolCountText) TimeToolCountText->SetText(none ? "0" : std::to_string(count));
}

void UITimeOut::OnClickAddTime() {
  // Without this test a second press during the closing animation would spend another tool.
  if (!isShow || isPlayCloseAnima) return;
  if (UserInfor::TimeTool() <= 0) {
    // A bought tool only shows in the count: the player presses again to use it.
    engine::Ref<UITimeOut> self(this);
    if (UIBuyTool* buy = ui_buytool())
      buy->ShowUI(ToolType::AddTime, [self](bool) {
        if (self) self->UpdateToolCount();
      });
    return;
  }
  UserInfor::SetTimeTool(UserInfor::TimeTool() - 1);
  GameManager* gm = GameManager::Instance();
  if (FirebaseManager* fb = FirebaseManager::Instance())
    fb->RecordLevelTools(gm ? gm->curGameType : GameType::None, ToolType::AddTime);
  // The button's position is read before the popup closes and goes away; without a button the
  // origin is passed.
  GamePlayCalls::RunUseAddTimeTool(addTimeBtn ? addTimeBtn->transform()->position()
                                              : engine::Vec3{});
  CloseUI();
}

void UITimeOut::OnClickNo() {
  if (!isShow || isPlayCloseAnima) return;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
  engine::Ref<UITimeOut> self(this);
  if (GameManager* gm = GameManager::Instance()) GiveUp(*gm);
  // Giving up can take this popup down on the way, hence the Ref and the test before CloseUI.
  if (self) self->CloseUI();
}

void UITimeOut::GiveUp(GameManager& gm) {
  // Copied because the ad callback may run later, when the manager's current mode could be another
  // one.
  const GameType mode = gm.curGameType;
  if (mode == GameType::Coin) {
    gm.GameFinished(0);
    return;
  }
  // Not the in-level notice: that path never calls back, and the player must be sent on.
  gm.ShowInterstitialAds(
      [mode] {
        GameManager* director = GameManager::Instance();
        if (!director) return;
        if (mode == GameType::LimitMission)
          director->BackToLevelFromLimitMission();
        else
          director->BackToHome(mode);
      },
      false);
}

void UITimeOut::CloseUI() {
  // An object already destroyed or inactive is not closed a second time, which matters when
  // OnClickNo arrives here after GiveUp.
  if (!gameObject()->IsAlive() || !gameObject()->activeSelf()) return;
  UIBase::CloseUI();
}

void UITimeOut::OnCloseUI() {
  isShow = false;
  UIBase::OnCloseUI();
  DestroyUI();
}

}  // namespace game
