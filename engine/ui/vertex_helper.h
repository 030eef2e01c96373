#pragma once
// Interface meshes: vertices with position, normal, tangent, colour and four UV sets, and the
// helper that graphics fill and mesh modifiers edit at every rebuild.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct UIVertex {
  Vec3 position;
  Vec3 normal{0, 0, -1};
  Vec4 tangent{1, 0, 0, -1};
  Color32 color;
  Vec4 uv0, uv1, uv2, uv3;
};

struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<int32_t> indices;  // three per triangle
};

class VertexHelper {
 public:
  int32_t currentVertCount() const { return static_cast<int32_t>(verts_.size()); }
  int32_t currentIndexCount() const { return static_cast<int32_t>(indices_.size()); }

  // Vertex list access; out-of-range indices are ignored.
  void PopulateUIVertex(UIVertex& out, int32_t i) const;
  void SetUIVertex(const UIVertex& v, int32_t i);

  void AddVert(const UIVertex& v) { verts_.push_back(v); }
  void AddVert(Vec3 position, Color32 color, Vec4 uv0);
  void AddTriangle(int32_t a, int32_t b, int32_t c);
  // Four vertices (bottom-left, top-left, top-right, bottom-right) as two triangles.
  void AddUIVertexQuad(const UIVertex quad[4]);
  // Vertices in threes, each three one triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
  // The mesh as a triangle stream: three vertices per triangle.
  void GetUIVertexStream(std::vector<UIVertex>& out) const;
  void Clear();

  void FillMesh(UIMesh& mesh) const;
  const std::vector<UIVertex>& vertices() const { return verts_; }
  const std::vector<int32_t>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> verts_;
  std::vector<int32_t> indices_;
};

// Components beside a graphic that edit its mesh after it is filled, in component order.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
};

}  // namespace engine
