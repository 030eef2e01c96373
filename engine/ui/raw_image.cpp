/*
 * Builds a single quad that stretches the uv rectangle over the pixel-adjusted rectangle, and asks
 * for new vertices only when a setter changes something.
 */
#include "engine/ui/raw_image.h"

namespace engine {

void RawImage::SetTexture(std::string name) {
  if (name == texture_) return;
  texture_ = std::move(name);
  SetVerticesDirty();
}

void RawImage::SetUVRect(Rect r) {
  if (r == uvRect_) return;
  uvRect_ = r;
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  Rect r = GetPixelAdjustedRect();
  Color32 c = Color32::FromColor(color_);
  Rect u = uvRect_;
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {u.xMin(), u.yMin(), 0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {u.xMin(), u.yMax(), 0, 0});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {u.xMax(), u.yMax(), 0, 0});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {u.xMax(), u.yMin(), 0, 0});
  // Corners run bottom-left, top-left, top-right, bottom-right; both triangles share the 0-2
  // diagonal and wind the same way.
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

}  // namespace engine
