/*
 * Shows four on/off settings, each as a pair of faces of which one is visible, and flips them on a
 * tap. A tap reads the saved value, stores its opposite, passes the change on to whatever acts on
 * it, and has UpdateFaces redraw the pairs from the saved values. An optional callback given to
 * ShowUI runs once the dialog has closed.
 */
#include "menu/ui_setting.h"

#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/sound_manager.h"
#include "foundation/str_dictionary.h"
#include "foundation/tools.h"
#include "foundation/user_infor.h"
#include "gameplay/game_manager.h"
#include "interface/event_trigger_listener.h"
#include "interface/ui_manager.h"
#include "menu/ui_home.h"

namespace game {

namespace {

void ButtonSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void Faces(engine::CanvasGroup* on, engine::CanvasGroup* off, bool state) {
  Tools::SetGroupState(on, state);
  Tools::SetGroupState(off, !state);
}

}  // namespace

void UISetting::Start() {
  if (CloseBtn) CloseBtn->onClick.AddListener([this] { ClickClose(); });
  auto bind = [](engine::CanvasGroup* face, std::function<void()> action) {
    if (!face) return;
    // The action is copied into the handler because the parameter is gone once bind returns.
    EventTriggerListener::Get(face->gameObject())->onClick = [action](engine::GameObject*) {
      action();
    };
  };
  // Both faces of a pair share one action; it flips the saved value, so it does not matter which
  // face was tapped.
  for (auto* face : {SoundOpenGroup.Get(), SoundCloseGroup.Get()})
    bind(face, [this] { ClickSound(); });
  for (auto* face : {MusicOpenGroup.Get(), MusicCloseGroup.Get()})
    bind(face, [this] { ClickMusic(); });
  for (auto* face : {VibrateOpenGroup.Get(), VibrateCloseGroup.Get()})
    bind(face, [this] { ClickVibrate(); });
  for (auto* face : {DarkOpenGroup.Get(), DarkCloseGroup.Get()})
    bind(face, [this] { ClickDark(); });
}

void UISetting::ShowUI(std::function<void()> callback) {
  OnCloseCallback = std::move(callback);
  UIBase::ShowUI();
  UpdateFaces();
  // The dark-mode row belongs to players with the cat list.
  UIManager* m = UIManager::Instance();
  auto* home = m ? dynamic_cast<UIHome*>(m->ui_home.Get()) : nullptr;
  // IsShowCat is set by UIHome::ShowUI, so the row stays hidden if the home page is absent or was
  // not shown yet.
  const bool dark = home && home->IsShowCat;
  for (auto& obj : DarkObjs)
    if (obj) obj->SetActive(dark);
}

void UISetting::UpdateFaces() {
  Faces(SoundOpenGroup.Get(), SoundCloseGroup.Get(), UserInfor::Sound());
  Faces(MusicOpenGroup.Get(), MusicCloseGroup.Get(), UserInfor::Music());
  Faces(VibrateOpenGroup.Get(), VibrateCloseGroup.Get(), UserInfor::Vibrate());
  Faces(DarkOpenGroup.Get(), DarkCloseGroup.Get(), UserInfor::DarkMode());
}

void UISetting::ClickClose() {
  ButtonSound();
  CloseUI();
}

void UISetting::ClickSystemBackBtn() {
  if (CanClickSystemBackBtn()) ClickClose();
}

void UISetting::OnCloseUI() {
  UIBase::OnCloseUI();
  // Moved out and cleared before the call, so it runs once and a callback that opens this dialog
  // again can store a new one without losing it.
  auto callback = std::move(OnCloseCallback);
  OnCloseCallback = nullptr;
  if (callback) callback();
}

void UISetting::ClickSound() {
  const bool on = !UserInfor::Sound();
  UserInfor::SetSound(on);
  if (SoundManager* sound = SoundManager::Instance()) sound->SetSoundState(on);
  ButtonSound();  // heard only when sound is now on
  UpdateFaces();
}

void UISetting::ClickMusic() {
  ButtonSound();
  const bool on = !UserInfor::Music();
  UserInfor::SetMusic(on);
  if (SoundManager* sound = SoundManager::Instance()) sound->SetMusicState(on);
  UpdateFaces();
}

void UISetting::ClickVibrate() {
  ButtonSound();
  const bool on = !UserInfor::Vibrate();
  UserInfor::SetVibrate(on);
  Platform::IsVibrate = on;
  UpdateFaces();
}

void UISetting::ClickDark() {
  ButtonSound();
  const bool on = !UserInfor::DarkMode();
  UserInfor::SetDarkMode(on);
  UpdateFaces();
  if (on) {
    if (FirebaseManager* analytics = FirebaseManager::Instance()) analytics->RecordDarkOpen();
    Platform::ToastShort(StrDictionary::GetDictionaryString("4000019", "4000019"));
  }
  // Told when the mode goes on and when it goes off; the call carries no value, so the new setting
  // is saved first.
  if (GameManager* director = GameManager::Instance()) director->ChangeDarkMode();
}

}  // namespace game
