#pragma once
// Registers the interface text for templates: {"type": "Text", "fields": {"text": "...",
// "font": "DejaVuSans", "fontSize": 36, "fontStyle": 1, "alignment": 4, "lineSpacing": 1,
// "richText": true, "bestFit": false, "minSize": 10, "maxSize": 40, "horizontalOverflow": 0,
// "verticalOverflow": 0, "color": [1, 1, 1, 1] or "#RRGGBB", "raycastTarget": true}}.
// Values out of range are ignored with a console error; an unknown font keeps the default.

namespace engine {

void RegisterTextComponents();

}  // namespace engine
