#pragma once
// The player profile: coins, tools, levels, switches, versions and language, each kept under one
// key of the store and cached after its first read. A setter updates the cache and writes the
// key at once (with the pending-flush mark); nothing is checked or clamped.
//
// Flags: the profile reads a flag as true only when the stored integer is exactly 1, where the
// store wrapper reads any non-zero integer as true. Text values are cached only once non-empty.

#include <cstdint>
#include <string>

#include "engine/core/resettable.h"
#include "foundation/game_define.h"

namespace game {

class UserInfor {
 public:
  // Levels (the key is created as 1 on the first read)
  static int32_t Level();
  static void SetLevel(int32_t value);
  static int32_t CatLevel();
  static void SetCatLevel(int32_t value);

  // Coins and tools
  static int32_t Coin();
  static void SetCoin(int32_t value);
  static int32_t Magnifier();
  static void SetMagnifier(int32_t value);
  static int32_t Compass();
  static void SetCompass(int32_t value);
  static int32_t TimeTool();
  static void SetTimeTool(int32_t value);

  // Switches
  static bool Sound();
  static void SetSound(bool value);
  static bool Music();
  static void SetMusic(bool value);
  static bool Vibrate();
  static void SetVibrate(bool value);
  static bool DarkMode();
  static void SetDarkMode(bool value);
  static bool HaveRate();
  static void SetHaveRate(bool value);
  static bool HaveRateCat();
  static void SetHaveRateCat(bool value);
  static bool MatchPop();
  static void SetMatchPop(bool value);
  static bool ForceShowBanner();
  static void SetForceShowBanner(bool value);
  static bool ForceShowInter();
  static void SetForceShowInter(bool value);
  static bool IsVersionB();
  static void SetIsVersionB(bool value);
  static bool IsLocalVersionB();
  static void SetIsLocalVersionB(bool value);

  // Versions
  static std::string GameVersion();
  static void SetGameVersion(const std::string& value);
  static std::string DataVersion();
  static void SetDataVersion(const std::string& value);
  static std::string ABVersion();
  static void SetABVersion(const std::string& value);
  static std::string ABLocalVersion();
  static void SetABLocalVersion(const std::string& value);

  // Language
  static LocalizationType Localization();
  static void SetLocalization(LocalizationType value);

  // Read only
  // Made as a random GUID on the first read and stored.
  static std::string DeviceID();
  // True while the stored "DataVersion" is missing or empty (reads the store, not the cache).
  static bool isNewPlayer();
  // The device's country code, upper-cased; never stored.
  static std::string Country();

 private:
  static int32_t ReadInt(int32_t& cache, const std::string& key, int32_t defaultValue);
  static void WriteInt(int32_t& cache, const std::string& key, int32_t value);
  static std::string ReadText(std::string& cache, const std::string& key);
  static void WriteText(std::string& cache, const std::string& key, const std::string& value);

  // The caches as the app starts them; the engine's reset brings them back.

  static inline engine::Resettable<std::string> mGameVersion;
  static inline engine::Resettable<std::string> mDataVersion;
  static inline engine::Resettable<std::string> mABVersion;
  static inline engine::Resettable<std::string> mABLocalVersion;
  static inline engine::Resettable<std::string> mCountry;
  // -1: the key has not been read yet.
  static inline engine::Resettable<int32_t> mLevel = -1;
  static inline engine::Resettable<int32_t> mCatLevel = -1;
  static inline engine::Resettable<int32_t> mCoin = -1;
  static inline engine::Resettable<int32_t> mMagnifier = -1;
  static inline engine::Resettable<int32_t> mCompass = -1;
  static inline engine::Resettable<int32_t> mTimeTool = -1;
  static inline engine::Resettable<int32_t> mSound = -1;
  static inline engine::Resettable<int32_t> mMusic = -1;
  static inline engine::Resettable<int32_t> mVibrate = -1;
  static inline engine::Resettable<int32_t> mDark = -1;
  static inline engine::Resettable<int32_t> mRate = -1;
  static inline engine::Resettable<int32_t> mRateCat = -1;
  static inline engine::Resettable<int32_t> mMatchPop = -1;
  static inline engine::Resettable<int32_t> mForceShowbanner = -1;
  static inline engine::Resettable<int32_t> mForceShowinter = -1;
  static inline engine::Resettable<int32_t> IsB = -1;
  static inline engine::Resettable<int32_t> IsLocalB = -1;
  static inline engine::Resettable<bool> isInitLocalization = false;
  static inline engine::Resettable<LocalizationType> localizationType = LocalizationType::en;
};

}  // namespace game
