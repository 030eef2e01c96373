#pragma once
// The player's language for this run and its font. The language is chosen once, at
// start-up, from the device language; its font comes from the language's content bundle,
// or from the built-in font when the language's row names "en" or "es_Font" and on any
// failure, in which case the language falls back to English (stored).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/font.h"
#include "foundation/game_define.h"
#include "foundation/singleton.h"

namespace game {

// The asset "LocalizationConfigData" of a language bundle.
struct LocalizationConfigData {
  engine::FontPtr font;
  template <class V>
  void Fields(V& v) {
    v("font", font);
  }
};

// A language bundle as language loading uses it: held and let go by an owner, and its
// config asset loaded with an owner (none when the bundle lacks it).
class ILanguageBundle {
 public:
  virtual ~ILanguageBundle() = default;
  virtual void Retain(const engine::Object* owner) = 0;
  virtual void Release(const engine::Object* owner) = 0;
  virtual std::shared_ptr<LocalizationConfigData> LoadConfig(const std::string& assetName,
                                                             const engine::Object* owner) = 0;
};

// The two resource facade calls language loading makes; the facade installs them. Without
// them no language bundle can be made present, so such languages load as English.
struct LanguageBundleSource {
  // Makes the bundle and its dependencies present (downloading in the background); true on
  // success.
  std::function<void(const std::string& bundleName, bool isBackground,
                     std::function<void(bool)> onComplete)>
      LoadAssetBundleCheckDownload;
  // Loads the bundle; none on failure.
  std::function<void(const std::string& bundleName,
                     std::function<void(std::shared_ptr<ILanguageBundle>)> onComplete)>
      LoadSubAssetAsync;
};

class LocalizationManager : public SingletonDontDestory<LocalizationManager> {
 public:
  static inline const std::string DefaultFontPath = "Localization/en/Baloo2-SemiBold";

  // The device's language code, lower case, "zh" and "zh_cn" read as "en", "in" as "id";
  // a non-empty answer is also stored under "SystemLanguageCode".
  std::string GetSystemLanguage();
  // Start-up: the device language becomes the player's language when it names one, then that
  // language loads.
  void ChooseStartupLanguage(std::function<void()> onComplete);
  // Makes type (or en) the loaded language and its font the current font; onComplete runs
  // once in every case.
  void LoadLanguage(LocalizationType type, std::function<void()> onComplete);
  // The built-in font; then onComplete when given.
  void LoadDefaultLanguage(std::function<void()> onComplete);
  const engine::FontPtr& CurrFont() const { return currFont; }

  static void SetBundleSource(LanguageBundleSource source);
  // The built-in font under DefaultFontPath (the demo ships DejaVu Sans under that name).
  static engine::FontPtr BuiltinFont();

  std::shared_ptr<ILanguageBundle> curAsset;
  engine::FontPtr currFont;

 protected:
  void Awake() override;

 private:
  void FallBackToDefault(const std::function<void()>& onComplete);
  void OnBundleLoaded(std::shared_ptr<ILanguageBundle> bundle,
                      const std::function<void()>& onComplete);
};

}  // namespace game
