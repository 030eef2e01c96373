#pragma once
// A marked-up text: takes a source in a small markup of its own, writes the plain string into
// the text on the same object and, at every mesh build, recolours each character by its colour
// run, draws an eight-way outline behind it in its outline colour, hides the "-" that stands
// for a no-break space, and one frame after a parse places the anchored rectangles over their
// stretches of characters.
//
// Markup, matched by fixed patterns ("@" is any character):
//   <color=#@@@@@@@@> <color=#@@@@@@> </color>        text colour runs (RGBA or RGB hex)
//   <outline=#@@@@@@@@> <outline=#@@@@@@> </outline>  outline colour runs
//   <anchor=@> <anchor=@@> </anchor>                  anchor 0..99 over the characters between
//   <s>                                               a no-break space ("-", drawn as nothing)
// A colour whose digits do not read starts a run of the base colour.
//
// Runs count every output character but spaces and line feeds; the mesh is mapped to them
// through the layout's character table, so characters the layout draws no quad for (cut off
// by overflow, tabs) are skipped instead of shifting the colours.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/vertex_helper.h"

namespace game {

class RichText : public engine::Component, public engine::IMeshModifier {
 public:
  struct ColorData {
    engine::Color color;
    int32_t length = 0;
    bool useGraphic = false;  // shows the base colour at mesh time
  };
  struct AnchorData {
    int32_t index = 0;
    int32_t start = 0;
    int32_t length = 0;
  };
  struct UnderlineData {
    int32_t index = 0;
  };

  // The marked-up source; setting it parses and writes the text.
  const std::string& Text() const { return _textStr; }
  void SetText(const std::string& value);
  // Parses the source into the text; nothing without a text component.
  void SetText();
  engine::Color OutlineColor() const { return _effectColor; }
  void SetOutlineColor(engine::Color value);
  engine::Color TextColor() const;
  engine::Text* TextComponent();

  void ModifyMesh(engine::VertexHelper& vh) override;

  // Internal steps, public for their tests.
  static bool NextSequenceEquals(const std::u32string& t, size_t start, std::u32string_view other);
  static void AppendColorToColorStack(std::vector<ColorData>& stack, engine::Color color,
                                      bool useBase);
  static engine::Color GetColorFromColorStack(const std::vector<ColorData>& stack,
                                              int32_t characterIndex, engine::Color baseColor);

  engine::Ref<engine::Text> _text;
  std::string _textStr;
  engine::Color _effectColor{0, 0, 0, 0};
  engine::Vec2 _effectSize{4, 4};
  bool _UseGraphicAlpha = true;
  std::vector<engine::Ref<engine::RectTransform>> _AnchoredTransformsArr;
  std::vector<int32_t> anchoredCharacterIndexList;  // not used
  bool _isTestOuLine = false;
  std::vector<ColorData> textList;
  std::vector<ColorData> outlineList;
  std::vector<AnchorData> anchorList;
  std::vector<UnderlineData> noBreakSpaceList;

  template <class V>
  void Fields(V& v) {
    v("_textStr", _textStr);
    v("_effectColor", _effectColor);
    v("_effectSize", _effectSize);
    v("_UseGraphicAlpha", _UseGraphicAlpha);
    v("_AnchoredTransformsArr", _AnchoredTransformsArr);
    v("_isTestOuLine", _isTestOuLine);
  }

 protected:
  void Awake() override;

 private:
  void ModifyVertices(std::vector<engine::UIVertex>& verts);
  void ApplyNoBreakSpace(std::vector<engine::UIVertex>& verts);
  void ApplyTextColor(std::vector<engine::UIVertex>& verts);
  void ApplyTextOutline(std::vector<engine::UIVertex>& textVerts);
  static void ApplyCharacterOutline(const std::vector<engine::UIVertex>& textVerts,
                                    std::vector<engine::UIVertex>& extraVerts, size_t first,
                                    engine::Color32 color, bool useGraphicAlpha, float x, float y);
  engine::Routine InsertAnchorsAtNextFrame();
  void ApplyAnchors(const engine::TextGenerator& layout);
  void TrySetAnchorTransformsActive(bool isActive);
  // The quad drawn for counted character p of the layout, or -1.
  int32_t QuadOf(const engine::TextGenerator& layout, int32_t p) const;
  // The counted position of a quad's character, or -1.
  int32_t CountedOfQuad(const engine::TextGenerator& layout, int32_t quad) const;

  std::vector<int32_t> countedChar_;  // counted position -> output character
  std::vector<int32_t> countedOf_;    // output character -> counted position or -1
  engine::TextGenerator anchorLayout_;
};

}  // namespace game
