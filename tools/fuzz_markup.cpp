// libFuzzer target for interface text: the markup reader at every position, the tag strip,
// colour names, and the layout of the text with settings taken from the input's first bytes.
// Nothing may crash or hang, and the layout's character map must point inside its quads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/console.h"
#include "engine/data/utf8.h"
#include "engine/ui/font.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/text_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const engine::FontPtr font = [] {
    engine::Console::SetStderrEnabled(false);
    return engine::Fonts::Default();
  }();
  if (size < 4) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 4, size - 4);

  const std::u32string points = engine::DecodeUtf8(text);
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i] != U'<') continue;
    auto tag = engine::ReadMarkupTag(points, i);
    if (tag && (tag->length == 0 || i + tag->length > points.size())) __builtin_trap();
  }
  engine::StripMarkup(text);
  engine::TryParseHtmlColor(text);

  engine::TextGenerationSettings settings;
  settings.font = font;
  settings.fontSize = 1 + data[0] % 96;
  settings.resizeTextForBestFit = data[1] & 1;
  settings.resizeTextMinSize = 1 + data[1] % 24;
  settings.resizeTextMaxSize = settings.resizeTextMinSize + data[2] % 48;
  settings.horizontalOverflow =
      (data[1] & 2) ? engine::HorizontalWrapMode::Overflow : engine::HorizontalWrapMode::Wrap;
  settings.verticalOverflow =
      (data[1] & 4) ? engine::VerticalWrapMode::Overflow : engine::VerticalWrapMode::Truncate;
  settings.richText = !(data[1] & 8);
  settings.textAnchor = static_cast<engine::TextAnchor>(data[3] % 9);
  settings.lineSpacing = 0.5f + (data[3] >> 4) * 0.25f;
  settings.generationExtents = {static_cast<float>(data[2] * 4), static_cast<float>(data[3] * 2)};
  engine::TextGenerator generator;
  generator.Populate(text, settings);
  for (const auto& c : generator.characters()) {
    if (c.quad < -1 || c.quad >= static_cast<int32_t>(generator.quads().size())) __builtin_trap();
  }
  return 0;
}
