#include "interface/text_spacing.h"

#include "engine/core/console.h"
#include "engine/core/game_object.h"
#include "engine/data/utf8.h"
#include "engine/ui/text.h"

namespace game {

namespace {

// One alternative of the tag pattern at `at`: its length, or 0.
size_t TagAt(std::u32string_view line, size_t at) {
  static constexpr std::u32string_view kFixed[] = {U"<b>",     U"</b>",     U"<i>",        U"</i>",
                                                   U"</size>", U"</color>", U"</material>"};
  static constexpr std::u32string_view kOpen[] = {U"<size=", U"<color=", U"<material="};
  const std::u32string_view rest = line.substr(at);
  // The pattern's order: "<b>", "</b>", "<i>", "</i>", then "<size=...>" before "</size>" and
  // so on; no two alternatives match at one place, so the order does not change the result.
  for (std::u32string_view f : kFixed)
    if (rest.starts_with(f)) return f.size();
  for (std::u32string_view o : kOpen) {
    if (!rest.starts_with(o)) continue;
    const size_t close = rest.find(U'>', o.size());  // the shortest match
    if (close != std::u32string_view::npos) return close + 1;
  }
  return 0;
}

}  // namespace

void TextSpacing::SetSpacing(float value) {
  if (m_spacing == value) return;
  m_spacing = value;
  if (auto* graphic = GetComponent<engine::Graphic>()) graphic->SetVerticesDirty();
}

std::vector<std::pair<size_t, size_t>> TextSpacing::GetRegexMatchedTagCollection(
    std::u32string_view line, int32_t& lineLengthWithoutTags) {
  std::vector<std::pair<size_t, size_t>> tags;
  for (size_t i = 0; i < line.size();) {
    if (size_t n = TagAt(line, i)) {
      tags.push_back({i, n});
      lineLengthWithoutTags -= static_cast<int32_t>(n);
      i += n;
    } else {
      ++i;
    }
  }
  return tags;
}

void TextSpacing::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  std::vector<engine::UIVertex> verts;
  vh.GetUIVertexStream(verts);
  ModifyVertices(verts);
  vh.Clear();
  vh.AddUIVertexTriangleStream(verts);
}

void TextSpacing::ModifyVertices(std::vector<engine::UIVertex>& verts) {
  engine::Text* text = GetComponent<engine::Text>();
  if (!text) {
    engine::Console::Warning("LetterSpacing: Missing Text component");
    return;
  }
  const engine::TextGenerator& layout = text->cachedTextGenerator();
  const std::u32string cps = engine::DecodeUtf8(text->text());
  const float letterOffset = spacing() * static_cast<float>(text->fontSize()) / 100.0f;
  const float alignFactor = engine::HorizontalFactor(text->alignment());
  const bool rich = useRichText && text->supportRichText();
  const auto& lines = layout.lines();
  const auto& chars = layout.characters();
  const size_t n = std::min(cps.size(), chars.size());
  for (size_t li = 0; li < lines.size(); ++li) {
    // A line runs to the next line's start less the character there (its line feed, or the
    // one a wrap turns into a line break); the last one to where the kept lines end.
    const size_t start = static_cast<size_t>(std::max(0, lines[li].startCharIdx));
    size_t end;
    if (li + 1 < lines.size()) {
      end = static_cast<size_t>(std::max(0, lines[li + 1].startCharIdx - 1));
    } else {
      end = start;
      while (end < n && chars[end].line == static_cast<int32_t>(li)) ++end;
      if (end < n && end > start) --end;
    }
    if (start > n || end < start) continue;
    const std::u32string_view line = std::u32string_view(cps).substr(start, end - start);
    int32_t length = static_cast<int32_t>(line.size());
    std::vector<std::pair<size_t, size_t>> tags;
    if (rich) tags = GetRegexMatchedTagCollection(line, length);
    const float lineOffset = static_cast<float>(length - 1) * letterOffset * alignFactor;
    size_t nextTag = 0;
    int32_t k = 0;
    for (size_t i = 0; i < line.size();) {
      if (nextTag < tags.size() && tags[nextTag].first == i) {
        i += tags[nextTag++].second;
        continue;
      }
      const engine::TextCharInfo& info = chars[start + i];
      // Cut off by the overflow: the glyphs before stay moved, the rest is left alone.
      if (info.line < 0) return;
      if (info.quad >= 0) {
        const size_t s = static_cast<size_t>(info.quad) * 6;
        if (s + 6 > verts.size()) return;
        const float dx = letterOffset * static_cast<float>(k) - lineOffset;
        for (size_t v = s; v < s + 6; ++v) verts[v].position.x += dx;
      }
      ++k;
      ++i;
    }
  }
}

}  // namespace game
