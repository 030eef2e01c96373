// The store wrapper and the player profile over a store in a temporary data folder.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "engine/data/kv_store.h"
#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/user_infor.h"
#include "tests/support/killed_child.h"
#include "tests/support/store_fixture.h"

namespace game {
namespace {

// The engine reset of each set-up also clears the profile caches.
class ProfileTest : public testing_support::StoreTest {
 protected:
  // Drops the host that the country test installs. It is set for the whole process, so without
  // this a later test could read that host's country instead of starting with none.
  void TearDown() override {
    WithStore::TearDown();
    engine::Host::Install(nullptr);
  }
  // Goes straight to the shared store, past the wrapper and the profile's caches, so a test can
  // check what was really written or plant a value the profile has not seen.
  engine::KeyValueStore& store() { return engine::KeyValueStore::Shared(); }

  // The app is killed and started again: only what reached the file is back, and the
  // profile's caches start over.
  template <class F>
  void CrashAfter(F body) {
    // The body runs in a child process, so what it changes in memory is gone afterwards and its
    // writes can come back only through the data file.
    testing_support::InKilledChild(body);
    // This process may already hold an open store with its own view of the data. Closing it makes
    // the next access read the file the child left behind.
    engine::KeyValueStore::CloseShared();
    rt().Reset();
  }
};

TEST_F(ProfileTest, WrapperFlagsReadAnyNonZeroAndReadsStoreNothing) {
  EXPECT_TRUE(prefs().GetValueBool("Sound", true));
  EXPECT_FALSE(prefs().HasKey("Sound"));
  // 2 is neither of the numbers a bool is saved as, which shows that the wrapper takes any
  // non-zero int as true.
  prefs().SetValueInt("Sound", 2, false);
  EXPECT_TRUE(prefs().GetValueBool("Sound", false));
  prefs().SetValueBool("Flag", true, false);
  EXPECT_EQ(prefs().GetValueInt("Flag", 0), 1);
  prefs().SetValueBool("Flag", false, false);
  // Bools have no kind of their own in the store: they are ints, 1 for true and 0 for false.
  EXPECT_EQ(store().KindOf("Flag"), engine::KeyValueStore::Kind::Int);
  // The default of 7 tells a stored 0 apart from a missing key.
  EXPECT_EQ(prefs().GetValueInt("Flag", 7), 0);
}

TEST_F(ProfileTest, WrapperTypedValuesRemoveAndTheFlushMark) {
  // The last argument is the flush mark. The writes up to the first IsStartSave check pass false,
  // so the mark stays down until the write of "I" raises it.
  prefs().SetValueFloat("F", 21.6f, false);
  prefs().SetValueString("S", "text", false);
  EXPECT_EQ(prefs().GetValueFloat("F", 0), 21.6f);
  EXPECT_EQ(prefs().GetValueString("S", ""), "text");
  EXPECT_EQ(prefs().GetValueInt("S", 3), 3);  // another kind reads as the default
  EXPECT_FALSE(prefs().IsStartSave());
  prefs().SetValueInt("I", 1, true);
  EXPECT_TRUE(prefs().IsStartSave());

  // Removing an absent key must neither fail nor touch other entries, so the count has to stay as
  // it was.
  size_t before = store().Count();
  prefs().RemoveKey("missing");
  EXPECT_EQ(store().Count(), before);
  prefs().RemoveKey("S");
  EXPECT_FALSE(prefs().HasKey("S"));
  prefs().DeleteAll();
  EXPECT_EQ(store().Count(), 0u);
  // The number is appended without padding, as the step from 3 to 10 shows. The spelling is part
  // of the saved key and cannot change without leaving stored values behind.
  EXPECT_EQ(PrefsConstantVar::GetChallangeName(3), "Challange_3");
  EXPECT_EQ(PrefsConstantVar::GetChallangeName(10), "Challange_10");
}

// Values are saved under these texts, not under the constant names. A constant can be renamed
// freely, but changing its text cuts the game off from what players already have stored.
TEST(PrefsConstantVar, KeysWhoseTextDiffersFromTheirName) {
  EXPECT_EQ(PrefsConstantVar::ShowLanguage, "ShowLanguageBtn");
  EXPECT_EQ(PrefsConstantVar::Local, "locale");
  EXPECT_EQ(PrefsConstantVar::MagnifierTool, "Magnifier");
  EXPECT_EQ(PrefsConstantVar::CompassTool, "Compass");
  EXPECT_EQ(PrefsConstantVar::TimeTool, "AddTime");
  EXPECT_EQ(PrefsConstantVar::Map, "Map_");
  EXPECT_EQ(PrefsConstantVar::Dark, "Drak");
  EXPECT_EQ(PrefsConstantVar::premiumSaleData, "premiumSaleData");
}

TEST_F(ProfileTest, StopSaveFlagClearsAfterItsWait) {
  prefs().EnterStopSaveStatus();
  EXPECT_TRUE(prefs().IsStopSaveStatus());
  Frames(300);                    // 5 s
  prefs().EnterStopSaveStatus();  // restarts the 10 s wait
  // 420 frames at 60 a second are 7 s since the restart of the wait. Had the second call not
  // restarted it, the flag would have cleared 10 s after the first call.
  Frames(420);                    // 7 s: 12 s after the first call
  EXPECT_TRUE(prefs().IsStopSaveStatus());
  // 4 s more make 11 s since the second call, just past the 10 s wait.
  Frames(240);
  EXPECT_FALSE(prefs().IsStopSaveStatus());
  prefs().EnterStopSaveStatus(1.0f);
  // 70 frames are about 1.17 s, a little over the 1 s wait asked for.
  Frames(70);
  EXPECT_FALSE(prefs().IsStopSaveStatus());
  prefs().EnterStopSaveStatus();
  // Leaving by hand clears the flag at once, with no frame in between and without waiting out the
  // 10 s.
  prefs().ExitStopSaveStatus();
  EXPECT_FALSE(prefs().IsStopSaveStatus());
}

TEST_F(ProfileTest, AValueSetWithoutTheSaveMarkSurvivesARestartOnceFlushed) {
  CrashAfter([&] {
    prefs().SetValueInt("Kept", 5, false);
    prefs().SetValueString("Text", "kept", false);
    // The flush takes both values to the file although they were set with the save mark off, so
    // the mark does not decide what is kept.
    store().Flush();                        // focus loss or quit
    prefs().SetValueInt("Lost", 6, false);  // killed within the same frame
  });
  EXPECT_EQ(prefs().GetValueInt("Kept", 0), 5);
  EXPECT_EQ(prefs().GetValueString("Text", ""), "kept");
  EXPECT_FALSE(prefs().HasKey("Lost"));
}

TEST_F(ProfileTest, AFinishedFrameIsCommittedEvenWithoutAFlush) {
  CrashAfter([&] {
    UserInfor::SetCoin(120);
    // Finishing the frame is what commits the coins here. In the test before, "Lost" had neither a
    // finished frame nor a flush after it and was gone.
    Frames(1);
  });
  // CrashAfter has cleared the profile's caches, so 120 can only come from the file.
  EXPECT_EQ(UserInfor::Coin(), 120);
}

TEST_F(ProfileTest, FreshInstallDefaults) {
  // Reading the level on a fresh install also stores the default 1, and CatLevel does the same.
  // The other getters only return their defaults.
  EXPECT_EQ(UserInfor::Level(), 1);
  EXPECT_TRUE(prefs().HasKey("Level"));
  EXPECT_FALSE(prefs().IsStartSave());  // made without the flush mark
  EXPECT_EQ(UserInfor::CatLevel(), 1);
  EXPECT_TRUE(prefs().HasKey("CatLevel"));

  EXPECT_EQ(UserInfor::Coin(), 0);
  EXPECT_EQ(UserInfor::Magnifier(), 0);
  EXPECT_EQ(UserInfor::Compass(), 0);
  EXPECT_EQ(UserInfor::TimeTool(), 0);
  EXPECT_TRUE(UserInfor::Sound());
  EXPECT_TRUE(UserInfor::Music());
  EXPECT_TRUE(UserInfor::Vibrate());
  for (bool flag :
       {UserInfor::DarkMode(), UserInfor::HaveRate(), UserInfor::HaveRateCat(),
        UserInfor::MatchPop(), UserInfor::ForceShowBanner(), UserInfor::ForceShowInter(),
        UserInfor::IsVersionB(), UserInfor::IsLocalVersionB()})
    EXPECT_FALSE(flag);
  EXPECT_EQ(UserInfor::GameVersion(), "");
  EXPECT_EQ(UserInfor::DataVersion(), "");
  EXPECT_EQ(UserInfor::ABVersion(), "");
  EXPECT_EQ(UserInfor::ABLocalVersion(), "");
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::en);
  // With no DataVersion stored, the player counts as new, even though reading the levels has
  // already put keys in the store.
  EXPECT_TRUE(UserInfor::isNewPlayer());
  // Only the two level keys were made by the reads.
  EXPECT_EQ(store().Count(), 2u);
}

TEST_F(ProfileTest, SettersWriteTheirKeysAtOnceWithTheFlushMark) {
  // The accessors are static, so plain function pointers are enough to run one check over every
  // setter, getter and key.
  struct IntCase {
    void (*set)(int32_t);
    int32_t (*get)();
    const char* key;
  };
  const IntCase ints[] = {
      {UserInfor::SetLevel, UserInfor::Level, "Level"},
      {UserInfor::SetCatLevel, UserInfor::CatLevel, "CatLevel"},
      {UserInfor::SetCoin, UserInfor::Coin, "Coin"},
      {UserInfor::SetMagnifier, UserInfor::Magnifier, "Magnifier"},
      {UserInfor::SetCompass, UserInfor::Compass, "Compass"},
      {UserInfor::SetTimeTool, UserInfor::TimeTool, "AddTime"},
  };
  for (const auto& c : ints) {
    c.set(-5);  // never checked
    EXPECT_EQ(c.get(), -5) << c.key;
    // The getter may answer from the profile's cache, so the store is read as well to prove that
    // the value was written through under the right key.
    EXPECT_EQ(store().GetInt(c.key, 0), -5) << c.key;
  }
  EXPECT_TRUE(prefs().IsStartSave());

  struct FlagCase {
    void (*set)(bool);
    bool (*get)();
    const char* key;
  };
  // Several keys differ from the accessor's name, such as "Drak", "Rate" and "ABtype". The table
  // pins each pair, since a changed key would lose the saved setting.
  const FlagCase flags[] = {
      {UserInfor::SetSound, UserInfor::Sound, "Sound"},
      {UserInfor::SetMusic, UserInfor::Music, "Music"},
      {UserInfor::SetVibrate, UserInfor::Vibrate, "Vibrate"},
      {UserInfor::SetDarkMode, UserInfor::DarkMode, "Drak"},
      {UserInfor::SetHaveRate, UserInfor::HaveRate, "Rate"},
      {UserInfor::SetHaveRateCat, UserInfor::HaveRateCat, "RateCat"},
      {UserInfor::SetMatchPop, UserInfor::MatchPop, "MatchPop"},
      {UserInfor::SetForceShowBanner, UserInfor::ForceShowBanner, "ForceShowBanner"},
      {UserInfor::SetForceShowInter, UserInfor::ForceShowInter, "ForceShowInter"},
      {UserInfor::SetIsVersionB, UserInfor::IsVersionB, "ABtype"},
      {UserInfor::SetIsLocalVersionB, UserInfor::IsLocalVersionB, "ABLocaltype"},
  };
  // Some flags default to true and some to false, so both values are written. Testing one alone
  // could pass on the default.
  for (const auto& c : flags) {
    c.set(true);
    EXPECT_TRUE(c.get()) << c.key;
    // The default of -1 separates a key that was not written from a stored 0 or 1.
    EXPECT_EQ(store().GetInt(c.key, -1), 1) << c.key;
    c.set(false);
    EXPECT_FALSE(c.get()) << c.key;
    EXPECT_EQ(store().GetInt(c.key, -1), 0) << c.key;
  }

  struct TextCase {
    void (*set)(const std::string&);
    std::string (*get)();
    const char* key;
  };
  const TextCase texts[] = {
      {UserInfor::SetGameVersion, UserInfor::GameVersion, "GameVersion"},
      {UserInfor::SetDataVersion, UserInfor::DataVersion, "DataVersion"},
      {UserInfor::SetABVersion, UserInfor::ABVersion, "ABVersion"},
      {UserInfor::SetABLocalVersion, UserInfor::ABLocalVersion, "ABLocalVersion"},
  };
  for (const auto& c : texts) {
    c.set("1.22");
    EXPECT_EQ(c.get(), "1.22") << c.key;
    EXPECT_EQ(store().GetString(c.key, ""), "1.22") << c.key;
  }

  UserInfor::SetLocalization(LocalizationType::ja);
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::ja);
  // The language is saved as the enum's number, ja as 1010, so renumbering the enum would change
  // the language in existing saves.
  EXPECT_EQ(store().GetInt("LocalizationData", 0), 1010);
}

TEST_F(ProfileTest, FlagsStoredAsTwoReadTrueThroughTheWrapperAndFalseThroughTheProfile) {
  for (const char* key : {"Sound", "Music", "Vibrate", "Drak", "Rate", "ABtype"})
    store().SetInt(key, 2);
  EXPECT_TRUE(prefs().GetValueBool("Sound", false));
  // The profile does not count 2 as true, unlike the wrapper above. Sound, Music and Vibrate
  // default to true, so false here proves that the stored 2 was read.
  EXPECT_FALSE(UserInfor::Sound());
  EXPECT_FALSE(UserInfor::Music());
  EXPECT_FALSE(UserInfor::Vibrate());
  EXPECT_FALSE(UserInfor::DarkMode());
  EXPECT_FALSE(UserInfor::HaveRate());
  EXPECT_FALSE(UserInfor::IsVersionB());
}

TEST_F(ProfileTest, ValuesAreCachedAfterTheFirstRead) {
  store().SetInt("Coin", 5);
  store().SetString("DataVersion", "");
  EXPECT_EQ(UserInfor::Coin(), 5);
  EXPECT_EQ(UserInfor::DataVersion(), "");
  // No language is stored yet, and the default en is cached like a stored value. That is why the
  // 1003 written below goes unseen until the reset.
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::en);
  // Written behind the profile's back: a cached value stays, an empty text is read again.
  store().SetInt("Coin", 9);
  store().SetString("DataVersion", "3");
  store().SetInt("LocalizationData", 1003);
  EXPECT_EQ(UserInfor::Coin(), 5);
  EXPECT_EQ(UserInfor::DataVersion(), "3");
  // The cache now holds the non-empty "3", so this write is not seen, whereas the one that
  // replaced the empty text was.
  store().SetString("DataVersion", "4");
  EXPECT_EQ(UserInfor::DataVersion(), "3");
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::en);
  // A restart of the app starts the caches over.
  rt().Reset();
  EXPECT_EQ(UserInfor::Coin(), 9);
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::es);
}

TEST_F(ProfileTest, DeviceIdIsMadeOnceAndNewPlayerFollowsTheStore) {
  std::string id = UserInfor::DeviceID();
  // 36 characters are 32 hex digits and 4 dashes in groups of 8, 4, 4, 4 and 12. The assert ends
  // the test here if the length is wrong.
  ASSERT_EQ(id.size(), 36u);
  for (size_t i = 0; i < id.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // The casts matter because the character tests are undefined for negative values, which a
    // plain char may hold.
    EXPECT_TRUE(dash ? id[i] == '-'
                     : std::isxdigit(static_cast<unsigned char>(id[i])) &&
                           !std::isupper(static_cast<unsigned char>(id[i])))
        << id;
  }
  EXPECT_EQ(UserInfor::DeviceID(), id);
  EXPECT_EQ(store().GetString("DeviceID", ""), id);
  EXPECT_TRUE(prefs().IsStartSave());

  EXPECT_TRUE(UserInfor::isNewPlayer());
  // An empty DataVersion counts the same as an absent one, so writing it does not end the
  // new-player state.
  UserInfor::SetDataVersion("");
  EXPECT_TRUE(UserInfor::isNewPlayer());
  UserInfor::SetDataVersion("12");
  EXPECT_FALSE(UserInfor::isNewPlayer());
  prefs().RemoveKey("DataVersion");
  EXPECT_TRUE(UserInfor::isNewPlayer());  // the store, not the cache
}

TEST_F(ProfileTest, CountryIsTheHostsUpperCasedAndNeverStored) {
  EXPECT_EQ(UserInfor::Country(), "UNKNOWN");  // no host
  // Starts the caches over before a host is installed, so that the answer given without a host
  // cannot stand in for the host's.
  rt().Reset();
  auto host = std::make_shared<engine::ScriptedHost>();
  host->country = "gb";
  engine::Host::Install(host);
  EXPECT_EQ(UserInfor::Country(), "GB");
  // The installed host is this same object, so it would now answer "fr". Getting "GB" again shows
  // that it was not asked a second time.
  host->country = "fr";
  EXPECT_EQ(UserInfor::Country(), "GB");  // cached
  EXPECT_FALSE(prefs().HasKey("Country"));
}

}  // namespace
}  // namespace game
