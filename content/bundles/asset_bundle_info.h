#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_data.h"
#include "engine/content/asset_bundle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace game {

// Thrown when a bundle is retained without a live owner.
class BundleUserError : public std::runtime_error {
 public:
  BundleUserError() : std::runtime_error("Please set the user!") {}
};

// A loaded content bundle. Users retain it with themselves as owner and release it later;
// the manager sweeps it once nobody holds it.
class AssetBundleInfo : public std::enable_shared_from_this<AssetBundleInfo> {
 public:
  virtual ~AssetBundleInfo() = default;

  // Users
  void Retain(const engine::Object* owner);
  void Release(const engine::Object* owner);
  void Retain() { ++refCount; }
  void Release() { --refCount; }
  // Drops users that are gone; how many remain.
  int32_t UpdateReference();

  // The first asset of the bundle, loaded once; a Root bundle closes its file after.
  virtual engine::LoadedAsset mainObject();
  // A copy of the main object when it is an object template, retained by the copy.
  virtual engine::GameObject* Instantiate() { return Instantiate(true); }
  virtual engine::GameObject* Instantiate(bool enable);
  virtual engine::GameObject* Instantiate(engine::Vec3 position, engine::Vec3 eulerAngles,
                                          bool enable);
  virtual engine::LoadedAsset CacheMainObject();
  // While the file is open: a copy of the named template, retained by itself.
  engine::GameObject* LoadSubAsset(const std::string& name);
  engine::LoadedAsset Require(const engine::Object* user);
  engine::LoadedAsset Require(engine::Component* component, bool bindGameObject);
  template <class T>
  std::shared_ptr<T> LoadAsset(const engine::Object* user, const std::string& name) {
    if (!bundle || disposed_) return nullptr;
    auto asset = bundle->LoadAsset<T>(name);
    if (asset) Retain(user);
    return asset;
  }
  template <class T>
  std::shared_ptr<T> Require(const engine::Object* user) {
    auto main = mainObject();
    if (!main.Is<T>()) return nullptr;
    Retain(user);
    return main.As<T>();
  }
  template <class T>
  std::shared_ptr<T> RequireNoRetain() {
    return mainObject().As<T>();
  }

  void AddDependency(const std::shared_ptr<AssetBundleInfo>& target);
  bool isUnused();
  bool isReady() const { return _isReady; }
  void SetReady(bool ready) { _isReady = ready; }
  void ResetLifeTime();
  void StampReadyTime(double now) { _readyTime = now; }
  virtual void Dispose();
  void UnloadBundle();
  bool isDisposed() const { return disposed_; }

  std::function<void(AssetBundleInfo*)> onUnloaded;
  std::shared_ptr<engine::AssetBundle> bundle;
  std::string bundleName;  // lower-cased full name
  AssetBundleData data;
  float minLifeTime = 5;
  int32_t refCount = 0;
  std::vector<std::shared_ptr<AssetBundleInfo>> deps;
  std::vector<std::string> depChildren;

  struct UserRef {
    const engine::Object* target;
    std::weak_ptr<engine::LifeToken> token;
    bool alive() const {
      auto t = token.lock();
      return t && t->alive;
    }
  };
  std::vector<UserRef> references;

 private:
  double _readyTime = 0;
  bool _isReady = false;
  engine::LoadedAsset _mainObject;
  bool disposed_ = false;
};

}  // namespace game
