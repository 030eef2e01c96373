/*
 * Collects vertices and triangle indices while a graphic builds its mesh, and lets modifiers read
 * them back and edit them. Indices point into the one vertex list, so quads and streams append at
 * its end and earlier triangles stay valid. AddTriangle takes its indices unchecked; FillMesh
 * sorts out the bad ones when it copies the result into a UIMesh.
 */
#include "engine/ui/vertex_helper.h"

namespace engine {

void VertexHelper::PopulateUIVertex(UIVertex& out, int32_t i) const {
  if (i >= 0 && i < currentVertCount()) out = verts_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& v, int32_t i) {
  if (i >= 0 && i < currentVertCount()) verts_[static_cast<size_t>(i)] = v;
}

void VertexHelper::AddVert(Vec3 position, Color32 color, Vec4 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  verts_.push_back(v);
}

void VertexHelper::AddTriangle(int32_t a, int32_t b, int32_t c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const UIVertex quad[4]) {
  // Taken before the vertices go in: with 4 already held, the triangles become 4, 5, 6 and 6, 7,
  // 4.
  int32_t start = currentVertCount();
  for (int i = 0; i < 4; ++i) verts_.push_back(quad[i]);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  // Leftover vertices are ignored, so a stream of 8 adds 6.
  size_t whole = stream.size() - stream.size() % 3;
  for (size_t i = 0; i < whole; ++i) {
    indices_.push_back(currentVertCount());
    verts_.push_back(stream[i]);
  }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& out) const {
  out.clear();
  out.reserve(indices_.size());
  for (int32_t i : indices_)
    if (i >= 0 && i < currentVertCount()) out.push_back(verts_[static_cast<size_t>(i)]);
}

void VertexHelper::Clear() {
  verts_.clear();
  indices_.clear();
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
  // Copied whole, even vertices no kept triangle uses, so the indices need no renumbering.
  mesh.vertices = verts_;
  mesh.indices.clear();
  mesh.indices.reserve(indices_.size());
  // A triangle that names a missing vertex is dropped rather than drawn from garbage.
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    bool ok = true;
    for (size_t k = 0; k < 3; ++k)
      if (indices_[t + k] < 0 || indices_[t + k] >= currentVertCount()) ok = false;
    if (!ok) continue;
    for (size_t k = 0; k < 3; ++k) mesh.indices.push_back(indices_[t + k]);
  }
}

}  // namespace engine
