/*
 * Turns asset paths into cached loaders, runs them in batches and keeps the opened bundles until a
 * sweep finds them unused. Load only collects loaders; the next Update starts them, and they
 * return through Enqueue once their dependencies are done, to get request slots by priority.
 * LoadComplete, reached on success and failure alike, gives the slot back and closes the batch
 * when nothing is running or waiting to start. Loaders and loaded infos live in separate maps, so
 * a loader can outlast its bundle and load it again. An unforced sweep does nothing while a batch
 * is open.
 */
#include "content/bundles/asset_bundle_manager.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "content/bundles/hash_util.h"
#include "content/bundles/object_pool.h"
#include "engine/content/asset_bundle.h"
#include "engine/core/console.h"
#include "engine/core/time.h"
#include "engine/data/files.h"
#include "engine/data/parse.h"
#include "engine/net/http_request.h"

namespace game {

namespace {
constexpr double kSweepPeriod = 5.0;
// Bundles beyond this number wait for a later sweep, which bounds the work done in one frame.
constexpr int32_t kMaxUnloadPerSweep = 20;
}  // namespace

AssetBundleManager::AssetBundleManager() { instance_ = this; }

void AssetBundleManager::Awake() { engine::InstallHttpPolling(); }

void AssetBundleManager::OnDestroy() { RemoveAll(); }

// The callback is kept until LoadDepInfo ends. With a count of 0 no queued loader gets a slot, as
// Update hands them out only above zero.
void AssetBundleManager::Init(std::function<void(bool)> callback, int32_t maxRequestCount) {
  _initCallback = std::move(callback);
  _requestRemain = maxRequestCount;
  StartRoutine(LoadDepInfo());
}

void AssetBundleManager::Init(std::istream& depStream, std::function<void()> callback) {
  // Replacing the reader destroys the old index, so record pointers taken from it must not be kept
  // across an Init.
  if (auto reader = ReadDependencyFile(depStream)) _depInfoReader = std::move(reader);
  if (callback) callback();
}

engine::Routine AssetBundleManager::LoadDepInfo() {
  const std::string fileName = _pathResolver.DependFileNameBundle();
  const std::string local = _pathResolver.UpdateFileCacheDir() + "/" + fileName;
  std::shared_ptr<engine::AssetBundle> bundle;
  if (engine::Files::Exists(local)) {
    bundle = (co_await engine::AssetBundle::LoadFromFileAsync(local))->assetBundle;
  } else {
    const std::string packaged = _pathResolver.GetUpdateInfoStreamFile(fileName);
    auto request = co_await engine::HttpRequest::Get(engine::FileUrl(packaged), 0);
    if (request->isNetworkError() || request->isHttpError()) {
      engine::Console::Error(packaged + " not exist!");
    } else {
      engine::Files::MakeFolders(_pathResolver.UpdateFileCacheDir());
      engine::Console::Info("save dep file:" + local);
      const auto& body = request->bytes();
      // The saved copy is what the Exists test above finds on the next start, so the packaged file
      // is then no longer asked for.
      engine::Files::WriteAtomic(
          local, std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
      request.reset();
      bundle = (co_await engine::AssetBundle::LoadFromFileAsync(packaged))->assetBundle;
    }
  }
  if (bundle) {
    if (auto text = bundle->LoadAsset<engine::TextAsset>(_pathResolver.DependFileName())) {
      std::istringstream stream(text->text());
      Init(stream, nullptr);
    }
    // The text has been parsed by now. Unloading leaves the pointer itself set, so the result
    // below still tells whether the bundle opened.
    bundle->Unload(false);
  }
  InitComplete(bundle != nullptr);
}

void AssetBundleManager::InitComplete(bool ok) {
  // Taken out before the call, so it fires once and a callback that calls Init again does not have
  // its new callback wiped.
  auto callback = std::move(_initCallback);
  _initCallback = nullptr;
  if (callback) callback(ok);
}

// For example "UI/Main Menu.prefab" becomes "ui.main_menu.prefab"; Load then appends ".ab".
std::string AssetBundleManager::ConvertToABName(const std::string& assetPath) {
  std::string name = assetPath;
  for (char& c : name) {
    if (c == '\\' || c == '/') c = '.';
    if (c == ' ') c = '_';
  }
  return engine::Lower(name);
}

std::shared_ptr<AssetBundleLoader> AssetBundleManager::Load(const std::string& path,
                                                            LoadAssetCompleteHandler handler) {
  return Load(path, 0, std::move(handler));
}

std::shared_ptr<AssetBundleLoader> AssetBundleManager::Load(const std::string& path,
                                                            int32_t prority,
                                                            LoadAssetCompleteHandler handler) {
  const std::string fileName = ConvertToABName(path) + ".ab";
  auto loader = CreateLoader(fileName, path);
  // The latest call decides: a Load with priority 0 lowers a loader that stood at 5, though
  // dependencies raised earlier keep their value.
  if (prority != loader->prority()) loader->SetPrority(prority);
  loader->addOnComplete(std::move(handler));
  _isCurrentLoading = true;
  // A loader joins once however often it is asked for, so two Loads of one path share a loader
  // with two handlers. A finished loader joins too, and its handler is called from the next
  // Update, not from inside Load.
  if (std::find(_nonCompleteLoaderSet.begin(), _nonCompleteLoaderSet.end(), loader) ==
      _nonCompleteLoaderSet.end()) {
    _nonCompleteLoaderSet.push_back(loader);
  }
  if (std::find(_thisTimeLoaderSet.begin(), _thisTimeLoaderSet.end(), loader) ==
      _thisTimeLoaderSet.end()) {
    _thisTimeLoaderSet.push_back(loader);
  }
  return loader;
}

std::shared_ptr<AssetBundleLoader> AssetBundleManager::CreateLoader() {
  return std::make_shared<MobileAssetBundleLoader>();
}

// Looks the name up in the cache, then in the index as a full name, then by short name if an
// original path was given. Dependencies pass an empty path and so must match by full name. The
// result is never null.
std::shared_ptr<AssetBundleLoader> AssetBundleManager::CreateLoader(const std::string& abFileName,
                                                                    const std::string& oriName) {
  auto cached = _loaderCache.find(abFileName);
  if (cached != _loaderCache.end() && cached->second) return cached->second;
  const AssetBundleData* data = nullptr;
  if (_depInfoReader) {
    data = _depInfoReader->GetAssetBundleInfo(abFileName);
    if (data == nullptr && !oriName.empty()) {
      data = _depInfoReader->GetAssetBundleInfoByShortName(engine::Lower(oriName));
    }
  }
  if (data == nullptr) {
    engine::Console::Warning("abFileName can't find info:" + abFileName);
    // Not put in the cache, so the same name is looked up afresh once a newer index has been read.
    auto miss = std::make_shared<MissAssetBundleLoader>();
    miss->bundleManager = this;
    miss->bundleName = abFileName;
    return miss;
  }
  // One loader per bundle, whatever name it is asked by: the record's full name is the key
  // and the asked name an alias of it.
  auto byFullName = _loaderCache.find(data->fullName);
  if (byFullName != _loaderCache.end() && byFullName->second) {
    _loaderCache[abFileName] = byFullName->second;
    return byFullName->second;
  }
  auto loader = CreateLoader();
  loader->bundleManager = this;
  loader->bundleData = *data;
  loader->bundleData.dependList.clear();  // the copy must not point into a replaced index
  loader->bundlePathName = data->FolderPathName;
  loader->bundleName = data->fullName;
  _loaderCache[data->fullName] = loader;
  _loaderCache[abFileName] = loader;
  return loader;
}

// Finds only cycles that pass through the given record. With A needing B, B needing C and C
// needing A, it returns A, B, C, A. If B and C need only each other, a search from A returns
// empty, and B's own start finds that cycle.
std::vector<std::string> AssetBundleManager::FindCycle(const AssetBundleData& data) const {
  if (!_depInfoReader) return {};
  // Depth-first over dependency names with an explicit stack; a path back to the start is
  // the cycle.
  std::vector<std::string> path{data.fullName};
  // The path, the next indexes and the records grow and shrink together; each level holds a name,
  // its record and the next dependency to try.
  std::vector<size_t> next{0};
  std::set<std::string> done;
  std::vector<const AssetBundleData*> records{&data};
  while (!records.empty()) {
    const AssetBundleData* current = records.back();
    size_t& i = next.back();
    if (i >= current->dependencies.size()) {
      done.insert(current->fullName);
      records.pop_back();
      next.pop_back();
      path.pop_back();
      continue;
    }
    // The index is advanced before the pushes below, since growing the vector would leave the
    // reference to it dangling.
    const std::string& depName = current->dependencies[i++];
    if (depName == data.fullName) {
      path.push_back(depName);
      return path;
    }
    // Finished names are not walked again when several bundles share them, and names on the
    // current path are skipped so that a side cycle cannot loop forever.
    if (done.count(depName) > 0 || std::find(path.begin(), path.end(), depName) != path.end()) {
      continue;
    }
    const AssetBundleData* dep = _depInfoReader->GetAssetBundleInfo(depName);
    // An unknown name has no dependencies to follow; its loader fails when started.
    if (dep == nullptr) continue;
    records.push_back(dep);
    next.push_back(0);
    path.push_back(depName);
  }
  return {};
}

void AssetBundleManager::Update() {
  const double now = engine::Time::GameTime();
  if (nextSweep_ < 0 || now >= nextSweep_) {
    // Counted from the planned time, not the actual one, so late frames add no drift: a first
    // sweep at 2.0 plans 7.0, and running that one at 7.3 still plans 12.0.
    nextSweep_ = (nextSweep_ < 0 ? now : nextSweep_) + kSweepPeriod;
    CheckUnusedBundle();
  }
  if (!_isCurrentLoading) return;
  if (!_nonCompleteLoaderSet.empty()) {
    // Moved out because Start can run handlers that call Load; what they add waits for the next
    // Update.
    auto started = std::move(_nonCompleteLoaderSet);
    _nonCompleteLoaderSet.clear();
    // The whole batch is registered before any Start. Otherwise a loader that finishes inside its
    // Start could leave the set empty and close the batch too early.
    for (const auto& loader : started) _currentLoadQueue.insert(loader);
    _progress = AssetBundleLoadProgress{};
    // Loaders still running from before count again: two of those and three new ones give a total
    // of 5, with the completed number back at 0.
    _progress.total = static_cast<int32_t>(_currentLoadQueue.size());
    for (const auto& loader : started) loader->Start();
  }
  if (_requestRemain > 0) {
    // Sorted before each handout because a priority may change while a loader waits. This comes
    // after the starts, so loaders queued just now can get a slot in the same frame.
    std::stable_sort(_requestQueue.begin(), _requestQueue.end(),
                     [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    while (_requestRemain > 0 && !_requestQueue.empty()) {
      auto loader = _requestQueue.front();
      _requestQueue.erase(_requestQueue.begin());
      LoadBundle(loader);
    }
  }
}

void AssetBundleManager::Enqueue(const std::shared_ptr<AssetBundleLoader>& loader) {
  if (_requestRemain < 0) _requestRemain = 0;
  if (std::find(_requestQueue.begin(), _requestQueue.end(), loader) == _requestQueue.end()) {
    _requestQueue.push_back(loader);
  }
}

void AssetBundleManager::LoadBundle(const std::shared_ptr<AssetBundleLoader>& loader) {
  if (loader->isComplete()) return;
  // Marked before the call, since a refused path fails inside LoadBundle and gives the slot back
  // at once.
  loader->tookSlot = true;
  --_requestRemain;
  loader->LoadBundle();
}

void AssetBundleManager::LoadComplete(AssetBundleLoader* loader) {
  // Loaders that end without a slot, such as unknown names or repeated completions, must not add
  // one, or the limit would grow. Clearing the flag prevents a double return.
  if (loader->tookSlot) {
    loader->tookSlot = false;
    ++_requestRemain;
  }
  for (auto it = _currentLoadQueue.begin(); it != _currentLoadQueue.end(); ++it) {
    if (it->get() == loader) {
      _currentLoadQueue.erase(it);
      break;
    }
  }
  if (onProgress) {
    _progress.loader = loader;
    // A loader started only as a dependency is not in the running set, so its finish reports the
    // same count again.
    _progress.complete = _progress.total - static_cast<int32_t>(_currentLoadQueue.size());
    onProgress(_progress);
  }
  // The handlers and the progress listener have run by now, so a Load made by one of them has
  // filled the waiting set and keeps the batch open.
  if (_currentLoadQueue.empty() && _nonCompleteLoaderSet.empty() && _isCurrentLoading) {
    _isCurrentLoading = false;
    const double now = engine::Time::GameTime();
    // The whole batch gets one common time, however early a member finished. Failed loaders have
    // no info and are passed over.
    for (const auto& done : _thisTimeLoaderSet) {
      if (done->bundleInfo && done->bundleInfo->isReady()) done->bundleInfo->StampReadyTime(now);
    }
    _thisTimeLoaderSet.clear();
  }
}

std::shared_ptr<AssetBundleInfo> AssetBundleManager::CreateBundleInfo(
    AssetBundleLoader* loader, std::shared_ptr<AssetBundleInfo> abi,
    std::shared_ptr<engine::AssetBundle> assetBundle) {
  if (!abi) abi = std::make_shared<AssetBundleInfo>();
  abi->bundle = std::move(assetBundle);
  // The name must equal the map key, because RemoveBundleInfo finds the entry by it.
  abi->bundleName = engine::Lower(loader->bundleName);
  abi->data = loader->bundleData;
  _loadedAssetBundle[abi->bundleName] = abi;
  return abi;
}

void AssetBundleManager::UnloadUnusedBundle(bool force) {
  if (_isCurrentLoading && !force) return;
  // Works on a copy of the names, as each removal erases from the map.
  auto names = ListPool<std::string>::Get();
  for (const auto& [name, info] : _loadedAssetBundle) names->push_back(name);
  int32_t unloaded = 0;
  std::vector<std::string> unloadedNames;
  bool again = true;
  // Passes repeat until one removes nothing, so a bundle that becomes unused through an earlier
  // removal goes in the same sweep. With 25 unused bundles 20 go and 5 stay, even when forced. The
  // loading test is repeated so that a Load begun during a removal ends an unforced sweep.
  while (again && unloaded < kMaxUnloadPerSweep && (!_isCurrentLoading || force)) {
    again = false;
    for (auto it = names->begin();
         it != names->end() && unloaded < kMaxUnloadPerSweep && (!_isCurrentLoading || force);) {
      auto found = _loadedAssetBundle.find(*it);
      if (found != _loadedAssetBundle.end() && found->second->isUnused()) {
        RemoveBundleInfo(found->second);
        unloadedNames.push_back(*it);
        ++unloaded;
        again = true;
        it = names->erase(it);
      } else {
        ++it;
      }
    }
  }
  ListPool<std::string>::Release(names);
  if (enableLog && unloaded > 0) {
    std::string joined;
    for (const auto& name : unloadedNames) joined += (joined.empty() ? "" : "+") + name;
    engine::Console::Warning("===>> Unload Count: " + std::to_string(unloaded) + "::" + joined);
  }
}

void AssetBundleManager::RemoveBundleInfo(const std::shared_ptr<AssetBundleInfo>& abi) {
  if (!abi) return;
  // The argument may be a reference to the map's own pointer, as in the sweep, and the erase
  // destroys that one. After it only this copy may be used.
  auto keep = abi;
  auto it = _loadedAssetBundle.find(abi->bundleName);
  // Erases only this very info; another one stored under the same name stays.
  if (it != _loadedAssetBundle.end() && it->second == abi) _loadedAssetBundle.erase(it);
  keep->Dispose();
}

void AssetBundleManager::Clear() {
  for (auto it = _loaderCache.begin(); it != _loaderCache.end();) {
    auto loader = it->second;
    // Callers' handlers go, even for loaders under way, but dependency links stay, so a load in
    // progress can still wake its dependents.
    loader->RemoveCallBack();
    if (loader->state == LoadState::State_Complete || loader->state == LoadState::State_Error) {
      it = _loaderCache.erase(it);
    } else {
      ++it;
    }
  }
  // Taken out first, so code run by Dispose meets an empty map and cannot disturb the loop.
  auto loaded = std::move(_loadedAssetBundle);
  _loadedAssetBundle.clear();
  for (auto& [name, info] : loaded) info->Dispose();
}

void AssetBundleManager::RemoveAll() {
  // Routines stop first, so that none resumes into a loader while the maps are being emptied.
  StopAllRoutines();
  _currentLoadQueue.clear();
  _requestQueue.clear();
  auto loaded = std::move(_loadedAssetBundle);
  _loadedAssetBundle.clear();
  for (auto& [name, info] : loaded) info->Dispose();
  _loaderCache.clear();
}

std::string AssetBundleManager::GetAssetBundleFullName(const std::string& shortFileName) const {
  // Empty until an index has been read.
  return _depInfoReader ? _depInfoReader->GetFullName(shortFileName) : std::string();
}

std::shared_ptr<AssetBundleInfo> AssetBundleManager::GetBundleInfo(const std::string& key) const {
  // The key is only lower-cased, not passed through ConvertToABName: "UI/Main" is hashed as
  // "ui/main.ab", slash included.
  const std::string hashed = HashUtil::Get(engine::Lower(key) + ".ab");
  auto it = _loadedAssetBundle.find(hashed);
  return it != _loadedAssetBundle.end() && it->second->bundleName == hashed ? it->second : nullptr;
}

// Unloads the bundle without asking whether anybody still uses it; an unknown key does nothing.
void AssetBundleManager::RemoveBundle(const std::string& key) {
  if (auto info = GetBundleInfo(key)) RemoveBundleInfo(info);
}

std::shared_ptr<AssetBundleInfo> AssetBundleManager::LoadedInfo(const std::string& name) const {
  auto it = _loadedAssetBundle.find(engine::Lower(name));
  return it == _loadedAssetBundle.end() ? nullptr : it->second;
}

}  // namespace game
