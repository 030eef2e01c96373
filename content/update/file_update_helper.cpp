/*
 * Carries a start-up load from the configuration document to the design tables as a chain of
 * callbacks. Each asynchronous step keeps the number of the load that began it, and an outdated
 * number ends the chain there, so two loads never both report. The chosen data version is the main
 * shared state: it decides what is fetched and is part of the resource addresses, so it has to be
 * set before any of them is built. Downloads go through DownloadsManager, and the two files
 * without a size or MD5 land under a temporary name until they have been read successfully.
 */
#include "content/update/file_update_helper.h"

#include <filesystem>
#include <sstream>
#include <utility>

#include "content/bundles/asset_bundle_data.h"
#include "content/bundles/asset_bundle_data_reader.h"
#include "content/native/firebase_manager.h"
#include "content/native/platform.h"
#include "content/resources_manager.h"
#include "content/update/config_data.h"
#include "content/update/download_helper.h"
#include "content/update/downloads_manager.h"
#include "engine/content/asset_bundle.h"
#include "engine/core/console.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/data/date_time.h"
#include "engine/data/files.h"
#include "engine/data/parse.h"
#include "engine/net/http_request.h"
#include "foundation/data_manager.h"
#include "foundation/game_define.h"
#include "foundation/game_setting_data.h"
#include "foundation/game_utils.h"
#include "foundation/message_parser.h"
#include "foundation/playerprefs_manager.h"
#include "foundation/pv_log.h"
#include "foundation/time_util.h"
#include "foundation/user_infor.h"

namespace game {

namespace {

namespace fs = std::filesystem;

constexpr const char* kLocalABTest = "FindCat1.22";
constexpr const char* kDownloadSuffix = ".download";

std::string LocalConfigPath() {
  return (engine::Files::DataFolder() / FileUpdateHelper::ConfigName).string();
}

std::string LocalUpdateFilePath() {
  return FileUpdateHelper::UpdateFileSavePath() + "/" + FileUpdateHelper::UpdateFileName;
}

// Plain HTTP is for this machine only: the test content server listens on the loopback.
bool IsSafeContentHost(const std::string& host) {
  // The scheme alone is 8 characters long, so a bare scheme with no host after it is refused.
  if (host.rfind("https://", 0) == 0) return host.size() > 8;
  for (const char* loopback : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
    const std::string prefix = loopback;
    // The character after the prefix must end the host name, so a longer name that merely begins
    // with "localhost" does not count as loopback.
    if (host.rfind(prefix, 0) == 0 &&
        (host.size() == prefix.size() || host[prefix.size()] == ':' || host[prefix.size()] == '/'))
      return true;
  }
  return false;
}

// "1.09" → {1, 9}; none for empty text or a part that is no whole number.
std::optional<std::vector<int32_t>> GetVersion(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<int32_t> parts;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    // At the last part dot is npos, and the oversized count makes substr take the rest. For "1.22"
    // the first pass takes "1" and moves start to 2, and the second takes "22" and ends the loop.
    const auto part = engine::TryParseInt32(text.substr(start, dot - start));
    if (!part) return std::nullopt;
    parts.push_back(*part);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

// The app is below `bound` (major, then minor); false when either has fewer than two parts.
bool IsBelow(const std::optional<std::vector<int32_t>>& app,
             const std::optional<std::vector<int32_t>>& bound) {
  if (!app || !bound || app->size() < 2 || bound->size() < 2) return false;
  // Pairs compare by the first number and then the second, so {1, 22} is below {2, 0}. Further
  // parts play no role: 1.22.3 is not below 1.22.9.
  return std::pair((*app)[0], (*app)[1]) < std::pair((*bound)[0], (*bound)[1]);
}

// The downloaded dependency bundle holds an index the bundle manager can read.
bool HoldsDependencyFile(const std::string& path) {
  auto bundle = engine::AssetBundle::LoadFromFile(path);
  if (!bundle) return false;
  auto text = bundle->LoadAsset<engine::TextAsset>("updatefilesbin.txt");
  bundle->Unload(true);
  if (!text) return false;
  std::istringstream stream(text->text());
  return ReadDependencyFile(stream) != nullptr;
}

bool MoveOver(const std::string& from, const std::string& to) {
  std::error_code ec;
  // The error_code overload returns the failure instead of throwing. Both callers rename within
  // one folder, so the new file takes the old one's place without a copy between file systems.
  fs::rename(from, to, ec);
  if (ec) engine::Console::Error("Cannot replace " + to + ": " + ec.message());
  return !ec;
}

}  // namespace

// ---- the profile load ----

void FileUpdateHelper::LoadProfile(std::function<void(bool)> onLoaded) {
  engine::InstallHttpPolling();
  // Raising the number first cuts off the pending callbacks of an earlier load. That load's
  // onLoaded is replaced below and is never called.
  const uint64_t generation = ++loadGeneration_;
  onDataBundleLoaded = std::move(onLoaded);
  needUpgradeData = false;
  isHavaLoadConfig = false;
  if (!NeedCheckConfigData()) {
    LoadConfigData(generation, false);
    return;
  }
  engine::Ref<FileUpdateHelper> self(this);
  // The document lands beside the local copy and replaces it only once it reads.
  curConfigDownloadhelp = DownloadsManager::Instance()->DownloadAsset(
      ConfigName, mServerConfigUrl() + "/" + ConfigName, LocalConfigPath() + kDownloadSuffix,
      [self, generation](bool ok) {
        if (self) self->OnConfigDownloaded(generation, ok);
      },
      kConfigTimeoutSeconds);
  // Without the document in time the start goes on with the copy on the device; the fallback
  // of an earlier attempt does nothing in a later one.
  GameUtils::Instance()->DelayShowFun(
      [self, generation] {
        // The timer and the download callback both lead to LoadConfigData, and whichever comes
        // first wins. Once the job says it is writing the file, the timer leaves the load to the
        // download callback.
        if (!self || !self->Current(generation)) return;
        if (self->curConfigDownloadhelp && self->curConfigDownloadhelp->isWriteFile()) return;
        self->LoadConfigData(generation, false);
      },
      kConfigWaitSeconds);
}

bool FileUpdateHelper::NeedCheckConfigData() {
  // GetDataVersion stores the running app version, so this differs on the first start after an app
  // update and forces a fetch.
  if (UserInfor::GameVersion() != GameSettingData::CurApkVersion) return true;
  const std::string stored = PlayerprefsManager::Instance()->GetValueString("ConfigTime", "");
  if (stored.empty()) return true;
  const auto time = engine::DateTime::ParseStored(stored);
  if (!time) return true;
  const engine::DateTime now = TimeUtil::Now();
  // The fetch is skipped only while the stored time lies less than an hour back. A stamp of 10:00
  // skips at 10:30 and fetches from 11:00 on; a stamp ahead of the clock also fetches.
  return !(*time < now) || !(time->AddHours(1) > now);
}

void FileUpdateHelper::OnConfigDownloaded(uint64_t generation, bool ok) {
  const std::string local = LocalConfigPath();
  const std::string downloaded = local + kDownloadSuffix;
  if (ok && !engine::Files::Exists(downloaded)) {
    // Two attempts shared the download; the first to hear of it has put it in place.
    ok = engine::Files::Exists(local);
  } else if (ok) {
    // The parse here is only a test of the text. ChooseConfig reads the file again from its final
    // place.
    const auto text = engine::Files::ReadText(downloaded);
    const bool reads =
        text && MessageParser::ParseMessage<ConfigData>(*text, false, "read configData");
    if (!reads) {
      engine::Console::Error("The downloaded " + std::string(ConfigName) +
                             " is no configuration; the copy on the device stays");
      ok = false;
    } else {
      ok = MoveOver(downloaded, local);
    }
  }
  // After a successful move nothing is left under this name, so this removes only a document that
  // was refused or could not be moved.
  if (engine::Files::Exists(downloaded)) engine::Files::Delete(downloaded);
  // The file work above runs even for a superseded load; only going on depends on the number. A
  // document arriving at second 8, after the 5-second fallback, still replaces the local copy, but
  // LoadConfigData then returns at its flag and the new values serve from the next load.
  if (Current(generation)) LoadConfigData(generation, ok);
}

void FileUpdateHelper::LoadConfigData(uint64_t generation, bool isSuccess) {
  if (isSuccess) PVLog::LogInfo("Config Data Download:True");
  // One load takes its configuration once, however many of the download and the timer get here.
  // LoadProfile clears the flag for the next load.
  if (isHavaLoadConfig) return;
  isHavaLoadConfig = true;
  const std::string local = LocalConfigPath();
  if (engine::Files::Exists(local)) {
    // A local file that exists but cannot be read passes no text on, which leads to the built-in
    // values. The packaged copy is tried only when there is no local file.
    ChooseConfig(engine::Files::ReadText(local));
    return;
  }
  StartRoutine(ReadConfigText(generation));
}

engine::Routine FileUpdateHelper::ReadConfigText(uint64_t generation) {
  const std::string url = engine::FileUrl((engine::Files::PackagedFolder() / ConfigName).string());
  auto request = co_await engine::HttpRequest::Get(url, 0);
  std::optional<std::string> text;
  if (request->isNetworkError() || request->isHttpError()) {
    engine::Console::Error(url + " not exist!");
  } else {
    const std::string local = LocalConfigPath();
    engine::Files::MakeFolders(engine::Files::DataFolder());
    engine::Console::Info("save config file:" + local);
    text = request->text();
    // Saving the packaged document in the data folder lets the next load find it as the local
    // copy, without this routine.
    engine::Files::WriteAtomic(local, *text);
  }
  // The text has been taken out already, so the request can be released before ChooseConfig runs
  // the next steps of the load.
  request.reset();
  // With neither copy the built-in configuration serves: the start never waits for nothing.
  if (Current(generation)) ChooseConfig(text);
}

void FileUpdateHelper::ChooseConfig(const std::optional<std::string>& text) {
  std::optional<ConfigData> parsed;
  if (text) {
    try {
      parsed = MessageParser::ParseMessage<ConfigData>(*text, "read configData");
    } catch (const std::exception&) {
      parsed.reset();  // logged by the parser; the built-in configuration serves
    }
  }
  ConfigData builtIn;
  builtIn.PreInit();
  // A document with a lower token than the built-in configuration is passed over as a whole, with
  // no mixing of fields. Token 6 against a built-in 7 takes the built-in values; 7 against 7 takes
  // the document.
  const ConfigData& config = parsed && parsed->token >= builtIn.token ? *parsed : builtIn;
  GameDefine::ConfigInitAdInfo(config);
  OnConfigDataReceived(config);
}

void FileUpdateHelper::OnConfigDataReceived(const ConfigData& config) {
  mServerDataVersion = GetDataVersion(config);
  // The verdict is only recorded here. Even 0, below the minimum, lets the load go on, and acting
  // on it is left to readers of versionUpdate.
  versionUpdate = CheckNeedUpgradeClient(config, GameSettingData::CurApkVersion);
  PVLog::LogInfo("mServerDataVersion:" + mServerDataVersion);
  needUpgradeData = true;
  ContinueUpdateFile();
}

// ---- data version, test groups, upgrade verdict ----

std::string FileUpdateHelper::GetDataVersion(const ConfigData& config) {
  std::string key = GameSettingData::CurApkVersion;
  UserInfor::SetGameVersion(key);
  const bool reachable = Platform::IsNetworkReachable();
  // The test is looked up under the bare app version; the group suffix is added to the key only
  // afterwards.
  if (config.IsInABTest(key)) {
    // An absent test name matches nobody.
    if (!config.ABTestName.empty() && UserInfor::ABVersion() == config.ABTestName) {
      // A player already in this test keeps the stored group, so the data version does not switch
      // between starts.
      key += UserInfor::IsVersionB() ? "_B" : "_A";
    } else if (reachable && UserInfor::isNewPlayer()) {
      UserInfor::SetABVersion(config.ABTestName);
      // A draw of 50 or more means group B. Offline players are not drawn but marked "NoAB", and a
      // later start with a connection can still draw them while isNewPlayer holds.
      const bool groupB = engine::Random::Range(0, 100) >= 50;
      UserInfor::SetIsVersionB(groupB);
      key += groupB ? "_B" : "_A";
    } else {
      UserInfor::SetABVersion("NoAB");
      UserInfor::SetIsVersionB(false);
    }
  } else {
    UserInfor::SetABVersion("NoAB");
    UserInfor::SetIsVersionB(false);
  }

  std::string version;
  const std::string* entry = config.versionDic.get(key);
  // For app version 1.22 in group B this tries "1.22_B" and then "Base"; a bare "1.22" entry is
  // not consulted.
  if (!entry) entry = config.versionDic.get("Base");
  if (entry && IsPlainVersionToken(*entry)) {
    version = *entry;
  } else {
    // A version that is no plain token would end up in every content address.
    if (entry) engine::Console::Error("Data version is no plain version: " + *entry);
    PVLog::LogWarning("No key:" + key);
    // Without a usable entry the version stored by an earlier load is kept, and the packaged
    // version serves when that is no plain token either.
    const std::string stored = UserInfor::DataVersion();
    version = IsPlainVersionToken(stored) ? stored : GameSettingData::LocalDataVersion;
  }

  // The local test adds its suffix to a key that may already have one, so "1.22_A" can become
  // "1.22_A_B". This is harmless to the lookup, as the data version is already chosen and localKey
  // goes only to the log and the analytics.
  const std::string localKey = CheckLocalAB(key);
  PVLog::LogInfo("GameVersion:" + config.gameversion + " LocalGameVersion:" + localKey +
                 " ABName:" + config.ABTestName);
  FirebaseManager::Instance()->SetDefault(localKey, version);
  if (!reachable) FirebaseManager::Instance()->RecordLoginState("NoNetwork");
  return version;
}

std::string FileUpdateHelper::CheckLocalAB(const std::string& gamev) {
  // This test needs neither the document nor a network. A group once drawn is kept, only new
  // players are drawn, and everyone else is marked "NoAB" and keeps the key unchanged.
  if (UserInfor::ABLocalVersion() == kLocalABTest)
    return gamev + (UserInfor::IsLocalVersionB() ? "_B" : "_A");
  if (UserInfor::isNewPlayer()) {
    UserInfor::SetABLocalVersion(kLocalABTest);
    const bool groupB = engine::Random::Range(0, 100) >= 50;
    UserInfor::SetIsLocalVersionB(groupB);
    return gamev + (groupB ? "_B" : "_A");
  }
  UserInfor::SetABLocalVersion("NoAB");
  UserInfor::SetIsLocalVersionB(false);
  return gamev;
}

int32_t FileUpdateHelper::CheckNeedUpgradeClient(const ConfigData& config,
                                                 const std::string& appVersion) {
  // Versions compare as (major, minor) in order: 2.0 is above a minimum of 1.5.
  const auto app = GetVersion(appVersion);
  // The minimum is checked first because an app below it is normally below the latest version too.
  // With a minimum of 1.20 and a latest of 1.22, app 1.10 gives 0, 1.21 gives 1 and 1.22 gives 2.
  // A version that does not parse is never below, so it ends at 2.
  if (!config.mingameversion.empty() && IsBelow(app, GetVersion(config.mingameversion))) return 0;
  if (IsBelow(app, GetVersion(config.gameversion))) return 1;
  return 2;
}

bool FileUpdateHelper::IsPlainVersionToken(const std::string& version) {
  // The token becomes part of an address path, where two dots would step up a folder; "1.2" passes
  // and "1..2" does not. A slash fails the character test below.
  if (version.empty() || version.size() > 32 || version.find("..") != std::string::npos)
    return false;
  for (unsigned char c : version) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       c == '.' || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// ---- dependency file and data bundle ----

bool FileUpdateHelper::CheckDownloadNewData(const std::string& path) {
  const bool exists = engine::Files::Exists(path);
  const std::string stored = UserInfor::DataVersion();
  // This class stores DataVersion at the end of a load, so a start cut short after fetching a file
  // does not match here and fetches again.
  if (exists && !stored.empty() && stored == mServerDataVersion) return false;
  const bool fetch = mServerDataVersion != GameSettingData::LocalDataVersion;
  // With 8 on the device and 7 packaged, choosing 9 keeps the file and fetches, while choosing 7
  // deletes it and fetches nothing, leaving the packaged content to serve.
  if (exists && !fetch) engine::Files::Delete(path);
  return fetch;
}

void FileUpdateHelper::ContinueUpdateFile() {
  const std::string path = LocalUpdateFilePath();
  const bool fetch = CheckDownloadNewData(path);
  // Whatever lands there next without a download is the packaged copy.
  if (!engine::Files::Exists(path)) PlayerprefsManager::Instance()->RemoveKey(kIndexVersionKey);
  if (!fetch) {
    OnUpdateFileDone(true);
    return;
  }
  engine::Ref<FileUpdateHelper> self(this);
  const uint64_t generation = loadGeneration_;
  engine::Files::MakeFolders(UpdateFileSavePath());
  DownloadsManager::Instance()->DownloadAsset(
      UpdateFileName, mServerResUrl() + UpdateFolderName + "/" + UpdateFileName,
      path + kDownloadSuffix,
      [self, generation](bool ok) {
        if (self) self->OnUpdateFileDownloaded(generation, ok);
      },
      0);
}

void FileUpdateHelper::OnUpdateFileDownloaded(uint64_t generation, bool ok) {
  // A superseded load leaves the file to the load that runs now.
  if (!Current(generation)) return;
  const std::string path = LocalUpdateFilePath();
  const std::string downloaded = path + kDownloadSuffix;
  if (ok) {
    // The request for this file gave no size or MD5 to check against, so opening the bundle and
    // reading its index is the test of the body.
    if (!HoldsDependencyFile(downloaded)) {
      engine::Console::Error("The downloaded " + std::string(UpdateFileName) +
                             " holds no dependency file; the index on the device stays");
      ok = false;
    } else if ((ok = MoveOver(downloaded, path))) {
      // The version is stored only once the file is in place, because IndexVersionOnDevice takes
      // the two as a pair.
      PlayerprefsManager::Instance()->SetValueString(kIndexVersionKey, mServerDataVersion, true);
    }
  }
  if (engine::Files::Exists(downloaded)) engine::Files::Delete(downloaded);
  OnUpdateFileDone(ok);
}

std::string FileUpdateHelper::IndexVersionOnDevice() {
  if (!engine::Files::Exists(LocalUpdateFilePath())) return GameSettingData::LocalDataVersion;
  const std::string version = PlayerprefsManager::Instance()->GetValueString(kIndexVersionKey, "");
  // A file with no stored version came from the package and not from a download, so it counts as
  // the packaged version.
  return IsPlainVersionToken(version) ? version : GameSettingData::LocalDataVersion;
}

void FileUpdateHelper::OnUpdateFileDone(bool ok) {
  if (!ok) {
    // Clearing this keeps the version that failed from being stored as DataVersion. If 9 was
    // chosen but the index on the device is of 8, the bundle addresses of this run go back to 8.
    needUpgradeData = false;
    PVLog::LogError("Download UpdateFiles.info Failed!");
    // Every later address of this run must match the index that is read.
    mServerDataVersion = IndexVersionOnDevice();
  }
  engine::Ref<FileUpdateHelper> self(this);
  const uint64_t generation = loadGeneration_;
  ResourcesManager::Instance()->InitInfo([self, generation](bool) {
    if (self && self->Current(generation)) self->CheckDataBundle();
  });
}

void FileUpdateHelper::CheckDataBundle() {
  ResourcesManager* resources = ResourcesManager::Instance();
  AssetBundleData* record = resources->GetAssetData(DataBundleName);
  if (record && resources->IsNeedDownLoad(record)) {
    const std::string path = BundleLocalPath(*record);
    if (!path.empty() && CheckDownloadNewData(path)) {
      engine::Ref<FileUpdateHelper> self(this);
      const uint64_t generation = loadGeneration_;
      StartDownload(DataBundleName, record, true, [self, generation](bool ok) {
        if (self && self->Current(generation)) self->OnDataDownloadFinish(ok);
      });
      return;
    }
  }
  // Every way past the download counts as success: no record, nothing needed, a refused path, or
  // no fetch called for by the chosen version.
  OnDataDownloadFinish(true);
}

void FileUpdateHelper::OnDataDownloadFinish(bool ok) {
  FirebaseManager* analytics = FirebaseManager::Instance();
  if (!ok) {
    needUpgradeData = false;
    analytics->RecordLoginState("DataDownloadError");
    // Only a device with no version yet gets the packaged one. An existing value stays, so the
    // next start still sees a difference from the server's version and tries again.
    if (UserInfor::DataVersion().empty())
      UserInfor::SetDataVersion(GameSettingData::LocalDataVersion);
    Report(false);
    return;
  }
  if (needUpgradeData) UserInfor::SetDataVersion(mServerDataVersion);
  analytics->RecordLoginState("DataDownloadSuccess");
  ResourcesManager* resources = ResourcesManager::Instance();
  resources->Clear();
  engine::Ref<FileUpdateHelper> self(this);
  const uint64_t generation = loadGeneration_;
  // A bundle that does not load leaves the tables to the built-in copies.
  resources->LoadDataAsset([self, generation](bool) {
    if (!self || !self->Current(generation)) return;
    DataManager::InitData([self, generation](bool loaded) {
      if (self && self->Current(generation)) self->Report(loaded);
    });
  });
}

void FileUpdateHelper::Report(bool ok) {
  // The callback is moved out and the member cleared before the call, because the callback may
  // start a new LoadProfile, whose own callback would be lost if the clearing came afterwards. A
  // second Report finds nothing to call.
  if (auto callback = std::move(onDataBundleLoaded)) {
    onDataBundleLoaded = nullptr;
    callback(ok);
  }
}

// ---- folders and addresses ----

std::string FileUpdateHelper::BundleSavePath() {
  return engine::Files::DataFolder().string() + "/" + BundleSaveDirName;
}

std::string FileUpdateHelper::UpdateFileSavePath() {
  return engine::Files::DataFolder().string() + UpdateFolderName;
}

std::string FileUpdateHelper::BundleStreamPath() {
  return engine::Files::PackagedFolder().string() + "/" + BundleSaveDirName;
}

std::string FileUpdateHelper::GetApkDataUrl(const std::string& folderPath,
                                            const std::string& fileName) {
  // No separator is put before folderPath, so it has to begin with a slash, as UpdateFolderName
  // does.
  return engine::Files::PackagedFolder().string() + folderPath + "/" + fileName;
}

std::string FileUpdateHelper::BundleLocalPath(const AssetBundleData& data) {
  auto joined = engine::Files::SafeJoin(BundleSavePath(), data.FolderPathName);
  // An empty name would point at the bundle folder itself, so it is refused like one that leaves
  // the folder. Callers take the empty result as a refusal.
  if (!joined || data.FolderPathName.empty()) {
    engine::Console::Error("Bundle path leaves the bundle folder: " + data.FolderPathName);
    return {};
  }
  return joined->string();
}

const std::string& FileUpdateHelper::ServerUrl() {
  // The root is built on first use and kept, so a later change of ContentHost or IsLocalTest has
  // no effect while mServerUrl is filled.
  if (mServerUrl.empty()) {
    std::string host = ContentHost;
    if (!IsSafeContentHost(host)) {
      engine::Console::Error("Content host is not HTTPS, the built-in one serves: " + host);
      host = kDefaultContentHost;
    }
    mServerUrl = host + (GameSettingData::IsLocalTest ? "/QuilloryTest" : "/Quillory");
  }
  return mServerUrl;
}

std::string FileUpdateHelper::mServerConfigUrl() { return ServerUrl() + mServerConfigRoot; }

std::string FileUpdateHelper::mServerResUrl() {
  // With data version 9 and the default root this ends in "/Android/RES_9". It is built anew on
  // each call, so it follows a change of mServerDataVersion.
  return ServerUrl() + mServerResRoot + "_" + mServerDataVersion;
}

std::string FileUpdateHelper::BundleUrl(const AssetBundleData& data) {
  return mServerResUrl() + "/" + BundleSaveDirName + "/" +
         engine::UrlEncodePath(data.FolderPathName);
}

// ---- bundle downloads for the resource facade ----

std::shared_ptr<DownloadHelper> FileUpdateHelper::StartDownload(
    const std::string& source, const std::vector<AssetBundleData*>& assetdata, bool,
    std::function<void(bool)> onComplete) {
  std::vector<DownloadUrlInfo> entries;
  int64_t total = 0;
  for (const AssetBundleData* data : assetdata) {
    if (!data) continue;
    std::string savePath = BundleLocalPath(*data);
    // A record without a usable path is left out of both the list and the total, and the others go
    // on. If no entry remains, the manager reports success before this call returns.
    if (savePath.empty()) continue;
    entries.push_back({BundleUrl(*data), savePath, data->size, data->md5});
    total += data->size;
  }
  return DownloadsManager::Instance()->DownloadAsset(source, entries, total, std::move(onComplete));
}

std::shared_ptr<DownloadHelper> FileUpdateHelper::StartDownload(
    const std::string& sourceid, const AssetBundleData* assetdata, bool,
    std::function<void(bool)> onComplete) {
  if (!assetdata) return nullptr;
  std::string savePath = BundleLocalPath(*assetdata);
  // The refusal reaches onComplete before this call returns, and the caller gets no job to hold.
  if (savePath.empty()) {
    if (onComplete) onComplete(false);
    return nullptr;
  }
  return DownloadsManager::Instance()->DownloadAsset(sourceid, BundleUrl(*assetdata), savePath,
                                                     std::move(onComplete), 0, assetdata->size,
                                                     assetdata->md5);
}

}  // namespace game
