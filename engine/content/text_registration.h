#pragma once
// Registers the interface text for templates: {"type": "Text", "fields": {"text": "...",
// "font": "DejaVuSans", "fontSize": 36, "fontStyle": 1, "alignment": 4, "lineSpacing": 1,
// "richText": true, "bestFit": false, "minSize": 10, "maxSize": 40, "horizontalOverflow": 0,
// "verticalOverflow": 0, "color": [1, 1, 1, 1] or "#RRGGBB", "raycastTarget": true}}.
// Values out of range are ignored with a console error; an unknown font keeps the default.

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class TemplateContext;

void RegisterTextComponents();
// The text's fields as above onto a text (or a text of a derived kind a game registers).
void BindTextFields(Component& text, const nlohmann::json& fields, TemplateContext& context);

}  // namespace engine
