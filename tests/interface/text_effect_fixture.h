#pragma once
// Texts on a 1080 x 1920 canvas (one unit a pixel) whose glyph meshes the effect tests read
// after the frame's rebuild.

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/vertex_helper.h"
#include "tests/ui/ui_fixture.h"

namespace testing_support {

class TextEffectTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }

  engine::Text* MakeText(const std::string& s, engine::Vec2 size = {800, 200},
                         int32_t fontSize = 40,
                         engine::TextAnchor anchor = engine::TextAnchor::UpperLeft) {
    auto* rt = MakeRect(canvas, "Label", {0, 0}, size);
    auto* t = rt->gameObject()->AddComponent<engine::Text>();
    t->SetFontSize(fontSize);
    t->SetAlignment(anchor);
    t->SetText(s);
    return t;
  }

  static const std::vector<engine::UIVertex>& Verts(const engine::Graphic* g) {
    return g->mesh().vertices;
  }
  // Centre of a quad's box in a list of vertices (n per quad).
  static engine::Vec2 Centre(const std::vector<engine::UIVertex>& v, size_t first, size_t n) {
    float x0 = v[first].position.x, x1 = x0, y0 = v[first].position.y, y1 = y0;
    for (size_t i = first; i < first + n; ++i) {
      x0 = std::min(x0, v[i].position.x);
      x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y);
      y1 = std::max(y1, v[i].position.y);
    }
    return {(x0 + x1) / 2, (y0 + y1) / 2};
  }

  engine::GameObject* canvas = nullptr;
};

}  // namespace testing_support
