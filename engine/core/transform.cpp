/*
 * Keeps an object's position, angles and scale relative to its parent and works out world values
 * on demand by walking up the owner chain. Nothing is cached, so a moved ancestor shows in the
 * next read. World setters convert into the parent's space and go through the local setters, which
 * end in OnPlacementChanged. Hierarchy calls pass to the owning object.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  OnPlacementChanged();
}
void Transform::SetLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  OnPlacementChanged();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  OnPlacementChanged();
}

Mat4 Transform::LocalMatrix() const { return Mat4::TRS(localPosition_, localEuler_, localScale_); }

Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 m = LocalMatrix();
  // Each ancestor multiplies from the left, so the innermost placement applies to a point first.
  // Without an owning object the result is the local matrix.
  for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
    m = g->transform()->LocalMatrix() * m;
  return m;
}

Vec3 Transform::position() const { return LocalToWorldMatrix().MultiplyPoint({0, 0, 0}); }

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  // The parent's inverse matrix takes the point into local space; a root's local and world
  // positions are the same.
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// Angles add up the chain; exact for the rotations about z that a 2-D game uses.
Vec3 Transform::eulerAngles() const {
  Vec3 e = localEuler_;
  for (Transform* p = parent(); p; p = p->parent()) e += p->localEuler_;
  return e;
}

void Transform::SetEulerAngles(Vec3 world) {
  Transform* p = parent();
  // Undoes the parent's summed angles: world z 90 under a parent at 30 stores 60.
  SetLocalEulerAngles(p ? world - p->eulerAngles() : world);
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
  return s;
}

Transform* Transform::parent() const {
  GameObject* g = gameObject();
  return g && g->parent() ? g->parent()->transform() : nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  gameObject()->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const { return gameObject()->childCount(); }

Transform* Transform::GetChild(size_t index) const {
  GameObject* c = gameObject()->GetChild(index);
  return c ? c->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
  GameObject* c = gameObject()->Find(path);
  return c ? c->transform() : nullptr;
}

int32_t Transform::GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int32_t index) { gameObject()->SetSiblingIndex(index); }
void Transform::SetAsFirstSibling() { gameObject()->SetAsFirstSibling(); }
void Transform::SetAsLastSibling() { gameObject()->SetAsLastSibling(); }

// Writes the fields directly, so unlike the setters it does not call OnPlacementChanged.
void Transform::CopyPlacementFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localEuler_ = other.localEuler_;
  localScale_ = other.localScale_;
}

}  // namespace engine
