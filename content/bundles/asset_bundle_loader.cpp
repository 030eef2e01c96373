/*
 * Carries one bundle from request to result. Start begins the dependencies, the last of them to
 * finish puts this loader in the manager's request queue, and the manager then calls LoadBundle,
 * whose coroutine opens the file and ends in Complete or Error. Both endings fire the waiting
 * handlers first and report to the manager second. Dependents wait in the same handler list as
 * outside callers, so one event wakes both.
 */
#include "content/bundles/asset_bundle_loader.h"

#include <algorithm>

#include "content/bundles/asset_bundle_manager.h"
#include "engine/content/asset_bundle.h"
#include "engine/core/console.h"
#include "engine/data/files.h"
#include "engine/net/http_request.h"

namespace game {

AssetBundleLoader::AssetBundleLoader() : id(idCounter++) {}

// A negative result puts this loader first: priority 5 against 0 gives -1, and at equal priority
// id 3 goes before id 7.
int32_t AssetBundleLoader::CompareTo(const AssetBundleLoader& other) const {
  if (_prority != other._prority) return _prority > other._prority ? -1 : 1;
  return id < other.id ? -1 : (id > other.id ? 1 : 0);
}

void AssetBundleLoader::Start() { id = idCounter++; }

void AssetBundleLoader::SetPrority(int32_t value) {
  if (value == _prority) return;
  _prority = value;
  RefreshPrority();
}

void AssetBundleLoader::RefreshPrority() { RefreshPrority(0); }

// Only raises. With priority 5 over dependencies at 0 and 8, the first becomes 5 and passes it on,
// while the second stays at 8 and its own dependencies are not visited.
void AssetBundleLoader::RefreshPrority(int32_t depth) {
  if (depth > 256) return;  // a chain this deep is a cycle; cycles never load
  for (const auto& dep : depLoaders) {
    if (dep->_prority < _prority) {
      dep->_prority = _prority;
      dep->RefreshPrority(depth + 1);
    }
  }
}

void AssetBundleLoader::addOnComplete(LoadAssetCompleteHandler handler) {
  if (!handler) return;
  // Tags start at 1 and links carry 0, so removal by tag cannot hit a link.
  const int32_t tag = nextTag_++;
  onComplete.push_back({tag, std::move(handler)});
  CallBackonComplete.push_back(tag);
}

void AssetBundleLoader::RemoveCallBack() {
  for (int32_t tag : CallBackonComplete) {
    std::erase_if(onComplete, [tag](const auto& entry) { return entry.first == tag; });
  }
  CallBackonComplete.clear();
}

void AssetBundleLoader::FireEvent() {
  // The list is emptied before the calls, so a handler added by a running handler waits for the
  // next event and the loop's container stays untouched.
  auto callbacks = std::move(onComplete);
  onComplete.clear();
  auto info = bundleInfo;
  for (auto& [tag, handler] : callbacks) {
    if (handler) handler(info);
  }
  CallBackonComplete.clear();
}

void AssetBundleLoader::Complete() {
  // Handlers and the manager may drop the last outside reference; this one keeps the loader alive
  // until the return.
  auto keep = shared_from_this();
  FireEvent();
  bundleManager->LoadComplete(this);
}

void AssetBundleLoader::Error() {
  auto keep = shared_from_this();
  state = LoadState::State_Error;
  // Cleared before the event, so after a failure the handlers receive a null info.
  bundleInfo.reset();
  FireEvent();
  bundleManager->LoadError(this);
}

void MobileAssetBundleLoader::Start() {
  if (_hasError) {
    state = LoadState::State_Error;
    Error();
    return;
  }
  switch (state) {
    case LoadState::State_Complete:
      // Starting a finished loader again only serves the handlers added since; nothing is read a
      // second time.
      Complete();
      break;
    case LoadState::State_Error:
      Error();
      break;
    case LoadState::State_None:
      state = LoadState::State_Loading;
      LoadDepends();
      break;
    case LoadState::State_Loading:
      break;
  }
}

void MobileAssetBundleLoader::LoadDepends() {
  // After an unload the dependency loaders are still here, so a reload skips both the cycle check
  // and their creation.
  if (depLoaders.empty() && !bundleData.dependencies.empty()) {
    // A cycle would leave every loader of it waiting for the others: it loads nothing.
    const std::vector<std::string> cycle = bundleManager->FindCycle(bundleData);
    if (!cycle.empty()) {
      std::string chain;
      for (const std::string& name : cycle) chain += (chain.empty() ? "" : " -> ") + name;
      engine::Console::Error("Bundle dependency cycle: " + chain);
      Error();
      return;
    }
    for (const std::string& name : bundleData.dependencies) {
      depLoaders.push_back(bundleManager->CreateLoader(name, ""));
    }
    RefreshPrority();
  }
  _currentLoadingDepCount = 0;
  countingDeps_ = true;
  // The dependency stores this link and we own the dependency, so a strong pointer would make an
  // ownership ring.
  std::weak_ptr<AssetBundleLoader> weak = shared_from_this();
  for (const auto& dep : depLoaders) {
    // A finished dependency, failed ones included, is not waited for.
    if (dep->isComplete()) continue;
    ++_currentLoadingDepCount;
    dep->AddLink([weak](std::shared_ptr<AssetBundleInfo>) {
      if (auto self = std::static_pointer_cast<MobileAssetBundleLoader>(weak.lock())) {
        self->OnDependencyDone();
      }
    });
    dep->Start();
  }
  // If the first of two dependencies finishes inside its Start, the count goes from 1 to 0 while
  // the flag is set, so nothing is queued before the second has been started.
  countingDeps_ = false;
  if (_currentLoadingDepCount <= 0) bundleManager->Enqueue(shared_from_this());
}

void MobileAssetBundleLoader::OnDependencyDone() {
  --_currentLoadingDepCount;
  // A dependency that finishes inside its own Start is counted before we enqueue.
  if (!countingDeps_ && _currentLoadingDepCount == 0) {
    bundleManager->Enqueue(shared_from_this());
  }
}

void MobileAssetBundleLoader::LoadBundle() {
  _assetBundleCachedFile = bundleManager->pathResolver().BundleCacheFile(bundlePathName);
  _assetBundleSourceFile = bundleManager->pathResolver().GetBundleStreamFile(bundlePathName);
  if (_assetBundleCachedFile.empty() || _assetBundleSourceFile.empty()) {
    engine::Console::Error("Bundle path refused: " + bundlePathName);
    // The request slot is already taken here; Error hands it back through the manager.
    Error();
    return;
  }
  if (engine::Files::Exists(_assetBundleCachedFile)) {
    bundleManager->StartRoutine(LoadFromCachedFile());
  } else {
    bundleManager->StartRoutine(LoadFromPackage());
  }
}

namespace {

// The shared pointer is a by-value parameter, so the coroutine frame owns the loader across each
// co_await and the raw pointer stays valid.
engine::Routine OpenCached(std::shared_ptr<MobileAssetBundleLoader> self) {
  MobileAssetBundleLoader* loader = self.get();
  if (!loader->_hasError) {
    loader->_bundle =
        (co_await engine::AssetBundle::LoadFromFileAsync(loader->_assetBundleCachedFile))
            ->assetBundle;
    loader->Complete();
  }
}

engine::Routine OpenPackaged(std::shared_ptr<MobileAssetBundleLoader> self) {
  MobileAssetBundleLoader* loader = self.get();
  if (!loader->_hasError) {
    auto request =
        co_await engine::HttpRequest::Get(engine::FileUrl(loader->_assetBundleSourceFile), 0);
    if (request->isNetworkError() || request->isHttpError()) {
      loader->Error();
    } else {
      const std::filesystem::path cached(loader->_assetBundleCachedFile);
      engine::Files::MakeFolders(cached.parent_path());
      const auto& body = request->bytes();
      engine::Files::WriteAtomic(
          cached, std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
      // The body is a reference into the request, so the request may go only after the write.
      request.reset();
      loader->_bundle =
          (co_await engine::AssetBundle::LoadFromFileAsync(loader->_assetBundleSourceFile))
              ->assetBundle;
      loader->Complete();
    }
  }
}

}  // namespace

engine::Routine MobileAssetBundleLoader::LoadFromCachedFile() {
  return OpenCached(std::static_pointer_cast<MobileAssetBundleLoader>(shared_from_this()));
}

engine::Routine MobileAssetBundleLoader::LoadFromPackage() {
  return OpenPackaged(std::static_pointer_cast<MobileAssetBundleLoader>(shared_from_this()));
}

void MobileAssetBundleLoader::Complete() {
  auto keep = shared_from_this();
  // The info is built on the first completion only; a repeated Start comes here with it set and
  // just fires the handlers.
  if (!bundleInfo) {
    state = LoadState::State_Complete;
    bundleInfo = bundleManager->CreateBundleInfo(this, nullptr, _bundle);
    bundleInfo->SetReady(true);
    std::weak_ptr<AssetBundleLoader> weak = shared_from_this();
    // Returns the loader to its unstarted state, so the next Start opens the bundle again. The
    // pointer is weak because the loader owns the info that stores this callback.
    bundleInfo->onUnloaded = [weak](AssetBundleInfo*) {
      if (auto self = weak.lock()) {
        self->bundleInfo.reset();
        self->state = LoadState::State_None;
        self->_prority = 0;
      }
    };
    for (const auto& dep : depLoaders) bundleInfo->AddDependency(dep->bundleInfo);
    // The info holds the bundle now; keeping a second reference here would prolong its life.
    _bundle.reset();
  }
  AssetBundleLoader::Complete();
}

void MobileAssetBundleLoader::Error() {
  _hasError = true;
  AssetBundleLoader::Error();
}

}  // namespace game
