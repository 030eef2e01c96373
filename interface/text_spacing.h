#pragma once
// Letter spacing on a text's mesh that keeps the text's alignment: on each line the k-th
// character moves by spacing x font size / 100 x k, less the line's share for its anchor
// (none for left, half for centre, all for right). In rich mode the standard tags count for
// nothing. Stops at the first character cut off by the text's overflow.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/vertex_helper.h"

namespace game {

class TextSpacing : public engine::Component, public engine::IMeshModifier {
 public:
  static constexpr const char* SupportedTagRegexPattersn =
      "<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>";

  float spacing() const { return m_spacing; }
  void SetSpacing(float value);

  void ModifyMesh(engine::VertexHelper& vh) override;
  // The tags of the pattern above in a line, in order: (start, length); their total length
  // goes to lineLengthWithoutTags' reduction.
  static std::vector<std::pair<size_t, size_t>> GetRegexMatchedTagCollection(
      std::u32string_view line, int32_t& lineLengthWithoutTags);

  bool useRichText = false;
  float m_spacing = 0;

  template <class V>
  void Fields(V& v) {
    v("useRichText", useRichText);
    v("m_spacing", m_spacing);
  }

 private:
  void ModifyVertices(std::vector<engine::UIVertex>& verts);
};

}  // namespace game
