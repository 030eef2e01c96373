/*
 * Keeps the player's progress, settings and version marks in the key-value store, with a copy of
 * most of them in memory. A getter goes to the store until its field is filled and then answers
 * from the field, while a setter updates the field and the store together. A change made to a key
 * by other means is therefore not seen once its field is filled. Nearly all accessors come down to
 * ReadInt, WriteInt, ReadText and WriteText, where -1 or an empty string in the field means not
 * read yet. The device id and the new-player test skip the fields and ask the store on each call.
 */
#include "foundation/user_infor.h"

#include "engine/data/guid.h"
#include "engine/data/kv_store.h"
#include "foundation/device_locale.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"

namespace game {

namespace {

// The wrapper answers none once the app is quitting and it was never made; the profile then
// goes to the engine's store directly rather than failing.
struct PrefsAccess {
  PlayerprefsManager* wrapper = PlayerprefsManager::Instance();
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();

  int32_t GetValueInt(const std::string& key, int32_t defaultValue) {
    return wrapper ? wrapper->GetValueInt(key, defaultValue) : store.GetInt(key, defaultValue);
  }
  std::string GetValueString(const std::string& key, const std::string& defaultValue) {
    return wrapper ? wrapper->GetValueString(key, defaultValue)
                   : store.GetString(key, defaultValue);
  }
  bool HasKey(const std::string& key) { return wrapper ? wrapper->HasKey(key) : store.HasKey(key); }
  // The save flag is handed to the wrapper; a direct write to the store does not use it.
  void SetValueInt(const std::string& key, int32_t value, bool save) {
    if (wrapper)
      wrapper->SetValueInt(key, value, save);
    else
      store.SetInt(key, value);
  }
  void SetValueString(const std::string& key, const std::string& value, bool save) {
    if (wrapper)
      wrapper->SetValueString(key, value, save);
    else
      store.SetString(key, value);
  }
};

// Built anew for each access, so the wrapper pointer is looked up again each time and never kept
// across calls, when the wrapper might have gone.
PrefsAccess Prefs() { return PrefsAccess(); }

// These strings are the keys under which the flags are stored, so changing one makes players'
// saved values unreachable.
const std::string kForceShowBanner = "ForceShowBanner";
const std::string kForceShowInter = "ForceShowInter";

}  // namespace

// The default fills the field but is not written to the store, so a missing key stays missing. A
// stored -1 looks unread and is fetched again on each call, with the same answer.
int32_t UserInfor::ReadInt(int32_t& cache, const std::string& key, int32_t defaultValue) {
  if (cache == -1) cache = Prefs().GetValueInt(key, defaultValue);
  return cache;
}

// The value goes to the field and the store as it is, with no range check, and the write asks for
// a save.
void UserInfor::WriteInt(int32_t& cache, const std::string& key, int32_t value) {
  cache = value;
  Prefs().SetValueInt(key, value, true);
}

// An absent or empty text leaves the field empty, so each further read goes to the store until a
// value is set.
std::string UserInfor::ReadText(std::string& cache, const std::string& key) {
  if (cache.empty()) cache = Prefs().GetValueString(key, "");
  return cache;
}

void UserInfor::WriteText(std::string& cache, const std::string& key, const std::string& value) {
  cache = value;
  Prefs().SetValueString(key, value, true);
}

// A fresh install gets its level key made as 1 (without the flush mark) on the first read.
int32_t UserInfor::Level() {
  // ReadInt alone would also answer 1 but would leave no key behind. The field is tested first, so
  // once it is filled later calls skip the key lookup.
  if (mLevel == -1 && !Prefs().HasKey(PrefsConstantVar::Level))
    Prefs().SetValueInt(PrefsConstantVar::Level, 1, false);
  return ReadInt(mLevel, PrefsConstantVar::Level, 1);
}
void UserInfor::SetLevel(int32_t value) { WriteInt(mLevel, PrefsConstantVar::Level, value); }

// Follows the same steps as Level with its own key and field, so the two progress counters move
// independently.
int32_t UserInfor::CatLevel() {
  if (mCatLevel == -1 && !Prefs().HasKey(PrefsConstantVar::CatLevel))
    Prefs().SetValueInt(PrefsConstantVar::CatLevel, 1, false);
  return ReadInt(mCatLevel, PrefsConstantVar::CatLevel, 1);
}
void UserInfor::SetCatLevel(int32_t value) {
  WriteInt(mCatLevel, PrefsConstantVar::CatLevel, value);
}

// Coins and tools are plain counts that start at 0. The setters take the new total, not a change,
// so a caller adding to one reads it first.
int32_t UserInfor::Coin() { return ReadInt(mCoin, PrefsConstantVar::Coin, 0); }
void UserInfor::SetCoin(int32_t value) { WriteInt(mCoin, PrefsConstantVar::Coin, value); }
int32_t UserInfor::Magnifier() { return ReadInt(mMagnifier, PrefsConstantVar::MagnifierTool, 0); }
void UserInfor::SetMagnifier(int32_t value) {
  WriteInt(mMagnifier, PrefsConstantVar::MagnifierTool, value);
}
int32_t UserInfor::Compass() { return ReadInt(mCompass, PrefsConstantVar::CompassTool, 0); }
void UserInfor::SetCompass(int32_t value) {
  WriteInt(mCompass, PrefsConstantVar::CompassTool, value);
}
int32_t UserInfor::TimeTool() { return ReadInt(mTimeTool, PrefsConstantVar::TimeTool, 0); }
void UserInfor::SetTimeTool(int32_t value) {
  WriteInt(mTimeTool, PrefsConstantVar::TimeTool, value);
}

// Flags: true only for a stored 1.
bool UserInfor::Sound() { return ReadInt(mSound, PrefsConstantVar::Sound, 1) == 1; }
void UserInfor::SetSound(bool value) { WriteInt(mSound, PrefsConstantVar::Sound, value ? 1 : 0); }
// Sound, music and vibration default to 1, so they are on until the player turns them off.
bool UserInfor::Music() { return ReadInt(mMusic, PrefsConstantVar::Music, 1) == 1; }
void UserInfor::SetMusic(bool value) { WriteInt(mMusic, PrefsConstantVar::Music, value ? 1 : 0); }
bool UserInfor::Vibrate() { return ReadInt(mVibrate, PrefsConstantVar::Vibrate, 1) == 1; }
void UserInfor::SetVibrate(bool value) {
  WriteInt(mVibrate, PrefsConstantVar::Vibrate, value ? 1 : 0);
}
// Dark mode and the flags below it default to 0, so a fresh profile reads them as false.
bool UserInfor::DarkMode() { return ReadInt(mDark, PrefsConstantVar::Dark, 0) == 1; }
void UserInfor::SetDarkMode(bool value) { WriteInt(mDark, PrefsConstantVar::Dark, value ? 1 : 0); }
bool UserInfor::HaveRate() { return ReadInt(mRate, PrefsConstantVar::Rate, 0) == 1; }
void UserInfor::SetHaveRate(bool value) { WriteInt(mRate, PrefsConstantVar::Rate, value ? 1 : 0); }
bool UserInfor::HaveRateCat() { return ReadInt(mRateCat, PrefsConstantVar::RateCat, 0) == 1; }
void UserInfor::SetHaveRateCat(bool value) {
  WriteInt(mRateCat, PrefsConstantVar::RateCat, value ? 1 : 0);
}
bool UserInfor::MatchPop() { return ReadInt(mMatchPop, PrefsConstantVar::MatchPop, 0) == 1; }
void UserInfor::SetMatchPop(bool value) {
  WriteInt(mMatchPop, PrefsConstantVar::MatchPop, value ? 1 : 0);
}
bool UserInfor::ForceShowBanner() { return ReadInt(mForceShowbanner, kForceShowBanner, 0) == 1; }
void UserInfor::SetForceShowBanner(bool value) {
  WriteInt(mForceShowbanner, kForceShowBanner, value ? 1 : 0);
}
bool UserInfor::ForceShowInter() { return ReadInt(mForceShowinter, kForceShowInter, 0) == 1; }
void UserInfor::SetForceShowInter(bool value) {
  WriteInt(mForceShowinter, kForceShowInter, value ? 1 : 0);
}
bool UserInfor::IsVersionB() { return ReadInt(IsB, PrefsConstantVar::ABtype, 0) == 1; }
void UserInfor::SetIsVersionB(bool value) {
  WriteInt(IsB, PrefsConstantVar::ABtype, value ? 1 : 0);
}
// Has its own key and field, so it can differ from IsVersionB.
bool UserInfor::IsLocalVersionB() {
  return ReadInt(IsLocalB, PrefsConstantVar::ABLocaltype, 0) == 1;
}
void UserInfor::SetIsLocalVersionB(bool value) {
  WriteInt(IsLocalB, PrefsConstantVar::ABLocaltype, value ? 1 : 0);
}

std::string UserInfor::GameVersion() {
  return ReadText(mGameVersion, PrefsConstantVar::GameVersion);
}
void UserInfor::SetGameVersion(const std::string& value) {
  WriteText(mGameVersion, PrefsConstantVar::GameVersion, value);
}
std::string UserInfor::DataVersion() {
  return ReadText(mDataVersion, PrefsConstantVar::DataVersion);
}
// Storing a non-empty value also makes isNewPlayer answer false from then on, as both use the same
// key.
void UserInfor::SetDataVersion(const std::string& value) {
  WriteText(mDataVersion, PrefsConstantVar::DataVersion, value);
}
std::string UserInfor::ABVersion() { return ReadText(mABVersion, PrefsConstantVar::ABVersion); }
void UserInfor::SetABVersion(const std::string& value) {
  WriteText(mABVersion, PrefsConstantVar::ABVersion, value);
}
std::string UserInfor::ABLocalVersion() {
  return ReadText(mABLocalVersion, PrefsConstantVar::ABLocalVersion);
}
void UserInfor::SetABLocalVersion(const std::string& value) {
  WriteText(mABLocalVersion, PrefsConstantVar::ABLocalVersion, value);
}

// A separate flag marks whether the field has been filled, so no language value has to stand for
// unread. The number of the enumerator is what gets stored, so reordering LocalizationType would
// change the meaning of saved choices.
LocalizationType UserInfor::Localization() {
  if (!isInitLocalization) {
    isInitLocalization = true;
    localizationType = static_cast<LocalizationType>(Prefs().GetValueInt(
        PrefsConstantVar::LocalizationData, static_cast<int32_t>(LocalizationType::en)));
  }
  return localizationType;
}

void UserInfor::SetLocalization(LocalizationType value) {
  // Set here too, so that a first read after this call does not replace the new value with one
  // fetched from the store.
  isInitLocalization = true;
  localizationType = value;
  Prefs().SetValueInt(PrefsConstantVar::LocalizationData, static_cast<int32_t>(value), true);
}

// The first call makes an id and saves it, and later calls return that same id for as long as the
// store keeps it.
std::string UserInfor::DeviceID() {
  std::string id = Prefs().GetValueString(PrefsConstantVar::DeviceID, "");
  if (id.empty()) {
    id = engine::NewGuid();
    Prefs().SetValueString(PrefsConstantVar::DeviceID, id, true);
  }
  return id;
}

// Asks the store and not the cached field. Call it before SetDataVersion in a first session, or
// the player already counts as returning.
bool UserInfor::isNewPlayer() {
  return Prefs().GetValueString(PrefsConstantVar::DataVersion, "").empty();
}

// Kept in memory only and never written to the store. An empty answer from DeviceCountry is not
// remembered, so the next call asks again.
std::string UserInfor::Country() {
  if (mCountry->empty()) {
    mCountry = DeviceCountry();
    // Only the letters a to z are changed, independently of the locale: "us" becomes "US".
    for (char& c : *mCountry)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return mCountry;
}

}  // namespace game
