// Text lookup by key and language, the device language, and loading a language's font.

#include <gtest/gtest.h>

#include <map>

#include "engine/host/host.h"
#include "engine/host/scripted_host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/data_manager.h"
#include "foundation/data_reader.h"
#include "foundation/expand_method.h"
#include "foundation/localization_manager.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/prefs_constant_var.h"
#include "foundation/str_dictionary.h"
#include "foundation/user_infor.h"
#include "tests/support/store_fixture.h"

namespace game {
namespace {

using engine::LogChannel;

// Column order for the rows built below: in "*,1001,en,en_b,0" the id is 1001, the name en, the
// bundle en_b, and the final 0 marks the row as not valid.
const char* kResourcesHeader = "*,id,name,bundleName,valid\n";

// Gives each test a store, a scripted host in place of the platform, and cleared data, so the
// device language and the tables are under the test's control. The bundle source, the table loader
// and the host are static hooks that would outlive a test, which is why TearDown takes each of
// them out again.
class LocalizationTest : public testing_support::StoreTest {
 protected:
  void SetUp() override {
    WithStore::SetUp();
    host = std::make_shared<engine::ScriptedHost>();
    engine::Host::Install(host);
    DataManager::ClearAllData();
  }
  void TearDown() override {
    // The hooks go before the data is cleared, so nothing read through a test's own loader is left
    // for the next test.
    LocalizationManager::SetBundleSource({});
    DataReader::SetBuiltinLoader(nullptr);
    DataManager::ClearAllData();
    WithStore::TearDown();
    engine::Host::Install(nullptr);
  }
  // Replaces some tables; the others come from the demo data.
  void UseTables(std::map<std::string, std::string> tables) {
    // The map is captured by value because the loader is called long after this function has
    // returned. A path found in it wins; other paths get the default text.
    DataReader::SetBuiltinLoader([tables](const std::string& path) -> std::optional<std::string> {
      auto it = tables.find(path);
      if (it != tables.end()) return it->second;
      return DataReader::DefaultBuiltinText(path);
    });
    // Tables that were already read must be dropped, or lookups would go on using their old
    // content.
    DataManager::ClearAllData();
  }
  std::vector<std::string> Warnings() { return console->Lines(LogChannel::Warning); }
  LocalizationManager& lm() { return *LocalizationManager::Instance(); }

  // The same object is installed as the host, so a test can change the language or read the
  // recorded calls at any point.
  std::shared_ptr<engine::ScriptedHost> host;
};

TEST_F(LocalizationTest, LooksUpThePlayersColumnWithDefaultsAndPlaceholders) {
  UserInfor::SetLocalization(LocalizationType::es);
  // Without arguments the pattern comes back with {0} still in it; the next call passes 3 and gets
  // it filled in.
  EXPECT_EQ(StrDictionary::GetDictionaryString("1000002", "Day {0}"), "Día {0}");
  EXPECT_EQ(StrDictionary::GetDictionaryString("1000002", "Day {0}", 3), "Día 3");
  EXPECT_TRUE(Warnings().empty());

  // Spanish cell empty: the default, never the English text.
  EXPECT_EQ(StrDictionary::GetDictionaryString("700007", "Find {0}!", "Map01"), "Find Map01!");
  // The warning is compared character by character, spelling included, so any change of wording
  // breaks this test.
  EXPECT_EQ(Warnings(), std::vector<std::string>{"key dose not exit in localization data ! "
                                                 "key=700007 curr localization=es"});
  // An absent key: the default, formatted with the arguments when there are any.
  console->Clear();
  EXPECT_EQ(StrDictionary::GetDictionaryString("99999999", "{0} of {1}", 2, 5), "2 of 5");
  EXPECT_EQ(StrDictionary::GetDictionaryString("99999999", "{0} of {1}"), "{0} of {1}");
  // The same absent key was asked for twice and warned twice: a miss is not remembered.
  EXPECT_EQ(Warnings().size(), 2u);

  // English's own column whatever the player's language.
  EXPECT_EQ(StrDictionary::GetDefaultDictionaryString("1000002", "x", 7), "Day 7");
  EXPECT_EQ(StrDictionary::GetDefaultDictionaryFormat("700007", "x"), "Level {0}");
  // A language value with no column.
  UserInfor::SetLocalization(static_cast<LocalizationType>(1234));
  console->Clear();
  EXPECT_EQ(StrDictionary::GetDictionaryFormat("1000002", "Day {0}"), "Day {0}");
  EXPECT_EQ(Warnings(), std::vector<std::string>{"key dose not exit in localization data ! "
                                                 "key=1000002 curr localization=1234"});
}

TEST_F(LocalizationTest, BadPatternsFromDataAreNeverFormattedBlindly) {
  // Three awkward patterns: {1} when one argument is given, a brace that never closes, and printf
  // directives next to doubled braces.
  UseTables({{"Data/LocalizationData",
              "*,KEY,English\n*,1,Win {1} coins\n*,2,Broken {0\n*,3,%s%n {{0}} {0}\n"}});
  UserInfor::SetLocalization(LocalizationType::en);
  // A placeholder beyond the arguments or a broken brace: an information line, text as found.
  EXPECT_EQ(StrDictionary::GetDictionaryString("1", "", 5), "Win {1} coins");
  EXPECT_EQ(StrDictionary::GetDictionaryString("2", "", 5), "Broken {0");
  // One line each for keys 1 and 2.
  EXPECT_EQ(console->Lines(LogChannel::Info).size(), 2u);
  // printf directives are plain text; doubled braces stand for one.
  EXPECT_EQ(StrDictionary::GetDictionaryString("3", "", 9), "%s%n {0} 9");
}

TEST_F(LocalizationTest, GameTextsGoThroughTheLookupOnceTheServiceExists) {
  UseTables({{"Data/LocalizationData", "*,KEY,English\n*,300001,Next area\n"}});
  // Called only to make sure the service exists; that is what connects the lookup used by
  // GameDefine.
  lm();
  EXPECT_EQ(GameDefine::GetNextAreaStr(0), "Next area");
  // The lookup is static and the fixture's own TearDown does not reset it, so the test has to.
  GameDefine::SetTextLookup(nullptr);
}

TEST_F(LocalizationTest, DeviceLanguageIsNormalizedAndStored) {
  struct Case {
    std::optional<std::string> device;
    const char* result;
  };
  // Both Chinese codes give English, "in", the old code for Indonesian, becomes "id", and capitals
  // are lowered. A code that is no game language, such as "nl", passes through unchanged; an empty
  // or absent answer gives "en".
  const Case cases[] = {{"zh", "en"}, {"zh_cn", "en"}, {"in", "id"}, {"ES", "es"},
                        {"ZH", "en"}, {"nl", "nl"},    {"", "en"},   {std::nullopt, "en"}};
  for (const Case& c : cases) {
    host->language = c.device;
    // An old value is stored first, so the check below proves that the call overwrites it.
    PlayerprefsManager::Instance()->SetValueString(PrefsConstantVar::SystemLanguageCode, "old",
                                                   false);
    EXPECT_EQ(lm().GetSystemLanguage(), c.result) << c.device.value_or("(none)");
    std::string stored =
        PlayerprefsManager::Instance()->GetValueString(PrefsConstantVar::SystemLanguageCode, "");
    // The bridge answers "en" when the host cannot tell.
    std::string expected = (!c.device || c.device->empty()) ? "en" : *c.device;
    // What is stored is the code as the device gave it: "ES" is returned as "es" but stored as
    // "ES".
    EXPECT_EQ(stored, expected);
  }
}

TEST_F(LocalizationTest, StartupChoiceTakesAKnownDeviceLanguageOnly) {
  UserInfor::SetLocalization(LocalizationType::es);
  host->language = "nl";  // Dutch is no language of the game: the stored one stays
  int done = 0;
  lm().ChooseStartupLanguage([&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::es);
  EXPECT_EQ(lm().CurrFont(), LocalizationManager::BuiltinFont());  // "es_Font" is built in
  EXPECT_EQ(host->CallLines().back(), "SetLocalizationSettings(\"es\")");

  // German is a language, but its row is not valid: English, stored.
  host->language = "de";
  lm().ChooseStartupLanguage([&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::en);
  // 1001 is the number of LocalizationType::en, so the fallback is saved and not just used for
  // this run.
  EXPECT_EQ(PlayerprefsManager::Instance()->GetValueInt(PrefsConstantVar::LocalizationData, 0),
            1001);
  EXPECT_EQ(host->CallLines().back(), "SetLocalizationSettings(\"en\")");
}

TEST_F(LocalizationTest, MissingEnglishRowGivesTheBuiltinFontInEnglish) {
  // No English row at all, or one that is not valid (its bundle is not even tried).
  const std::string tables[] = {std::string(kResourcesHeader) + "*,1003,es,fr_b,0\n",
                                std::string(kResourcesHeader) + "*,1001,en,en_b,0\n"};
  // Counts the attempts to fetch a bundle. It must stay 0, which shows that a missing or invalid
  // row is ruled out before its bundle is asked for.
  int tried = 0;
  LanguageBundleSource src;
  src.LoadAssetBundleCheckDownload = [&](const std::string&, bool, std::function<void(bool)> cb) {
    ++tried;
    cb(false);
  };
  src.LoadSubAssetAsync = [](const std::string&, auto cb) { cb(nullptr); };
  LocalizationManager::SetBundleSource(src);
  for (const std::string& table : tables) {
    UseTables({{"Data/LocalizationResources", table}});
    // The pass before this one left English stored, so Spanish is set again to make the fallback
    // visible.
    UserInfor::SetLocalization(LocalizationType::es);
    int done = 0;
    lm().LoadLanguage(LocalizationType::es, [&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(UserInfor::Localization(), LocalizationType::en);
    ASSERT_TRUE(lm().CurrFont());
    EXPECT_EQ(lm().CurrFont()->name(), "Localization/en/Baloo2-SemiBold");
  }
  EXPECT_EQ(tried, 0);
}

// A resource facade whose answers the test scripts, with bundles that record their owners.
struct FakeBundle : ILanguageBundle {
  // An owner is listed once however often it retains, so a single Release lets it go.
  void Retain(const engine::Object* o) override {
    if (std::find(owners.begin(), owners.end(), o) == owners.end()) owners.push_back(o);
  }
  void Release(const engine::Object* o) override { std::erase(owners, o); }
  // Notes each name asked for. An owner is added only when there is a config to give, so a failed
  // load leaves no hold on the bundle.
  std::shared_ptr<LocalizationConfigData> LoadConfig(const std::string& name,
                                                     const engine::Object* o) override {
    asked.push_back(name);
    if (config) Retain(o);
    return config;
  }
  // The pointers are only compared, never followed, so an owner that is gone does no harm here.
  std::vector<const engine::Object*> owners;
  std::vector<std::string> asked;
  std::shared_ptr<LocalizationConfigData> config;
};

// Adds a scripted bundle source. A load takes two steps: the download check answers with
// downloadOk, then the bundle request hands over next. Both call back at once, so LoadLanguage is
// finished when it returns. Tests set downloadOk and next before a load, and read checked and
// loaded after it to see which bundles were asked for.
class LanguageBundleTest : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // Here the German row is valid, unlike in the demo data, so loading German really reaches the
    // bundle steps.
    UseTables({{"Data/LocalizationResources",
                std::string(kResourcesHeader) + "*,1001,en,en,1\n*,1004,de,de_font,1\n"}});
    font = engine::Fonts::Default();
    LanguageBundleSource src;
    // The callbacks keep a pointer to the fixture; this is sound because the inherited TearDown
    // removes the source before the fixture is destroyed.
    src.LoadAssetBundleCheckDownload = [this](const std::string& name, bool background,
                                              std::function<void(bool)> cb) {
      checked.push_back(name);
      EXPECT_TRUE(background);
      cb(downloadOk);
    };
    src.LoadSubAssetAsync = [this](const std::string& name,
                                   std::function<void(std::shared_ptr<ILanguageBundle>)> cb) {
      loaded.push_back(name);
      cb(next);
    };
    LocalizationManager::SetBundleSource(src);
  }
  std::shared_ptr<FakeBundle> Bundle(bool withFont) {
    auto b = std::make_shared<FakeBundle>();
    // Without a font the config stays null as well, so LoadConfig gives nothing and the caller
    // sees a bundle with no usable asset.
    if (withFont) {
      b->config = std::make_shared<LocalizationConfigData>();
      b->config->font = font;
    }
    return b;
  }

  engine::FontPtr font;
  bool downloadOk = true;
  std::shared_ptr<FakeBundle> next;
  std::vector<std::string> checked, loaded;
};

TEST_F(LanguageBundleTest, LoadsTheFontFromTheLanguageBundleAndHoldsIt) {
  UserInfor::SetLocalization(LocalizationType::de);
  auto first = Bundle(true);
  next = first;
  int done = 0;
  lm().LoadLanguage(LocalizationType::de, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_EQ(checked, std::vector<std::string>{"de_font"});
  EXPECT_EQ(loaded, std::vector<std::string>{"de_font"});
  EXPECT_EQ(first->asked, std::vector<std::string>{"LocalizationConfigData"});
  EXPECT_EQ(lm().CurrFont(), font);
  EXPECT_EQ(lm().curAsset, first);
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::de);
  EXPECT_FALSE(first->owners.empty());

  // Another language bundle replaces the held one, which is let go.
  auto second = Bundle(true);
  next = second;
  // The language is German again and only the bundle differs: a repeated load is not skipped, and
  // the hold moves to the new bundle.
  lm().LoadLanguage(LocalizationType::de, [&] { ++done; });
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(first->owners.empty());
  // The manager itself is the owner, listed once, and nothing else holds the bundle.
  EXPECT_EQ(second->owners, std::vector<const engine::Object*>{&lm()});
  EXPECT_EQ(lm().curAsset, second);
}

TEST_F(LanguageBundleTest, EveryBundleFailureFallsBackToEnglishWithTheBuiltinFont) {
  struct Case {
    const char* what;
    bool downloadOk;
    bool bundle;
    bool font;
  };
  // Each row breaks a different step of the load: the download, the bundle, then its config. All
  // must end in the same state.
  const Case cases[] = {{"download fails", false, true, true},
                        {"no bundle comes back", true, false, true},
                        {"no font asset", true, true, false}};
  for (const Case& c : cases) {
    // Each failure stores English, so German has to be set again before the next row.
    UserInfor::SetLocalization(LocalizationType::de);
    downloadOk = c.downloadOk;
    next = c.bundle ? Bundle(c.font) : nullptr;
    int done = 0;
    lm().LoadLanguage(LocalizationType::de, [&] { ++done; });
    EXPECT_EQ(done, 1) << c.what;
    EXPECT_EQ(UserInfor::Localization(), LocalizationType::en) << c.what;
    EXPECT_EQ(lm().CurrFont(), LocalizationManager::BuiltinFont()) << c.what;
  }
  // Without a resource facade no language bundle can be made present.
  LocalizationManager::SetBundleSource({});
  UserInfor::SetLocalization(LocalizationType::de);
  int done = 0;
  lm().LoadLanguage(LocalizationType::de, [&] { ++done; });
  // The callback still runs exactly once, so a caller waiting for the language is not left
  // hanging.
  EXPECT_EQ(done, 1);
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::en);
}

// Runs without a fixture, so it silences stderr and captures the console itself in order to count
// the warnings.
TEST(LocalizationResourcesTest, TypeAndDisplayOrder) {
  engine::Console::SetStderrEnabled(false);
  engine::ConsoleCapture console;
  struct Case {
    const char* id;
    LocalizationType type;
    int32_t order;
  };
  // The id is the language number as text, and the display order is independent of it: 1000 is the
  // lowest valid id here but comes 8th. An unknown number, a word, and a number too large for
  // int32 all give English with order 1.
  const Case cases[] = {
      {"1001", LocalizationType::en, 1},       {"1000", LocalizationType::zh_cn, 8},
      {"1009", LocalizationType::th, 15},      {"1015", LocalizationType::ko, 14},
      {"999", LocalizationType::en, 1},        {"abc", LocalizationType::en, 1},
      {"99999999999", LocalizationType::en, 1}};
  for (const Case& c : cases) {
    LocalizationResources r;
    r.id = c.id;
    EXPECT_EQ(r.GetLocalizationType(), c.type) << c.id;
    EXPECT_EQ(r.GetSortIndex(), c.order) << c.id;
    r.id = "1003";  // read once and kept
    EXPECT_EQ(r.GetLocalizationType(), c.type) << c.id;
  }
  // One warning for each of the three bad ids, although every row asks for the type again: the
  // kept answer avoids a repeat.
  EXPECT_EQ(console.Lines(LogChannel::Warning).size(), 3u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A Spanish phone starts: the language is chosen, and a screen text set through the text
// setter shows the Spanish wording in the language's font.
TEST_F(LocalizationTest, SpanishDeviceShowsSpanishTextsInTheLanguageFont) {
  host->language = "es";
  bool ready = false;
  lm().ChooseStartupLanguage([&] { ready = true; });
  ASSERT_TRUE(ready);
  EXPECT_EQ(UserInfor::Localization(), LocalizationType::es);

  auto* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::Canvas>();
  auto* label = engine::GameObject::Create("Day", canvas);
  label->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 80});
  auto* text = label->AddComponent<engine::Text>();
  auto templateFont = engine::Font::Load("Template", engine::Fonts::FontDir() + "/DejaVuSans.ttf");
  text->SetFont(templateFont);
  ExpandMethod::SetText(text, StrDictionary::GetDictionaryString("1000002", "Day {0}", 3));
  // The quads and the mesh checked below come from the rebuild in this frame.
  Frames(1);
  // C3 AD is the UTF-8 form of í. The literal is split because a hex escape takes in every hex
  // digit that follows, and the next letter, a, is one.
  EXPECT_EQ(text->text(),
            "D\xC3\xAD"
            "a 3");
  EXPECT_EQ(text->font(), lm().CurrFont());
  // The text has five characters, but the space draws nothing: four quads, and at four vertices
  // each, 16 vertices. Quad 1 is í as a single code point, not as two bytes.
  EXPECT_EQ(text->cachedTextGenerator().quads().size(), 4u);
  EXPECT_EQ(text->mesh().vertices.size(), 16u);
  EXPECT_EQ(text->cachedTextGenerator().quads()[1].character, U'\u00ED');
}

}  // namespace
}  // namespace game

#include <zip.h>

#include <fstream>
#include <iterator>

#include "content/bundles/language_bundle.h"
#include "engine/content/asset_bundle.h"

namespace game {
namespace {

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector, not
// an error.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A zip bundle holding the given entries.
std::shared_ptr<AssetBundleInfo> MakeBundle(
    const std::string& path, std::vector<std::pair<std::string, std::vector<uint8_t>>> entries) {
  // ZIP_TRUNCATE drops whatever the file held before, so one path can be reused for several
  // bundles.
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_TRUE(z);
  // Bound by reference on purpose: libzip reads the buffers only in zip_close, so they must live
  // in entries until then. A copy made per pass would already be gone.
  for (auto& [name, bytes] : entries) {
    // The final 0 tells libzip not to free the buffer, which still belongs to the vector.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
  }
  // Closing is what writes the archive to disk, so it has to come before LoadFromFile.
  zip_close(z);
  auto info = std::make_shared<AssetBundleInfo>();
  info->bundleName = "de_font";
  info->bundle = engine::AssetBundle::LoadFromFile(path);
  EXPECT_TRUE(info->bundle);
  return info;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(LocalizationTest, LanguageBundleReadsItsConfigAndFont) {
  const std::string fontFile = engine::Fonts::FontDir() + "/DejaVuSans-Bold.ttf";
  // The config names the font by its entry name, so LoadConfig has to read two entries of the same
  // bundle.
  auto info = MakeBundle((data.path() / "de.bundle").string(),
                         {{"LocalizationConfigData.json", Bytes(R"({"font":"Font.ttf"})")},
                          {"Font.ttf", FileBytes(fontFile)}});
  auto bundle = LanguageBundle::Wrap(info);
  // The name is given without the .json ending that the entry has; the manager is passed as the
  // owner.
  auto config = bundle->LoadConfig("LocalizationConfigData", &lm());
  ASSERT_TRUE(config);
  ASSERT_TRUE(config->font);
  EXPECT_EQ(config->font->name(), "Font.ttf");
  // The bundle carries the bold file, so its W must be as wide as the default font's bold W. A
  // regular font put in its place would be expected to differ.
  EXPECT_NEAR(config->font->Glyph(U'W', 20).advance,
              engine::Fonts::Default()->Glyph(U'W', 20, engine::FontStyle::Bold).advance, 1e-4f);
  EXPECT_EQ(info->references.size(), 1u);  // held by the manager

  struct Broken {
    const char* what;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
  };
  // The rows fail one step later each time: no config entry, text that does not parse, an empty
  // font name, a name with no entry, and an entry that is no font.
  const Broken broken[] = {
      {"no config", {{"Other.json", Bytes("{}")}}},
      {"config not JSON", {{"LocalizationConfigData.json", Bytes("{font")}}},
      {"no font named", {{"LocalizationConfigData.json", Bytes(R"({"font":""})")}}},
      {"font missing", {{"LocalizationConfigData.json", Bytes(R"({"font":"F.ttf"})")}}},
      {"font not a font",
       {{"LocalizationConfigData.json", Bytes(R"({"font":"F.ttf"})")}, {"F.ttf", Bytes("xx")}}},
  };
  for (const Broken& b : broken) {
    auto wrapped = LanguageBundle::Wrap(MakeBundle((data.path() / "b.bundle").string(), b.entries));
    console->Clear();
    EXPECT_FALSE(wrapped->LoadConfig("LocalizationConfigData", &lm())) << b.what;
    EXPECT_EQ(console->Lines(LogChannel::Error).size(), 1u) << b.what;  // said once
  }
  // Wrapping nothing gives a null bundle, so callers can test the result itself.
  EXPECT_FALSE(LanguageBundle::Wrap(nullptr));
}

}  // namespace
}  // namespace game
