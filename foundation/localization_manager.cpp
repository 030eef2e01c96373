/*
 * Picks the player's language at start-up and settles its font, then runs the caller's callback.
 * The device code is matched to a language name, the profile stores the match, and LoadLanguage
 * looks up that language's table row. The row leads either straight to the built-in font or
 * through two callback steps, download and bundle load, to OnBundleLoaded. Failures in those steps
 * meet in FallBackToDefault.
 */
#include "foundation/localization_manager.h"

#include <filesystem>

#include "engine/core/console.h"
#include "engine/core/resettable.h"
#include "engine/core/runtime.h"
#include "engine/data/parse.h"
#include "foundation/data_manager.h"
#include "foundation/device_locale.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/str_dictionary.h"
#include "foundation/user_infor.h"

namespace game {
namespace {

// Lives outside the manager, so SetBundleSource can install the calls before a manager exists.
LanguageBundleSource& Source() {
  static engine::Resettable<LanguageBundleSource> source;
  return *source;
}

// The LocalizationType whose name is exactly `code`, if any.
bool LanguageByName(const std::string& code, LocalizationType& out) {
  // Walks the enum by number, which relies on the languages being consecutive from zh_cn to ko.
  for (int32_t v = static_cast<int32_t>(LocalizationType::zh_cn);
       v <= static_cast<int32_t>(LocalizationType::ko); ++v) {
    auto t = static_cast<LocalizationType>(v);
    if (ToString(t) == code) {
      out = t;
      return true;
    }
  }
  return false;
}

}  // namespace

void LocalizationManager::Awake() { StrDictionary::InstallTextLookup(); }

void LocalizationManager::SetBundleSource(LanguageBundleSource source) {
  Source() = std::move(source);
}

engine::FontPtr LocalizationManager::BuiltinFont() {
  // A font already registered under this path is reused, so the file checks below run only until a
  // registration succeeds.
  if (auto f = engine::Fonts::Find(DefaultFontPath)) return f;
  // The rounded title face stands in for the game's own font; DejaVu where it is missing.
  static const std::string kRounded = "/usr/share/fonts/truetype/comfortaa/";
  if (std::filesystem::exists(kRounded + "Comfortaa-Bold.ttf")) {
    if (auto f = engine::Fonts::RegisterFiles(DefaultFontPath, kRounded + "Comfortaa-Bold.ttf",
                                              kRounded + "Comfortaa-Bold.ttf"))
      return f;
  }
  std::string dir = engine::Fonts::FontDir() + "/";
  auto f = engine::Fonts::RegisterFiles(
      DefaultFontPath, dir + "DejaVuSans-Bold.ttf", dir + "DejaVuSans-Bold.ttf",
      dir + "DejaVuSans-BoldOblique.ttf", dir + "DejaVuSans-BoldOblique.ttf");
  if (!f) engine::Console::Error("Built-in font missing: " + DefaultFontPath);
  return f;
}

std::string LocalizationManager::GetSystemLanguage() {
  std::string lang = DeviceLanguage();
  // The code is stored as the device gave it, before the mapping below; an empty answer leaves the
  // earlier stored value alone.
  if (!lang.empty())
    PlayerprefsManager::Instance()->SetValueString(PrefsConstantVar::SystemLanguageCode, lang,
                                                   true);
  // Lower case first, so that "ZH" is treated as "zh".
  lang = engine::Lower(lang);
  // These two steps work as a chain and need this order: "ZH" has become "zh", turns into "zh_cn"
  // here and ends as "en" on the next line.
  if (lang == "zh") lang = "zh_cn";
  if (lang == "zh_cn") lang = "en";
  if (lang == "in") lang = "id";
  return lang;
}

void LocalizationManager::ChooseStartupLanguage(std::function<void()> onComplete) {
  LocalizationType type;
  // type is set only on a match. Without one the profile keeps its language, and that is the one
  // loaded below.
  if (LanguageByName(GetSystemLanguage(), type)) UserInfor::SetLocalization(type);
  LoadLanguage(UserInfor::Localization(), std::move(onComplete));
}

void LocalizationManager::LoadLanguage(LocalizationType type, std::function<void()> onComplete) {
  // An unusable language gets English's row, and the profile stores English.
  auto row = DataManager::GetLocalizationResources(type);
  // The lookup may answer with another language's row, so the row's id is compared with the
  // requested number as decimal text.
  if (!row || row->id != std::to_string(static_cast<int32_t>(type)))
    UserInfor::SetLocalization(LocalizationType::en);
  if (!row || !row->IsValid()) {
    // No usable row, not even English's: the built-in font in English.
    UserInfor::SetLocalization(LocalizationType::en);
    SetPushLocalizationCode(StrDictionary::LanguageName(UserInfor::Localization()));
    LoadDefaultLanguage(std::move(onComplete));
    return;
  }
  const std::string bundleName = row->bundleName;
  SetPushLocalizationCode(StrDictionary::LanguageName(UserInfor::Localization()));
  if (bundleName == "en" || bundleName == "es_Font") {
    LoadDefaultLanguage(std::move(onComplete));
    return;
  }
  LanguageBundleSource& src = Source();
  // Calling an empty std::function throws, so both calls are checked before the first is made.
  if (!src.LoadAssetBundleCheckDownload || !src.LoadSubAssetAsync) {
    FallBackToDefault(onComplete);
    return;
  }
  // A manager destroyed while the bundle loads (the game is quitting) continues nothing.
  engine::Ref<LocalizationManager> self(this);
  src.LoadAssetBundleCheckDownload(bundleName, true, [self, bundleName, onComplete](bool ok) {
    if (!self) return;
    if (!ok) {
      self->FallBackToDefault(onComplete);
      return;
    }
    Source().LoadSubAssetAsync(bundleName,
                               [self, onComplete](std::shared_ptr<ILanguageBundle> bundle) {
                                 if (self) self->OnBundleLoaded(std::move(bundle), onComplete);
                               });
  });
}

void LocalizationManager::OnBundleLoaded(std::shared_ptr<ILanguageBundle> bundle,
                                         const std::function<void()>& onComplete) {
  if (!bundle) {
    FallBackToDefault(onComplete);
    return;
  }
  // The previous bundle is let go only when a different one replaces it; getting the same bundle
  // again must not release it just before use.
  if (curAsset && curAsset != bundle) curAsset->Release(this);
  curAsset = bundle;
  curAsset->Retain(this);
  auto config = curAsset->LoadConfig("LocalizationConfigData", this);
  // A bundle without the config asset and a config without a font are treated alike. The bundle
  // stays in curAsset either way.
  if (config && config->font) {
    currFont = config->font;
    if (onComplete) onComplete();
    return;
  }
  FallBackToDefault(onComplete);
}

void LocalizationManager::FallBackToDefault(const std::function<void()>& onComplete) {
  // English is stored before the callback runs, so a callback that reads the profile sees the
  // language really in use.
  UserInfor::SetLocalization(LocalizationType::en);
  LoadDefaultLanguage(onComplete);
}

void LocalizationManager::LoadDefaultLanguage(std::function<void()> onComplete) {
  // The font can be null when no font file registers; onComplete still runs, so start-up is not
  // held up.
  currFont = BuiltinFont();
  if (onComplete) onComplete();
}

}  // namespace game
