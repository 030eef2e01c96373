#pragma once
// Placement of a scene object relative to its parent.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 e);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  // World placement.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  Vec3 lossyScale() const;

  Mat4 LocalMatrix() const;
  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocalMatrix().MultiplyPoint(world); }

  // Hierarchy shortcuts through the owning object.
  Transform* parent() const;
  void SetParent(Transform* p, bool worldPositionStays = true);
  size_t childCount() const;
  Transform* GetChild(size_t index) const;
  Transform* Find(const std::string& path) const;
  int32_t GetSiblingIndex() const;
  void SetSiblingIndex(int32_t index);
  void SetAsFirstSibling();
  void SetAsLastSibling();

  // Copies the local placement of another transform (when a transform is replaced).
  virtual void CopyPlacementFrom(const Transform& other);
  // Interface transforms override this to react to size or parent changes.
  virtual void OnPlacementChanged() {}
  // Its object was just destroyed (it reads as none from the end of this call); interface
  // transforms tell the layout above.
  virtual void OnDestroyRequested() {}

 protected:
  friend class GameObject;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
