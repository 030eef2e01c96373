/*
 * Tracks who still uses one loaded bundle and lets it go when nobody does. Two things keep it in
 * use: live owner objects entered by Retain, and refCount, raised by other bundles that depend on
 * it. Instantiated copies are retained as owners, so a bundle stays in use while its copies live.
 * Once isUnused holds, Dispose can drop the bundle and its claims on dependencies; after that
 * Retain and Release only log a warning.
 */
#include "content/bundles/asset_bundle_info.h"

#include <algorithm>

#include "content/bundles/asset_bundle_manager.h"
#include "engine/content/object_template.h"
#include "engine/core/component.h"
#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {
namespace {

const char* ExportTypeName(AssetBundleExportType type) {
  switch (type) {
    case AssetBundleExportType::Asset:
      return "Asset";
    case AssetBundleExportType::Root:
      return "Root";
    case AssetBundleExportType::RootAsset:
      return "RootAsset";
    case AssetBundleExportType::Standalone:
      return "Standalone";
  }
  // Reached for values outside the enum, since the file readers cast the stored integer without
  // checking it.
  return "Unknown";
}

}  // namespace

void AssetBundleInfo::Retain(const engine::Object* owner) {
  if (owner == nullptr || !owner->IsAlive()) throw BundleUserError();
  if (disposed_) {
    // The bundle is gone; a late user must not revive it.
    engine::Console::Warning("Retain on an unloaded bundle: " + bundleName);
    return;
  }
  for (const UserRef& ref : references) {
    // An owner is entered once however often it retains, so a single Release undoes them all. The
    // alive test keeps a dead entry from standing in for a new object at the same address.
    if (ref.target == owner && ref.alive()) return;
  }
  references.push_back({owner, owner->Token()});
}

void AssetBundleInfo::Release(const engine::Object* owner) {
  if (disposed_) {
    engine::Console::Warning("Release on an unloaded bundle: " + bundleName);
    return;
  }
  auto it = std::find_if(references.begin(), references.end(), [owner](const UserRef& ref) {
    return ref.target == owner && ref.alive();
  });
  if (it != references.end()) references.erase(it);
}

int32_t AssetBundleInfo::UpdateReference() {
  // Owners that died without calling Release are dropped here, so forgetting it does not hold the
  // bundle for ever.
  std::erase_if(references, [](const UserRef& ref) { return !ref.alive(); });
  return static_cast<int32_t>(references.size());
}

engine::LoadedAsset AssetBundleInfo::mainObject() {
  if (!_mainObject && _isReady && bundle) {
    _mainObject = bundle->MainAsset();
    // A Root bundle is closed once its main asset has been asked for; later calls return the
    // cached asset, but LoadSubAsset then gives null.
    if (data.compositeType == AssetBundleExportType::Root) UnloadBundle();
  }
  return _mainObject;
}

engine::GameObject* AssetBundleInfo::Instantiate(bool enable) {
  auto source = mainObject().As<engine::ObjectTemplate>();
  if (!source) return nullptr;
  engine::GameObject* copy = source->Instantiate(enable);
  if (copy != nullptr) Retain(copy);
  return copy;
}

engine::GameObject* AssetBundleInfo::Instantiate(engine::Vec3 position, engine::Vec3 eulerAngles,
                                                 bool enable) {
  auto source = mainObject().As<engine::ObjectTemplate>();
  if (!source) return nullptr;
  engine::GameObject* copy = source->Instantiate(enable);
  if (copy == nullptr) return nullptr;
  copy->transform()->SetPosition(position);
  copy->transform()->SetEulerAngles(eulerAngles);
  Retain(copy);
  return copy;
}

engine::LoadedAsset AssetBundleInfo::CacheMainObject() {
  auto main = mainObject();
  return main.Is<engine::ObjectTemplate>() ? main : engine::LoadedAsset{};
}

engine::GameObject* AssetBundleInfo::LoadSubAsset(const std::string& name) {
  if (!bundle || disposed_) return nullptr;
  auto source = bundle->LoadAsset<engine::ObjectTemplate>(name);
  if (!source) return nullptr;
  engine::GameObject* copy = source->Instantiate(true);
  if (copy != nullptr) Retain(copy);
  return copy;
}

engine::LoadedAsset AssetBundleInfo::Require(const engine::Object* user) {
  // Retaining first means a null or dead user throws before anything is loaded.
  Retain(user);
  return mainObject();
}

engine::LoadedAsset AssetBundleInfo::Require(engine::Component* component, bool bindGameObject) {
  const engine::Object* owner = component;
  if (bindGameObject && component != nullptr && component->gameObject() != nullptr) {
    owner = component->gameObject();
  }
  return Require(owner);
}

void AssetBundleInfo::AddDependency(const std::shared_ptr<AssetBundleInfo>& target) {
  // A repeated dependency is ignored, so refCount rises once per entry in deps, matching the
  // single decrement in Dispose.
  if (!target || std::find(deps.begin(), deps.end(), target) != deps.end()) return;
  deps.push_back(target);
  ++target->refCount;
  target->depChildren.push_back(bundleName);
}

bool AssetBundleInfo::isUnused() {
  // The owner list is pruned only when the cheaper tests pass. The age must exceed minLifeTime,
  // which gives a freshly loaded bundle time to find its first user.
  return _isReady && refCount <= 0 && UpdateReference() == 0 &&
         engine::Time::GameTime() - _readyTime > minLifeTime;
}

void AssetBundleInfo::ResetLifeTime() {
  if (_isReady) _readyTime = engine::Time::GameTime();
}

void AssetBundleInfo::UnloadBundle() {
  if (!bundle) return;
  if (AssetBundleManager::enableLog) {
    engine::Console::Info(std::string("Unload : ") + ExportTypeName(data.compositeType) + " >> " +
                          data.assetPath);
  }
  bundle->Unload(false);
  bundle.reset();
}

void AssetBundleInfo::Dispose() {
  if (disposed_) return;
  UnloadBundle();
  // Undoes AddDependency on both sides, and must come before deps is cleared, as that may release
  // the last hold on a dependency.
  for (const auto& dep : deps) {
    auto it = std::find(dep->depChildren.begin(), dep->depChildren.end(), bundleName);
    if (it != dep->depChildren.end()) dep->depChildren.erase(it);
    --dep->refCount;
  }
  deps.clear();
  depChildren.clear();
  references.clear();
  disposed_ = true;
  _isReady = false;
  if (onUnloaded) {
    // The state is already final and the handler moved out, so a callback that calls Dispose again
    // returns at once, and one that changes onUnloaded does not destroy the function being run.
    auto handler = std::move(onUnloaded);
    onUnloaded = nullptr;
    handler(this);
  }
}

}  // namespace game
