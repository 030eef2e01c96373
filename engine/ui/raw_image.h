#pragma once
// Draws a texture (or a part of it, uvRect) over the rectangle.

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  // The texture by asset name; the window resolves it.
  const std::string& texture() const { return texture_; }
  void SetTexture(std::string name);
  Rect uvRect() const { return uvRect_; }
  void SetUVRect(Rect r);

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("texture", texture_);
    v("uvRect", uvRect_);
  }

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  std::string texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
